// Each maker's outputs are one set, as a user meets them with the real program: a run that fails
// or is stopped, wherever it fails (a write refused at any file of the set, the file-size limit, a
// stop signal once a given piece has begun), leaves the set as it was, byte for byte and time for
// time, or whole as a run to its end makes it; no temporary file is left, and what a run to its end
// made reads back (a font, as the viewer draws it). Each maker's old set is made first, then its
// sources are changed, so a run to the end changes the set; every case runs on a copy of that tree.
#include "Editor/AtlasMaker.h"
#include "Editor/FontMaker.h"
#include "Editor/ToolRun.h"
#include "data/AssetSource.h"
#include "data/AssetTree.h"
#include "support/AssetFixture.h"
#include "support/ChildRun.h"
#include "support/MakerSettingsCases.h"
#include "support/NameHook.h"
#include "support/ProgramTree.h"
#include "support/ScratchFolder.h"
#include "support/SmallDisk.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using namespace ProgramTree;

// Starts and whole makes of a small tree take seconds each, some more on a busy machine.
constexpr int SETS_PROGRAM_LIMIT_SECONDS = 600;

const fs::path kRepository = fs::path(TEST_DATA_DIR).parent_path().parent_path().parent_path();

// A white disc of the radius on clear pixels: its distance field changes with the radius.
void WriteDisc(const fs::path& path, int size, int radius)
{
    WritePicture(path, size, [size, radius](int x, int y) {
        int dx = x - size / 2, dy = y - size / 2;
        return dx * dx + dy * dy < radius * radius ? 0xFFFFFFFFu : 0x00FFFFFFu;
    });
}

// ---- The tree as the runs leave it ----

struct TreeFile
{
    std::string mBytes;
    fs::file_time_type mTime;
    ino_t mInode;            // a file replaced, even by its own bytes, has another
};

// The program's log, data folder and temporary folder are the run's own, not a set's.
bool IsRunsOwn(const std::string& path)
{
    return path == "log.txt" || path.rfind("data/", 0) == 0 || path.rfind("tmp/", 0) == 0;
}

std::map<std::string, TreeFile> TreeFiles(const fs::path& tree)
{
    std::map<std::string, TreeFile> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(tree))
    {
        std::string path = entry.path().lexically_relative(tree).string();
        struct stat info = {};
        if (entry.is_regular_file() && !IsRunsOwn(path) && stat(entry.path().c_str(), &info) == 0)
            files[path] = TreeFile{Read(entry.path()), entry.last_write_time(), info.st_ino};
    }
    return files;
}

// The files whose bytes a run changed, made or removed; touched, also those it only gave a new time
// or replaced by their own bytes.
std::set<std::string> Changed(const std::map<std::string, TreeFile>& before,
                              const std::map<std::string, TreeFile>& after, bool touched)
{
    std::set<std::string> changed;
    for (const auto& [path, file] : before)
    {
        auto found = after.find(path);
        if (found == after.end() || found->second.mBytes != file.mBytes ||
            (touched && (found->second.mTime != file.mTime || found->second.mInode != file.mInode)))
            changed.insert(path);
    }
    for (const auto& entry : after)
    {
        if (before.count(entry.first) == 0)
            changed.insert(entry.first);
    }
    return changed;
}

// The changed files that are not as the run to its end left them: there where it removed them or
// missing where it made them, or, outside the compiled folder (whose files hold times and build
// stamps), holding other bytes.
std::set<std::string> NotAsWhole(const std::set<std::string>& changed, const std::map<std::string, TreeFile>& after,
                                 const std::map<std::string, TreeFile>& whole)
{
    std::set<std::string> differ;
    for (const std::string& path : changed)
    {
        auto found = after.find(path);
        auto made = whole.find(path);
        bool there = found != after.end();
        bool compiled = path.rfind("xbin/", 0) == 0;
        if (there != (made != whole.end()) || (there && !compiled && found->second.mBytes != made->second.mBytes))
            differ.insert(path);
    }
    return differ;
}

// A copy that keeps every time, as the compiled files' freshness depends on them.
void CopyTree(const fs::path& from, const fs::path& to)
{
    ASSERT_EQ(ChildRunProgram({"cp", "-a", from.string(), to.string()}), 0);
}

// ---- The makers ----

