// Binary definition blobs: a definition and everything it points to in one relocatable block.
//
// The root record comes first; the data it points to follows in one depth-first walk over the
// fields. Every pointer slot holds the offset of its data from the blob's first byte (0: null),
// so loading is one read and one in-place relocation. Hardware-buffer arrays (DEF_FLAG_HW_BUFFER)
// come after everything else; the bytes before the first of them may be loaded on their own.
#pragma once

#include <cstdint>

struct DefMap;

// Arrays and structure values start on this boundary: the widest slot a record holds (a pointer
// or a uint64), so relocated data is read at its natural alignment.
constexpr int32_t DEF_BIN_ALIGNMENT = 8;
constexpr uint8_t DEF_BIN_FILL = 0xFA;            // the gap bytes of an alignment
constexpr int32_t DEF_BIN_MAX_COUNT = 100000000;  // elements of one variable array, inclusive
constexpr int64_t DEF_BIN_MAX_SIZE = INT32_MAX;   // offsets and sizes are 32-bit signed values

// The size pass. pSizeWithoutHWBuffers (may be null) receives the bytes before the first
// hardware-buffer array, 0 when the definition has none.
void DefBinSerializeGetSize(const void* pDefinition, const DefMap* pDefMap, int32_t* pBlobSize,
                            int32_t* pSizeWithoutHWBuffers);
// The write pass into a buffer of the size the size pass gave. The first fillLength bytes are
// set to DEF_BIN_FILL first (0: no fill). Bytes of a record that no field covers (padding,
// run-time state) are written as zero, so the same definition always gives the same bytes.
void DefBinSerializeToBuffer(const void* pDefinition, const DefMap* pDefMap, void* pBuffer, int32_t fillLength);

// Relocates a blob in place. loadedCount bytes lie at pBlob (aligned to DEF_BIN_ALIGNMENT); the
// whole blob has blobSize bytes. Hardware arrays beyond the loaded bytes keep their blob offsets
// for the asset catalog's hardware-buffer read. The blob is outside input: false (with the reason
// on the debugger output) for anything the writer cannot have made and for what no text form holds
// (an enumeration value without a name, a float that is not finite), and the partly relocated
// blob must then be discarded.
bool DefBinReadFixup(void* pBlob, const DefMap* pDefMap, int64_t loadedCount, int64_t blobSize);
