// The program's resources: files of the tree built into it (engine/CMakeLists.txt names them), as
// a resource script builds them into a Windows program.
#pragma once

// The icon resource: the PNG picture of res/app_icon.png (drawn by art/knight/drawings.svgs.py).
extern const unsigned char gWindowsAppIcon[];
extern const unsigned int gWindowsAppIconSize;
