/*
 * Both operands are folded byte by byte while comparing, so no copies are made.
 */
#include "XAscii.h"

bool XAsciiEqualNoCase(const char* a, const char* b)
{
    return XAsciiCompareNoCase(a, b) == 0;
}

int XAsciiCompareNoCase(const char* a, const char* b)
{
    // Checking a alone suffices: if b ends first, its NUL differs and stops the loop.
    while (*a != 0 && XAsciiToLower(*a) == XAsciiToLower(*b))
    {
        a++;
        b++;
    }
    return (int)(unsigned char)XAsciiToLower(*a) - (int)(unsigned char)XAsciiToLower(*b);
}

bool XAsciiStartsWithNoCase(const char* text, const char* prefix)
{
    for (; *prefix != 0; text++, prefix++)
    {
        if (XAsciiToLower(*text) != XAsciiToLower(*prefix))
            return false;
    }
    return true;
}
