/*
 * Sets up, updates and draws the props of a room, with one small group of functions for each kind
 * of object. Much of it places a sprite at a fixed offset or gives an object the rectangle it is
 * picked by, and the subtype chooses between variants. The longest path is a herb's: ClutterInit
 * stores which gorb it is, HerbCollect hands that to the player and starts the rise, and
 * ClutterUpdate moves it, shows its name and ends it. Objects leave by having mRemove set; nothing
 * is deleted here.
 */
#include "RoomProps.h"

#include "Buffs.h"
#include "EffectObjects.h"
#include "GameObject.h"
#include "ItemPickups.h"
#include "ObjectAnim.h"
#include "ObjectDraw.h"

#include "code/Board.h"
#include "code/GameAssets.h"
#include "code/Parallax.h"
#include "code/Gorb.h"
#include "core/XAssert.h"
#include "math/XCurve.h"
#include "render/Alignment.h"
#include "sound/Sound.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "math/Mat4.h"
#include "render/Attachment.h"
#include "render/Flanim.h"
#include "render/Particle.h"
#include "render/Sprite.h"
#include "render/Texture.h"

constexpr int32_t DECORATION_SIGN = 37;
constexpr int32_t DECORATION_REMAINS = 38;
constexpr int32_t DECORATION_SCREEN_CARRIER = 40;
constexpr int32_t DECORATION_ONE_SHOT = 41;
constexpr Vec2 SIGN_TOP_LEFT = {-107.0f, -155.0f};
constexpr Vec2 REMAINS_TOP_LEFT = {-65.0f, -57.0f};

// Clutter and herbs.
constexpr int32_t CLUTTER_PLAIN_FIRST = 23;
constexpr int32_t CLUTTER_PLAIN_LAST = 24;
constexpr int32_t CLUTTER_SWEETBLOOM = 25;
constexpr int32_t CLUTTER_TOADSHROOM = 26;
// Pick rectangles are offsets from the object's position, with y growing downwards: this one
// reaches 50 above it, 6 below and 25 to either side.
constexpr RectF CLUTTER_PICK_RECT = {-25.0f, -50.0f, 25.0f, 6.0f};
constexpr RectF SWEETBLOOM_PICK_RECT = {-31.0f, -62.0f, 31.0f, 12.0f};
constexpr RectF TOADSHROOM_PICK_RECT = {-31.0f, -50.0f, 31.0f, 12.0f};
constexpr Vec2 SWEETBLOOM_TOP_LEFT = {-21.0f, -48.0f};
constexpr Vec2 TOADSHROOM_TOP_LEFT = {-24.0f, -43.0f};
constexpr float HERB_RISE = 50.0f;
constexpr int HERB_RISE_STEPS = 60;
constexpr int32_t HERB_RISE_LAYER = 300000;
constexpr float HERB_NAME_LIFT = 25.0f;

// Barrels, cloud platforms and wells.
constexpr int BARREL_HEALTH = 6 * HEALTH_PER_HEART;
constexpr int32_t BARREL_DRAW_LAYER = 129999;
constexpr Vec2 BARREL_TOP_LEFT = {-50.0f, -108.0f};
constexpr float BARREL_OVERLAYS_Y = -68.0f;
constexpr RectF CLOUD_PLATFORM_PICK_RECT = {-60.0f, -30.0f, 60.0f, 30.0f};
constexpr int32_t HEALING_WELL_SUBTYPE = 35;
// Not centred on the object: 187 + 150 = 337 wide and 412 + 37 = 449 high, reaching further to the
// left.
constexpr RectF HEALING_WELL_PICK_RECT = {-187.0f, -412.0f, 150.0f, 37.0f};

// ---- Clutter and herbs ----

void ClutterInit(GameObject* pClutter)
{
    // Herbs need their gorb type set here, since HerbCollect passes it on without looking at the
    // subtype. Plain clutter gets a rectangle only.
    switch (pClutter->mSubtype)
    {
    case CLUTTER_PLAIN_FIRST:
    case CLUTTER_PLAIN_LAST: pClutter->mPickRect = CLUTTER_PICK_RECT; break;
    case CLUTTER_SWEETBLOOM:
        pClutter->mPickRect = SWEETBLOOM_PICK_RECT;
        pClutter->mItem.mGorbType = GORB_SWEETBLOOM;
        break;
    case CLUTTER_TOADSHROOM:
        pClutter->mPickRect = TOADSHROOM_PICK_RECT;
        pClutter->mItem.mGorbType = GORB_TOADSHROOM;
        break;
    default: XASSERTFAIL("");
    }
}

