/*
 * Joins the process's arguments into one quoted UTF-16 line, and splits such a line into an
 * argument list. sAppendQuoted and sSplitArgument are inverses, so a change to the quoting of one
 * needs its match in the other. Splitting first gathers the arguments as zero-terminated texts in
 * a single string, then copies them behind a pointer table in one allocation. The joined line
 * lives in a shared static string, rebuilt on each call without a lock.
 */
#include "WinCommandLine.h"

#include "WinMain.h"
#include "WinProcess.h"
#include "WinString.h"

#include <cstdlib>
#include <cstring>
#include <string>

static std::u16string gCommandLine;

static std::u16string sWiden(const char* text)
{
    // With length −1 the count includes the terminator, which pop_back removes below. A failed
    // conversion still leaves one unit to remove and gives an empty text.
    int units = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::u16string wide((size_t)(units > 0 ? units : 1), u'\0');
    if (units > 0)
        MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), units);
    wide.pop_back();
    return wide;
}

// Quotes an argument only when it needs it; backslashes are doubled only where a quote follows.
static void sAppendQuoted(std::u16string* pLine, const std::u16string& argument)
{
    // An empty argument must be quoted too, or splitting would see only blanks and lose it.
    if (!argument.empty() && argument.find_first_of(u" \t\"") == std::u16string::npos)
    {
        *pLine += argument;
        return;
    }
    *pLine += u'"';
    size_t backslashes = 0;
    for (char16_t c : argument)
    {
        if (c == u'\\')
        {
            backslashes++;
            continue;
        }
        // Before a quote, each backslash is doubled and one more escapes the quote: one backslash
        // and a quote are written as three backslashes and a quote.
        size_t copies = c == u'"' ? 2 * backslashes + 1 : backslashes;
        pLine->append(copies, u'\\');
        backslashes = 0;
        *pLine += c;
    }
    // Doubled because the closing quote follows: a path ending in a backslash would otherwise turn
    // that quote into a literal one.
    pLine->append(2 * backslashes, u'\\');
    *pLine += u'"';
}

const WCHAR* GetCommandLineW()
{
    gCommandLine.clear();
    for (int i = 0; i < PlatformArgumentCount(); i++)
    {
        if (i > 0)
            gCommandLine += u' ';
        sAppendQuoted(&gCommandLine, sWiden(PlatformArgument(i)));
    }
    return gCommandLine.c_str();
}

static bool sIsBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

// One argument, the program name too. A quote run counts up from the current state
// (0 outside quotes, 1 inside); every third quote of a count is a literal one, and a count
// left at 2 closes the quotes.
static const char16_t* sSplitArgument(const char16_t* at, std::u16string* pOut)
{
    int quotes = 0;
    while (*at != 0 && (quotes != 0 || !sIsBlank(*at)))
    {
        size_t backslashes = 0;
        while (at[backslashes] == u'\\')
            backslashes++;
        if (at[backslashes] != u'"')
        {
            // After a run of backslashes the loop condition is tested again before anything else
            // is taken, so a blank or the end right behind them still ends the argument.
            pOut->append(backslashes, u'\\');
            at += backslashes;
            if (backslashes == 0)
                *pOut += *at++;
            continue;
        }
        pOut->append(backslashes / 2, u'\\');
        if (backslashes % 2 == 1)
            *pOut += u'"';
        else
            quotes++;
        // For "a""b" the first quote makes the count 1, the two in the middle make it 2 and then
        // 3, which adds a literal quote and resets it to 0. The b is then read outside quotes,
        // giving a"b.
        for (at += backslashes + 1; *at == u'"'; at++)
        {
            if (++quotes == 3)
            {
                *pOut += u'"';
                quotes = 0;
            }
        }
        if (quotes == 2)
            quotes = 0;
    }
    return at;
}

static std::u16string sExecutablePath()
{
    char path[MAX_PATH];
    if (GetModuleFileNameA(nullptr, path, sizeof(path)) == 0)
        path[0] = 0;
    return sWiden(path);
}

static void sSplit(const WCHAR* commandLine, std::u16string* pArguments, int* pCount)
{
    if (commandLine == nullptr || *commandLine == 0)
    {
        *pArguments = sExecutablePath() + u'\0';
        *pCount = 1;
        return;
    }
    std::u16string argument;
    const char16_t* at = sSplitArgument(commandLine, &argument);
    *pArguments = argument + u'\0';
    *pCount = 1;
    for (;;)
    {
        // Blanks are skipped before the end test, so trailing blanks add no empty argument.
        while (sIsBlank(*at))
            at++;
        if (*at == 0)
            return;
        argument.clear();
        at = sSplitArgument(at, &argument);
        *pArguments += argument + u'\0';
        (*pCount)++;
    }
}

WCHAR** CommandLineToArgvW(const WCHAR* commandLine, int* pCount)
{
    std::u16string texts;
    int count = 0;
    sSplit(commandLine, &texts, &count);
    // One pointer more than the arguments, for the closing null. The table comes first in the
    // block, where malloc's alignment suits pointers.
    size_t pointerBytes = sizeof(WCHAR*) * (size_t)(count + 1);
    char* block = (char*)malloc(pointerBytes + texts.size() * sizeof(WCHAR));
    if (block == nullptr)
        return nullptr;
    WCHAR** list = (WCHAR**)block;
    WCHAR* text = (WCHAR*)(block + pointerBytes);
    memcpy(text, texts.data(), texts.size() * sizeof(WCHAR));
    for (int i = 0; i < count; i++)
    {
        list[i] = text;
        // Steps past the terminator to the next text. No argument holds a zero inside, since
        // splitting stops at the first one.
        text += PlatformWideLength(text) + 1;
    }
    list[count] = nullptr;
    *pCount = count;
    return list;
}

HANDLE LocalFree(HANDLE block)
{
    free(block);
    return nullptr;
}