// The engine's own assets, with which a viewer draws what was made.
void CopySys(const fs::path& tree)
{
    fs::create_directories(tree);
    fs::copy(kRepository / "sys", tree / "sys", fs::copy_options::recursive);
}

constexpr const char* FONT_SETTINGS = "res/font/sets.fontmaker";
constexpr const char* ATLAS_SETTINGS = "res/atlas/sets.atlasmaker";

// A font of two layers (the second stored as A8, so its page has a side-car) and its no-outline copy.
void WriteFontSources(const fs::path& tree)
{
    CopySys(tree);
    Write(tree / FONT_SETTINGS, MakerGoodFontSettings());
}

// Drawn one point larger, every page and definition of the font changes.
void ChangeFont(const fs::path& tree)
{
    MakerSettingsCase larger = {"", "<fontPoints>15</fontPoints>", "<fontPoints>16</fontPoints>", "", false};
    Write(tree / FONT_SETTINGS, MakerSettingsWith(MakerGoodFontSettings(), larger));
}

// Pictures for the "ui" page group of the atlas settings, many, so that the group's writes take a
// while after its sources are read; and the font for its "fonts" group.
void WriteAtlasSources(const fs::path& tree)
{
    WriteFontSources(tree);
    for (uint32_t i = 0; i < 200; i++)
        WriteNoisePicture(tree / ("res/ui/noise-" + std::to_string(i) + ".png"), 32, 7 + i);
    Write(tree / ATLAS_SETTINGS, MakerGoodAtlasSettings());
}

// A picture of the "ui" group drawn anew: that group is made again, the fonts' group is up to date.
void ChangePicture(const fs::path& tree)
{
    WriteNoisePicture(tree / "res/ui/noise-0.png", 32, 1000);
}

// Textures enough for a contact sheet of three parts, or, after the change, two: each part holds
// some 83 rows of five.
constexpr int SHEET_PICTURES = 900;
constexpr int SHEET_PICTURES_AFTER = 500;

void WriteSheetManifest(const fs::path& tree, int pictures)
{
    std::string manifest;
    for (int i = 0; i < pictures; i++)
        manifest += "res/sheet/p" + std::to_string(1000 + i) + ".texture\tsheet\tmake\ttable\tnoise\n";
    Write(tree / "res/manifest.txt", manifest);
}

void WriteSheetSources(const fs::path& tree)
{
    CopySys(tree);
    for (int i = 0; i < SHEET_PICTURES; i++)
        WriteNoisePicture(tree / ("res/sheet/p" + std::to_string(1000 + i) + ".png"), 4, (uint32_t)i);
    WriteSheetManifest(tree, SHEET_PICTURES);
}

bool IsSheetPart(const std::string& path)
{
    return path.rfind("sheet", 0) == 0 && path.find('/') == std::string::npos;
}

bool AnyFile(const std::string&)
{
    return true;
}

// What a maker makes from its sources, and how a case checks it.
struct MakerSet
{
    const char* mName;                                    // names the test of its cases
    std::function<void(const fs::path& tree)> mSources;
    std::vector<std::vector<std::string>> mMake;          // the runs that make the old set, in turn
    std::function<void(const fs::path& tree)> mChange;    // so that a run to its end changes the set
    std::vector<std::string> mArguments;                  // the run of each case
    std::function<bool(const std::string& path)> mOfSet;  // the files that make up its set
    std::vector<std::string> mReadBack;                   // a run that reads what was made; none when empty
};

const MakerSet kFontSet = {
    "font", WriteFontSources, {{"-make_font", FONT_SETTINGS}}, ChangeFont, {"-make_font", FONT_SETTINGS},
    AnyFile, {"-offscreen", "-view", "res/font/sets.font", "-quit_at_title"}};
const MakerSet kAtlasSet = {
    "atlas", WriteAtlasSources, {{"-make_font", FONT_SETTINGS, "-make_atlas", "all"}}, ChangePicture,
    {"-make_atlas", "all"}, AnyFile, {"-offscreen", "-view", "res/font/sets.font", "-quit_at_title"}};
const MakerSet kWebSet = {"web_build",
                          WriteAtlasSources,
                          {{"-make_font", FONT_SETTINGS}, {"build_emscripten_assets"}},
                          ChangePicture,
                          {"build_emscripten_assets"},
                          AnyFile,
                          {}};
