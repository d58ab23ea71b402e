#include "XCrc.h"

#include "XAssert.h"

#include <array>
#include <cstddef>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

constexpr int XCRC_SLICES = 16;
typedef std::array<std::array<uint32_t, 256>, XCRC_SLICES> XCrcTables;

// Table 0 is the classic byte table; table k advances a byte through k more zero bytes, so sixteen
// bytes are folded in with sixteen independent look-ups (slicing by 16).
static constexpr XCrcTables sXCrcMakeTables()
{
    XCrcTables tables{};
    for (uint32_t i = 0; i < 256; i++)
    {
        uint32_t crc = i;
        for (int bit = 0; bit < 8; bit++)
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
        tables[0][i] = crc;
    }
    for (int k = 1; k < XCRC_SLICES; k++)
    {
        for (int i = 0; i < 256; i++)
            tables[k][i] = (tables[k - 1][i] >> 8) ^ tables[0][tables[k - 1][i] & 0xFF];
    }
    return tables;
}

static constexpr XCrcTables gXCrcTables = sXCrcMakeTables();

static inline uint32_t sXCrcWord(const uint8_t* p)
{
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

// The four bytes of a word that lie `ahead` bytes before the end of a sixteen-byte slice.
static inline uint32_t sXCrcSliceWord(uint32_t word, int ahead)
{
    return gXCrcTables[ahead + 3][word & 0xFF] ^ gXCrcTables[ahead + 2][(word >> 8) & 0xFF] ^
           gXCrcTables[ahead + 1][(word >> 16) & 0xFF] ^ gXCrcTables[ahead][word >> 24];
}

static inline uint32_t sXCrcSixteenWords(uint32_t crc, uint64_t low, uint64_t high)
{
    return sXCrcSliceWord(crc ^ (uint32_t)low, 12) ^ sXCrcSliceWord((uint32_t)(low >> 32), 8) ^
           sXCrcSliceWord((uint32_t)high, 4) ^ sXCrcSliceWord((uint32_t)(high >> 32), 0);
}

static inline uint64_t sXCrcLoad64(const uint8_t* p)
{
    return (uint64_t)sXCrcWord(p) | (uint64_t)sXCrcWord(p + 4) << 32;
}

// Fewer than sixteen bytes in one round: byte j looks ahead the length - 1 - j bytes that follow it,
// so every look-up is independent of the others.
static inline uint32_t sXCrcTail(uint32_t crc, const uint8_t* p, size_t length)
{
    uint32_t result = length < 4 ? crc >> (8 * length) : 0;
    for (size_t j = 0; j < length; j++)
    {
        uint32_t crcByte = j < 4 ? (crc >> (8 * j)) & 0xFF : 0;
        result ^= gXCrcTables[length - 1 - j][p[j] ^ crcByte];
    }
    return result;
}

static uint32_t sXCrcTable(uint32_t crc, const uint8_t* p, size_t length)
{
    for (; length >= XCRC_SLICES; length -= XCRC_SLICES, p += XCRC_SLICES)
        crc = sXCrcSixteenWords(crc, sXCrcLoad64(p), sXCrcLoad64(p + 8));
    return sXCrcTail(crc, p, length);
}

#if defined(__x86_64__)

// Carry-less multiplication folds the data sixteen bytes at a time into a 128-bit remainder, which a
// Barrett reduction brings down to the 32-bit register. The constants are bit-reflected remainders
// of powers of x modulo the polynomial: the first pair moves four lanes 512 bits forward, the second
// one lane 128 bits, the third 64 bits; the last pair is the Barrett quotient floor(x^64 / P) and P.
alignas(16) static const uint64_t gXCrcFold512[2] = {0x0154442bd4, 0x01c6e41596};
alignas(16) static const uint64_t gXCrcFold128[2] = {0x01751997d0, 0x00ccaa009e};
alignas(16) static const uint64_t gXCrcFold64[2] = {0x0163cd6124, 0};
alignas(16) static const uint64_t gXCrcBarrett[2] = {0x01db710641, 0x01f7011641};

constexpr size_t XCRC_CLMUL_MIN_LENGTH = 64;

__attribute__((target("pclmul,sse4.1"))) static inline __m128i sXCrcFold(__m128i lane, __m128i k, __m128i next)
{
    __m128i low = _mm_clmulepi64_si128(lane, k, 0x00);
    __m128i high = _mm_clmulepi64_si128(lane, k, 0x11);
    return _mm_xor_si128(_mm_xor_si128(low, high), next);
}

static inline __m128i sXCrcLoad(const uint8_t* p)
{
    return _mm_loadu_si128((const __m128i*)p);
}

// length: a multiple of 16, at least 64.
__attribute__((target("pclmul,sse4.1"))) static uint32_t sXCrcClmul(uint32_t crc, const uint8_t* p, size_t length)
{
    __m128i lanes[4] = {_mm_xor_si128(sXCrcLoad(p), _mm_cvtsi32_si128((int)crc)), sXCrcLoad(p + 16),
                        sXCrcLoad(p + 32), sXCrcLoad(p + 48)};
    const __m128i fold512 = _mm_load_si128((const __m128i*)gXCrcFold512);
    for (p += 64, length -= 64; length >= 64; p += 64, length -= 64)
    {
        for (int i = 0; i < 4; i++)
            lanes[i] = sXCrcFold(lanes[i], fold512, sXCrcLoad(p + 16 * i));
    }
    const __m128i fold128 = _mm_load_si128((const __m128i*)gXCrcFold128);
    __m128i x = lanes[0];
    for (int i = 1; i < 4; i++)
        x = sXCrcFold(x, fold128, lanes[i]);
    for (; length >= 16; p += 16, length -= 16)
        x = sXCrcFold(x, fold128, sXCrcLoad(p));

    // 128 bits to 64, then the Barrett reduction to 32.
    const __m128i low32 = _mm_setr_epi32(-1, 0, -1, 0);
    x = _mm_xor_si128(_mm_srli_si128(x, 8), _mm_clmulepi64_si128(x, fold128, 0x10));
    __m128i shifted = _mm_srli_si128(x, 4);
    x = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x, low32), _mm_loadl_epi64((const __m128i*)gXCrcFold64), 0x00),
                      shifted);
    const __m128i barrett = _mm_load_si128((const __m128i*)gXCrcBarrett);
    __m128i quotient = _mm_and_si128(_mm_clmulepi64_si128(_mm_and_si128(x, low32), barrett, 0x10), low32);
    x = _mm_xor_si128(x, _mm_clmulepi64_si128(quotient, barrett, 0x00));
    return (uint32_t)_mm_extract_epi32(x, 1);
}

