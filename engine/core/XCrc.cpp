#include "XCrc.h"

#include "XAscii.h"
#include "XAssert.h"

#include <array>

static constexpr std::array<uint32_t, 256> sXCrcMakeTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; i++)
    {
        uint32_t crc = i;
        for (int bit = 0; bit < 8; bit++)
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
        table[i] = crc;
    }
    return table;
}

static constexpr std::array<uint32_t, 256> gXCrcTable = sXCrcMakeTable();

static inline uint32_t sXCrcByte(uint32_t crc, uint8_t byte)
{
    return gXCrcTable[(crc ^ byte) & 0xFF] ^ (crc >> 8);
}

// Names hash alike whatever their letter case and path separator.
static inline uint8_t sXCrcFold(char c)
{
    return (uint8_t)(c == '\\' ? '/' : XAsciiToLower(c));
}

uint32_t strcrc32(const char* text)
{
    uint32_t crc = 0;
    for (const char* p = text; *p != 0; p++)
        crc = sXCrcByte(crc, sXCrcFold(*p));
    return crc;
}

uint32_t memcrc32(const void* pData, int length, uint32_t startValue)
{
    XASSERT(length >= 0);
    uint32_t crc = startValue;
    const uint8_t* p = (const uint8_t*)pData;
    for (int i = 0; i < length; i++)
        crc = sXCrcByte(crc, p[i]);
    return crc;
}
