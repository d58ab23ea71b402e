// The process entry: main() captures the arguments and calls the program's WinMain.
#pragma once

#include "WinTypes.h"

// Defined by the program (the Windows entry of the engine).
int WinMain(HINSTANCE instance, HINSTANCE previous, char* commandLine, int showCommand);

// The arguments main() received; the command-line stand-in reads them.
void PlatformSetArguments(int argc, char** argv);
int PlatformArgumentCount();
const char* PlatformArgument(int index);   // UTF-8; null past the end
