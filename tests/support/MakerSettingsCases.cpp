/*
 * Builds good settings texts for the font and atlas makers, and tables of cases that each spoil
 * one piece of them and give the line expected in refusal. The texts are joined from shared
 * constants, and small case builders wrap a field's good and bad value in the same tags, so that a
 * plain search finds mFrom in the good text. MakerSettingsWith makes the swap, and MakerTreeFiles
 * lists a folder's files and times for comparison around a run. Joined texts and tables are built
 * on first call and then shared by reference.
 */
#include "MakerSettingsCases.h"

namespace
{

// One element a line, so the reader's messages name stable lines.
const std::string kFontHead = "<DefFontMaker>\n"
                              "  <fontTypefaceName>DejaVu Sans</fontTypefaceName>\n"
                              "  <antiAliasTechnique>1</antiAliasTechnique>\n"
                              "  <usePhotoshopPointSize>0</usePhotoshopPointSize>\n"
                              "  <fontPoints>15</fontPoints>\n"
                              "  <generateNoOutline>1</generateNoOutline>\n"
                              "  <italic>0</italic>\n"
                              "  <softLineBreakOffset>0</softLineBreakOffset>\n"
                              "  <lineSpacingOffset>0</lineSpacingOffset>\n"
                              "  <smallCapsPoints>0</smallCapsPoints>\n";
// The layers differ in every number, so a piece names one of them.
const std::string kFontLayer0 = "  <pFontLayers>\n"
                                "    <generatedTextureFormat>ARGB8888</generatedTextureFormat>\n"
                                "    <generatedBorderSpace>2</generatedBorderSpace>\n"
                                "    <generatedStrokeSize>1</generatedStrokeSize>\n"
                                "    <generateWithEdges>0</generateWithEdges>\n"
                                "    <generateColor>255 255 255 255</generateColor>\n"
                                "  </pFontLayers>\n";
// The good font needs this second layer because kFontHead sets generateNoOutline to 1. It has no
// generateWithEdges, so the case for that field can only land in layer 0. The nine-layer case
// repeats this piece.
const std::string kFontLayer1 = "  <pFontLayers>\n"
                                "    <generatedTextureFormat>A8</generatedTextureFormat>\n"
                                "    <generatedBorderSpace>3</generatedBorderSpace>\n"
                                "    <generatedStrokeSize>0</generatedStrokeSize>\n"
                                "    <generateColor>255 200 200 255</generateColor>\n"
                                "  </pFontLayers>\n";
const std::string kFontTail = "</DefFontMaker>\n";

// Being apart from the root element, both pages can be cut out as a single piece. Page 'ui'
// carries the three kinds of rule that the cases spoil: a plain pattern, one starting with '-' and
// one starting with '!'. Page 'fonts' has a single rule, so removing it leaves a page with none.
const std::string kAtlasPages = "  <pAtlasPages>\n"
                                "    <pageName>ui</pageName>\n"
                                "    <pFileMatch>res/ui/*.texture</pFileMatch>\n"
                                "    <pFileMatch>-res/ui/big*</pFileMatch>\n"
                                "    <pFileMatch>!256</pFileMatch>\n"
                                "  </pAtlasPages>\n"
                                "  <pAtlasPages>\n"
                                "    <pageName>fonts</pageName>\n"
                                "    <pFileMatch>res/font/*.font</pFileMatch>\n"
                                "  </pAtlasPages>\n";

// The value goes in unescaped and without added spaces, so Element("fontPoints", "15") yields the
// very text that kFontHead holds for that field. A character reference in a value therefore
// reaches the settings as one.
std::string Element(const char* name, const std::string& value)
{
    return std::string("<") + name + ">" + value + "</" + name + ">";
}

// Makes the whole expected line, such as "res/font/refused.fontmaker: fontPoints 0 is outside
// 1..1536".
std::string FontLine(const std::string& what)
{
    return std::string(MAKER_FONT_SETTINGS) + ": " + what;
}

std::string AtlasLine(const std::string& what)
{
    return std::string(MAKER_ATLAS_SETTINGS) + ": " + what;
}

// A value the reader refuses: its line names the field and the text.
MakerSettingsCase ReaderCase(const char* label, const char* field, const std::string& good, const std::string& bad)
{
    // No settings path goes in front here, unlike FontLine: the value nan for fontPoints is
    // expected as "DefParse: failed to read 'fontPoints': nan".
    return MakerSettingsCase{label, Element(field, good), Element(field, bad),
                             std::string("DefParse: failed to read '") + field + "': " + bad, true};
}

// For a value that can be read but that the maker does not accept. The caller spells out the
// reason in full, since a field's bounds can depend on other fields.
MakerSettingsCase FontCase(const char* label, const char* field, const std::string& good, const std::string& bad,
                           const std::string& what)
{
    return MakerSettingsCase{label, Element(field, good), Element(field, bad), FontLine(what), false};
}

// fontPoints within its bounds whose glyphs, laid out before any is drawn, do not fit where the
// anti-aliasing asked for draws them.
MakerSettingsCase LayOutCase(const char* label, int antiAlias, bool pixelPoints, int points, const std::string& why)
{
    // Joins three neighbouring elements in the order of kFontHead, with its line breaks and
    // two-space indent. A change to that layout must be made here too, or the good piece is no
    // longer found.
    auto settings = [](int antiAlias, bool pixelPoints, int points) {
        return "<antiAliasTechnique>" + std::to_string(antiAlias) + "</antiAliasTechnique>\n  <usePhotoshopPointSize>" +
               (pixelPoints ? "1" : "0") + "</usePhotoshopPointSize>\n  <fontPoints>" + std::to_string(points) +
               "</fontPoints>";
    };
    // The first call repeats the good values 1, 0 and 15, the second uses the case's own. For 3,
    // false and 186 the line begins "fontPoints 186 at antiAliasTechnique 3". The border of 2 is
    // layer 0's in the good settings, which these cases leave alone.
    return MakerSettingsCase{label, settings(1, false, 15), settings(antiAlias, pixelPoints, points),
                             FontLine("fontPoints " + std::to_string(points) + " at antiAliasTechnique " +
                                      std::to_string(antiAlias) + " with generatedBorderSpace 2 (layer 0): " + why),
                             false};
}

const char* const kStrokeInCell = ": an outline wider than generatedBorderSpace leaves its glyph's cell";
// Shared by the refused '!' rules, whatever is wrong with the size. The leading space joins it to
// the quoted page name.
const char* const kSizeRule = " gives back no size: '!' takes a whole number of pixels from 1 to the page's 2048";

// Puts the rule in place of "!256", which only page 'ui' has, so the page name in the line is
// fixed. The same text goes into the settings and the line, so this serves only rules reported as
// written; the rule holding a line break is spelled out in the table instead.
MakerSettingsCase SizeRuleCase(const char* label, const std::string& rule)
{
    return MakerSettingsCase{label, Element("pFileMatch", "!256"), Element("pFileMatch", rule),
                             AtlasLine("pFileMatch '" + rule + "' of page 'ui'" + kSizeRule), false};
}

// Renames the first page, 'ui', and expects the new name back: "a/b" gives "pageName 'a/b' leaves
// the atlas folder" after the settings path. Like SizeRuleCase, it fits only names that are
// reported unchanged.
MakerSettingsCase PageNameCase(const char* label, const std::string& name, const std::string& what)
{
    return MakerSettingsCase{label, Element("pageName", "ui"), Element("pageName", name),
                             AtlasLine("pageName '" + name + "' " + what), false};
}

}  // namespace