// Checked once; processors without the instructions keep the table path.
static bool sXCrcHasClmul()
{
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    }();
    return has;
}

static uint32_t sXCrcBytes(uint32_t crc, const uint8_t* p, size_t length)
{
    if (length >= XCRC_CLMUL_MIN_LENGTH && sXCrcHasClmul())
    {
        size_t bulk = length & ~(size_t)15;
        crc = sXCrcClmul(crc, p, bulk);
        p += bulk;
        length -= bulk;
    }
    return sXCrcTable(crc, p, length);
}

#else

static uint32_t sXCrcBytes(uint32_t crc, const uint8_t* p, size_t length)
{
    return sXCrcTable(crc, p, length);
}

#endif

constexpr uint64_t XCRC_EVERY_BYTE = 0x0101010101010101u;

// Eight name bytes at once: ASCII capitals to small letters, '\' to '/', other bytes unchanged. Each
// byte's top bit marks the bytes a rule applies to; bytes of 0x80 and above match no rule.
static inline uint64_t sXCrcFoldEight(uint64_t bytes)
{
    uint64_t low7 = bytes & (0x7F * XCRC_EVERY_BYTE);
    uint64_t ascii = ~bytes & (0x80 * XCRC_EVERY_BYTE);
    uint64_t atLeastA = low7 + (0x80 - 'A') * XCRC_EVERY_BYTE;
    uint64_t aboveZ = low7 + (0x80 - 'Z' - 1) * XCRC_EVERY_BYTE;
    uint64_t capital = atLeastA & ~aboveZ & ascii;
    uint64_t notBackslash = ((low7 ^ '\\' * XCRC_EVERY_BYTE) + 0x7F * XCRC_EVERY_BYTE);
    uint64_t backslash = ~notBackslash & ascii;
    return (bytes | capital >> 2) ^ (backslash >> 7) * ('\\' ^ '/');
}

static inline uint8_t sXCrcFoldByte(uint8_t c)
{
    if (c >= 'A' && c <= 'Z')
        return (uint8_t)(c + ('a' - 'A'));
    return c == '\\' ? (uint8_t)'/' : c;
}

static inline uint64_t sXCrcLoadName(const char* text)
{
    uint64_t bytes;
    memcpy(&bytes, text, sizeof(bytes));
    return sXCrcFoldEight(bytes);
}

static void sXCrcFoldInto(uint8_t* out, const char* text, size_t length)
{
    size_t i = 0;
    for (; i + 8 <= length; i += 8)
    {
        uint64_t folded = sXCrcLoadName(text + i);
        memcpy(out + i, &folded, sizeof(folded));
    }
    for (; i < length; i++)
        out[i] = sXCrcFoldByte((uint8_t)text[i]);
}

// Names, paths mostly, are short: sixteen bytes are loaded, folded and hashed in one step. The last
// few bytes come from one more load that ends with the name, when the name is that long.
static uint32_t sXCrcShortName(const char* text, size_t length)
{
    if (length < XCRC_SLICES)
    {
        uint8_t folded[XCRC_SLICES];
        sXCrcFoldInto(folded, text, length);
        return sXCrcTail(0, folded, length);
    }
    const char* end = text + length;
    uint32_t crc = 0;
    for (; length >= XCRC_SLICES; text += XCRC_SLICES, length -= XCRC_SLICES)
        crc = sXCrcSixteenWords(crc, sXCrcLoadName(text), sXCrcLoadName(text + 8));
    uint64_t last[2] = {sXCrcLoadName(end - XCRC_SLICES), sXCrcLoadName(end - 8)};
    return sXCrcTail(crc, (const uint8_t*)last + XCRC_SLICES - length, length);
}

constexpr size_t XCRC_SHORT_NAME = 128;

// Longer names are folded a piece at a time into a buffer that the fastest path then hashes.
uint32_t strcrc32(const char* text)
{
    size_t length = strlen(text);
    if (length < XCRC_SHORT_NAME)
        return sXCrcShortName(text, length);
    uint8_t folded[512];
    uint32_t crc = 0;
    while (length > 0)
    {
        size_t piece = length < sizeof(folded) ? length : sizeof(folded);
        sXCrcFoldInto(folded, text, piece);
        crc = sXCrcBytes(crc, folded, piece);
        text += piece;
        length -= piece;
    }
    return crc;
}

uint32_t memcrc32(const void* pData, int length, uint32_t startValue)
{
    XASSERT(length >= 0);
    return sXCrcBytes(startValue, (const uint8_t*)pData, (size_t)length);
}
