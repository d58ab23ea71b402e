// Property files of any bytes: registered properties take only numbers that stand in the file, and
// a property is set only through its name on a line without a NUL byte.
#include "FuzzSupport.h"

#include "core/Property.h"

#include <cctype>
#include <cmath>
#include <string>

static PropertyFloat gFuzzZoom("FuzzZoom", 3.0f);
static PropertyFloat gFuzzSpeed("FuzzSpeed", 1.0f);

// Whether the name (in small letters) stands, in any letter case, on a line that holds no NUL byte.
static bool sNameOnAWholeLine(const uint8_t* data, size_t size, const char* lowerName)
{
    std::string lower(data, data + size);
    for (char& c : lower)
        c = (char)tolower((unsigned char)c);
    for (size_t start = 0; start < lower.size();)
    {
        size_t end = lower.find('\n', start);
        end = end == std::string::npos ? lower.size() : end;
        std::string line = lower.substr(start, end - start);
        if (line.find('\0') == std::string::npos && line.find(lowerName) != std::string::npos)
            return true;
        start = end + 1;
    }
    return false;
}

static void sCheckUnchanged(const PropertyFloat& property, float start, const uint8_t* data, size_t size,
                            const char* lowerName)
{
    if (property.mValue != start && !std::isnan(property.mValue) && !sNameOnAWholeLine(data, size, lowerName))
        FuzzFail("a property changed without its name on a line free of NUL bytes");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string sPath = FuzzScratchPath("AppProps.txt");
    FuzzWriteFile(sPath, data, size);
    gFuzzZoom.mValue = 3.0f;
    gFuzzSpeed.mValue = 1.0f;
    if (!PropertyFileLoad(sPath.c_str()))
        FuzzFail("a property file that exists did not load");
    sCheckUnchanged(gFuzzZoom, 3.0f, data, size, "fuzzzoom");
    sCheckUnchanged(gFuzzSpeed, 1.0f, data, size, "fuzzspeed");
    PropertyFindPrefix("Fuzz");
    return 0;
}
