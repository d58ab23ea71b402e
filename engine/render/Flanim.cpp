/*
 * Plays flanims: pooled instances that each run one action of a shared definition and draw its
 * layers as textured quads. FlanimPlayActionBlend picks a frame range and a step, FlanimUpdate
 * moves a normalized time from 0 to 1 across that range, and sampling turns the time into a pose
 * for each layer. Each instance owns an array of layer states, which holds tints, image overrides,
 * blend snapshots and attachment lists. Queries about events and crossed times compare the last
 * two times, so they belong after FlanimUpdate. Finished instances are only marked, and stay in
 * the pool until FlanimRemoveFinished.
 */
#include "Flanim.h"

#include "FlanimDef.h"
#include "FlanimSample.h"
#include "app/GameState.h"
#include "core/XAlloc.h"
#include "core/XAscii.h"
#include "core/Profiler.h"
#include "core/XAssert.h"
#include "core/XLog.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/AssetUtil.h"
#include "import/FlanimImport.h"
#include "math/Mat3.h"
#include "render/Attachment.h"
#include "render/Sprite.h"

#include <cmath>
#include <cstring>
#include <new>

// The variable exists for its initializer, which registers the attach and import callbacks during
// static initialization, with no call from elsewhere.
static const bool sFlanimTypeRegistered = [] {
    AssetRegistrySetOperations(ASSET_TYPE_FLANIM, AssetTypeOps{FlanimAssetAttach, nullptr, FlanimImportFromSource, nullptr});
    return true;
}();

// Must be paired with FlanimDisposeForGame: a second call without it trips the assertion.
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
    // The instances go first, since each owns memory outside the pool.
    while (IterateNext(pPool, &pFlanim))
        FlanimDestroy(pFlanim);
    // The pool was built with placement new, so it needs an explicit destructor call and a free of
    // the same size. Clearing the pointer afterwards makes FlanimTryToGet answer null from then
    // on.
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
    // By position: destroying one may destroy others (attached to its layers) anywhere in the pool.
    FlanimInstance* pFlanim = nullptr;
    while (IterateNext(FlanimGetDataArray(), &pFlanim))
    {
        if (pFlanim->mDone)
            FlanimDestroy(pFlanim);
    }
}

// Layer states and their attachment lists go together: a list left behind would never be
// stepped or freed again.
static void sFlanimFreeLayerStates(FlanimInstance* pFlanim)
{
    // The list heads live inside the array freed next, so the lists have to be emptied before it.
    // An instance without states has a count of 0 and skips this.
    for (int i = 0; i < pFlanim->mNumAllocatedLayers; i++)
        AttachmentDestroyAll(&pFlanim->mpLayerStates[i].mAttachmentHead);
    // The free needs the size used at allocation, so the count is cleared only afterwards.
    if (pFlanim->mpLayerStates != nullptr)
        XAllocFree(pFlanim->mpLayerStates, pFlanim->mNumAllocatedLayers * (int)sizeof(FlanimLayerState));
    pFlanim->mpLayerStates = nullptr;
    pFlanim->mNumAllocatedLayers = 0;
}

// Starts every layer afresh: overrides, tints, groups, snapshots and attachments of the old states
// are lost. A count of 0 leaves the instance with no array.
static void sFlanimAllocLayerStates(FlanimInstance* pFlanim, int count)
{
    sFlanimFreeLayerStates(pFlanim);
    if (count <= 0)
        return;
    pFlanim->mNumAllocatedLayers = count;
    pFlanim->mpLayerStates = (FlanimLayerState*)XAllocZero(count * (int)sizeof(FlanimLayerState));
    // A zeroed tint would multiply the alpha to 0, and FlanimDrawLayer would skip the layer.
    for (int i = 0; i < count; i++)
        pFlanim->mpLayerStates[i].mTint = ColorRgbaISet(255, 255, 255, 255);
}

