// The engine's hashes: reflected CRC-32 (polynomial 0xEDB88320) without the usual inversions.
// Name and layout hashes are stored in compiled files and packs, so this variant is a file format.
#pragma once

#include <cstdint>

// Starts at 0; ASCII capitals count as small letters and '\' as '/'; the terminator is not hashed.
uint32_t strcrc32(const char* text);
// Starts at startValue, so a chain of calls hashes several pieces as one.
uint32_t memcrc32(const void* pData, int length, uint32_t startValue);
