// The tool commands of the command line: "-make_atlas", "-make_sdf", "-make_pack" and "-encode_sound" run after the
// start-up without a window, and the exit code tells whether they did their work; a command refused
// before it runs (pack mode, a source that does not read) writes nothing, also when the program
// itself is started as a user starts it.
#include "Windows/ToolCommands.h"
#include "Windows/WindowsApp.h"
#include "app/AppInterface.h"
#include "core/XPlatform.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "render/TextureFormat.h"
#include "import/TextureImport.h"
#include "support/AssetFixture.h"
#include "support/ChildCheck.h"
#include "support/ChildRun.h"
#include "support/ImageFiles.h"
#include "support/MakerSettingsCases.h"
#include "support/ScratchFolder.h"
#include "support/SourceForm.h"
#include "support/TestShell.h"
#include "support/XobFiles.h"

#include "WinMain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <utility>
#include <string>
#include <vector>

namespace
{

class ToolCommandsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mPrevious = std::filesystem::current_path();
        std::filesystem::create_directories(mTree.Path() / "res/ui");
        std::filesystem::create_directories(mTree.Path() / "res/atlas");
        std::filesystem::create_directories(mTree.Path() / "sys");
        std::vector<uint32_t> pixels(16, 0xFF336699u);
        ASSERT_TRUE(TextureWritePngFile((mTree.Path() / "res/ui/dot.png").c_str(), TEXTUREFORMAT_ARGB8888,
                                        pixels.data(), 16, 4, 4));
        std::ofstream(mTree.Path() / "res/atlas/t.atlasmaker")
            << "<DefAtlasMaker><pAtlasPages><pageName>ui</pageName><pFileMatch>res/ui/*.texture</pFileMatch>"
               "</pAtlasPages></DefAtlasMaker>\n";
        std::filesystem::current_path(mTree.Path());
    }

    void TearDown() override
    {
        gCompilingMode = true;
        std::filesystem::current_path(mPrevious);
    }

    // The program started with the arguments; its exit code (it never opens a window).
    int Run(std::vector<const char*> arguments) { return TestShellRunTool(std::move(arguments), &mErrors); }

    bool Exists(const char* path) const { return std::filesystem::exists(mTree.Path() / path); }

    ScratchFolder mTree{"toolcommands"};
    std::filesystem::path mPrevious;
    std::string mErrors;
};

// An atlas maker file the maker cannot take fails the run with the line naming the file, the field
// and its value, before anything is scanned, read or written; so does "all" when one of the files
// under res/ is such a file, making none of them.
TEST_F(ToolCommandsTest, EveryAtlasSettingIsCheckedBeforeAnythingIsMade)
{
    for (const MakerSettingsCase& c : MakerAtlasSettingsCases())
    {
        SCOPED_TRACE(c.mLabel);
        std::string text = MakerSettingsWith(MakerGoodAtlasSettings(), c);
        ASSERT_FALSE(text.empty()) << "the piece is not in the good settings";
        std::ofstream(mTree.Path() / MAKER_ATLAS_SETTINGS) << text;
        auto before = MakerTreeFiles(mTree.Path());
        for (const char* file : {MAKER_ATLAS_SETTINGS, "all"})
        {
            SCOPED_TRACE(file);
            EXPECT_EQ(Run({"-make_atlas", file}), 1);
            EXPECT_NE(mErrors.find("AtlasMaker: " + c.mLine + "\n"), std::string::npos) << mErrors;
            EXPECT_EQ(MakerTreeFiles(mTree.Path()), before) << "a file was written";
        }
    }
    std::ofstream(mTree.Path() / MAKER_ATLAS_SETTINGS) << MakerGoodAtlasSettings();
    EXPECT_EQ(Run({"-make_atlas", "all"}), 0) << mErrors;
    EXPECT_TRUE(Exists("xbin/atlases/res/atlas/refused-ui-0.png"));
    EXPECT_TRUE(Exists("xbin/atlases/res/atlas/t-ui-0.png"));
}

// An atlas maker file of the pages named, each taking a picture of res/ui of its own: "p<n>", n
// counting on from *pPicture.
std::string AtlasPages(const std::vector<const char*>& pages, int* pPicture)
{
    std::string text = "<DefAtlasMaker>";
    for (const char* page : pages)
        text += std::string("<pAtlasPages><pageName>") + page + "</pageName><pFileMatch>res/ui/p" +
                std::to_string((*pPicture)++) + ".texture</pFileMatch></pAtlasPages>";
    return text + "</DefAtlasMaker>\n";
}

// A page group writes the files "<the file's path>-<page>-<n>.png": two groups of one file or of two
// whose names run into each other (a.atlasmaker's "b-c" and a-b.atlasmaker's "c"), in any case, would
// write one file, and are refused before anything is scanned or written, with one line naming both
// files and pages (in order of the files' paths); by "all", by the one file and by the other. Names that only look alike ("x" and
// "x-1", whose numbers split the file names apart) are made.
TEST_F(ToolCommandsTest, TwoPageGroupsThatWouldWriteOnePageFileAreRefused)
{
    std::filesystem::remove(mTree.Path() / "res/atlas/t.atlasmaker");
    for (int n = 0; n < 3; n++)
        std::filesystem::copy_file(mTree.Path() / "res/ui/dot.png", mTree.Path() / ("res/ui/p" + std::to_string(n) + ".png"));
    const std::string kMeet = "writes the same page files as";
    const struct
    {
        const char* mLabel;
        std::vector<std::pair<const char*, std::vector<const char*>>> mFiles;   // under res/atlas, with their pages
        std::string mRefusal;                // the line after "AtlasMaker: "; "" when the pages are made
        std::vector<const char*> mPages;     // made under xbin/atlases/res/atlas
    } kCases[] = {
        {"a page and another file's page", {{"a", {"b-c"}}, {"a-b", {"c"}}},
         "res/atlas/a-b.atlasmaker: pageName 'c' " + kMeet +
             " pageName 'b-c' of res/atlas/a.atlasmaker (xbin/atlases/res/atlas/a-b-c-<n>.png)",
         {}},
        {"the same in capitals", {{"a", {"ui", "B-C"}}, {"a-b", {"c"}}},
         "res/atlas/a-b.atlasmaker: pageName 'c' " + kMeet +
             " pageName 'B-C' of res/atlas/a.atlasmaker (xbin/atlases/res/atlas/a-b-c-<n>.png)",
         {}},
        {"a number in the file's name", {{"a-1", {"x"}}, {"a", {"ui", "1-x"}}},
         "res/atlas/a-1.atlasmaker: pageName 'x' " + kMeet +
             " pageName '1-x' of res/atlas/a.atlasmaker (xbin/atlases/res/atlas/a-1-x-<n>.png)",
         {}},
        {"a page given twice in one file", {{"a", {"ui", "UI"}}}, "res/atlas/a.atlasmaker: pageName 'UI' is given twice",
         {}},
        {"a page named as another's with its number", {{"a", {"x", "x-1"}}}, "", {"a-x-0.png", "a-x-1-0.png"}},
        {"a file named as another's page with its number", {{"a", {"x"}}, {"a-x", {"1"}}}, "",
         {"a-x-0.png", "a-x-1-0.png"}},
        {"one page name in two files", {{"a", {"ui"}}, {"b", {"ui"}}}, "", {"a-ui-0.png", "b-ui-0.png"}},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.mLabel);
        std::filesystem::remove_all(mTree.Path() / "xbin");
        std::filesystem::remove_all(mTree.Path() / "res/atlas");
        std::filesystem::create_directories(mTree.Path() / "res/atlas");
        int picture = 0;
        for (const auto& [name, pages] : c.mFiles)
            std::ofstream(mTree.Path() / "res/atlas" / (std::string(name) + ".atlasmaker")) << AtlasPages(pages, &picture);
        std::vector<std::string> runs = {"all"};
        for (const auto& file : c.mFiles)
            runs.push_back(std::string("res/atlas/") + file.first + ".atlasmaker");
        for (const std::string& run : runs)
        {
            SCOPED_TRACE(run);
            EXPECT_EQ(Run({"-make_atlas", run.c_str()}), c.mRefusal.empty() ? 0 : 1) << mErrors;
            if (!c.mRefusal.empty())
            {
                EXPECT_NE(mErrors.find("AtlasMaker: " + c.mRefusal + "\n"), std::string::npos) << mErrors;
                EXPECT_FALSE(Exists("xbin")) << "a file was written";
            }
        }
        for (const char* page : c.mPages)
            EXPECT_TRUE(Exists((std::string("xbin/atlases/res/atlas/") + page).c_str())) << page;
    }
}

TEST_F(ToolCommandsTest, AtlasAndSdfCommandsWriteTheirImages)
{
    EXPECT_EQ(Run({"-make_atlas", "res/atlas/t.atlasmaker"}), 0) << mErrors;
    EXPECT_TRUE(Exists("xbin/atlases/res/atlas/t-ui-0.png"));
    EXPECT_EQ(Run({"-make_atlas", "res/atlas/missing.atlasmaker"}), 1);
    EXPECT_NE(mErrors.find("failed to read res/atlas/missing.atlasmaker"), std::string::npos) << mErrors;

    EXPECT_EQ(Run({"-make_sdf", "res/ui/dot.png", "3"}), 0) << mErrors;
    EXPECT_TRUE(Exists("res/ui/dot_sdf.png"));
    EXPECT_EQ(Run({"-make_sdf", "res/ui/none.texture", "3"}), 1);
    EXPECT_NE(mErrors.find("res/ui/none.texture is no texture"), std::string::npos) << mErrors;
}

// "-make_atlas all" finds the atlas maker's files as the scan finds sources: a link to one is that
// file, a link to nothing or to a device is one that does not read.
TEST_F(ToolCommandsTest, EveryAtlasMakerFileIsFoundAsTheScanFindsSources)
{
    const struct
    {
        const SourceFormRow* mForm;
        int mExitCode;
        const char* mMessage;                // in the errors; "" for none
    } kCases[] = {
        {&kSourceFormLinkToFile, 0, nullptr},
        {&SourceFormRowOf(SOURCE_FORM_DANGLING_LINK), 1, "failed to read res/atlas/t.atlasmaker"},
        {&SourceFormRowOf(SOURCE_FORM_DEVICE_LINK), 1, "failed to read res/atlas/t.atlasmaker"},
    };
    std::ifstream file(mTree.Path() / "res/atlas/t.atlasmaker");
    const std::string settings((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.mForm->mLabel);
        std::filesystem::remove_all(mTree.Path() / "xbin");
        std::filesystem::remove(mTree.Path() / "res/atlas/t.atlasmaker.real");
        std::filesystem::remove(mTree.Path() / "res/atlas/t.atlasmaker");
        std::ofstream(mTree.Path() / "res/atlas/t.atlasmaker") << settings;
        ASSERT_TRUE(SourceFormPut(mTree.Path() / "res/atlas/t.atlasmaker", c.mForm->mForm));
        EXPECT_EQ(Run({"-make_atlas", "all"}), c.mExitCode) << mErrors;
        if (c.mMessage != nullptr)
        {
            EXPECT_NE(mErrors.find(c.mMessage), std::string::npos) << mErrors;
        }
        EXPECT_EQ(Exists("xbin/atlases/res/atlas/t-ui-0.png"), c.mExitCode == 0);
    }
}

