// The shell: known folders and opening documents or addresses.
#pragma once

#include "WinTypes.h"
#include "WinWindow.h"

constexpr int CSIDL_APPDATA = 0x001A;      // per-user application data: the XDG data home
constexpr int CSIDL_FLAG_CREATE = 0x8000;  // create the folder when it is missing

// path receives MAX_PATH characters at most, without a trailing separator. The data home is
// XDG_DATA_HOME, else "$HOME/.local/share", else ".local/share" in the user database's home
// folder; a candidate that is relative, too long or (with CSIDL_FLAG_CREATE) cannot be made is
// passed over. E_FAIL when none is left.
HRESULT SHGetFolderPathA(HWND owner, int folder, HANDLE token, DWORD flags, char* path);

// Opens file with the desktop's handler (xdg-open), never through a shell command line.
// Returns a value above 32 on success, as on Windows.
HINSTANCE ShellExecuteA(HWND owner, const char* operation, const char* file, const char* parameters,
                        const char* directory, int showCommand);
