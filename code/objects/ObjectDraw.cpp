/*
 * Turns a game object's placement into the matrices its parts are drawn with, and draws bodies,
 * sprites, shadows and attachments through them. Most paths start in sStandingPos, become a world
 * matrix and are multiplied by the Board's world-to-screen matrix; screen-space objects skip the
 * world step, and parallax objects have a matrix of their own. A body and its projected shadow
 * share one flanim instance, so both routines place and tint it again just before drawing.
 * Settings of the object's type choose the body scale, the shadow function and whether there is a
 * shadow pass.
 */
#include "ObjectDraw.h"

#include "Buffs.h"
#include "CombatPlace.h"
#include "GameObject.h"
#include "GameObjectTypes.h"
#include "ObjectAnim.h"

#include "code/Board.h"
#include "code/BoardGrid.h"
#include "code/Effects.h"
#include "code/GameAssets.h"
#include "core/XAssert.h"
#include "math/Scalar.h"
#include "math/XCurve.h"
#include "render/Alignment.h"
#include "render/Attachment.h"
#include "render/Flanim.h"
#include "render/Font.h"
#include "render/Particle.h"
#include "render/Sprite.h"

constexpr float BACKSTAB_STEP_BACK = -100.0f;
constexpr int DEBUG_DRAW_ANIM_LABELS = 1;
constexpr Vec2 DEBUG_ACTION_LABEL_POS = {0.0f, -35.0f};
constexpr Vec2 DEBUG_STATE_LABEL_POS = {0.0f, -55.0f};
constexpr ColorRgbaI LABEL_COLOR = {255, 255, 255, 255};
constexpr Vec2 SELECTION_CIRCLE_POS = {-76.0f, -37.0f};
constexpr float SHADOW_SHEAR = 0.85f * TWO_PI;
constexpr Vec2 SHADOW_TARGET_OFFSET = {80.0f, 220.0f};
constexpr int SHADOW_ALPHA = 64;
constexpr float SHADOW_UNUSED = 0.5f;
constexpr Vec2 BLOB_SHADOW_SCALE = {1.1f, 1.0f};
constexpr Vec2 BLOB_SHADOW_EGG_SCALE = {2.0f, 1.6f};
constexpr float BLOB_SHADOW_LARGE_ITEM = 1.5f;
constexpr float BLOB_SHADOW_WIDEN = 1.1f;
constexpr Vec2 BLOB_SHADOW_POS = {-20.0f, -10.0f};
constexpr int32_t SHADOW_SORT_BASE = 110000;

// ---- Frames ----

static float sScaleX(const GameObject* pObject)
{
    // Mirroring is a negative x scale: a flipped object of scale 2 gets -2 in x and 2 in y and z,
    // so whatever is drawn in its frame turns over with it.
    return pObject->mFlipped ? -pObject->mScale : pObject->mScale;
}

// The position its body stands at: a backstabbing knight stands behind its target's cell.
static Vec3 sStandingPos(const GameObject* pObject)
{
    Vec3 position = pObject->mPosition;
    if (pObject->mBackstabbing)
        position = CombatPlaceToWorld(pObject->mBackstabPlace) + Vec3{BACKSTAB_STEP_BACK, 0.0f, 0.0f};
    // Animation and bump offsets are added after the base is chosen, so a knight standing behind
    // its target still moves with both. mPosition stays untouched, and code that reads it directly
    // sees neither the offsets nor the backstab place.
    return position + pObject->mOffsetAnim + pObject->mBumpOffset;
}

// Its own placement without the world: screen-space and parallax objects.
static Mat4 sLocalMatrix(const GameObject* pObject)
{
    Mat4 m;
    Mat4FromPosQuatScale(&m, pObject->mPosition, pObject->mRotation,
                         Vec3{sScaleX(pObject), pObject->mScale, pObject->mScale});
    return m;
}

// Valid for objects that live in the world: the asserts keep out those placed on screen or in a
// parallax layer, whose mPosition is not a world position. Code that handles mixed objects tests
// for these two kinds first, as GameObjectGetAttachmentMatrix does.
void GameObject::GetObjectToWorldMatrix4(Mat4* pOut) const
{
    XASSERT(!mIsInScreenSpace);
    XASSERT(mObjectType != GO_PARALLAX);
    // Behind the target the knight has to face the other way, so the sign is turned once more:
    // unflipped at scale 1 gives -1, flipped gives 1.
    float sx = mBackstabbing ? -sScaleX(this) : sScaleX(this);
    Mat4FromPosQuatScale(pOut, sStandingPos(this), mRotation, Vec3{sx, mScale, mScale});
}

