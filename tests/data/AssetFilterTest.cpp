/*
 * Checks how filter text turns into a list of entries, each a kind with a pattern, and how that
 * list then accepts or refuses an asset by its path and type. The two helpers parse into a fresh
 * filter on each call, so one table case can't leak entries into the next. The star matching and
 * the search that ignores letter case are also called directly, the entry limit is overrun on
 * purpose, and a palette is read from XML with its entry kinds given by name.
 */
#include "data/AssetFilter.h"

#include "DataFixture.h"
#include "support/DebugOutputCapture.h"
#include "Editor/AtlasMaker.h"
#include "data/AssetType.h"
#include "data/DefParse.h"
#include "data/DefParseRead.h"
#include "data/DefXML.h"
#include "data/PaletteSchema.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

class AssetFilterTest : public DataFixture
{
};

// Just the path and type number that AssetPassesFilter takes, so a case needs no catalog entry.
struct Asset
{
    const char* mPath;
    int32_t mType;
};

const Asset kPanel = {"res/ui/panel.texture", ASSET_TYPE_TEXTURE};
const Asset kNewPanel = {"res/ui/new.texture", ASSET_TYPE_TEXTURE};
// Differs from kNewPanel in one word of the path, so "+ui, !old" tells the two apart by its
// exclusion alone.
const Asset kOldPanel = {"res/ui/old.texture", ASSET_TYPE_TEXTURE};
const Asset kSpark = {"res/fx/spark.texture", ASSET_TYPE_TEXTURE};
const Asset kClick = {"res/ui/click.sound", ASSET_TYPE_SOUND};
const Asset kTown = {"res/town.world", ASSET_TYPE_WORLD};

// The entries as "kind:pattern" texts, in filter order.
std::vector<std::string> Entries(const char* filterText)
{
    AssetFilter filter;
    int count = AssetFilterParse(filterText, &filter);
    std::vector<std::string> entries;
    for (int i = 0; i < filter.count; i++)
        entries.push_back(std::to_string(filter.entries[i].kind) + ":" + filter.entries[i].pattern.CStr());
    // An ASSERT macro would not compile here, since it returns without a value from a function
    // that must return the vector.
    EXPECT_EQ(count, filter.count);
    return entries;
}

bool Passes(const char* filterText, const Asset& asset)
{
    AssetFilter filter;
    AssetFilterParse(filterText, &filter);
    return AssetPassesFilter(asset.mPath, asset.mType, &filter);
}

// A plain or signed word gives two entries, one for the path and one for the type name, while a
// "type:" or "filter:" term gives one. A term without a pattern, or with a second colon, gives
// none.
TEST_F(AssetFilterTest, TermsBecomeEntriesWithInclusionsInFront)
{
    struct Case
    {
        const char* mText;
        std::vector<std::string> mEntries;
    } cases[] = {
        {"tex", {"0:tex", "1:tex"}},
        {"!type:sound", {"4:sound"}},
        {"!old, +ui", {"0:ui", "1:ui", "3:old", "4:old"}},
        {"type:tex\nfilter:x  name:y", {"7:tex", "8:x"}},
        {"+type:a !filter:b", {"1:a", "5:b"}},
        {"type: , !type:", {}},
        {",, \n", {}},
        {"! +", {}},
        {"a:b:c", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mText);
        // Whole vectors are compared, so an extra, missing or misplaced entry fails the case.
        EXPECT_EQ(Entries(c.mText), c.mEntries);
    }
}

// Where there are inclusions an asset must match one, and a matching exclusion still overrides it:
// old.texture matches "ui" but is refused by "old". The text "type:" leaves no entries, so it
// passes an asset just as the empty text does.
TEST_F(AssetFilterTest, VerdictsFollowTheEntries)
{
    struct Case
    {
        const char* mText;
        Asset mAsset;
        bool mPasses;
    } cases[] = {
        // A bare word includes through the path or through the type name.
        {"tex", kPanel, true},
        {"tex", {"res/ui/backdrop", ASSET_TYPE_TEXTURE}, true},
        {"tex", kClick, false},
        // An exclusion alone starts from everything.
        {"!type:sound", kClick, false},
        {"!type:SOUND", kClick, false},
        {"!type:sound", kPanel, true},
        {"!type:sound", kTown, true},
        {"+ui, !old", kNewPanel, true},
        {"+ui, !old", kOldPanel, false},
        {"+ui, !old", kSpark, false},
        {"type:tex", kSpark, true},
        {"type:tex", kClick, false},
        {"type:", kClick, true},
        {"", kClick, true},
        // Filter kinds have no test of their own: they pass what is already included.
        {"ui !filter:anything", kClick, true},
        {"filter:anything", kClick, true},
        {"fx filter:anything", kClick, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.mText) + " on " + c.mAsset.mPath);
        EXPECT_EQ(Passes(c.mText, c.mAsset), c.mPasses);
    }
}

