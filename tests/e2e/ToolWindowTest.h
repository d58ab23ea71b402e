// The Game Editor's windows over the running game, used by hand: F11, the menus and the file
// browser's rows, every key, move and press the X server's own.
#pragma once

#include "RealGame.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <initializer_list>

ImGuiWindow* FindImGuiWindow(const char* name);
bool ImGuiWindowIsOpen(const char* name);
// The child window of pParent whose name ends its path with "/<child>_".
ImGuiWindow* FindImGuiChild(const ImGuiWindow* pParent, const char* child);

class ToolWindowTest : public RealGameTest
{
protected:
    // ImGui's pointer and menus settle a frame at a time: every frame is drawn.
    explicit ToolWindowTest(const char* scratchTag) : RealGameTest(scratchTag, 1) {}
    void SetUp() override;                  // up to the title

    // The pointer moved from `from` towards `to`, a step a frame, until ImGui hovers the item of
    // that id, and that point. False when the way holds no such item.
    bool PointAtItem(ImGuiID id, Vec2 from, Vec2 to, float step, Vec2* pPoint);
    // The item pointed at as above, then the button pressed and released there.
    bool ClickItem(ImGuiID id, Vec2 from, Vec2 to, float step);
    // An item of an open window, looked for from its top down at x.
    bool ClickInWindow(const char* window, const char* label, float x);
    // F11 over the game unless the Game Editor is open.
    void OpenGameEditor();
    // F11 over the game while the Game Editor is open.
    void CloseGameEditor();
    // The Game Editor, then Util and the command in its menu.
    void StartUtilCommand(const char* command);
    // The browser of that title, once shown.
    void AwaitBrowser(const char* title, ImGuiWindow** ppBrowser);
    // The browser of that title, its rows clicked from its top down to each label in turn.
    void ChooseFile(const char* title, std::initializer_list<const char*> rows);
    // Two clicks on the row by the X server's own button events, framesBetween frames between
    // each press and release (none: the program takes all four at once).
    bool DoubleClickFileRow(const char* title, const char* label, int framesBetween);

private:
    // The row of that label in the browser's list, sought row by row from its top.
    bool PointAtFileRow(const char* title, const char* label, Vec2* pPoint);
    // A hand reads the rows a click showed before it clicks again: longer than a double click
    // takes, so that two clicks on rows in the same place are two single clicks.
    void ReadTheRows();
};
