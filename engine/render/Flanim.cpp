#include "Flanim.h"

#include "FlanimDef.h"
#include "FlanimSample.h"
#include "app/GameState.h"
#include "core/XAlloc.h"
#include "core/XAscii.h"
#include "core/XAssert.h"
#include "core/XLog.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/AssetUtil.h"
#include "import/FlanimImport.h"
#include "render/Attachment.h"

#include <cmath>
#include <cstring>
#include <new>

static const bool sFlanimTypeRegistered = [] {
    AssetRegistrySetOperations(ASSET_TYPE_FLANIM, AssetTypeOps{FlanimAssetAttach, nullptr, FlanimImportFromSource, nullptr});
    return true;
}();

void FlanimInitForGame()
{
    GameData* pGameData = GetGameData();
    XASSERT(pGameData->mFlanims == nullptr);
    DataArray<FlanimInstance>* pPool =
        new (XAllocZero((int)sizeof(DataArray<FlanimInstance>))) DataArray<FlanimInstance>();
    DataArrayInitialize(pPool, FLANIM_POOL_SIZE, "Flanims");
    pGameData->mFlanims = pPool;
}

void FlanimDisposeForGame()
{
    DataArray<FlanimInstance>* pPool = FlanimGetDataArray();
    FlanimInstance* pFlanim = nullptr;
    while (IterateNext(pPool, &pFlanim))
        FlanimDestroy(pFlanim);
    pPool->~DataArray<FlanimInstance>();
    XAllocFree(pPool, (int)sizeof(DataArray<FlanimInstance>));
    GetGameData()->mFlanims = nullptr;
}

DataArray<FlanimInstance>* FlanimGetDataArray()
{
    return (DataArray<FlanimInstance>*)GetGameData()->mFlanims;
}

void FlanimRemoveFinished()
{
    DataArray<FlanimInstance>* pPool = FlanimGetDataArray();
    DataId id = DataArrayFirstId(pPool);
    while (id != DATAID_NULL)
    {
        FlanimInstance* pFlanim = DataArrayNextItemById(pPool, &id);
        if (pFlanim->mDone)
            FlanimDestroy(pFlanim);
    }
}

// Layer states and their attachment lists go together: a list left behind would never be
// stepped or freed again.
static void sFlanimFreeLayerStates(FlanimInstance* pFlanim)
{
    for (int i = 0; i < pFlanim->mNumAllocatedLayers; i++)
        AttachmentDestroyAll(&pFlanim->mpLayerStates[i].mAttachmentHead);
    if (pFlanim->mpLayerStates != nullptr)
        XAllocFree(pFlanim->mpLayerStates, pFlanim->mNumAllocatedLayers * (int)sizeof(FlanimLayerState));
    pFlanim->mpLayerStates = nullptr;
    pFlanim->mNumAllocatedLayers = 0;
}

static void sFlanimAllocLayerStates(FlanimInstance* pFlanim, int count)
{
    sFlanimFreeLayerStates(pFlanim);
    if (count <= 0)
        return;
    pFlanim->mNumAllocatedLayers = count;
    pFlanim->mpLayerStates = (FlanimLayerState*)XAllocZero(count * (int)sizeof(FlanimLayerState));
    for (int i = 0; i < count; i++)
        pFlanim->mpLayerStates[i].mTint = ColorRgbaISet(255, 255, 255, 255);
}

FlanimInstance* FlanimCreate(XAsset* pAsset)
{
    DataArray<FlanimInstance>* pPool = FlanimGetDataArray();
    if (pPool->mUsedCount >= pPool->mMaxSize)
        return nullptr;
    // A definition without frames (an asset that never compiled) has nothing to play or show, and
    // a play-once action on it would never end: answer as for a full pool.
    if (FlanimGetDef(pAsset)->mFrameCount < 1)
        return nullptr;
    FlanimInstance* pFlanim = DataArrayAlloc(pPool);
    pFlanim->mAsset = pAsset;
    pFlanim->mMatrix = MAT4_IDENTITY;
    pFlanim->mSpriteColor = gSpriteColorDefault;
    pFlanim->mLocatorLayer = -1;
    sFlanimAllocLayerStates(pFlanim, FlanimGetDef(pAsset)->mLayerCount);
    return pFlanim;
}

void FlanimDestroy(FlanimInstance* pFlanim)
{
    sFlanimFreeLayerStates(pFlanim);
    DataArrayFree(FlanimGetDataArray(), pFlanim);
}

FlanimInstance* FlanimTryToGet(DataId id)
{
    return DataArrayTryToGet(FlanimGetDataArray(), id);
}

DataId FlanimGetId(const FlanimInstance* pFlanim)
{
    return DataArrayGetId(pFlanim);
}

