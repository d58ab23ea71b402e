// The OpenGL back end's table of entry points: what a context must offer for each, and that the
// table holds exactly the calls the back end makes.
#include "Windows/GLFunctions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Global because sHasExtension is handed over as a plain function, which has no way to carry a
// case's own set. It has to be filled before GLFunctionsLacking is called.
std::set<std::string> gExtensions;   // what the context of the case advertises

bool sHasExtension(const char* name)
{
    return gExtensions.count(name) != 0;
}

// Lends its address as a non-null entry. The entries' real signatures differ from this one, so
// none of them may be called through the table.
void sNeverCalled() {}

// Every entry loaded, but the one named (GL_FN_COUNT: none).
GLFunctions sLoadedTable(int missing)
{
    // Starts without values; the list below gives one to each entry it names.
    GLFunctions table;
// Expands to one assignment per entry of the list, leaving version and extension unused. With
// missing at GL_FN_AlphaFunc, table.AlphaFunc becomes null and the others get the address;
// GL_FN_COUNT matches no entry.
#define LOAD_ENTRY(name, version, extension) \
    table.name = missing == GL_FN_##name ? nullptr : reinterpret_cast<decltype(table.name)>(&sNeverCalled);
    GL_FUNCTION_LIST(LOAD_ENTRY)
#undef LOAD_ENTRY
    return table;
}

const char* const kBaseVertex = "GL_ARB_draw_elements_base_vertex";
const char* const kSwizzle = "GL_ARB_texture_swizzle";
const char* const kCompatibility = "GL_ARB_compatibility";

