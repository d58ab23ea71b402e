/*
 * Runs an object's animation as a looping idle, named in mIdleAnimName, with one-shot actions
 * played over it. Callers start or queue actions; ObjAnimUpdate then starts the next queued one,
 * goes back to the idle when an action has finished, and sets the playback rate from mBaseAnimRate
 * and the buffs. The names are kept even when the object has no flanim, and its actions then count
 * as finished at once. The remaining code moves objects along with a locator layer and blinks
 * their eyelid layers.
 */
#include "ObjectAnim.h"

#include "Buffs.h"
#include "GameObject.h"

#include "core/XAssert.h"
#include "data/AssetUtil.h"
#include "data/FlanimSchema.h"
#include "math/Rand.h"
#include "math/Scalar.h"
#include "render/Flanim.h"

#include <cstring>

constexpr float CHILLED_RATE_FACTOR = 0.5f;
constexpr int BLINK_OPEN_MIN = 150;
constexpr int BLINK_OPEN_MAX = 250;
constexpr int BLINK_CLOSED_STEPS = 10;
constexpr int EYELID_GROUP_SHOWN = 0;
constexpr int EYELID_GROUP_HIDDEN = 1;

// Null when the id has no live instance, which callers have to expect.
FlanimInstance* GameObjectGetFlanim(const GameObject* pObject)
{
    return FlanimTryToGet(pObject->mFlanimId);
}

// If no instance can be made, the object keeps its former id and idle name. The locator baseline
// is taken last, from the new body; a baseline from the old one would make GameObjectFollowLocator
// jump.
void GameObjectSetFlanim(GameObject* pObject, XAsset* pAsset, const char* action)
{
    FlanimInstance* pFlanim = FlanimCreate(pAsset);
    if (pFlanim == nullptr)
        return;
    pObject->mFlanimId = FlanimGetId(pFlanim);
    FlanimPlayAction(pFlanim, action, FLANIM_PLAY_LOOP, 1.0f);
    ObjAnimSetIdle(pObject, action, 1.0f);
    GameObjectInitLocator(pObject);
}

// The idle loop from its start, drawn with in-between poses.
static void sPlayIdleLoop(GameObject* pObject, FlanimInstance* pFlanim)
{
    FlanimPlayAction(pFlanim, pObject->mIdleAnimName, FLANIM_PLAY_LOOP, 1.0f);
    pFlanim->mNoInterpolation = false;
    // ObjAnimUpdate rewrites mStep from this value, so a newly started animation has to record its
    // rate here or it would run at the previous one's.
    pObject->mBaseAnimRate = pFlanim->mStep;
}

// Compares the text, not the pointers. A null name equals nothing, not even another null.
static bool sSameName(const char* a, const char* b)
{
    return a != nullptr && b != nullptr && strcmp(a, b) == 0;
}

void ObjAnimPlay(GameObject* pObject, const char* action, float speed)
{
    // Set before the flanim is checked, so ObjAnimUpdate also ends the action of an object without
    // a body. Only the pointer is kept, so the string must outlive the action.
    pObject->mActionAnimName = action;
    FlanimInstance* pFlanim = GameObjectGetFlanim(pObject);
    if (pFlanim == nullptr)
        return;
    FlanimPlayAction(pFlanim, action, FLANIM_PLAY_CLAMP, speed);
    pFlanim->mNoInterpolation = false;
    pObject->mBaseAnimRate = pFlanim->mStep;
}

void ObjAnimPlayAtFps(GameObject* pObject, const char* action, float framesPerSecond)
{
    FlanimInstance* pFlanim = GameObjectGetFlanim(pObject);
    float fps = pFlanim != nullptr ? FlanimGetActionFPS(pFlanim, action) : 0.0f;
    // Turns a frame rate into a speed factor: an action made for 24 frames per second and asked
    // for at 12 plays at 0.5. An unknown rate plays at normal speed.
    ObjAnimPlay(pObject, action, fps > 0.0f ? framesPerSecond / fps : 1.0f);
}

// Starts the new idle now only if none was named before or if the old one is playing under a
// different name. During a one-shot just the name changes, and sEndAction starts that loop later.
// Naming the same idle again does not restart it.
void ObjAnimBlendToIdle(GameObject* pObject, const char* action, float speed, int blendFrames)
{
    XASSERT(action != NULL);
    FlanimInstance* pFlanim = GameObjectGetFlanim(pObject);
    bool playingIdle = pFlanim != nullptr && pObject->mIdleAnimName != nullptr &&
                       FlanimIsPlayingAction(pFlanim, pObject->mIdleAnimName);
    bool change = pObject->mIdleAnimName == nullptr || (playingIdle && !sSameName(action, pObject->mIdleAnimName));
    if (pFlanim != nullptr && change)
    {
        FlanimPlayActionBlend(pFlanim, action, FLANIM_PLAY_LOOP, speed, blendFrames);
        // A random starting point keeps objects with the same idle from moving in unison.
        pFlanim->mTime = RandFloat01();
        pObject->mBaseAnimRate = pFlanim->mStep;
    }
    pObject->mIdleAnimName = action;
}

