/*
 * Checks how a record in memory becomes a parse tree, and how that tree becomes an XML file. The
 * definition map drives the conversion, deciding the order, names and spelling of the items. Most
 * tests build a record, convert it and compare the flattened tree, while one saves to disk and
 * compares the file's text. Trees and records are separate allocations, so each test destroys
 * both.
 */
#include "data/DefParseWrite.h"

#include "TextDefFixture.h"
#include "data/AssetSource.h"
#include "data/DefParse.h"
#include "data/Definition.h"
#include "data/ParticleSchema.h"
#include "data/SoundSchema.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

class DefParseWriteTest : public TextDefFixture
{
};

// One item per field in schema order; inline contents among the record's items; array elements
// and attribute pairs repeat their names; a null sub-record has no item.
TEST_F(DefParseWriteTest, ItemsFollowTheSchema)
{
    TextRecord* pRecord = NewFilledTextRecord();
    // The tree takes its name from the map and keeps a pointer to it.
    DefParseTree* pParseTree = DefParseTreeNewFromDefinition(pRecord, gpTextRecordDefMap);
    EXPECT_EQ(pParseTree->name, "TextRecord");
    EXPECT_EQ(pParseTree->pDefMap, gpTextRecordDefMap);
    // Rows and tags appear by name, as in mKind=Five, and floats with only the digits needed, as
    // in 0.33333334. An empty element still gets its item, so pAssets appears twice for its two
    // entries and the second has no value. Attributes use their tag name as item name, as
    // Range=3.5 does inside mLight.
    EXPECT_EQ(DescribeParseTree(pParseTree),
              "mInt=123456789 mShort=-1234 mByte=250 mFlag=0 mFloat=1.2345678 mTime=81985529216486895 "
              "mText=a & b < c > \"d\" mKind=Five mTag=Attenuation mAsset=res/ui/panel.texture "
              "mRectI=-1 2 30 40 mRectF=0.1 0.2 0.3 0.4 mVec2=1e-07 -3 mVec3=0.7 16777216 -0 mVec4=1 2 3 4.5 "
              "mVec6=1 2 3 4 5 6.25 mVec8=8 7 6 5 4 3 2 0.33333334 mVec2I=-7 7 mVec3I=1 2 3 "
              "mVec4I=-2147483648 2147483647 0 1 mRotation=0.1 0.2 3.1415927 mColor=0.5 0.25 0.125 0 "
              "mColorI=0 128 255 7 mColorRgb=0.9 0.8 0.7 mColorRgbI=1 2 3 mQuat[x=0.5 y=-0.5 z=0.25 w=1] "
              "mInner[mNumber=7 mLabel=inner one] mNumber=8 mLabel=flat "
              "pItems[mNumber=1 mLabel=item] pItems[mNumber=2 mLabel=] pItems[mNumber=3 mLabel=item] "
              "pNumbers=-1 pNumbers=0 pNumbers=2147483647 pAssets=res/sfx/hit.sound pAssets= "
              "mNames=name mNames=n1 & n2 mNames=name mPair[mNumber=11 mLabel=inner] mPair[mNumber=12 mLabel=inner] "
              "pSub[mNumber=9 mLabel=inner] mBone=Spine mLight[Type=Point Color=0.5 0.25 1 1 Range=3.5] "
              "Name=Sparks & co ParticleDuration[p[min=1 max=2 t=0 curve=FastInOut] p[min=3 max=4 t=0.5 curve=EaseIn] "
              "distribution=Low wobbleFactor=0.25 inherit=0 playOnceAndHold=1] Loops=1 Image=res/fx/spark.texture");
    DefParseTreeDestroy(pParseTree);

    DefinitionDelete(pRecord->pSub, gpTextInnerDefMap);
    // The pointer is cleared for two reasons: the writer must see a null sub-record, and the final
    // delete of the whole record must not meet one that is already gone.
    pRecord->pSub = nullptr;
    pParseTree = DefParseTreeNewFromDefinition(pRecord, gpTextRecordDefMap);
    EXPECT_EQ(DescribeParseTree(pParseTree).find("pSub"), std::string::npos);
    DefParseTreeDestroy(pParseTree);
    DefinitionDelete(pRecord, gpTextRecordDefMap);
}

