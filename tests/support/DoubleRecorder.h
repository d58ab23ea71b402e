// The recording doubles' common core. A doubled operation records its call (its name and its
// arguments as text) and answers what the test set for that name: a function of the call's
// arguments, a value, or else a zeroed value. Data records stay real: a double reads and writes
// the same records as the library it stands for, but does none of its work.
#pragma once

#include "code/objects/CombatPlace.h"
#include "core/XString.h"
#include "math/Vector.h"

#include <any>
#include <cstdio>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

struct DoubleCall
{
    std::string mName;          // "Board::EndRun", "JumpToTest"
    std::string mArguments;     // "4", "9", "\"Player\"", "0x5581..."
};

void DoubleReset();                                     // forgets every call and every answer
const std::vector<DoubleCall>& DoubleCalls();
int DoubleCount(const std::string& name);
std::vector<std::string> DoubleCallTexts();             // "Name(arguments)" in call order
std::vector<std::string> DoubleCallTexts(const std::string& name);

// The answer of every later call of that name.
template <typename R>
void DoubleAnswer(const std::string& name, R value);
// A function of the call's arguments; its signature must match the doubled operation's, with
// `this` first for a member operation and a pointer for each reference argument but an XString
// (so the double copies no record). A mismatch fails the test when the call is made.
template <typename R, typename... Args>
void DoubleAnswerWith(const std::string& name, std::type_identity_t<std::function<R(Args...)>> function);

// ---- What the doubles call ----

std::string DoubleArgText(bool value);
std::string DoubleArgText(const char* text);
std::string DoubleArgText(const XString& text);
std::string DoubleArgText(Vec2 value);
std::string DoubleArgText(Vec3 value);
std::string DoubleArgText(Vec3I value);
inline std::string DoubleArgText(CombatPlace place) { return DoubleArgText(place.mCoord); }

template <typename T>
std::string DoubleArgText(const T& value)
{
    if constexpr (std::is_enum_v<T>)
        return std::to_string((long long)value);
    else if constexpr (std::is_integral_v<T>)
        return std::to_string(value);
    else if constexpr (std::is_floating_point_v<T>)
    {
        char text[32];
        snprintf(text, sizeof(text), "%g", (double)value);
        return text;
    }
    else if constexpr (std::is_pointer_v<T>)
    {
        char text[32];
        snprintf(text, sizeof(text), "%p", (const void*)value);
        return value == nullptr ? std::string("null") : std::string(text);
    }
    else
        return "{}";
}

template <typename... Args>
std::string DoubleArgumentsText(const Args&... args)
{
    std::string text;
    ((text += (text.empty() ? "" : ", ") + DoubleArgText(args)), ...);
    return text;
}

void DoubleRecord(const char* name, std::string arguments);
const std::any* DoubleFindAnswer(const char* name);
void DoubleAnswerMismatch(const char* name, const char* expectedType);
void DoubleSetAnswer(const std::string& name, std::any answer);

template <typename R>
void DoubleAnswer(const std::string& name, R value)
{
    DoubleSetAnswer(name, std::any(value));
}

template <typename R, typename... Args>
void DoubleAnswerWith(const std::string& name, std::type_identity_t<std::function<R(Args...)>> function)
{
    DoubleSetAnswer(name, std::any(function));
}

template <typename R, typename... Args>
R DoubleReturn(const char* name, Args... args)
{
    DoubleRecord(name, DoubleArgumentsText(args...));
    const std::any* pAnswer = DoubleFindAnswer(name);
    if (pAnswer != nullptr)
    {
        if (const auto* pFunction = std::any_cast<std::function<R(Args...)>>(pAnswer))
            return (*pFunction)(args...);
        if constexpr (!std::is_void_v<R>)
        {
            if (const auto* pValue = std::any_cast<R>(pAnswer))
                return *pValue;
        }
        DoubleAnswerMismatch(name, typeid(std::function<R(Args...)>).name());
    }
    if constexpr (!std::is_void_v<R>)
        return R{};
}

template <typename... Args>
void DoubleVoid(const char* name, Args... args)
{
    DoubleReturn<void>(name, args...);
}