void ObjAnimSetIdle(GameObject* pObject, const char* action, float speed)
{
    ObjAnimBlendToIdle(pObject, action, speed, 0);
}

// Unlike ObjAnimBlendToIdle, this starts the loop whatever is playing, even a one-shot or the same
// idle.
void ObjAnimPlayIdleNow(GameObject* pObject, const char* action, float speed, int blendFrames)
{
    pObject->mIdleAnimName = action;
    FlanimInstance* pFlanim = GameObjectGetFlanim(pObject);
    if (pFlanim == nullptr)
        return;
    FlanimPlayActionBlend(pFlanim, action, FLANIM_PLAY_LOOP, speed, blendFrames);
    pObject->mBaseAnimRate = pFlanim->mStep;
}

void GameObject::PlayIdleAnim()
{
    FlanimInstance* pFlanim = GameObjectGetFlanim(this);
    if (pFlanim == nullptr)
        return;
    XASSERT(mIdleAnimName);
    // An idle already playing is left alone, so repeated calls do not throw it back to its start.
    if (!FlanimIsPlayingAction(pFlanim, mIdleAnimName))
        sPlayIdleLoop(this, pFlanim);
}

void ObjAnimQueue(GameObject* pObject, const char* action, float speed)
{
    // The queue needs a free slot on entry, since the new entry goes in at the current count.
    XASSERT_CHECK(pObject->mNumQueuedAnims < MAX_ANIM_QUEUE_SIZE, "obj.mNumQueuedAnims < MAX_ANIM_QUEUE_SIZE", "");
    pObject->mAnimQueue[pObject->mNumQueuedAnims++] = GameObjectAnim{action, speed};
}

// The one-shot action is over: back to the idle loop.
static void sEndAction(GameObject* pObject, FlanimInstance* pFlanim)
{
    pObject->mActionAnimName = nullptr;
    XASSERT_CHECK(pObject->mIdleAnimName, "obj.mIdleAnimName", "");
    if (pFlanim != nullptr)
        sPlayIdleLoop(pObject, pFlanim);
}

void ObjAnimStop(GameObject* pObject)
{
    FlanimInstance* pFlanim = GameObjectGetFlanim(pObject);
    if (pObject->mActionAnimName == nullptr)
        return;
    // If another animation has since replaced the action on the flanim, nothing is stopped. Queued
    // animations stay queued in either case.
    if (pFlanim == nullptr || FlanimIsPlayingAction(pFlanim, pObject->mActionAnimName))
        sEndAction(pObject, pFlanim);
}

// In update steps, rounded up: mStep is the share of the action played per step, so 0.03 gives
// 33.3 and returns 34. It uses the current rate, so a chilled object reports a longer time, and a
// frozen one, whose step is 0, must not be asked.
int ObjAnimGetDuration(const GameObject* pObject)
{
    FlanimInstance* pFlanim = GameObjectGetFlanim(pObject);
    XASSERT_CHECK(pFlanim != nullptr && pFlanim->mStep > 0.0f, "anim->mAnimRate > 0.0f", "");
    return CeilToInt(1.0f / pFlanim->mStep);
}

// A missing flanim counts as finished, so nothing waits on an object without a body. A loop counts
// too once it has gone round, which lets a queued animation follow an idle.
static bool sFlanimFinished(const FlanimInstance* pFlanim)
{
    return pFlanim == nullptr || pFlanim->mLoopCount > 0;
}

bool ObjAnimIsDone(const GameObject* pObject)
{
    return pObject->mNumQueuedAnims < 1 && sFlanimFinished(GameObjectGetFlanim(pObject));
}

static void sPlayNextQueued(GameObject* pObject)
{
    GameObjectAnim next = pObject->mAnimQueue[0];
    pObject->mNumQueuedAnims--;
    // The count is already lowered, so i + 1 stays within the old entries: with three queued,
    // entries 1 and 2 move to 0 and 1.
    for (int i = 0; i < pObject->mNumQueuedAnims; i++)
        pObject->mAnimQueue[i] = pObject->mAnimQueue[i + 1];
    ObjAnimPlay(pObject, next.mName, next.mRate);
}

