/*
 * Converts text between UTF-8 and UTF-16 by decoding one code point, re-encoding it into a small
 * local array and passing that to sEmit, which copies and counts. Both directions share this loop,
 * so measuring and writing take the same path and agree on the count. Malformed input becomes
 * U+FFFD unless the caller asked for failure. The bounded append at the end works on raw units and
 * does not decode.
 */
#include "WinString.h"

static const char32_t kReplacement = 0xFFFD;

// Reads one code point; malformed sequences (overlong, surrogates, above U+10FFFF, cut short)
// give false and advance by one byte.
static bool sDecodeUtf8(const unsigned char* text, int length, int* pUsed, char32_t* pCode)
{
    unsigned char lead = text[0];
    // The lead's high bits tell how many continuation bytes follow; a stray continuation byte or a
    // lead of 0xF8 and up gives -1.
    int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
    *pUsed = 1;
    // With length bytes left, a sequence needs extra + 1 of them, so extra equal to length is
    // already cut short.
    if (extra < 0 || extra >= length)
        return false;
    static const char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    // The mask keeps the lead's payload bits. E2 82 AC: extra is 2, 0xE2 & 0x0F gives 2, then
    // 0x82, then 0x20AC.
    char32_t code = extra == 0 ? lead : (char32_t)(lead & (0x3F >> extra));
    for (int i = 1; i <= extra; i++)
    {
        if ((text[i] & 0xC0) != 0x80)
            return false;
        code = code << 6 | (text[i] & 0x3F);
    }
    // C0 80 would decode to 0, below the minimum of 0x80 for two bytes, and is refused as
    // overlong.
    if (code < kMinimum[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return false;
    *pUsed = extra + 1;
    *pCode = code;
    return true;
}

// Reads one code point from UTF-16; a lone surrogate gives false.
static bool sDecodeUtf16(const WCHAR* text, int length, int* pUsed, char32_t* pCode)
{
    char32_t unit = text[0];
    *pUsed = 1;
    *pCode = unit;
    if (unit < 0xD800 || unit > 0xDFFF)
        return true;
    // A low surrogate first, or a high one without a low one after it, consumes just its own unit.
    if (unit >= 0xDC00 || length < 2 || text[1] < 0xDC00 || text[1] > 0xDFFF)
        return false;
    *pUsed = 2;
    *pCode = 0x10000 + ((unit - 0xD800) << 10) + (text[1] - 0xDC00);
    return true;
}

static int sUtf16Units(char32_t code, WCHAR* out)
{
    if (code < 0x10000)
    {
        out[0] = (WCHAR)code;
        return 1;
    }
    // 0x1F600 leaves 0xF600, whose upper ten bits give D83D and lower ten DE00.
    code -= 0x10000;
    out[0] = (WCHAR)(0xD800 + (code >> 10));
    out[1] = (WCHAR)(0xDC00 + (code & 0x3FF));
    return 2;
}

static int sUtf8Bytes(char32_t code, char* out)
{
    if (code < 0x80)
    {
        out[0] = (char)code;
        return 1;
    }
    int extra = code < 0x800 ? 1 : code < 0x10000 ? 2 : 3;
    static const unsigned char kLead[] = {0, 0xC0, 0xE0, 0xF0};
    // 0x20AC takes two continuation bytes: E0 | 2, then 82 and AC.
    out[0] = (char)(kLead[extra] | (code >> (6 * extra)));
    for (int i = 1; i <= extra; i++)
        out[i] = (char)(0x80 | ((code >> (6 * (extra - i))) & 0x3F));
    return extra + 1;
}

// Copies units into the destination when there is one; false once it is full.
template <typename T>
static bool sEmit(const T* units, int count, T* destination, int destinationSize, int* pWritten)
{
    // A code point goes in whole or not at all, so a surrogate pair or byte sequence is not split
    // at the end. With size 0 only the count grows, which is how callers measure.
    if (destinationSize > 0)
    {
        if (*pWritten + count > destinationSize)
            return false;
        for (int i = 0; i < count; i++)
            destination[*pWritten + i] = units[i];
    }
    *pWritten += count;
    return true;
}

template <typename T>
static int sLength(const T* text)
{
    int length = 0;
    while (text[length] != 0)
        length++;
    return length;
}

int MultiByteToWideChar(UINT codePage, DWORD flags, const char* source, int sourceLength, WCHAR* destination,
                        int destinationSize)
{
    if (codePage != CP_UTF8 || source == nullptr || sourceLength == 0 || sourceLength < -1 || destinationSize < 0)
        return 0;
    // Only the -1 form counts the terminator; an explicit length writes none unless the source
    // holds one.
    int length = sourceLength == -1 ? sLength(source) + 1 : sourceLength;
    const unsigned char* bytes = (const unsigned char*)source;
    int written = 0;
    for (int at = 0; at < length;)
    {
        int used;
        char32_t code;
        if (!sDecodeUtf8(bytes + at, length - at, &used, &code))
        {
            if ((flags & MB_ERR_INVALID_CHARS) != 0)
                return 0;
            code = kReplacement;
        }
        at += used;
        WCHAR units[2];
        if (!sEmit(units, sUtf16Units(code, units), destination, destinationSize, &written))
            return 0;
    }
    return written;
}

int WideCharToMultiByte(UINT codePage, DWORD, const WCHAR* source, int sourceLength, char* destination,
                        int destinationSize, const char*, BOOL* usedDefaultChar)
{
    if (codePage != CP_UTF8 || source == nullptr || sourceLength == 0 || sourceLength < -1 || destinationSize < 0)
        return 0;
    int length = sourceLength == -1 ? sLength(source) + 1 : sourceLength;
    if (usedDefaultChar != nullptr)
        *usedDefaultChar = FALSE;
    int written = 0;
    for (int at = 0; at < length;)
    {
        int used;
        char32_t code;
        if (!sDecodeUtf16(source + at, length - at, &used, &code))
            code = kReplacement;
        at += used;
        char bytes[4];
        if (!sEmit(bytes, sUtf8Bytes(code, bytes), destination, destinationSize, &written))
            return 0;
    }
    return written;
}

size_t PlatformWideLength(const WCHAR* text)
{
    return (size_t)sLength(text);
}

HRESULT StringCchCatW(WCHAR* destination, size_t capacity, const WCHAR* source)
{
    if (capacity == 0)
        return STRSAFE_E_INSUFFICIENT_BUFFER;
    size_t at = 0;
    while (at < capacity && destination[at] != 0)
        at++;
    // No terminator within capacity: nothing can be appended, but the last unit is overwritten so
    // that the result ends.
    if (at == capacity)
    {
        destination[capacity - 1] = 0;
        return STRSAFE_E_INSUFFICIENT_BUFFER;
    }
    for (; *source != 0; source++, at++)
    {
        // The last slot is kept for the terminator: "ab" plus "cd" in 4 units gives "abc" and the
        // error.
        if (at + 1 == capacity)
        {
            destination[at] = 0;
            return STRSAFE_E_INSUFFICIENT_BUFFER;
        }
        destination[at] = *source;
    }
    destination[at] = 0;
    return S_OK;
}