bool GameObject::IsHerb() const
{
    return mObjectType == GO_CLUTTER && IsHerbType(mSubtype);
}

// Expects a herb that ClutterInit has set up. A collected herb stays on the board in its own
// state, so that ClutterUpdate can carry it 50 units up over 60 steps before it goes.
void GameObject::HerbCollect()
{
    if (!PlayerGainHerb(mItem.mGorbType))
        return;     // every herb slot holds the other herb: it stays
    SoundPlay(gSnd_sound_new_gorb_herb_pickup);
    mState = GOSTATE_HERB_RISING;
    mStateStartPos = mPosition;
    mStateEndPos = mPosition + DIR_UP * HERB_RISE;
    // Both start at 60. The duration stays fixed as the reference while the timer runs down, and
    // ClutterUpdate compares the two.
    mMoveDuration = mStateTimer = HERB_RISE_STEPS;
    mDrawLayer = HERB_RISE_LAYER;
}

static const char* sHerbName(int subtype)
{
    XASSERT(IsHerbType(subtype));
    return subtype == CLUTTER_SWEETBLOOM ? "Sweetbloom" : "Toadshroom";
}

void ClutterUpdate(GameObject* pClutter)
{
    if (pClutter->mState != GOSTATE_HERB_RISING)
        return;
    // The curve's time runs backwards, from mMoveDuration at the start position to 0 at the end
    // position. The timer is only read here; its countdown happens outside this function.
    XCurveEvalVec3(&pClutter->mPosition, pClutter->mMoveDuration, 0, pClutter->mStateTimer,
                   pClutter->mStateStartPos, pClutter->mStateEndPos, XCURVE_EASE_IN);
    // Holds at a single timer value, 59 of 60, so one name is created, one step into the rise. A
    // test for a range would make a new text on each step.
    if (pClutter->mMoveDuration == pClutter->mStateTimer + 1)
    {
        GameObject* pName = gBoard->CreateObject(GO_FLOATING_TEXT, FLOATING_TEXT_HERB, 0);
        pName->mPosition = pClutter->mPosition + DIR_UP * HERB_NAME_LIFT;
        pName->mText = sHerbName(pClutter->mSubtype);
    }
    if (pClutter->mStateTimer == 0)
        pClutter->mRemove = 1;
}

// Only herbs may come here, because the second branch takes whatever is not a sweetbloom for a
// toadshroom.
void ClutterDraw(GameObject* pClutter, int)
{
    XASSERT(IsHerbType(pClutter->mSubtype));
    if (pClutter->mSubtype == CLUTTER_SWEETBLOOM)
        ObjDrawSprite(pClutter, gTex_clutter_flower, SWEETBLOOM_TOP_LEFT.x, SWEETBLOOM_TOP_LEFT.y);
    else
        ObjDrawSprite(pClutter, gTex_clutter_mushroom, TOADSHROOM_TOP_LEFT.x, TOADSHROOM_TOP_LEFT.y);
}

// ---- Barrels and cloud platforms ----

void BarrelInit(GameObject* pBarrel)
{
    pBarrel->mHealthTotal = pBarrel->mHealth = BARREL_HEALTH;
    pBarrel->mDrawLayer = BARREL_DRAW_LAYER;
}

void BarrelDraw(GameObject* pBarrel, int)
{
    ObjDrawSprite(pBarrel, gTex_barrel, BARREL_TOP_LEFT.x, BARREL_TOP_LEFT.y);
    pBarrel->HealthBarDraw();
    GameObjectDrawStatusOverlays(pBarrel, 0.0f, BARREL_OVERLAYS_Y, 0.0f);
}

void CloudPlatformInit(GameObject* pCloud)
{
    pCloud->mPickRect = CLOUD_PLATFORM_PICK_RECT;
}

void CloudPlatformDraw(GameObject* pCloud, int)
{
    Mat3 frame;
    pCloud->GetObjectToScreenMatrix(&frame);
    SpriteDrawParentedAligned(gTex_cloud_platform, frame, RectF{}, TA_CENTER);
}

// ---- Healing wells ----

void HealingWellInit(GameObject* pWell)
{
    XASSERT(pWell->mSubtype == HEALING_WELL_SUBTYPE);
    pWell->mPickRect = HEALING_WELL_PICK_RECT;
    GameObjectSetFlanim(pWell, gFla_encounter_healing_well_healing_well, "idle full");
}

void HealingWellDraw(GameObject* pWell, int)
{
    GameObjectDrawFlanimBody(pWell);
}

