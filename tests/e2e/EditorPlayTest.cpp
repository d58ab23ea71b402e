// The developer's tools over the running game, used as a developer uses them: F11 opens the "Game
// Editor" window, its Util menu starts the flanim viewer, and the file browser's rows lead to a
// flanim, which then plays. Every choice in the tool windows is the X server's own key, move or
// press.
#include "ToolWindowTest.h"

#include "support/DebugOutputCapture.h"
#include "support/Shots.h"
#include "support/TestShell.h"

#include "Editor/EditorViewer.h"
#include "Windows/EditorWindow.h"
#include "data/AssetCatalog.h"
#include "render/Flanim.h"

#include <gtest/gtest.h>

#include <cstring>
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
    // Drawn over the title: the middle of the tool window is no longer the title's picture there.
    std::vector<uint8_t> editor = ReadWindow();
    ASSERT_EQ(editor.size(), title.size());
    size_t middle = ((size_t)(EDITOR_WINDOW_Y + EDITOR_WINDOW_HEIGHT / 2) * (size_t)mWidth +
                     (size_t)(EDITOR_WINDOW_X + EDITOR_WINDOW_WIDTH / 2)) * 3;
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

    // The viewer starts it with its feet near the top left; a click beside the tool window places
    // another where all of it shows. The pointer comes off the tool window first: ImGui lets the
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

}   // namespace
