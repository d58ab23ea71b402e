#include "AtlasMaker.h"

#include "core/XAscii.h"

// Nothing can be built until the atlas maker exists, so a build reports failure.
bool AtlasMakerBuildAll()
{
    return false;
}

const char* StringFindNoCase(const char* text, const char* pattern)
{
    for (const char* start = text;; start++)
    {
        const char* t = start;
        const char* p = pattern;
        while (*p != 0 && XAsciiToLower(*t) == XAsciiToLower(*p))
        {
            t++;
            p++;
        }
        if (*p == 0)
            return start;
        if (*start == 0)
            return nullptr;
    }
}