void ObjAnimUpdate(GameObject* pObject)
{
    GameObjectUpdateBlink(pObject);
    FlanimInstance* pFlanim = GameObjectGetFlanim(pObject);
    if (pObject->mNumQueuedAnims > 0 && sFlanimFinished(pFlanim))
        sPlayNextQueued(pObject);
    // A dead object keeps the last frame of its action and does not return to the idle. Without a
    // flanim, a queued entry is started above and ended here in the same call, so the queue still
    // empties.
    if (pObject->mActionAnimName != nullptr && sFlanimFinished(pFlanim) && pObject->mState != GOSTATE_DEATH)
        sEndAction(pObject, pFlanim);
    if (pFlanim == nullptr)
        return;
    // Starting again from the base rate keeps the chill from adding up: a base of 0.04 gives 0.02
    // on each update, and 0.04 again once the buff ends. Frozen wins over chilled.
    pFlanim->mStep = pObject->mBaseAnimRate;
    if (BuffHas(pObject, BUFF_FROZEN))
        pFlanim->mStep = 0.0f;
    else if (BuffHas(pObject, BUFF_CHILLED))
        pFlanim->mStep *= CHILLED_RATE_FACTOR;
}

// ---- Locators ----

static Vec2 sLayerPosition(const FlanimInstance* pFlanim, const char* layer)
{
    int index = FlanimGetLayerIndex(pFlanim, layer);
    // A missing layer gives zero, the same as a missing flanim, so an object without a locator is
    // not moved.
    if (index < 0)
        return Vec2{0.0f, 0.0f};
    DefFlanimTransform transform = {};
    FlanimGetLayerTransform(pFlanim, index, &transform);
    return transform.mVertex[0].mPoint;
}

Vec2 FlanimLocatorOffset(DataId flanimId)
{
    const FlanimInstance* pFlanim = FlanimTryToGet(flanimId);
    if (pFlanim == nullptr)
        return Vec2{0.0f, 0.0f};
    const char* layer = FlanimGetLayerIndex(pFlanim, "base locator") >= 0 ? "base locator" : "world locator";
    return sLayerPosition(pFlanim, layer);
}

Vec2 FlanimWorldLocatorOffset(DataId flanimId)
{
    const FlanimInstance* pFlanim = FlanimTryToGet(flanimId);
    return pFlanim != nullptr ? sLayerPosition(pFlanim, "world locator") : Vec2{0.0f, 0.0f};
}

// Has to run before GameObjectFollowLocator is first used on a body, or the whole offset would be
// added to the position as movement.
void GameObjectInitLocator(GameObject* pObject)
{
    pObject->mLocatorOffset = Vec3FromVec2(FlanimWorldLocatorOffset(pObject->mFlanimId));
}

// Adds only the change since the last call: a locator going from 10 to 13 moves the object by 3.
// The new offset then becomes the baseline, so the same movement is not added twice.
void GameObjectFollowLocator(GameObject* pObject)
{
    Vec3 now = Vec3FromVec2(FlanimWorldLocatorOffset(pObject->mFlanimId));
    pObject->mPosition += now - pObject->mLocatorOffset;
    pObject->mLocatorOffset = now;
}

// ---- Blinks ----

// The states whose faces keep their eyes open whatever the blink.
static bool sStateKeepsEyesOpen(int state)
{
    return state == GOSTATE_KNIGHT_SPECIAL || state == GOSTATE_KNIGHT_SPECIAL_ATTACK_SHIELD || state == 8 ||
           state == GOSTATE_FROZEN || state == GOSTATE_STUNNED;
}

static bool sIsEyelid(const char* layerName)
{
    return layerName != nullptr && (strstr(layerName, "eyelid") != nullptr || strstr(layerName, "eye_lid") != nullptr);
}

static void sShowEyelids(FlanimInstance* pFlanim, bool closed)
{
    const Flanim* pDef = FlanimGetDef(pFlanim->mAsset);
    // The definition names the layers and the instance holds their states; the smaller count keeps
    // the index inside both.
    int count = MinInt(pDef->mLayerCount, pFlanim->mNumAllocatedLayers);
    for (int i = 0; i < count; i++)
    {
        if (sIsEyelid(pDef->mLayers[i].mLayerName))
            pFlanim->mpLayerStates[i].mDrawGroup = closed ? EYELID_GROUP_SHOWN : EYELID_GROUP_HIDDEN;
    }
}

void GameObjectUpdateBlink(GameObject* pObject)
{
    FlanimInstance* pFlanim = GameObjectGetFlanim(pObject);
    if (pFlanim == nullptr)
        return;
    // Counts down and flips at 0: closed for 10 steps, then open for a random time between 150 and
    // 250, so that objects do not blink together.
    if (--pObject->mBlinkTimer < 1)
    {
        pObject->mBlinkClosed = !pObject->mBlinkClosed;
        pObject->mBlinkTimer =
            pObject->mBlinkClosed ? BLINK_CLOSED_STEPS : RandIntRange(BLINK_OPEN_MIN, BLINK_OPEN_MAX);
    }
    // A hit shake closes the eyes even in the states that otherwise keep them open. Those states
    // only mask the blink; its timer runs on underneath.
    bool closed = pObject->mHitShakeTime >= 1 || (pObject->mBlinkClosed && !sStateKeepsEyesOpen(pObject->mState));
    sShowEyelids(pFlanim, closed);
}