const MakerSet kPackSet = {
    "pack", WriteAtlasSources, {{"-make_font", FONT_SETTINGS, "-make_atlas", "all", "-make_pack"}},
    ChangePicture, {"-make_pack"}, AnyFile, {}};
const MakerSet kSheetSet = {"contact_sheet",
                            WriteSheetSources,
                            {{"-offscreen", "-contact_sheet", "sheet", "sheet.png"}},
                            [](const fs::path& tree) { WriteSheetManifest(tree, SHEET_PICTURES_AFTER); },
                            {"-offscreen", "-contact_sheet", "sheet", "sheet.png"},
                            IsSheetPart,
                            {}};
// The distance field is one file; the source's compiled file is no output of the maker.
const MakerSet kSdfSet = {"distance_field",
                          [](const fs::path& tree) {
                              CopySys(tree);
                              WriteDisc(tree / "res/ui/disc.png", 128, 40);
                          },
                          {{"-make_sdf", "res/ui/disc.png", "8"}},
                          [](const fs::path& tree) { WriteDisc(tree / "res/ui/disc.png", 128, 50); },
                          {"-make_sdf", "res/ui/disc.png", "8"},
                          [](const std::string& path) { return path == "res/ui/disc_sdf.png"; },
                          {}};

// How a case's run fails.
struct SetFailure
{
    const char* mLabel;
    const MakerSet* mpMaker;
    const char* mFolderAt;      // a folder put at this output's path, so its write fails; null for none
    long long mFileSizeLimit;   // RLIMIT_FSIZE of the run; negative for none
    const char* mStopAfter;     // SIGINT once this line is out; null for none
};

// Where each maker's run fails, in the order it writes: its first file, one in the middle, its
// last; a file it removes; the file-size limit; a stop signal once a piece is under way.
const SetFailure kSetFailures[] = {
    {"first page", &kFontSet, "res/font/sets-0.png", -1, nullptr},
    {"second page", &kFontSet, "res/font/sets-1.png", -1, nullptr},
    {"second page's side-car", &kFontSet, "res/font/sets-1.texture.xml", -1, nullptr},
    {"definition", &kFontSet, "res/font/sets.font.xml", -1, nullptr},
    {"compiled definition", &kFontSet, "xbin/res/font/sets.font.xbin", -1, nullptr},
    {"no-outline definition", &kFontSet, "res/font/setsnooutline.font.xml", -1, nullptr},
    {"compiled no-outline definition", &kFontSet, "xbin/res/font/setsnooutline.font.xbin", -1, nullptr},
    {"a compiled texture written before the page", &kAtlasSet, "xbin/res/ui/noise-150.texture.xbin", -1, nullptr},
    {"the page", &kAtlasSet, "xbin/atlases/res/atlas/sets-ui-0.png", -1, nullptr},
    {"the page's texture", &kAtlasSet, "xbin/xbin/atlases/res/atlas/sets-ui-0.texture.xbin", -1, nullptr},
    {"file-size limit at the page", &kAtlasSet, nullptr, 48 << 10, nullptr},
    {"stopped once the sources are read", &kAtlasSet, nullptr, -1, "AtlasMaker: match and load assets time"},
    {"the page", &kWebSet, "xbin/web/atlases/res/atlas/sets-ui-0.png", -1, nullptr},
    {"stopped once the atlas's sources are read", &kWebSet, nullptr, -1, "AtlasMaker: match and load assets time"},
    {"the pack", &kPackSet, "xbin/Gorb.xpack", -1, nullptr},
    {"the changed picture's compiled texture", &kPackSet, "xbin/res/ui/noise-0.texture.xbin", -1, nullptr},
    {"a compiled texture that keeps its place", &kPackSet, "xbin/res/ui/noise-7.texture.xbin", -1, nullptr},
    {"file-size limit at the pack", &kPackSet, nullptr, 900 << 10, nullptr},
    {"stopped after the changed picture", &kPackSet, nullptr, -1, "CreateXPack: adding res/ui/noise-1.texture"},
    {"first part", &kSheetSet, "sheet.png", -1, nullptr},
    {"second part", &kSheetSet, "sheet-2.png", -1, nullptr},
    {"the part an older sheet left", &kSheetSet, "sheet-3.png", -1, nullptr},
    {"the field", &kSdfSet, "res/ui/disc_sdf.png", -1, nullptr},
    {"file-size limit", &kSdfSet, nullptr, 8 << 10, nullptr},
};

