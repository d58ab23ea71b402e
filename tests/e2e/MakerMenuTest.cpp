// The makers of the Game Editor's Util menu, started as a developer starts them: F11, Util, the
// command and the file browser's rows down to the chosen file, every key, move and press the X
// server's own. The browser hands over the chosen file's full path.
#include "LeagueRunFixture.h"
#include "ToolWindowTest.h"

#include "support/DebugOutputCapture.h"
#include "support/KidButtonDriver.h"
#include "support/ProgramTree.h"
#include "support/Shots.h"
#include "support/TestShell.h"

#include "code/Board.h"
#include "code/GameAssets.h"
#include "code/screens/PickLeagueScreen.h"
#include "Editor/EditorViewer.h"
#include "Editor/FontMaker.h"
#include "Editor/ToolUi.h"
#include "Editor/XPackMaker.h"
#include "Windows/EditorWindow.h"
#include "core/XPlatform.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/SoundSchema.h"
#include "sound/Sound.h"

#include "WinUser.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{

// A maker runs inside one step; a font or an atlas page group takes seconds, not steps.
constexpr int MAKER_STEPS = 400;
// The pack is made a piece after each frame.
constexpr int PACK_STEPS = 400;

fs::file_time_type WriteTime(const fs::path& path)
{
    std::error_code error;
    return fs::last_write_time(path, error);
}

// The files of the game's atlas pages (images and the page textures' compiled files) with their
// times, by path in the tree.
std::map<std::string, fs::file_time_type> AtlasPageTimes(const fs::path& tree)
{
    std::map<std::string, fs::file_time_type> times;
    for (const fs::path& folder : {tree / "xbin/atlases/res/atlas", tree / "xbin/xbin/atlases/res/atlas"})
    {
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
            times[entry.path().lexically_relative(tree).string()] = entry.last_write_time();
    }
    return times;
}

// The program's popups, shown as ever, each failure's and message's text kept: a popup's text is
// drawn, not kept.
class KeptPopups : public ToolUi
{
public:
    KeptPopups() : mpShown(ToolUiGet()) { gpToolUi = this; }
    ~KeptPopups() override { gpToolUi = nullptr; }

    void AskYesNoCancel(const char* title, const char* text, std::function<void(ToolUiAnswer)> onAnswer) override
    {
        mpShown->AskYesNoCancel(title, text, std::move(onAnswer));
    }
    void ShowError(const char* title, const char* text) override
    {
        mTexts.push_back(std::string(title) + ": " + text);
        mpShown->ShowError(title, text);
    }
    void ShowMessage(const char* title, const char* text) override
    {
        mTexts.push_back(std::string(title) + ": " + text);
        mpShown->ShowMessage(title, text);
    }
    void PickOpenFile(const char* title, const std::vector<ToolUiFilter>& filters, const std::string& folder,
                      std::function<void(const std::string& path)> onChosen) override
    {
        mpShown->PickOpenFile(title, filters, folder, std::move(onChosen));
    }
    void PickSaveFile(const char* title, const std::vector<ToolUiFilter>& filters, const std::string& currentPath,
                      std::function<void(const std::string& path)> onChosen) override
    {
        mpShown->PickSaveFile(title, filters, currentPath, std::move(onChosen));
    }
    void PickFromList(const char* title, const std::vector<std::string>& items,
                      std::function<void(int index)> onChosen) override
    {
        mpShown->PickFromList(title, items, std::move(onChosen));
    }
    bool IsAsking() const override { return mpShown->IsAsking(); }

    std::vector<std::string> mTexts;         // "title: text" of each failure and message shown, in order

private:
    ToolUi* mpShown;
};

class MakerMenu : public ToolWindowTest
{
protected:
    MakerMenu() : ToolWindowTest("maker-menu") {}

