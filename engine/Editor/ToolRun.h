// A tool run: content made from the asset sources, by a command of the command line or by a maker
// of the Game Editor's Util menu. Both pass one gate and read the sources one way, so a maker
// started from the menu refuses and reads what its command refuses and reads.
#pragma once

#include "core/XString.h"

// The one line a run made from the sources is refused with when it has none: in pack mode
// ("Content is made from the sources: remove <pack> from the working folder first"), or where
// start-up did not find both res/ and sys/ ("Content is made from the sources: no res/ folder found
// from <folder>", "no sys/ folder", "no res/ or sys/ folder" for neither); empty otherwise.
XString ToolRunSourcesRefusal();
// From here on the sources are read as the tools read them: a value the reader refuses makes its
// source one that does not read, where the game takes the value's default. The command line
// begins once and never ends: the process ends with its commands.
void ToolRunBegin();
// Back to the reading of the program around the run: strict again in a tool process (-edit, -view);
// in the game, each unlocked asset that the run left as a failure copy, and that was none when it
// began, is reset, so that the game's next use reads it as the game reads, default values and all.
void ToolRunEnd();
