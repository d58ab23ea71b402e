#include "XUtf8.h"

#include "XAssert.h"

#include <cstdint>

// Sequence length by the top five bits of the lead byte.
static const uint8_t sXutf8LengthByTop5[32] = {
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,   // 0xxxxxxx
    0, 0, 0, 0, 0, 0, 0, 0,                           // 10xxxxxx continuation
    2, 2, 2, 2,                                       // 110xxxxx
    3, 3,                                             // 1110xxxx
    4,                                                // 11110xxx
    0,                                                // 11111xxx
};

// Payload bits of the lead byte by sequence length.
static const uint8_t sXutf8LeadMask[5] = {0, 0x7F, 0x1F, 0x0F, 0x07};

int Xutf8_sequence_length(const char* str)
{
    return sXutf8LengthByTop5[(uint8_t)str[0] >> 3];
}

bool Xutf8_is_invalid_lead_char(const char* str)
{
    return Xutf8_sequence_length(str) == 0;
}

// Text from files, saves and the network can end inside a sequence: never read past its terminator.
static bool sXutf8IsComplete(const uint8_t* p, int length)
{
    for (int i = 1; i < length; i++)
    {
        if (p[i] == 0)
            return false;
    }
    return true;
}

int Xutf8_decode_next(const char** pStr)
{
    const uint8_t* p = (const uint8_t*)*pStr;
    int length = Xutf8_sequence_length(*pStr);
    if (length < 2 || !sXutf8IsComplete(p, length))
    {
        *pStr += 1;
        return p[0];
    }
    int codePoint = p[0] & sXutf8LeadMask[length];
    for (int i = 1; i < length; i++)
        codePoint = codePoint << 6 | (p[i] & 0x3F);
    *pStr += length;
    return codePoint;
}

int Xutf8_peek_next(const char* str)
{
    XASSERT(!Xutf8_is_invalid_lead_char(str));
    return Xutf8_decode_next(&str);
}

const char* Xutf8_next(const char* str)
{
    XASSERT(!Xutf8_is_invalid_lead_char(str));
    Xutf8_decode_next(&str);
    return str;
}

int Xutf8_count_chars(const char* str)
{
    int count = 0;
    while (Xutf8_decode_next(&str) != 0)
        count++;
    return count;
}

// The smallest code point each sequence length may carry; anything below is an overlong form.
static const int sXutf8SmallestByLength[5] = {0, 0, 0x80, 0x800, 0x10000};

// The character the sequence encodes, or -1 when its bytes are not valid UTF-8. Stops at the first
// byte that is no continuation byte, the terminator among them.
static int sXutf8DecodeValid(const uint8_t* p, int length)
{
    if (length == 0)
        return -1;
    int codePoint = p[0] & sXutf8LeadMask[length];
    for (int i = 1; i < length; i++)
    {
        if ((p[i] & 0xC0) != 0x80)
            return -1;
        codePoint = codePoint << 6 | (p[i] & 0x3F);
    }
    bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    if (codePoint < sXutf8SmallestByLength[length] || codePoint > 0x10FFFF || surrogate)
        return -1;
    return codePoint;
}

int Xutf8_decode_next_tolerant(const char** pStr)
{
    int length = Xutf8_sequence_length(*pStr);
    int codePoint = sXutf8DecodeValid((const uint8_t*)*pStr, length);
    if (codePoint < 0)
    {
        *pStr += 1;
        return XUTF8_REPLACEMENT_CHAR;
    }
    *pStr += length;
    return codePoint;
}

int Xutf8_peek_next_tolerant(const char* str)
{
    return Xutf8_decode_next_tolerant(&str);
}

const char* Xutf8_next_tolerant(const char* str)
{
    Xutf8_decode_next_tolerant(&str);
    return str;
}

int Xutf8_codepoint_length(int codePoint)
{
    if (codePoint < 0x80)
        return 1;
    if (codePoint < 0x800)
        return 2;
    return codePoint > 0xFFFF ? 4 : 3;
}

// Marker bits of the lead byte by sequence length.
static const uint8_t sXutf8LeadMarker[5] = {0, 0x00, 0xC0, 0xE0, 0xF0};

char* Xutf8_append(char* out, int codePoint)
{
    int length = Xutf8_codepoint_length(codePoint);
    uint32_t bits = (uint32_t)codePoint;
    for (int i = length - 1; i > 0; i--)
    {
        out[i] = (char)(0x80 | (bits & 0x3F));
        bits >>= 6;
    }
    out[0] = (char)(sXutf8LeadMarker[length] | bits);
    return out + length;
}