TEST_F(ToolCommandsTest, OptionsWithoutWhatMustFollowFail)
{
    struct Case
    {
        std::vector<const char*> arguments;
        const char* message;
    };
    const Case cases[] = {
        {{"-make_atlas"}, "-make_atlas needs"},
        {{"-make_sdf", "res/ui/dot.texture"}, "-make_sdf needs"},
        {{"-make_sdf", "res/ui/dot.texture", "-1"}, "-make_sdf needs"},
        {{"-make_sdf", "res/ui/dot.texture", "1025"}, "-make_sdf needs"},
        {{"-make_sdf", "res/ui/dot.texture", "2x"}, "-make_sdf needs"},
        {{"-encode_sound", "in.wav"}, "-encode_sound needs"},
        {{"-encode_sound", "in.wav", ""}, "-encode_sound needs"},
        {{"-encode_sound", "missing.wav", "out.ogg"}, "Failed to encode"},
        {{"-contact_sheet", "ui"}, "-contact_sheet needs"},
        {{"-contact_sheet", "", "sheet.png"}, "-contact_sheet needs"},
        {{"-edit"}, "-edit needs"},
        {{"-view"}, "-view needs"},
        // Named, but nothing the edit mode can take: the window closes again at once.
        {{"-edit", "res/ui/dot.texture"}, "-edit: "},
        {{"-edit", "res/nowhere.world"}, "-edit: "},
        {{"-view", "res/ui/dot.texture"}, "-view: "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(Run(c.arguments), 1);
        EXPECT_NE(mErrors.find(c.message), std::string::npos) << mErrors;
    }
    EXPECT_FALSE(Exists("res/ui/dot_sdf.png"));
}

// A source cut short is refused before anything opens, with the reader's reason kept in the log.
TEST_F(ToolCommandsTest, AnAssetWhoseSourceDoesNotReadIsRefused)
{
    std::ofstream(mTree.Path() / "res/cut.world.xml") << "<World>\n  <pRegionPlaces>\n    <position>0 0";
    std::filesystem::create_directories(mTree.Path() / "res/fx");
    std::ofstream(mTree.Path() / "res/fx/cut.particle") << "<Particle><emitter><Name>gl";
    struct Case
    {
        std::vector<const char*> arguments;
        const char* message;
    };
    const Case cases[] = {
        {{"-edit", "res/cut.world"}, "-edit: "},
        {{"-view", "res/fx/cut.particle"}, "-view: "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        std::filesystem::remove(mTree.Path() / "log.txt");
        EXPECT_EQ(Run(c.arguments), 1);
        const std::string refusal = std::string(c.message) + (mTree.Path() / c.arguments[1]).string() + " does not read";
        EXPECT_NE(mErrors.find(refusal), std::string::npos) << mErrors;
        std::ifstream log(mTree.Path() / "log.txt");
        std::string logged((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        EXPECT_NE(logged.find("DefXML"), std::string::npos) << logged;
    }
}

using ToolCommandsEditorTest = AssetFixture;

// An asset that failed to read earlier in the run holds its failure copy, which is data too: the
// editor and the viewer still refuse it.
TEST_F(ToolCommandsEditorTest, AnAssetThatAlreadyFailedToReadIsRefused)
{
    WriteFile("res/cut.world.xml", "<World>\n  <pRegionPlaces>\n    <position>0 0");
    WriteFile("res/fx/cut.particle", "<Particle><emitter><Name>gl");
    StartSources();
    const struct
    {
        const char* option;
        const char* path;
        int32_t assetType;
        std::string ToolCommands::*field;
    } kCases[] = {
        {"-edit", "res/cut.world", ASSET_TYPE_WORLD, &ToolCommands::editWorld},
        {"-view", "res/fx/cut.particle", ASSET_TYPE_PARTICLE, &ToolCommands::viewAsset},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.option);
        XAsset* pAsset = AssetPtrFromPath(c.path, c.assetType);
        ASSERT_TRUE(AssetCatalogLoadAsset(pAsset, false, true));
        ASSERT_EQ(pAsset->assetLocation, ASSET_LOCATION_FAILURE);
        ToolCommands commands;
        commands.*c.field = TreePath(c.path);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(ToolCommandsCheck(&commands));
        std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_NE(errors.find(std::string(c.option) + ": " + TreePath(c.path) + " does not read"), std::string::npos)
            << errors;
    }
}

TEST_F(ToolCommandsTest, ThePackIsWrittenInCompilingModeOnly)
{
    EXPECT_EQ(Run({"-make_pack"}), 0) << mErrors;
    EXPECT_TRUE(Exists("xbin/absent-for-tests.xpack"));
    std::filesystem::copy_file(mTree.Path() / "xbin/absent-for-tests.xpack", mTree.Path() / "absent-for-tests.xpack");
    EXPECT_EQ(Run({"-make_pack"}), 1);
    EXPECT_NE(mErrors.find("remove absent-for-tests.xpack from the working folder"), std::string::npos) << mErrors;
}

TEST_F(ToolCommandsTest, TheWebBuildWritesItsPagesThenSaysDoneAndIsUpToDateAfter)
{
    testing::internal::CaptureStdout();
    int exitCode = Run({"build_emscripten_assets"});
    std::string out = testing::internal::GetCapturedStdout();
    gTargetWeb = false;
    EXPECT_EQ(exitCode, 0) << mErrors;
    EXPECT_EQ(out, "building emscripten assets...\nDone!\n");
    EXPECT_TRUE(Exists("xbin/web/atlases/res/atlas/t-ui-0.png"));
    EXPECT_FALSE(Exists("xbin/atlases"));
    EXPECT_EQ(Run({"build_emscripten_assets"}), 0);
    gTargetWeb = false;
    EXPECT_NE(mErrors.find("AtlasMaker: atlas is up to date."), std::string::npos) << mErrors;
}

// A value the reader refuses would be written as its default: "save" leaves such a file alone.
TEST_F(ToolCommandsTest, TextAssetsSaveLeavesAFileWithARefusedValueAsItIs)
{
    const std::string text = "<World>\r\n  <worldType>Bogus</worldType>\r\n</World>\r\n";
    std::ofstream(mTree.Path() / "res/bogus.world.xml", std::ios::binary) << text;
    EXPECT_EQ(Run({"-text_assets", "save"}), 1);
    EXPECT_NE(mErrors.find("-text_assets: " + (mTree.Path() / "res/bogus.world.xml").string() + " does not read"),
              std::string::npos)
        << mErrors;
    std::ifstream file(mTree.Path() / "res/bogus.world.xml", std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>()), text);
}

// ---- The program itself ----

constexpr int TOOL_PROGRAM_LIMIT_SECONDS = 300;

// The program as a user starts it, in a folder of the scratch tree, its data folder there too. A
// command that opens a window opens an invisible one (-offscreen) and ends with 0 after the first
// frame that shows its world or asset (-quit_at_title): a run that exits with 1 and its refusal was
// refused before any window.
class ToolCommandsProgramTest : public testing::Test
{
protected:
    void WalkDiamond(int levels);
    void WriteWayOutTree(const std::filesystem::path& folder);

    ChildProgramEnd Run(const std::filesystem::path& folder, std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), TEST_PROGRAM);
        arguments.insert(arguments.end(), {"-offscreen", "-quit_at_title"});
        return ChildRunProgramIn(folder, arguments, {"XDG_DATA_HOME=" + Data().string()}, TOOL_PROGRAM_LIMIT_SECONDS);
    }

    std::filesystem::path Folder(const char* name) const
    {
        std::filesystem::create_directories(mTree.Path() / name);
        return std::filesystem::canonical(mTree.Path() / name);
    }

    std::filesystem::path Data() const { return mTree.Path() / "data"; }

    static void Write(const std::filesystem::path& path, const std::string& text)
    {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    static std::string Read(const std::filesystem::path& path)
    {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    // Every file below the folder, by its path inside it.
    static std::set<std::string> Files(const std::filesystem::path& folder)
    {
        std::set<std::string> files;
        std::error_code error;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error))
        {
            // A link to itself leads to nothing that can be told: a name, as a file's.
            std::error_code kindError;
            if (!entry.is_directory(kindError))
                files.insert(entry.path().lexically_relative(folder).string());
        }
        return files;
    }

    ScratchFolder mTree{"toolprogram"};
};

// A maker's settings file that does not open fails its run with a line naming it and why, by its
// path and, for the atlas maker, by "all": the system's reason (another user's file, a loop of
// links), the reader's line for what is no regular file, or what stands where nothing opens (a link
// to nothing, no file at all).
TEST_F(ToolCommandsProgramTest, AMakersFileThatDoesNotOpenIsNamedWithWhy)
{
    std::filesystem::path tree = Folder("tree");
    std::filesystem::create_directories(tree / "sys");
    const struct
    {
        const char* mLabel;
        const char* mFile;
        std::vector<std::string> mArguments;
        const std::string& mSettings;
    } kRuns[] = {
        {"-make_atlas <file>", "res/atlas/t.atlasmaker", {"-make_atlas", "res/atlas/t.atlasmaker"},
         MakerGoodAtlasSettings()},
        {"-make_atlas all", "res/atlas/t.atlasmaker", {"-make_atlas", "all"}, MakerGoodAtlasSettings()},
        {"-make_font <file>", "res/font/t.fontmaker", {"-make_font", "res/font/t.fontmaker"},
         MakerGoodFontSettings()},
    };
    auto cannot = [](const std::filesystem::path& path, const char* why) {
        return "Can't open '" + path.string() + "': " + why + "; it is not read\n";
    };
    for (const auto& run : kRuns)
    {
        const std::filesystem::path path = tree / run.mFile;
        const std::string notRegular = "'" + path.string() + "' is not a regular file; it is not read\n";
        const struct
        {
            SourceForm mForm;
            std::string mLine;
        } kForms[] = {
            {SOURCE_FORM_REMOVED, std::string("failed to read ") + run.mFile + ": the file doesn't exist\n"},
            {SOURCE_FORM_DANGLING_LINK, std::string("failed to read ") + run.mFile + ": the file is a link to nothing\n"},
            {SOURCE_FORM_FOLDER, notRegular},
            {SOURCE_FORM_DEVICE_LINK, notRegular},
            {SOURCE_FORM_NAMED_PIPE, notRegular},
            {SOURCE_FORM_LINK_LOOP, cannot(path, "Too many levels of symbolic links")},
        };
        for (const auto& form : kForms)
        {
            // "all" finds no file where there is none.
            if (form.mForm == SOURCE_FORM_REMOVED && run.mArguments.back() == "all")
                continue;
            SCOPED_TRACE(std::string(run.mLabel) + ", " + SourceFormRowOf(form.mForm).mLabel);
            std::filesystem::remove_all(tree / "res");
            Write(path, run.mSettings);
            ASSERT_TRUE(SourceFormPut(path, form.mForm));
            ChildProgramEnd made = Run(tree, run.mArguments);
            EXPECT_EQ(made.mExitCode, 1) << made.mOutput;
            EXPECT_NE(made.mOutput.find(form.mLine), std::string::npos) << made.mOutput;
        }
        // Another user's file, read by a user the permissions bind.
        SCOPED_TRACE(std::string(run.mLabel) + ", another user's file");
        std::filesystem::remove_all(tree / "res");
        Write(path, run.mSettings);
        std::filesystem::permissions(path, std::filesystem::perms::none);
        std::filesystem::permissions(mTree.Path(), std::filesystem::perms::owner_all | std::filesystem::perms::others_exec);
        ChildCheckResult result = ChildCheckRunUnprivileged(tree, [&] {
            ChildProgramEnd made = Run(tree, run.mArguments);
            fprintf(stderr, "exit %d; said: %s\n", made.mExitCode, made.mOutput.c_str());
            return made.mExitCode == 1 && made.mOutput.find(cannot(path, "Permission denied")) != std::string::npos;
        });
        if (result != CHILD_CHECK_UNAVAILABLE)
        {
            EXPECT_EQ(result, CHILD_CHECK_PASSED);
        }
    }
}

// Where there are no sources to make content from, each command made from them refuses with the
// one line and writes nothing: in a folder holding only the pack (pack mode), no profile in the
// data folder and nothing beside the pack; in a folder without both res/ and sys/, nothing but the
// log there, the line naming the root that is missing, or both. Only a folder is a source root:
// anything else of the name is none, and half the sources would make half a pack. In pack mode the
// line is all the run says, also of a pack that does not read (which a game would go on without),
// and where the pack is the link scripts/play makes in build/run/ to the repository's pack the line
// says how content is made there instead.
TEST_F(ToolCommandsProgramTest, EveryCommandMadeFromTheSourcesRefusesUnlessBothRootsAreFoldersWritingNothing)
{
    std::filesystem::path source = Folder("source");
    Write(source / "res/fx/spark.particle", "<Particle><emitter><Name>spark</Name></emitter></Particle>\n");
    std::filesystem::create_directories(source / "sys");
    ChildProgramEnd made = Run(source, {"-make_pack"});
    ASSERT_EQ(made.mExitCode, 0) << made.mOutput;
    EXPECT_FALSE(std::filesystem::exists(source / "player1.sav")) << "a tool run makes no profile";
    std::filesystem::path packed = Folder("packed");
    std::filesystem::copy_file(source / "xbin/Gorb.xpack", packed / "Gorb.xpack");
    std::filesystem::path unreadable = Folder("unreadable");
    Write(unreadable / "Gorb.xpack", "junk");
    // As scripts/play links the repository's pack into build/run/.
    std::filesystem::path playedPack = Folder("played/xbin") / "Gorb.xpack";
    std::filesystem::copy_file(source / "xbin/Gorb.xpack", playedPack);
    std::filesystem::path played = Folder("played/build/run");
    std::filesystem::create_symlink(playedPack, played / "Gorb.xpack");
    std::filesystem::path bare = Folder("bare");

    struct Place
    {
        std::string mLabel;
        std::filesystem::path mFolder;
        std::string mRefusal;                // "<option>" stands for the command's
        std::set<std::string> mFilesAfter;
        bool mAlone;                         // the refusal is all the run says
    };
    const std::string kPack = "Content is made from the sources: remove Gorb.xpack from the working folder first\n";
    const std::string kNone = "Content is made from the sources: no res/ or sys/ folder found from ";
    std::vector<Place> places = {
        {"pack mode", packed, kPack, {"Gorb.xpack"}, true},
        {"a pack that does not read", unreadable, kPack, {"Gorb.xpack"}, true},
        {"scripts/play's link to the pack", played,
         "Content is made from the sources, and Gorb.xpack here is the link scripts/play makes to xbin/Gorb.xpack: "
         "use scripts/play --sources, or run gorb <option> from the repository's root\n",
         Files(played), true},
        {"neither res/ nor sys/", bare, kNone + bare.string() + "\n", {"log.txt"}, false},
    };
    for (const SourceNoFolderRow& form : kSourceNoFolders)
    {
        std::filesystem::path folder = Folder(("nofolder" + std::to_string(places.size())).c_str());
        for (const char* root : {"res", "sys"})
        {
            ASSERT_TRUE(SourceNoFolderPut(folder / root, form)) << form.mLabel;
        }
        std::set<std::string> after = Files(folder);
        after.insert("log.txt");
        places.push_back(
            {std::string("res/ and sys/ each ") + form.mLabel, folder, kNone + folder.string() + "\n", after, false});
    }
    const SourceNoFolderRow kMissing = {"missing", false, SOURCE_FORM_REMOVED};
    std::vector<const SourceNoFolderRow*> halfForms = {&kMissing};
    for (const SourceNoFolderRow& form : kSourceNoFolders)
        halfForms.push_back(&form);
    for (const SourceNoFolderRow* pForm : halfForms)
    {
        for (const auto& [root, other] : {std::pair{"res", "sys"}, std::pair{"sys", "res"}})
        {
            std::filesystem::path folder = Folder(("half" + std::to_string(places.size())).c_str());
            Write(folder / other / "fx/spark.particle", "<Particle><emitter><Name>spark</Name></emitter></Particle>\n");
            ASSERT_TRUE(SourceNoFolderPut(folder / root, *pForm)) << pForm->mLabel;
            std::set<std::string> after = Files(folder);
            after.insert("log.txt");
            places.push_back({std::string(root) + " " + pForm->mLabel + ", " + other + "/ a folder", folder,
                              "Content is made from the sources: no " + std::string(root) + "/ folder found from " +
                                  folder.string() + "\n",
                              after, false});
        }
    }
    const std::vector<std::string> kCommands[] = {
        {"-edit", "res/first.world"},
        {"-view", "res/fx/spark.particle"},
        {"build_emscripten_assets"},
        {"-make_font", "res/font/a.fontmaker"},
        {"-make_atlas", "all"},
        {"-make_sdf", "res/ui/dot.png", "2"},
        {"-text_assets", "check"},
        {"-make_pack"},
        {"-contact_sheet", "ui", "sheet.png"},
    };
    for (const Place& place : places)
    {
        SCOPED_TRACE(place.mLabel);
        for (const std::vector<std::string>& arguments : kCommands)
        {
            SCOPED_TRACE(arguments[0]);
            std::string refusal = place.mRefusal;
            size_t option = refusal.find("<option>");
            if (option != std::string::npos)
                refusal.replace(option, strlen("<option>"), arguments[0]);
            ChildProgramEnd refused = Run(place.mFolder, arguments);
            EXPECT_EQ(refused.mExitCode, 1) << refused.mOutput;
            if (place.mAlone)
                EXPECT_EQ(refused.mOutput, refusal);
            else
                EXPECT_NE(refused.mOutput.find(refusal), std::string::npos) << refused.mOutput;
            EXPECT_EQ(Files(place.mFolder), place.mFilesAfter);
            // The log says that there are no sources at most; nothing else is there.
            std::set<std::string> data = Files(Data());
            data.erase("Brindlecove/Gorb/log.txt");
            EXPECT_TRUE(data.empty()) << *data.begin();
        }
    }
}

