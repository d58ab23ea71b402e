// A tool run: content made from the asset sources, by a command of the command line or by a maker
// of the Game Editor's Util menu. Both pass one gate and read the sources one way, so a maker
// started from the menu refuses and reads what its command refuses and reads.
#pragma once

#include "core/XString.h"

// The one line a run made from the sources is refused with when it has none, for its command
// ("-make_atlas"): in pack mode "Content is made from the sources: remove <pack> from the working
// folder first", or, where the pack is the link scripts/play makes in build/run/ to the
// repository's xbin/<pack> at every start, "Content is made from the sources, and <pack> here is
// the link scripts/play makes to xbin/<pack>: use scripts/play --sources, or run gorb <command>
// from the repository's root"; where start-up did not find both res/ and sys/ "Content is made
// from the sources: no res/ folder found from <folder>" ("no sys/ folder", "no res/ or sys/ folder"
// for neither); empty otherwise. Pack mode is told without
// the start-up, from the working folder, before the pack is read.
XString ToolRunSourcesRefusal(const char* command);
// From here on the sources are read as the tools read them: a value the reader refuses makes its
// source one that does not read, where the game takes the value's default. The command line
// begins once and never ends: the process ends with its commands.
void ToolRunBegin();
// Back to the reading of the program around the run: strict again in a tool process (-edit, -view);
// in the game, each unlocked asset that the run left as a failure copy, and that was none when it
// began, is reset, so that the game's next use reads it as the game reads, default values and all.
void ToolRunEnd();