void GameObject::GetObjectToScreenMatrix4(Mat4* pOut) const
{
    if (mIsInScreenSpace)
    {
        *pOut = sLocalMatrix(this);
        return;
    }
    if (mObjectType == GO_PARALLAX)
        XASSERTFAIL("");
    Mat4 world;
    GetObjectToWorldMatrix4(&world);
    Mat4Multiply(pOut, gBoard->GetWorldToScreenMatrix(), world);
}

void GameObject::GetObjectToScreenMatrix(Mat3* pOut) const
{
    Mat4 m;
    GetObjectToScreenMatrix4(&m);
    Mat3FromMat4(pOut, m);
}

void GameObject::GetObjectToParallaxLayerMatrix4(Mat4* pOut) const
{
    XASSERT(mObjectType == GO_PARALLAX);
    *pOut = sLocalMatrix(this);
}

// Only x and z follow the object; the height comes from the room the Board has as current,
// whichever room the object is in. Starting from sStandingPos keeps the shadow with a backstabbing
// or bumped knight.
Vec3 GameObjectGetGroundPos(const GameObject* pObject)
{
    Vec3 p = sStandingPos(pObject);
    float g = RoomGetCenterWorldPos(gBoard->mCurrentRoomID).y;
    return Vec3{p.x, -g, p.z};
}

Mat3 GameObjectGetGroundMatrix(const GameObject* pObject)
{
    float s = pObject->mScale;
    bool mirrored = pObject->mFlipped || pObject->mBackstabbing;
    Mat4 ground;
    // The identity rotation keeps a shadow flat on the ground while its object is turned.
    Mat4FromPosQuatScale(&ground, GameObjectGetGroundPos(pObject), QUAT_IDENTITY, Vec3{mirrored ? -s : s, s, s});
    Mat4 m;
    Mat4Multiply(&m, gBoard->GetWorldToScreenMatrix(), ground);
    Mat3 result;
    return *Mat3FromMat4(&result, m);
}

Vec3 GameObject::GetZeroOffset() const
{
    return Vec3{0.0f, 0.0f, 0.0f};
}

// A frozen object does not shake.
Vec3 GameObject::GetHitShakeOffset() const
{
    if (BuffHas(this, BUFF_FROZEN) || mHitShakeTime <= 0)
        return Vec3{0.0f, 0.0f, 0.0f};
    // The shake points against the hit and is as long as the time left: direction (1, 0, 0) with 6
    // left gives (-6, 0, 0), with 1 left (-1, 0, 0). It dies out as mHitShakeTime falls to zero.
    return -(mHitDirection * (float)mHitShakeTime);
}

Vec2 GameObjectGetDrawOffset(const GameObject* pObject)
{
    Vec3 offset = pObject->GetZeroOffset() + pObject->GetHitShakeOffset();
    Vec4 onScreen;
    // A zero w makes the offset a direction: the view's scale and rotation apply but its
    // translation does not, so an object that is not shaking gets (0, 0) wherever the camera is.
    Mat4TransformVec4(&onScreen, gBoard->GetWorldToScreenMatrix(), Vec4{offset.x, offset.y, offset.z, 0.0f});
    return Vec2{onScreen.x, onScreen.y};
}

// Gives the space in which a slot's local matrices are read. Slots 0 and 1 follow the object in
// the world; slot 2 and screen-space objects get the identity, so there the local matrix alone
// says where the attachment is. Screen-space and parallax objects are answered before the slot is
// looked at.
Mat4 GameObjectGetAttachmentMatrix(const GameObject* pObject, int slot)
{
    if (pObject->mIsInScreenSpace)
        return MAT4_IDENTITY;
    // Parallax images hang in their layer's space; the layer's own matrix is the view they are
    // drawn under, as the world-to-screen matrix is for the rest.
    if (pObject->mObjectType == GO_PARALLAX)
    {
        Mat4 layer;
        pObject->GetObjectToParallaxLayerMatrix4(&layer);
        return layer;
    }
    if (slot == 2)
        return MAT4_IDENTITY;
    if (slot != 0 && slot != 1)
        XASSERTFAIL("");
    Mat4 world;
    pObject->GetObjectToWorldMatrix4(&world);
    return world;
}

// ---- Attachments ----

