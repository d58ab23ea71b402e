#include "Windows/EditorWindow.h"

#include "Editor/EditMode.h"
#include "Editor/EditorControls.h"
#include "Editor/EditorViewer.h"
#include "Editor/ToolLayout.h"
#include "Editor/ToolUi.h"
#include "Editor/XPackMaker.h"
#include "render/Flanim.h"
#include "render/Structure.h"
#include "render/Particle.h"
#include "Windows/WindowsApp.h"
#include "app/AppInterface.h"
#include "core/XPlatform.h"
#include "core/XFileReplace.h"
#include "data/AssetCatalog.h"
#include "data/AssetSource.h"
#include "data/AssetTree.h"
#include "data/AssetType.h"
#include "import/TextureImport.h"
#include "render/TextureFormat.h"
#include "data/AssetUtil.h"
#include "data/FontSchema.h"
#include "support/AssetFixture.h"
#include "support/ChildRun.h"
#include "support/DebugOutputCapture.h"
#include "support/MakerSettingsCases.h"
#include "support/ScratchFolder.h"
#include "support/ScriptedToolUi.h"
#include "support/Shots.h"
#include "support/SourceForm.h"
#include "support/TestShell.h"

#include "WinUser.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace
{

// A press and release at a point of the client area, with frames around it as a hand gives them:
// ImGui settles what it hovers a frame after a button came up, a menu item acts on the release, and
// what it starts runs from the loop after that frame.
void ClickAt(int x, int y)
{
    ASSERT_TRUE(TestShellWarpTo(x, y));
    TestShellRunSteps(1);
    TestShellRunSteps(1);
    ASSERT_TRUE(TestShellClick(x, y));
    for (int frame = 0; frame < 3; frame++)
        TestShellRunSteps(1);
}

class EditorWindowTest : public ShellWindowTest
{
protected:
    void Open()
    {
        TestShellRunSteps(1);
        TestShellPressKey(VK_F11);
        TestShellRunSteps(1);
        ASSERT_TRUE(EditorWindowIsOpen());
        // ImGui knows its windows' places from its first frame on.
        TestShellRunSteps(1);
    }

    int Presses(int type) const
    {
        return (int)std::count_if(mApp.mInputs.begin(), mApp.mInputs.end(),
                                  [type](const InputData& input) { return input.mType == type; });
    }
};

TEST_F(EditorWindowTest, F11OpensTheGameEditorOverTheGameAndClosesIt)
{
    Open();
    ImGuiWindow* pWindow = ImGui::FindWindowByName("Game Editor");
    ASSERT_NE(pWindow, nullptr);
    RectF expected = ToolLayoutRect(TOOL_LAYOUT_GAME_EDITOR, RectF{0, 0, 1024, 768});
    EXPECT_FLOAT_EQ(pWindow->Pos.x, expected.x0);
    EXPECT_FLOAT_EQ(pWindow->Pos.y, expected.y0);
    EXPECT_FLOAT_EQ(pWindow->Pos.x + pWindow->Size.x, expected.x1);
    EXPECT_FLOAT_EQ(pWindow->Pos.y + pWindow->Size.y, expected.y1);
    EXPECT_TRUE(pWindow->Flags & ImGuiWindowFlags_MenuBar);

    // Drawn over the game: the window's title bar differs from the game's frame beside it.
    std::vector<uint8_t> rgb;
    int width = 0, height = 0;
    ASSERT_TRUE(TestReadWindow(&rgb, &width, &height));
    auto pixel = [&](int x, int y) { return std::string((const char*)&rgb[((size_t)y * width + x) * 3], 3); };
    int titleY = (int)pWindow->Pos.y + 5;
    EXPECT_NE(pixel((int)pWindow->Pos.x + 100, titleY), pixel((int)pWindow->Pos.x - 100, titleY));
    TestSaveShot("editor_window");

    TestShellPressKey(VK_F11);
    TestShellRunSteps(1);
    EXPECT_FALSE(EditorWindowIsOpen());
    EXPECT_EQ(ImGui::GetCurrentContext(), nullptr);
}

// While a popup or a field has the keyboard the tools take the keys, but Alt+F4 still closes the
// game, as the system's close does; F4 alone stays the tools'.
TEST_F(EditorWindowTest, AltF4ClosesTheGameWhileTheToolsHaveTheKeyboard)
{
    const struct
    {
        const char* label;
        std::function<void()> show;
    } kCases[] = {
        {"a file box", [] { ToolUiGet()->PickOpenFile("Font Maker", {}, "", [](const std::string&) {}); }},
        {"a save box's name field",
         [] { ToolUiGet()->PickSaveFile("Save Particle As", {}, "/tmp/torch.particle", [](const std::string&) {}); }},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.label);
        if (gMainWindow == nullptr)
        {
            ASSERT_TRUE(TestShellStart(&mApp, {"gorb"}));
        }
        Open();
        c.show();
        for (int frame = 0; frame < 3; frame++)
            TestShellRunSteps(1);
        ASSERT_TRUE(ImGui::GetIO().WantCaptureKeyboard);
        PostMessageW(gMainWindow, WM_SYSKEYDOWN, (WPARAM)VK_F4, 1);
        TestShellRunSteps(1);
        ASSERT_NE(gMainWindow, nullptr);
        PostMessageW(gMainWindow, WM_SYSKEYDOWN, (WPARAM)VK_F4, 1 | KF_ALTDOWN_BIT);
        TestShellRunSteps(1);
        EXPECT_EQ(gMainWindow, nullptr);
        TestShellStop();
    }
}

TEST_F(EditorWindowTest, ThePointerOverTheWindowGoesToTheToolsAndElsewhereToTheGame)
{
    Open();
    ImGuiWindow* pWindow = ImGui::FindWindowByName("Game Editor");
    ASSERT_NE(pWindow, nullptr);
    // Inside the window, below its menu bar.
    int insideX = (int)(pWindow->Pos.x + pWindow->Size.x / 2), insideY = (int)(pWindow->Pos.y + pWindow->Size.y - 20);
    ClickAt(insideX, insideY);
    EXPECT_EQ(Presses(INPUT_LBUTTON_DOWN), 0);
    ClickAt(100, 300);
    EXPECT_EQ(Presses(INPUT_LBUTTON_DOWN), 1);

    // Closed, the window takes nothing.
    EditorWindowRunCommand(EDITOR_COMMAND_EXIT);
    ASSERT_FALSE(EditorWindowIsOpen());
    ClickAt(insideX, insideY);
    EXPECT_EQ(Presses(INPUT_LBUTTON_DOWN), 2);
}

