/*
 * Runs a game object's life: set-up, the update of each step, drawing, tear-down and tap tests.
 * Work common to the types is done here, and the rest goes through the function pointers in the
 * row that mObjectType selects, where null means nothing to do. GameObjectInit must come first
 * because it stores the type that later calls look up, and an update must run before the first
 * draw. Id lookups, the combat state and the world matrices are read from gBoard, so it must be
 * set by then.
 */
#include "GameObject.h"

#include "Bats.h"
#include "Buffs.h"
#include "EffectObjects.h"
#include "GameObjectTypes.h"
#include "MonsterTurns.h"
#include "ObjectCombat.h"
#include "ObjectDraw.h"
#include "RigidBody.h"

#include "code/Board.h"
#include "code/BoardGrid.h"
#include "code/GameAssets.h"
#include "code/Parallax.h"
#include "core/XAssert.h"
#include "math/Mat3.h"
#include "math/XCurve.h"
#include "render/Alignment.h"
#include "render/Attachment.h"
#include "render/Flanim.h"
#include "render/Font.h"

constexpr int OFFSET_ANIM_STEPS = 20;
constexpr ColorRgbaI DEBUG_POWER_COLOR = {255, 255, 255, 255};
constexpr Vec2 DEBUG_POWER_POS = {0.0f, -130.0f};
constexpr int DEBUG_DRAW_POWERS = 3;

// Ids resolve through the Board's pool.
DataId GameObjectGetId(const GameObject* pObject)
{
    return DataArrayGetId(pObject);
}

GameObject* GameObjectTryToGet(DataId id)
{
    return DataArrayTryToGet(&gBoard->mGameObjects, id);
}

GameObject* GameObjectGet(DataId id)
{
    return DataArrayGet(&gBoard->mGameObjects, id);
}

// ---- Life ----

// A type without a row of its own is a caller's mistake, reported without an expression.
static const GameObjectTypeRow& sTypeRowChecked(int objectType)
{
    // An unknown type still yields a reference, to the GO_NONE row, whose hooks are unset, so a
    // caller's null test then skips the call.
    const GameObjectTypeRow& row = GameObjectTypeGet(objectType);
    if (!row.mValid)
        XASSERTFAIL("");
    return row;
}

void GameObject::GameObjectInit(int type, int subtype, int monsterType)
{
    // The three arguments are stored before the row's init runs, so that the hook can read them.
    // Scale and rotation need explicit values because the record starts zeroed: scale 0 would
    // shrink the object to nothing, and an all-zero quaternion is no rotation.
    mObjectType = type;
    mSubtype = subtype;
    mMonsterType = monsterType;
    mScale = 1.0f;
    mRotation = QUAT_IDENTITY;
    mRoomInstanceId = 0;
    const GameObjectTypeRow& row = sTypeRowChecked(type);
    if (row.mInit != nullptr)
        row.mInit(this);
}

void GameObject::GameObjectPostInit()
{
    // The bat waits for this call because its owner has no place in the room yet while
    // GameObjectInit runs.
    if (mObjectType == GO_BAT_GUY)
        BatGuySpawnBat(this);
}

static void sCountDown(int32_t* pTimer)
{
    if (*pTimer > 0)
        (*pTimer)--;
}

static void sUpdateOffsetAnim(GameObject* pObject)
{
    if (pObject->mOffsetAnimSteps <= 0)
        return;
    pObject->mOffsetAnimSteps--;
    // The steps left serve as the curve's time, running from 20 down to 0. A counter set to 20 is
    // evaluated at 19 first, one twentieth of the way in, and at 0 last, on mOffsetAnimTo.
    XCurveEvalVec3(&pObject->mOffsetAnim, OFFSET_ANIM_STEPS, 0, pObject->mOffsetAnimSteps, pObject->mOffsetAnimFrom,
                   pObject->mOffsetAnimTo, XCURVE_EASE_IN_OUT);
}

static void sUpdateAttachments(GameObject* pObject)
{
    for (int slot = 0; slot < NUM_ATTACH_SLOTS; slot++)
        AttachPointUpdate(&pObject->mAttachments[slot], GameObjectGetAttachmentMatrix(pObject, slot),
                          gSpriteColorDefault);
}