// Returns null when the pool is full, so callers must check. No action is started here; the caller
// plays one next.
FlanimInstance* FlanimCreate(XAsset* pAsset)
{
    DataArray<FlanimInstance>* pPool = FlanimGetDataArray();
    if (pPool->mUsedCount >= pPool->mMaxSize)
        return nullptr;
    // A definition without frames has nothing to show, and a play-once action on it would never
    // end: the failure flanim plays instead, and when even that has none, nothing does.
    if (FlanimGetDef(pAsset)->mFrameCount < 1)
        pAsset = AssetCatalogGetFailureAsset(ASSET_TYPE_FLANIM);
    if (FlanimGetDef(pAsset)->mFrameCount < 1)
        return nullptr;
    FlanimInstance* pFlanim = DataArrayAlloc(pPool);
    pFlanim->mAsset = pAsset;
    pFlanim->mMatrix = MAT4_IDENTITY;
    pFlanim->mSpriteColor = gSpriteColorDefault;
    // No locator; 0 would name the first layer.
    pFlanim->mLocatorLayer = -1;
    sFlanimAllocLayerStates(pFlanim, FlanimGetDef(pAsset)->mLayerCount);
    return pFlanim;
}

// Flanims attached to the layers are destroyed as well, so other instances may vanish during this
// call. Code that keeps a flanim for later should hold its id and ask FlanimTryToGet.
void FlanimDestroy(FlanimInstance* pFlanim)
{
    sFlanimFreeLayerStates(pFlanim);
    DataArrayFree(FlanimGetDataArray(), pFlanim);
}

FlanimInstance* FlanimTryToGet(DataId id)
{
    // Attachments disposed after the pool still ask for their flanims.
    DataArray<FlanimInstance>* pPool = FlanimGetDataArray();
    return pPool != nullptr && id != DATAID_NULL ? DataArrayTryToGet(pPool, id) : nullptr;
}

DataId FlanimGetId(const FlanimInstance* pFlanim)
{
    return DataArrayGetId(pFlanim);
}

// The asset may still hold the old definition here: only pDefinition tells the new sizes.
void FlanimAssetAttach(const char* assetPath, void* pDefinition)
{
    DataArray<FlanimInstance>* pPool = GameIsInitialized() ? FlanimGetDataArray() : nullptr;
    if (pPool == nullptr)
        return;
    const Flanim* pDef = (const Flanim*)pDefinition;
    XAsset* pAsset = AssetPtrFromPath(assetPath, ASSET_TYPE_FLANIM);
    int lastFrame = pDef->mFrameCount > 0 ? pDef->mFrameCount - 1 : 0;
    FlanimInstance* pFlanim = nullptr;
    while (IterateNext(pPool, &pFlanim))
    {
        if (pFlanim->mAsset != pAsset)
            continue;
        // An unchanged layer count keeps the states, with their overrides and attachments; a
        // different one resets them all.
        if (pFlanim->mNumAllocatedLayers != pDef->mLayerCount)
            sFlanimAllocLayerStates(pFlanim, pDef->mLayerCount);
        // With no layers left this gives -1, which means no locator.
        if (pFlanim->mLocatorLayer >= pDef->mLayerCount)
            pFlanim->mLocatorLayer = pDef->mLayerCount - 1;
        // An action on frames 10 to 29 of a definition cut to 15 frames keeps frames 10 to 14, a
        // count of 5. One starting at frame 20 is pinned to the last frame, 14. Time and step stay
        // as they were, so the shorter range takes as long as before.
        if (pFlanim->mStartFrame > lastFrame)
        {
            pFlanim->mStartFrame = lastFrame;
            pFlanim->mFrameCount = 1;
        }
        else if (pFlanim->mStartFrame + pFlanim->mFrameCount > pDef->mFrameCount)
            pFlanim->mFrameCount = pDef->mFrameCount - pFlanim->mStartFrame;
    }
}

// Start with a null cursor and pass the same one back each time. Finished instances awaiting
// removal are skipped.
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
    // Zero blend frames also cancel a blend still running.
    FlanimPlayActionBlend(pFlanim, action, mode, speed, 0);
}

