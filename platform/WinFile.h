// File attributes, folder enumeration and the few raw file calls of the crash path.
#pragma once

#include "WinTypes.h"

#include <cstdio>
#include <string>

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_DEVICE = 0x40;        // a device, pipe or socket: no file to replace
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr DWORD FILE_ATTRIBUTE_REPARSE_POINT = 0x400;   // a symbolic link (enumeration only)
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;

enum GET_FILEEX_INFO_LEVELS { GetFileExInfoStandard };

struct WIN32_FILE_ATTRIBUTE_DATA
{
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
};

struct WIN32_FIND_DATAA
{
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    char cFileName[MAX_PATH];
};

DWORD GetFileAttributesA(const char* path);
BOOL GetFileAttributesExA(const char* path, GET_FILEEX_INFO_LEVELS level, void* data);

// The pattern is a folder and a wildcard name ("res/*.*"); "*.*" matches every entry,
// "." and ".." included, as on Windows.
HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* data);
BOOL FindNextFileA(HANDLE find, WIN32_FIND_DATAA* data);
BOOL FindClose(HANDLE find);

BOOL CreateDirectoryA(const char* path, void* securityAttributes);
BOOL RemoveDirectoryA(const char* path);   // an empty folder only

// Raw file calls; all of them are async-signal-safe. Three kinds of opening: appending
// (FILE_APPEND_DATA, OPEN_ALWAYS), writing a file from empty (GENERIC_WRITE, CREATE_ALWAYS), and
// reading a file that exists (GENERIC_READ, OPEN_EXISTING). Writing from empty does not follow a
// symbolic link at the last step; appending follows it, as the C library's appending does.
//
// Writing from empty with no sharing (share 0) holds the file until the handle closes or its
// process ends. While it is held, another such opening of it, in this process or another, fails at
// once with ERROR_SHARING_VIOLATION and leaves the file as it is, and DeleteFileA refuses it the
// same way. A DeleteFileA holds the file for the moment it takes, so a caller that must have the
// file tries its opening again for a while. An opening that finds the file deleted meanwhile makes
// it anew, and empties it only once it holds it. No other kind of opening holds anything. A file
// of this user's that it can neither read nor write is made readable to it, so that its hold can be
// told; one whose hold still cannot be told (another user's, or on a file system that keeps no
// locks) counts as held for DeleteFileA, and keeps its mode when it stays. Reading opens without
// waiting: a named pipe opens at once and gives neither bytes nor a size, as a folder does.
// Appending never waits either, and keeps only a regular file: a named pipe, a device or a folder at
// the path fails at once with ERROR_NOT_A_FILE.
//
// Unlike Windows, MoveFileExA renames a held file; Windows allows that only through the holding
// handle itself. The file replacement relies on it: it renames its temporary file while its handle
// still holds it and closes the handle only after, so a cleanup's DeleteFileA finds the file held
// until its name is gone, and then finds the name missing or naming another file (a deletion
// checks after its lock that the name still names the file it locked).
constexpr DWORD FILE_APPEND_DATA = 0x0004;
constexpr DWORD GENERIC_READ = 0x80000000;
constexpr DWORD GENERIC_WRITE = 0x40000000;
constexpr DWORD FILE_SHARE_READ = 0x0001;
constexpr DWORD CREATE_ALWAYS = 2;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD OPEN_ALWAYS = 4;
HANDLE CreateFileA(const char* path, DWORD access, DWORD share, void* security, DWORD disposition,
                   DWORD flags, HANDLE templateFile);
BOOL WriteFile(HANDLE file, const void* data, DWORD size, DWORD* written, void* overlapped);