class MakerOutputSetsTest : public testing::Test
{
protected:
    ChildProgramEnd Run(const fs::path& tree, std::vector<std::string> arguments, long long fileSizeLimit = -1,
                        const char* stopAfter = nullptr)
    {
        ChildWatched run(Program(TEST_PROGRAM, tree, std::move(arguments), fileSizeLimit));
        if (stopAfter != nullptr &&
            run.Await([stopAfter](const std::string& output) { return output.find(stopAfter) != std::string::npos; },
                      SETS_PROGRAM_LIMIT_SECONDS))
            run.Signal(SIGINT);
        return run.End(SETS_PROGRAM_LIMIT_SECONDS);
    }

    ScratchFolder mScratch{"sets"};
};

// One maker's cases, on copies of one tree.
class MakerOutputSetTest : public MakerOutputSetsTest, public testing::WithParamInterface<const MakerSet*>
{
protected:
    // The maker's old set made and its sources changed; the files a run to its end changes from
    // there, which reads back. False when the tree could not be made.
    bool Prepare()
    {
        const MakerSet& maker = *GetParam();
        mOld = mScratch.Path() / "old";
        fs::create_directories(mOld);
        maker.mSources(mOld);
        for (const std::vector<std::string>& arguments : maker.mMake)
        {
            ChildProgramEnd end = Run(mOld, arguments);
            EXPECT_EQ(end.mExitCode, 0) << "the old set is made\n" << end.mOutput;
        }
        maker.mChange(mOld);
        fs::path whole = mScratch.Path() / "whole";
        CopyTree(mOld, whole);
        ChildProgramEnd end = Run(whole, maker.mArguments);
        EXPECT_EQ(end.mExitCode, 0) << "the run to its end\n" << end.mOutput;
        mWholeFiles = TreeFiles(whole);
        mWhole = OfSet(Changed(TreeFiles(mOld), mWholeFiles, false));
        EXPECT_FALSE(mWhole.empty()) << "the change changes no file of the set";
        if (!maker.mReadBack.empty())
        {
            ChildProgramEnd read = Run(whole, maker.mReadBack);
            EXPECT_EQ(read.mExitCode, 0) << read.mOutput;
            EXPECT_EQ(read.mOutput.find("does not read"), std::string::npos) << read.mOutput;
        }
        return end.mExitCode == 0 && !mWhole.empty();
    }

    std::set<std::string> OfSet(const std::set<std::string>& paths) const
    {
        std::set<std::string> of;
        for (const std::string& path : paths)
        {
            if (GetParam()->mOfSet(path))
                of.insert(path);
        }
        return of;
    }

    // A file whose path a folder holds is never made: such a run leaves the old set.
    void Check(const SetFailure& c, int caseNumber)
    {
        fs::path tree = mScratch.Path() / ("case" + std::to_string(caseNumber));
        CopyTree(mOld, tree);
        if (c.mFolderAt != nullptr)
        {
            fs::remove(tree / c.mFolderAt);
            Write(tree / c.mFolderAt / "in the way", "a folder where the maker writes a file");
        }
        auto before = TreeFiles(tree);
        ChildProgramEnd end = Run(tree, GetParam()->mArguments, c.mFileSizeLimit, c.mStopAfter);
        auto after = TreeFiles(tree);
        std::set<std::string> changed = OfSet(Changed(before, after, false));
        if (c.mStopAfter == nullptr)
        {
            EXPECT_NE(end.mExitCode, 0) << end.mOutput;
        }
        if (end.mExitCode == 0 || !changed.empty())
        {
            EXPECT_EQ(changed, mWhole) << "neither the old set nor the new one\n" << end.mOutput;
            EXPECT_EQ(NotAsWhole(changed, after, mWholeFiles), std::set<std::string>{})
                << "not as a run to its end leaves them\n" << end.mOutput;
        }
        else
        {
            EXPECT_EQ(OfSet(Changed(before, after, true)), std::set<std::string>{}) << "a file of the old set lost its time";
        }
        EXPECT_EQ(TemporaryFiles(tree), std::vector<std::string>{});
        fs::remove_all(tree);
    }

    fs::path mOld;                                  // the old set, its sources changed
    std::set<std::string> mWhole;                   // the paths a run to its end changes
    std::map<std::string, TreeFile> mWholeFiles;    // the tree as that run leaves it
};