// The pose of the playing action alone, without any blend. FlanimPlayActionBlend stores it as the
// snapshot, and FlanimGetLayerTransform starts from it.
static void sFlanimSampleLayer(const FlanimInstance* pFlanim, int layer, DefFlanimTransform* pOut)
{
    FlanimFrameTime frameTime;
    FlanimGetFrameTime(pFlanim, &frameTime);
    FlanimGetTransformAtFrameTime(FlanimGetDef(pFlanim->mAsset), layer, frameTime, pOut);
}

// The order matters: the snapshots are sampled with the old frame range and time, which the lines
// after them overwrite.
void FlanimPlayActionBlend(FlanimInstance* pFlanim, const char* action, int mode, float speed, int blendFrames)
{
    pFlanim->mBlendFrames = blendFrames;
    pFlanim->mBlendFramesLeft = blendFrames;
    // The pose of the action playing now; a blend still running is not part of it.
    for (int i = 0; blendFrames > 0 && i < pFlanim->mNumAllocatedLayers; i++)
        sFlanimSampleLayer(pFlanim, i, &pFlanim->mpLayerStates[i].mSnapshot);
    float fps = 0.0f;
    // A missing action is logged and nothing more; playback goes on with whatever range the fields
    // hold after the search.
    if (!FlanimFindAction(pFlanim->mAsset, action, &pFlanim->mStartFrame, &pFlanim->mFrameCount, &fps))
        XDebugPrintf("missing flanim action %s in %s", action, AssetGetPath(pFlanim->mAsset).CStr());
    // The next FlanimUpdate copies this 0 into mPrevTime, which is how FlanimEventTriggered
    // recognizes a fresh start.
    pFlanim->mTime = 0.0f;
    pFlanim->mLoopCount = 0;
    // For 31 frames at 30 fps and speed 1 the step is 30 / 30 * 0.01 = 0.01, so one pass takes
    // about 100 updates, or a second. A single frame gets step 0: its time stands still, and
    // FlanimUpdate never marks it done.
    pFlanim->mPlayMode = mode;
    // Time 0 to 1 spans frameCount - 1 intervals; 0.01 is the 10 ms simulation step.
    pFlanim->mStep = pFlanim->mFrameCount > 1 ? speed * fps / (float)(pFlanim->mFrameCount - 1) * 0.01f : 0.0f;
}

static void sFlanimStepForward(FlanimInstance* pFlanim)
{
    // A time of exactly 1 still shows the last frame; the action ends or wraps on the step that
    // goes past it.
    if (pFlanim->mTime <= 1.0f)
        return;
    if (pFlanim->mPlayMode == FLANIM_PLAY_LOOP)
    {
        // A fast action can pass several ends in one step: 2.3 becomes 0.3 with two loops counted,
        // while 2.0 becomes 1.0 with one.
        float wraps = std::floor(pFlanim->mTime);
        // A time of exactly a whole number past 1 stays on the last frame, as a single wrap would.
        if (wraps == pFlanim->mTime)
            wraps -= 1.0f;
        pFlanim->mTime -= wraps;
        pFlanim->mLoopCount += (int32_t)wraps;
        return;
    }
    pFlanim->mTime = 1.0f;
    // Assigned rather than added, because a held action comes through here again on every later
    // step.
    pFlanim->mLoopCount = 1;
    pFlanim->mDone = pFlanim->mPlayMode == FLANIM_PLAY_ONCE;
}

static void sFlanimStepBackward(FlanimInstance* pFlanim)
{
    if (pFlanim->mTime >= 0.0f)
        return;
    if (pFlanim->mPlayMode == FLANIM_PLAY_LOOP)
    {
        // The mirror of the forward case: -0.3 becomes 0.7 with one loop counted, and -1.0 becomes
        // 0.
        float wraps = std::ceil(-pFlanim->mTime);
        pFlanim->mTime += wraps;
        pFlanim->mLoopCount += (int32_t)wraps;
        return;
    }
    pFlanim->mTime = 0.0f;
    pFlanim->mLoopCount = 1;
    pFlanim->mDone = pFlanim->mPlayMode == FLANIM_PLAY_ONCE;
}