    // The game's atlas from the menu, until the maker has said it is done: the window shows what it
    // made in a popup, closed then.
    void MakeAtlasFromTheMenu(DebugOutputCapture* pOutput, const std::string& made)
    {
        KeptPopups popups;
        pOutput->Clear();
        ASSERT_NO_FATAL_FAILURE(StartUtilCommand("Atlas Maker"));
        ASSERT_NO_FATAL_FAILURE(ChooseFile("Atlas Maker", {"res/", "atlas/", "game.atlasmaker"}));
        ASSERT_TRUE(RunUntil(MAKER_STEPS, [&] { return pOutput->Text().find("AtlasMaker: done.") != std::string::npos; }))
            << pOutput->Text();
        ASSERT_NO_FATAL_FAILURE(CloseThePopup("Atlas Maker"));
        EXPECT_EQ(popups.mTexts, std::vector<std::string>{"Atlas Maker: " + made});
    }

    // The menu's XPACK Maker, until it has said it is done or failed.
    void MakeThePackFromTheMenu(DebugOutputCapture* pOutput)
    {
        ASSERT_NO_FATAL_FAILURE(StartUtilCommand("XPACK Maker"));
        ASSERT_TRUE(RunUntil(PACK_STEPS, [&] {
            const std::string& text = pOutput->Text();
            return text.find("CreateXPack: done.") != std::string::npos ||
                   text.find("CreateXPack: failed.") != std::string::npos;
        }));
    }

    // The particle effect holding a value the reader refuses ("12x5" for a number).
    void RefuseAParticlesCount(const char* path)
    {
        fs::path particle = mTree.Path() / path;
        std::string text;
        {
            std::ifstream in(particle, std::ios::binary);
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        const std::string kCount = "<min>125</min>";
        size_t at = text.find(kCount);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, kCount.size(), "<min>12x5</min>");
        std::ofstream(particle, std::ios::binary) << text;
    }

    // The popup of that title, once placed, closed with its OK.
    void CloseThePopup(const char* title)
    {
        ASSERT_TRUE(RunUntil(20, [title] { return ImGuiWindowIsOpen(title); })) << "no " << title << " shown";
        ImGuiWindow* pPopup = FindImGuiWindow(title);
        // An auto-sized popup is measured, hidden, in its first frame and placed in the next.
        ASSERT_TRUE(RunUntil(20, [pPopup] { return !pPopup->Hidden; }));
        ASSERT_TRUE(ClickInWindow(title, "OK", pPopup->Pos.x + 24.0f)) << "no OK to close " << title;
        EXPECT_FALSE(ImGuiWindowIsOpen(title));
    }

    // The tools closed, the game played on as a player starts it: the title, Space, the league
    // start, Enter, the first room's fight up to the kid's turn, its music playing. Nothing the
    // content ships fails to load on the way, and every flanim has the actions the game plays.
    void PlayOnFromTheTitle()
    {
        ASSERT_NO_FATAL_FAILURE(CloseGameEditor());
        DebugOutputCapture output;
        ASSERT_NO_FATAL_FAILURE(RunToTheTitle());
        TestShellPressKey(' ', ' ');
        ASSERT_TRUE(RunUntil(300, [] { return gBoard != nullptr && gBoard->mPickLeagueScreen->mVisible; }))
            << "Space started no adventure\n" << output.Text();
        TestShellPressKey(VK_RETURN);
        ASSERT_TRUE(RunUntil(300, [] { return !gBoard->mPickLeagueScreen->mVisible; }));
        KidButtonDriver driver;
        ASSERT_TRUE(RunUntil(2000, [&driver] { return driver.Choose() >= 0; }))
            << "no kid's turn; Board state " << gBoard->mState << "\n" << output.Text();
        EXPECT_TRUE(SoundIsPlaying(gSnd_music_hunt__fight_and_flee));
        EXPECT_NE(SoundGetDef(gSnd_music_hunt__fight_and_flee)->pSoundImportData, nullptr);
        EXPECT_EQ(AssetsMissedOutsideTheManifest(output.Text()), std::vector<std::string>{});
        EXPECT_EQ(output.Text().find("missing flanim action"), std::string::npos) << output.Text();
    }
};