TEST_F(EditorWindowTest, TheMenuBarsExitClosesTheWindowFromTheLoop)
{
    Open();
    ImGuiWindow* pWindow = ImGui::FindWindowByName("Game Editor");
    ASSERT_NE(pWindow, nullptr);
    ImRect bar = pWindow->MenuBarRect();
    // "File" is the bar's first item; "Exit" the second line of the menu under it, after "Save".
    int fileX = (int)bar.Min.x + 16, fileY = (int)((bar.Min.y + bar.Max.y) / 2);
    ClickAt(fileX, fileY);
    ASSERT_TRUE(EditorWindowIsOpen());
    ImGuiContext& g = *ImGui::GetCurrentContext();
    ClickAt(fileX, (int)(bar.Max.y + 14 + g.FontSize + g.Style.ItemSpacing.y));
    EXPECT_FALSE(EditorWindowIsOpen());
    EXPECT_EQ(Presses(INPUT_LBUTTON_DOWN), 0);
}

// The tools over a tree of their own, the engine's assets and no content: a pack holds the tree it is
// made in while under way, which the repository's, where the other tests start, must not be.
class EditorWindowPackTest : public EditorWindowTest
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(mTree.Path() / "res");
        std::filesystem::path repository = std::filesystem::path(TEST_DATA_DIR).parent_path().parent_path().parent_path();
        std::filesystem::copy(repository / "sys", mTree.Path() / "sys", std::filesystem::copy_options::recursive);
        mPreviousFolder = std::filesystem::current_path();
        std::filesystem::current_path(mTree.Path());
        EditorWindowTest::SetUp();
    }

    void TearDown() override
    {
        EditorWindowTest::TearDown();
        std::filesystem::current_path(mPreviousFolder);
    }

    ScratchFolder mTree{"pack-tree"};
    std::filesystem::path mPreviousFolder;
};

// The menu's XPACK Maker only starts the pack: the pieces come after the frames, which go on
// drawing, and closing the tools drops it unwritten.
TEST_F(EditorWindowPackTest, TheXPackMakerStartsThePackAndClosingTheToolsStopsIt)
{
    Open();
    DebugOutputCapture output;
    std::filesystem::file_time_type before = std::filesystem::file_time_type::min();
    std::error_code error;
    if (std::filesystem::exists(XPackMakerPackPath().CStr(), error))
        before = std::filesystem::last_write_time(XPackMakerPackPath().CStr(), error);
    EditorWindowRunCommand(EDITOR_COMMAND_XPACK_MAKER);
    EXPECT_EQ(XPackMakerGetProgress().phase, XPACK_MAKER_SCANNING);
    EXPECT_EQ(output.Text().find("CreateXPack:"), std::string::npos) << output.Text();
    TestShellRunSteps(1);
    EXPECT_EQ(output.Text().find("CreateXPack: done."), std::string::npos);
    EditorWindowRunCommand(EDITOR_COMMAND_EXIT);
    EXPECT_FALSE(EditorWindowIsOpen());
    EXPECT_EQ(XPackMakerGetProgress().phase, XPACK_MAKER_IDLE);
    EXPECT_NE(output.Text().find("CreateXPack: stopped."), std::string::npos);
    TestShellRunSteps(2);
    EXPECT_EQ(output.Text().find("CreateXPack: done."), std::string::npos);
    if (std::filesystem::exists(XPackMakerPackPath().CStr(), error))
    {
        EXPECT_EQ(std::filesystem::last_write_time(XPackMakerPackPath().CStr(), error), before);
    }
}

// The piece a frame posted finds the pack stopped before it runs: it writes nothing and shows
// no end, neither a failure nor the end of an earlier pack.
TEST_F(EditorWindowPackTest, APieceLeftFromAStoppedPackShowsNothing)
{
    Open();
    ScriptedToolUi toolUi;
    DebugOutputCapture output;
    EditorWindowRunCommand(EDITOR_COMMAND_XPACK_MAKER);
    TestShellRunSteps(1);
    XPackMakerStop();
    TestShellRunSteps(2);
    EXPECT_EQ(toolUi.mAsked, std::vector<std::string>{});
    EXPECT_EQ(output.Text().find("CreateXPack: done."), std::string::npos);
}

TEST_F(EditorWindowTest, TheToolBackgroundImageIsTheChosenPicturesTexture)
{
    ScriptedToolUi toolUi;
    std::string root = std::string(AssetSourceGetWorkingDirectory()) + "/";
    toolUi.mFiles = {root + "res/ui/check.png"};
    EditorWindowRunCommand(EDITOR_COMMAND_TOOL_BACKGROUND_IMAGE);
    ASSERT_EQ(toolUi.mLastFilters.size(), 2u);
    EXPECT_EQ(toolUi.mLastFilters[0].patterns, "*.jpg;*.png");
    EXPECT_EQ(toolUi.mLastFilters[1].patterns, "*.*");
    XAsset* pImage = EditorGetToolBackgroundImage();
    ASSERT_NE(pImage, nullptr);
    EXPECT_STREQ(AssetGetPath(pImage).CStr(), "res/ui/check.texture");
    EXPECT_EQ(pImage->assetType, ASSET_TYPE_TEXTURE);
}

// Each file box offers its own type first, named as the tool calls it, then every file.
TEST_F(EditorWindowTest, EachFileBoxNamesItsTypeFirst)
{
    const struct
    {
        const char* label;
        int command;
        const char* name;
        const char* patterns;
    } kCases[] = {
        {"font maker", EDITOR_COMMAND_FONT_MAKER, "FontMaker (*.fontmaker)", "*.fontmaker"},
        {"atlas maker", EDITOR_COMMAND_ATLAS_MAKER, "AtlasMaker (*.atlasmaker)", "*.atlasmaker"},
        {"flanim viewer", EDITOR_COMMAND_FLANIM_VIEWER, "Flanim (*.flanim, *.anim.xml)", "*.flanim;*.anim.xml"},
        {"particle viewer", EDITOR_COMMAND_PARTICLE_VIEWER, "Particle (*.particle)", "*.particle"},
        {"background image", EDITOR_COMMAND_TOOL_BACKGROUND_IMAGE, "Image (*.jpg, *.png)", "*.jpg;*.png"},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.label);
        // No file is chosen: the box is dismissed.
        ScriptedToolUi toolUi;
        EditorWindowRunCommand(c.command);
        ASSERT_EQ(toolUi.mLastFilters.size(), 2u);
        EXPECT_EQ(toolUi.mLastFilters[0].label, c.name);
        EXPECT_EQ(toolUi.mLastFilters[0].patterns, c.patterns);
        EXPECT_EQ(toolUi.mLastFilters[1].label, "All Files (*.*)");
    }
}

