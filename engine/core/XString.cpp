/*
 * Keeps text in heap blocks, each a 16-byte header followed by the bytes, while an XString holds
 * just a pointer to the text. Copying raises the count in the header, and the last release frees
 * the block. Changes to the text go through Reserve, which hands out a private block, or through
 * FormatBehind, which builds a new one and swaps it in. Sources inside the string's own block are
 * kept alive until they are copied. The counts are plain integers, so strings sharing a block must
 * not be used from several threads without a lock.
 */
#include "XString.h"

#include "XAlloc.h"
#include "XAssert.h"
#include "XCrc.h"
#include "XLog.h"
#include "XNumberText.h"
#include "XUtf8.h"

#include <cstdio>
#include <cstring>
#include <utility>

constexpr int XSTRING_HEADER_SIZE = (int)sizeof(XStringMagicDataStruct);
static_assert(XSTRING_HEADER_SIZE == 16, "the text follows a 16-byte header");
// A block must fit the heap's largest request.
constexpr int64_t XSTRING_MAX_LENGTH = 100000000 - XSTRING_HEADER_SIZE - 2;

// Steps back from the text to its header. Valid only for the start of a block's text: for a
// literal or gXStringEmptyText it would read foreign memory, so callers rule out null, which
// stands for empty, beforehand.
static XStringMagicDataStruct* XStringMagicDataStructFromCharPtr(const char* str)
{
    XASSERT(str != nullptr);
    XStringMagicDataStruct* pStringData = (XStringMagicDataStruct*)(str - XSTRING_HEADER_SIZE);
    XASSERT(pStringData->mXStringMagicNumber == XSTRING_MAGIC_NUMBER);
    return pStringData;
}

const char gXStringEmptyText[1] = "";

// Lengths add in 64 bits so a huge request asserts instead of wrapping.
static int sXStringTotalLength(int64_t a, int64_t b)
{
    // At the limit of 99999982 the block takes 99999999 bytes, with 16 for the header and one for
    // the terminator.
    XASSERT(a + b <= XSTRING_MAX_LENGTH);
    return (int)(a + b);
}

static int sXStringLength(const char* str)
{
    return sXStringTotalLength((int64_t)strlen(str), 0);
}

// Decided by the pointer, not the text: a block whose text starts with 0 is still released.
static void sXStringReleaseText(char* str)
{
    // Static strings die at exit, after the allocator has released every block.
    if (str == nullptr || XAllocIsDisposed())
        return;
    XStringMagicDataStruct* pStringData = XStringMagicDataStructFromCharPtr(str);
    // The size comes from mBufferLength, which stays as allocated; mLength shrinks when a shorter
    // text reuses the block.
    if (--pStringData->mRefCount == 0)
        XAllocFree(pStringData, XSTRING_HEADER_SIZE + pStringData->mBufferLength);
}

XString::XString(const char* str) : mMagicDataPtr(nullptr)
{
    XASSERT(str);
    if (str[0] == 0)
        return;
    int length = sXStringLength(str);
    AllocBufferLength(length);
    memcpy(mMagicDataPtr, str, (size_t)length + 1);
}

XString::XString(const char* str, int length) : mMagicDataPtr(nullptr)
{
    XASSERT(str);
    AppendLength(str, length);
}

XString::XString(const XString& other) : mMagicDataPtr(nullptr)
{
    Share(other);
}

XString::~XString()
{
    Release();
}

XString& XString::operator=(const XString& other)
{
    // Equal pointers cover self-assignment, two sharers of one block and two null strings.
    // Otherwise the new block is shared before the old one is let go.
    if (mMagicDataPtr != other.mMagicDataPtr)
    {
        char* pOld = mMagicDataPtr;
        Share(other);
        sXStringReleaseText(pOld);
    }
    return *this;
}

XString& XString::operator=(const char* str)
{
    XASSERT(str);
    if (str == mMagicDataPtr)
        return *this;
    // Tested before the release, since str may point at the terminator of this very block.
    if (str[0] == 0)
    {
        Release();
        return *this;
    }
    // Holding the block raises its count to 2, so Reserve takes a new one instead of writing over
    // the source. Assigning CStr() + 2 to "abcdef" copies "cdef" into a new block; the old one
    // goes when keepAlive ends.
    XString keepAlive = HoldIfInside(str);
    int length = sXStringLength(str);
    Reserve(length, false);
    memcpy(mMagicDataPtr, str, (size_t)length + 1);
    return *this;
}

// A block whose text starts with 0 counts as length 0, whatever its header says, so the next
// append writes from its start.
int XString::Length() const
{
    return IsEmpty() ? 0 : XStringMagicDataStructFromCharPtr(mMagicDataPtr)->mLength;
}

