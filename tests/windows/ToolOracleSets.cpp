// What each command writes, as sets of files that change together.
#include "ToolOracle.h"

#include "data/DefBinPack.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstring>
#include <set>

namespace
{

// A text shorter than the start compares unequal instead of failing, and an empty start matches
// any text.
bool StartsWith(const std::string& text, const std::string& start)
{
    return text.compare(0, start.size(), start) == 0;
}

// From the place on, the text is a run of digits and then the end exactly.
bool DigitsThen(const std::string& text, size_t at, const std::string& end)
{
    // When the place lies past the end, the loop does not run and digits stays equal to at, so the
    // test below stops before compare could throw.
    size_t digits = at;
    // The cast keeps bytes above 127 from reaching isdigit as negative values, which is undefined.
    while (digits < text.size() && isdigit((unsigned char)text[digits]))
        digits++;
    return digits > at && text.compare(digits, std::string::npos, end) == 0;
}

// The path is the start, then one of the endings, "#" in one standing for a number.
bool OneOf(const std::string& path, const std::string& start, const std::vector<std::string>& endings)
{
    // Past this test the path is at least as long as the start, so the compares below begin at a
    // valid position.
    if (!StartsWith(path, start))
        return false;
    for (const std::string& ending : endings)
    {
        // For "font-12.png" with start "font" and ending "-#.png", number is 1: the "-" is
        // compared, DigitsThen reads "12" from position 5, and ".png" must close the path. An
        // ending without "#" has to match the whole rest.
        size_t number = ending.find('#');
        bool held = number == std::string::npos
                        ? path.compare(start.size(), std::string::npos, ending) == 0
                        : path.compare(start.size(), number, ending, 0, number) == 0 &&
                              DigitsThen(path, start.size() + number, ending.substr(number + 1));
        if (held)
            return true;
    }
    return false;
}

// Start and endings are captured by value because callers pass temporaries, and the test is called
// after those are gone.
std::function<bool(const std::string&)> Holding(const std::string& start, const std::vector<std::string>& endings)
{
    return [start, endings](const std::string& path) { return OneOf(path, start, endings); };
}

// Cuts at the last dot, so "a.b.ttf" gives "a.b"; a path without a dot comes back whole.
std::string Stem(const std::string& path)
{
    size_t dot = path.rfind('.');
    return dot == std::string::npos ? path : path.substr(0, dot);
}

} // namespace

// The first argument selects the sets, so there must be one, and a second for -make_font and
// -make_sdf. Other commands without a display get an empty list; -make_atlas gets its rules in
// ToolOracleIsOutput instead.
std::vector<ToolOracleSet> ToolOracleSets(const ToolOracleTrial& trial)
{
    const std::string& option = trial.mArguments[0];
    if (option == "-make_font")
    {
        // The font's pages, their side-cars and its definitions, the no-outline copy's included,
        // and their compiled files.
        std::string base = Stem(trial.mArguments[1]);
        auto sources = Holding(base, {"-#.png", "-#.texture.xml", ".font.xml", "nooutline.font.xml"});
        auto compiled = Holding("xbin/" + base, {"-#.texture.xbin", ".font.xbin", "nooutline.font.xbin"});
        // Sources and compiled files share one set because they must be all old or all new
        // together.
        return {{"the font " + base, [=](const std::string& path) { return sources(path) || compiled(path); }}};
    }
    // The pack is named on its own because its .xpack ending fails ToolOracleIsCompiled.
    if (option == "-make_pack")
        return {{"the pack", [](const std::string& path) { return path == "xbin/Gorb.xpack" || ToolOracleIsCompiled(path); }}};
    // The single empty ending makes OneOf accept exactly this path and nothing longer.
    if (option == "-make_sdf")
        return {{"the distance field", Holding(Stem(trial.mArguments[1]) + "_sdf.png", {""})}};
    if (option == "build_emscripten_assets")
        return {{"xbin/web", [](const std::string& path) { return StartsWith(path, "xbin/web/"); }}};
    if (trial.mCommand.mDisplay)
        return {{"the sheet", Holding("sheet", {".png", "-#.png"}), true}};
    return {};
}

