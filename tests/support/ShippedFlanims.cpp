/*
 * Builds a private copy of the chosen resource folders and brings the flanim records up on it for
 * each test, then takes them down in reverse. The free functions query a loaded definition: one
 * finds a layer by name, the other compares an action's two end frames layer by layer.
 */
#include "ShippedFlanims.h"

#include "render/Flanim.h"
#include "render/FlanimDef.h"
#include "render/FlanimSample.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

void ShippedFlanimFixture::SetUp()
{
    AssetFixture::SetUp();
    const std::filesystem::path repository = TEST_REPOSITORY_DIR;
    // The folders are copied before the sources start, at the same relative paths as in the
    // repository.
    for (const char* folder : mFolders)
    {
        std::filesystem::create_directories(mTree.Path() / folder);
        std::filesystem::copy(repository / folder, mTree.Path() / folder, std::filesystem::copy_options::recursive);
    }
    StartSources();
    gpGameData = &mGameData;
    FlanimInitForGame();
}

void ShippedFlanimFixture::TearDown()
{
    FlanimDisposeForGame();
    gpGameData = nullptr;
    AssetFixture::TearDown();
}

int FlanimLayerWithPrefix(const Flanim* pDef, const char* prefix)
{
    for (int i = 0; i < pDef->mLayerCount; i++)
    {
        // The case must match, and an empty prefix matches layer 0 if there is one.
        if (strncmp(pDef->mLayers[i].mLayerName, prefix, strlen(prefix)) == 0)
            return i;
    }
    return -1;
}

void ExpectActionEndsWhereItStarts(const Flanim* pDef, const char* action)
{
    const DefFlanimAction* pAction = FlanimDefFindAction(pDef, action);
    ASSERT_NE(pAction, nullptr) << action;
    for (int layer = 0; layer < pDef->mLayerCount; layer++)
    {
        SCOPED_TRACE(testing::Message() << action << " " << pDef->mLayers[layer].mLayerName);
        DefFlanimTransform first, last;
        // A failed ASSERT leaves this function only, so the remaining layers go unchecked while
        // the calling test runs on.
        ASSERT_TRUE(FlanimGetTransformAtFrame(pDef, layer, pAction->mStartFrame, &first));
        ASSERT_TRUE(FlanimGetTransformAtFrame(pDef, layer, pAction->mEndFrame, &last));
        EXPECT_EQ(first.mImage, last.mImage);
        for (int c = 0; c < 4; c++)
        {
            EXPECT_NEAR(first.mVertex[c].mPoint.x, last.mVertex[c].mPoint.x, 0.02f);
            EXPECT_NEAR(first.mVertex[c].mPoint.y, last.mVertex[c].mPoint.y, 0.02f);
        }
    }
}