// Attached objects follow the layer's shape; a layer that is not a shape holds them at the
// instance's own placement.
static void sFlanimUpdateLayerAttachments(FlanimInstance* pFlanim, int layer)
{
    FlanimFrameTime frameTime;
    FlanimGetFrameTime(pFlanim, &frameTime);
    FlanimShapeTransform shape;
    Mat4 layerMatrix = MAT4_IDENTITY;
    if (FlanimGetShapeTransformAtFrameTime(FlanimGetDef(pFlanim->mAsset), layer, frameTime, &shape))
    {
        Mat3 m;
        Mat4FromMat3(&layerMatrix, *Mat3FromPosAxisAnglesScale(&m, shape.mPosition, shape.mAngles, shape.mScale));
    }
    Mat4 attachPoint;
    // The shape's transform applies first, then the instance's placement. The parent is left out
    // here, since it is known only at drawing time, when FlanimDrawGroup passes it as the view.
    Mat4Multiply(&attachPoint, pFlanim->mMatrix, layerMatrix);
    AttachPointUpdate(&pFlanim->mpLayerStates[layer].mAttachmentHead, attachPoint, gSpriteColorDefault);
}

// Call once per 10 ms simulation step, the length mStep is computed for.
void FlanimUpdate(FlanimInstance* pFlanim)
{
    // Saved before the time moves: mPrevTime and mTime bound the stretch that FlanimEventTriggered
    // and FlanimTimeCrossed examine.
    pFlanim->mPrevTime = pFlanim->mTime;
    pFlanim->mTime += pFlanim->mStep;
    if (pFlanim->mStep > 0.0f)
        sFlanimStepForward(pFlanim);
    else if (pFlanim->mStep < 0.0f)
        sFlanimStepBackward(pFlanim);
    if (pFlanim->mBlendFramesLeft > 0)
        pFlanim->mBlendFramesLeft--;
    // Done after the time has moved, so attached objects get the new pose. AttachPointUpdate also
    // steps them, so an attached flanim must not be given a FlanimUpdate of its own as well.
    for (int i = 0; i < pFlanim->mNumAllocatedLayers; i++)
    {
        if (pFlanim->mpLayerStates[i].mAttachmentHead != 0)
            sFlanimUpdateLayerAttachments(pFlanim, i);
    }
}

// Compares frame ranges, not names, so two actions over the same frames both count as playing. The
// end frame is inclusive: 10 to 19 is 10 frames. A finished action that is still in the pool also
// matches.
bool FlanimIsPlayingAction(const FlanimInstance* pFlanim, const char* action)
{
    const DefFlanimAction* pAction = FlanimDefFindAction(FlanimGetDef(pFlanim->mAsset), action);
    if (pAction == nullptr)
        return false;
    return pAction->mStartFrame == pFlanim->mStartFrame &&
           pAction->mEndFrame - pAction->mStartFrame + 1 == pFlanim->mFrameCount;
}

bool FlanimHasAction(const FlanimInstance* pFlanim, const char* action)
{
    return FlanimDefFindAction(FlanimGetDef(pFlanim->mAsset), action) != nullptr;
}

bool FlanimFindActionFrames(const FlanimInstance* pFlanim, const char* action, int* pStartFrame, int* pFrameCount)
{
    float fps = 0.0f;
    return FlanimFindAction(pFlanim->mAsset, action, pStartFrame, pFrameCount, &fps);
}

float FlanimGetActionDurationTicks(const FlanimInstance* pFlanim, const char* action)
{
    int startFrame = 0;
    int frameCount = 0;
    float fps = 0.0f;
    if (!FlanimFindAction(pFlanim->mAsset, action, &startFrame, &frameCount, &fps))
    {
        XDebugPrintf("missing flanim action %s in %s", action, AssetGetPath(pFlanim->mAsset).CStr());
        return 0.0f;
    }
    if (FlanimGetDef(pFlanim->mAsset)->mFrameCount < 1)
        return 0.0f;
    // Counts a full 1 / fps for every frame, at speed 1, in ticks of 10 ms: 30 frames at 15 fps
    // last 200.
    return (float)frameCount / fps * 100.0f;
}

float FlanimGetActionFPS(const FlanimInstance* pFlanim, const char* action)
{
    int startFrame = 0;
    int frameCount = 0;
    float fps = 0.0f;
    // A failed search is not reported; the result is 0 unless the search writes a rate.
    FlanimFindAction(pFlanim->mAsset, action, &startFrame, &frameCount, &fps);
    return fps;
}