void XString::Append(const char* str)
{
    XASSERT(str);
    AppendLength(str, sXStringLength(str));
}

XString& XString::operator+=(const char* str)
{
    Append(str);
    return *this;
}

void XString::AppendLength(const char* str, int length)
{
    XASSERT(str);
    XASSERT(length >= 0);
    if (length == 0)
        return;
    XString keepAlive = HoldIfInside(str);
    int originalLength = Length();
    Reserve(sXStringTotalLength(originalLength, length), true);
    char* pOut = mMagicDataPtr + originalLength;
    // The search is bounded by length, so str needs no terminator if it has that many bytes.
    const char* terminator = (const char*)memchr(str, 0, (size_t)length);
    size_t copied = terminator != nullptr ? (size_t)(terminator - str) : (size_t)length;
    memcpy(pOut, str, copied);
    // The extra byte is the terminator. Appending "ab" with length 5 copies 2 bytes and clears 4:
    // three of filling, which count in mLength, and the end.
    memset(pOut + copied, 0, (size_t)length - copied + 1);
}

void XString::AppendCodePoint(int codePoint)
{
    int originalLength = Length();
    int length = sXStringTotalLength(originalLength, Xutf8_codepoint_length(codePoint));
    Reserve(length, true);
    Xutf8_append(mMagicDataPtr + originalLength, codePoint);
    mMagicDataPtr[length] = 0;
}

void XString::AppendFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // The result is ignored: when the format yields nothing or fails, the string stays as it was.
    FormatBehind(Length(), format, args);
    va_end(args);
}

void XString::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void XString::FormatV(const char* format, va_list args)
{
    if (!FormatBehind(0, format, args))
        Release();
}

// Arguments may point into this string's own block, so the text is formatted into a fresh block
// that replaces the old one only when it is complete.
bool XString::FormatBehind(int keepLength, const char* format, va_list args)
{
    va_list counting;
    // Measuring uses up an argument list, so it works on a copy and leaves args for the real
    // formatting.
    va_copy(counting, args);
    int length = XVscprintf(format, counting);
    va_end(counting);
    // Zero is an empty result, a negative length a formatting error; neither touches the string.
    if (length <= 0)
        return false;
    XString result;
    result.AllocBufferLength(sXStringTotalLength(keepLength, length));
    memcpy(result.mMagicDataPtr, CStr(), (size_t)keepLength);
    XVsnprintf(result.mMagicDataPtr + keepLength, length + 1, format, args);
    // The old block moves into result, whose destructor releases it, after the last read of the
    // arguments.
    std::swap(mMagicDataPtr, result.mMagicDataPtr);
    return true;
}

void XString::SetAsciiChar(int index, int character)
{
    XASSERT(index >= 0 && index < Length());
    if (XStringMagicDataStructFromCharPtr(mMagicDataPtr)->mRefCount > 1)
    {
        int length = Length();
        // Reserve sees the other sharers and copies the text into a private block, but not its
        // terminator, which the next line puts back.
        Reserve(length, true);
        mMagicDataPtr[length] = 0;
    }
    mMagicDataPtr[index] = (char)character;
}

XString XString::operator+(const XString& other) const
{
    XString result(*this);
    // result shares this string's block at first; appending gives it its own, so this string
    // doesn't change.
    result.Append(other.CStr());
    return result;
}

// The previous block, if any, is the caller's to release.
void XString::AllocBufferLength(int length)
{
    XASSERT(length > 0);
    XStringMagicDataStruct* pStringData = (XStringMagicDataStruct*)XAlloc(XSTRING_HEADER_SIZE + length + 1);
    // The header is filled in full, as the magic number and the counts are what later calls rely
    // on. length must be above 0 because empty strings own no block.
    pStringData->mXStringMagicNumber = XSTRING_MAGIC_NUMBER;
    pStringData->mRefCount = 1;
    pStringData->mLength = length;
    pStringData->mBufferLength = length + 1;
    mMagicDataPtr = (char*)(pStringData + 1);
}

// Overwrites the pointer without releasing what it held, so the caller must have none or have
// saved it, as operator= does.
void XString::Share(const XString& other)
{
    mMagicDataPtr = other.mMagicDataPtr;
    if (mMagicDataPtr != nullptr)
        XStringMagicDataStructFromCharPtr(mMagicDataPtr)->mRefCount++;
}

void XString::Release()
{
    char* str = mMagicDataPtr;
    // Cleared first, so the string is already a valid empty one when the block goes.
    mMagicDataPtr = nullptr;
    sXStringReleaseText(str);
}

