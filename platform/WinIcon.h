// Icons made from the bytes of an icon resource, as a window class carries them.
#pragma once

#include "WinTypes.h"

typedef struct HICON__* HICON;

constexpr DWORD ICON_RESOURCE_VERSION = 0x00030000;   // the only format version there is
constexpr UINT LR_SHARED = 0x8000;

// The resource's picture must be a PNG and is taken at its own size: the desired width and height
// are 0 (another size makes no icon). Every icon is shared, as LR_SHARED asks: the same bytes give
// the same icon, which lives as long as the program. Null for bytes that are no picture, or for a
// cursor (icon FALSE).
HICON CreateIconFromResourceEx(const BYTE* bits, DWORD size, BOOL icon, DWORD version, int width, int height,
                               UINT flags);