const std::string& MakerGoodFontSettings()
{
    // kFontLayer0 must come before kFontLayer1: the expected lines number the layers by this
    // order, and the cases that replace both look for the two as one unbroken piece.
    static const std::string kText = kFontHead + kFontLayer0 + kFontLayer1 + kFontTail;
    return kText;
}

const std::string& MakerGoodAtlasSettings()
{
    static const std::string kText = "<DefAtlasMaker>\n" + kAtlasPages + "</DefAtlasMaker>\n";
    return kText;
}

const std::vector<MakerSettingsCase>& MakerFontSettingsCases()
{
    // The largest 32-bit signed integer still reads as a number, so these cases expect a bounds
    // line and not the reader's.
    const std::string huge = "2147483647";
    std::string nineLayers;
    // One layer more than the 8 allowed; the copies can be alike because the expected line is
    // about their count alone.
    for (int i = 0; i < 9; i++)
        nineLayers += kFontLayer1;
    // Upper bounds follow the other settings, so changing a good value can change expected lines.
    // Points stop at 1536, but at 2048 once usePhotoshopPointSize is 1, and at 186 under
    // antiAliasTechnique 3. Small capitals stop at 15 because that is the good fontPoints, which
    // makes 16 the first value refused. Where a case has to change several fields at once, it
    // replaces the neighbouring elements together as one piece.
    static const std::vector<MakerSettingsCase> kCases = {
        FontCase("anti-aliasing negative", "antiAliasTechnique", "1", "-1", "antiAliasTechnique -1 is outside 0..3"),
        FontCase("anti-aliasing past 3", "antiAliasTechnique", "1", "4", "antiAliasTechnique 4 is outside 0..3"),
        FontCase("anti-aliasing huge", "antiAliasTechnique", "1", huge, "antiAliasTechnique " + huge + " is outside 0..3"),
        ReaderCase("anti-aliasing nan", "antiAliasTechnique", "1", "nan"),
        ReaderCase("anti-aliasing a word", "antiAliasTechnique", "1", "smooth"),
        FontCase("points negative", "fontPoints", "15", "-15", "fontPoints -15 is outside 1..1536"),
        FontCase("points zero", "fontPoints", "15", "0", "fontPoints 0 is outside 1..1536"),
        FontCase("points past the page", "fontPoints", "15", "1537", "fontPoints 1537 is outside 1..1536"),
        FontCase("points huge", "fontPoints", "15", huge, "fontPoints " + huge + " is outside 1..1536"),
        {"pixel points past the page",
         "<usePhotoshopPointSize>0</usePhotoshopPointSize>\n  <fontPoints>15</fontPoints>",
         "<usePhotoshopPointSize>1</usePhotoshopPointSize>\n  <fontPoints>2049</fontPoints>",
         FontLine("fontPoints 2049 is outside 1..2048"), false},
        {"points past the supersampling area",
         "<antiAliasTechnique>1</antiAliasTechnique>\n  <usePhotoshopPointSize>0</usePhotoshopPointSize>\n"
         "  <fontPoints>15</fontPoints>",
         "<antiAliasTechnique>3</antiAliasTechnique>\n  <usePhotoshopPointSize>0</usePhotoshopPointSize>\n"
         "  <fontPoints>187</fontPoints>",
         FontLine("fontPoints 187 is outside 1..186: antiAliasTechnique 2 and 3 draw each glyph 2 and 4 times as "
                  "large, under 1000 pixels"),
         false},
        LayOutCase("points that draw glyphs past the supersampling area, 4 times", 3, false, 186,
                   "a supersampled glyph is 1000 pixels or more"),
        LayOutCase("points that draw glyphs past the supersampling area, twice", 2, false, 374,
                   "a supersampled glyph is 1000 pixels or more"),
        LayOutCase("points whose glyphs reach the supersampling area", 3, false, 160,
                   "the glyphs reach the supersampling area"),
        LayOutCase("points whose lines outgrow the page", 1, false, 1536,
                   "the glyphs do not fit on the 2048 × 2048 page"),
        LayOutCase("pixel points whose lines outgrow the page", 0, true, 2048,
                   "the glyphs do not fit on the 2048 × 2048 page"),
        LayOutCase("points whose glyphs fill more than the page", 1, false, 300,
                   "the glyphs do not fit on the 2048 × 2048 page"),
        ReaderCase("points nan", "fontPoints", "15", "nan"),
        ReaderCase("points a word", "fontPoints", "15", "large"),
        FontCase("small capitals negative", "smallCapsPoints", "0", "-1",
                 "smallCapsPoints -1 is outside 0..15: small capitals are no larger than fontPoints"),
        FontCase("small capitals larger than the font", "smallCapsPoints", "0", "16",
                 "smallCapsPoints 16 is outside 0..15: small capitals are no larger than fontPoints"),
        FontCase("small capitals huge", "smallCapsPoints", "0", huge,
                 "smallCapsPoints " + huge + " is outside 0..15: small capitals are no larger than fontPoints"),
        ReaderCase("small capitals nan", "smallCapsPoints", "0", "nan"),
        ReaderCase("small capitals a word", "smallCapsPoints", "0", "small"),
        FontCase("line spacing below a page", "lineSpacingOffset", "0", "-2049",
                 "lineSpacingOffset -2049 is outside -2048..2048"),
        FontCase("line spacing past a page", "lineSpacingOffset", "0", "2049",
                 "lineSpacingOffset 2049 is outside -2048..2048"),
        FontCase("line spacing the least", "lineSpacingOffset", "0", "-2147483648",
                 "lineSpacingOffset -2147483648 is outside -2048..2048"),
        ReaderCase("line spacing nan", "lineSpacingOffset", "0", "nan"),
        ReaderCase("line spacing a word", "lineSpacingOffset", "0", "wide"),
        FontCase("soft line break below a page", "softLineBreakOffset", "0", "-2049",
                 "softLineBreakOffset -2049 is outside -2048..2048"),
        FontCase("soft line break huge", "softLineBreakOffset", "0", huge,
                 "softLineBreakOffset " + huge + " is outside -2048..2048"),
        ReaderCase("soft line break nan", "softLineBreakOffset", "0", "nan"),
        ReaderCase("soft line break a word", "softLineBreakOffset", "0", "soft"),
        FontCase("no face", "fontTypefaceName", "DejaVu Sans", "", "fontTypefaceName '' names no face"),
        FontCase("a face not installed", "fontTypefaceName", "DejaVu Sans", "No Such Face",
                 "fontTypefaceName 'No Such Face' at 15 points is not installed"),
        FontCase("a number for a face", "fontTypefaceName", "DejaVu Sans", "12",
                 "fontTypefaceName '12' at 15 points is not installed"),
        FontCase("a face name holding a line break", "fontTypefaceName", "DejaVu Sans", "DejaVu&#10;Sans",
                 "fontTypefaceName 'DejaVu\\x0ASans' at 15 points is not installed"),
        FontCase("a face name longer than GDI holds", "fontTypefaceName", "DejaVu Sans",
                 "DejaVu Sans Mono:style=Bold Oblique",
                 "fontTypefaceName 'DejaVu Sans Mono:style=Bold Oblique' is longer than the 31 characters a face "
                 "name holds"),
        {"no layers", kFontLayer0 + kFontLayer1, "", FontLine("pFontLayers holds no layers, outside 1..8"), false},
        {"nine layers", kFontLayer0 + kFontLayer1, nineLayers, FontLine("pFontLayers holds 9 layers, outside 1..8"),
         false},
        {"no second layer for the no-outline font", kFontLayer0 + kFontLayer1, kFontLayer0,
         FontLine("generateNoOutline 1 needs a second layer in pFontLayers"), false},
        FontCase("a compressed format", "generatedTextureFormat", "ARGB8888", "DXT5",
                 "generatedTextureFormat DXT5 (layer 0) is no format a page is stored in"),
        FontCase("no format", "generatedTextureFormat", "ARGB8888", "UNKNOWN",
                 "generatedTextureFormat UNKNOWN (layer 0) is no format a page is stored in"),
        FontCase("a palette format", "generatedTextureFormat", "A8", "P8",
                 "generatedTextureFormat P8 (layer 1) is no format a page is stored in"),
        ReaderCase("a word for a format", "generatedTextureFormat", "ARGB8888", "Purple"),
        FontCase("border negative", "generatedBorderSpace", "2", "-40",
                 "generatedBorderSpace -40 is outside 0..64 (layer 0)"),
        FontCase("border past 64", "generatedBorderSpace", "2", "65", "generatedBorderSpace 65 is outside 0..64 (layer 0)"),
        FontCase("border huge", "generatedBorderSpace", "2", huge,
                 "generatedBorderSpace " + huge + " is outside 0..64 (layer 0)"),
        FontCase("second layer's border negative", "generatedBorderSpace", "3", "-1",
                 "generatedBorderSpace -1 is outside 0..64 (layer 1)"),
        ReaderCase("border nan", "generatedBorderSpace", "2", "nan"),
        ReaderCase("border a word", "generatedBorderSpace", "2", "wide"),
        FontCase("outline negative", "generatedStrokeSize", "1", "-1",
                 std::string("generatedStrokeSize -1 is outside 0..2 (layer 0)") + kStrokeInCell),
        FontCase("outline wider than the border", "generatedStrokeSize", "1", "3",
                 std::string("generatedStrokeSize 3 is outside 0..2 (layer 0)") + kStrokeInCell),
        FontCase("outline far wider", "generatedStrokeSize", "1", "300",
                 std::string("generatedStrokeSize 300 is outside 0..2 (layer 0)") + kStrokeInCell),
        {"outline past 32 within its border",
         "<generatedBorderSpace>2</generatedBorderSpace>\n    <generatedStrokeSize>1</generatedStrokeSize>",
         "<generatedBorderSpace>64</generatedBorderSpace>\n    <generatedStrokeSize>33</generatedStrokeSize>",
         FontLine("generatedStrokeSize 33 is outside 0..32 (layer 0)"), false},
        ReaderCase("outline nan", "generatedStrokeSize", "1", "nan"),
        ReaderCase("outline a word", "generatedStrokeSize", "1", "thick"),
        ReaderCase("edges a word", "generateWithEdges", "0", "framed"),
        ReaderCase("colour past a byte", "generateColor", "255 255 255 255", "300 0 0 255"),
        ReaderCase("colour short", "generateColor", "255 255 255 255", "1 2 3"),
        ReaderCase("italic a word", "italic", "0", "slanted"),
        ReaderCase("pixel points a word", "usePhotoshopPointSize", "0", "pixels"),
    };
    return kCases;
}

