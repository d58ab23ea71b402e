/*
 * Drives ImGui tool windows drawn over the running game by finding their items through ImGui's
 * internal ids and sending X pointer, button and key events to them. The free functions look
 * windows up in ImGui's context, and the fixture's methods build on them. PointAtItem sweeps the
 * pointer until the wanted id is hovered, and the menu clicks and file-row clicks all go through
 * it. The order matters: StartUtilCommand opens the editor, then the menu, then clicks the
 * command, and the file-row calls need the browser that such a command has put on screen.
 */
#include "ToolWindowTest.h"

#include "support/TestShell.h"

#include "Windows/EditorWindow.h"
#include "app/App.h"
#include "code/GameApp.h"

#include <cstring>
#include <string>

// Over the game, clear of the tool window.
constexpr int AWAY_X = 760;
constexpr int AWAY_Y = 600;

ImGuiWindow* FindImGuiWindow(const char* name)
{
    return ImGui::GetCurrentContext() != nullptr ? ImGui::FindWindowByName(name) : nullptr;
}

// ImGui keeps a window's record after it stops being drawn, so finding the name is not enough;
// Active tells whether it is still being submitted.
bool ImGuiWindowIsOpen(const char* name)
{
    ImGuiWindow* pWindow = FindImGuiWindow(name);
    return pWindow != nullptr && pWindow->Active;
}

ImGuiWindow* FindImGuiChild(const ImGuiWindow* pParent, const char* child)
{
    // ImGui names a child "parent/child_" followed by its id in hex, so "##files" is sought as
    // "/##files_" and the id need not be known.
    std::string mark = std::string("/") + child + "_";
    for (ImGuiWindow* pWindow : ImGui::GetCurrentContext()->Windows)
    {
        if (pWindow->ParentWindow == pParent && pWindow->Active && strstr(pWindow->Name, mark.c_str()) != nullptr)
            return pWindow;
    }
    return nullptr;
}

void ToolWindowTest::SetUp()
{
    RealGameTest::SetUp();
    // A fatal assertion or a skip in the base SetUp only returns from that function, so it has to
    // be checked before the title is awaited.
    if (IsSkipped() || HasFatalFailure())
        return;
    ASSERT_TRUE(RunUntil(400, [] { return gGameApp->mode == GAME_MODE_TITLE; }));
}

bool ToolWindowTest::PointAtItem(ImGuiID id, Vec2 from, Vec2 to, float step, Vec2* pPoint)
{
    float length = Len(to - from);
    for (float along = 0.0f; along <= length; along += step)
    {
        // A path of 100 pixels with step 6 is probed at 0, 6 and so on to 96; its end is tried
        // only when the step divides the length. A path of no length is probed once, without
        // dividing by zero.
        Vec2 point = from + (to - from) * (length > 0.0f ? along / length : 0.0f);
        if (!TestShellXMove((int)point.x, (int)point.y))
            return false;
        // ImGui works out HoveredId while it draws, so each move needs a frame before the id is
        // compared.
        Frame();
        if (ImGui::GetCurrentContext()->HoveredId == id)
        {
            *pPoint = point;
            return true;
        }
    }
    return false;
}

bool ToolWindowTest::ClickItem(ImGuiID id, Vec2 from, Vec2 to, float step)
{
    Vec2 point;
    if (!PointAtItem(id, from, to, step, &point) || !TestShellXButton(true) || !TestShellXButton(false))
        return false;
    // An item acts on the frame after the release; what it starts runs from the loop.
    Idle(3);
    return true;
}

bool ToolWindowTest::ClickInWindow(const char* window, const char* label, float x)
{
    ImGuiWindow* pWindow = FindImGuiWindow(window);
    if (pWindow == nullptr || !pWindow->Active)
        return false;
    // The id is the label hashed with the window's own id as seed, so only items submitted
    // directly on the window's id stack are found, not those under a pushed id.
    return ClickItem(ImHashStr(label, 0, pWindow->ID), Vec2{x, pWindow->Pos.y + 4.0f},
                     Vec2{x, pWindow->Pos.y + pWindow->Size.y - 4.0f}, 4.0f);
}

void ToolWindowTest::OpenGameEditor()
{
    if (!EditorWindowIsOpen())
    {
        // The keyboard goes where the pointer is: the server has no window manager.
        ASSERT_TRUE(TestShellXMove(AWAY_X, AWAY_Y));
        // The key toggles the editor, so it is sent only when the editor is closed; otherwise it
        // would shut it.
        ASSERT_TRUE(TestShellXKeys("F11"));
    }
    ASSERT_TRUE(RunUntil(20, [] { return EditorWindowIsOpen() && ImGuiWindowIsOpen("Game Editor"); }))
        << "F11 opened no Game Editor";
}