// Stars split the pattern into pieces, and each piece is looked for after the end of the one
// before. In "xaxxbx" the a is at 1 and the b at 4, so "a*b" matches with text left over on both
// sides; "ab" has no second a for "a*a*b".
TEST_F(AssetFilterTest, PatternPiecesAreFoundInOrderAnywhere)
{
    struct Case
    {
        const char* mText;
        const char* mPattern;
        bool mMatches;
    } cases[] = {
        {"xaxxbx", "a*b", true}, {"bxa", "a*b", false},  {"RES/UI/Panel", "ui*PAN", true},
        {"aab", "a*a*b", true},  {"ab", "a*a*b", false}, {"anything", "*", true},
        {"", "**", true},        {"abc", "", true},      {"abc", "c*", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.mText) + " ~ " + c.mPattern);
        EXPECT_EQ(AssetFilterMatch(c.mText, c.mPattern), c.mMatches);
    }
    // A filter made only of stars takes everything.
    EXPECT_TRUE(Passes("*", kClick));
    // The excluded pattern matches any text, so nothing is left to pass.
    EXPECT_FALSE(Passes("!**", kClick));
}

TEST_F(AssetFilterTest, SearchIsLeftmostAndIgnoresLetterCase)
{
    const char* text = "res/ui/TEXT/tex";
    // EXPECT_EQ on char pointers compares addresses, so the result must point into the searched
    // text itself. The capital TEXT at offset 7 wins over the exact "tex" at the end.
    EXPECT_EQ(StringFindNoCase(text, "tex"), text + 7);
    EXPECT_EQ(StringFindNoCase(text, ""), text);
    // Held in a variable because two separate "" literals need not share one address.
    const char* empty = "";
    EXPECT_EQ(StringFindNoCase(empty, ""), empty);
    EXPECT_EQ(StringFindNoCase("", "a"), nullptr);
    EXPECT_EQ(StringFindNoCase(text, "texts"), nullptr);
    EXPECT_EQ(StringFindNoCase("ab", "abc"), nullptr);
}

TEST_F(AssetFilterTest, SeventeenWordsStopAtTheLimitWithAMessage)
{
    std::string words;
    // Two digits keep one word from being part of another: an unpadded k1 would also be found in
    // k16 and spoil the last check.
    for (int i = 0; i < 17; i++)
        words += (i < 10 ? "k0" : "k") + std::to_string(i) + " ";
    DebugOutputCapture output;
    AssetFilter filter;
    // Each word takes two entries, so the sixteen words k00 to k15 fill all 32 and k16 finds no
    // room.
    EXPECT_EQ(AssetFilterParse(words.c_str(), &filter), ASSET_FILTER_MAX_ENTRIES);
    EXPECT_STREQ(filter.entries[31].pattern, "k15");
    EXPECT_NE(output.Text().find("more than 32 entries"), std::string::npos);
    EXPECT_TRUE(AssetPassesFilter("res/k15.world", ASSET_TYPE_WORLD, &filter));
    EXPECT_FALSE(AssetPassesFilter("res/k16.world", ASSET_TYPE_WORLD, &filter));

    // Exclusions beyond the limit are left out as well, whatever their place in the text.
    std::string excluded = words + "!k03";
    // The words alone already fill the filter, so "!k03" is dropped and k03 still passes through
    // its own inclusion.
    AssetFilterParse(excluded.c_str(), &filter);
    EXPECT_TRUE(AssetPassesFilter("res/k03.world", ASSET_TYPE_WORLD, &filter));
}

TEST_F(AssetFilterTest, StoredOnlyKindsChangeNothing)
{
    AssetFilter filter;
    AssetFilterParse("ui", &filter);
    // The count is also the next free slot, so these go in behind the two entries that "ui"
    // produced.
    filter.entries[filter.count++] = {ASSET_FILTER_REQUIREMENT_AUTHOR, XString("nobody")};
    filter.entries[filter.count++] = {ASSET_FILTER_REQUIREMENT_SOURCE_CONTROL_STATE, XString("x")};
    filter.entries[filter.count++] = {99, XString("x")};
    EXPECT_TRUE(AssetPassesFilter(kPanel.mPath, kPanel.mType, &filter));
    // Checked both ways: the added entries neither refuse an included asset nor let in one without
    // "ui".
    EXPECT_FALSE(AssetPassesFilter(kSpark.mPath, kSpark.mType, &filter));
}

// Palettes keep filters as data: each entry's kind by its name in the DefFilter table.
TEST_F(AssetFilterTest, PaletteEntriesAreReadByKindName)
{
    // The second entry leaves out filterType on purpose and must come back as an inclusion by
    // name.
    const char* text = "<Palette>\n"
                       "  <filters><filterType>exclusion_type</filterType><value>sound</value></filters>\n"
                       "  <filters><value>ui</value></filters>\n"
                       "</Palette>\n";
    DefParseTree* pTree = DefXMLReadParseTreeFromMemory(gpPaletteDefMap, text);
    ASSERT_NE(pTree, nullptr);
    // The map decides the layout of the untyped result, so the cast must agree with it, and the
    // same map is needed again to delete the palette.
    Palette* pPalette = (Palette*)DefinitionNewFromParseTree(pTree, gpPaletteDefMap);
    // Stops the test here on a wrong count, before the entries are indexed.
    ASSERT_EQ(pPalette->filterCount, 2);
    EXPECT_EQ(pPalette->filters[0].filterType, ASSET_FILTER_EXCLUSION_TYPE);
    EXPECT_STREQ(pPalette->filters[0].value, "sound");
    EXPECT_EQ(pPalette->filters[1].filterType, ASSET_FILTER_INCLUSION_NAME);
    EXPECT_STREQ(pPalette->filters[1].value, "ui");
    DefinitionDelete(pPalette, gpPaletteDefMap);
    DefParseTreeDestroy(pTree);
}

} // namespace
