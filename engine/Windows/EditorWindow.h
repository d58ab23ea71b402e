// The "Game Editor" tool window (F11) over the game, its Util commands, and its two hooks on the
// main window: the close query and the message filter.
#pragma once

#include "WinMessage.h"

#include <functional>

struct XAsset;

// The menu's commands, numbered as the window's command ids.
enum EditorCommand
{
    EDITOR_COMMAND_EXIT = 111,
    EDITOR_COMMAND_FONT_MAKER = 112,
    EDITOR_COMMAND_ATLAS_MAKER = 113,
    EDITOR_COMMAND_XPACK_MAKER = 114,
    EDITOR_COMMAND_FLANIM_VIEWER = 115,
    EDITOR_COMMAND_PARTICLE_VIEWER = 116,
    EDITOR_COMMAND_PARTICLE_IN_GAME_EDITOR = 146,
    EDITOR_COMMAND_TOOL_BACKGROUND_IMAGE = 153,
    EDITOR_COMMAND_SDF_MAKER = 154,
    EDITOR_COMMAND_SAVE = 155,
};

void EditorWindowToggle();                    // opens the window, or closes it after EditorQuerySave
void EditorWindowShow(bool show);             // opens or closes it as asked; nothing when it already is
bool EditorWindowIsOpen();
void EditorWindowDispose();                   // the main window is going: closes without asking, forgets the background and the viewed asset
// What a menu command does, as the menu starts it (from the message loop).
void EditorWindowRunCommand(int command);
// Runs onMayLeave once the edits may be left: at once when nothing is unsaved, else after
// "Asset Modified" is answered, asset by asset (the edited particle effect, then each marker set
// the layout editor changed), with Yes (and the save worked) or No (the edits dropped, a layout
// laid out again from its files); Cancel runs nothing. The tools open to ask.
void EditorQuerySave(std::function<void()> onMayLeave);
// True: the editor took the message. Ctrl+S saves the particle dialog's effect while it is open
// and every marker set the layout editor changed, wherever the edit mode runs.
bool EditorFilterMessage(const MSG* pMsg);
// The asset whose source is the chosen file, registered when the catalog does not know it yet;
// null for a file of no asset type.
XAsset* EditorLoadAsset(const char* sourcePath);
XAsset* EditorGetToolBackgroundImage();       // null when none was chosen
