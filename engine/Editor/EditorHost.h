// The developer tools' windows over the game: Dear ImGui drawn in the game window after each
// frame, before the swap, in the one GL context; while it is open every message of the loop is
// offered to it first.
#pragma once

#include "math/Rect.h"

#include "WinMessage.h"

#include <functional>

// Starts ImGui in the attached window's context and calls drawWindows inside every frame until
// closed; false, with a message, when ImGui cannot start there.
bool EditorHostOpen(void (*pfnDrawWindows)());
void EditorHostClose();                       // pending actions are dropped
bool EditorHostIsOpen();
// The game's picture in the window's client pixels (the letterboxed rectangle in full screen), as
// the current frame found it.
RectF EditorHostGetPicture();
// True in the frame the picture first showed, or moved or changed size since the frame before.
bool EditorHostPictureChanged();
// True when ImGui wants the message (the pointer over one of its windows, the keyboard in one of
// its fields), which the game then must not see; the editor's own posted message is taken too.
bool EditorHostFilterMessage(const MSG* pMsg);
// Runs the action from the message loop, after the frame that asked for it: what a tool window's
// button starts may restart the game, which must not happen inside a frame.
void EditorHostPost(std::function<void()> action);