// Reports an event on a frame entered by the last update. With 11 frames from frame 0, going from
// time 0.28 to 0.42 moves from frame 2 to frame 4, so frames 3 and 4 are searched. Frame 2 is left
// out because an earlier update entered it.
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
    // Without a fraction the pose stays on whole frames instead of mixing in the next one.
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
    // Case counts here, unlike in FlanimGetLayerIndex. An unnamed layer matches no prefix.
    return name != nullptr && strncmp(name, prefix, strlen(prefix)) == 0;
}

// The whole name must match, ignoring case; of several layers with one name the first is found.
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

// A null or empty prefix selects every layer. FlanimDraw draws group 0 alone, so a layer moved to
// another group disappears from it and needs a FlanimDrawGroup call for that group.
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

int FlanimGetLayerIndexByPrefix(const FlanimInstance* pFlanim, const char* prefix)
{
    const Flanim* pDef = FlanimGetDef(pFlanim->mAsset);
    for (int i = 0; i < pDef->mLayerCount; i++)
    {
        if (sFlanimNameHasPrefix(pDef->mLayers[i].mLayerName, prefix))
            return i;
    }
    return -1;
}

void FlanimSetLocator(FlanimInstance* pFlanim, const char* prefix)
{
    // A prefix that matches nothing gives -1 and so switches the locator off.
    pFlanim->mLocatorLayer = FlanimGetLayerIndexByPrefix(pFlanim, prefix);
}

// A null image removes the override. The returned state is valid only until the states are
// reallocated, by FlanimAssetAttach or the instance's destruction, so it should not be kept.
FlanimLayerState* FlanimSetLayerImage(FlanimInstance* pFlanim, const char* layer, XAsset* pImage)
{
    int index = FlanimGetLayerIndex(pFlanim, layer);
    if (index < 0 || index >= pFlanim->mNumAllocatedLayers)
    {
        XDebugPrintf("missing flanim layer %s in %s", layer, AssetGetPath(pFlanim->mAsset).CStr());
        return nullptr;
    }
    pFlanim->mpLayerStates[index].mImageOverride = pImage;
    return &pFlanim->mpLayerStates[index];
}

void FlanimSetPosition(FlanimInstance* pFlanim, Vec2 position)
{
    pFlanim->mMatrix.m14 = position.x;
    pFlanim->mMatrix.m24 = position.y;
}

// Writes only the diagonal, so it sets the scale correctly only while mMatrix holds no rotation.
// The position is kept, so the two setters can be called in either order.
void FlanimSetScale(FlanimInstance* pFlanim, float sx, float sy)
{
    pFlanim->mMatrix.m11 = sx;
    pFlanim->mMatrix.m22 = sy;
}

// The pose as drawn: the current action's sample, pulled toward the snapshot while a blend runs or
// the snapshot is held.
void FlanimGetLayerTransform(const FlanimInstance* pFlanim, int layer, DefFlanimTransform* pOut)
{
    sFlanimSampleLayer(pFlanim, layer, pOut);
    if (layer < 0 || layer >= pFlanim->mNumAllocatedLayers)
        return;
    bool blending = pFlanim->mBlendFramesLeft > 0 && pFlanim->mBlendFrames > 0;
    if (!blending && !pFlanim->mHoldSnapshot)
        return;
    const DefFlanimTransform& snapshot = pFlanim->mpLayerStates[layer].mSnapshot;
    // A layer that had no image when the snapshot was taken, or never had a snapshot, has nothing
    // to blend from and shows the new pose at once.
    if (snapshot.mImage == nullptr || FlanimTransformsNotBlendable(*pOut, snapshot))
        return;
    // The weight is the old pose's share and shrinks with each update: of 10 blend frames, 5 left
    // give 0.5. A held snapshot counts in full.
    float weight = pFlanim->mHoldSnapshot ? 1.0f : (float)pFlanim->mBlendFramesLeft / (float)pFlanim->mBlendFrames;
    FlanimTransformLerp(pOut, *pOut, snapshot, weight);
}

