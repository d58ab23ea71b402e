#include "EditorWindow.h"

// The tools are not built yet: no window opens, nothing is being edited, so closing may go on,
// and no particle dialog takes messages.
void EditorWindowToggle() {}

bool EditorQuerySave()
{
    return true;
}

bool EditorFilterMessage(const MSG*)
{
    return false;
}
