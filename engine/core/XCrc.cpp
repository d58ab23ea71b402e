#include "XCrc.h"

#include "XAscii.h"
#include "XAssert.h"

#include <array>

typedef std::array<std::array<uint32_t, 256>, 8> XCrcTables;

// Table 0 is the classic byte table; table k advances a byte through k more zero bytes, so eight
// bytes are folded in with eight independent look-ups (slicing by 8).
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
    for (int k = 1; k < 8; k++)
    {
        for (int i = 0; i < 256; i++)
            tables[k][i] = (tables[k - 1][i] >> 8) ^ tables[0][tables[k - 1][i] & 0xFF];
    }
    return tables;
}

static constexpr XCrcTables gXCrcTables = sXCrcMakeTables();

static inline uint32_t sXCrcByte(uint32_t crc, uint8_t byte)
{
    return gXCrcTables[0][(crc ^ byte) & 0xFF] ^ (crc >> 8);
}

static inline uint32_t sXCrcWord(const uint8_t* p)
{
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

static inline uint32_t sXCrcEight(uint32_t crc, const uint8_t* p)
{
    uint32_t low = crc ^ sXCrcWord(p);
    uint32_t high = sXCrcWord(p + 4);
    return gXCrcTables[7][low & 0xFF] ^ gXCrcTables[6][(low >> 8) & 0xFF] ^ gXCrcTables[5][(low >> 16) & 0xFF] ^
           gXCrcTables[4][low >> 24] ^ gXCrcTables[3][high & 0xFF] ^ gXCrcTables[2][(high >> 8) & 0xFF] ^
           gXCrcTables[1][(high >> 16) & 0xFF] ^ gXCrcTables[0][high >> 24];
}

// Names hash alike whatever their letter case and path separator.
static inline uint8_t sXCrcFold(char c)
{
    return (uint8_t)(c == '\\' ? '/' : XAsciiToLower(c));
}

// Folds eight bytes at a time into a chunk; never reads past the terminator.
uint32_t strcrc32(const char* text)
{
    uint32_t crc = 0;
    for (;; text += 8)
    {
        uint8_t chunk[8];
        int count = 0;
        for (; count < 8 && text[count] != 0; count++)
            chunk[count] = sXCrcFold(text[count]);
        if (count < 8)
        {
            for (int i = 0; i < count; i++)
                crc = sXCrcByte(crc, chunk[i]);
            return crc;
        }
        crc = sXCrcEight(crc, chunk);
    }
}

uint32_t memcrc32(const void* pData, int length, uint32_t startValue)
{
    XASSERT(length >= 0);
    uint32_t crc = startValue;
    const uint8_t* p = (const uint8_t*)pData;
    for (; length >= 8; length -= 8, p += 8)
        crc = sXCrcEight(crc, p);
    for (; length > 0; length--, p++)
        crc = sXCrcByte(crc, *p);
    return crc;
}
