/*
 * Checks the defaults of a new sound and of its import settings, then reads the field tables to
 * see how the sample data is marked. The sound and the settings are made by DefinitionNew and
 * deleted through their own maps.
 */
#include "data/SoundSchema.h"

#include "DataFixture.h"
#include "core/EnumTable.h"
#include "data/AssetType.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

class SoundSchemaTest : public DataFixture
{
};

TEST_F(SoundSchemaTest, NewSoundPlaysAtFullVolumeWithoutPermutations)
{
    Sound* pSound = (Sound*)DefinitionNew(gpSoundDefMap);
    EXPECT_EQ(pSound->pitchRange, 0.0f);
    EXPECT_EQ(pSound->volume, 1.0f);
    EXPECT_EQ(pSound->maxSimulatanious, 3);
    EXPECT_EQ(pSound->minOverlapTime, 50);
    EXPECT_EQ(pSound->permutation, nullptr);
    EXPECT_EQ(pSound->permutationCount, 0);
    EXPECT_EQ(pSound->pSoundImportData, nullptr);
    EXPECT_EQ(gpSoundDefMap->assetType, ASSET_TYPE_SOUND);
    DefinitionDelete(pSound, gpSoundDefMap);
}

TEST_F(SoundSchemaTest, ImportSettingsDefaultToOgg)
{
    DefSoundImportSpec* pSpec = (DefSoundImportSpec*)DefinitionNew(gpDefSoundImportSpecDefMap);
    const DefField* pField = &gpDefSoundImportSpecDefMap->pFields[0];
    // The stored number is turned into a name by the field's own table, so the test pins the
    // format and not its number.
    EXPECT_EQ(std::string(EnumTableGetName(pField->itemInfo.pEnumTable, pSpec->soundFormat)), "OGG");
    EXPECT_EQ(pField->flags, DEF_FLAG_SYMBOL_TABLE);
    DefinitionDelete(pSpec, gpDefSoundImportSpecDefMap);
}

TEST_F(SoundSchemaTest, SamplesAreBinaryOnlyHardwareData)
{
    // Finds the field by its offset in the struct, so fields may be added before it without
    // breaking the test.
    const DefField* pImport = DefFindField(gpSoundDefMap, (int32_t)offsetof(Sound, pSoundImportData));
    EXPECT_EQ(pImport->flags, DEF_FLAG_NO_TEXT);
    const DefMap* pData = gpDefSoundImportDataDefMap;
    // The samples must stay the last field. Its countOffset has to point at bitsCount, the member
    // that holds the buffer's length.
    EXPECT_EQ(pData->pFields[pData->fieldCount - 1].flags, DEF_FLAG_HW_BUFFER);
    EXPECT_EQ(pData->pFields[pData->fieldCount - 1].countOffset, (int32_t)offsetof(DefSoundImportData, bitsCount));
}

} // namespace