// The font maker takes the browser's full path of res/font/manatee22.fontmaker: the font's
// pages are drawn again (a spoilt one is written whole) and the viewer shows the font made.
TEST_F(MakerMenu, FontMakerMakesTheChosenFontAndShowsIt)
{
    DebugOutputCapture output;
    fs::path page = mTree.Path() / "res/font/manatee22-0.png";
    {
        std::ofstream spoil(page, std::ios::binary | std::ios::app);
        spoil << "spoilt";
    }
    fs::file_time_type before = WriteTime(page);
    ASSERT_NO_FATAL_FAILURE(StartUtilCommand("Font Maker"));
    ASSERT_NO_FATAL_FAILURE(ChooseFile("Font Maker", {"res/", "font/", "manatee22.fontmaker"}));
    ASSERT_TRUE(RunUntil(MAKER_STEPS, [] { return EditModeGetViewedAsset() != nullptr; }))
        << "no font shown\n" << output.Text();
    EXPECT_STREQ(AssetGetPath(EditModeGetViewedAsset()).CStr(), "res/font/manatee22nooutline.font");
    EXPECT_NE(WriteTime(page), before) << "the page was not drawn again";
    std::ifstream written(page, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.find("spoilt"), std::string::npos);
    EXPECT_FALSE(ImGuiWindowIsOpen("Font Maker")) << "an error was shown";
}

// A font whose outline takes many pieces is made a piece after each frame: the game goes on
// drawing, the Game Editor shows how far it got (shots/maker_font_progress.png), and closing the
// tools drops the font unwritten.
TEST_F(MakerMenu, AFontMadeInPiecesShowsHowFarItGotAndClosingTheToolsDropsIt)
{
    std::ofstream(mTree.Path() / "res/font/slow.fontmaker")
        << "<DefFontMaker><fontTypefaceName>DejaVu Sans</fontTypefaceName><fontPoints>8</fontPoints>"
           "<pFontLayers><generatedTextureFormat>ARGB8888</generatedTextureFormat>"
           "<generatedBorderSpace>32</generatedBorderSpace><generatedStrokeSize>32</generatedStrokeSize>"
           "</pFontLayers></DefFontMaker>\n";
    DebugOutputCapture output;
    ASSERT_NO_FATAL_FAILURE(StartUtilCommand("Font Maker"));
    ASSERT_NO_FATAL_FAILURE(ChooseFile("Font Maker", {"res/", "font/", "slow.fontmaker"}));
    ASSERT_TRUE(RunUntil(MAKER_STEPS, [] { return FontMakerGetProgress().rowsDone > 0; })) << output.Text();
    int rowsDone = FontMakerGetProgress().rowsDone;
    Idle(3);
    EXPECT_EQ(FontMakerGetProgress().phase, FONT_MAKER_OUTLINING);
    EXPECT_GT(FontMakerGetProgress().rowsDone, rowsDone) << "a piece after each frame";
    TestSaveShot("maker_font_progress");
    EditorWindowRunCommand(EDITOR_COMMAND_EXIT);
    ASSERT_FALSE(EditorWindowIsOpen());
    EXPECT_EQ(FontMakerGetProgress().phase, FONT_MAKER_IDLE);
    EXPECT_NE(output.Text().find("font maker: res/font/slow.fontmaker: stopped"), std::string::npos);
    Idle(3);
    EXPECT_FALSE(fs::exists(mTree.Path() / "res/font/slow-0.png"));
    EXPECT_FALSE(fs::exists(mTree.Path() / "res/font/slow.font.xml"));
    EXPECT_EQ(EditModeGetViewedAsset(), nullptr);
}

// A settings file beside the asset folders is refused to the user, who sees why and closes it.
TEST_F(MakerMenu, FontMakerShowsTheUserAFileItCannotTake)
{
    fs::copy_file(mTree.Path() / "res/font/manatee22.fontmaker", mTree.Path() / "stray.fontmaker");
    ASSERT_NO_FATAL_FAILURE(StartUtilCommand("Font Maker"));
    ASSERT_NO_FATAL_FAILURE(ChooseFile("Font Maker", {"stray.fontmaker"}));
    ASSERT_TRUE(RunUntil(20, [] { return ImGuiWindowIsOpen("Font Maker"); })) << "nothing was shown";
    ImGuiWindow* pPopup = FindImGuiWindow("Font Maker");
    ASSERT_TRUE(ClickInWindow("Font Maker", "OK", pPopup->Pos.x + 24.0f)) << "no error to close";
    EXPECT_FALSE(ImGuiWindowIsOpen("Font Maker"));
    EXPECT_EQ(EditModeGetViewedAsset(), nullptr);
}