TEST_F(EditorWindowTest, LoadingAChosenFileAnswersItsAssetOrNullForNoAssetType)
{
    std::string root = std::string(AssetSourceGetWorkingDirectory()) + "/";
    const struct
    {
        const char* label;
        std::string file;
        const char* assetPath;   // null: no asset
        int32_t assetType;
    } kCases[] = {
        {"picture", root + "res/ui/check.png", "res/ui/check.texture", ASSET_TYPE_TEXTURE},
        {"flanim source", root + "res/monster/wizard/wizard.anim.xml", "res/monster/wizard/wizard.flanim",
         ASSET_TYPE_FLANIM},
        {"text of no type", root + "README.md", nullptr, 0},
        {"unknown extension", root + "res/ui/notes.unknownkind", nullptr, 0},
    };
    for (const auto& test : kCases)
    {
        SCOPED_TRACE(test.label);
        XAsset* pAsset = EditorLoadAsset(test.file.c_str());
        if (test.assetPath == nullptr)
        {
            EXPECT_EQ(pAsset, nullptr);
            continue;
        }
        ASSERT_NE(pAsset, nullptr);
        EXPECT_STREQ(AssetGetPath(pAsset).CStr(), test.assetPath);
        EXPECT_EQ(pAsset->assetType, test.assetType);
    }
}

TEST_F(EditorWindowTest, ViewersRestartTheGameUnderTheEditModeWhichStaysAndKeepsTheGamesPack)
{
    ScriptedToolUi toolUi;
    std::string root = std::string(AssetSourceGetWorkingDirectory()) + "/";
    TestShellRunSteps(1);
    // A file the viewer cannot show changes nothing.
    toolUi.mFiles = {root + "res/ui/check.png"};
    EditorWindowRunCommand(EDITOR_COMMAND_FLANIM_VIEWER);
    EXPECT_EQ(gAppInterface, &mApp);
    ASSERT_EQ(toolUi.mAsked.size(), 2u);
    EXPECT_EQ(toolUi.mAsked[1].rfind("Viewer: ", 0), 0u);

    toolUi.mFiles = {root + "res/monster/wizard/wizard.anim.xml"};
    EditorWindowRunCommand(EDITOR_COMMAND_FLANIM_VIEWER);
    EXPECT_EQ(gAppInterface, &gAppInterfaceEditMode);
    // Until the game restarts at the next frame, nothing reaches the game's application again.
    int updates = mApp.mUpdates;
    size_t inputs = mApp.mInputs.size();
    TestShellPressKey('A', 'a');
    TestShellRunSteps(3);
    EXPECT_EQ(mApp.mUpdates, updates);
    EXPECT_EQ(mApp.mInputs.size(), inputs);
    ASSERT_NE(EditModeGetViewedAsset(), nullptr);
    EXPECT_STREQ(AssetGetPath(EditModeGetViewedAsset()).CStr(), "res/monster/wizard/wizard.flanim");
    EXPECT_EQ(EditorControlsGetMode(), EDITOR_CONTROLS_PREVIEW_2D);
    EXPECT_EQ(FlanimGetDataArray()->mUsedCount, 1);
    TestSaveShot("view_flanim");

    toolUi.mFiles = {root + "res/particle/torch.particle"};
    EditorWindowRunCommand(EDITOR_COMMAND_PARTICLE_VIEWER);
    TestShellRunSteps(2);
    EXPECT_EQ(gAppInterface, &gAppInterfaceEditMode);
    EXPECT_STREQ(AssetGetPath(EditModeGetViewedAsset()).CStr(), "res/particle/torch.particle");
    EXPECT_EQ(FlanimGetDataArray()->mUsedCount, 0);
    EXPECT_EQ(ParticleGetDataArray()->mUsedCount, 1);
    // The pack maker still writes the game's pack.
    std::string packPath = XPackMakerPackPath().CStr();
    EXPECT_NE(packPath.find(std::string("xbin/") + mApp.mPackFile), std::string::npos) << packPath;
    TestSaveShot("view_particle");
}

TEST_F(EditorWindowTest, AViewedStructureStandsAloneUnderTheOrbitCamera)
{
    TestShellRunSteps(1);
    XAsset* pArrow = AssetPtrFromPath(kEditModeArrowStructure, ASSET_TYPE_STRUCTURE);
    ASSERT_TRUE(EditModeViewAsset(pArrow));
    TestShellRunSteps(2);
    EXPECT_EQ(EditorControlsGetMode(), EDITOR_CONTROLS_ORBIT);
    ASSERT_EQ(StructureGetDataArray()->mUsedCount, 1);
    Structure* pStructure = nullptr;
    ASSERT_TRUE(IterateNext(StructureGetDataArray(), &pStructure));
    EXPECT_EQ(pStructure->assetStructure, pArrow);
    EXPECT_NE(pArrow->assetLocation, ASSET_LOCATION_FAILURE);
    // Drawn, not hidden under the viewer's background: the middle of the view is not all one colour.
    std::vector<uint8_t> rgb;
    int width = 0, height = 0;
    ASSERT_TRUE(TestReadWindow(&rgb, &width, &height));
    int differing = 0;
    for (int y = height / 4; y < height * 3 / 4; y += 4)
    {
        for (int x = width / 4; x < width * 3 / 4; x += 4)
            differing += memcmp(&rgb[((size_t)y * width + x) * 3], &rgb[0], 3) != 0 ? 1 : 0;
    }
    EXPECT_GT(differing, 20);
    TestSaveShot("view_structure");
}

