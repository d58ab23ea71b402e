// What the GDI stand-in shares with the other stand-ins that read its fonts.
#pragma once

#include "WinGdi.h"

#include <ft2build.h>
#include FT_FREETYPE_H

// The FreeType face of the font selected into a memory context; null without one. The context
// keeps it: callers must not free it or change its size.
FT_Face GdiSelectedFace(HDC dc);