// Called before the asset holds the new definition: only pDefinition tells its sizes.
void FlanimAssetAttach(const char* assetPath, void* pDefinition)
{
    if (!GameIsInitialized())
        return;
    const Flanim* pDef = (const Flanim*)pDefinition;
    XAsset* pAsset = AssetPtrFromPath(assetPath, ASSET_TYPE_FLANIM);
    int lastFrame = pDef->mFrameCount > 0 ? pDef->mFrameCount - 1 : 0;
    FlanimInstance* pFlanim = nullptr;
    while (IterateNext(FlanimGetDataArray(), &pFlanim))
    {
        if (pFlanim->mAsset != pAsset)
            continue;
        if (pFlanim->mNumAllocatedLayers != pDef->mLayerCount)
            sFlanimAllocLayerStates(pFlanim, pDef->mLayerCount);
        if (pFlanim->mLocatorLayer >= pDef->mLayerCount)
            pFlanim->mLocatorLayer = pDef->mLayerCount - 1;
        if (pFlanim->mStartFrame > lastFrame)
        {
            pFlanim->mStartFrame = lastFrame;
            pFlanim->mFrameCount = 1;
        }
        else if (pFlanim->mStartFrame + pFlanim->mFrameCount > pDef->mFrameCount)
            pFlanim->mFrameCount = pDef->mFrameCount - pFlanim->mStartFrame;
    }
}

bool FlanimIterateNextActive(FlanimInstance** ppCursor)
{
    while (IterateNext(FlanimGetDataArray(), ppCursor))
    {
        if (!(*ppCursor)->mDone)
            return true;
    }
    return false;
}

// ---- Playback ----

void FlanimPlayAction(FlanimInstance* pFlanim, const char* action, int mode, float speed)
{
    FlanimPlayActionBlend(pFlanim, action, mode, speed, 0);
}

static void sFlanimSampleLayer(const FlanimInstance* pFlanim, int layer, DefFlanimTransform* pOut)
{
    FlanimFrameTime frameTime;
    FlanimGetFrameTime(pFlanim, &frameTime);
    FlanimGetTransformAtFrameTime(FlanimGetDef(pFlanim->mAsset), layer, frameTime, pOut);
}

void FlanimPlayActionBlend(FlanimInstance* pFlanim, const char* action, int mode, float speed, int blendFrames)
{
    pFlanim->mBlendFrames = blendFrames;
    pFlanim->mBlendFramesLeft = blendFrames;
    // The pose of the action playing now; a blend still running is not part of it.
    for (int i = 0; blendFrames > 0 && i < pFlanim->mNumAllocatedLayers; i++)
        sFlanimSampleLayer(pFlanim, i, &pFlanim->mpLayerStates[i].mSnapshot);
    float fps = 0.0f;
    if (!FlanimFindAction(pFlanim->mAsset, action, &pFlanim->mStartFrame, &pFlanim->mFrameCount, &fps))
        XDebugPrintf("missing flanim action %s in %s", action, AssetGetPath(pFlanim->mAsset).CStr());
    pFlanim->mTime = 0.0f;
    pFlanim->mLoopCount = 0;
    pFlanim->mPlayMode = mode;
    // Time 0 to 1 spans frameCount - 1 intervals; 0.01 is the 10 ms simulation step.
    pFlanim->mStep = pFlanim->mFrameCount > 1 ? speed * fps / (float)(pFlanim->mFrameCount - 1) * 0.01f : 0.0f;
}

static void sFlanimStepForward(FlanimInstance* pFlanim)
{
    if (pFlanim->mTime <= 1.0f)
        return;
    if (pFlanim->mPlayMode == FLANIM_PLAY_LOOP)
    {
        float wraps = std::floor(pFlanim->mTime);
        // A time of exactly a whole number past 1 stays on the last frame, as a single wrap would.
        if (wraps == pFlanim->mTime)
            wraps -= 1.0f;
        pFlanim->mTime -= wraps;
        pFlanim->mLoopCount += (int32_t)wraps;
        return;
    }
    pFlanim->mTime = 1.0f;
    pFlanim->mLoopCount = 1;
    pFlanim->mDone = pFlanim->mPlayMode == FLANIM_PLAY_ONCE;
}

static void sFlanimStepBackward(FlanimInstance* pFlanim)
{
    if (pFlanim->mTime >= 0.0f)
        return;
    if (pFlanim->mPlayMode == FLANIM_PLAY_LOOP)
    {
        float wraps = std::ceil(-pFlanim->mTime);
        pFlanim->mTime += wraps;
        pFlanim->mLoopCount += (int32_t)wraps;
        return;
    }
    pFlanim->mTime = 0.0f;
    pFlanim->mLoopCount = 1;
    pFlanim->mDone = pFlanim->mPlayMode == FLANIM_PLAY_ONCE;
}

void FlanimUpdate(FlanimInstance* pFlanim)
{
    pFlanim->mPrevTime = pFlanim->mTime;
    pFlanim->mTime += pFlanim->mStep;
    if (pFlanim->mStep > 0.0f)
        sFlanimStepForward(pFlanim);
    else if (pFlanim->mStep < 0.0f)
        sFlanimStepBackward(pFlanim);
    if (pFlanim->mBlendFramesLeft > 0)
        pFlanim->mBlendFramesLeft--;
}

bool FlanimIsPlayingAction(const FlanimInstance* pFlanim, const char* action)
{
    const DefFlanimAction* pAction = FlanimDefFindAction(FlanimGetDef(pFlanim->mAsset), action);
    if (pAction == nullptr)
        return false;
    return pAction->mStartFrame == pFlanim->mStartFrame &&
           pAction->mEndFrame - pAction->mStartFrame + 1 == pFlanim->mFrameCount;
}