TEST_F(EditorWindowTest, AViewedFontShowsItsSampleBlackOnWhiteOverWhiteOnBlack)
{
    TestShellRunSteps(1);
    ASSERT_TRUE(EditModeViewAsset(AssetPtrFromPath(kEditorViewerFont, ASSET_TYPE_FONT)));
    TestShellRunSteps(2);
    EXPECT_EQ(EditorControlsGetMode(), EDITOR_CONTROLS_PREVIEW_2D);
    EXPECT_EQ(FlanimGetDataArray()->mUsedCount + ParticleGetDataArray()->mUsedCount, 0);
    std::vector<uint8_t> rgb;
    int width = 0, height = 0;
    ASSERT_TRUE(TestReadWindow(&rgb, &width, &height));
    // Counts of light and dark pixels in each band, sampled.
    auto count = [&](int y0, int y1, bool light) {
        int n = 0;
        for (int y = y0; y < y1; y += 2)
        {
            for (int x = 0; x < 800 * width / 1024; x += 2)
            {
                const uint8_t* p = &rgb[((size_t)y * width + x) * 3];
                n += (light ? p[0] > 200 && p[1] > 200 && p[2] > 200 : p[0] < 50 && p[1] < 50 && p[2] < 50) ? 1 : 0;
            }
        }
        return n;
    };
    int band = 200 * height / 768;
    int lightTop = count(0, band, true), darkTop = count(0, band, false);
    int lightBottom = count(band, 2 * band, true), darkBottom = count(band, 2 * band, false);
    // Mostly white with black writing, then mostly black with white writing.
    EXPECT_GT(lightTop, 10 * darkTop);
    EXPECT_GT(darkTop, 50);
    EXPECT_GT(darkBottom, 10 * lightBottom);
    EXPECT_GT(lightBottom, 50);
    TestSaveShot("view_font");
}

// The tools' popups over the game, on either back end (the argument that picks it).
class EditorPopupTest : public testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        if (getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs a display";
        std::vector<const char*> arguments = {"gorb"};
        if (GetParam()[0] != 0)
            arguments.push_back(GetParam());
        ASSERT_TRUE(TestShellStart(&mApp, arguments));
        TestShellRunSteps(1);
        TestShellPressKey(VK_F11);
        TestShellRunSteps(1);
        ASSERT_TRUE(EditorWindowIsOpen());
    }

    void TearDown() override
    {
        ToolUiDispose();
        TestShellStop();
    }

    // Frames enough for a popup that fits itself to its text to open and settle.
    void Settle()
    {
        for (int frame = 0; frame < 4; frame++)
            TestShellRunSteps(1);
    }

    // The popup drawn whole inside the window, its margin kept on every side: its lines wrapped
    // rather than cut at its edge, its own colour just inside each side edge and the dimmed game
    // just outside, and no text in the padding along its right edge (left of a scroll bar), where
    // a line cut at the edge runs on.
    void ExpectInsideTheWindow(const ImGuiWindow* pPopup)
    {
        RectF rect = {pPopup->Pos.x, pPopup->Pos.y, pPopup->Pos.x + pPopup->Size.x, pPopup->Pos.y + pPopup->Size.y};
        EXPECT_GE(rect.x0, TOOL_UI_POPUP_MARGIN);
        EXPECT_GE(rect.y0, TOOL_UI_POPUP_MARGIN);
        EXPECT_LE(rect.x1, 1024.0f - TOOL_UI_POPUP_MARGIN);
        EXPECT_LE(rect.y1, 768.0f - TOOL_UI_POPUP_MARGIN);
        EXPECT_LE(pPopup->ContentSize.x, pPopup->WorkRect.GetWidth() + 1.0f);
        EXPECT_FALSE(pPopup->ScrollbarX);
        std::vector<uint8_t> rgb;
        int width = 0, height = 0;
        ASSERT_TRUE(TestReadWindow(&rgb, &width, &height));
        auto pixel = [&](float x, float y) {
            int px = std::clamp((int)x, 0, width - 1), py = std::clamp((int)y, 0, height - 1);
            return std::string((const char*)&rgb[((size_t)py * width + px) * 3], 3);
        };
        // Sampled half way down: a popup as tall as the window lies over the Game Editor's window
        // lower down, which shows through its background.
        const float inner = pPopup->InnerRect.Max.x;
        const float middle = (rect.y0 + rect.y1) / 2;
        const std::string background = pixel(inner - 4, middle);
        EXPECT_EQ(pixel(rect.x0 + 3, middle), background);
        EXPECT_NE(pixel(rect.x0 - 3, middle), background);
        EXPECT_NE(pixel(rect.x1 + 2, middle), background);
        int stray = 0;
        for (float y = rect.y0 + pPopup->TitleBarHeight() + 1; y < rect.y1 - 3; y++)
        {
            for (float x = inner - 6; x < inner - 1; x++)
                stray += pixel(x, y) != background;
        }
        EXPECT_EQ(stray, 0);
    }

    // A row of the file box's list (0 is "../") clicked as a hand clicks it.
    void ClickFileRow(const ImGuiWindow* pPopup, int row)
    {
        const ImGuiWindow* pList = nullptr;
        for (const ImGuiWindow* pWindow : ImGui::GetCurrentContext()->Windows)
        {
            if (pWindow->ParentWindow == pPopup && (pWindow->Flags & ImGuiWindowFlags_ChildWindow) != 0)
                pList = pWindow;
        }
        ASSERT_NE(pList, nullptr) << "the file box has no list";
        const ImGuiStyle& style = ImGui::GetStyle();
        float fontSize = ImGui::GetFontSize();
        float y = pList->Pos.y + style.WindowPadding.y + (fontSize + style.ItemSpacing.y) * (float)row + fontSize / 2;
        ClickAt((int)pList->Pos.x + 40, (int)y);
    }

    RecordingApp mApp;
};