// Where a read starts: the byte offset in two words. Only the offset is used: reads are synchronous.
struct OVERLAPPED
{
    uintptr_t Internal;
    uintptr_t InternalHigh;
    DWORD Offset;
    DWORD OffsetHigh;
    HANDLE hEvent;
};
// Reads from the offset in overlapped (required here: every read names its place, so no position is
// kept). True with fewer bytes than asked at the end of the file; false on a failure.
BOOL ReadFile(HANDLE file, void* data, DWORD size, DWORD* read, OVERLAPPED* overlapped);
BOOL GetFileSizeEx(HANDLE file, LARGE_INTEGER* size);
struct BY_HANDLE_FILE_INFORMATION
{
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD dwVolumeSerialNumber;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD nNumberOfLinks;
    DWORD nFileIndexHigh;   // with the low word and the volume: which file this is, while it is open
    DWORD nFileIndexLow;
};
BOOL GetFileInformationByHandle(HANDLE file, BY_HANDLE_FILE_INFORMATION* info);
BOOL FlushFileBuffers(HANDLE file);   // returns once the data is on the disk
BOOL CloseHandle(HANDLE handle);

// Makes an empty file "<folder>/<prefix><four hex digits>.tmp" (three characters of the prefix at
// most) that did not exist before; the name goes to tempPath (MAX_PATH characters). Returns the
// number in the name, 0 on failure.
UINT GetTempFileNameA(const char* folder, const char* prefix, UINT unique, char* tempPath);
// The same name, given to the file at existingPath as a second name of it (a hard link; a link at
// that path is itself named, not what it leads to), so the file outlives a rename over its first
// name. 0 on failure, with the system's reason.
UINT PlatformLinkToTempFileName(const char* existingPath, const char* folder, const char* prefix, char* tempPath);

// A folder held by one opening at a time, whether the others are this process's or another's: the
// hold marks work under way in the folder. It goes when its handle closes or its process ends,
// however it ends (a killed process holds nothing), and needs no right to write the folder. Taken
// without waiting: INVALID_HANDLE_VALUE with ERROR_SHARING_VIOLATION while another holds the folder,
// or with the system's reason when it cannot be held (no such folder, a file system that keeps no
// such holds). CloseHandle lets it go.
HANDLE PlatformHoldFolder(const char* path);
// The process holding the folder: its id and its command line, the program by the name of its file
// and each argument after a space ("gorb -make_atlas all"). False when none holds it, or the system
// does not say which.
bool PlatformFolderHolder(const char* path, DWORD* pProcessId, std::string* pCommandLine);

constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x1;
constexpr DWORD MOVEFILE_WRITE_THROUGH = 0x8;   // returns once the new name is on the disk
// Renames in one step, replacing an existing file of the new name; only with
// MOVEFILE_REPLACE_EXISTING.
BOOL MoveFileExA(const char* from, const char* to, DWORD flags);
BOOL DeleteFileA(const char* path);

// Results of GetLastError, which gives errno values.
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;        // ENOENT
constexpr DWORD ERROR_NOT_A_FILE = 6;            // ENXIO: a folder, a named pipe or a device
constexpr DWORD ERROR_SHARING_VIOLATION = 16;    // EBUSY: a handle holds the file

// Whether a regular file (a link to one included) is at the path, told without opening it: FALSE
// with ERROR_FILE_NOT_FOUND when nothing is there, ERROR_NOT_A_FILE for anything else (a folder, a
// named pipe, a device, a socket, a link to nothing), or the system's reason when it cannot be told.
BOOL PlatformIsRegularFile(const char* path);

// A file named from outside (settings, profiles, content, sources) read through the C library's
// stream calls, in binary mode. The opening never waits, and only a regular file (a link to one
// included) is kept: anything else fails at once with ERROR_NOT_A_FILE, so a named pipe put at the
// path never stalls its reader. Null with the system's reason otherwise.
FILE* PlatformOpenFileToRead(const char* path);
// The whole of such a file; false, with the system's reason (ERROR_NOT_A_FILE among them), when it
// cannot be opened or read.
bool PlatformReadWholeFile(const char* path, std::string* pBytes);
// The readers' words for a file named from outside that they could not open, given GetLastError of
// the open: "'<path>' is not a regular file" for ERROR_NOT_A_FILE, else "Can't open '<path>': " and
// the system's reason ("Permission denied").
std::string PlatformOpenFailure(const char* path, DWORD error);
