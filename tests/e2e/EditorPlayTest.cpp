// The developer's tools over the running game, used as a developer uses them: F11 opens the "Game
// Editor" window, its Util menu starts the flanim viewer, and the file browser's rows lead to a
// flanim, which then plays. Every choice is a pointer move and click into the ImGui window.
#include "RealGame.h"

#include "support/DebugOutputCapture.h"
#include "support/Shots.h"
#include "support/TestShell.h"

#include "Editor/EditorViewer.h"
#include "Editor/ToolUi.h"
#include "Windows/EditorWindow.h"
#include "app/App.h"
#include "code/GameApp.h"
#include "data/AssetCatalog.h"
#include "render/Flanim.h"

#include "WinUser.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

// ImGui's pointer and menus settle a frame at a time: every frame is drawn.
constexpr int STEPS_PER_FRAME = 1;
// Right of the tool window, low enough for a standing monster's whole height above it.
const Vec2 kPlacePoint = {760.0f, 600.0f};

ImGuiWindow* FindImGuiWindow(const char* name)
{
    return ImGui::GetCurrentContext() != nullptr ? ImGui::FindWindowByName(name) : nullptr;
}

// The child window of pParent whose name ends its path with "/<child>_".
ImGuiWindow* FindImGuiChild(const ImGuiWindow* pParent, const char* child)
{
    std::string mark = std::string("/") + child + "_";
    for (ImGuiWindow* pWindow : ImGui::GetCurrentContext()->Windows)
    {
        if (pWindow->ParentWindow == pParent && pWindow->Active && strstr(pWindow->Name, mark.c_str()) != nullptr)
            return pWindow;
    }
    return nullptr;
}

class EditorPlay : public RealGameTest
{
protected:
    EditorPlay() : RealGameTest("editor-play", STEPS_PER_FRAME) {}

    void SetUp() override
    {
        RealGameTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(RunUntil(400, [] { return gGameApp->mode == GAME_MODE_TITLE; }));
    }

    // Moves the pointer from `from` towards `to`, a step a frame, until ImGui hovers the item of
    // that id, and answers that point. False when the way holds no such item.
    bool FindItem(ImGuiID id, Vec2 from, Vec2 to, float step, Vec2* pPoint)
    {
        float length = Len(to - from);
        for (float along = 0.0f; along <= length; along += step)
        {
            Vec2 point = from + (to - from) * (length > 0.0f ? along / length : 0.0f);
            if (!TestShellWarpTo((int)point.x, (int)point.y))
                return false;
            Frame();
            if (ImGui::GetCurrentContext()->HoveredId == id)
            {
                *pPoint = point;
                return true;
            }
        }
        return false;
    }

    // The item found as above, then clicked there.
    bool ClickItem(ImGuiID id, Vec2 from, Vec2 to, float step)
    {
        Vec2 point;
        if (!FindItem(id, from, to, step, &point))
            return false;
        Click(point);
        // A menu item acts on the frame after the release; what it starts runs from the loop.
        Idle(2);
        return true;
    }

    // The row of that label in the file browser's list, sought row by row from its top.
    bool FindFileRow(const char* title, const char* label, Vec2* pPoint)
    {
        ImGuiWindow* pList = FindImGuiChild(FindImGuiWindow(title), "##files");
        if (pList == nullptr)
            return false;
        ImGuiContext& g = *ImGui::GetCurrentContext();
        float pitch = g.FontSize + g.Style.ItemSpacing.y;
        Vec2 top = {pList->Pos.x + 40.0f, pList->Pos.y + g.Style.WindowPadding.y + g.FontSize * 0.5f};
        Vec2 bottom = {top.x, pList->Pos.y + pList->Size.y - g.Style.WindowPadding.y};
        return FindItem(ImHashStr(label, 0, pList->ID), top, bottom, pitch, pPoint);
    }

    // A hand reads the rows a click showed before it clicks again: longer than a double click takes,
    // so that two clicks on rows in the same place are two single clicks.
    void ReadTheRows() { Idle((int)(ImGui::GetIO().MouseDoubleClickTime * 1000.0f) / APP_STEP_MS + 2); }

    bool ClickFileRow(const char* title, const char* label)
    {
        Vec2 point;
        if (!FindFileRow(title, label, &point))
            return false;
        Click(point);
        ReadTheRows();
        return true;
    }