// Every kind of popup, with a text far wider than the window or lines and rows far more than it
// holds, is drawn whole inside it: centred, no wider nor taller than the window, its text wrapped
// rather than cut. The menu's Atlas Maker shows its refusal under the title of its file box, which
// was open before at another size.
TEST_P(EditorPopupTest, EveryPopupKeepsItsTextInsideTheWindow)
{
    const std::string refusal = "Atlas Maker: res/atlas/game.atlasmaker: pFileMatch '!99999' of page 'ui' gives "
                                "back no size: '!' takes a whole number of pixels from 1 to the page's 2048";
    std::string deep = "/tmp";
    for (int i = 0; i < 12; i++)
        deep += "/a-folder-of-a-long-name-" + std::to_string(i);
    const std::string word(300, 'w');
    std::string lines;
    std::vector<std::string> rows;
    std::vector<std::string> wideRows;
    for (int i = 0; i < 200; i++)
    {
        lines += "line " + std::to_string(i) + " of a message longer than the window is tall\n";
        rows.push_back("row " + std::to_string(i) + " of a list longer than the window is tall");
        wideRows.push_back("row " + std::to_string(i) + ": " + refusal);
    }
    const struct
    {
        const char* label;
        const char* title;
        std::function<void()> show;
    } kCases[] = {
        {"the atlas maker's refusal after its file box", "Atlas Maker",
         [&] {
             ToolUiGet()->PickOpenFile("Atlas Maker", {{"AtlasMaker (*.atlasmaker)", "*.atlasmaker"}}, "",
                                       [](const std::string&) {});
             Settle();
             ToolUiGet()->ShowError("Atlas Maker", refusal.c_str());
         }},
        {"a failure with its reason", "Can't save",
         [&] { ToolUiShowFailure("Can't save", ("Can't save " + deep + "/torch.particle").c_str(), refusal.c_str()); }},
        {"a question", "Asset Modified",
         [&] { ToolUiGet()->AskYesNoCancel("Asset Modified", (refusal + " " + refusal).c_str(), [](ToolUiAnswer) {}); }},
        {"a word longer than a line", "Viewer", [&] { ToolUiGet()->ShowMessage("Viewer", word.c_str()); }},
        {"a file box in a deep folder", "Particle In-game Editor",
         [&] { ToolUiGet()->PickOpenFile("Particle In-game Editor", {}, deep, [](const std::string&) {}); }},
        {"a save box in a deep folder", "Save Particle As",
         [&] { ToolUiGet()->PickSaveFile("Save Particle As", {}, deep + "/torch.particle", [](const std::string&) {}); }},
        {"a list of long items", "Add parameter",
         [&] { ToolUiGet()->PickFromList("Add parameter", {"short", refusal + refusal}, [](int) {}); }},
        {"a message of more lines than the window holds", "Viewer",
         [&] { ToolUiGet()->ShowMessage("Viewer", lines.c_str()); }},
        {"a list of more rows than the window holds", "Add parameter",
         [&] { ToolUiGet()->PickFromList("Add parameter", rows, [](int) {}); }},
        {"a list of more rows than the window holds, each wider than it", "Add parameter",
         [&] { ToolUiGet()->PickFromList("Add parameter", wideRows, [](int) {}); }},
    };
    const std::string backEnd = GetParam()[0] != 0 ? "opengl" : "direct3d9";
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.label);
        ToolUiDispose();
        c.show();
        Settle();
        ImGuiWindow* pPopup = ImGui::FindWindowByName(c.title);
        ASSERT_NE(pPopup, nullptr);
        ASSERT_TRUE(pPopup->Active);
        ExpectInsideTheWindow(pPopup);
        if (strcmp(c.title, "Atlas Maker") == 0)
            TestSaveShot(("popup_atlas_refusal_" + backEnd).c_str());
    }
}

// A file box that grows after it opens, its folder's path far wider than its list once a row took
// it there, stays inside the window as it was when it opened.
TEST_P(EditorPopupTest, AFileBoxThatGrowsAfterItOpensStaysInsideTheWindow)
{
    ScratchFolder tree("popup");
    const std::string start = tree.Path().string();
    // A path of 129 characters, longer where the scratch folder's own is.
    const std::string inside = start + "/" + std::string((size_t)std::max(1, 128 - (int)start.size()), 'f');
    std::filesystem::create_directories(inside);
    ToolUiGet()->PickOpenFile("Font Maker", {{"FontMaker (*.fontmaker)", "*.fontmaker"}}, start,
                              [](const std::string&) {});
    Settle();
    ImGuiWindow* pPopup = ImGui::FindWindowByName("Font Maker");
    ASSERT_NE(pPopup, nullptr);
    ASSERT_TRUE(pPopup->Active);
    ExpectInsideTheWindow(pPopup);
    float opened = pPopup->Size.x;
    ClickFileRow(pPopup, 1);
    ASSERT_EQ(ToolUiShownFolder(), inside);
    Settle();
    EXPECT_GT(pPopup->Size.x, opened) << "the file box did not grow";
    ExpectInsideTheWindow(pPopup);
}

INSTANTIATE_TEST_SUITE_P(BackEnds, EditorPopupTest, testing::Values("", "-opengl"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param[0] != 0 ? "OpenGL" : "Direct3D9");
                         });

// Each maker of the menu, with what the browser gives it in the makers' tree.
struct MenuMaker
{
    const char* tool;
    const char* option;                  // of its command
    int command;
    const char* settings;
};

const MenuMaker kMenuMakers[] = {
    {"Font Maker", "-make_font", EDITOR_COMMAND_FONT_MAKER, "res/font/mono.fontmaker"},
    {"Atlas Maker", "-make_atlas", EDITOR_COMMAND_ATLAS_MAKER, "res/atlas/t.atlasmaker"},
    {"XPACK Maker", "-make_pack", EDITOR_COMMAND_XPACK_MAKER, ""},
};

// The makers over a small tree of their own.
class EditorWindowMakerTest : public AssetFixture
{
protected:
    void SetUp() override
    {
        AssetFixture::SetUp();
        std::vector<uint32_t> pixels(16, 0xFF336699u);
        std::filesystem::create_directories(mTree.Path() / "res/ui");
        ASSERT_TRUE(TextureWritePngFile(TreePath("res/ui/dot.png").c_str(), TEXTUREFORMAT_ARGB8888, pixels.data(), 16,
                                        4, 4));
        WriteFile("res/atlas/t.atlasmaker", "<DefAtlasMaker><pAtlasPages><pageName>ui</pageName><pFileMatch>"
                                            "res/ui/*.texture</pFileMatch></pAtlasPages></DefAtlasMaker>\n");
        WriteFile("res/font/mono.fontmaker", "<DefFontMaker><fontTypefaceName>DejaVu Sans Mono</fontTypefaceName>"
                                             "<fontPoints>9</fontPoints><pFontLayers><generatedTextureFormat>ARGB8888"
                                             "</generatedTextureFormat></pFontLayers></DefFontMaker>\n");
        std::filesystem::create_directories(mTree.Path() / "sys");
        StartSources();
        StartUtilities();
    }