// True when a set of the trial holds the path, or by the atlas rules below. The entry is needed
// for the latter: a compiled file counts for the atlas maker when its content mentions
// xbin/atlases/.
bool ToolOracleIsOutput(const ToolOracleTrial& trial, const std::string& path, const std::string& entry)
{
    std::vector<ToolOracleSet> sets = ToolOracleSets(trial);
    if (std::any_of(sets.begin(), sets.end(), [&](const ToolOracleSet& set) { return set.mHolds(path); }))
        return true;
    // The atlas maker's pages, their compiled textures and the compiled files that name them.
    bool placed = ToolOracleIsCompiled(path) && entry.find("xbin/atlases/") != std::string::npos;
    // The second form is where a page's compiled file goes: "xbin/" is put before a path that
    // already starts with xbin/.
    bool page = StartsWith(path, "xbin/atlases/") || StartsWith(path, "xbin/xbin/atlases/");
    return trial.mArguments[0] == "-make_atlas" && (page || placed);
}

// A pack's or a compiled file's records, each at its place: the header, then the records.
static bool sRecords(const std::string& bytes, uint32_t* pCount)
{
    // The size is checked before any read of the header. A false return for short bytes leaves
    // *pCount as it was; for a wrong magic it has already been written, so callers use it after
    // true alone.
    if (bytes.size() < (size_t)DEF_BIN_PACK_HEADER_SIZE)
        return false;
    uint32_t magic = 0;
    memcpy(&magic, bytes.data(), sizeof(magic));
    memcpy(pCount, bytes.data() + 8, sizeof(*pCount));
    return magic == DEF_BIN_PACK_MAGIC;
}

// The index is widened before the multiplication, so a large count from a file is not multiplied
// in 32 bits.
static size_t sRecordAt(uint32_t index)
{
    return (size_t)DEF_BIN_PACK_HEADER_SIZE + (size_t)index * DEF_BIN_PACK_RECORD_SIZE;
}

// Blanks the time fields of the records so that two entries differing in nothing else compare
// equal. Entries that are not files, or whose bytes have no pack header, come back unchanged.
std::string ToolOracleWithoutTimes(const std::string& entry)
{
    const std::string kFile = "a file of ";
    if (!StartsWith(entry, kFile))
        return entry;
    std::string bytes = entry.substr(kFile.size());
    uint32_t count = 0;
    if (!sRecords(bytes, &count))
        return entry;
    // Both times are blanked as one run starting at sourceTime, which relies on sideCarTime
    // following it directly in the record.
    constexpr size_t kTimes = offsetof(DefBinPackRecord, sourceTime);
    constexpr size_t kTimesSize = sizeof(DefBinPackRecord::sourceTime) + sizeof(DefBinPackRecord::sideCarTime);
    // The count comes from the file itself, so the loop also stops at the first record whose times
    // would run past the end. The replacement has the same length, which keeps later record places
    // valid.
    for (uint32_t i = 0; i < count && sRecordAt(i) + kTimes + kTimesSize <= bytes.size(); i++)
        bytes.replace(sRecordAt(i) + kTimes, kTimesSize, kTimesSize, '\0');
    return kFile + bytes;
}

// Takes the bare bytes, without the "a file of " prefix that ToolOracleWithoutTimes strips. Bytes
// without a pack header give no names.
std::vector<std::string> ToolOracleRecordNames(const std::string& bytes)
{
    std::vector<std::string> names;
    uint32_t count = 0;
    if (!sRecords(bytes, &count))
        return names;
    constexpr size_t kName = offsetof(DefBinPackRecord, name);
    // The whole name field must lie inside the bytes; strnlen then copes with a name that fills it
    // without a terminator.
    for (uint32_t i = 0; i < count && sRecordAt(i) + kName + MAX_ASSET_NAME_LEN <= bytes.size(); i++)
    {
        const char* pName = bytes.data() + sRecordAt(i) + kName;
        names.emplace_back(pName, strnlen(pName, MAX_ASSET_NAME_LEN));
    }
    return names;
}

