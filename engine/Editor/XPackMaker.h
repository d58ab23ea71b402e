// The pack maker: every asset the catalog holds from sources or packs, compiled afresh from its
// sources and written in catalog order as the application's pack, "xbin/<pack file name>".
// Progress goes to the debugger output. Compiling mode only.
#pragma once

#include "core/XString.h"

XString XPackMakerPackPath();   // OS path of the pack it writes
// False, after "Failed to write xpack file", when the pack could not be written; the progress
// lines end with "CreateXPack: done." either way.
bool CreateXPack();