static Mat4 sAttachPoint(const GameObject* pObject, int slot, const Mat4& local)
{
    Mat4 m;
    // The object's frame is on the left, so the local offset is turned, scaled and mirrored with
    // it: in slot 0, (10, 0, 0) on a flipped, unrotated world object of scale 2 lands at -20 in x
    // from where it stands.
    return *Mat4Multiply(&m, GameObjectGetAttachmentMatrix(pObject, slot), local);
}

static Mat4 sTranslation(Vec3 offset)
{
    Mat4 m;
    return *Mat4FromTranslation(&m, offset);
}

ParticleSystem* GameObject::AttachParticleMatrix(int slot, XAsset* pParticle, const Mat4& local)
{
    ParticleSystem* pSystem = ParticleCreateMatrix(pParticle, sAttachPoint(this, slot, local));
    if (pSystem == nullptr)
        return nullptr;
    Attachment* pAttachment = AttachmentAppend(&mAttachments[slot]);
    if (pAttachment == nullptr)
    {
        // Without an attachment entry nothing would own the new system, so it is destroyed here
        // before giving up.
        ParticleDestroy(pSystem);
        return nullptr;
    }
    pAttachment->mKind = ATTACHMENT_KIND_PARTICLE;
    // The entry holds an id, not the pointer, and the local matrix instead of the finished one, so
    // the place can be worked out anew from the object's current frame.
    pAttachment->mParticleId = ParticleGetId(pSystem);
    pAttachment->mLocalMatrix = local;
    pSystem->mOwnerMode = PARTICLE_OWNER_ATTACHMENT;
    return pSystem;
}

ParticleSystem* GameObject::AttachParticle(int slot, XAsset* pParticle, Vec2 offset)
{
    return AttachParticleMatrix(slot, pParticle, sTranslation(Vec3FromVec2(offset)));
}

ParticleSystem* GameObject::AttachParticle3(int slot, XAsset* pParticle, Vec3 offset)
{
    return AttachParticleMatrix(slot, pParticle, sTranslation(offset));
}

FlanimInstance* GameObject::AttachFlanimMatrix(int slot, XAsset* pFlanim, const Mat4& local)
{
    FlanimInstance* pInstance = FlanimCreate(pFlanim);
    if (pInstance == nullptr)
        return nullptr;
    Attachment* pAttachment = AttachmentAppend(&mAttachments[slot]);
    if (pAttachment == nullptr)
    {
        FlanimDestroy(pInstance);
        return nullptr;
    }
    pInstance->mMatrix = sAttachPoint(this, slot, local);
    FlanimSetLocator(pInstance, "world locator");
    pInstance->mOwnerMode = FLANIM_OWNER_ATTACHMENT;
    pAttachment->mKind = ATTACHMENT_KIND_FLANIM;
    pAttachment->mFlanimId = FlanimGetId(pInstance);
    pAttachment->mLocalMatrix = local;
    return pInstance;
}

FlanimInstance* GameObject::AttachFlanim3(int slot, XAsset* pFlanim, Vec3 offset)
{
    return AttachFlanimMatrix(slot, pFlanim, sTranslation(offset));
}

// ---- Bodies and sprites ----

struct StateLabel
{
    int mState;
    const char* mLabel;
};

static constexpr StateLabel kStateLabels[] = {
    {GOSTATE_KNIGHT_FIGHT, "fight"},   {GOSTATE_KNIGHT_SPECIAL, "special"},
    {GOSTATE_KNIGHT_SPECIAL_ATTACK_SHIELD, "shield"}, {GOSTATE_KNIGHT_CHARGEUP, "chargeup"},
    {GOSTATE_KNIGHT_WAIT, "wait"},     {GOSTATE_KNIGHT_WALK, "walking"},
    {GOSTATE_MONSTER_BASIC_ATTACK, "basic attack"}, {GOSTATE_READY, "monster idle"},
    {GOSTATE_SPEAR_THROW, "throw"},
};

static const char* sStateLabel(int state)
{
    for (const StateLabel& entry : kStateLabels)
    {
        if (entry.mState == state)
            return entry.mLabel;
    }
    return "other";
}

static void sDrawAnimLabels(const GameObject* pObject)
{
    Mat3 frame;
    pObject->GetObjectToScreenMatrix(&frame);
    const char* action = pObject->mActionAnimName != nullptr ? pObject->mActionAnimName
                         : pObject->mIdleAnimName != nullptr ? pObject->mIdleAnimName
                                                              : "**error**";
    DrawParentedString(action, frame, DEBUG_ACTION_LABEL_POS.x, DEBUG_ACTION_LABEL_POS.y, gFnt_font_manatee12,
                       LABEL_COLOR, TA_CENTER, 1.0f);
    DrawParentedString(sStateLabel(pObject->mState), frame, DEBUG_STATE_LABEL_POS.x, DEBUG_STATE_LABEL_POS.y,
                       gFnt_font_manatee12, LABEL_COLOR, TA_CENTER, 1.0f);
}

