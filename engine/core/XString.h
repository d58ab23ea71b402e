// The engine's string: one pointer to UTF-8 text in a reference-counted, copy-on-write block.
#pragma once

#include "XDefs.h"

#include <cstdarg>
#include <cstdint>

constexpr uint32_t XSTRING_MAGIC_NUMBER = 0xFAFAFAFA;

// Sits right before the text in a small block of 16 + mBufferLength bytes.
struct XStringMagicDataStruct
{
    uint32_t mXStringMagicNumber;   // XSTRING_MAGIC_NUMBER
    int32_t mRefCount;              // XStrings sharing the block
    int32_t mLength;                // bytes of text, terminator not counted
    int32_t mBufferLength;          // bytes for text and terminator
};

// The text of every empty string: one shared terminator.
extern const char gXStringEmptyText[];

// An all-zero XString (inside a zeroed record, say) is a valid empty string. Copies share the
// block; every change makes it private first. Empty strings own no block.
class XString
{
public:
    constexpr XString() : mMagicDataPtr(nullptr) {}
    XString(const char* str);
    XString(const char* str, int length);   // AppendLength onto an empty string
    XString(const XString& other);
    ~XString();
    XString& operator=(const XString& other);
    XString& operator=(const char* str);    // str may point into this string's own text

    operator const char*() const { return CStr(); }
    const char* CStr() const { return mMagicDataPtr != nullptr ? mMagicDataPtr : gXStringEmptyText; }   // never null
    int Length() const;
    bool IsEmpty() const { return mMagicDataPtr == nullptr || mMagicDataPtr[0] == 0; }

    // The sources and format arguments of these may point into this string's own text.
    void Append(const char* str);
    XString& operator+=(const char* str);
    // Copies up to length bytes, stopping at a terminator in str and zero-filling the rest.
    void AppendLength(const char* str, int length);
    void AppendCodePoint(int codePoint);    // as UTF-8
    void AppendFormat(const char* format, ...) XPRINTF_FORMAT(2, 3);
    void Format(const char* format, ...) XPRINTF_FORMAT(2, 3);   // an empty result empties the string
    void FormatV(const char* format, va_list args) XPRINTF_FORMAT(2, 0);
    void SetAsciiChar(int index, int character);
    XString operator+(const XString& other) const;

private:
    void AllocBufferLength(int length);
    void Share(const XString& other);
    void Release();
    void Reserve(int length, bool keepText);
    XString HoldIfInside(const char* str) const;
    bool FormatBehind(int keepLength, const char* format, va_list args) XPRINTF_FORMAT(3, 0);

    char* mMagicDataPtr;   // the text of a block (owned whenever set, even if it starts with 0), or null
};

bool operator==(const XString& a, const XString& b);
bool operator==(const XString& a, const char* b);
bool operator==(const char* a, const XString& b);
bool operator!=(const XString& a, const XString& b);
bool operator!=(const XString& a, const char* b);
bool operator!=(const char* a, const XString& b);

// strcrc32 of the text: the key hash of maps keyed by strings.
uint32_t XStringHash(const XString& str);
uint32_t XStringHashCharPtr(const char* str);

XString XStringFormat(const char* format, ...) XPRINTF_FORMAT(1, 2);
XString XStringFromInt(int value);
// The text without the blanks around it (XNumberTextIsBlankChar's: space, tab, CR, LF).
XString XStringTrimBlanks(const char* text);
// The text between single quotes, each control byte (below 0x20, and 0x7F) written as \xNN, so a
// message quoting outside text stays one line: "'a\x0Ab'".
XString XStringQuoted(const char* text);
// Every occurrence of find (not empty) replaced, scanning on behind each inserted replacement.
XString StringReplace(const XString& source, const char* find, const char* replacement);
int XVscprintf(const char* format, va_list args) XPRINTF_FORMAT(1, 0);   // length the text needs