const std::vector<MakerSettingsCase>& MakerAtlasSettingsCases()
{
    // A line break goes in as a character reference and is expected back as the four characters
    // \x0A. The name FONTS clashes with 'fonts', and the line says 'fonts'. An empty mTo cuts the
    // element out altogether, which differs from an element with an empty value: the first leaves
    // page 'fonts' without a rule, the second gives page 'ui' an empty one.
    static const std::vector<MakerSettingsCase> kCases = {
        SizeRuleCase("a size with more after it", "!25x6"),
        SizeRuleCase("a word for a size", "!huge"),
        SizeRuleCase("a size of zero", "!0"),
        SizeRuleCase("a negative size", "!-5"),
        SizeRuleCase("a size past the page", "!2049"),
        SizeRuleCase("a huge size", "!99999999999"),
        SizeRuleCase("no size", "!"),
        SizeRuleCase("nan for a size", "!nan"),
        SizeRuleCase("a space before the size", "! 25"),
        SizeRuleCase("a sign before the size", "!+25"),
        {"no pattern to give back", Element("pFileMatch", "-res/ui/big*"), Element("pFileMatch", "-"),
         AtlasLine("pFileMatch '-' of page 'ui' gives back no pattern"), false},
        {"an empty rule", Element("pFileMatch", "res/ui/*.texture"), Element("pFileMatch", ""),
         AtlasLine("pFileMatch '' of page 'ui' is empty"), false},
        {"a page without rules", Element("pFileMatch", "res/font/*.font"), "",
         AtlasLine("pFileMatch of page 'fonts' holds no rule"), false},
        {"no pages", kAtlasPages, "", AtlasLine("pAtlasPages holds no page"), false},
        PageNameCase("no page name", "", "names no page"),
        PageNameCase("a page name with a slash", "a/b", "leaves the atlas folder"),
        PageNameCase("a page name with a backslash", "a\\b", "leaves the atlas folder"),
        PageNameCase("a page name of two dots", "..", "leaves the atlas folder"),
        PageNameCase("a page name holding two dots", "x..y", "leaves the atlas folder"),
        PageNameCase("a page name with a colon", "a:b", "makes no asset path"),
        PageNameCase("a page name too long for a path", std::string(300, 'p'), "makes no asset path"),
        {"a page name holding a line break", Element("pageName", "ui"), Element("pageName", "u&#10;i"),
         AtlasLine("pageName 'u\\x0Ai' holds a control character"), false},
        {"a rule holding a line break", Element("pFileMatch", "!256"), Element("pFileMatch", "!2&#10;56"),
         AtlasLine("pFileMatch '!2\\x0A56' of page 'ui'" + std::string(kSizeRule)), false},
        {"a page name given twice", Element("pageName", "ui"), Element("pageName", "fonts"),
         AtlasLine("pageName 'fonts' is given twice"), false},
        {"a page name given twice in another case", Element("pageName", "ui"), Element("pageName", "FONTS"),
         AtlasLine("pageName 'fonts' is given twice"), false},
    };
    return kCases;
}