// Beside a res/ or sys/ folder, the other name standing for something that is no folder is no
// source root: start-up looks further for one as where the name is missing. The sys/ of an Engine
// folder beside is taken, and so is a res/ folder above with the sys/ beside it; the pack holds
// what they hold.
TEST_F(ToolCommandsProgramTest, BesideOneSourceFolderTheOtherNameThatIsNoFolderIsNoRoot)
{
    const std::string kParticle = "<Particle><emitter><Name>spark</Name></emitter></Particle>\n";
    for (const SourceNoFolderRow& form : kSourceNoFolders)
    {
        SCOPED_TRACE(form.mLabel);
        const struct
        {
            const char* mLabel;
            const char* mNoFolder;           // the name the form stands at
            const char* mStart;              // where the program starts
            const char* mPackedFolder;       // where the pack is written
            const char* mPacked;             // an asset the pack holds
            const char* mNotPacked;          // one it does not
        } kPlaces[] = {
            {"sys/ no folder beside res/", "game/sys", "game", "game", "sys/fx/engine.particle", "res/fx/above.particle"},
            {"res/ no folder beside sys/", "game/res", "game", ".", "res/fx/above.particle", "sys/fx/game.particle"},
        };
        for (const auto& place : kPlaces)
        {
            SCOPED_TRACE(place.mLabel);
            std::filesystem::remove_all(mTree.Path() / "work");
            std::filesystem::path work = Folder("work");
            Write(work / "game/res/fx/game.particle", kParticle);
            Write(work / "game/sys/fx/game.particle", kParticle);
            Write(work / "Engine/sys/fx/engine.particle", kParticle);
            Write(work / "res/fx/above.particle", kParticle);
            Write(work / "sys/fx/above.particle", kParticle);
            ASSERT_TRUE(SourceNoFolderPut(work / place.mNoFolder, form));
            ChildProgramEnd made = Run(work / place.mStart, {"-make_pack"});
            EXPECT_EQ(made.mExitCode, 0) << made.mOutput;
            EXPECT_NE(made.mOutput.find(std::string("CreateXPack: adding ") + place.mPacked + "\n"), std::string::npos)
                << made.mOutput;
            EXPECT_EQ(made.mOutput.find(std::string("CreateXPack: adding ") + place.mNotPacked + "\n"), std::string::npos)
                << made.mOutput;
            EXPECT_TRUE(std::filesystem::is_regular_file(work / place.mPackedFolder / "xbin/Gorb.xpack"));
        }
    }
}

// Lines of the output that hold the text.
std::vector<std::string> LinesHolding(const std::string& output, const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
    {
        if (line.find(text) != std::string::npos)
            lines.push_back(line);
    }
    return lines;
}

// Files named so below the folder.
int FilesNamed(const std::filesystem::path& folder, const std::string& name)
{
    int count = 0;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        count += it->path().filename() == name ? 1 : 0;
    return count;
}

// Makes a diamond of the levels under its own folder and runs each walking command there.
void ToolCommandsProgramTest::WalkDiamond(int levels)
{
    std::filesystem::path tree = Folder(("diamond" + std::to_string(levels)).c_str());
    std::filesystem::create_directories(tree / "sys");
    for (int i = 0; i <= levels; i++)
        std::filesystem::create_directories(tree / "res/dag" / ("l" + std::to_string(i)));
    for (int i = 0; i < levels; i++)
    {
        for (const char* name : {"a", "b"})
            std::filesystem::create_directory_symlink("../l" + std::to_string(i + 1),
                                                      tree / "res/dag" / ("l" + std::to_string(i)) / name);
    }
    const std::filesystem::path bottom = tree / "res/dag" / ("l" + std::to_string(levels));
    std::filesystem::create_directory_symlink("../..", bottom / "top");
    std::vector<uint32_t> pixels(16, 0xFF336699u);
    ASSERT_TRUE(TextureWritePngFile((bottom / "pic.png").c_str(), TEXTUREFORMAT_ARGB8888, pixels.data(), 16, 4, 4));
    Write(bottom / "d.atlasmaker", "<DefAtlasMaker><pAtlasPages><pageName>dag</pageName><pFileMatch>res/dag/*"
                                   "</pFileMatch></pAtlasPages></DefAtlasMaker>\n");
    const std::string kBottomAsset = "res/dag/l" + std::to_string(levels) + "/pic.texture";
    const struct
    {
        std::vector<std::string> mArguments;
        std::string mSaid;                   // a line of the output, once
        const char* mCompiled;               // where the picture's compiled files go; null for none
    } kCommands[] = {
        {{"-text_assets", "check"}, "text assets: 0 read, 0 differ, 0 failed", nullptr},
        {{"-make_atlas", "all"}, "AtlasMaker: done.", "xbin/res"},
        {{"-make_pack"}, "CreateXPack: adding " + kBottomAsset, "xbin/res"},
        {{"build_emscripten_assets"}, "Done!", "xbin/web/res"},
    };
    for (const auto& command : kCommands)
    {
        SCOPED_TRACE(command.mArguments[0]);
        std::filesystem::remove_all(tree / "xbin");
        ChildProgramEnd run = Run(tree, command.mArguments);
        ASSERT_EQ(run.mExitCode, 0) << run.mOutput.substr(0, 4000);
        EXPECT_EQ(LinesHolding(run.mOutput, command.mSaid).size(), 1u) << run.mOutput;
        // Each level below the first is entered by its own path; its two links are the other ways.
        std::vector<std::string> skipped = LinesHolding(run.mOutput, "is another way into");
        std::set<std::string> distinct(skipped.begin(), skipped.end());
        EXPECT_EQ(skipped.size(), 2u * levels) << run.mOutput;
        EXPECT_EQ(distinct.size(), skipped.size()) << run.mOutput;
        for (int i = 0; i < levels; i++)
        {
            for (const char* name : {"/a/", "/b/"})
            {
                std::string way = (tree / "res/dag" / ("l" + std::to_string(i))).string() + name;
                EXPECT_EQ(LinesHolding(run.mOutput, "'" + way + "' is another way into").size(), 1u) << way;
            }
        }
        EXPECT_EQ(LinesHolding(run.mOutput, "'" + (bottom / "top/").string() + "' leads back into a folder").size(), 1u)
            << run.mOutput;
        EXPECT_EQ(LinesHolding(run.mOutput, "adding res/dag/").size(), command.mArguments[0] == "-make_pack" ? 1u : 0u)
            << run.mOutput;
        if (command.mCompiled != nullptr)
        {
            EXPECT_EQ(FilesNamed(tree / command.mCompiled, "pic.texture.xbin"), 1);
        }
    }
}

// Links laid out as a diamond, each level's two links into the next level's folder: every walk of
// the sources enters each folder once, by its own path, and skips each other way into it with one
// line, so one picture at the bottom is compiled and packed once. A link back into a folder above
// is skipped as leading back. A shallow diamond first: a walk that takes every way shows there, by
// its lines and copies, and would never end in the deep one.
TEST_F(ToolCommandsProgramTest, EveryWalkOfTheSourcesEntersEachFolderOnceHoweverManyLinksLeadThere)
{
    for (int levels : {4, 20})
    {
        SCOPED_TRACE(std::to_string(levels) + " levels");
        WalkDiamond(levels);
        ASSERT_FALSE(HasFailure()) << "a walk entered a folder more than once";
    }
}

// The bytes of every regular file below the folder, by its path inside it, but those the keep
// function leaves out; links to folders are not followed.
std::map<std::string, std::string> Contents(const std::filesystem::path& folder,
                                            const std::function<bool(const std::string&)>& keep)
{
    std::map<std::string, std::string> contents;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    {
        std::string path = it->path().lexically_relative(folder).string();
        std::error_code kindError;
        if (it->is_regular_file(kindError) && keep(path))
        {
            std::ifstream file(it->path(), std::ios::binary);
            contents[path] = std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }
    }
    return contents;
}

// Links are made at "<case>/tree/<link>" (or "<case>/<link>" for one beginning with "outside/"),
// each leading to its target as written, "<tree>" standing for the tree.
struct WayOutForm
{
    const char* mLabel;
    std::vector<std::pair<const char*, const char*>> mLinks;
    const char* mSkipped;                    // the way said and skipped, in the tree; "" for none
    bool mWalked;                            // whether outside/far, which res/way may lead to, is walked
};

// A link to "/" is left to the walk's own test, which only lists what it finds: a command that
// went through it would compile or rewrite every file of the machine.
const WayOutForm kWayOutForms[] = {
    {"a link to the root", {{"res/way", "../res"}}, "res/way/", false},
    {"a link to the tree", {{"res/way", ".."}}, "res/way/", false},
    {"a link to the tree's parent", {{"res/way", "../.."}}, "res/way/", false},
    {"a chain of links to the tree's parent", {{"res/way", "../hop"}, {"hop", "hop2"}, {"hop2", ".."}}, "res/way/",
     false},
    {"a link in an outside folder leading back", {{"res/way", "../../outside/far"}, {"outside/far/back", "<tree>"}},
     "res/way/back/", true},
    {"an outside folder", {{"res/way", "../../outside/far"}}, "", true},
};

// Names that only files outside the roots hold: nothing of the run may say or write them.
const char* const kOutsideNames[] = {"beside", "cloud", "outside_pic", "outside_maker"};

// A case's tree: the sources, a file beside the roots, test files and a picture outside them
// whose text forms differ from a save's (so that a save that reached them would rewrite them),
// and an outside folder beside the tree with a source, a picture and its page of its own.
void ToolCommandsProgramTest::WriteWayOutTree(const std::filesystem::path& folder)
{
    const std::string kParticle = "<Particle><emitter><Name>spark</Name></emitter></Particle>\n";
    const std::string kPage = "<DefAtlasMaker><pAtlasPages><pageName>ui</pageName><pFileMatch>%s</pFileMatch>"
                              "</pAtlasPages></DefAtlasMaker>\n";
    auto page = [&](const char* match) {
        std::string text = kPage;
        return text.replace(text.find("%s"), 2, match);
    };
    const std::filesystem::path tree = folder / "tree";
    std::vector<uint32_t> pixels(16, 0xFF336699u);
    for (const char* picture : {"tree/res/ui/dot.png", "tree/art/deep/outside_pic.png", "outside/far/farpic.png"})
    {
        std::filesystem::create_directories((folder / picture).parent_path());
        ASSERT_TRUE(TextureWritePngFile((folder / picture).c_str(), TEXTUREFORMAT_ARGB8888, pixels.data(), 16, 4, 4));
    }
    Write(tree / "res/fx/spark.particle", kParticle);
    Write(tree / "res/atlas/t.atlasmaker", page("res/ui/*.texture"));
    Write(tree / "sys/fx/engine.particle", kParticle);
    Write(tree / "beside.particle", kParticle);
    Write(tree / "tests/data/cloud.particle", kParticle);
    Write(tree / "tests/data/outside_maker.atlasmaker", page("res/way/art/deep/*.texture"));
    Write(folder / "outside/far/far.particle", kParticle);
    Write(folder / "outside/far/far.atlasmaker", page("res/way/farpic.texture"));
}