TEST(GLFunctions, WhatAContextLacksIsNamedWithWhatWouldGiveIt)
{
    struct Case
    {
        const char* label;
        // Major times ten plus minor, so 45 is OpenGL 4.5.
        int version;
        std::vector<const char*> extensions;
        int missing;
        // The whole expected text, compared exactly: the lacking items in order, joined by ", ",
        // or "" when the context offers enough.
        const char* lacking;
    };
    // A version or an extension is enough for an item. At 30 with swizzles alone,
    // glDrawElementsBaseVertex is lacking, since it wants 3.2 or its extension. Compatibility is
    // missed at 3.1 but not at 3.0 or 2.1. An entry the driver left null is named even at 4.5.
    const Case cases[] = {
        {"4.5", 45, {kCompatibility}, GL_FN_COUNT, ""},
        {"3.0 as Mesa offers it", 30, {kBaseVertex, kSwizzle}, GL_FN_COUNT, ""},
        {"3.1 as Mesa offers it", 31, {kCompatibility, kBaseVertex, kSwizzle}, GL_FN_COUNT, ""},
        {"2.1 with an extension for each newer call",
         21,
         {"GL_ARB_framebuffer_object", "GL_ARB_vertex_array_object", "GL_ARB_map_buffer_range", kBaseVertex, kSwizzle},
         GL_FN_COUNT,
         ""},
        {"3.0 without base vertices", 30, {kSwizzle}, GL_FN_COUNT,
         "glDrawElementsBaseVertex (OpenGL 3.2 or GL_ARB_draw_elements_base_vertex)"},
        {"3.0 without extensions", 30, {}, GL_FN_COUNT,
         "glDrawElementsBaseVertex (OpenGL 3.2 or GL_ARB_draw_elements_base_vertex), "
         "texture swizzles (OpenGL 3.3 or GL_ARB_texture_swizzle)"},
        {"3.1 without the compatibility profile", 31, {kBaseVertex, kSwizzle}, GL_FN_COUNT,
         "a compatibility context (OpenGL 3.0 or GL_ARB_compatibility)"},
        {"3.2 without texture swizzles", 32, {kCompatibility}, GL_FN_COUNT,
         "texture swizzles (OpenGL 3.3 or GL_ARB_texture_swizzle)"},
        {"2.1 without framebuffer objects", 21,
         {"GL_ARB_vertex_array_object", "GL_ARB_map_buffer_range", kBaseVertex, kSwizzle}, GL_FN_COUNT,
         "glBindFramebuffer (OpenGL 3.0 or GL_ARB_framebuffer_object), "
         "glDeleteFramebuffers (OpenGL 3.0 or GL_ARB_framebuffer_object), "
         "glFramebufferTexture2D (OpenGL 3.0 or GL_ARB_framebuffer_object), "
         "glGenFramebuffers (OpenGL 3.0 or GL_ARB_framebuffer_object)"},
        {"4.5 whose driver gives no glMapBufferRange", 45, {kCompatibility}, GL_FN_MapBufferRange,
         "glMapBufferRange (OpenGL 3.0 or GL_ARB_map_buffer_range)"},
        {"4.5 whose driver gives no glAlphaFunc", 45, {kCompatibility}, GL_FN_AlphaFunc, "glAlphaFunc (OpenGL 1.0)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        gExtensions = std::set<std::string>(c.extensions.begin(), c.extensions.end());
        XString lacking = GLFunctionsLacking(sLoadedTable(c.missing), GLContextOffer{c.version, sHasExtension});
        EXPECT_STREQ(lacking.CStr(), c.lacking);
    }
}

// The text of a source file without its comments, literals and preprocessor lines (whose macros
// name entries by their parameters).
std::string sCode(const std::filesystem::path& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    std::string source = text.str();
    std::string code;
    // True while only white space has come since the last newline, which is where a '#' begins a
    // directive.
    bool lineStart = true;
    // Each branch leaves i on the last character it used up, because the loop steps once more. A
    // line comment ends just before its newline, which is then copied and sets lineStart again.
    for (size_t i = 0; i < source.size(); i++)
    {
        if (lineStart && source[i] == '#')
        {
            // A newline after a backslash continues the directive, so a macro of several lines is
            // dropped as a whole.
            while (i < source.size() && (source[i] != '\n' || source[i - 1] == '\\'))
                i++;
        }
        else if (source.compare(i, 2, "//") == 0)
            i = source.find('\n', i) - 1;
        else if (source.compare(i, 2, "/*") == 0)
            i = source.find("*/", i) + 1;
        else if (source[i] == '"' || source[i] == '\'')
        {
            char quote = source[i];
            // A backslash takes the next character with it, so the escaped quote in "a\"b" does
            // not end the literal.
            for (i++; source[i] != quote; i++)
                i += source[i] == '\\' ? 1 : 0;
        }
        else
        {
            code += source[i];
            // Indentation keeps the flag set, so an indented directive is recognised too.
            lineStart = source[i] == '\n' || (lineStart && isspace((unsigned char)source[i]));
        }
    }
    return code;
}

bool sIsWordChar(char c)
{
    // The cast matters: isalnum is undefined for a negative char, which a byte above 127 can be.
    return isalnum((unsigned char)c) || c == '_';
}

// The code's GL calls: "gl<Name>(" called directly, and gGL.<Name> through the table.
void sFindCalls(const std::string& code, std::set<std::string>* pDirect, std::set<std::string>* pThroughTable)
{
    // Goes word by word and has no step of its own; both paths in the body move i forward.
    for (size_t i = 0; i < code.size();)
    {
        if (!sIsWordChar(code[i]))
        {
            i++;
            continue;
        }
        size_t end = i;
        while (end < code.size() && sIsWordChar(code[end]))
            end++;
        std::string word = code.substr(i, end - i);
        // White space may stand between a name and what follows it, so "glClear (" counts as a
        // call.
        size_t next = code.find_first_not_of(" \t\r\n", end);
        char after = next != std::string::npos ? code[next] : 0;
        // The capital after "gl" keeps ordinary words such as "glow(" out, and the bracket keeps
        // out names that are only mentioned.
        if (word.size() > 2 && word.compare(0, 2, "gl") == 0 && isupper((unsigned char)word[2]) && after == '(')
            pDirect->insert(word);
        if (word == "gGL" && after == '.')
        {
            // For "gGL.Clear" this stores "Clear", without the prefix, the form in which the
            // table's list spells its names.
            size_t member = next + 1;
            size_t memberEnd = member;
            while (memberEnd < code.size() && sIsWordChar(code[memberEnd]))
                memberEnd++;
            pThroughTable->insert(code.substr(member, memberEnd - member));
        }
        i = end;
    }
}

// The back end's files (named OpenGL… and GL…) call GL only through gGL, so the table's entries
// are every call the attach checks; and each entry is a call the back end makes.
TEST(GLFunctions, TheTableHoldsEveryCallOfTheBackEndAndNothingElse)
{
    std::filesystem::path folder = std::filesystem::path(TEST_DATA_DIR).parent_path().parent_path().parent_path() /
                                   "engine" / "Windows";
    std::set<std::string> direct;
    std::set<std::string> called;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        std::string name = entry.path().filename().string();
        // rfind from position 0 can match only at the start, so this tests for a prefix.
        if (name.rfind("GL", 0) == 0 || name.rfind("OpenGL", 0) == 0)
            sFindCalls(sCode(entry.path()), &direct, &called);
    }
    EXPECT_EQ(direct, std::set<std::string>{}) << "called around the table";
    // The same list that declares the entries, turned into strings, so the test needs no list of
    // its own to keep in step.
    std::set<std::string> listed = {
#define LIST_NAME(name, version, extension) #name,
        GL_FUNCTION_LIST(LIST_NAME)
#undef LIST_NAME
    };
    std::set<std::string> unlisted;
    // set_difference needs both ranges sorted, which std::set provides. Called minus listed comes
    // first, then the reverse below, so a mismatch is reported by name and by direction.
    std::set_difference(called.begin(), called.end(), listed.begin(), listed.end(),
                        std::inserter(unlisted, unlisted.end()));
    std::set<std::string> uncalled;
    std::set_difference(listed.begin(), listed.end(), called.begin(), called.end(),
                        std::inserter(uncalled, uncalled.end()));
    EXPECT_EQ(unlisted, std::set<std::string>{}) << "called, but not in the table";
    EXPECT_EQ(uncalled, std::set<std::string>{}) << "in the table, but called nowhere";
}

} // namespace
