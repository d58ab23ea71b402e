/*
 * Finds the fields of a definition whose bytes no longer match stored hashes, and in the other
 * direction writes received values into a definition's fields. Both walks go through a DefMap's
 * field table and recurse into nested structures, passing their cursors by pointer so that a
 * nested call continues where its caller stood. The outgoing walk depends on the hash array
 * keeping one entry per built-in field in walk order. It appends bare field bytes, whereas the
 * incoming walk reads indexed records.
 */
#include "DefBinDiff.h"

#include "core/XCrc.h"
#include "data/DefMap.h"

#include <cstring>

constexpr int DIFF_RECORD_SIZE = 8;

static bool sIsBuiltInCode(const DefMap* pType)
{
    return pType->defType >= DT_INT && pType->defType <= DT_ASSET_PTR;
}

int DefBinDiffHashesBlock(const DefMap* pDefMap, const void* pDefinition, uint32_t** ppHashCursor,
                          uint8_t** ppOutCursor)
{
    int written = 0;
    for (int i = 0; i < pDefMap->fieldCount; i++)
    {
        const DefField* pField = &pDefMap->pFields[i];
        const void* pSlot = DefFieldGetAddress(pDefinition, pField);
        if (!sIsBuiltInCode(pField->pDefMap))
        {
            // A structure has no hash of its own; the nested call uses up one hash for each
            // built-in field inside it, which keeps the cursor in step for the fields that follow.
            written += DefBinDiffHashesBlock(pField->pDefMap, pSlot, ppHashCursor, ppOutCursor);
            continue;
        }
        int size = pField->pDefMap->definitionSize;
        uint32_t hash = memcrc32(pSlot, size, 0);
        if (hash != **ppHashCursor)
        {
            **ppHashCursor = hash;
            memcpy(*ppOutCursor, pSlot, (size_t)size);
            *ppOutCursor += size;
            written += size;
        }
        (*ppHashCursor)++;
    }
    return written;
}

int DefBinDiffHashes(const DefMap* pDefMap, const void* pDefinition, uint32_t* pHashes, uint8_t* pOutput)
{
    return DefBinDiffHashesBlock(pDefMap, pDefinition, &pHashes, &pOutput);
}

// The flat codes whose whole value fits the record's value word.
static bool sFitsValueWord(const DefMap* pType)
{
    static const int32_t kCodes[] = {DT_INT, DT_SHORT, DT_UINT8, DT_FLOAT, DT_BOOL};
    for (int32_t code : kCodes)
    {
        // The size is tested as well as the code, because the caller copies definitionSize bytes
        // out of a four-byte word.
        if (pType->defType == code)
            return pType->definitionSize <= 4;
    }
    return false;
}

bool DefBinApplyDiffBlock(const DefMap* pDefMap, void* pDefinition, const uint8_t** ppCursor, const uint8_t* pEnd)
{
    while (pEnd - *ppCursor >= DIFF_RECORD_SIZE)
    {
        int32_t index = DefSlotRead<int32_t>(*ppCursor);
        int32_t value = DefSlotRead<int32_t>(*ppCursor + 4);
        *ppCursor += DIFF_RECORD_SIZE;
        if (index < 0 || index >= pDefMap->fieldCount)
            return false;
        const DefField* pField = &pDefMap->pFields[index];
        void* pSlot = DefFieldGetAddress(pDefinition, pField);
        if (sFitsValueWord(pField->pDefMap))
        {
            memcpy(pSlot, &value, (size_t)pField->pDefMap->definitionSize);
            continue;
        }
        // Dividing the bytes left, instead of multiplying the count, keeps a huge count from
        // overflowing: with 24 bytes left, a count of 3 passes and 4 is refused.
        if (sIsBuiltInCode(pField->pDefMap) || value < 0 || value > (pEnd - *ppCursor) / DIFF_RECORD_SIZE)
            return false;
        // The nested call gets its own end, so its records cannot run into those of the enclosing
        // structure.
        if (!DefBinApplyDiffBlock(pField->pDefMap, pSlot, ppCursor, *ppCursor + value * DIFF_RECORD_SIZE))
            return false;
    }
    // A tail of 1 to 7 bytes is too short for a record and makes the whole block fail.
    return *ppCursor == pEnd;
}
