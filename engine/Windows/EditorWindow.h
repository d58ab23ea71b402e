// The editor tool window (F11) and its two hooks on the main window.
#pragma once

#include "WinMessage.h"

void EditorWindowToggle();                    // opens the window, or closes it after EditorQuerySave
bool EditorQuerySave();                       // true when the edited particle effect may be left
bool EditorFilterMessage(const MSG* pMsg);    // true: the editor took the message
