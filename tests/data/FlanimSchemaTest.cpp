/*
 * Checks the records that the flanim definition maps build. The tests make a record with
 * DefinitionNew, compare its fields with the expected defaults and hand it to DefinitionDelete
 * together with the same map. One of them also installs a resolver that notes its arguments in
 * file-level variables, which shows which asset a default asks for.
 */
#include "data/FlanimSchema.h"

#include "DataFixture.h"
#include "data/AssetType.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

char sDefaultImage;
std::string sResolvedPath;
int sResolvedType;

// Notes the path and type it was asked for and returns the address of a plain char, which serves
// here only as an identity to compare.
XAsset* ResolveDefaultImage(const char* path, int32_t assetType)
{
    sResolvedPath = path;
    sResolvedType = assetType;
    return (XAsset*)&sDefaultImage;
}

class FlanimSchemaTest : public DataFixture
{
};

TEST_F(FlanimSchemaTest, NewFlanimHasNothingAndPlaysAtThirtyFramesPerSecond)
{
    Flanim* pFlanim = (Flanim*)DefinitionNew(gpFlanimDefMap);
    EXPECT_EQ(pFlanim->mActions, nullptr);
    EXPECT_EQ(pFlanim->mActionCount, 0);
    EXPECT_EQ(pFlanim->mEvents, nullptr);
    EXPECT_EQ(pFlanim->mLayers, nullptr);
    EXPECT_EQ(pFlanim->mVertices, nullptr);
    EXPECT_EQ(pFlanim->mImages, nullptr);
    EXPECT_EQ(pFlanim->mImageCount, 0);
    EXPECT_EQ(pFlanim->mFlanimFPS, 30.0f);
    EXPECT_EQ(pFlanim->mFrameCount, 0);
    EXPECT_FALSE(pFlanim->mToonBoom);
    EXPECT_FALSE(pFlanim->mTransformFromCenter);
    EXPECT_EQ(gpFlanimDefMap->version, 2);
    EXPECT_EQ(gpFlanimDefMap->assetType, ASSET_TYPE_FLANIM);
    DefinitionDelete(pFlanim, gpFlanimDefMap);
}

TEST_F(FlanimSchemaTest, NewSourceFrameMarksWhatAFrameDoesNotGive)
{
    // Has to come before DefinitionNew, because the default image is resolved while the record is
    // being built.
    DefinitionSetAssetResolver(ResolveDefaultImage);
    DefMayaFlanimFrame* pFrame = (DefMayaFlanimFrame*)DefinitionNew(gpDefMayaFlanimFrameDefMap);
    // A vector that holds 12345 in both components counts as not given, so a frame can still give
    // a real zero.
    for (Vec2 value : {pFrame->p, pFrame->u, pFrame->s, pFrame->k})
        EXPECT_TRUE(value == Vec2Make(12345.0f, 12345.0f));
    EXPECT_TRUE(pFrame->c.r == 0 && pFrame->c.g == 0 && pFrame->c.b == 0 && pFrame->c.a == 0);
    EXPECT_TRUE(pFrame->add.r == 0 && pFrame->add.g == 0 && pFrame->add.b == 0 && pFrame->add.a == 255);
    EXPECT_EQ(pFrame->f, -1);
    EXPECT_EQ(pFrame->i, (XAsset*)&sDefaultImage);
    EXPECT_EQ(sResolvedPath, "sys/defaultflanim.texture");
    EXPECT_EQ(sResolvedType, ASSET_TYPE_TEXTURE);
    DefinitionDelete(pFrame, gpDefMayaFlanimFrameDefMap);
}

TEST_F(FlanimSchemaTest, SourceFileSchemaKeepsItsTextNames)
{
    DefMayaFlanim* pSource = (DefMayaFlanim*)DefinitionNew(gpDefMayaFlanimDefMap);
    EXPECT_EQ(pSource->fps, 30.0f);
    EXPECT_STREQ(pSource->character, "");
    EXPECT_EQ(pSource->actLst.act, nullptr);
    DefinitionDelete(pSource, gpDefMayaFlanimDefMap);

    // Joining the names in table order pins their order and number as well as their spelling.
    std::string names;
    for (int i = 0; i < gpDefMayaFlanimDefMap->fieldCount; i++)
        names += std::string(gpDefMayaFlanimDefMap->pFields[i].fieldName) + " ";
    EXPECT_EQ(names, "char fps frcnt toonboom centertransform actLst event l ");
}

} // namespace
