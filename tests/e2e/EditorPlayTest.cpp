// The developer's tools over the running game, used as a developer uses them: F11 opens the "Game
// Editor" window, its Util menu starts the flanim viewer, and the file browser's rows lead to a
// flanim, which then plays. Every choice in the tool windows is the X server's own key, move or
// press.
#include "ToolWindowTest.h"

#include "support/DebugOutputCapture.h"
#include "support/Shots.h"
#include "support/TestShell.h"

#include "Editor/EditorControls.h"
#include "Editor/EditorViewer.h"
#include "Editor/ToolUi.h"
#include "Windows/EditorWindow.h"
#include "data/AssetCatalog.h"
#include "render/Flanim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

// Right of the tool window, low enough for a standing monster's whole height above it.
const Vec2 kPlacePoint = {760.0f, 600.0f};

class EditorPlay : public ToolWindowTest
{
protected:
    EditorPlay() : ToolWindowTest("editor-play") {}

    // The window's pixels, read back.
    std::vector<uint8_t> ReadWindow()
    {
        std::vector<uint8_t> rgb;
        int width = 0, height = 0;
        EXPECT_TRUE(TestReadWindow(&rgb, &width, &height));
        mWidth = width;
        return rgb;
    }

    // The viewed flanim lies inside the picture and clear of the text above it: outside the tool
    // windows, the picture's edges show the background only, the text's rows only the text's
    // greys on it, and the flanim's colours show below them.
    void ExpectFramedBelowTheText(const std::vector<uint8_t>& rgb)
    {
        ASSERT_GT(mWidth, 0);
        int height = (int)(rgb.size() / 3 / (size_t)mWidth);
        std::vector<RectF> tools;
        for (ImGuiWindow* pWindow : GImGui->Windows)
        {
            if (pWindow->WasActive && !pWindow->Hidden && strncmp(pWindow->Name, "Debug##", 7) != 0)
                tools.push_back(RectF{pWindow->Pos.x, pWindow->Pos.y, pWindow->Pos.x + pWindow->Size.x,
                                      pWindow->Pos.y + pWindow->Size.y});
        }
        // Below the second line of text, whatever the font's height.
        int textRows = (int)EditorPreviewFrame().y0;
        ASSERT_GE(textRows, 30);
        int edgeFaults = 0, textFaults = 0, coloured = 0;
        for (int y = 0; y < height; y++)
        {
            for (int x = 0; x < mWidth; x++)
            {
                bool underTool = false;
                for (const RectF& r : tools)
                    underTool |= x >= r.x0 - 1 && x <= r.x1 + 1 && y >= r.y0 - 1 && y <= r.y1 + 1;
                if (underTool)
                    continue;
                const uint8_t* p = &rgb[((size_t)y * (size_t)mWidth + (size_t)x) * 3];
                bool grey = p[0] == p[1] && p[1] == p[2];
                bool background = grey && p[0] == 192;
                if ((x == 0 || y == 0 || x == mWidth - 1 || y == height - 1) && !background)
                    edgeFaults++;
                if (y < textRows && !(grey && p[0] >= 192))
                    textFaults++;
                coloured += std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) > 40 ? 1 : 0;
            }
        }
        EXPECT_EQ(edgeFaults, 0) << "the flanim reaches the picture's edge";
        EXPECT_EQ(textFaults, 0) << "the flanim reaches the text's rows";
        EXPECT_GT(coloured, 2000) << "no flanim shown";
    }

    int mWidth = 0;
};

