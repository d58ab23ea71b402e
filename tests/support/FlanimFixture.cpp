/*
 * Overwrites the asset's definition in place on construction and writes the saved copy back on
 * destruction.
 */
#include "FlanimFixture.h"

#include "data/AssetUtil.h"

constexpr float FIXTURE_FPS = 30.0f;

FlanimFixture::FlanimFixture(XAsset* pAsset, std::vector<DefFlanimAction> actions, int frameCount)
    : mpAsset(pAsset), mActions(std::move(actions))
{
    Flanim* pDef = FlanimGetDef(mpAsset);
    mSaved = *pDef;
    *pDef = Flanim{};
    // The definition points into this object's members, so it is usable only while the fixture
    // lives.
    pDef->mActions = mActions.data();
    pDef->mActionCount = (int32_t)mActions.size();
    pDef->mLayers = &mLayer;
    pDef->mLayerCount = 1;
    pDef->mFlanimFPS = FIXTURE_FPS;
    pDef->mFrameCount = frameCount;
}

// The arrays are the fixture's, not the definition's to free.
FlanimFixture::~FlanimFixture()
{
    *FlanimGetDef(mpAsset) = mSaved;
}