void FlanimGetLayerTransformAtActionStart(const FlanimInstance* pFlanim, int layer, DefFlanimTransform* pOut)
{
    // Ignores the current time and any blend.
    FlanimGetTransformAtFrame(FlanimGetDef(pFlanim->mAsset), layer, pFlanim->mStartFrame, pOut);
}

// ---- Drawing ----

void FlanimDrawGroup(FlanimInstance* pFlanim, int group, const Mat4& parent)
{
    static int sPerfSlot = -1;
    PerfEvent perf("FlanimDrawGroup", "", &sPerfSlot);
    Mat4 placement = pFlanim->mMatrix;
    // Moves the locator layer's first corner onto the instance's origin: a corner at (40, 25)
    // gives a shift of (-40, -25). The shift applies before mMatrix, so the instance's scale acts
    // on it too.
    if (pFlanim->mLocatorLayer >= 0)
    {
        DefFlanimTransform locator;
        FlanimGetLayerTransform(pFlanim, pFlanim->mLocatorLayer, &locator);
        Mat4 shift;
        Mat4FromTranslation(&shift, Vec3{-locator.mVertex[0].mPoint.x, -locator.mVertex[0].mPoint.y, 0.0f});
        Mat4Multiply(&placement, pFlanim->mMatrix, shift);
    }
    Mat4 world;
    Mat4Multiply(&world, parent, placement);
    // Both counts bound the loop, as the definition and the states can differ during a reload.
    int count = FlanimGetDef(pFlanim->mAsset)->mLayerCount;
    for (int i = 0; i < count && i < pFlanim->mNumAllocatedLayers; i++)
    {
        FlanimLayerState* pState = &pFlanim->mpLayerStates[i];
        if (pState->mDrawGroup != group)
            continue;
        // Layers draw in index order, later ones on top, and attached objects come straight after
        // their own layer. They are drawn even if the layer itself turns out invisible.
        FlanimDrawLayer(pFlanim, i, world);
        // Attached objects were placed with the instance at their last update: only the view moves them.
        if (pState->mAttachmentHead != 0)
            AttachmentDrawAll(&pState->mAttachmentHead, parent);
    }
}

void FlanimDraw(FlanimInstance* pFlanim)
{
    FlanimDrawGroup(pFlanim, 0, MAT4_IDENTITY);
}

void FlanimDrawLayer(FlanimInstance* pFlanim, int layer, const Mat4& world)
{
    DefFlanimTransform t;
    FlanimGetLayerTransform(pFlanim, layer, &t);
    if (t.mImage == nullptr)
        return;
    const FlanimLayerState* pState =
        layer >= 0 && layer < pFlanim->mNumAllocatedLayers ? &pFlanim->mpLayerStates[layer] : nullptr;
    // The override replaces only the picture: a layer whose pose has no image has already
    // returned, and the definition's texture coordinates still apply.
    XAsset* pImage = pState != nullptr && pState->mImageOverride != nullptr ? pState->mImageOverride : t.mImage;
    ColorRgbaI tint = pState != nullptr ? pState->mTint : ColorRgbaISet(255, 255, 255, 255);
    SpriteColor color;
    color.mColorNormal =
        ColorRgbaIModulate(tint, ColorRgbaIModulate(t.mSpriteColor.mColorNormal, pFlanim->mSpriteColor.mColorNormal));
    // The additive parts are summed, and the layer's tint does not touch them.
    color.mColorAdditive = ColorRgbaIAddSaturate(t.mSpriteColor.mColorAdditive, pFlanim->mSpriteColor.mColorAdditive);
    // Zero alpha skips the quad whatever the additive colour holds.
    if (color.mColorNormal.a == 0)
        return;
    Vec2 points[4];
    Vec2 uvs[4];
    for (int i = 0; i < 4; i++)
    {
        points[i] = Mat4TransformPoint2D(world, t.mVertex[i].mPoint);
        uvs[i] = t.mVertex[i].mUV;
    }
    SpriteDrawQuad(pImage, points, uvs, color, pFlanim->mpMaterial);
}