// A settings file holding a value the reader refuses is one the menu's Font Maker does not read,
// as -make_font does not: no font is made or shown, the popup says so and the program's output
// names the file, line and field.
TEST_F(MakerMenu, FontMakerRefusesASettingsFileItsCommandRefuses)
{
    std::string text;
    {
        std::ifstream in(mTree.Path() / "res/font/manatee22.fontmaker", std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::string kTechnique = "<antiAliasTechnique>1</antiAliasTechnique>";
    size_t at = text.find(kTechnique);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, kTechnique.size(), "<antiAliasTechnique>smooth</antiAliasTechnique>");
    std::ofstream(mTree.Path() / "res/font/smooth.fontmaker", std::ios::binary) << text;

    DebugOutputCapture output;
    ASSERT_NO_FATAL_FAILURE(StartUtilCommand("Font Maker"));
    ASSERT_NO_FATAL_FAILURE(ChooseFile("Font Maker", {"res/", "font/", "smooth.fontmaker"}));
    ASSERT_NO_FATAL_FAILURE(CloseThePopup("Font Maker"));
    EXPECT_EQ(EditModeGetViewedAsset(), nullptr);
    EXPECT_FALSE(fs::exists(mTree.Path() / "res/font/smooth-0.png"));
    EXPECT_NE(output.Text().find("smooth.fontmaker(5): DefParse: failed to read 'antiAliasTechnique': smooth"),
              std::string::npos)
        << output.Text();
}

// Settings the font maker cannot draw (a border of -40 pixels, which ended the game on an
// assertion) are refused before anything is drawn: the popup shows the command's line, nothing is
// written, and the game plays on.
TEST_F(MakerMenu, FontMakerRefusesABorderItCannotDrawAndTheGamePlaysOn)
{
    fs::path settings = mTree.Path() / "res/font/manatee22.fontmaker";
    std::string text;
    {
        std::ifstream in(settings, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::string kBorder = "<generatedBorderSpace>4</generatedBorderSpace>";
    size_t at = text.find(kBorder);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, kBorder.size(), "<generatedBorderSpace>-40</generatedBorderSpace>");
    std::ofstream(settings, std::ios::binary) << text;
    fs::file_time_type page = WriteTime(mTree.Path() / "res/font/manatee22-0.png");

    DebugOutputCapture output;
    ASSERT_NO_FATAL_FAILURE(StartUtilCommand("Font Maker"));
    ASSERT_NO_FATAL_FAILURE(ChooseFile("Font Maker", {"res/", "font/", "manatee22.fontmaker"}));
    ASSERT_NO_FATAL_FAILURE(CloseThePopup("Font Maker"));
    EXPECT_NE(output.Text().find("font maker: res/font/manatee22.fontmaker: generatedBorderSpace -40 is outside 0..64 "
                                 "(layer 0)"),
              std::string::npos)
        << output.Text();
    EXPECT_EQ(WriteTime(mTree.Path() / "res/font/manatee22-0.png"), page);
    EXPECT_EQ(EditModeGetViewedAsset(), nullptr);
    ASSERT_NO_FATAL_FAILURE(PlayOnFromTheTitle());
}

// Up-to-date pages, made as scripts/play makes them before a start from the sources, stay as they
// are when the menu's Atlas Maker runs, also after the XPACK Maker compiled every asset afresh; a
// source changed after them rebuilds its own page group only.
TEST_F(MakerMenu, AtlasMakerLeavesUpToDatePagesAndRebuildsAChangedGroup)
{
    TestShellStop();
    std::string errors;
    ASSERT_EQ(TestShellRunTool({"-make_atlas", "all"}, &errors), 0) << errors;
    ASSERT_NO_FATAL_FAILURE(Restart({"gorb"}));
    ASSERT_NO_FATAL_FAILURE(RunToTheTitle());
    DebugOutputCapture output;
    ASSERT_NO_FATAL_FAILURE(StartUtilCommand("XPACK Maker"));
    // What it wrote is shown at the end. (The test clock stands still within a frame, so here the
    // pack takes a frame's piece whole.)
    ASSERT_TRUE(RunUntil(PACK_STEPS, [&] { return output.Text().find("CreateXPack: done.") != std::string::npos; }));
    ASSERT_TRUE(RunUntil(20, [] { return ImGuiWindowIsOpen("XPACK Maker"); })) << "the end was not shown";
    EXPECT_TRUE(XPackMakerGetResult().written);
    EXPECT_GT(XPackMakerGetResult().assets, 500);
    ImGuiWindow* pDone = FindImGuiWindow("XPACK Maker");
    // An auto-sized popup is measured, hidden, in its first frame and placed in the next.
    ASSERT_TRUE(RunUntil(20, [pDone] { return !pDone->Hidden; }));
    ASSERT_TRUE(ClickInWindow("XPACK Maker", "OK", pDone->Pos.x + 24.0f)) << "no message to close";
    EXPECT_FALSE(ImGuiWindowIsOpen("XPACK Maker"));
    std::map<std::string, fs::file_time_type> made = AtlasPageTimes(mTree.Path());
    ASSERT_EQ(made.size(), 8u) << "four page images and their compiled textures";

    ASSERT_NO_FATAL_FAILURE(MakeAtlasFromTheMenu(
        &output, "The atlas of res/atlas/game.atlasmaker was up to date: nothing was written."));
    EXPECT_EQ(output.Text().find("rebuilding page"), std::string::npos) << output.Text();
    EXPECT_EQ(AtlasPageTimes(mTree.Path()), made) << "an up-to-date page was written again";

    // A picture of the backgrounds drawn anew: its group's pages and their compiled textures (whose
    // key follows the page's bytes) are written again, the other groups' stay as they were.
    ProgramTree::WriteNoisePicture(mTree.Path() / "res/backgrounds/woods/leaf_m2.png", 64);
    ASSERT_NO_FATAL_FAILURE(MakeAtlasFromTheMenu(
        &output, "Made the atlas of res/atlas/game.atlasmaker: 1 page group of 4 made anew, on 1 page."));
    EXPECT_NE(output.Text().find("rebuilding page"), std::string::npos) << output.Text();
    std::map<std::string, fs::file_time_type> remade = AtlasPageTimes(mTree.Path());
    ASSERT_EQ(remade.size(), made.size());
    for (const auto& [path, time] : made)
    {
        SCOPED_TRACE(path);
        EXPECT_EQ(remade[path] != time, path.find("game-backgrounds-") != std::string::npos);
    }
}

// From the sources the menu's XPACK Maker reads them as -make_pack does: a particle holding a
// value the reader refuses ("12x5" for a number) fails the pack, which is not written, and the
// popup says so. The game plays on as it did, the particle read with the value's default.
TEST_F(MakerMenu, TheXPackMakerRefusesAValueItsCommandRefusesAndTheGamePlaysOn)
{
    ASSERT_NO_FATAL_FAILURE(RefuseAParticlesCount("res/shield_drop.particle"));

    DebugOutputCapture output;
    ASSERT_NO_FATAL_FAILURE(MakeThePackFromTheMenu(&output));
    EXPECT_FALSE(XPackMakerGetResult().written);
    EXPECT_NE(output.Text().find("Can't pack asset that failed to load: 'res/shield_drop.particle'"), std::string::npos)
        << output.Text();
    EXPECT_NE(output.Text().find("shield_drop.particle(5): DefParse: failed to read 'min': 12x5"), std::string::npos);
    EXPECT_FALSE(fs::exists(mTree.Path() / "xbin/Gorb.xpack"));
    ASSERT_NO_FATAL_FAILURE(CloseThePopup("Error"));

    XAsset* pDrop = AssetPtrFromPath("res/shield_drop.particle", ASSET_TYPE_PARTICLE);
    AssetGetPtr(pDrop);
    EXPECT_NE(pDrop->assetLocation, ASSET_LOCATION_FAILURE);
    ASSERT_NO_FATAL_FAILURE(PlayOnFromTheTitle());
}

// A definition naming an asset the sources lack (a crate's marker set naming a structure by a
// misspelt name) fails the menu's pack as it fails -make_pack: no pack, and the popup says what
// named what.
TEST_F(MakerMenu, TheXPackMakerRefusesADefinitionNamingAnAssetThePackWouldLack)
{
    fs::path markerSet = mTree.Path() / "res/first.markerset.xml";
    std::string text;
    {
        std::ifstream file(markerSet, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    size_t at = text.find("first.structure");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, strlen("first.structure"), "frist.structure");
    std::ofstream(markerSet, std::ios::binary) << text;

    DebugOutputCapture output;
    KeptPopups popups;
    ASSERT_NO_FATAL_FAILURE(MakeThePackFromTheMenu(&output));
    EXPECT_FALSE(XPackMakerGetResult().written);
    EXPECT_EQ(XPackMakerGetResult().failure, "res/first.markerset names res/frist.structure, which the pack lacks");
    EXPECT_NE(output.Text().find("Can't make xpack file: res/first.markerset names res/frist.structure, which the pack "
                                 "lacks\nCreateXPack: failed.\n"),
              std::string::npos)
        << output.Text();
    EXPECT_EQ(output.Text().find("CreateXPack: done."), std::string::npos);
    EXPECT_FALSE(fs::exists(mTree.Path() / "xbin/Gorb.xpack"));
    ASSERT_NO_FATAL_FAILURE(CloseThePopup("Error"));
    EXPECT_EQ(popups.mTexts, std::vector<std::string>{"Error: Can't make xpack file:\nres/first.markerset names "
                                                      "res/frist.structure, which the pack lacks."});
}

// A particle the Particle Viewer shows, read by the game with a refused value's default, is held
// while it is shown: the menu's XPACK Maker refuses it all the same, as -make_pack does, and the
// viewer goes on showing it.
TEST_F(MakerMenu, TheXPackMakerRefusesASourceTheViewerHoldsWithADefault)
{
    ASSERT_NO_FATAL_FAILURE(RefuseAParticlesCount("res/particle/barrel_breaking.particle"));
    DebugOutputCapture output;
    ASSERT_NO_FATAL_FAILURE(StartUtilCommand("Particle Viewer"));
    ASSERT_NO_FATAL_FAILURE(ChooseFile("Particle Viewer", {"res/", "particle/", "barrel_breaking.particle"}));
    ASSERT_TRUE(RunUntil(20, [] { return EditModeGetViewedAsset() != nullptr; })) << output.Text();
    XAsset* pDrop = EditModeGetViewedAsset();
    ASSERT_STREQ(AssetGetPath(pDrop).CStr(), "res/particle/barrel_breaking.particle");
    ASSERT_GT(pDrop->lockCount, 0) << "the viewer holds what it shows";

    KeptPopups popups;
    ASSERT_NO_FATAL_FAILURE(MakeThePackFromTheMenu(&output));
    EXPECT_FALSE(XPackMakerGetResult().written);
    EXPECT_NE(output.Text().find("Can't pack asset read with defaults for values its source refuses: "
                                 "'res/particle/barrel_breaking.particle'"),
              std::string::npos)
        << output.Text();
    EXPECT_FALSE(fs::exists(mTree.Path() / "xbin/Gorb.xpack"));
    ASSERT_NO_FATAL_FAILURE(CloseThePopup("Error"));
    EXPECT_EQ(popups.mTexts, std::vector<std::string>{"Error: Can't make xpack file: res/particle/barrel_breaking.particle "
                                                      "does not read; the program's output says why."});
    EXPECT_EQ(EditModeGetViewedAsset(), pDrop);
    EXPECT_NE(pDrop->assetLocation, ASSET_LOCATION_FAILURE);
}

// In pack mode (a folder holding only the pack, made here by the menu's XPACK Maker) each maker
// of the menu refuses with its command's line, asks for no file and starts nothing; the game then
// plays on from its pack.
TEST_F(MakerMenu, InPackModeEachMakerRefusesWithItsCommandsLineAndTheGamePlaysOn)
{
    DebugOutputCapture output;
    ASSERT_NO_FATAL_FAILURE(MakeThePackFromTheMenu(&output));
    ASSERT_TRUE(XPackMakerGetResult().written) << output.Text();
    TestShellStop();
    fs::path packed = mTree.Path() / "packed";
    fs::create_directories(packed);
    fs::copy_file(mTree.Path() / "xbin/Gorb.xpack", packed / "Gorb.xpack");
    fs::current_path(packed);
    ASSERT_NO_FATAL_FAILURE(Restart({"gorb"}));
    ASSERT_NO_FATAL_FAILURE(RunToTheTitle());
    ASSERT_FALSE(gCompilingMode);

    for (const char* tool : {"Font Maker", "Atlas Maker", "XPACK Maker"})
    {
        SCOPED_TRACE(tool);
        output.Clear();
        ASSERT_NO_FATAL_FAILURE(StartUtilCommand(tool));
        ASSERT_TRUE(RunUntil(20, [tool] { return ImGuiWindowIsOpen(tool); })) << "nothing was shown";
        EXPECT_EQ(FindImGuiChild(FindImGuiWindow(tool), "##files"), nullptr) << "a file was asked for";
        EXPECT_NE(output.Text().find(std::string(tool) + ": Content is made from the sources: remove Gorb.xpack from "
                                                         "the working folder first"),
                  std::string::npos)
            << output.Text();
        EXPECT_EQ(XPackMakerGetProgress().phase, XPACK_MAKER_IDLE);
        ASSERT_NO_FATAL_FAILURE(CloseThePopup(tool));
    }
    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(packed))
        files.push_back(entry.path().lexically_relative(packed).string());
    EXPECT_EQ(files, std::vector<std::string>{"Gorb.xpack"});
    ASSERT_NO_FATAL_FAILURE(PlayOnFromTheTitle());
}

// A question open when the pack ends (the layout editor's "Asset Modified" on Exit, say) keeps
// its place and takes its answer; what the pack wrote is shown after it.
TEST_F(MakerMenu, TheXPackMakersEndWaitsForTheQuestionOpenThen)
{
    DebugOutputCapture output;
    ASSERT_NO_FATAL_FAILURE(OpenGameEditor());
    std::vector<ToolUiAnswer> answers;
    ToolUiGet()->AskYesNoCancel("Asset Modified", "Save the changes?",
                                [&answers](ToolUiAnswer answer) { answers.push_back(answer); });
    EditorWindowRunCommand(EDITOR_COMMAND_XPACK_MAKER);
    ASSERT_TRUE(RunUntil(PACK_STEPS, [&] { return output.Text().find("CreateXPack: done.") != std::string::npos; }));
    Idle(5);
    EXPECT_FALSE(ImGuiWindowIsOpen("XPACK Maker")) << "the end was shown over the question";
    ImGuiWindow* pQuestion = FindImGuiWindow("Asset Modified");
    ASSERT_TRUE(pQuestion != nullptr && pQuestion->Active) << "the question was replaced";
    ASSERT_TRUE(ClickInWindow("Asset Modified", "Yes", pQuestion->Pos.x + 24.0f)) << "no Yes to press";
    ASSERT_TRUE(RunUntil(20, [&answers] { return !answers.empty(); })) << "the answer was lost";
    EXPECT_EQ(answers, std::vector<ToolUiAnswer>{TOOLUI_YES});

    ASSERT_TRUE(RunUntil(20, [] { return ImGuiWindowIsOpen("XPACK Maker"); })) << "the end was not shown";
    EXPECT_TRUE(XPackMakerGetResult().written);
    ImGuiWindow* pDone = FindImGuiWindow("XPACK Maker");
    ASSERT_TRUE(RunUntil(20, [pDone] { return !pDone->Hidden; }));
    ASSERT_TRUE(ClickInWindow("XPACK Maker", "OK", pDone->Pos.x + 24.0f)) << "no message to close";
    EXPECT_FALSE(ImGuiWindowIsOpen("XPACK Maker"));
}

}   // namespace