// Files under xbin/web/ are left out: they form the set of build_emscripten_assets.
bool ToolOracleIsCompiled(const std::string& path)
{
    return StartsWith(path, "xbin/") && !StartsWith(path, "xbin/web/") && path.size() > 5 &&
           path.compare(path.size() - 5, 5, ".xbin") == 0;
}

// Joins both snapshots, so a group present in just one of them is still found. Pages
// "xbin/atlases/ui-0.png" and "xbin/atlases/ui-1.png" both give "xbin/atlases/ui", and the set
// keeps it once, in sorted order.
std::vector<std::string> ToolOracleAtlasGroups(const SourceTableSnapshot& a, const SourceTableSnapshot& b)
{
    std::set<std::string> groups;
    for (const SourceTableSnapshot* pFiles : {&a, &b})
    {
        for (const auto& [path, kind] : *pFiles)
        {
            // The last dash is taken, so a group may contain dashes itself: "a-b-2.png" belongs to
            // "a-b".
            size_t dash = path.rfind('-');
            if (StartsWith(path, "xbin/atlases/") && dash != std::string::npos && DigitsThen(path, dash + 1, ".png"))
                groups.insert(path.substr(0, dash));
        }
    }
    return std::vector<std::string>(groups.begin(), groups.end());
}

bool ToolOracleIsPageOf(const std::string& group, const std::string& path)
{
    return OneOf(path, group, {"-#.png"}) || OneOf(path, "xbin/" + group, {"-#.texture.xbin"});
}

// Searches a file's content for a page name such as "ui-12.texture" for the group "ui". What
// follows ".texture" is not looked at, so side-car and compiled names both count.
bool ToolOracleNamesPageOf(const std::string& group, const std::string& entry)
{
    std::string start = group + "-";
    // After a hit without a number or without ".texture" the search resumes one character on,
    // since a real page name may come later.
    for (size_t at = entry.find(start); at != std::string::npos; at = entry.find(start, at + 1))
    {
        size_t digits = at + start.size();
        while (digits < entry.size() && isdigit((unsigned char)entry[digits]))
            digits++;
        if (digits > at + start.size() && entry.compare(digits, 8, ".texture") == 0)
            return true;
    }
    return false;
}

// Lists the paths a trial may write: those of the targets that match, plus fixed names the targets
// may lack.
std::vector<std::string> ToolOracleOutputsOf(const ToolOracleTrial& trial, const ToolOracleTargets& targets)
{
    std::vector<ToolOracleSet> sets = ToolOracleSets(trial);
    const std::string& option = trial.mArguments[0];
    bool compiles = option == "-make_pack" || option == "-make_atlas";
    std::vector<std::string> outputs;
    for (const std::string& file : targets.mFiles)
    {
        bool held = std::any_of(sets.begin(), sets.end(), [&](const ToolOracleSet& set) { return set.mHolds(file); });
        // Unlike ToolOracleIsOutput this has no content to look at, so for the atlas maker every
        // compiled file among the targets counts.
        bool page = option == "-make_atlas" && StartsWith(file, "xbin/atlases/");
        if (held || page || (compiles && ToolOracleIsCompiled(file)))
            outputs.push_back(file);
    }
    if (option == "-make_sdf")
        outputs.push_back(Stem(trial.mArguments[1]) + "_sdf.png");
    if (trial.mCommand.mDisplay)
        outputs.push_back("sheet-2.png");
    // unique drops equal neighbours only, so the sort must come first; a fixed name added above
    // may already be in the list.
    std::sort(outputs.begin(), outputs.end());
    outputs.erase(std::unique(outputs.begin(), outputs.end()), outputs.end());
    return outputs;
}
