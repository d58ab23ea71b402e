// Platform services: save folder and compiling mode, files and folders, shell, message box.
#pragma once

#include <cstdint>
#include <cstdio>

#include "WinFile.h"

// True at load; the application controller clears it when the application's pack file is a
// regular file (XFileGetKind).
extern bool gCompilingMode;

// "" while compiling (files go to the working folder); otherwise the per-user folder
// "<application data>/Brindlecove/<short name>/", asked for once and kept. Without a usable
// application-data folder, or when that path would not fit MAX_PATH, it is the working folder as
// it was then (ending in '/'), with a message.
const char* XGetSaveGameFolder();
void XGetExecutableFolder(char* out);     // MAX_PATH characters, ends in '/'

bool XFileExists(const char* path);       // a file or a folder
bool XFolderExists(const char* path);     // a folder, or a link to one

// The system's text for the reason of the last call that failed (GetLastError).
void XLastErrorText(char* text, int size);
// Why a path leads to nothing, for a line that names it: "doesn't exist" when nothing is there,
// "is a link to nothing" for a dangling link, else "can't be reached" with the system's reason
// (a loop of links, a file where a folder belongs, a folder it may not enter).
void XFileWhyNotThere(const char* path, char* text, int size);

// What is at a path for a reader that takes only a regular file, told without opening it.
enum XFileKind
{
    XFILE_KIND_NONE,       // nothing, or nothing that can be told
    XFILE_KIND_REGULAR,    // a regular file, or a link to one
    XFILE_KIND_OTHER,      // a folder, a named pipe, a device, a socket, a link to nothing
};
XFileKind XFileGetKind(const char* path);
// The readers' one line for a file named from outside that they could not open, on the debugger
// output and in the log, with the system's reason: "'<path>' is not a regular file; it is not read",
// "Can't open '<path>': Permission denied; it is not read". error: GetLastError of the failed open.
// A missing file says nothing: its reader reports it its own way, as many files are optional.
void XFileSayOpenFailure(const char* path, DWORD error);
void XFileSayNotRegular(const char* path);   // the line for ERROR_NOT_A_FILE
// A file named from outside opened to read, in binary mode, without ever waiting on it. What is no
// regular file (a folder, a named pipe, a device) is refused at once, and so is one that does not
// open, each with its line (XFileSayOpenFailure); null then, as for a missing file.
FILE* XFileOpenToRead(const char* path);
bool XGetFileLastWriteTime(const char* path, uint64_t* pTime);   // Windows file time; 0 on failure
// Which file or folder a path names, links followed: two paths naming the same one give equal
// identities while it exists. False when the path names nothing that opens.
struct XFileIdentity
{
    uint64_t volume;
    uint64_t index;
};
bool XFileGetIdentity(const char* path, XFileIdentity* pIdentity);
bool XFileIdentityEqual(const XFileIdentity& a, const XFileIdentity& b);
// Creates every missing folder along a file path; the last component is the file's name.
void MakeDirectoriesInFullPath(const char* path);

// Folder enumeration over the pattern folder + "*.*" (the folder ends in '/').
struct XFindFileData
{
    WIN32_FIND_DATAA mData;
    HANDLE mFind;
};
bool XFindFirstFile(const char* folder, XFindFileData* pData);
bool XFindNextFile(XFindFileData* pData);
bool XFindFileIsDirectory(const XFindFileData* pData);
// A symbolic link; its other attributes are those of what it leads to (none for a dangling one).
bool XFindFileIsLink(const XFindFileData* pData);
const char* XFindFileGetName(const XFindFileData* pData);
uint64_t XFindFileGetLastWriteTime(const XFindFileData* pData);
void XFindClose(XFindFileData* pData);

bool XShellOpen(const char* pathOrAddress);   // opens with the desktop's handler

void XMessageBox(const char* caption, const char* text);
void XSleep(int ms);
void XQuitApp();

// Opens and closes the game controller.
void XPlatformInitForApp();
void XPlatformDisposeForApp();
