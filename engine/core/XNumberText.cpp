#include "XNumberText.h"

#include <charconv>
#include <cmath>

bool XNumberTextIsBlankChar(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

const char* XNumberTextSkipBlanks(const char* text)
{
    while (XNumberTextIsBlankChar(*text))
        text++;
    return text;
}

bool XNumberTextIsBlank(const char* text)
{
    return *XNumberTextSkipBlanks(text) == 0;
}

template <typename T>
static int sXNumberWrite(char* buffer, T value)
{
    std::to_chars_result result = std::to_chars(buffer, buffer + XNUMBER_TEXT_SIZE - 1, value);
    *result.ptr = 0;
    return (int)(result.ptr - buffer);
}

int XNumberTextFromFloat(char* buffer, float value)
{
    return sXNumberWrite(buffer, value);
}

int XNumberTextFromInt(char* buffer, int64_t value)
{
    return sXNumberWrite(buffer, value);
}

int XNumberTextFromUInt(char* buffer, uint64_t value)
{
    return sXNumberWrite(buffer, value);
}

// from_chars takes a minus sign but no plus sign; hand-written files may have either. A number
// holds no blank, so the scan ends at the next one rather than running over the rest of the text.
template <typename T>
static bool sXNumberRead(const char** pText, T* pValue)
{
    const char* start = XNumberTextSkipBlanks(*pText);
    if (*start == '+' && start[1] != '-')
        start++;
    const char* end = start;
    while (*end != 0 && !XNumberTextIsBlankChar(*end))
        end++;
    std::from_chars_result result = std::from_chars(start, end, *pValue);
    if (result.ec != std::errc())
        return false;
    *pText = result.ptr;
    return true;
}

bool XNumberTextReadInt(const char** pText, int64_t min, int64_t max, int64_t* pValue)
{
    const char* text = *pText;
    int64_t value;
    if (!sXNumberRead(&text, &value) || value < min || value > max)
        return false;
    *pValue = value;
    *pText = text;
    return true;
}

bool XNumberTextReadUInt64(const char** pText, uint64_t* pValue)
{
    return sXNumberRead(pText, pValue);
}

// No value text means an infinity or a NaN: each would spread through every sum it enters.
bool XNumberTextReadFloat(const char** pText, float* pValue)
{
    const char* text = *pText;
    float value;
    if (!sXNumberRead(&text, &value) || !std::isfinite(value))
        return false;
    *pValue = value;
    *pText = text;
    return true;
}