    // What the maker shows, started from the menu with its settings chosen in the browser.
    std::vector<std::string> Shown(const MenuMaker& maker)
    {
        ScriptedToolUi toolUi;
        toolUi.mFiles = {TreePath(maker.settings)};
        EditorWindowRunCommand(maker.command);
        return toolUi.mAsked;
    }

    // Every file of the tree, by its path inside it.
    std::set<std::string> TreeFiles() const
    {
        std::set<std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(mTree.Path()))
        {
            // A link to itself leads to nothing that can be told: a name, as a file's.
            std::error_code kindError;
            if (!entry.is_directory(kindError))
                files.insert(entry.path().lexically_relative(mTree.Path()).string());
        }
        return files;
    }
};

// A maker that could not write one of its files says which and why in its popup.
TEST_F(EditorWindowMakerTest, AFileAMakerCannotWriteIsNamedWithTheReason)
{
    const struct
    {
        const char* label;
        int command;
        const char* settings;
        const char* blocked;                 // a folder where the maker writes a file
        const char* shown;                   // the popup's start
    } kCases[] = {
        {"atlas maker", EDITOR_COMMAND_ATLAS_MAKER, "res/atlas/t.atlasmaker", "xbin/atlases/res/atlas/t-ui-0.png",
         "Atlas Maker: The atlas of res/atlas/t.atlasmaker could not be made:\n"},
        {"font maker", EDITOR_COMMAND_FONT_MAKER, "res/font/mono.fontmaker", "res/font/mono-0.png",
         "Font Maker: The font of res/font/mono.fontmaker could not be made:\n"},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.label);
        std::filesystem::create_directories(TreePath(c.blocked));
        ScriptedToolUi toolUi;
        toolUi.mFiles = {TreePath(c.settings)};
        EditorWindowRunCommand(c.command);
        ASSERT_FALSE(toolUi.mAsked.empty());
        EXPECT_EQ(toolUi.mAsked.back(), c.shown + ("'" + TreePath(c.blocked) + "' is not a writable file."));
    }
}

// When it is done the Atlas Maker shows what it made, as the XPACK Maker shows what it wrote: the
// page groups made anew, of all, and their pages; run again, that the atlas was up to date.
TEST_F(EditorWindowMakerTest, TheAtlasMakerShowsWhatItMade)
{
    const struct
    {
        const char* label;
        const char* shown;
    } kRuns[] = {
        {"made", "Atlas Maker: Made the atlas of res/atlas/t.atlasmaker: 1 page group of 1 made anew, on 1 page."},
        {"again", "Atlas Maker: The atlas of res/atlas/t.atlasmaker was up to date: nothing was written."},
    };
    for (const auto& run : kRuns)
    {
        SCOPED_TRACE(run.label);
        ScriptedToolUi toolUi;
        toolUi.mFiles = {TreePath("res/atlas/t.atlasmaker")};
        EditorWindowRunCommand(EDITOR_COMMAND_ATLAS_MAKER);
        EXPECT_EQ(toolUi.mAsked, (std::vector<std::string>{"Atlas Maker: file", run.shown}));
    }
}

// Where there are no sources to make content from (in pack mode, or without both res/ and sys/
// found from the working folder, the line naming the root that is missing, or both) each maker says
// so with its command's line, asks for no file, starts no pack and writes nothing. Where the pack is
// the link scripts/play makes in build/run/ to the repository's pack, the line says how content is
// made there instead.
TEST_F(EditorWindowMakerTest, WhereThereAreNoSourcesEachMakerRefusesWithItsCommandsLine)
{
    AppInterface app;
    app.mPackFile = "Gorb.xpack";
    AppSetInterface(&app);
    const std::string kFrom = " folder found from " + mTree.Path().string();
    const std::string kNone = "Content is made from the sources: no res/ or sys/" + kFrom;
    const SourceNoFolderRow kMissing = {"missing", false, SOURCE_FORM_REMOVED};
    const char* const kRoots[] = {"res", "sys"};
    struct Place
    {
        std::string label;
        bool compiling;                      // false: pack mode
        const char* folder;                  // where the program stands, in the tree
        std::string refusal;                 // "<command>" stands for the maker's
        const SourceNoFolderRow* pForms[2];  // what stands at res and at sys; null: the folder
    };
    std::vector<Place> places = {
        {"pack mode", false, "", "Content is made from the sources: remove Gorb.xpack from the working folder first",
         {nullptr, nullptr}},
        {"scripts/play's link to the pack", false, "build/run",
         "Content is made from the sources, and Gorb.xpack here is the link scripts/play makes to xbin/Gorb.xpack: use "
         "scripts/play --sources, or run gorb <command> from the repository's root",
         {nullptr, nullptr}},
        {"neither res/ nor sys/", true, "", kNone, {&kMissing, &kMissing}},
    };
    for (const SourceNoFolderRow& form : kSourceNoFolders)
        places.push_back({std::string("res and sys each ") + form.mLabel, true, "", kNone, {&form, &form}});
    std::vector<const SourceNoFolderRow*> halfForms = {&kMissing};
    for (const SourceNoFolderRow& form : kSourceNoFolders)
        halfForms.push_back(&form);
    for (const SourceNoFolderRow* pForm : halfForms)
    {
        places.push_back({std::string("res ") + pForm->mLabel + ", sys/ a folder", true, "",
                          "Content is made from the sources: no res/" + kFrom, {pForm, nullptr}});
        places.push_back({std::string("sys ") + pForm->mLabel + ", res/ a folder", true, "",
                          "Content is made from the sources: no sys/" + kFrom, {nullptr, pForm}});
    }
    // As scripts/play links the repository's pack into build/run/.
    WriteFile("xbin/Gorb.xpack", "KCPX");
    std::filesystem::create_directories(mTree.Path() / "build/run");
    std::filesystem::create_symlink(mTree.Path() / "xbin/Gorb.xpack", mTree.Path() / "build/run/Gorb.xpack");
    // The roots kept aside, each copied back where a place has its folder.
    std::filesystem::create_directories(mTree.Path() / "away");
    for (const char* root : kRoots)
        std::filesystem::rename(mTree.Path() / root, mTree.Path() / "away" / root);
    for (const Place& place : places)
    {
        SCOPED_TRACE(place.label);
        gCompilingMode = place.compiling;
        std::filesystem::current_path(mTree.Path() / place.folder);
        for (int i = 0; i < 2; i++)
        {
            std::filesystem::remove_all(mTree.Path() / kRoots[i]);
            std::filesystem::remove_all(mTree.Path() / (std::string(kRoots[i]) + ".real"));
            if (place.pForms[i] == nullptr)
                std::filesystem::copy(mTree.Path() / "away" / kRoots[i], mTree.Path() / kRoots[i],
                                      std::filesystem::copy_options::recursive);
            else
            {
                ASSERT_TRUE(SourceNoFolderPut(mTree.Path() / kRoots[i], *place.pForms[i]));
            }
        }
        std::set<std::string> before = TreeFiles();
        for (const MenuMaker& c : kMenuMakers)
        {
            SCOPED_TRACE(c.tool);
            std::string refusal = place.refusal;
            size_t command = refusal.find("<command>");
            if (command != std::string::npos)
                refusal.replace(command, strlen("<command>"), c.option);
            EXPECT_EQ(Shown(c), std::vector<std::string>{std::string(c.tool) + ": " + refusal});
            EXPECT_EQ(XPackMakerGetProgress().phase, XPACK_MAKER_IDLE);
        }
        EXPECT_EQ(TreeFiles(), before);
    }
    std::filesystem::current_path(mTree.Path());
    for (const char* root : kRoots)
    {
        std::filesystem::remove_all(mTree.Path() / root);
        std::filesystem::remove_all(mTree.Path() / (std::string(root) + ".real"));
        std::filesystem::rename(mTree.Path() / "away" / root, mTree.Path() / root);
    }
    gCompilingMode = true;
    AppSetInterface(nullptr);
}