// F11 over the title opens the Game Editor; Util → Flanim Viewer asks for a file, and its rows
// lead from the working folder to the wizard's animation, which the viewer then plays in the
// window, over the game, with the tool window still on top.
TEST_F(EditorPlay, F11ThenUtilFlanimViewerPlaysTheChosenFlanim)
{
    DebugOutputCapture output;
    Idle(4);
    std::vector<uint8_t> title = ReadWindow();
    ASSERT_NO_FATAL_FAILURE(OpenGameEditor());
    ImGuiWindow* pEditor = FindImGuiWindow("Game Editor");
    // Drawn over the title: the middle of the tool window is no longer the title's picture there.
    std::vector<uint8_t> editor = ReadWindow();
    ASSERT_EQ(editor.size(), title.size());
    size_t middle = ((size_t)(pEditor->Pos.y + pEditor->Size.y / 2) * (size_t)mWidth +
                     (size_t)(pEditor->Pos.x + pEditor->Size.x / 2)) * 3;
    EXPECT_NE(memcmp(&title[middle], &editor[middle], 3), 0);
    TestSaveShot("play_game_editor");

    ASSERT_NO_FATAL_FAILURE(StartUtilCommand("Flanim Viewer"));
    ImGuiWindow* pBrowser = FindImGuiWindow("Flanim Viewer");
    ASSERT_NO_FATAL_FAILURE(ChooseFile("Flanim Viewer", {"res/", "monster/", "wizard/", "wizard.anim.xml"}));
    ASSERT_TRUE(RunUntil(100, [] { return FlanimGetDataArray()->mUsedCount > 0; })) << "no flanim shown";
    XAsset* pViewed = EditModeGetViewedAsset();
    ASSERT_NE(pViewed, nullptr);
    EXPECT_STREQ(AssetGetPath(pViewed).CStr(), "res/monster/wizard/wizard.flanim");
    EXPECT_TRUE(EditorWindowIsOpen());
    EXPECT_FALSE(pBrowser->Active);
    Idle(5);
    ExpectFramedBelowTheText(ReadWindow());

    // A click beside the tool window places another where all of it shows. The pointer comes off the tool window first: ImGui lets the
    // game have the pointer from its next frame on.
    ASSERT_TRUE(TestShellWarpTo((int)kPlacePoint.x, (int)kPlacePoint.y));
    Idle(2);
    Click(kPlacePoint);
    Idle(10);
    EXPECT_EQ(FlanimGetDataArray()->mUsedCount, 2);
    // Playing: two frames a third of a second apart differ round the placed flanim.
    std::vector<uint8_t> before = ReadWindow();
    Idle(33);
    std::vector<uint8_t> after = ReadWindow();
    ASSERT_EQ(before.size(), after.size());
    ASSERT_GT(mWidth, 0);
    int changed = 0;
    for (int y = (int)kPlacePoint.y - 300; y < (int)kPlacePoint.y + 50; y++)
    {
        for (int x = (int)kPlacePoint.x - 150; x < (int)kPlacePoint.x + 150; x++)
        {
            size_t at = ((size_t)y * (size_t)mWidth + (size_t)x) * 3;
            changed += memcmp(&before[at], &after[at], 3) != 0 ? 1 : 0;
        }
    }
    EXPECT_GT(changed, 200) << "the flanim stands still";
    EXPECT_EQ(FailedLoads(output.Text(), {"res/monster/wizard/"}), "");
    TestSaveShot("play_flanim_viewer");
}

// One click opens a row of the file browser, so a double click acts once, whether its clicks come
// a frame apart or reach the program together: on a folder the browser shows that folder, and on a
// file that file is viewed, the second click reaching nothing under the closed browser.
TEST_F(EditorPlay, ADoubleClickInTheFileBrowserActsOnce)
{
    std::filesystem::path tree = std::filesystem::current_path();
    const struct
    {
        const char* label;
        int framesBetween;
    } kCases[] = {
        {"a frame between each press and release", 1},
        {"a few frames between: the closed browser no longer holds the pointer", 3},
        {"all four at once", 0},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.label);
        Restart({"gorb"});
        ASSERT_FALSE(HasFatalFailure());
        RunToTheTitle();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_NO_FATAL_FAILURE(StartUtilCommand("Flanim Viewer"));
        ImGuiWindow* pBrowser = nullptr;
        ASSERT_NO_FATAL_FAILURE(AwaitBrowser("Flanim Viewer", &pBrowser));
        ASSERT_EQ(ToolUiShownFolder(), tree.string());
        for (const char* folder : {"res", "monster", "wizard"})
        {
            SCOPED_TRACE(folder);
            std::string before = ToolUiShownFolder();
            ASSERT_TRUE(DoubleClickFileRow("Flanim Viewer", (std::string(folder) + "/").c_str(), c.framesBetween));
            EXPECT_EQ(ToolUiShownFolder(), (std::filesystem::path(before) / folder).string());
            EXPECT_TRUE(pBrowser->Active);
        }
        ASSERT_TRUE(DoubleClickFileRow("Flanim Viewer", "wizard.anim.xml", c.framesBetween));
        ASSERT_TRUE(RunUntil(100, [] { return EditModeGetViewedAsset() != nullptr && FlanimGetDataArray()->mUsedCount > 0; }))
            << "no flanim shown";
        EXPECT_STREQ(AssetGetPath(EditModeGetViewedAsset()).CStr(), "res/monster/wizard/wizard.flanim");
        EXPECT_EQ(ToolUiShownFolder(), "");
        Idle(10);
        EXPECT_EQ(FlanimGetDataArray()->mUsedCount, 1) << "the second click placed a flanim of its own";
    }
}

}   // namespace