std::string MakerSettingsWith(const std::string& good, const MakerSettingsCase& settingsCase)
{
    // Only the first match is replaced, so a piece must first occur where its case means it to. A
    // border of 2 lands in layer 0 and a border of 3 in layer 1, because the layers hold different
    // numbers.
    size_t at = good.find(settingsCase.mFrom);
    if (at == std::string::npos)
        return std::string();
    // The good text is shared between callers, so the swap is made on a copy.
    std::string text = good;
    text.replace(at, settingsCase.mFrom.size(), settingsCase.mTo);
    return text;
}

// Two calls give equal maps when no file was added, removed or given a new time in between.
// Directories are passed over, so a new empty folder does not show.
std::map<std::string, std::filesystem::file_time_type> MakerTreeFiles(const std::filesystem::path& folder)
{
    std::map<std::string, std::filesystem::file_time_type> files;
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty map instead of an
    // exception. That covers only the start: stepping to the next entry, or reading a file's time,
    // can still throw.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error))
    {
        // The relative key lets maps of two different folders be compared. The log test uses it
        // too: "log.txt" directly in the folder is left out, while "sub/log.txt" is kept.
        std::string path = entry.path().lexically_relative(folder).string();
        if (!entry.is_directory() && path != "log.txt")
            files[path] = entry.last_write_time();
    }
    return files;
}
