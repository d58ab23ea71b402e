// Settings of the font and atlas makers that the makers cannot take, each with the line that
// refuses it: every field of both files with values outside what the maker can do (negative, zero
// where it must be positive, past its bound, huge, nan, a word, a rule that does not read whole, a
// page name given twice). One table per maker, run through every path that makes from those files:
// the maker functions, the commands and the menu.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

struct MakerSettingsCase
{
    const char* mLabel;
    std::string mFrom;                         // a piece of the good settings
    std::string mTo;                           // put in its place
    std::string mLine;                         // the line that refuses it, naming the file, field and value
    bool mByReader;                            // refused as it is read: the maker's own check never sees it
};

// Where the settings are written, as the lines name them.
constexpr const char* MAKER_FONT_SETTINGS = "res/font/refused.fontmaker";
constexpr const char* MAKER_ATLAS_SETTINGS = "res/atlas/refused.atlasmaker";

// Settings each maker takes: a two-layer font of an installed face, two atlas pages.
const std::string& MakerGoodFontSettings();
const std::string& MakerGoodAtlasSettings();
const std::vector<MakerSettingsCase>& MakerFontSettingsCases();
const std::vector<MakerSettingsCase>& MakerAtlasSettingsCases();

// The good settings with the case's piece replaced; empty when the piece is not in them.
std::string MakerSettingsWith(const std::string& good, const MakerSettingsCase& settingsCase);

// Every file under the folder with its time, by its path inside it: what "nothing written" compares.
// The program's log in the folder, which a run refused writes to, is left out.
std::map<std::string, std::filesystem::file_time_type> MakerTreeFiles(const std::filesystem::path& folder);
