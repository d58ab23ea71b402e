#include "data/DefHeader.h"

#include "DataFixture.h"
#include "core/XMemory.h"
#include "data/SoundSchema.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

class DefHeaderTest : public DataFixture
{
protected:
    // Pack data as the pack reader leaves it: header, record and blob in one block, the
    // samples left in the file, their slot holding a blob offset.
    DefHeader* NewPackSound(uintptr_t samplesOffset)
    {
        size_t bytes = sizeof(DefHeader) + sizeof(Sound) + sizeof(DefSoundImportData);
        uint8_t* pBlock = (uint8_t*)XMallocZero((int)bytes);
        DefHeader* pDefHeader = (DefHeader*)pBlock;
        Sound* pSound = (Sound*)(pBlock + sizeof(DefHeader));
        DefSoundImportData* pImportData = (DefSoundImportData*)(pSound + 1);
        pSound->volume = 0.5f;
        pSound->pSoundImportData = pImportData;
        pImportData->sampleRate = 22050;
        pImportData->bitsCount = 4096;
        pImportData->bits = (uint8_t*)samplesOffset;
        pDefHeader->pDefinition = pSound;
        pDefHeader->flags = DEF_HEADER_PACK_DATA;
        pDefHeader->pDefMap = gpSoundDefMap;
        return pDefHeader;
    }
};

TEST_F(DefHeaderTest, NewHeaderHoldsTheDefaults)
{
    DefHeader* pDefHeader = DefHeaderNew(gpSoundDefMap);
    EXPECT_EQ(pDefHeader->pDefMap, gpSoundDefMap);
    EXPECT_EQ(pDefHeader->pParseTree, nullptr);
    EXPECT_EQ(pDefHeader->flags, 0u);
    EXPECT_EQ(((Sound*)pDefHeader->pDefinition)->maxSimulatanious, 3);
    DefHeaderFree(pDefHeader);
}

// Pack data keeps blob offsets in its hardware slots, and an offset can be any size: the
// header's state says what the slot holds, never the slot's value.
TEST_F(DefHeaderTest, CopiesOfPackDataShareTheSamplesLeftInTheFile)
{
    for (uintptr_t offset : {(uintptr_t)0x400, (uintptr_t)0x100000, (uintptr_t)0x2345678})
    {
        SCOPED_TRACE(offset);
        DefHeader* pPack = NewPackSound(offset);
        DefHeader* pCopy = DefHeaderDuplicate(pPack, gpSoundDefMap);
        Sound* pSound = (Sound*)pCopy->pDefinition;
        EXPECT_EQ(pCopy->flags, DEF_HEADER_HW_BUFFERS_IN_FILE);
        EXPECT_EQ(DefHeaderGetHwBuffers(pCopy), DEF_HW_BUFFERS_IN_FILE);
        EXPECT_EQ(pSound->volume, 0.5f);
        ASSERT_NE(pSound->pSoundImportData, ((Sound*)pPack->pDefinition)->pSoundImportData);
        EXPECT_EQ(pSound->pSoundImportData->sampleRate, 22050);
        EXPECT_EQ((uintptr_t)pSound->pSoundImportData->bits, offset);
        EXPECT_EQ(pSound->pSoundImportData->bitsCount, 4096);
        // A copy of the copy still knows where its samples are.
        DefHeader* pCopyOfCopy = DefHeaderDuplicate(pCopy, gpSoundDefMap);
        EXPECT_EQ((uintptr_t)((Sound*)pCopyOfCopy->pDefinition)->pSoundImportData->bits, offset);
        DefHeaderFree(pCopyOfCopy);
        DefHeaderFree(pCopy);
        DefHeaderFree(pPack);
    }
}

TEST_F(DefHeaderTest, CopiesOfMemoryDataOwnTheirSamples)
{
    DefHeader* pDefHeader = DefHeaderNew(gpSoundDefMap);
    Sound* pSound = (Sound*)pDefHeader->pDefinition;
    pSound->pSoundImportData = (DefSoundImportData*)DefinitionNew(gpDefSoundImportDataDefMap);
    pSound->pSoundImportData->bitsCount = 3;
    pSound->pSoundImportData->bits = (uint8_t*)XMalloc(3);
    memcpy(pSound->pSoundImportData->bits, "abc", 3);

    DefHeader* pCopy = DefHeaderDuplicate(pDefHeader, gpSoundDefMap);
    EXPECT_EQ(pCopy->flags, 0u);
    uint8_t* pBits = ((Sound*)pCopy->pDefinition)->pSoundImportData->bits;
    ASSERT_NE(pBits, pSound->pSoundImportData->bits);
    EXPECT_EQ(memcmp(pBits, "abc", 3), 0);
    DefHeaderFree(pDefHeader);
    EXPECT_EQ(memcmp(pBits, "abc", 3), 0);
    DefHeaderFree(pCopy);
}

} // namespace