// While another run holds the tree (a command, or a maker of another window), each maker refuses in
// its popup, naming that run's process and command line, rather than the window waiting for it:
// it writes nothing and starts no pack. Once that run has ended, the maker runs.
TEST_F(EditorWindowMakerTest, EachMakerRefusesWhileAnotherRunHoldsTheTree)
{
    ChildBeside holder(HoldTreeUntilKilled);
    ASSERT_TRUE(holder.Heard());
    const std::string holds = "pid " + std::to_string(holder.Pid()) + " (" +
                              std::filesystem::read_symlink("/proc/self/exe").filename().string() + " ";
    std::set<std::string> before = TreeFiles();
    for (const MenuMaker& c : kMenuMakers)
    {
        SCOPED_TRACE(c.tool);
        std::vector<std::string> asked = Shown(c);
        ASSERT_FALSE(asked.empty());
        const std::string& shown = asked.back();
        EXPECT_EQ(shown.rfind(std::string(c.tool) + ": " + holds, 0), 0u) << shown;
        EXPECT_NE(shown.find(") holds this tree: make it again once that run has ended"), std::string::npos) << shown;
        EXPECT_EQ(XPackMakerGetProgress().phase, XPACK_MAKER_IDLE);
    }
    EXPECT_EQ(TreeFiles(), before);
    holder.Kill();
    std::vector<std::string> made = Shown(kMenuMakers[1]);
    ASSERT_FALSE(made.empty());
    EXPECT_EQ(made.back().rfind("Atlas Maker: Made the atlas of res/atlas/t.atlasmaker", 0), 0u) << made.back();
    EXPECT_TRUE(std::filesystem::exists(TreePath("xbin/atlases/res/atlas/t-ui-0.png")));
}

// The menu's makers read and check their files as their commands do: settings a maker cannot take
// are refused with the command's line in the maker's popup (a value the reader refuses, with the
// reader's line on the program's output), nothing is written, and the program goes on.
TEST_F(EditorWindowMakerTest, ARefusedSettingIsShownWithItsLineAndNothingIsWritten)
{
    const struct
    {
        const char* tool;
        int command;
        const char* settings;
        const std::string& good;
        const std::vector<MakerSettingsCase>& cases;
    } kMakers[] = {
        {"Font Maker", EDITOR_COMMAND_FONT_MAKER, MAKER_FONT_SETTINGS, MakerGoodFontSettings(), MakerFontSettingsCases()},
        {"Atlas Maker", EDITOR_COMMAND_ATLAS_MAKER, MAKER_ATLAS_SETTINGS, MakerGoodAtlasSettings(),
         MakerAtlasSettingsCases()},
    };
    for (const auto& maker : kMakers)
    {
        for (const MakerSettingsCase& c : maker.cases)
        {
            SCOPED_TRACE(std::string(maker.tool) + ": " + c.mLabel);
            std::string text = MakerSettingsWith(maker.good, c);
            ASSERT_FALSE(text.empty()) << "the piece is not in the good settings";
            WriteFile(maker.settings, text);
            auto before = MakerTreeFiles(mTree.Path());
            DebugOutputCapture output;
            ScriptedToolUi toolUi;
            toolUi.mFiles = {TreePath(maker.settings)};
            EditorWindowRunCommand(maker.command);
            std::string shown = c.mByReader ? std::string(maker.tool) + ": The " +
                                                  (maker.command == EDITOR_COMMAND_FONT_MAKER ? "font" : "atlas") +
                                                  " of " + maker.settings +
                                                  " could not be made; the program's output says why."
                                            : std::string(maker.tool) + ": " + c.mLine;
            EXPECT_EQ(toolUi.mAsked, (std::vector<std::string>{std::string(maker.tool) + ": file", shown}));
            EXPECT_NE(output.Text().find(c.mLine), std::string::npos) << output.Text();
            EXPECT_EQ(MakerTreeFiles(mTree.Path()), before) << "a file was written";
            EXPECT_EQ(EditModeGetViewedAsset(), nullptr);
        }
    }
}

