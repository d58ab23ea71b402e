// File attributes, folder enumeration and the few raw file calls of the crash path.
#pragma once

#include "WinTypes.h"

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

// Raw file calls; all of them are async-signal-safe. Three kinds of opening: appending
// (FILE_APPEND_DATA, OPEN_ALWAYS), writing a file from empty (GENERIC_WRITE, CREATE_ALWAYS), and
// reading a file that exists (GENERIC_READ, OPEN_EXISTING). The writing kinds do not follow a
// symbolic link at the last step.
//
// Writing from empty with no sharing (share 0) holds the file, in this process or another, until
// the handle closes or its process ends: DeleteFileA refuses it with ERROR_SHARING_VIOLATION, as
// Windows refuses to delete a file opened without FILE_SHARE_DELETE, while MoveFileExA may still
// rename it. Such an opening waits while another handle holds the file (a DeleteFileA holds it for
// the moment it takes), makes the file anew when a deletion took it meanwhile, and empties it only
// once it holds it. No other kind of opening holds anything.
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
BOOL FlushFileBuffers(HANDLE file);   // returns once the data is on the disk
BOOL CloseHandle(HANDLE handle);

// Makes an empty file "<folder>/<prefix><four hex digits>.tmp" (three characters of the prefix at
// most) that did not exist before; the name goes to tempPath (MAX_PATH characters). Returns the
// number in the name, 0 on failure.
UINT GetTempFileNameA(const char* folder, const char* prefix, UINT unique, char* tempPath);

constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x1;
constexpr DWORD MOVEFILE_WRITE_THROUGH = 0x8;   // returns once the new name is on the disk
// Renames in one step, replacing an existing file of the new name; only with
// MOVEFILE_REPLACE_EXISTING.
BOOL MoveFileExA(const char* from, const char* to, DWORD flags);
BOOL DeleteFileA(const char* path);

// Results of GetLastError, which gives errno values.
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;        // ENOENT
constexpr DWORD ERROR_SHARING_VIOLATION = 16;    // EBUSY: a handle holds the file