void GameObject::GameObjectUpdate()
{
    mObjectAge++;
    // The timers drop before the type's own update, which therefore sees a timer of 1 as 0 within
    // this same step.
    sCountDown(&mStateTimer);
    sCountDown(&mQuickAttackTimer);
    sCountDown(&mHitShakeTime);
    sCountDown(&mFlashTime);
    sCountDown(&mBlockFlashTime);
    sUpdateOffsetAnim(this);
    if (FlanimInstance* pFlanim = FlanimTryToGet(mFlanimId))
        FlanimUpdate(pFlanim);
    KnockupUpdate(this);
    // The attack timer stands still outside combat and keeps what is left of the wait.
    if (gBoard->mState == BOARD_STATE_COMBAT)
        sCountDown(&mAttackTimer);
    const GameObjectTypeRow& row = GameObjectTypeGet(mObjectType);
    if (!row.mValid)
        XASSERTFAIL("");
    else if (row.mUpdate != nullptr)
        row.mUpdate(this);
    // Comes last so that the attachments follow the position the type's update has just set.
    sUpdateAttachments(this);
}

// The frame the attachments are drawn in.
static Mat4 sDrawFrame(const GameObject* pObject)
{
    Mat4 frame;
    if (pObject->mIsInScreenSpace)
        pObject->GetObjectToScreenMatrix4(&frame);
    else if (pObject->mObjectType == GO_PARALLAX)
    {
        const ParallaxImageData* pImage = ParallaxGetImageDataByIndex(pObject->mParallaxImageIndex);
        Mat4FromMat3(&frame, ParallaxGetLayerMatrix(pImage->background, pImage->layer));
    }
    else
        frame = gBoard->GetWorldToScreenMatrix();
    return frame;
}

static void sDrawDebugPowers(GameObject* pObject)
{
    if (gBoard->mDebugDrawMode != DEBUG_DRAW_POWERS || !IsCombatant(pObject))
        return;
    Mat3 frame;
    pObject->GetObjectToScreenMatrix(&frame);
    XString text = XStringFormat("att:%0.1f def:%0.1f", pObject->GetAttackPower(), pObject->GetDefensePower());
    DrawParentedString(text.CStr(), frame, DEBUG_POWER_POS.x, DEBUG_POWER_POS.y, gFnt_sys_debugfont, DEBUG_POWER_COLOR,
                       TA_CENTER, 1.0f);
}

void GameObject::GameObjectDraw(int pass)
{
    XASSERT(mObjectAge != 0);
    Mat4 frame = sDrawFrame(this);
    AttachmentDrawAll(&mAttachments[1], frame);
    const GameObjectTypeRow& row = sTypeRowChecked(mObjectType);
    if (row.mDraw != nullptr)
        row.mDraw(this, pass);
    AttachmentDrawAll(&mAttachments[0], frame);
    sDrawDebugPowers(this);
}

void GameObject::GameObjectDestroy()
{
    StopChannelingSound();
    for (uint32_t& head : mAttachments)
        AttachmentDestroyAll(&head);
    if (FlanimInstance* pFlanim = FlanimTryToGet(mFlanimId))
        FlanimDestroy(pFlanim);
    mFlanimId = DATAID_NULL;
    if (RigidBody* pBody = RigidBodyFromId(mRigidBodyId))
        RigidBodyDestroy(pBody);
    mRigidBodyId = DATAID_NULL;
}

// ---- Taps ----

bool GameObject::IsClickable() const
{
    // Tested ahead of the row because the turtle's row has no tap test of its own, which would
    // make it untappable.
    if (mState == GOSTATE_TURTLE_HIDING)
        return true;
    const GameObjectTypeRow& row = GameObjectTypeGet(mObjectType);
    return row.mIsClickable != nullptr && row.mIsClickable(this);
}

Vec2 GameObject::ScreenToObject(Vec2 screenPoint) const
{
    Mat3 toScreen;
    GetObjectToScreenMatrix(&toScreen);
    Mat3 toObject;
    Mat3Inverse(&toObject, toScreen);
    return Mat3TransformPoint2D(toObject, screenPoint);
}

bool GameObject::HitTestScreenPoint(Vec2 screenPoint) const
{
    // IsClickable goes first, so the matrix is inverted only for objects that can be tapped. The
    // point is brought into the object's space because mPickRect is kept there.
    return IsClickable() && RectContains(mPickRect, ScreenToObject(screenPoint));
}

Vec2 GameObject::ScreenToWorld2D(Vec2 screenPoint) const
{
    Mat3 toWorld;
    Mat3Inverse(&toWorld, gBoard->GetWorldToScreen2D());
    return Mat3TransformPoint2D(toWorld, screenPoint);
}

bool IsCombatant(const GameObject* pObject)
{
    return IsActiveKnight(pObject) || pObject->IsLiveMonster();
}