TEST_P(MakerOutputSetTest, AFailedOrStoppedRunLeavesTheSetWholeOldOrWholeNew)
{
    ASSERT_TRUE(Prepare());
    int number = 0;
    for (const SetFailure& c : kSetFailures)
    {
        if (c.mpMaker != GetParam())
            continue;
        SCOPED_TRACE(c.mLabel);
        Check(c, number++);
    }
}

INSTANTIATE_TEST_SUITE_P(Makers, MakerOutputSetTest,
                         testing::Values(&kFontSet, &kAtlasSet, &kWebSet, &kPackSet, &kSheetSet, &kSdfSet),
                         [](const testing::TestParamInfo<const MakerSet*>& info) { return info.param->mName; });

// ---- A run with nothing to change ----

// The atlas settings written again as they were: every page group is up to date.
void RewriteAtlasSettings(const fs::path& tree)
{
    Write(tree / ATLAS_SETTINGS, Read(tree / ATLAS_SETTINGS));
}

// What a maker runs again on the set it made: nothing, or a change that leaves every output as it
// was.
struct SameAgain
{
    const char* mLabel;
    std::function<void(const fs::path& tree)> mChange;   // empty: none
};

struct SameRuns
{
    const MakerSet* mpMaker;
    std::vector<SameAgain> mAgain;
};

const SameAgain kNothing = {"nothing changed", {}};
const SameRuns kSameRuns[] = {
    {&kFontSet, {kNothing}},
    {&kAtlasSet, {kNothing, {"the settings written again", RewriteAtlasSettings}}},
    {&kWebSet, {kNothing, {"the atlas settings written again", RewriteAtlasSettings}}},
    {&kPackSet, {kNothing}},
    {&kSheetSet, {kNothing}},
    {&kSdfSet, {kNothing}},
};

// Every writer of a set leaves a file that already holds its bytes as it is, time and file: a run
// again on what it made changes nothing, so it also runs where the compiled folder is read-only;
// atlas settings written again as they were leave every page group up to date.
// A pack wrote each compiled file of a texture on a page twice (as compiled, then with its place),
// and an atlas group made again did the same, each file coming out as it was but new.
TEST_F(MakerOutputSetsTest, ARunAgainOnWhatItMadeLeavesEveryFileAndRunsOverAReadOnlyCompiledFolder)
{
    bool readOnly = true;
    for (const SameRuns& runs : kSameRuns)
    {
        const MakerSet& maker = *runs.mpMaker;
        SCOPED_TRACE(maker.mName);
        fs::path tree = mScratch.Path() / (std::string("same_") + maker.mName);
        fs::create_directories(tree);
        maker.mSources(tree);
        for (const std::vector<std::string>& arguments : maker.mMake)
        {
            ChildProgramEnd end = Run(tree, arguments);
            ASSERT_EQ(end.mExitCode, 0) << "the set is made\n" << end.mOutput;
        }
        for (const SameAgain& again : runs.mAgain)
        {
            SCOPED_TRACE(again.mLabel);
            if (again.mChange)
                again.mChange(tree);
            auto before = TreeFiles(tree);
            ChildProgramEnd end = Run(tree, maker.mArguments);
            EXPECT_EQ(end.mExitCode, 0) << end.mOutput;
            EXPECT_EQ(Changed(before, TreeFiles(tree), true), std::set<std::string>{}) << end.mOutput;
            // Nor is an atlas group made again to come out as it was.
            EXPECT_EQ(end.mOutput.find("AtlasMaker: rebuilding page"), std::string::npos) << end.mOutput;
            // A maker that compiled nothing there has none to mount.
            fs::create_directories(tree / "xbin");
            ChildCheckResult result = ReadOnlyFolderRun(
                tree / "xbin",
                [&] {
                    ChildProgramEnd run = Run(tree, maker.mArguments);
                    fprintf(stderr, "exit %d over a read-only xbin/\n%s\n", run.mExitCode, run.mOutput.c_str());
                    return run.mExitCode == 0;
                },
                SETS_PROGRAM_LIMIT_SECONDS);
            readOnly = readOnly && result != CHILD_CHECK_UNAVAILABLE;
            EXPECT_NE(result, CHILD_CHECK_FAILED);
        }
        fs::remove_all(tree);
    }
    if (!readOnly)
        GTEST_SKIP() << "no read-only mount can be made here (needs root or user namespaces)";
}