TEST_F(DefParseWriteTest, AssetsAreWrittenRelativeToTheReferenceFolder)
{
    TextRecord* pRecord = NewFilledTextRecord();
    AssetSourceSetRelativeDir("res/ui/");
    DefParseTree* pParseTree = DefParseTreeNewFromDefinition(pRecord, gpTextRecordDefMap);
    // The folder is cut from the front of the path: res/ui/panel.texture becomes panel.texture.
    // The image lies under res/fx/, outside that folder, and keeps its full path.
    EXPECT_EQ(DefParseTreeGetItemValue(pParseTree, "mAsset"), "panel.texture");
    EXPECT_EQ(DefParseTreeGetItemValue(pParseTree, "Image"), "res/fx/spark.texture");
    DefParseTreeDestroy(pParseTree);
    DefinitionDelete(pRecord, gpTextRecordDefMap);
}

// Keys of a parameter track stand on one line each, as the layout flags of their fields ask.
TEST_F(DefParseWriteTest, LayoutFlagsKeepTrackKeysOnOneLine)
{
    Particle* pParticle = (Particle*)DefinitionNew(gpParticleDefMap);
    // The count and the pointer describe one array together, so a single emitter needs a count of
    // 1. The count gets no element of its own in the file.
    pParticle->mEmitterCount = 1;
    pParticle->emitter = (DefEmitter*)DefinitionNew(gpDefEmitterDefMap);
    // These four values come out as min 1, max 2, t 0 and curve Linear.
    ParamRange key = {1.0f, 2.0f, 0.0f, 1};
    DefScalarTrack track = {&key, 1, 0, 0.0f, true, false};
    // Only this attribute is set, so ParticleDuration is the only element inside the emitter.
    AttribMapSetDef(&gParticleAttribTable, &pParticle->emitter->mEmitterAttribs, PARTICLE_ATTRIB_PARTICLE_DURATION,
                    &track);
    std::string path = ScratchPath("spark.particle");
    ASSERT_TRUE(DefinitionSaveToXMLFile(pParticle, gpParticleDefMap, path.c_str()));
    // Lines end in CR LF and each level indents by two blanks. A key opens its own line and keeps
    // its four fields on it; the track's four remaining fields share the next line.
    EXPECT_EQ(ReadFile(path), "<Particle>\r\n"
                              "  <emitter>\r\n"
                              "    <ParticleDuration>\r\n"
                              "      <p><min>1</min><max>2</max><t>0</t><curve>Linear</curve></p>\r\n"
                              "      <distribution>Uniform</distribution><wobbleFactor>0</wobbleFactor>"
                              "<inherit>1</inherit><playOnceAndHold>0</playOnceAndHold>\r\n"
                              "    </ParticleDuration>\r\n"
                              "  </emitter>\r\n"
                              "</Particle>\r\n");
    DefinitionDelete(pParticle, gpParticleDefMap);
}

// Import data lives only in the binary form.
TEST_F(DefParseWriteTest, FieldsWithoutTextFormAreLeftOut)
{
    Sound* pSound = (Sound*)DefinitionNew(gpSoundDefMap);
    // The import data is present on purpose. A null pointer would have no item anyway, so only a
    // filled one shows that the field itself is skipped.
    pSound->pSoundImportData = (DefSoundImportData*)DefinitionNew(gpDefSoundImportDataDefMap);
    DefParseTree* pParseTree = DefParseTreeNewFromDefinition(pSound, gpSoundDefMap);
    // What remains are the values a new sound starts with, since the test sets no other field.
    EXPECT_EQ(DescribeParseTree(pParseTree), "pitchRange=0 volume=1 maxSimulatanious=3 minOverlapTime=50");
    DefParseTreeDestroy(pParseTree);
    DefinitionDelete(pSound, gpSoundDefMap);
}

} // namespace