// The body's screen matrix: the object's, drawn a quarter larger unless its type says otherwise.
static Mat4 sFlanimBodyMatrix(const GameObject* pObject)
{
    float scale = GameObjectTypeGet(pObject->mObjectType).mFlanimScale;
    Mat4 toScreen;
    pObject->GetObjectToScreenMatrix4(&toScreen);
    Mat4 enlarge;
    // The enlargement is about the object's own origin and leaves z alone; with 1.25, a point at x
    // 80 is treated as if it were at 100 before the object's frame applies.
    Mat4FromPosQuatScale(&enlarge, Vec3{0.0f, 0.0f, 0.0f}, QUAT_IDENTITY, Vec3{scale, scale, 1.0f});
    Mat4 m;
    return *Mat4Multiply(&m, toScreen, enlarge);
}

// Pins the flanim's locator to the object, shaken by its hits.
static void sPlaceFlanim(const GameObject* pObject, FlanimInstance* pFlanim, Vec2 offset)
{
    // Subtracting the locator's offset brings that point of the artwork to the object's origin: a
    // locator at (10, -40) puts the flanim at (-10, 40), and the shake and the caller's offset are
    // added on top.
    FlanimSetPosition(pFlanim, -FlanimLocatorOffset(pObject->mFlanimId) + GameObjectGetDrawOffset(pObject) + offset);
}

void GameObjectDrawFlanim(GameObject* pObject, int drawGroup, SpriteColor tint, Vec2 offset)
{
    FlanimInstance* pFlanim = GameObjectGetFlanim(pObject);
    if (pFlanim == nullptr)
        return;
    sPlaceFlanim(pObject, pFlanim, offset);
    pFlanim->mSpriteColor = tint;
    FlanimDrawGroup(pFlanim, drawGroup, sFlanimBodyMatrix(pObject));
    if (gBoard->mDebugDrawMode == DEBUG_DRAW_ANIM_LABELS)
        sDrawAnimLabels(pObject);
}

void GameObjectDrawFlanimBody(GameObject* pObject)
{
    GameObjectDrawFlanim(pObject, 0, GameObjectGetBodyTint(pObject), Vec2{0.0f, 0.0f});
}

static Mat3 sScreenFrame(const GameObject* pObject)
{
    Mat3 frame;
    pObject->GetObjectToScreenMatrix(&frame);
    return frame;
}

void ObjDrawSprite(GameObject* pObject, XAsset* pTexture, float x, float y)
{
    SpriteDrawParented(pTexture, sScreenFrame(pObject), x, y, GameObjectGetBodyTint(pObject));
}

void ObjDrawSpriteScaled(GameObject* pObject, XAsset* pTexture, float x, float y, float sx, float sy)
{
    SpriteDrawParentedScaledCentered(pTexture, sScreenFrame(pObject), x, y, sx, sy, GameObjectGetBodyTint(pObject));
}

void ObjDrawSpriteSubRect(GameObject* pObject, XAsset* pTexture, float x, float y, RectF source)
{
    SpriteDrawParentedSubRect(pTexture, sScreenFrame(pObject), x, y, source, GameObjectGetBodyTint(pObject));
}

void ObjDrawSpritePlain(GameObject* pObject, XAsset* pTexture, Vec2 topLeft)
{
    SpriteDrawParented(pTexture, sScreenFrame(pObject), topLeft.x, topLeft.y, gSpriteColorDefault);
}

// ---- The shadow pass ----

void GameObjectDrawFlanimShadow(GameObject* pObject)
{
    FlanimInstance* pFlanim = GameObjectGetFlanim(pObject);
    if (pFlanim == nullptr || BuffHas(pObject, BUFF_SWALLOWED))
        return;
    sPlaceFlanim(pObject, pFlanim, Vec2{0.0f, 0.0f});
    pFlanim->mSpriteColor = GameObjectGetBodyTint(pObject);
    int alpha = SHADOW_ALPHA;
    // As the timer falls from mMoveDuration to 0 it takes the alpha with it: 64 at the start, 32
    // halfway, 0 at the end. A zero duration would leave the curve without a range, so the full
    // alpha stays.
    if (pObject->mState == GOSTATE_BAT2_FLY_AWAY && pObject->mMoveDuration != 0)
        alpha = XCurveEvalInt(pObject->mMoveDuration, 0, pObject->mStateTimer, SHADOW_ALPHA, 0, XCURVE_LINEAR);
    Mat3 parent;
    Mat3FromMat4(&parent, sFlanimBodyMatrix(pObject));
    float angle = pObject->mFlipped ? -SHADOW_SHEAR : SHADOW_SHEAR;
    ProjectedShadowDraw(pFlanim, 0, parent, SHADOW_UNUSED, angle, SHADOW_TARGET_OFFSET.x, SHADOW_TARGET_OFFSET.y,
                        SpriteColorSet(0, 0, 0, alpha));
}