// A maker's file chosen through a link into a folder that holds a root lies outside the sources,
// as for its command: the maker says so, makes nothing and writes nothing.
TEST_F(EditorWindowMakerTest, AFileChosenThroughALinkOutOfTheRootsIsNotMade)
{
    std::filesystem::create_directory_symlink("..", mTree.Path() / "res/way");
    std::filesystem::create_directories(mTree.Path() / "away");
    for (const char* file : {"res/atlas/t.atlasmaker", "res/font/mono.fontmaker"})
        std::filesystem::copy_file(TreePath(file), mTree.Path() / "away" / std::filesystem::path(file).filename());
    const struct
    {
        const char* tool;
        int command;
        const char* settings;
        const char* what;
    } kMakers[] = {
        {"Font Maker", EDITOR_COMMAND_FONT_MAKER, "res/way/away/mono.fontmaker", "font"},
        {"Atlas Maker", EDITOR_COMMAND_ATLAS_MAKER, "res/way/away/t.atlasmaker", "atlas"},
    };
    for (const auto& maker : kMakers)
    {
        SCOPED_TRACE(maker.tool);
        auto before = MakerTreeFiles(mTree.Path());
        DebugOutputCapture output;
        ScriptedToolUi toolUi;
        toolUi.mFiles = {TreePath(maker.settings)};
        EditorWindowRunCommand(maker.command);
        EXPECT_EQ(toolUi.mAsked, (std::vector<std::string>{std::string(maker.tool) + ": file",
                                                           std::string(maker.tool) + ": The " + maker.what + " of " +
                                                               maker.settings +
                                                               " could not be made; the program's output says why."}));
        EXPECT_NE(output.Text().find("Content folder '" + TreePath("res/way/") +
                                     "' leads back into a folder that holds it; " + maker.settings +
                                     " lies outside the sources and is not read"),
                  std::string::npos)
            << output.Text();
        EXPECT_EQ(MakerTreeFiles(mTree.Path()), before) << "a file was written";
    }
}

// A font holding a value the reader refuses is one the atlas maker does not read, as -make_atlas
// does not: nothing of it goes on the page. The game goes on reading the font with the value's
// default.
TEST_F(EditorWindowMakerTest, TheAtlasMakerReadsTheFontsAsItsCommandDoes)
{
    std::vector<uint32_t> pixels(64, 0xFFFFFFFFu);
    ASSERT_TRUE(TextureWritePngFile(TreePath("res/font/tall-0.png").c_str(), TEXTUREFORMAT_ARGB8888, pixels.data(), 32,
                                    8, 8));
    WriteFile("res/font/tall.font.xml", "<Font><fontHeight>tall</fontHeight><pLayers><assetTexture>"
                                        "res/font/tall-0.texture</assetTexture><pGlyphs><rectGlyph>0 0 4 4"
                                        "</rectGlyph></pGlyphs></pLayers></Font>\n");
    WriteFile("res/atlas/fonts.atlasmaker", "<DefAtlasMaker><pAtlasPages><pageName>fonts</pageName><pFileMatch>"
                                            "res/font/*.font</pFileMatch></pAtlasPages></DefAtlasMaker>\n");
    DebugOutputCapture output;
    {
        ScriptedToolUi toolUi;
        toolUi.mFiles = {TreePath("res/atlas/fonts.atlasmaker")};
        EditorWindowRunCommand(EDITOR_COMMAND_ATLAS_MAKER);
    }
    XAsset* pTall = AssetPtrFromPath("res/font/tall.font", ASSET_TYPE_FONT);
    const Font* pFont = FontGetDef(pTall);
    EXPECT_NE(pTall->assetLocation, ASSET_LOCATION_FAILURE) << output.Text();
    ASSERT_EQ(pFont->layerCount, 1);
    EXPECT_EQ(pFont->pLayers[0].assetTextureAtlas, nullptr) << "placed on the page with the value's default\n"
                                                             << output.Text();
}

TEST(ToolUi, NamesMatchAFiltersPatternsWithoutRegardToCase)
{
    const struct
    {
        const char* name;
        const char* patterns;
        bool expected;
    } kCases[] = {
        {"torch.particle", "*.particle", true},
        {"TORCH.PARTICLE", "*.particle", true},
        {"torch.particle.xml", "*.particle", false},
        {"wizard.anim.xml", "*.flanim;*.anim.xml", true},
        {"wizard.flanim", "*.flanim;*.anim.xml", true},
        {"wizard.xml", "*.flanim;*.anim.xml", false},
        {"README", "*.*", false},
        {"a.b", "*.*", true},
        {"icon7.png", "icon?.png", true},
        {"icon17.png", "icon?.png", false},
        {"x.png", "", false},
    };
    for (const auto& test : kCases)
    {
        SCOPED_TRACE(std::string(test.name) + " / " + test.patterns);
        EXPECT_EQ(ToolUiNameMatches(test.name, test.patterns), test.expected);
    }
}

// The reason a failed replacement left before (here a save elsewhere) is not this run's: a maker
// that fails for another reason (settings that do not read) says only that the output tells why.
TEST_F(EditorWindowMakerTest, AnEarlierFailuresReasonIsNeverShown)
{
    WriteFile("res/atlas/broken.atlasmaker", "<DefAtlasMaker><pAtlasPages>");
    WriteFile("res/font/broken.fontmaker", "<DefFontMaker><pFontLayers>");
    const struct
    {
        const char* label;
        int command;
        const char* settings;
        const char* shown;
    } kCases[] = {
        {"atlas maker", EDITOR_COMMAND_ATLAS_MAKER, "res/atlas/broken.atlasmaker",
         "Atlas Maker: The atlas of res/atlas/broken.atlasmaker could not be made; the program's output says why."},
        {"font maker", EDITOR_COMMAND_FONT_MAKER, "res/font/broken.fontmaker",
         "Font Maker: The font of res/font/broken.fontmaker could not be made; the program's output says why."},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.label);
        ASSERT_FALSE(XFileReplaceWithBytes(mTree.Path().c_str(), "x", 1));
        ASSERT_STRNE(XFileReplaceGetFailure(), "");
        ScriptedToolUi toolUi;
        toolUi.mFiles = {TreePath(c.settings)};
        EditorWindowRunCommand(c.command);
        ASSERT_FALSE(toolUi.mAsked.empty());
        EXPECT_EQ(toolUi.mAsked.back(), c.shown);
    }
}

} // namespace
