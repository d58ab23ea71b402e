// Field-level differences of a definition against the hashes of what a peer last saw: the
// changed built-in fields' bytes go out, and records {field index, value} come back in.
#pragma once

#include <cstdint>

struct DefMap;

// Walks the fields depth first. Each built-in field (type codes 1 to 15) takes the next hash at
// *ppHashCursor: when the field's bytes hash differently, the hash is replaced and the bytes are
// appended at *ppOutCursor. Returns the bytes appended; both cursors move on.
int DefBinDiffHashesBlock(const DefMap* pDefMap, const void* pDefinition, uint32_t** ppHashCursor,
                          uint8_t** ppOutCursor);
int DefBinDiffHashes(const DefMap* pDefMap, const void* pDefinition, uint32_t* pHashes, uint8_t* pOutput);

// Reads 8-byte records {int32 field index, int32 value} up to pEnd: a flat value of up to four
// bytes takes its bytes from the value word; a structure field's value counts the records that
// belong to it. False, with the definition partly changed, for a record naming no field, a count
// beyond the end, or a field that holds a pointer or more than four bytes: a peer's word never
// becomes an address.
bool DefBinApplyDiffBlock(const DefMap* pDefMap, void* pDefinition, const uint8_t** ppCursor, const uint8_t* pEnd);