static bool sIsLargeItem(const GameObject* pObject)
{
    int itemType = pObject->mItem.mGorbType;
    // mGorbType counts only when the object is a gorb; for anything else the value read above is
    // ignored.
    return pObject->IsGorb() && (itemType == GORB_CANDY || GorbTypeIsArmor(itemType));
}

void GameObjectDrawBlobShadow(GameObject* pObject)
{
    if (GameObjectGetFlanim(pObject) != nullptr)
    {
        GameObjectDrawFlanimShadow(pObject);
        return;
    }
    Vec2 scale = BLOB_SHADOW_SCALE * GameObjectTypeGet(pObject->mObjectType).mBlobShadowScale;
    if (pObject->mObjectType == GO_CANDY_EGG)
        scale = BLOB_SHADOW_EGG_SCALE;
    if (sIsLargeItem(pObject))
        scale *= BLOB_SHADOW_LARGE_ITEM;
    // At a type scale of 1, an ordinary object ends at (1.21, 1.0) and a large item at (1.815,
    // 1.5). The egg ends at (2.2, 1.6) whatever its type's scale, because its size replaces that
    // product.
    scale.x *= BLOB_SHADOW_WIDEN;
    Vec2 at = GameObjectGetDrawOffset(pObject) + BLOB_SHADOW_POS;
    SpriteDrawParentedScaledCentered(gTex_gorb_shadow, GameObjectGetGroundMatrix(pObject), at.x, at.y, scale.x,
                                     scale.y, gSpriteColorDefault);
}

void GameObjectDrawItemShadow(GameObject* pObject)
{
    if (pObject->mHeldInBoxId == DATAID_NULL)
        GameObjectDrawBlobShadow(pObject);
}

static bool sHasTurn(const GameObject* pObject)
{
    DataId id = GameObjectGetId(pObject);
    return gBoard->mState == BOARD_STATE_COMBAT && (id == gBoard->mActingKnightId || id == gBoard->mActingMonsterId);
}

void GameObject::GameObjectDrawShadow()
{
    // Drawn first, so the object's own shadow lies over the selection circle.
    if (sHasTurn(this))
        SpriteDrawParented(gTex_ui_unit_selection_circle, GameObjectGetGroundMatrix(this), SELECTION_CIRCLE_POS.x,
                           SELECTION_CIRCLE_POS.y, gSpriteColorDefault);
    if (const auto drawShadow = GameObjectTypeGet(mObjectType).mDrawShadow)
        drawShadow(this);
}

bool GameObject::HasShadowPass() const
{
    switch (GameObjectTypeGet(mObjectType).mShadowPass)
    {
    case SHADOW_PASS_ALWAYS:
        return true;
    case SHADOW_PASS_ITEM_ON_GROUND:
        return !IsGorbFlyingToScore();
    case SHADOW_PASS_EFFECT_CARRIER:
        return mSubtype == DECORATION_EFFECT_CARRIER;
    default:
        return false;
    }
}

int GameObject::GetSortKey() const
{
    // Greater depth lowers the key, and a projectile goes one above anything else of the same
    // layer and depth: layer 1000 at z 250.7 gives 750, or 751 for a projectile. The cast drops
    // the fraction, so objects less than a unit apart can tie.
    return mDrawLayer + (mObjectType == GO_PROJECTILE ? 1 : 0) - (int)GameObjectGetGroundPos(this).z;
}

int GameObject::GetShadowSortKey() const
{
    // An effect carrier's key ignores its depth, while the keys of other objects vary with their
    // z.
    if (mObjectType == GO_DECORATION && mSubtype == DECORATION_EFFECT_CARRIER)
        return SHADOW_SORT_BASE;
    return SHADOW_SORT_BASE + (int)mPosition.z;
}

// Its position and combat place come with the boss projectiles' debug view.
void GameObjectDrawDebugCoords(const GameObject*) {}
