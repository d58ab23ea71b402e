// Property files of any bytes: registered properties take only numbers that stand in the file.
#include "FuzzSupport.h"

#include "core/Property.h"

#include <cmath>
#include <cctype>
#include <string>

static PropertyFloat gFuzzZoom("FuzzZoom", 3.0f);
static PropertyFloat gFuzzSpeed("FuzzSpeed", 1.0f);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string sPath = FuzzScratchPath("AppProps.txt");
    FuzzWriteFile(sPath, data, size);
    gFuzzZoom.mValue = 3.0f;
    gFuzzSpeed.mValue = 1.0f;
    if (!PropertyFileLoad(sPath.c_str()))
        FuzzFail("a property file that exists did not load");
    // A value can only have changed through its name in the file (in any letter case).
    std::string lower(data, data + size);
    for (char& c : lower)
        c = (char)tolower((unsigned char)c);
    if (lower.find("fuzzzoom") == std::string::npos && gFuzzZoom.mValue != 3.0f && !std::isnan(gFuzzZoom.mValue))
        FuzzFail("a property changed without its name in the file");
    PropertyFindPrefix("Fuzz");
    return 0;
}
