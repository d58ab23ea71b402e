// Text conversions between UTF-8 and UTF-16, and the bounded wide-string append.
#pragma once

#include "WinTypes.h"

constexpr UINT CP_UTF8 = 65001;
constexpr DWORD MB_ERR_INVALID_CHARS = 0x08;   // fail on malformed input instead of writing U+FFFD

// A source length of -1 converts up to and including the terminator. Returns the units
// written, or with a destination size of 0 the units needed; 0 on failure (a malformed
// source with MB_ERR_INVALID_CHARS, or a destination too small).
int MultiByteToWideChar(UINT codePage, DWORD flags, const char* source, int sourceLength, WCHAR* destination,
                        int destinationSize);
int WideCharToMultiByte(UINT codePage, DWORD flags, const WCHAR* source, int sourceLength, char* destination,
                        int destinationSize, const char* defaultChar, BOOL* usedDefaultChar);

constexpr HRESULT STRSAFE_E_INSUFFICIENT_BUFFER = (HRESULT)0x8007007Au;

// Appends as much of source as fits in a buffer of capacity units; the result is always
// terminated. STRSAFE_E_INSUFFICIENT_BUFFER when source was cut.
HRESULT StringCchCatW(WCHAR* destination, size_t capacity, const WCHAR* source);
size_t PlatformWideLength(const WCHAR* text);