// The reproduction: a font drawn larger, whose definition outgrows the file-size limit after its
// pages were written, keeps its 15-point pages beside its 15-point definition, and draws.
TEST_F(MakerOutputSetsTest, AFontWhoseDefinitionCannotBeWrittenKeepsItsOldPages)
{
    fs::path tree = mScratch.Path() / "button15";
    CopySys(tree);
    fs::create_directories(tree / "res/font");
    for (const char* file : {"button15.fontmaker", "button15-0.png", "button15-1.png", "button15.font.xml",
                             "button15nooutline.font.xml"})
        fs::copy_file(kRepository / "res/font" / file, tree / "res/font" / file);
    std::string settings = Read(tree / "res/font/button15.fontmaker");
    size_t at = settings.find("<fontPoints>15</fontPoints>");
    ASSERT_NE(at, std::string::npos);
    Write(tree / "res/font/button15.fontmaker", settings.replace(at, 27, "<fontPoints>22</fontPoints>"));
    auto before = TreeFiles(tree);
    ChildProgramEnd end = Run(tree, {"-make_font", "res/font/button15.fontmaker"}, 100000);
    EXPECT_EQ(end.mExitCode, 1) << end.mOutput;
    EXPECT_NE(end.mOutput.find("button15.font.xml"), std::string::npos) << end.mOutput;
    // The font is forgotten with its set: nothing may say it lives on.
    EXPECT_NE(end.mOutput.find("its pages and fonts are left as they were"), std::string::npos) << end.mOutput;
    EXPECT_EQ(end.mOutput.find("stays in memory"), std::string::npos) << end.mOutput;
    EXPECT_EQ(Changed(before, TreeFiles(tree), true), std::set<std::string>{}) << end.mOutput;
    EXPECT_EQ(TemporaryFiles(tree), std::vector<std::string>{});
    ChildProgramEnd view = Run(tree, {"-offscreen", "-view", "res/font/button15.font", "-quit_at_title"});
    EXPECT_EQ(view.mExitCode, 0) << view.mOutput;
}

// A distance field reads its source, and writes only the field: the compiled file of a texture an
// atlas page holds keeps its place, whether the field is made or refused.
TEST_F(MakerOutputSetsTest, ADistanceFieldLeavesItsSourcesCompiledFileAsTheAtlasWroteIt)
{
    fs::path tree = mScratch.Path() / "placed";
    WriteAtlasSources(tree);
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"-make_font", FONT_SETTINGS},
                                                      std::vector<std::string>{"-make_atlas", "all"}})
    {
        ChildProgramEnd end = Run(tree, arguments);
        ASSERT_EQ(end.mExitCode, 0) << end.mOutput;
    }
    const std::string compiled = "xbin/res/ui/noise-5.texture.xbin";
    ASSERT_NE(Read(tree / compiled).find("xbin/atlases/res/atlas/"), std::string::npos) << "not placed";
    const struct
    {
        const char* mLabel;
        const char* mBorder;
        int mExitCode;
    } cases[] = {{"made", "2", 0}, {"refused", "1024", 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        auto before = TreeFiles(tree);
        ChildProgramEnd end = Run(tree, {"-make_sdf", "res/ui/noise-5.texture", c.mBorder});
        EXPECT_EQ(end.mExitCode, c.mExitCode) << end.mOutput;
        std::set<std::string> changed = Changed(before, TreeFiles(tree), true);
        changed.erase("log.txt");
        changed.erase("res/ui/noise-5_sdf.png");
        EXPECT_EQ(changed, std::set<std::string>{}) << end.mOutput;
    }
}

// ---- A kill ----

// A maker as its command runs it, killed inside its set: right after the rename that gives one of
// its files (mKilledAt, the end of its path) its new bytes. Run in a child of the test, which
// starts on the tree as the program does and holds it.
struct KilledMaker
{
    const char* mName;
    std::function<void(const fs::path& tree)> mSources;
    std::vector<std::vector<std::string>> mMake;   // the runs that make the old set, in turn
    std::function<void(const fs::path& tree)> mChange;
    const char* mKilledAt;
    std::function<bool()> mRun;
    std::vector<std::string> mArguments;           // its command
};

