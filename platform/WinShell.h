// The shell: known folders and opening documents or addresses.
#pragma once

#include "WinTypes.h"
#include "WinWindow.h"

constexpr int CSIDL_APPDATA = 0x001A;      // per-user application data: the XDG data home
constexpr int CSIDL_FLAG_CREATE = 0x8000;  // create the folder when it is missing

// path receives MAX_PATH characters at most, without a trailing separator.
HRESULT SHGetFolderPathA(HWND owner, int folder, HANDLE token, DWORD flags, char* path);

// Opens file with the desktop's handler (xdg-open), never through a shell command line.
// Returns a value above 32 on success, as on Windows.
HINSTANCE ShellExecuteA(HWND owner, const char* operation, const char* file, const char* parameters,
                        const char* directory, int showCommand);