float FlanimGetActionFPS(const FlanimInstance* pFlanim, const char* action)
{
    int startFrame = 0;
    int frameCount = 0;
    float fps = 0.0f;
    FlanimFindAction(pFlanim->mAsset, action, &startFrame, &frameCount, &fps);
    return fps;
}

bool FlanimEventTriggered(const FlanimInstance* pFlanim, const char* event)
{
    if (pFlanim->mFrameCount < 1)
        return false;
    const Flanim* pDef = FlanimGetDef(pFlanim->mAsset);
    float n = (float)(pFlanim->mFrameCount - 1);
    int from = (int)(n * pFlanim->mPrevTime) + pFlanim->mStartFrame;
    int to = (int)(n * pFlanim->mTime) + pFlanim->mStartFrame;
    // The first update after a start reports the action's first frame.
    if (from == to && pFlanim->mPrevTime == 0.0f)
        return FlanimDefFindEventInRange(pDef, event, from, 1) != nullptr;
    return to > from && FlanimDefFindEventInRange(pDef, event, from + 1, to - from) != nullptr;
}

void FlanimGetFrameTime(const FlanimInstance* pFlanim, FlanimFrameTime* pOut)
{
    FlanimCalcFrameTime(pFlanim->mStartFrame, pFlanim->mFrameCount, pFlanim->mTime, pOut);
    if (pFlanim->mNoInterpolation)
        pOut->mFraction = 0.0f;
}

bool FlanimTimeCrossed(const FlanimInstance* pFlanim, float time)
{
    float prev = pFlanim->mPrevTime;
    float now = pFlanim->mTime;
    if (pFlanim->mStep > 0.0f)
        return now > prev ? (prev < time && time <= now) : (time > prev || time <= now);
    if (pFlanim->mStep < 0.0f)
        return now < prev ? (now <= time && time < prev) : (time < prev || time >= now);
    return false;
}

// ---- Layers ----

static bool sFlanimNameHasPrefix(const char* name, const char* prefix)
{
    return name != nullptr && strncmp(name, prefix, strlen(prefix)) == 0;
}

int FlanimGetLayerIndex(const FlanimInstance* pFlanim, const char* layer)
{
    const Flanim* pDef = FlanimGetDef(pFlanim->mAsset);
    for (int i = 0; i < pDef->mLayerCount; i++)
    {
        if (pDef->mLayers[i].mLayerName != nullptr && XAsciiEqualNoCase(pDef->mLayers[i].mLayerName, layer))
            return i;
    }
    return -1;
}

void FlanimSetLayerGroup(FlanimInstance* pFlanim, const char* prefix, int group)
{
    const Flanim* pDef = FlanimGetDef(pFlanim->mAsset);
    bool all = prefix == nullptr || prefix[0] == '\0';
    // The states may be fewer than the layers until a reload's attach has run.
    int count = pDef->mLayerCount < pFlanim->mNumAllocatedLayers ? pDef->mLayerCount : pFlanim->mNumAllocatedLayers;
    for (int i = 0; i < count; i++)
    {
        if (all || sFlanimNameHasPrefix(pDef->mLayers[i].mLayerName, prefix))
            pFlanim->mpLayerStates[i].mDrawGroup = group;
    }
}

void FlanimSetLocator(FlanimInstance* pFlanim, const char* prefix)
{
    const Flanim* pDef = FlanimGetDef(pFlanim->mAsset);
    pFlanim->mLocatorLayer = -1;
    for (int i = 0; i < pDef->mLayerCount; i++)
    {
        if (sFlanimNameHasPrefix(pDef->mLayers[i].mLayerName, prefix))
        {
            pFlanim->mLocatorLayer = i;
            return;
        }
    }
}

void FlanimSetPosition(FlanimInstance* pFlanim, Vec2 position)
{
    pFlanim->mMatrix.m14 = position.x;
    pFlanim->mMatrix.m24 = position.y;
}

void FlanimGetLayerTransform(const FlanimInstance* pFlanim, int layer, DefFlanimTransform* pOut)
{
    sFlanimSampleLayer(pFlanim, layer, pOut);
    if (layer < 0 || layer >= pFlanim->mNumAllocatedLayers)
        return;
    bool blending = pFlanim->mBlendFramesLeft > 0 && pFlanim->mBlendFrames > 0;
    if (!blending && !pFlanim->mHoldSnapshot)
        return;
    const DefFlanimTransform& snapshot = pFlanim->mpLayerStates[layer].mSnapshot;
    if (snapshot.mImage == nullptr || FlanimTransformsNotBlendable(*pOut, snapshot))
        return;
    float weight = pFlanim->mHoldSnapshot ? 1.0f : (float)pFlanim->mBlendFramesLeft / (float)pFlanim->mBlendFrames;
    FlanimTransformLerp(pOut, *pOut, snapshot, weight);
}

void FlanimDrawGroup(FlanimInstance*, int, const Mat4&) {}