const KilledMaker kKilledFont = {"font",
                                 WriteFontSources,
                                 {{"-make_font", FONT_SETTINGS}},
                                 ChangeFont,
                                 "/res/font/sets-0.png",
                                 [] { return FontMakerMakeFontFromFile(FONT_SETTINGS) != nullptr; },
                                 {"-make_font", FONT_SETTINGS}};
const KilledMaker kKilledAtlas = {"atlas",
                                  WriteAtlasSources,
                                  {{"-make_font", FONT_SETTINGS, "-make_atlas", "all"}},
                                  ChangePicture,
                                  "/xbin/atlases/res/atlas/sets-ui-0.png",
                                  [] {
                                      AssetSourceScanAll();
                                      return AtlasMakerBuildAll();
                                  },
                                  {"-make_atlas", "all"}};

bool EndsWith(const std::string& path, const char* end)
{
    size_t length = strlen(end);
    return path.size() >= length && path.compare(path.size() - length, length, end) == 0;
}

// What a run makes, to be compared with another tree's: each file's bytes, but for those that hold
// the times of the files they were made from, the compiled ones, whether they draw from an atlas
// page, and the pack, its size.
std::map<std::string, std::string> Made(const fs::path& tree)
{
    std::map<std::string, std::string> made;
    for (const auto& [path, file] : TreeFiles(tree))
    {
        if (EndsWith(path, ".xbin"))
            made[path] = file.mBytes.find("xbin/atlases/") != std::string::npos ? "placed" : "";
        else if (EndsWith(path, ".xpack"))
            made[path] = std::to_string(file.mBytes.size()) + " bytes";
        else
            made[path] = file.mBytes;
    }
    return made;
}

// The paths whose files two trees do not make alike.
std::set<std::string> MadeDifferently(const fs::path& tree, const fs::path& other)
{
    std::map<std::string, std::string> a = Made(tree);
    std::map<std::string, std::string> b = Made(other);
    std::set<std::string> differ;
    for (const auto* pPair : {&a, &b})
    {
        for (const auto& [path, made] : *pPair)
        {
            if (a.count(path) == 0 || b.count(path) == 0 || a.at(path) != b.at(path))
                differ.insert(path);
        }
    }
    return differ;
}

class KilledMakerTest : public AssetFixture, public testing::WithParamInterface<const KilledMaker*>
{
protected:
    ChildProgramEnd Run(const fs::path& tree, std::vector<std::string> arguments)
    {
        ChildWatched run(Program(TEST_PROGRAM, tree, std::move(arguments)));
        return run.End(SETS_PROGRAM_LIMIT_SECONDS);
    }

    ScratchFolder mReference{"killed-reference"};
};