// No walk of any command leaves the roots through a link into a folder that holds one (the root,
// the tree, the tree's parent, "/", reached at once, through a chain of links or from an outside
// folder): the link is skipped with its line, and nothing behind it is read, compiled, packed or
// rewritten; every file outside the roots keeps its bytes. A link to another folder outside is
// walked as now.
TEST_F(ToolCommandsProgramTest, NoWalkOfAnyCommandLeavesTheRootsThroughALinkIntoAFolderThatHoldsOne)
{
    const struct
    {
        std::vector<std::string> mArguments;
        std::string mSaid;                   // in a line of the output
        // Whether the run took the outside folder's files, by its output or the case's folder.
        std::function<bool(const std::filesystem::path& folder, const std::string& output)> mTookFar;
    } kCommands[] = {
        {{"-make_pack"}, "CreateXPack: done.",
         [](const std::filesystem::path&, const std::string& output) {
             return !LinesHolding(output, "CreateXPack: adding res/way/far.particle").empty();
         }},
        {{"build_emscripten_assets"}, "Done!",
         [](const std::filesystem::path& folder, const std::string&) {
             return std::filesystem::exists(folder / "tree/xbin/web/res/way/far.particle.xbin");
         }},
        {{"-text_assets", "save"}, "text assets: ",
         [](const std::filesystem::path& folder, const std::string&) {
             return Read(folder / "outside/far/far.particle").find("\r\n") != std::string::npos;
         }},
        {{"-make_atlas", "all"}, "AtlasMaker: done.",
         [](const std::filesystem::path& folder, const std::string&) {
             return std::filesystem::exists(folder / "tree/xbin/atlases/res/way/far-ui-0.png");
         }},
    };
    for (const WayOutForm& form : kWayOutForms)
    {
        SCOPED_TRACE(form.mLabel);
        for (const auto& command : kCommands)
        {
            SCOPED_TRACE(command.mArguments[0]);
            std::filesystem::path folder = Folder(("wayout" + std::to_string(&command - kCommands) + "-" +
                                                   std::to_string(&form - kWayOutForms)).c_str());
            WriteWayOutTree(folder);
            const std::filesystem::path tree = folder / "tree";
            for (const auto& [link, target] : form.mLinks)
            {
                std::string at = std::string(link).rfind("outside/", 0) == 0 ? (folder / link).string() : (tree / link).string();
                std::filesystem::create_directory_symlink(std::string(target) == "<tree>" ? tree.string() : target, at);
            }
            // Outside the roots: all but the sources, the compiled files and the log, and the outside
            // folder where it is one of the sources.
            auto outside = [&](const std::string& path) {
                for (const char* source : {"tree/res/", "tree/sys/", "tree/xbin/", "tree/log.txt"})
                {
                    if (path.rfind(source, 0) == 0)
                        return false;
                }
                return !form.mWalked || path.rfind("outside/far/", 0) != 0;
            };
            const std::map<std::string, std::string> before = Contents(folder, outside);
            ChildProgramEnd run = Run(tree, command.mArguments);
            ASSERT_EQ(run.mExitCode, 0) << run.mOutput.substr(0, 4000);
            EXPECT_FALSE(LinesHolding(run.mOutput, command.mSaid).empty()) << run.mOutput.substr(0, 4000);
            std::vector<std::string> said = LinesHolding(run.mOutput, "leads back into a folder that holds it");
            if (form.mSkipped[0] != 0)
            {
                EXPECT_EQ(said, std::vector<std::string>{"Content folder '" + (tree / form.mSkipped).string() +
                                                         "' leads back into a folder that holds it; skipped"});
            }
            else
            {
                EXPECT_TRUE(said.empty()) << said.front();
            }
            EXPECT_EQ(command.mTookFar(folder, run.mOutput), form.mWalked);
            EXPECT_EQ(Contents(folder, outside), before) << "a file outside the roots was written";
            for (const char* name : kOutsideNames)
            {
                EXPECT_TRUE(LinesHolding(run.mOutput, name).empty()) << LinesHolding(run.mOutput, name).front();
                for (const std::string& file : Files(tree / "xbin"))
                    EXPECT_EQ(file.find(name), std::string::npos) << file;
            }
            std::filesystem::remove_all(folder);
        }
    }
}