// Sets each knight to its own full health, however much it had. mWellUsed is set but not tested
// here, so whether a used well can be clicked is the caller's decision.
void HealingWellClick(GameObject* pWell)
{
    XASSERT(pWell->mSubtype == HEALING_WELL_SUBTYPE);
    GameObject* pKnight = nullptr;
    while (IterateNextKnight(&pKnight))
    {
        pKnight->SetHealth(pKnight->mHealthTotal);
        pKnight->PlayHealEffect();
    }
    SoundPlay(gSnd_sound_new_heal);
    pWell->mWellUsed = 1;
    // Replaces the "idle full" that HealingWellInit set, so that the well rests empty from now on.
    ObjAnimSetIdle(pWell, "idle empty", 1.0f);
    ObjAnimPlay(pWell, "emptying", 1.0f);
}

// ---- Decorations ----

static bool sIsCarrier(const GameObject* pDecoration)
{
    return pDecoration->mSubtype == DECORATION_EFFECT_CARRIER || pDecoration->mSubtype == DECORATION_SCREEN_CARRIER;
}

// Carriers go once their effects have ended; a one-shot animation once it has played.
void DecorationUpdate(GameObject* pDecoration)
{
    // An empty list counts as finished, so a carrier needs its effects attached before its first
    // update or it goes at once.
    if (sIsCarrier(pDecoration) && AttachmentListIsEmpty(&pDecoration->mAttachments[0]))
        pDecoration->mRemove = 1;
    const FlanimInstance* pFlanim = GameObjectGetFlanim(pDecoration);
    // A missing flanim counts as played out; otherwise a one-shot without one would never reach
    // the loop count and would stay.
    if (pDecoration->mSubtype == DECORATION_ONE_SHOT && (pFlanim == nullptr || pFlanim->mLoopCount >= 1))
        pDecoration->mRemove = 1;
}

void DecorationDraw(GameObject* pDecoration, int)
{
    switch (pDecoration->mSubtype)
    {
    case DECORATION_SIGN:
        ObjDrawSprite(pDecoration, gTex_doodad_choose_one_sign, SIGN_TOP_LEFT.x, SIGN_TOP_LEFT.y);
        break;
    case DECORATION_REMAINS:
        ObjDrawSprite(pDecoration, gTex_monster_swalligator_swalligator_dead, REMAINS_TOP_LEFT.x, REMAINS_TOP_LEFT.y);
        break;
    case DECORATION_EFFECT_CARRIER:
    case DECORATION_SCREEN_CARRIER: break;
    case DECORATION_ONE_SHOT:
        if (const FlanimInstance* pFlanim = GameObjectGetFlanim(pDecoration))
            GameObjectDrawFlanim(pDecoration, 0, pFlanim->mSpriteColor, Vec2{0.0f, 0.0f});
        break;
    default: XASSERTFAIL("");
    }
}

// Grounded particles go under the scene; the rest is left to the main pass, above it.
void DecorationDrawShadow(GameObject* pDecoration)
{
    uint32_t* pHead = &pDecoration->mAttachments[0];
    AttachmentSetParticleDrawMask(pHead, PARTICLE_GROUND_HIDE_AIRBORNE);
    AttachmentDrawAll(pHead, gBoard->GetWorldToScreenMatrix());
    // The mask stays on the attachments after this call, so this has to run before the main pass.
    // Left at the first mask, the main pass would draw the grounded particles again and the
    // airborne ones not at all.
    AttachmentSetParticleDrawMask(pHead, PARTICLE_GROUND_HIDE_GROUNDED);
}

// ---- Parallax images ----

// A texture image stands on the object's position; flanim and particle images are attachments.
void ParallaxObjectDraw(GameObject* pObject, int)
{
    const ParallaxImageData* pImage = ParallaxGetImageDataByIndex(pObject->mParallaxImageIndex);
    XAsset* pAsset = *pImage->ppAsset;
    if (pAsset->assetType != ASSET_TYPE_TEXTURE)
        return;
    Mat4 local4;
    Mat3 local;
    Mat3 parent;
    pObject->GetObjectToParallaxLayerMatrix4(&local4);
    // The object's matrix within its layer is reduced from 4x4 to 3x3 and combined with the
    // layer's own matrix, so the image follows the layer's movement.
    Mat3Multiply(&parent, ParallaxGetLayerMatrix(pImage->background, pImage->layer), *Mat3FromMat4(&local, local4));
    // The y offset is minus the texture's height: a texture 200 high covers y from -200 to 0. With
    // x at 0, its bottom left corner lies on the object.
    SpriteDrawParented(pAsset, parent, 0.0f, -TextureGetSize(pAsset).y, gSpriteColorDefault);
}
