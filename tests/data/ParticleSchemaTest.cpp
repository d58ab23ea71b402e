/*
 * Checks the particle schema at three levels: single keys and tracks made by DefinitionNew, the
 * default tracks that the attribute table gives for an empty map, and the way an emitter record
 * carries its attributes.
 */
#include "data/ParticleSchema.h"

#include "DataFixture.h"
#include "core/EnumTable.h"
#include "data/AssetType.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

class ParticleSchemaTest : public DataFixture
{
};

TEST_F(ParticleSchemaTest, NewTracksAndKeys)
{
    ParamRange* pKey = (ParamRange*)DefinitionNew(gpParamRangeDefMap);
    // Index 3 must stay the curve field. Its own table turns the default into a name, so the check
    // does not depend on the number behind "Linear".
    EXPECT_EQ(std::string(EnumTableGetName(gpParamRangeDefMap->pFields[3].itemInfo.pEnumTable, pKey->curve)),
              "Linear");
    DefinitionDelete(pKey, gpParamRangeDefMap);

    DefScalarTrack* pTrack = (DefScalarTrack*)DefinitionNew(gpDefScalarTrackDefMap);
    EXPECT_EQ(pTrack->p, nullptr);
    EXPECT_EQ(pTrack->distribution, 0);
    EXPECT_TRUE(pTrack->inherit);
    EXPECT_FALSE(pTrack->playOnceAndHold);
    DefinitionDelete(pTrack, gpDefScalarTrackDefMap);

    Particle* pParticle = (Particle*)DefinitionNew(gpParticleDefMap);
    EXPECT_EQ(pParticle->emitter, nullptr);
    EXPECT_EQ(pParticle->mEmitterCount, 0);
    EXPECT_EQ(gpParticleDefMap->assetType, ASSET_TYPE_PARTICLE);
    DefinitionDelete(pParticle, gpParticleDefMap);
}

// Every track attribute defaults to a constant track: one key holding its value at time 0.
TEST_F(ParticleSchemaTest, TrackAttributesDefaultToConstantTracks)
{
    struct Case
    {
        int mTag;
        float mValue;
    } cases[] = {
        {PARTICLE_ATTRIB_PARTICLE_DURATION, 100.0f}, {PARTICLE_ATTRIB_LIGHTNESS, 0.5f},
        {PARTICLE_ATTRIB_IMAGE_ROWS, 1.0f},          {PARTICLE_ATTRIB_SPACE_SCALE_Z, 1.0f},
        {PARTICLE_ATTRIB_SATURATION, 1.0f},          {PARTICLE_ATTRIB_SCALE_Y, 1.0f},
        {PARTICLE_ATTRIB_SPAWN_RATE, 0.0f},          {PARTICLE_ATTRIB_GROUND_HEIGHT, 0.0f},
        {PARTICLE_ATTRIB_FLIP_SPEED, 0.0f},          {PARTICLE_ATTRIB_WOBBLE_RATE, 0.0f},
    };
    // With nothing set in the map, each lookup below falls back to the default in the table.
    AttribMap empty = {};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(AttribTagGetName(&gParticleAttribTable, c.mTag));
        const DefScalarTrack* pTrack = (const DefScalarTrack*)AttribMapGetDef(&gParticleAttribTable, &empty,
                                                                              gpDefScalarTrackDefMap, c.mTag);
        ASSERT_NE(pTrack, nullptr);
        // Guards the reads of p[0] below, which need at least one key.
        ASSERT_EQ(pTrack->pCount, 1);
        // Equal bounds leave no spread: the particle duration ranges from 100 to 100.
        EXPECT_EQ(pTrack->p[0].min, c.mValue);
        EXPECT_EQ(pTrack->p[0].max, c.mValue);
        EXPECT_EQ(pTrack->p[0].t, 0.0f);
        EXPECT_EQ(pTrack->p[0].curve, 1);
        EXPECT_EQ(pTrack->distribution, 0);
        EXPECT_EQ(pTrack->wobbleFactor, 0.0f);
        EXPECT_TRUE(pTrack->inherit);
        EXPECT_FALSE(pTrack->playOnceAndHold);
    }
    // Each comparison adds 0 or 1, so the sum is the number of track attributes among tags 1 to
    // 68. A new track attribute changes the 54, and one with a tag above 68 also needs a higher
    // loop bound.
    int tracks = 0;
    for (int tag = 1; tag <= 68; tag++)
        tracks += AttribTagGetDefMap(&gParticleAttribTable, tag) == gpDefScalarTrackDefMap;
    EXPECT_EQ(tracks, 54);
}

TEST_F(ParticleSchemaTest, EmittersHoldTheirAttributesInline)
{
    // The attributes must stay the first field of an emitter. The table is compared by address, so
    // an equal copy of it would not pass.
    const DefField& field = gpDefEmitterDefMap->pFields[0];
    EXPECT_EQ(field.flags, DEF_FLAG_INLINE);
    EXPECT_EQ(field.itemInfo.pAttribTable, &gParticleAttribTable);
    EXPECT_STREQ(gParticleAttribTable.name, "ParticleAttribMap");
}

} // namespace