// A source that reads as text but holds a value the reader refuses is one that a tool run does
// not read, where the game takes the value's default: the one line and exit 1 before any window,
// the file, line and field in the log, and nothing written but the log; nor is it compiled into a
// pack.
TEST_F(ToolCommandsProgramTest, ASourceHoldingARefusedValueIsRefusedWritingNothing)
{
    std::filesystem::path tree = Folder("tree");
    Write(tree / "res/bogus.world.xml", "<World>\r\n  <worldType>Bogus</worldType>\r\n</World>\r\n");
    Write(tree / "res/zero.world.xml", "<World>\r\n  <pRegionPlaces>\r\n    <position>0 zero 0</position>\r\n"
                                       "  </pRegionPlaces>\r\n</World>\r\n");
    Write(tree / "res/fx/bogus.particle", "<Particle>\r\n  <emitter>\r\n    <SpawnMin>\r\n"
                                          "      <p><min>5</min><max>5</max><t>0</t><curve>Bogus</curve></p>\r\n"
                                          "    </SpawnMin>\r\n  </emitter>\r\n</Particle>\r\n");
    std::filesystem::create_directories(tree / "sys");
    const std::string bogusWorld = (tree / "res/bogus.world").string();
    const std::string zeroWorld = (tree / "res/zero.world").string();
    const std::string bogusParticle = (tree / "res/fx/bogus.particle").string();
    struct Case
    {
        std::vector<std::string> arguments;
        std::string refusal;
        std::vector<std::string> logged;
    };
    const Case cases[] = {
        {{"-edit", "res/bogus.world"}, "-edit: " + bogusWorld + " does not read",
         {bogusWorld + ".xml(2): DefParse: failed to read 'worldType': Bogus"}},
        {{"-edit", "res/zero.world"}, "-edit: " + zeroWorld + " does not read",
         {zeroWorld + ".xml(3): DefParse: failed to read 'position': 0 zero 0"}},
        {{"-view", "res/fx/bogus.particle"}, "-view: " + bogusParticle + " does not read",
         {bogusParticle + "(4): DefParse: failed to read 'curve': Bogus"}},
        {{"-text_assets", "check"}, "-text_assets: " + bogusParticle + " does not read",
         {bogusParticle + "(4): DefParse: failed to read 'curve': Bogus"}},
        {{"-make_pack"}, "Can't pack asset that failed to load: 'res/bogus.world'",
         {bogusWorld + ".xml(2): DefParse: failed to read 'worldType': Bogus",
          "Can't make xpack file: res/bogus.world does not read\n"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.arguments.back());
        std::filesystem::remove(tree / "log.txt");
        std::set<std::string> before = Files(tree);
        ChildProgramEnd refused = Run(tree, c.arguments);
        EXPECT_EQ(refused.mExitCode, 1) << refused.mOutput;
        EXPECT_NE(refused.mOutput.find(c.refusal), std::string::npos) << refused.mOutput;
        // The pack maker says its failure itself; the command adds no second line.
        size_t packFailure = refused.mOutput.find("Failed to write xpack file");
        EXPECT_EQ(refused.mOutput.find("Failed to write xpack file", packFailure + 1), std::string::npos)
            << refused.mOutput;
        std::string log = Read(tree / "log.txt");
        for (const std::string& line : c.logged)
        {
            EXPECT_NE(log.find(line), std::string::npos) << log;
        }
        before.insert("log.txt");
        EXPECT_EQ(Files(tree), before);
    }
}

// ---- What a named source needs ----

const std::filesystem::path kRepository = std::filesystem::path(TEST_DATA_DIR) / "../../..";

// One file of the copy changed: its first `from` made `to`, or, with `from` empty, the whole
// file written as `to`; then, with a cut, the file keeps only its first `cutTo` bytes (with `from`
// and `to` both empty, the file as the copy holds it); or, given a form, the file replaced by that form.
struct SourceChange
{
    const char* mPath;
    const char* mFrom;
    std::string mTo;
    long mCutTo = -1;
    const SourceFormRow* mForm = nullptr;
};

// A tool run that a changed source stops: the one line, the reason in the log the line points
// to, and what the run must not have written.
struct RefusalCase
{
    const char* mLabel;
    SourceChange mChange;
    std::vector<std::string> mArguments;
    // In the program's output, each on one line; "<tree>" stands for the copy, and "…" parts a line's
    // pieces, which may come in any order.
    std::vector<std::string> mOutput;
    std::string mLogged;                      // in log.txt, as the output
    const char* mNotWritten;                  // a file or folder of the copy that must not exist afterwards
};

// A folder of the repository and the beginning of the names of the files copied from it.
using CopiedFiles = std::pair<const char*, const char*>;

// Copies from the repository of the sources that the first world, the sky box, the quests
// panel's flanim, the engine's assets, an 18-pixel font and a button's click are made from (and those
// a test adds), each
// case in a fresh copy, with the manifest's rows of what was copied.
class ToolCommandsNeedsTest : public ToolCommandsProgramTest
{
protected:
    std::filesystem::path CopyOfSources(const std::string& name)
    {
        std::filesystem::path tree = Folder(name.c_str());
        std::filesystem::copy(kRepository / "sys", tree / "sys", std::filesystem::copy_options::recursive);
        std::vector<CopiedFiles> prefixes = {{"res", "first."},     {"res", "skybox."},
                                             {"res/ui", "mission"},  {"res/ui", "check."},
                                             {"res/sound_new", "button_click."}, {"res/font", "manatee18"}};
        prefixes.insert(prefixes.end(), mAlsoCopied.begin(), mAlsoCopied.end());
        for (const auto& [folder, prefix] : prefixes)
        {
            std::filesystem::create_directories(tree / folder);
            for (const auto& entry : std::filesystem::directory_iterator(kRepository / folder))
            {
                if (entry.path().filename().string().rfind(prefix, 0) == 0)
                    std::filesystem::copy_file(entry.path(), tree / folder / entry.path().filename());
            }
        }
        std::ifstream manifest(kRepository / "res/manifest.txt");
        std::string rows;
        for (std::string row; std::getline(manifest, row);)
        {
            for (const auto& [folder, prefix] : prefixes)
            {
                if (row.rfind("sys/", 0) == 0 || row.rfind(std::string(folder) + "/" + prefix, 0) == 0)
                {
                    rows += row + "\n";
                    break;
                }
            }
        }
        Write(tree / "res/manifest.txt", rows);
        return tree;
    }

    static void Change(const std::filesystem::path& tree, const SourceChange& change)
    {
        if (change.mForm != nullptr)
        {
            ASSERT_TRUE(SourceFormPut(tree / change.mPath, change.mForm->mForm)) << change.mForm->mLabel;
            return;
        }
        std::string text = change.mTo;
        bool asCopied = change.mFrom[0] == 0 && change.mTo.empty() && change.mCutTo >= 0;
        if (change.mFrom[0] != 0 || asCopied)
            text = Read(tree / change.mPath);
        if (change.mFrom[0] != 0)
        {
            size_t at = text.find(change.mFrom);
            ASSERT_NE(at, std::string::npos) << change.mPath << " holds no " << change.mFrom;
            text.replace(at, strlen(change.mFrom), change.mTo);
        }
        if (change.mCutTo >= 0)
        {
            ASSERT_LT((size_t)change.mCutTo, text.size()) << change.mPath << " is no longer than its cut";
            text.resize((size_t)change.mCutTo);
        }
        Write(tree / change.mPath, text);
    }

    static std::string InTree(std::string text, const std::filesystem::path& tree)
    {
        for (size_t at = text.find("<tree>"); at != std::string::npos; at = text.find("<tree>"))
            text.replace(at, 6, tree.string());
        return text;
    }

    // Whether a line of the text holds every piece of the expected one ("…" parts them); without
    // pieces, whether the text holds it.
    static bool HoldsLine(const std::string& text, const std::string& expected)
    {
        if (expected.find("…") == std::string::npos)
            return text.find(expected) != std::string::npos;
        std::vector<std::string> pieces;
        size_t start = 0;
        for (size_t at = expected.find("…"); at != std::string::npos; at = expected.find("…", start))
        {
            pieces.push_back(expected.substr(start, at - start));
            start = at + strlen("…");
        }
        pieces.push_back(expected.substr(start));
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
        {
            if (std::all_of(pieces.begin(), pieces.end(),
                            [&](const std::string& piece) { return line.find(piece) != std::string::npos; }))
                return true;
        }
        return false;
    }

    // Every entry below the folder but the log, by its path inside it: a file with its bytes, a
    // folder or anything else (a link, a named pipe) by its kind, never opened or followed.
    static void AddEntries(const std::filesystem::path& root, const std::filesystem::path& folder,
                           std::map<std::string, std::string>* pEntries)
    {
        for (const auto& entry : std::filesystem::directory_iterator(folder))
        {
            std::string path = entry.path().lexically_relative(root).string();
            std::filesystem::file_type type = entry.symlink_status().type();
            bool file = type == std::filesystem::file_type::regular;
            (*pEntries)[path] = file ? Read(entry.path()) : "<kind " + std::to_string((int)type) + ">";
            if (type == std::filesystem::file_type::directory)
                AddEntries(root, entry.path(), pEntries);
        }
    }

    static std::map<std::string, std::string> Entries(const std::filesystem::path& folder)
    {
        std::map<std::string, std::string> entries;
        AddEntries(folder, folder, &entries);
        entries.erase("log.txt");
        return entries;
    }

    // The paths whose entries differ.
    static std::set<std::string> Differ(const std::map<std::string, std::string>& before,
                                        const std::map<std::string, std::string>& after)
    {
        std::set<std::string> differ;
        for (const auto& [path, entry] : before)
        {
            auto found = after.find(path);
            if (found == after.end() || found->second != entry)
                differ.insert(path);
        }
        for (const auto& entry : after)
        {
            if (before.count(entry.first) == 0)
                differ.insert(entry.first);
        }
        return differ;
    }

    // A refused run writes nothing but the log, no folder either; the contact sheet alone draws what
    // failed, as its failure copy.
    void ExpectRefused(const RefusalCase& c, int index)
    {
        SCOPED_TRACE(c.mLabel);
        std::filesystem::path tree = CopyOfSources("case" + std::to_string(index));
        Change(tree, c.mChange);
        const std::map<std::string, std::string> before = Entries(tree);
        ChildProgramEnd refused = Run(tree, c.mArguments);
        EXPECT_EQ(refused.mExitCode, 1) << refused.mOutput;
        for (const std::string& output : c.mOutput)
            EXPECT_TRUE(HoldsLine(refused.mOutput, InTree(output, tree))) << output << "\n" << refused.mOutput;
        std::string log = Read(tree / "log.txt");
        EXPECT_TRUE(c.mLogged.empty() || HoldsLine(log, InTree(c.mLogged, tree))) << c.mLogged << "\n" << log;
        EXPECT_FALSE(std::filesystem::exists(tree / c.mNotWritten)) << c.mNotWritten;
        if (c.mArguments[0] != "-contact_sheet")
        {
            EXPECT_EQ(Differ(before, Entries(tree)), std::set<std::string>{}) << "written by a refused run";
        }
    }

    std::vector<CopiedFiles> mAlsoCopied;     // besides those every case copies
};

const char kBogusTextureFormat[] = "<Texture>\r\n  <textureFormat>Bogus</textureFormat>\r\n</Texture>\r\n";
const char kNumberedTextureFormat[] = "<Texture>\r\n  <textureFormat>99</textureFormat>\r\n</Texture>\r\n";
// A particle effect of one key, on its fourth line.
std::string ParticleText(const char* key)
{
    return std::string("<Particle>\r\n  <emitter>\r\n    <SpawnMin>\r\n      ") + key +
           "\r\n    </SpawnMin>\r\n  </emitter>\r\n</Particle>\r\n";
}

// Every source a tool run loads is read as strictly as the one named on its command line,
// whatever loads it: what the named world, structure, flanim or font needs (marker sets, lights,
// the sky box, materials, textures and their side-cars, the engine's own assets it is drawn
// with), a side-car read by an importer, in a pack or the web build, a sound's side-car in the
// text form's check. A value that does not read (a word for a number or a name, a number for a
// name, a number that is not finite) stops the run with the one line and exit 1, names its file,
// line and field in the log, and nothing is compiled from a default.
TEST_F(ToolCommandsNeedsTest, ARefusedValueInASourceTheNamedOneNeedsStopsTheRun)
{
    const std::string kWorldNeeds = "-edit: <tree>/res/first.world needs ";
    const std::string kStructureNeeds = "-view: <tree>/res/first.structure needs ";
    const std::string kSkyBoxNeeds = "-view: <tree>/res/skybox.structure needs ";
    const SourceChange kNumberedSkyLayer = {"res/skybox.material.xml", "<RenderLayer>SkyBox", "<RenderLayer>9"};
    const std::string kNumberedSkyLayerLogged = "<tree>/res/skybox.material.xml(5): DefParse: failed to read "
                                                "'RenderLayer': 9";
    const std::string kNumberedCurve = ParticleText("<p><min>5</min><max>5</max><t>0</t><curve>99</curve></p>");
    const std::string kNaNLow = ParticleText("<p><min>nan</min><max>5</max><t>0</t><curve>Linear</curve></p>");
    const RefusalCase kCases[] = {
        {"a marker's position", {"res/first.markerset.xml", "<position>9 0 4</position>", "<position>9 zero 4</position>"},
         {"-edit", "res/first.world"}, {kWorldNeeds + "res/first.markerset, which does not read (the log says why)"},
         "<tree>/res/first.markerset.xml(12): DefParse: failed to read 'position': 9 zero 4",
         "xbin/res/first.markerset.xbin"},
        {"a marker's type", {"res/first.markerset.xml", "<markerType>Structure", "<markerType>Lamp"},
         {"-edit", "res/first.world"}, {kWorldNeeds + "res/first.markerset, which does not read"},
         "<tree>/res/first.markerset.xml(6): DefParse: failed to read 'markerType': Lamp",
         "xbin/res/first.markerset.xbin"},
        {"a marker's scale with a word", {"res/first.markerset.xml", "<scale>0.5</scale>", "<scale>0.5x</scale>"},
         {"-edit", "res/first.world"}, {kWorldNeeds + "res/first.markerset, which does not read"},
         "<tree>/res/first.markerset.xml(13): DefParse: failed to read 'scale': 0.5x", "xbin/res/first.markerset.xbin"},
        {"a marker's scale out of range", {"res/first.markerset.xml", "<scale>0.5</scale>", "<scale>1e999</scale>"},
         {"-edit", "res/first.world"}, {kWorldNeeds + "res/first.markerset, which does not read"},
         "<tree>/res/first.markerset.xml(13): DefParse: failed to read 'scale': 1e999", "xbin/res/first.markerset.xbin"},
        {"a marker's light", {"res/first.light.xml", "<Range>12</Range>", "<Range>far</Range>"},
         {"-edit", "res/first.world"}, {kWorldNeeds + "res/first.light, which does not read"},
         "<tree>/res/first.light.xml(6): DefParse: failed to read 'Range': far", "xbin/res/first.light.xbin"},
        {"the sky box's material", {"res/skybox.material.xml", "<ZFunc>LessEqual", "<ZFunc>Sometimes"},
         {"-edit", "res/first.world"}, {kWorldNeeds + "res/skybox.material, which does not read"},
         "<tree>/res/skybox.material.xml(10): DefParse: failed to read 'ZFunc': Sometimes",
         "xbin/res/skybox.material.xbin"},
        {"a structure's material, viewed", {"sys/singletex.material.xml", "<ZFunc>LessEqual", "<ZFunc>Sometimes"},
         {"-view", "res/first.structure"}, {kStructureNeeds + "sys/singletex.material, which does not read"},
         "<tree>/sys/singletex.material.xml(10): DefParse: failed to read 'ZFunc': Sometimes",
         "xbin/sys/singletex.material.xbin"},
        {"a structure's material, laid out", {"sys/singletex.material.xml", "<ZFunc>LessEqual", "<ZFunc>Sometimes"},
         {"-edit", "res/first.world"}, {kWorldNeeds + "sys/singletex.material, which does not read"},
         "<tree>/sys/singletex.material.xml(10): DefParse: failed to read 'ZFunc': Sometimes",
         "xbin/sys/singletex.material.xbin"},
        {"a texture's side-car, viewed", {"res/first.texture.xml", "", kBogusTextureFormat},
         {"-view", "res/first.structure"}, {kStructureNeeds + "res/first.texture, which does not read"},
         "<tree>/res/first.texture.xml(2): DefParse: failed to read 'textureFormat': Bogus",
         "xbin/res/first.texture.xbin"},
        {"a texture's side-car, laid out", {"res/first.texture.xml", "", kBogusTextureFormat},
         {"-edit", "res/first.world"}, {kWorldNeeds + "res/first.texture, which does not read"},
         "<tree>/res/first.texture.xml(2): DefParse: failed to read 'textureFormat': Bogus",
         "xbin/res/first.texture.xbin"},
        {"a flanim's picture's side-car", {"res/ui/mission_glow.texture.xml", "", kBogusTextureFormat},
         {"-view", "res/ui/mission.flanim"},
         {"-view: <tree>/res/ui/mission.flanim needs res/ui/mission_glow.texture, which does not read"},
         "<tree>/res/ui/mission_glow.texture.xml(2): DefParse: failed to read 'textureFormat': Bogus",
         "xbin/res/ui/mission_glow.texture.xbin"},
        {"a font's page's side-car", {"sys/debugfont-0.texture.xml", "", kBogusTextureFormat},
         {"-view", "sys/debugfont.font"},
         {"-view: <tree>/sys/debugfont.font needs sys/debugfont-0.texture, which does not read"},
         "<tree>/sys/debugfont-0.texture.xml(2): DefParse: failed to read 'textureFormat': Bogus",
         "xbin/sys/debugfont-0.texture.xbin"},
        // A font of res/: the engine's own assets, read anyway, do not hold its page.
        {"a game font's page's side-car", {"res/font/manatee18-1.texture.xml", "", kBogusTextureFormat},
         {"-view", "res/font/manatee18nooutline.font"},
         {"-view: <tree>/res/font/manatee18nooutline.font needs res/font/manatee18-1.texture, which does not read"},
         "<tree>/res/font/manatee18-1.texture.xml(2): DefParse: failed to read 'textureFormat': Bogus",
         "xbin/res/font/manatee18-1.texture.xbin"},
        {"the engine's debug font, viewed", {"sys/debugfont.font.xml", "<fontHeight>14<", "<fontHeight>14q<"},
         {"-view", "res/ui/mission.flanim"},
         {"-view: <tree>/res/ui/mission.flanim needs sys/debugfont.font, which does not read"},
         "<tree>/sys/debugfont.font.xml(2): DefParse: failed to read 'fontHeight': 14q",
         "xbin/sys/debugfont.font.xbin"},
        {"the engine's sprite material, viewed", {"sys/sprite.material.xml", "<CullMode>None", "<CullMode>Sideways"},
         {"-view", "res/ui/mission.flanim"},
         {"-view: <tree>/res/ui/mission.flanim needs sys/sprite.material, which does not read"},
         "<tree>/sys/sprite.material.xml(11): DefParse: failed to read 'CullMode': Sideways",
         "xbin/sys/sprite.material.xbin"},
        {"the engine's wire frame, laid out", {"sys/spritewireframe.material.xml", "<FillMode>WireFrame", "<FillMode>Lattice"},
         {"-edit", "res/first.world"}, {kWorldNeeds + "sys/spritewireframe.material, which does not read"},
         "<tree>/sys/spritewireframe.material.xml(11): DefParse: failed to read 'FillMode': Lattice",
         "xbin/sys/spritewireframe.material.xbin"},
        {"a texture's side-car, made an SDF", {"res/first.texture.xml", "", kBogusTextureFormat},
         {"-make_sdf", "res/first.texture", "2"}, {"Failed to make the SDF of <tree>/res/first.texture"},
         "<tree>/res/first.texture.xml(2): DefParse: failed to read 'textureFormat': Bogus", "res/first_sdf.png"},
        {"a texture's side-car, packed", {"res/first.texture.xml", "", kBogusTextureFormat}, {"-make_pack"},
         {"Can't pack asset that failed to load: 'res/first.texture'"},
         "<tree>/res/first.texture.xml(2): DefParse: failed to read 'textureFormat': Bogus", "xbin/Gorb.xpack"},
        {"a sound's side-car setting, packed",
         {"res/sound_new/button_click.sound.xml", "<volume>1</volume>", "<soundFormat>Bogus</soundFormat>"},
         {"-make_pack"}, {"Can't pack asset that failed to load: 'res/sound_new/button_click.sound'"},
         "<tree>/res/sound_new/button_click.sound.xml(3): DefParse: failed to read 'soundFormat': Bogus",
         "xbin/Gorb.xpack"},
        {"a texture's side-car, built for the web", {"res/first.texture.xml", "", kBogusTextureFormat},
         {"build_emscripten_assets"},
         {"build_emscripten_assets: res/first.texture does not read", "Failed to build emscripten assets"},
         "<tree>/res/first.texture.xml(2): DefParse: failed to read 'textureFormat': Bogus",
         "xbin/web/res/first.texture.xbin"},
        {"a texture's side-car, checked", {"res/first.texture.xml", "", kBogusTextureFormat}, {"-text_assets", "check"},
         {"-text_assets: <tree>/res/first.texture.xml does not read", " 0 differ, 1 failed"},
         "<tree>/res/first.texture.xml(2): DefParse: failed to read 'textureFormat': Bogus", "xbin"},
        {"a sound's side-car, checked", {"res/sound_new/button_click.sound.xml", "<volume>1</volume>", "<volume>loud</volume>"},
         {"-text_assets", "check"},
         {"-text_assets: <tree>/res/sound_new/button_click.sound.xml does not read", " 0 differ, 1 failed"},
         "<tree>/res/sound_new/button_click.sound.xml(3): DefParse: failed to read 'volume': loud",
         "xbin"},
        {"a number for the sky box's render layer, laid out", kNumberedSkyLayer, {"-edit", "res/first.world"},
         {kWorldNeeds + "res/skybox.material, which does not read"}, kNumberedSkyLayerLogged,
         "xbin/res/skybox.material.xbin"},
        {"a number for the sky box's render layer, viewed", kNumberedSkyLayer, {"-view", "res/skybox.structure"},
         {kSkyBoxNeeds + "res/skybox.material, which does not read"}, kNumberedSkyLayerLogged,
         "xbin/res/skybox.material.xbin"},
        {"a number for the sky box's render layer, packed", kNumberedSkyLayer, {"-make_pack"},
         {"Can't pack asset that failed to load: 'res/skybox.material'"}, kNumberedSkyLayerLogged, "xbin/Gorb.xpack"},
        {"a number for the sky box's render layer, built for the web", kNumberedSkyLayer, {"build_emscripten_assets"},
         {"build_emscripten_assets: res/skybox.material does not read", "Failed to build emscripten assets"},
         kNumberedSkyLayerLogged, "xbin/web/res/skybox.material.xbin"},
        {"a number for the sky box's render layer, checked", kNumberedSkyLayer, {"-text_assets", "check"},
         {"-text_assets: <tree>/res/skybox.material.xml does not read", " 0 differ, 1 failed"},
         kNumberedSkyLayerLogged, "xbin"},
        {"a number for the engine's sprite layer",
         {"sys/sprite.material.xml", "<RenderLayer>Sprite", "<RenderLayer>42"},
         {"-view", "res/ui/mission.flanim"},
         {"-view: <tree>/res/ui/mission.flanim needs sys/sprite.material, which does not read"},
         "<tree>/sys/sprite.material.xml(5): DefParse: failed to read 'RenderLayer': 42",
         "xbin/sys/sprite.material.xbin"},
        {"a number for a marker's type", {"res/first.markerset.xml", "<markerType>Structure", "<markerType>77"},
         {"-edit", "res/first.world"}, {kWorldNeeds + "res/first.markerset, which does not read"},
         "<tree>/res/first.markerset.xml(6): DefParse: failed to read 'markerType': 77",
         "xbin/res/first.markerset.xbin"},
        {"a number for a light's type", {"res/first.light.xml", "<Type>Point", "<Type>9"}, {"-edit", "res/first.world"},
         {kWorldNeeds + "res/first.light, which does not read"},
         "<tree>/res/first.light.xml(4): DefParse: failed to read 'Type': 9", "xbin/res/first.light.xbin"},
        {"a number for the world's type", {"res/first.world.xml", "<worldType>Normal", "<worldType>12"},
         {"-edit", "res/first.world"}, {"-edit: <tree>/res/first.world does not read"},
         "<tree>/res/first.world.xml(7): DefParse: failed to read 'worldType': 12", "xbin/res/first.world.xbin"},
        {"a number for a texture's format", {"res/first.texture.xml", "", kNumberedTextureFormat},
         {"-view", "res/first.structure"}, {kStructureNeeds + "res/first.texture, which does not read"},
         "<tree>/res/first.texture.xml(2): DefParse: failed to read 'textureFormat': 99",
         "xbin/res/first.texture.xbin"},
        {"a number for a particle key's curve", {"res/fx/spark.particle", "", kNumberedCurve.c_str()},
         {"-view", "res/fx/spark.particle"}, {"-view: <tree>/res/fx/spark.particle does not read"},
         "<tree>/res/fx/spark.particle(4): DefParse: failed to read 'curve': 99", "xbin/res/fx/spark.particle.xbin"},
        {"a number for a font page's format",
         {"res/font/n.fontmaker", "",
          "<DefFontMaker><fontTypefaceName>DejaVu Sans Mono</fontTypefaceName><fontPoints>9</fontPoints><pFontLayers>"
          "<generatedTextureFormat>99</generatedTextureFormat></pFontLayers></DefFontMaker>\r\n"},
         {"-make_font", "res/font/n.fontmaker"}, {"Failed to make the font of <tree>/res/font/n.fontmaker"},
         "<tree>/res/font/n.fontmaker(1): DefParse: failed to read 'generatedTextureFormat': 99",
         "res/font/n-0.texture.xml"},
        {"a NaN for a marker's scale", {"res/first.markerset.xml", "<scale>0.5</scale>", "<scale>nan</scale>"},
         {"-edit", "res/first.world"}, {kWorldNeeds + "res/first.markerset, which does not read"},
         "<tree>/res/first.markerset.xml(13): DefParse: failed to read 'scale': nan", "xbin/res/first.markerset.xbin"},
        {"an infinite marker's scale, checked", {"res/first.markerset.xml", "<scale>0.5</scale>", "<scale>inf</scale>"},
         {"-text_assets", "check"},
         {"-text_assets: <tree>/res/first.markerset.xml does not read", " 0 differ, 1 failed"},
         "<tree>/res/first.markerset.xml(13): DefParse: failed to read 'scale': inf", "xbin"},
        {"an infinite marker's scale, packed",
         {"res/first.markerset.xml", "<scale>1</scale>", "<scale>-Infinity</scale>"},
         {"-make_pack"}, {"Can't pack asset that failed to load: 'res/first.markerset'"},
         "<tree>/res/first.markerset.xml(4): DefParse: failed to read 'scale': -Infinity", "xbin/Gorb.xpack"},
        {"an infinite light's range", {"res/first.light.xml", "<Range>12</Range>", "<Range>inf</Range>"},
         {"-edit", "res/first.world"}, {kWorldNeeds + "res/first.light, which does not read"},
         "<tree>/res/first.light.xml(6): DefParse: failed to read 'Range': inf", "xbin/res/first.light.xbin"},
        {"a NaN for a particle key's low", {"res/fx/spark.particle", "", kNaNLow.c_str()},
         {"-view", "res/fx/spark.particle"},
         {"-view: <tree>/res/fx/spark.particle does not read"},
         "<tree>/res/fx/spark.particle(4): DefParse: failed to read 'min': nan", "xbin/res/fx/spark.particle.xbin"},
        {"a sound's side-car setting, checked",
         {"res/sound_new/button_click.sound.xml", "<volume>1</volume>", "<soundFormat>Bogus</soundFormat>"},
         {"-text_assets", "check"},
         {"-text_assets: <tree>/res/sound_new/button_click.sound.xml does not read", " 0 differ, 1 failed"},
         "<tree>/res/sound_new/button_click.sound.xml(3): DefParse: failed to read 'soundFormat': Bogus",
         "xbin"},
        // The exports the engine reads but never writes have no form to compare: they are read.
        {"a flanim's export, checked", {"res/ui/mission.anim.xml", "<fps>24</fps>", "<fps>2x4</fps>"},
         {"-text_assets", "check"}, {"-text_assets: <tree>/res/ui/mission.anim.xml does not read", " 0 differ, 1 failed"},
         "<tree>/res/ui/mission.anim.xml(3): DefParse: failed to read 'fps': 2x4", "xbin"},
        {"a structure's exchange file, checked", {"res/first.xstructure", "<p>-2 4 -2</p>", "<p>-2 four -2</p>"},
         {"-text_assets", "check"}, {"-text_assets: <tree>/res/first.xstructure does not read", " 0 differ, 1 failed"},
         "<tree>/res/first.xstructure(5): DefParse: failed to read 'p': -2 four -2", "xbin"},
    };
    int index = 0;
    for (const RefusalCase& c : kCases)
        ExpectRefused(c, index++);
}

// The line that points to the log finds the reason there, whatever refused the source: a
// flanim's export refused, a structure's mesh file that is none, a texture's picture that does not
// decode, a source the named one needs as well as the named one itself.
TEST_F(ToolCommandsNeedsTest, EveryRefusalPointingToTheLogFindsItsReasonThere)
{
    const std::string kFlanimRefused = "-view: <tree>/res/ui/mission.flanim does not read (the log says why)";
    const RefusalCase kCases[] = {
        {"a flanim of no frame", {"res/ui/mission.anim.xml", "<frcnt>48</frcnt>", "<frcnt>0</frcnt>"},
         {"-view", "res/ui/mission.flanim"}, {kFlanimRefused},
         "Flanim export '<tree>/res/ui/mission.anim.xml' refused: its frame count 0 is outside 1..65534",
         "xbin/res/ui/mission.flanim.xbin"},
        {"a flanim of no rate", {"res/ui/mission.anim.xml", "<fps>24</fps>", "<fps>0</fps>"},
         {"-view", "res/ui/mission.flanim"}, {kFlanimRefused},
         "Flanim export '<tree>/res/ui/mission.anim.xml' refused: its rate 0 is not above 0",
         "xbin/res/ui/mission.flanim.xbin"},
        {"a flanim action past its frames", {"res/ui/mission.anim.xml", "<end>23</end>", "<end>99</end>"},
         {"-view", "res/ui/mission.flanim"}, {kFlanimRefused},
         "refused: action 'completed' frames 0..99 lie outside 0..47", "xbin/res/ui/mission.flanim.xbin"},
        {"a structure's mesh file that is none", {"res/first.xob", "", "no mesh"}, {"-view", "res/first.structure"},
         {"-view: <tree>/res/first.structure does not read (the log says why)"},
         "XOB file of 7 bytes is not a mesh: ", "xbin/res/first.structure.xbin"},
        {"a needed texture's picture that does not decode", {"res/first.png", "", "no picture"},
         {"-view", "res/first.structure"},
         {"-view: <tree>/res/first.structure needs res/first.texture, which does not read (the log says why)"},
         "texture reimport failed to read '<tree>/res/first.png'", "xbin/res/first.texture.xbin"},
    };
    int index = 0;
    for (const RefusalCase& c : kCases)
        ExpectRefused(c, index++);
}

// A binary source whose own header promises more than the file holds is one that does not read
// to every command that loads it, as a text source holding a refused value is: a sound's samples
// cut (the data chunk of the button's click claims 1,764 bytes), a texture's picture cut inside
// its chunks, a structure's mesh cut inside its blocks. The log names the file and what is short.
TEST_F(ToolCommandsNeedsTest, ABinarySourceCutShortStopsTheRun)
{
    const std::string kClickCut =
        "<tree>/res/sound_new/button_click.wav is cut short: its data chunk holds 1764 bytes, the file 16";
    const std::string kPictureCut = "<tree>/res/first.png is cut short: its ";
    const std::string kMeshCut = "<tree>/res/first.xob is cut short: its ";
    const std::vector<uint8_t> mesh = XobTestWrite(XobTestStrip(), 9);
    const std::string xob(mesh.begin(), mesh.end());
    const long kMeshCutTo = (long)xob.size() - 100;
    const RefusalCase kCases[] = {
        {"a sound's samples, packed", {"res/sound_new/button_click.wav", "", "", 60}, {"-make_pack"},
         {"Can't pack asset that failed to load: 'res/sound_new/button_click.sound'"}, kClickCut, "xbin/Gorb.xpack"},
        {"a sound's samples, on the contact sheet", {"res/sound_new/button_click.wav", "", "", 60},
         {"-contact_sheet", "sounds", "sheet.png"},
         {"failed: res/sound_new/button_click.sound\n", "sounds: 0 drawn, 1 failed\n"}, kClickCut,
         "xbin/res/sound_new/button_click.sound.xbin"},
        {"a sound's samples, built for the web", {"res/sound_new/button_click.wav", "", "", 60},
         {"build_emscripten_assets"}, {"build_emscripten_assets: res/sound_new/button_click.sound does not read"},
         kClickCut, "xbin/web/res/sound_new/button_click.sound.xbin"},
        {"a texture's picture, packed", {"res/first.png", "", "", 100}, {"-make_pack"},
         {"Can't pack asset that failed to load: 'res/first.texture'"}, kPictureCut, "xbin/Gorb.xpack"},
        {"a texture's picture, viewed", {"res/first.png", "", "", 100}, {"-view", "res/first.structure"},
         {"-view: <tree>/res/first.structure needs res/first.texture, which does not read (the log says why)"},
         kPictureCut, "xbin/res/first.texture.xbin"},
        {"a structure's mesh, viewed", {"res/first.xob", "", xob, kMeshCutTo}, {"-view", "res/first.structure"},
         {"-view: <tree>/res/first.structure does not read (the log says why)"}, kMeshCut,
         "xbin/res/first.structure.xbin"},
        {"a structure's mesh, packed", {"res/first.xob", "", xob, kMeshCutTo}, {"-make_pack"},
         {"Can't pack asset that failed to load: 'res/first.structure'"}, kMeshCut, "xbin/Gorb.xpack"},
    };
    int index = 0;
    for (const RefusalCase& c : kCases)
        ExpectRefused(c, index++);
}

std::string Text(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// A picture past what its stored texture holds is refused as it is imported, with the line naming
// the file and the bound, so every command that needs it stops as for any source that does not
// read: more rows than a stored PNG may have, more columns than libpng reads. They were taken,
// packed and "done", and drew nothing.
TEST_F(ToolCommandsNeedsTest, APictureItsStoredTextureCannotHoldStopsTheRunNamingTheBound)
{
    const std::string kWorldNeeds = "-edit: <tree>/res/first.world needs res/first.texture, which does not read";
    const std::string kTall =
        "<tree>/res/first.png is refused: 2049 rows are more than the 2048 a texture stored as PNG may have";
    const std::string kWide =
        "PNG image of 1000001 x 1 refused because libpng reads at most 1000000 columns and rows: <tree>/res/first.png";
    const SourceChange kTallPicture = {"res/first.png", "", Text(TestPngFile(TEST_PNG_RGBA, 64, 2049).bytes)};
    const RefusalCase kCases[] = {
        {"laid out", kTallPicture, {"-edit", "res/first.world"}, {kTall, kWorldNeeds}, kTall,
         "xbin/res/first.texture.xbin"},
        {"viewed", kTallPicture, {"-view", "res/first.structure"},
         {kTall, "-view: <tree>/res/first.structure needs res/first.texture, which does not read"}, kTall,
         "xbin/res/first.texture.xbin"},
        {"made an SDF", kTallPicture, {"-make_sdf", "res/first.texture", "2"},
         {kTall, "Failed to make the SDF of <tree>/res/first.texture"}, kTall, "res/first_sdf.png"},
        {"packed", kTallPicture, {"-make_pack"}, {kTall, "Can't pack asset that failed to load: 'res/first.texture'"},
         kTall, "xbin/Gorb.xpack"},
        {"on the contact sheet", kTallPicture, {"-contact_sheet", "engine", "sheet.png"},
         {kTall, "failed: res/first.texture\n"}, kTall, "xbin/res/first.texture.xbin"},
        {"built for the web", kTallPicture, {"build_emscripten_assets"},
         {kTall, "build_emscripten_assets: res/first.texture does not read"}, kTall,
         "xbin/web/res/first.texture.xbin"},
        {"wider than libpng reads", {"res/first.png", "", Text(TestPngClaiming(1000001, 1))},
         {"-edit", "res/first.world"}, {kWide, kWorldNeeds}, kWide, "xbin/res/first.texture.xbin"},
    };
    int index = 0;
    for (const RefusalCase& c : kCases)
        ExpectRefused(c, index++);
}

// The SDF maker says why it makes no SDF of a texture, naming it, before any work: a picture
// smaller than one cell of 2 × 2 pixels, one that does not read (no rows), one stored as raw
// pixels, and a border that makes the SDF larger than its own texture may be.
TEST_F(ToolCommandsNeedsTest, AnSdfItCannotMakeIsRefusedNamingTheTextureAndWhy)
{
    const std::string kLoad = "SdfCreate: failed to load res/ui/check.texture: ";
    const std::string kFailed = "Failed to make the SDF of <tree>/res/ui/check.texture";
    const std::vector<std::string> kMake = {"-make_sdf", "res/ui/check.texture", "2"};
    auto picture = [](int width, int height) {
        return SourceChange{"res/ui/check.png", "", Text(TestPngClaiming(width, height))};
    };
    const RefusalCase kCases[] = {
        {"1 x 1", picture(1, 1), kMake, {kLoad + "it is 1 x 1 pixels, and an outline needs at least 2 x 2", kFailed},
         "", "res/ui/check_sdf.png"},
        {"1 x 8", picture(1, 8), kMake, {kLoad + "it is 1 x 8 pixels, and an outline needs at least 2 x 2", kFailed},
         "", "res/ui/check_sdf.png"},
        {"8 x 1", picture(8, 1), kMake, {kLoad + "it is 8 x 1 pixels, and an outline needs at least 2 x 2", kFailed},
         "", "res/ui/check_sdf.png"},
        {"no rows", picture(8, 0), kMake,
         {"texture reimport failed to read '<tree>/res/ui/check.png'", kLoad + "it does not read", kFailed}, "",
         "res/ui/check_sdf.png"},
        {"raw pixels",
         {"res/ui/check.texture.xml", "",
          "<Texture><textureStorageEncoding>RawBits</textureStorageEncoding></Texture>"},
         kMake, {kLoad + "it is stored as raw pixels, not as the PNG or JPEG the SDF maker decodes", kFailed}, "",
         "res/ui/check_sdf.png"},
        {"a border past the rows its texture may have", picture(2, 2), {"-make_sdf", "res/ui/check.texture", "1024"},
         {"SdfCreate: failed to make the SDF of res/ui/check.texture: with a border of 1024 it would be 2050 x 2050 "
          "pixels: 2050 rows are more than the 2048 a texture stored as PNG may have",
          kFailed},
         "", "res/ui/check_sdf.png"},
    };
    int index = 0;
    for (const RefusalCase& c : kCases)
        ExpectRefused(c, index++);
}

// What the world needs all reads in the copy as it is: the editor opens it and shows its first
// frame, and so does the viewer each of the named sources.
TEST_F(ToolCommandsNeedsTest, SourcesThatReadOpenTheirWindow)
{
    std::filesystem::path tree = CopyOfSources("as-is");
    const std::vector<std::string> kArguments[] = {
        {"-edit", "res/first.world"},     {"-view", "res/first.structure"},
        {"-view", "res/ui/mission.flanim"}, {"-view", "sys/debugfont.font"},
        {"-view", "res/skybox.structure"}, {"-view", "res/font/manatee18nooutline.font"}};
    for (const std::vector<std::string>& arguments : kArguments)
    {
        SCOPED_TRACE(arguments[1]);
        ChildProgramEnd run = Run(tree, arguments);
        EXPECT_EQ(run.mExitCode, 0) << run.mOutput;
        EXPECT_EQ(run.mOutput.find("does not read"), std::string::npos) << run.mOutput;
    }
}

// ---- Sources that are not there, or no regular file, and references to nothing ----

const std::string kWorldNeeds = "-edit: <tree>/res/first.world needs ";
const std::string kStructureNeeds = "-view: <tree>/res/first.structure needs ";
const std::string kFlanimNeeds = "-view: <tree>/res/ui/mission.flanim needs ";
const std::string kSheetDrawnWith = "-contact_sheet: the sheet is drawn with ";
const std::vector<std::string> kViewFlanim = {"-view", "res/ui/mission.flanim"};
const std::vector<std::string> kEditWorld = {"-edit", "res/first.world"};
const std::vector<std::string> kSheet = {"-contact_sheet", "engine", "sheet.png"};
const std::vector<std::string> kWebBuild = {"build_emscripten_assets"};

// Besides what every case copies: a particle effect and a sound set with their pictures and sounds.
const std::vector<CopiedFiles> kConfettiAndFootsteps = {{"res/particle", "confetti."},
                                                        {"res/sound_new", "footstep_grass"}};

// A source file a command loads, and what the command says when the file is not there or is no
// regular file: in every form the same line naming the asset (a pack names it as lacked or as
// failed), and, where the command reads the file, the form's reason in the log.
struct SourceFormUse
{
    const char* mLabel;
    const char* mPath;
    std::vector<std::string> mArguments;
    std::vector<std::string> mOutput;
    bool mReads;                             // the command tries the file, and the log says why it failed
    const char* mNotWritten;
    // Found by the scan alone, nothing naming it: a removed file is then no source at all.
    bool mFoundOnly = false;
};

const SourceFormUse kSourceFormUses[] = {
    {"the sprite shader, viewed", "sys/sprite.hlsl", kViewFlanim,
     {kFlanimNeeds + "sys/sprite.shader, which does not read (the log says why)"}, true, "xbin/sys/sprite.shader.xbin"},
    {"the sprite shader, laid out", "sys/sprite.hlsl", kEditWorld, {kWorldNeeds + "sys/sprite.shader, which does not read"},
     true, "xbin/sys/sprite.shader.xbin"},
    {"the sprite shader, on the contact sheet", "sys/sprite.hlsl", kSheet,
     {kSheetDrawnWith + "sys/sprite.shader, which does not read (the log says why)"}, true, "sheet.png"},
    {"the sprite shader, packed", "sys/sprite.hlsl", {"-make_pack"},
     {"Can't pack asset…sys/sprite.shader", "CreateXPack: failed."}, false, "xbin/Gorb.xpack"},
    {"the sprite shader, built for the web", "sys/sprite.hlsl", kWebBuild,
     {"build_emscripten_assets: …names sys/sprite.shader, which does not read", "Failed to build emscripten assets"},
     false, "xbin/web/sys/sprite.shader.xbin"},
    {"the sprite material, viewed", "sys/sprite.material.xml", kViewFlanim,
     {kFlanimNeeds + "sys/sprite.material, which does not read"}, true, "xbin/sys/sprite.material.xbin"},
    {"the sprite material, on the contact sheet", "sys/sprite.material.xml", kSheet,
     {kSheetDrawnWith + "sys/sprite.material, which does not read"}, true, "sheet.png"},
    {"the wire frame, laid out", "sys/spritewireframe.material.xml", kEditWorld,
     {kWorldNeeds + "sys/spritewireframe.material, which does not read"}, true, "xbin/sys/spritewireframe.material.xbin"},
    {"the default structure material, laid out", "sys/defaultstructure.material.xml", kEditWorld,
     {kWorldNeeds + "sys/defaultstructure.material, which does not read"}, true,
     "xbin/sys/defaultstructure.material.xbin"},
    {"the debug font's page, viewed", "sys/debugfont-0.png", {"-view", "sys/debugfont.font"},
     {"-view: <tree>/sys/debugfont.font needs sys/debugfont-0.texture, which does not read"}, true,
     "xbin/sys/debugfont-0.texture.xbin"},
    {"a structure's picture, viewed", "res/first.png", {"-view", "res/first.structure"},
     {kStructureNeeds + "res/first.texture, which does not read"}, true, "xbin/res/first.texture.xbin"},
    {"a structure's picture, laid out", "res/first.png", kEditWorld, {kWorldNeeds + "res/first.texture, which does not read"},
     true, "xbin/res/first.texture.xbin"},
    {"a structure's picture, packed", "res/first.png", {"-make_pack"},
     {"Can't pack asset…res/first.texture", "CreateXPack: failed."}, false, "xbin/Gorb.xpack"},
    {"a structure's picture, built for the web", "res/first.png", kWebBuild,
     {"build_emscripten_assets: …names res/first.texture, which does not read"}, false, "xbin/web/res/first.texture.xbin"},
    {"the world's marker set, laid out", "res/first.markerset.xml", kEditWorld,
     {kWorldNeeds + "res/first.markerset, which does not read"}, true, "xbin/res/first.markerset.xbin"},
    {"the world's marker set, packed", "res/first.markerset.xml", {"-make_pack"},
     {"Can't pack asset…res/first.markerset", "CreateXPack: failed."}, false, "xbin/Gorb.xpack"},
    {"a marker's light, laid out", "res/first.light.xml", kEditWorld, {kWorldNeeds + "res/first.light, which does not read"},
     true, "xbin/res/first.light.xbin"},
    {"a flanim's picture, viewed", "res/ui/mission_glow.png", kViewFlanim,
     {kFlanimNeeds + "res/ui/mission_glow.texture, which does not read"}, true, "xbin/res/ui/mission_glow.texture.xbin"},
    {"a particle's picture, viewed", "res/particle/confetti.png", {"-view", "res/particle/confetti.particle"},
     {"-view: <tree>/res/particle/confetti.particle needs res/particle/confetti.texture, which does not read"}, true,
     "xbin/res/particle/confetti.texture.xbin"},
    {"a sound's permutation, packed", "res/sound_new/footstep_grass_02.wav", {"-make_pack"},
     {"Can't pack asset…res/sound_new/footstep_grass_02.sound", "CreateXPack: failed."}, false, "xbin/Gorb.xpack"},
    {"a sound's permutation, built for the web", "res/sound_new/footstep_grass_02.wav", kWebBuild,
     {"build_emscripten_assets: …names res/sound_new/footstep_grass_02.sound, which does not read"}, false,
     "xbin/web/res/sound_new/footstep_grass_02.sound.xbin"},
    {"the world itself, laid out", "res/first.world.xml", kEditWorld,
     {"-edit: <tree>/res/first.world does not read (the log says why)"}, true, "xbin/res/first.world.xbin"},
    {"the world itself, packed", "res/first.world.xml", {"-make_pack"},
     {"Can't pack asset that failed to load: 'res/first.world'", "CreateXPack: failed."}, false, "xbin/Gorb.xpack", true},
    {"the world itself, built for the web", "res/first.world.xml", kWebBuild,
     {"build_emscripten_assets: res/first.world does not read"}, false, "xbin/web/res/first.world.xbin", true},
};

class ToolCommandsSourceFormTest : public ToolCommandsNeedsTest, public testing::WithParamInterface<SourceFormRow>
{
};

// For a tool run a source that is missing or no regular file is one that does not read, whoever
// loads it (the named asset, what it needs, the engine's own assets a window draws with, known by
// name or by what refers to them, a pack, the web build): the one line naming it, exit 1 before
// any window, the reason in the log where the command read it, and nothing written.
TEST_P(ToolCommandsSourceFormTest, ASourceNotThereOrNoRegularFileStopsEveryCommandThatLoadsIt)
{
    const SourceFormRow& form = GetParam();
    mAlsoCopied = kConfettiAndFootsteps;
    int index = 0;
    for (const SourceFormUse& use : kSourceFormUses)
    {
        if (use.mFoundOnly && form.mForm == SOURCE_FORM_REMOVED)
            continue;
        std::string logged = use.mReads ? std::string("<tree>/") + use.mPath + "…" + form.mReason : "";
        SourceChange change = {.mPath = use.mPath, .mFrom = "", .mTo = "", .mForm = &form};
        RefusalCase c = {use.mLabel, change, use.mArguments, use.mOutput, logged, use.mNotWritten};
        ExpectRefused(c, index++);
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, ToolCommandsSourceFormTest, testing::ValuesIn(kSourceFormsThatDoNotRead),
                         [](const testing::TestParamInfo<SourceFormRow>& info) {
                             std::string name;
                             bool upper = true;
                             for (const char* c = info.param.mLabel; *c != 0; c++)
                             {
                                 if (isalnum((unsigned char)*c))
                                     name += upper ? (char)toupper((unsigned char)*c) : *c;
                                 upper = *c == ' ';
                             }
                             return name;
                         });

// A reference to an asset that nothing stands for does not read either: the editor, the viewer
// and the contact sheet name it, a pack lacks it and the web build names it.
TEST_F(ToolCommandsNeedsTest, AReferenceToNothingStopsEveryCommandThatLoadsIt)
{
    mAlsoCopied = kConfettiAndFootsteps;
    const SourceChange kStructure = {"res/first.markerset.xml", "first.structure", "frist.structure"};
    const SourceChange kPicture = {"res/ui/mission.anim.xml", "mission_glow.texture", "mission_glov.texture"};
    const SourceChange kPermutation = {"res/sound_new/footstep_grass.xmlsound", "footstep_grass_04", "footstep_grass_92"};
    const SourceChange kPage = {"sys/debugfont.font.xml", "debugfont-0.texture", "debugfont-9.texture"};
    const RefusalCase kCases[] = {
        {"a marker's structure, laid out", kStructure, kEditWorld, {kWorldNeeds + "res/frist.structure, which does not read"},
         "doesn't exist: '<tree>/res/frist.xob'", "xbin/res/frist.structure.xbin"},
        {"a marker's structure, packed", kStructure, {"-make_pack"},
         {"Can't pack asset: res/first.markerset names res/frist.structure, which the pack lacks", "CreateXPack: failed."},
         "", "xbin/Gorb.xpack"},
        {"a marker's structure, built for the web", kStructure, kWebBuild,
         {"build_emscripten_assets: res/first.markerset names res/frist.structure, which does not read"}, "",
         "xbin/web/atlases"},
        {"the world's marker set, laid out", {"res/first.world.xml", "first.markerset", "frist.markerset"}, kEditWorld,
         {kWorldNeeds + "res/frist.markerset, which does not read"}, "doesn't exist: '<tree>/res/frist.markerset.xml'",
         "xbin/res/frist.markerset.xbin"},
        {"a marker's light, laid out", {"res/first.markerset.xml", "first.light", "frist.light"}, kEditWorld,
         {kWorldNeeds + "res/frist.light, which does not read"}, "doesn't exist: '<tree>/res/frist.light.xml'",
         "xbin/res/frist.light.xbin"},
        {"the sky box's picture, laid out", {"res/skybox.material.xml", "sys/white_pixel.texture", "sys/white_pixle.texture"},
         kEditWorld, {kWorldNeeds + "sys/white_pixle.texture, which does not read"},
         "doesn't exist: '<tree>/sys/white_pixle.png'", "xbin/sys/white_pixle.texture.xbin"},
        {"a flanim's picture, viewed", kPicture, kViewFlanim, {kFlanimNeeds + "res/ui/mission_glov.texture, which does not read"},
         "doesn't exist: '<tree>/res/ui/mission_glov.png'", "xbin/res/ui/mission_glov.texture.xbin"},
        {"a flanim's picture, packed", kPicture, {"-make_pack"},
         {"Can't pack asset: res/ui/mission.flanim names res/ui/mission_glov.texture, which the pack lacks"}, "",
         "xbin/Gorb.xpack"},
        {"a particle's picture, viewed", {"res/particle/confetti.particle", "confetti.texture", "confetto.texture"},
         {"-view", "res/particle/confetti.particle"},
         {"-view: <tree>/res/particle/confetti.particle needs res/particle/confetto.texture, which does not read"},
         "doesn't exist: '<tree>/res/particle/confetto.png'", "xbin/res/particle/confetto.texture.xbin"},
        {"a font's page, viewed", kPage, {"-view", "sys/debugfont.font"},
         {"-view: <tree>/sys/debugfont.font needs sys/debugfont-9.texture, which does not read"},
         "doesn't exist: '<tree>/sys/debugfont-9.png'", "xbin/sys/debugfont-9.texture.xbin"},
        {"a font's page, on the contact sheet", kPage, kSheet, {kSheetDrawnWith + "sys/debugfont-9.texture, which does not read"},
         "doesn't exist: '<tree>/sys/debugfont-9.png'", "sheet.png"},
        {"a sound's permutation, packed", kPermutation, {"-make_pack"},
         {"Can't pack asset: res/sound_new/footstep_grass.sound names res/sound_new/footstep_grass_92.sound, which the "
          "pack lacks"},
         "", "xbin/Gorb.xpack"},
        {"a sound's permutation, built for the web", kPermutation, kWebBuild,
         {"build_emscripten_assets: res/sound_new/footstep_grass.sound names res/sound_new/footstep_grass_92.sound, "
          "which does not read"},
         "", "xbin/web/atlases"},
    };
    int index = 0;
    for (const RefusalCase& c : kCases)
        ExpectRefused(c, index++);
}

// A source a run reads that does not read fails the run, whatever reads it: so does a font read
// from a compiled file still fresh that its type's check refuses (its page alone replaced by a
// smaller one). The run names it, exits 1 and leaves every output as the run before made it. The
// web build took such a font as read from its compiled file and said "Done!" beside the new page;
// the atlas maker reads every font of the sources to keep their pages off its own, and said done.
TEST_F(ToolCommandsNeedsTest, ASourceThatNoLongerReadsFailsTheNextRunLeavingItsOutputs)
{
    mAlsoCopied = {{"res/atlas", "game."}};
    const SourceChange kSmallPage = {"sys/debugfont-0.png", "", Text(TestPngFile(TEST_PNG_RGBA, 16, 16).bytes)};
    const SourceChange kCutFont = {"sys/debugfont.font.xml", "", "", 60};
    const SourceChange kCutPage = {"sys/debugfont-0.png", "", "", 60};
    const std::string kPageLine = "font 'sys/debugfont.font': glyph 3 of layer 0 (12 0 21 16) lies outside its page "
                                  "sys/debugfont-0.texture of 16 x 16; the font is not read";
    const std::string kWebLine = "build_emscripten_assets: sys/debugfont.font does not read";
    const std::string kAtlasLine =
        "AtlasMaker: can't read sys/debugfont.font; the pages of characters are left as they were";
    const std::vector<std::string> kAtlas = {"-make_atlas", "all"};
    const struct
    {
        const char* mLabel;
        SourceChange mChange;
        std::vector<std::string> mArguments;
        std::vector<std::string> mOutput;
        const char* mOutputs;                 // the folder of what the command makes
    } kCases[] = {
        {"the debug font's page made smaller, built for the web", kSmallPage, kWebBuild, {kPageLine, kWebLine},
         "xbin/web"},
        {"the debug font cut short, built for the web", kCutFont, kWebBuild, {kWebLine}, "xbin/web"},
        {"the debug font's page made smaller, atlas", kSmallPage, kAtlas, {kPageLine, kAtlasLine}, "xbin"},
        {"the debug font cut short, atlas", kCutFont, kAtlas, {kAtlasLine}, "xbin"},
        {"the debug font's page cut short, built for the web", kCutPage, kWebBuild,
         {"build_emscripten_assets: sys/debugfont-0.texture does not read"}, "xbin/web"},
        {"the debug font's page cut short, atlas", kCutPage, kAtlas,
         {"AtlasMaker: can't read sys/debugfont-0.texture, a layer of sys/debugfont.font; the pages of characters "
          "are left as they were"}, "xbin"},
    };
    int index = 0;
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.mLabel);
        std::filesystem::path tree = CopyOfSources("again" + std::to_string(index++));
        ChildProgramEnd made = Run(tree, c.mArguments);
        ASSERT_EQ(made.mExitCode, 0) << made.mOutput;
        const std::map<std::string, std::string> outputs = Entries(tree / c.mOutputs);
        Change(tree, c.mChange);
        ChildProgramEnd refused = Run(tree, c.mArguments);
        EXPECT_EQ(refused.mExitCode, 1) << refused.mOutput;
        for (const std::string& line : c.mOutput)
            EXPECT_TRUE(HoldsLine(refused.mOutput, line)) << line << "\n" << refused.mOutput;
        EXPECT_EQ(refused.mOutput.find("Done!"), std::string::npos) << refused.mOutput;
        EXPECT_EQ(Differ(outputs, Entries(tree / c.mOutputs)), std::set<std::string>{}) << refused.mOutput;
    }
}

// A link to a source file is that file, for the scan as for every read: the viewer opens with the
// linked picture, and the pack holds it.
TEST_F(ToolCommandsNeedsTest, ALinkToASourceFileReadsAsTheFile)
{
    std::filesystem::path tree = CopyOfSources("linked");
    for (const char* path : {"res/first.png", "sys/sprite.hlsl"})
        Change(tree, {.mPath = path, .mFrom = "", .mTo = "", .mForm = &kSourceFormLinkToFile});
    ChildProgramEnd viewed = Run(tree, {"-view", "res/first.structure"});
    EXPECT_EQ(viewed.mExitCode, 0) << viewed.mOutput;
    EXPECT_EQ(viewed.mOutput.find("does not read"), std::string::npos) << viewed.mOutput;
    ChildProgramEnd packed = Run(tree, {"-make_pack"});
    EXPECT_EQ(packed.mExitCode, 0) << packed.mOutput;
    for (const char* line : {"CreateXPack: adding res/first.texture\n", "CreateXPack: adding sys/sprite.shader\n",
                             "CreateXPack: done.\n"})
        EXPECT_NE(packed.mOutput.find(line), std::string::npos) << line << packed.mOutput;
    EXPECT_TRUE(std::filesystem::is_regular_file(tree / "xbin/Gorb.xpack"));
}

// A file named through a link into a folder that holds a root lies outside the sources, whoever
// names it: the command line (each command that names a file), the manifest (the contact sheet), a
// reference in a definition. Each run refuses it with the line naming the way and the file, exit 1,
// and nothing outside the roots is read into a compiled file or written.
TEST_F(ToolCommandsNeedsTest, AFileNamedThroughALinkOutOfTheRootsIsNeitherReadNorWritten)
{
    std::filesystem::path tree = CopyOfSources("named");
    std::filesystem::create_directory_symlink("..", tree / "res/way");
    std::vector<uint32_t> pixels(16, 0xFF336699u);
    std::filesystem::create_directories(tree / "art/deep");
    ASSERT_TRUE(TextureWritePngFile((tree / "art/deep/outside_pic.png").c_str(), TEXTUREFORMAT_ARGB8888, pixels.data(),
                                    16, 4, 4));
    Write(tree / "art/deep/outside.fontmaker", "<DefFontMaker><fontTypefaceName>DejaVu Sans Mono</fontTypefaceName>"
                                               "<fontPoints>9</fontPoints><pFontLayers><generatedTextureFormat>"
                                               "ARGB8888</generatedTextureFormat></pFontLayers></DefFontMaker>\n");
    Write(tree / "art/deep/outside.world.xml", "<World>\r\n  <worldType>Normal</worldType>\r\n</World>\r\n");
    Write(tree / "tests/data/cloud.particle", "<Particle><emitter><Name>cloud</Name></emitter></Particle>\n");
    Write(tree / "tests/data/outside_maker.atlasmaker", "<DefAtlasMaker><pAtlasPages><pageName>ui</pageName><pFileMatch>"
                                                        "res/way/art/deep/*.texture</pFileMatch></pAtlasPages>"
                                                        "</DefAtlasMaker>\n");
    Write(tree / "res/uses.particle", "<Particle><emitter><Name>uses</Name><Image>res/way/art/deep/outside_pic.texture"
                                      "</Image></emitter></Particle>\n");
    Write(tree / "res/manifest.txt", Read(tree / "res/manifest.txt") + "res/way/tests/data/cloud.particle\toutside\tmake\n");
    const struct
    {
        std::vector<std::string> mArguments;
        const char* mOutside;                // the asset path said
    } kCases[] = {
        {{"-make_sdf", "res/way/art/deep/outside_pic.png", "2"}, "res/way/art/deep/outside_pic.texture"},
        {{"-make_font", "res/way/art/deep/outside.fontmaker"}, "res/way/art/deep/outside.fontmaker"},
        {{"-make_atlas", "res/way/tests/data/outside_maker.atlasmaker"}, "res/way/tests/data/outside_maker.atlasmaker"},
        {{"-view", "res/way/tests/data/cloud.particle"}, "res/way/tests/data/cloud.particle"},
        {{"-edit", "res/way/art/deep/outside.world"}, "res/way/art/deep/outside.world"},
        {{"-view", "res/uses.particle"}, "res/way/art/deep/outside_pic.texture"},
        {{"-contact_sheet", "outside", "sheet.png"}, "res/way/tests/data/cloud.particle"},
    };
    // Outside the roots: all but the sources, the compiled files, the log and the sheet.
    auto outside = [](const std::string& path) {
        for (const char* written : {"res/", "sys/", "xbin/", "log.txt", "sheet"})
        {
            if (path.rfind(written, 0) == 0)
                return false;
        }
        return true;
    };
    const std::map<std::string, std::string> before = Contents(tree, outside);
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.mArguments[0] + " " + c.mArguments[1]);
        ChildProgramEnd run = Run(tree, c.mArguments);
        EXPECT_EQ(run.mExitCode, 1) << run.mOutput.substr(0, 4000);
        EXPECT_EQ(LinesHolding(run.mOutput, "Content folder '" + (tree / "res/way/").string() +
                                                "' leads back into a folder that holds it; " + c.mOutside +
                                                " lies outside the sources and is not read")
                      .size(),
                  1u)
            << run.mOutput.substr(0, 4000);
        EXPECT_EQ(Contents(tree, outside), before) << "a file outside the roots was written";
        for (const char* name : kOutsideNames)
        {
            for (const std::string& file : Files(tree / "xbin"))
                EXPECT_EQ(file.find(name), std::string::npos) << file;
        }
    }
}

}  // namespace