// A maker killed as it replaced one of its files (SIGKILL, as the system's out-of-memory killer or a
// power cut end it) runs no abort. The next start on the tree, whatever it runs, puts the set back
// whole old, bytes and times, says so in one line and leaves no kept name or journal; the maker run
// again then makes what it makes on a copy of the tree that no kill touched.
TEST_P(KilledMakerTest, TheNextStartPutsItsSetBackWholeOldAndARerunMakesWhatACleanOneMakes)
{
    const KilledMaker& maker = *GetParam();
    const fs::path tree = mTree.Path();
    maker.mSources(tree);
    for (const std::vector<std::string>& arguments : maker.mMake)
    {
        ChildProgramEnd end = Run(tree, arguments);
        ASSERT_EQ(end.mExitCode, 0) << "the old set is made\n" << end.mOutput;
    }
    maker.mChange(tree);
    CopyTree(tree, mReference.Path() / "tree");
    auto before = TreeFiles(tree);
    ChildEnd killed = ChildRun([&] {
        StartSources();
        StartUtilities();
        ToolRunBegin();
        XString holder;
        AssetTreeHold(ASSET_TREE_WAIT, maker.mName, &holder);
        NameHookAtRename(maker.mKilledAt, NAME_HOOK_AFTER, [] { raise(SIGKILL); });
        maker.mRun();
    });
    ASSERT_TRUE(ChildEndedBySignal(killed, SIGKILL));
    ASSERT_NE(Changed(before, TreeFiles(tree), false), std::set<std::string>{}) << "the kill left the set as it was";

    ChildProgramEnd next = Run(tree, {"-text_assets", "check"});
    EXPECT_NE(next.mOutput.find("Put back the files of a run stopped before its end in " + tree.string() + ": "),
              std::string::npos)
        << next.mOutput;
    EXPECT_EQ(Changed(before, TreeFiles(tree), true), std::set<std::string>{}) << next.mOutput;
    EXPECT_EQ(TemporaryFiles(tree), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(tree / "xbin/outputs.journal"));

    for (const fs::path& made : {tree, mReference.Path() / "tree"})
    {
        ChildProgramEnd end = Run(made, maker.mArguments);
        EXPECT_EQ(end.mExitCode, 0) << end.mOutput;
    }
    EXPECT_EQ(MadeDifferently(tree, mReference.Path() / "tree"), std::set<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Makers, KilledMakerTest, testing::Values(&kKilledFont, &kKilledAtlas),
                         [](const testing::TestParamInfo<const KilledMaker*>& info) { return info.param->mName; });

// ---- Two runs at once ----

// A second run started while a first holds the tree, and whether the first is stopped meanwhile.
struct TwoRuns
{
    const char* mLabel;
    std::vector<std::string> mFirst;
    std::vector<std::string> mSecond;
    bool mFirstStopped;   // by SIGTERM while the second waits
};

// Two runs on one tree never mix their files: the second says it waits for the first, naming its
// process and command line, and runs once the first has ended, on what the first left. Each ends 0
// (the first stopped with its own line and code), and the tree holds what the two make one after
// the other on a copy (what the second alone makes, after a stopped first). The first is held
// still (SIGSTOP) while the second starts, so that the second finds it under way.
TEST_F(MakerOutputSetsTest, TwoRunsAtOnceNeverMixTheirFiles)
{
    const TwoRuns cases[] = {
        {"two atlas runs", {"-make_atlas", "all"}, {"-make_atlas", "all"}, false},
        {"the first stopped while the second waits", {"-make_atlas", "all"}, {"-make_atlas", "all"}, true},
        {"a pack beside an atlas run", {"-make_atlas", "all"}, {"-make_pack"}, false},
    };
    fs::path sources = mScratch.Path() / "sources";
    WriteAtlasSources(sources);
    ASSERT_EQ(Run(sources, {"-make_font", FONT_SETTINGS, "-make_atlas", "all"}).mExitCode, 0);
    ChangePicture(sources);
    int number = 0;
    for (const TwoRuns& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        fs::path tree = mScratch.Path() / ("at-once-" + std::to_string(number));
        fs::path reference = mScratch.Path() / ("one-after-the-other-" + std::to_string(number++));
        CopyTree(sources, tree);
        CopyTree(sources, reference);
        if (!c.mFirstStopped)
        {
            ASSERT_EQ(Run(reference, c.mFirst).mExitCode, 0);
        }
        ASSERT_EQ(Run(reference, c.mSecond).mExitCode, 0);

        ChildWatched first(Program(TEST_PROGRAM, tree, c.mFirst));
        ASSERT_TRUE(first.Await([](const std::string& output) { return output.find("AtlasMaker: ") != std::string::npos; },
                                SETS_PROGRAM_LIMIT_SECONDS));
        ASSERT_TRUE(first.Signal(SIGSTOP));
        ChildWatched second(Program(TEST_PROGRAM, tree, c.mSecond));
        std::string waits = c.mSecond[0] + ": waits for pid " + std::to_string(first.Pid()) + " (" +
                            fs::path(TEST_PROGRAM).filename().string() + " -make_atlas all), which holds this tree\n";
        EXPECT_TRUE(second.Await([&](const std::string& output) { return output.find(waits) != std::string::npos; },
                                 SETS_PROGRAM_LIMIT_SECONDS));
        if (c.mFirstStopped)
            first.Signal(SIGTERM);
        first.Signal(SIGCONT);
        ChildProgramEnd firstEnd = first.End(SETS_PROGRAM_LIMIT_SECONDS);
        EXPECT_EQ(firstEnd.mExitCode, c.mFirstStopped ? 128 + SIGTERM : 0) << firstEnd.mOutput;
        ChildProgramEnd secondEnd = second.End(SETS_PROGRAM_LIMIT_SECONDS);
        EXPECT_EQ(secondEnd.mExitCode, 0) << secondEnd.mOutput;
        EXPECT_EQ(MadeDifferently(tree, reference), std::set<std::string>{});
        EXPECT_EQ(TemporaryFiles(tree), std::vector<std::string>{});
    }
}

} // namespace