    // Util → Flanim Viewer of the open Game Editor by pointer clicks; the file browser it opens,
    // once shown.
    void OpenTheFlanimBrowser(ImGuiWindow** ppBrowser)
    {
        ImGuiWindow* pEditor = FindImGuiWindow("Game Editor");
        ASSERT_NE(pEditor, nullptr);
        ImRect bar = pEditor->MenuBarRect();
        float barMiddle = (bar.Min.y + bar.Max.y) * 0.5f;
        // An item's id is its label hashed onto its window's id stack: a menu bar pushes "##menubar".
        ImGuiID util = ImHashStr("Util", 0, ImHashStr("##menubar", 0, pEditor->ID));
        ASSERT_TRUE(ClickItem(util, Vec2{bar.Min.x + 4.0f, barMiddle}, Vec2{bar.Max.x - 4.0f, barMiddle}, 6.0f))
            << "no Util menu on the bar";
        // A menu's popup is named by how deep it opens: the bar's first level.
        ImGuiWindow* pMenu = FindImGuiWindow("##Menu_00");
        ASSERT_NE(pMenu, nullptr) << "the Util menu did not open";
        ASSERT_TRUE(pMenu->Active);
        float menuX = pMenu->Pos.x + pMenu->Size.x * 0.5f;
        ASSERT_TRUE(ClickItem(ImHashStr("Flanim Viewer", 0, pMenu->ID), Vec2{menuX, pMenu->Pos.y + 4.0f},
                              Vec2{menuX, pMenu->Pos.y + pMenu->Size.y - 4.0f}, 4.0f))
            << "no Flanim Viewer in the Util menu";
        ImGuiWindow* pBrowser = FindImGuiWindow("Flanim Viewer");
        ASSERT_NE(pBrowser, nullptr) << "no file browser";
        ASSERT_TRUE(pBrowser->Active);
        // An auto-sized popup is measured, hidden, in its first frame and placed in the next.
        ASSERT_TRUE(RunUntil(20, [pBrowser] { return !pBrowser->Hidden; })) << "the file browser stays hidden";
        *ppBrowser = pBrowser;
    }

    // Two clicks on the row by the X server's own button events, framesBetween frames between
    // each press and release (none: the program takes all four at once).
    bool DoubleClickFileRow(const char* title, const char* label, int framesBetween)
    {
        Vec2 point;
        if (!FindFileRow(title, label, &point) || !TestShellXMove((int)point.x, (int)point.y))
            return false;
        for (bool down : {true, false, true, false})
        {
            if (!TestShellXButton(down))
                return false;
            Idle(framesBetween);
        }
        ReadTheRows();
        return true;
    }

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
    TestShellPressKey(VK_F11);
    Idle(2);
    ASSERT_TRUE(EditorWindowIsOpen());
    ImGuiWindow* pEditor = FindImGuiWindow("Game Editor");
    ASSERT_NE(pEditor, nullptr);
    EXPECT_TRUE(pEditor->Active);
    // Drawn over the title: the middle of the tool window is no longer the title's picture there.
    std::vector<uint8_t> editor = ReadWindow();
    ASSERT_EQ(editor.size(), title.size());
    size_t middle = ((size_t)(pEditor->Pos.y + pEditor->Size.y / 2) * (size_t)mWidth +
                     (size_t)(pEditor->Pos.x + pEditor->Size.x / 2)) * 3;
    EXPECT_NE(memcmp(&title[middle], &editor[middle], 3), 0);
    TestSaveShot("play_game_editor");

    ImGuiWindow* pBrowser = nullptr;
    OpenTheFlanimBrowser(&pBrowser);
    ASSERT_FALSE(HasFatalFailure());
    for (const char* row : {"res/", "monster/", "wizard/", "wizard.anim.xml"})
    {
        SCOPED_TRACE(row);
        ASSERT_TRUE(ClickFileRow("Flanim Viewer", row));
    }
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
        TestShellPressKey(VK_F11);
        Idle(2);
        ASSERT_TRUE(EditorWindowIsOpen());
        ImGuiWindow* pBrowser = nullptr;
        OpenTheFlanimBrowser(&pBrowser);
        ASSERT_FALSE(HasFatalFailure());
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
