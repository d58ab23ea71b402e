// The in-game edit mode.
#pragma once

void EditModeDisposeForApp();