void ToolWindowTest::CloseGameEditor()
{
    if (EditorWindowIsOpen())
    {
        ASSERT_TRUE(TestShellXMove(AWAY_X, AWAY_Y));
        ASSERT_TRUE(TestShellXKeys("F11"));
    }
    ASSERT_TRUE(RunUntil(20, [] { return !EditorWindowIsOpen(); })) << "F11 left the Game Editor open";
}

void ToolWindowTest::StartUtilCommand(const char* command)
{
    ASSERT_NO_FATAL_FAILURE(OpenGameEditor());
    ImGuiWindow* pEditor = FindImGuiWindow("Game Editor");
    ImRect bar = pEditor->MenuBarRect();
    float barMiddle = (bar.Min.y + bar.Max.y) * 0.5f;
    // An item's id is its label hashed onto its window's id stack: a menu bar pushes "##menubar".
    ImGuiID util = ImHashStr("Util", 0, ImHashStr("##menubar", 0, pEditor->ID));
    ASSERT_TRUE(ClickItem(util, Vec2{bar.Min.x + 4.0f, barMiddle}, Vec2{bar.Max.x - 4.0f, barMiddle}, 6.0f))
        << "no Util menu on the bar";
    // A menu's popup is named by how deep it opens: the bar's first level.
    ImGuiWindow* pMenu = FindImGuiWindow("##Menu_00");
    ASSERT_TRUE(pMenu != nullptr && pMenu->Active) << "the Util menu did not open";
    ASSERT_TRUE(ClickInWindow("##Menu_00", command, pMenu->Pos.x + pMenu->Size.x * 0.5f))
        << "no " << command << " in the Util menu";
}

void ToolWindowTest::AwaitBrowser(const char* title, ImGuiWindow** ppBrowser)
{
    ImGuiWindow* pBrowser = FindImGuiWindow(title);
    // This is checked at once, without waiting, so the browser must already be up when the call is
    // made.
    ASSERT_TRUE(pBrowser != nullptr && pBrowser->Active) << "no file browser";
    // An auto-sized popup is measured, hidden, in its first frame and placed in the next.
    ASSERT_TRUE(RunUntil(20, [pBrowser] { return !pBrowser->Hidden; })) << "the file browser stays hidden";
    *ppBrowser = pBrowser;
}

bool ToolWindowTest::PointAtFileRow(const char* title, const char* label, Vec2* pPoint)
{
    ImGuiWindow* pList = FindImGuiChild(FindImGuiWindow(title), "##files");
    if (pList == nullptr)
        return false;
    ImGuiContext& g = *ImGui::GetCurrentContext();
    // One probe per row: with a 13 pixel font and 4 pixels of spacing the pointer goes down 17 at
    // a time, starting half a font height into the first row to stay on the text.
    float pitch = g.FontSize + g.Style.ItemSpacing.y;
    Vec2 top = {pList->Pos.x + 40.0f, pList->Pos.y + g.Style.WindowPadding.y + g.FontSize * 0.5f};
    Vec2 bottom = {top.x, pList->Pos.y + pList->Size.y - g.Style.WindowPadding.y};
    return PointAtItem(ImHashStr(label, 0, pList->ID), top, bottom, pitch, pPoint);
}

void ToolWindowTest::ReadTheRows()
{
    // With a double-click time of 0.3 s and steps of 10 ms this would idle 30 + 2 steps, the extra
    // two covering the rounding down.
    Idle((int)(ImGui::GetIO().MouseDoubleClickTime * 1000.0f) / APP_STEP_MS + 2);
}

void ToolWindowTest::ChooseFile(const char* title, std::initializer_list<const char*> rows)
{
    ImGuiWindow* pBrowser = nullptr;
    ASSERT_NO_FATAL_FAILURE(AwaitBrowser(title, &pBrowser));
    for (const char* row : rows)
    {
        SCOPED_TRACE(row);
        Vec2 point;
        ASSERT_TRUE(PointAtFileRow(title, row, &point));
        ASSERT_TRUE(TestShellXButton(true) && TestShellXButton(false));
        ReadTheRows();
    }
}

bool ToolWindowTest::DoubleClickFileRow(const char* title, const char* label, int framesBetween)
{
    Vec2 point;
    if (!PointAtFileRow(title, label, &point))
        return false;
    for (bool down : {true, false, true, false})
    {
        if (!TestShellXButton(down))
            return false;
        Idle(framesBetween);
    }
    // Keeps a later click from being joined to this pair.
    ReadTheRows();
    return true;
}
