/*
 * Keeps the calls and the answers behind the doubles, in one list and one map for the whole test
 * program. A double records its call first and looks up its answer by name afterwards, so an
 * answering function already finds its own call in the list. Both outlive a test, so they need
 * DoubleReset between tests.
 */
#include "DoubleRecorder.h"

#include <gtest/gtest.h>

#include <cxxabi.h>

#include <cstdlib>
#include <map>

// Cleared by DoubleReset; lives for the test program.
static std::vector<DoubleCall> sDoubleCalls;
static std::map<std::string, std::any> sDoubleAnswers;

void DoubleReset()
{
    sDoubleCalls.clear();
    sDoubleAnswers.clear();
}

const std::vector<DoubleCall>& DoubleCalls()
{
    return sDoubleCalls;
}

int DoubleCount(const std::string& name)
{
    int count = 0;
    for (const DoubleCall& call : sDoubleCalls)
        count += call.mName == name ? 1 : 0;
    return count;
}

std::vector<std::string> DoubleCallTexts()
{
    std::vector<std::string> texts;
    for (const DoubleCall& call : sDoubleCalls)
        texts.push_back(call.mName + "(" + call.mArguments + ")");
    return texts;
}

std::vector<std::string> DoubleCallTexts(const std::string& name)
{
    std::vector<std::string> texts;
    for (const DoubleCall& call : sDoubleCalls)
    {
        if (call.mName == name)
            texts.push_back(call.mName + "(" + call.mArguments + ")");
    }
    return texts;
}

std::string DoubleArgText(bool value)
{
    return value ? "true" : "false";
}

std::string DoubleArgText(const char* text)
{
    // The quotes keep the text "null" apart from a null pointer, which is written bare.
    return text == nullptr ? std::string("null") : "\"" + std::string(text) + "\"";
}

std::string DoubleArgText(const XString& text)
{
    return DoubleArgText(text.CStr());
}

std::string DoubleArgText(Vec2 value)
{
    return "(" + DoubleArgText(value.x) + ", " + DoubleArgText(value.y) + ")";
}

std::string DoubleArgText(Vec3 value)
{
    return "(" + DoubleArgText(value.x) + ", " + DoubleArgText(value.y) + ", " + DoubleArgText(value.z) + ")";
}

std::string DoubleArgText(Vec3I value)
{
    return "(" + std::to_string(value.x) + ", " + std::to_string(value.y) + ", " + std::to_string(value.z) + ")";
}

void DoubleRecord(const char* name, std::string arguments)
{
    sDoubleCalls.push_back(DoubleCall{name, std::move(arguments)});
}

const std::any* DoubleFindAnswer(const char* name)
{
    auto found = sDoubleAnswers.find(name);
    // Points into the map: answers set for other names leave it valid, DoubleReset does not.
    return found == sDoubleAnswers.end() ? nullptr : &found->second;
}

void DoubleSetAnswer(const std::string& name, std::any answer)
{
    // A second answer for a name replaces the first.
    sDoubleAnswers[name] = std::move(answer);
}

void DoubleAnswerMismatch(const char* name, const char* expectedType)
{
    int status = 0;
    // The demangled name is allocated with malloc and belongs to the caller, hence the free below.
    // On failure it is null, which free accepts, and the raw type name is printed instead.
    char* pReadable = abi::__cxa_demangle(expectedType, nullptr, nullptr, &status);
    ADD_FAILURE() << "the answer set for " << name << " is not a value of its result nor a "
                  << (status == 0 ? pReadable : expectedType);
    free(pReadable);
}
