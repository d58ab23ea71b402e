// Asset filter texts as a developer types them: any text parses into at most 32 entries, each
// with a pattern and the inclusions in front, and evaluates and matches without an assertion.
#include "FuzzSupport.h"

#include "data/AssetFilter.h"
#include "data/AssetType.h"

#include <cstring>

static void sFuzzCheckEntries(const AssetFilter& filter)
{
    bool othersBegun = false;
    for (int i = 0; i < filter.count; i++)
    {
        const AssetFilterEntry& entry = filter.entries[i];
        if (entry.pattern.IsEmpty())
            FuzzFail("an entry without a pattern");
        bool inclusion = entry.kind <= ASSET_FILTER_INCLUSION_FILTER;
        if (inclusion && othersBegun)
            FuzzFail("an inclusion behind an exclusion or requirement");
        othersBegun = othersBegun || !inclusion;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzStartDataSystem();
    FuzzText input(data, size);
    AssetFilter filter;
    int count = AssetFilterParse(input.Text(), &filter);
    if (count != filter.count || count < 0 || count > ASSET_FILTER_MAX_ENTRIES)
        FuzzFail("entry count out of range");
    sFuzzCheckEntries(filter);
    AssetPassesFilter("res/ui/panel.texture", ASSET_TYPE_TEXTURE, &filter);
    AssetPassesFilter("sys/click.sound", ASSET_TYPE_SOUND, &filter);
    // The text's first line as a path, the rest as a pattern.
    const char* newline = strchr(input.Text(), '\n');
    if (newline != nullptr)
    {
        XString path(input.Text(), (int)(newline - input.Text()));
        if (AssetFilterMatch(path, newline + 1) != AssetFilterMatch(path, XString("*") + XString(newline + 1)))
            FuzzFail("a leading star changes the match");
    }
    return 0;
}
