// The Windows scalar types, handles and records our code names, declared in our own words.
#pragma once

#include <cstddef>
#include <cstdint>

typedef int BOOL;
typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint16_t USHORT;
typedef uint32_t DWORD;
typedef uint32_t UINT;
typedef uint32_t ULONG;
typedef int32_t LONG;
typedef int64_t LONGLONG;
typedef uint64_t DWORD64;
typedef int32_t HRESULT;
typedef char16_t WCHAR;
typedef char CHAR;
typedef void* HANDLE;
typedef uintptr_t UINT_PTR;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef intptr_t LONG_PTR;

// Window handles point at the window stand-in's own record; instances are opaque.
typedef struct HWND__* HWND;
typedef struct HINSTANCE__* HINSTANCE;
typedef HINSTANCE HMODULE;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

constexpr int MAX_PATH = 260;
constexpr HRESULT S_OK = 0;
constexpr HRESULT E_FAIL = (HRESULT)0x80004005u;

#define INVALID_HANDLE_VALUE ((HANDLE)(intptr_t)-1)

union LARGE_INTEGER
{
    struct
    {
        DWORD LowPart;
        LONG HighPart;
    };
    LONGLONG QuadPart;
};

// 100-nanosecond intervals since 1601-01-01 UTC, split in two words.
struct FILETIME
{
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};
