#include "XAscii.h"

bool XAsciiEqualNoCase(const char* a, const char* b)
{
    while (*a != 0 && XAsciiToLower(*a) == XAsciiToLower(*b))
    {
        a++;
        b++;
    }
    return XAsciiToLower(*a) == XAsciiToLower(*b);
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