// Makes the block private with room for length bytes; the caller writes the terminator.
void XString::Reserve(int length, bool keepText)
{
    if (mMagicDataPtr == nullptr)
    {
        AllocBufferLength(length);
        return;
    }
    XStringMagicDataStruct* pStringData = XStringMagicDataStructFromCharPtr(mMagicDataPtr);
    // Reused only when large enough and unshared. The old bytes stay in place then, even if
    // keepText is false.
    if (pStringData->mBufferLength >= length + 1 && pStringData->mRefCount == 1)
    {
        pStringData->mLength = length;
        return;
    }
    // This extra sharer keeps the old text readable across Release and drops it at the end of the
    // function. The new block has no spare room, so each append that outgrows it copies the whole
    // text again.
    XString old(*this);
    int oldLength = pStringData->mLength;
    Release();
    AllocBufferLength(length);
    if (keepText)
        memcpy(mMagicDataPtr, old.mMagicDataPtr, (size_t)(oldLength < length ? oldLength : length));
}

// A sharer that keeps this block alive while a text inside it is copied into a new block.
XString XString::HoldIfInside(const char* str) const
{
    XString holder;
    if (mMagicDataPtr == nullptr)
        return holder;
    // Compared as integers, since ordering pointers into unrelated memory has no defined result in
    // C++. The range includes the terminator and any unused room behind it.
    uintptr_t start = (uintptr_t)mMagicDataPtr;
    uintptr_t end = start + (uintptr_t)XStringMagicDataStructFromCharPtr(mMagicDataPtr)->mBufferLength;
    if ((uintptr_t)str >= start && (uintptr_t)str < end)
        holder.Share(*this);
    return holder;
}

bool operator==(const XString& a, const XString& b)
{
    // Compares up to the first 0, so filling left by AppendLength makes no difference.
    return strcmp(a.CStr(), b.CStr()) == 0;
}

bool operator==(const XString& a, const char* b)
{
    return strcmp(a.CStr(), b) == 0;
}

bool operator==(const char* a, const XString& b)
{
    return strcmp(a, b.CStr()) == 0;
}

bool operator!=(const XString& a, const XString& b)
{
    return !(a == b);
}

bool operator!=(const XString& a, const char* b)
{
    return !(a == b);
}

bool operator!=(const char* a, const XString& b)
{
    return !(a == b);
}

uint32_t XStringHash(const XString& str)
{
    return strcrc32(str.CStr());
}

// Gives the same value as XStringHash for the same text, so a map can be searched with a plain
// char pointer without building an XString.
uint32_t XStringHashCharPtr(const char* str)
{
    return strcrc32(str);
}

XString XStringFormat(const char* format, ...)
{
    XString result;
    va_list args;
    va_start(args, format);
    result.FormatV(format, args);
    va_end(args);
    return result;
}

XString XStringFromInt(int value)
{
    return XStringFormat("%d", value);
}

XString XStringTrimBlanks(const char* text)
{
    const char* start = XNumberTextSkipBlanks(text);
    const char* end = start + strlen(start);
    // Stops at start, so a text of blanks gives length 0 and an empty string. " a b " becomes "a
    // b".
    while (end > start && XNumberTextIsBlankChar(end[-1]))
        end--;
    return XString(start, (int)(end - start));
}

XString XStringQuoted(const char* text)
{
    XString quoted("'");
    for (const char* p = text; *p != 0; p++)
    {
        // As a signed char, a UTF-8 byte from 0x80 up would be negative and pass for a control
        // byte.
        unsigned char c = (unsigned char)*p;
        if (c < 0x20 || c == 0x7F)
            quoted.AppendFormat("\\x%02X", c);
        else
            quoted.AppendLength(p, 1);
    }
    quoted.Append("'");
    return quoted;
}

XString StringReplace(const XString& source, const char* find, const char* replacement)
{
    // An empty find would match at the same place again and again, and the loop would never end.
    XASSERT(find[0] != 0);
    const char* text = source.CStr();
    const char* match = strstr(text, find);
    if (match == nullptr)
        return source;
    int findLength = sXStringLength(find);
    XString result;
    for (; match != nullptr; match = strstr(text, find))
    {
        result.AppendLength(text, (int)(match - text));
        result.Append(replacement);
        // text walks through source, which stays untouched, so inserted text is never searched:
        // replacing "X" by "XX" in "aXbX" gives "aXXbXX" and ends.
        text = match + findLength;
    }
    result.Append(text);
    return result;
}

int XVscprintf(const char* format, va_list args)
{
    return vsnprintf(nullptr, 0, format, args);
}
