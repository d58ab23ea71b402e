// What each command writes, as sets of files that change together.
#include "ToolOracle.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace
{

bool StartsWith(const std::string& text, const std::string& start)
{
    return text.compare(0, start.size(), start) == 0;
}

// From the place on, the text is a run of digits and then the end exactly.
bool DigitsThen(const std::string& text, size_t at, const std::string& end)
{
    size_t digits = at;
    while (digits < text.size() && isdigit((unsigned char)text[digits]))
        digits++;
    return digits > at && text.compare(digits, std::string::npos, end) == 0;
}

// The path is the start, then one of the endings, "#" in one standing for a number.
bool OneOf(const std::string& path, const std::string& start, const std::vector<std::string>& endings)
{
    if (!StartsWith(path, start))
        return false;
    for (const std::string& ending : endings)
    {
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

std::function<bool(const std::string&)> Holding(const std::string& start, const std::vector<std::string>& endings)
{
    return [start, endings](const std::string& path) { return OneOf(path, start, endings); };
}

std::string Stem(const std::string& path)
{
    size_t dot = path.rfind('.');
    return dot == std::string::npos ? path : path.substr(0, dot);
}

} // namespace

std::vector<ToolOracleSet> ToolOracleSets(const ToolOracleTrial& trial)
{
    const std::string& option = trial.mArguments[0];
    if (option == "-make_font")
    {
        // The font's pages, their side-cars and its definitions, the no-outline copy's included.
        std::string base = Stem(trial.mArguments[1]);
        return {{"the font " + base, Holding(base, {"-#.png", "-#.texture.xml", ".font.xml", "nooutline.font.xml"}), true}};
    }
    if (option == "-make_pack")
        return {{"the pack", Holding("xbin/Gorb.xpack", {""}), false}};
    if (option == "-make_sdf")
        return {{"the distance field", Holding(Stem(trial.mArguments[1]) + "_sdf.png", {""}), true}};
    if (option == "build_emscripten_assets")
        return {{"xbin/web", [](const std::string& path) { return StartsWith(path, "xbin/web/"); }, false}};
    if (trial.mCommand.mDisplay)
        return {{"the sheet", Holding("sheet", {".png", "-#.png"}), false, true}};
    return {};
}

bool ToolOracleIsCompiled(const std::string& path)
{
    return StartsWith(path, "xbin/") && !StartsWith(path, "xbin/web/") && path.size() > 5 &&
           path.compare(path.size() - 5, 5, ".xbin") == 0;
}

std::vector<std::string> ToolOracleAtlasGroups(const SourceTableSnapshot& a, const SourceTableSnapshot& b)
{
    std::set<std::string> groups;
    for (const SourceTableSnapshot* pFiles : {&a, &b})
    {
        for (const auto& [path, kind] : *pFiles)
        {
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

bool ToolOracleNamesPageOf(const std::string& group, const std::string& entry)
{
    std::string start = group + "-";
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

std::vector<std::string> ToolOracleOutputsOf(const ToolOracleTrial& trial, const ToolOracleTargets& targets)
{
    std::vector<ToolOracleSet> sets = ToolOracleSets(trial);
    const std::string& option = trial.mArguments[0];
    bool compiles = option == "-make_pack" || option == "-make_atlas";
    std::vector<std::string> outputs;
    for (const std::string& file : targets.mFiles)
    {
        bool held = std::any_of(sets.begin(), sets.end(), [&](const ToolOracleSet& set) { return set.mHolds(file); });
        bool page = option == "-make_atlas" && StartsWith(file, "xbin/atlases/");
        if (held || page || (compiles && ToolOracleIsCompiled(file)))
            outputs.push_back(file);
    }
    if (option == "-make_sdf")
        outputs.push_back(Stem(trial.mArguments[1]) + "_sdf.png");
    if (trial.mCommand.mDisplay)
        outputs.push_back("sheet-2.png");
    std::sort(outputs.begin(), outputs.end());
    outputs.erase(std::unique(outputs.begin(), outputs.end()), outputs.end());
    return outputs;
}
