/*
 * Runs the short-lived objects that show combat results, namely popup texts, carriers of linked
 * effects, the hammer's dust cloud and the missile, and adds small operations and type tests on
 * game objects. Their updates act when mStateTimer reads 0 but do not count it down themselves. An
 * object leaves by setting mRemove and is not deleted on the spot. The cloud and the missile also
 * do damage on the way, through SmashImpactAt and Kill.
 */
#include "EffectObjects.h"

#include "GameObject.h"
#include "HammerSmash.h"
#include "ObjectAnim.h"
#include "ObjectCombat.h"
#include "ObjectDraw.h"

#include "code/Board.h"
#include "code/BoardGrid.h"
#include "code/GameAssets.h"
#include "core/XAssert.h"
#include "math/Scalar.h"
#include "math/XCurve.h"
#include "render/Alignment.h"
#include "render/Flanim.h"
#include "render/Font.h"
#include "render/Sprite.h"
#include "sound/Sound.h"

// ---- Popup texts ----

struct PopupEffect
{
    int mEffectId;
    const char* mText;
    Vec3 mOffset;               // from the ground position; -y is up
};

static constexpr PopupEffect kPopupEffects[] = {
    {EFFECT_BLOCKED, "Blocked!", {-3.0f, -54.0f, 0.0f}},  {EFFECT_IMMUNE, "Immune!", {-35.0f, -172.0f, 0.0f}},
    {EFFECT_OUCH, "Ouch!", {-35.0f, -153.0f, 0.0f}},      {EFFECT_POISONED, "Poisoned!", {0.0f, -100.0f, 0.0f}},
    {EFFECT_BURNED, "Burned!", {0.0f, -100.0f, 0.0f}},    {EFFECT_STUNNED, "Stunned!", {0.0f, -100.0f, 0.0f}},
    {EFFECT_FROZEN, "Frozen!", {0.0f, -100.0f, 0.0f}},
};

void PlayEffect(GameObject* pObject, int effectId)
{
    for (const PopupEffect& effect : kPopupEffects)
    {
        if (effect.mEffectId != effectId)
            continue;
        // The effect id doubles as the text's subtype, which later picks colour, fade, font and
        // rise in sTextScheme. The place is taken once, so the text does not follow the object.
        GameObject* pText = gBoard->CreateObject(GO_FLOATING_TEXT, effectId, 0);
        pText->mPosition = GameObjectGetGroundPos(pObject) + effect.mOffset;
        pText->mText = effect.mText;
        if (effectId == EFFECT_BLOCKED)
            SoundPlay(gSnd_sound_new_shield_metal_hit_big);
        return;
    }
    XASSERTFAIL("");
}

// How a popup looks: its colour fades over the last steps, to half.
struct FloatingTextScheme
{
    int mSubtypeFirst;
    int mSubtypeLast;
    ColorRgbaI mColor;
    int mFadeSteps;
    // Address of the font global, not its value, so the table can be a compile-time constant while
    // the font is read at each draw.
    XAsset** ppFont;
    float mScale;
    bool mRises;
};

constexpr float MANATEE_SCALE = 1.0f;
constexpr float COPPERPLATE_SCALE = 0.8f;

static constexpr FloatingTextScheme kTextSchemes[] = {
    {10, 10, {255, 243, 94, 255}, 10, &gFnt_font_manatee12, MANATEE_SCALE, false},
    {11, 12, {255, 243, 94, 255}, 5, &gFnt_font_manatee12, MANATEE_SCALE, false},
    {13, 13, {255, 0, 0, 255}, 10, &gFnt_font_manatee12, MANATEE_SCALE, false},
    {14, 14, {128, 0, 210, 255}, 5, &gFnt_font_manatee12, MANATEE_SCALE, true},
    {15, 15, {128, 0, 0, 255}, 5, &gFnt_font_manatee12, MANATEE_SCALE, true},
    {16, 16, {255, 0, 0, 255}, 5, &gFnt_font_manatee12, MANATEE_SCALE, true},
    {17, 17, {100, 166, 232, 255}, 5, &gFnt_font_manatee12, MANATEE_SCALE, true},
    {18, 18, {255, 0, 0, 255}, 10, &gFnt_font_manatee12, MANATEE_SCALE, false},
    {19, 19, {235, 218, 12, 255}, 10, &gFnt_font_manatee12, MANATEE_SCALE, false},
    {20, 21, {255, 235, 65, 255}, 10, &gFnt_font_copperplate20, COPPERPLATE_SCALE, true},
};
static constexpr FloatingTextScheme kTextSchemeOther = {0, 0, {255, 255, 255, 255}, 10, &gFnt_font_manatee12,
                                                        MANATEE_SCALE, false};

// Ranges include both ends, so subtype 12 uses the row from 11 to 12. A subtype in no row gets the
// white scheme.
static const FloatingTextScheme& sTextScheme(int subtype)
{
    for (const FloatingTextScheme& scheme : kTextSchemes)
    {
        if (subtype >= scheme.mSubtypeFirst && subtype <= scheme.mSubtypeLast)
            return scheme;
    }
    return kTextSchemeOther;
}

constexpr int32_t FLOATING_TEXT_LAYER = 400000;
constexpr int32_t FLOATING_TEXT_HUD_LAYER = 700000;
constexpr float FLOATING_TEXT_RISE = 0.14f;
constexpr int TEXT_FADED_ALPHA = 128;
constexpr int TEXT_POP_TOP = 110;        // the pop grows until here, then shrinks back until the end
constexpr int TEXT_POP_END = 95;
constexpr float TEXT_POP_SCALE = 1.2f;

void FloatingTextInit(GameObject* pText)
{
    bool hud = pText->mSubtype == FLOATING_TEXT_PENNY || pText->mSubtype == FLOATING_TEXT_MANA;
    pText->mDrawLayer = hud ? FLOATING_TEXT_HUD_LAYER : FLOATING_TEXT_LAYER;
    pText->mStateTimer = FLOATING_TEXT_STEPS;
}

void FloatingTextUpdate(GameObject* pText)
{
    if (sTextScheme(pText->mSubtype).mRises)
        pText->mPosition += DIR_UP * FLOATING_TEXT_RISE;
    if (pText->mStateTimer == 0)
        pText->mRemove = 1;
}

// The timer falls, so the curve runs from mFadeSteps down to 0. With 10 fade steps and alpha 255,
// timer 10 gives 255, timer 5 about 191 and timer 0 gives 128, so the text disappears from half
// alpha.
int FloatingTextGetAlpha(const GameObject* pText)
{
    const FloatingTextScheme& scheme = sTextScheme(pText->mSubtype);
    return XCurveEvalInt(scheme.mFadeSteps, 0, pText->mStateTimer, scheme.mColor.a, TEXT_FADED_ALPHA, XCURVE_LINEAR);
}

// The scheme's scale is multiplied by a pop whose two halves meet at 1.2 when the timer is 110. At
// timer 100 the pop is 1.2 - 0.2 * 10 / 15, about 1.07, and at 95 it is back to 1.
float FloatingTextGetScale(const GameObject* pText)
{
    int timer = pText->mStateTimer;
    float pop = timer > TEXT_POP_TOP
                    ? XCurveEvalFloat(FLOATING_TEXT_STEPS, TEXT_POP_TOP, timer, 1.0f, TEXT_POP_SCALE, XCURVE_LINEAR)
                    : XCurveEvalFloat(TEXT_POP_TOP, TEXT_POP_END, timer, TEXT_POP_SCALE, 1.0f, XCURVE_LINEAR);
    return sTextScheme(pText->mSubtype).mScale * pop;
}

void FloatingTextDraw(GameObject* pText, int)
{
    const FloatingTextScheme& scheme = sTextScheme(pText->mSubtype);
    ColorRgbaI color = scheme.mColor;
    color.a = (uint8_t)FloatingTextGetAlpha(pText);
    Mat3 frame;
    pText->GetObjectToScreenMatrix(&frame);
    DrawParentedString(pText->mText.CStr(), frame, 0.0f, 0.0f, *scheme.ppFont, color, TA_CENTER,
                       FloatingTextGetScale(pText));
}

// ---- Effect carriers ----

constexpr int32_t LINKED_EFFECT_LAYER = 400000;
constexpr int32_t LINKED_EFFECT_ORPHAN_LAYER = 129999;

void LinkedEffectInit(GameObject* pCarrier)
{
    pCarrier->mDrawLayer = LINKED_EFFECT_LAYER;
    pCarrier->mStateTimer = LINKED_EFFECT_STEPS;
}

// Its effects outlive the object they were tied to, behind everything that stands.
void LinkedEffectUpdate(GameObject* pCarrier)
{
    // The owner is looked up by id on every update, so one that is gone shows up as null and not
    // as a stale pointer. The timer decides the removal either way.
    if (GameObjectTryToGet(pCarrier->mOwnerId) == nullptr)
        pCarrier->mDrawLayer = LINKED_EFFECT_ORPHAN_LAYER;
    if (pCarrier->mStateTimer == 0)
        pCarrier->mRemove = 1;
}

// ---- Hammer smash cloud ----

constexpr int NOVA_BACK_GROUP = 1000;

void NovaInit(GameObject* pNova)
{
    // Other subtypes get no animation here, and NovaDraw skips them by the same test; the two have
    // to change together.
    if (pNova->mSubtype != NOVA_SUBTYPE)
        return;
    FlanimInstance* pFlanim = FlanimCreate(gFla_knight_hammer_knight_dust_cloud);
    if (pFlanim == nullptr)
        return;
    pNova->mFlanimId = FlanimGetId(pFlanim);
    FlanimPlayAction(pFlanim, "cloud", FLANIM_PLAY_CLAMP, 1.0f);
    // Gives the back dust a group of its own so that NovaDraw can draw it in pass 2, apart from
    // the rest in group 0.
    FlanimSetLayerGroup(pFlanim, "dust01 back", NOVA_BACK_GROUP);
}

// Wave 1 hits the first cell, wave 2 the next column, 15 steps apart; the cloud goes once its
// animation is done and every wave has been dealt.
void NovaUpdate(GameObject* pNova)
{
    if (pNova->mState == GOSTATE_NOVA && pNova->mStateTimer == 0)
    {
        CombatPlace place = WorldToCombatPlace(pNova->mNovaOrigin);
        // With mNovaStep at 1 and a charge of 2, waves go out at steps 1 and 2 with column offsets
        // 0 and 1, and the step then stands at 3, which allows removal. A charge of 3 adds one
        // more interval without an impact.
        if (pNova->mNovaStep <= pNova->mChargeLevel && pNova->mNovaStep <= 2)
        {
            SoundPlay(gSnd_sound_new_player_hammer_hit);
            SmashImpactAt(pNova, CombatPlaceOffset(place, pNova->mNovaStep - 1, 0, 0));
        }
        pNova->mNovaStep++;
        pNova->mStateTimer = NOVA_WAVE_STEPS;
    }
    // Both conditions are needed: a short animation must not cut off a wave still due, and the
    // last wave must not cut off the animation.
    if (ObjAnimIsDone(pNova) && pNova->mNovaStep > pNova->mChargeLevel)
        pNova->mRemove = 1;
}

void NovaDraw(GameObject* pNova, int pass)
{
    if (pNova->mSubtype != NOVA_SUBTYPE)
        return;
    int group = pass == 2 ? NOVA_BACK_GROUP : 0;
    GameObjectDrawFlanim(pNova, group, gSpriteColorDefault, Vec2{0.0f, 0.0f});
}

// ---- Missile ----

constexpr int MISSILE_FLIGHT_STEPS = 50;
constexpr int MISSILE_EXPLODE_STEPS = 30;
constexpr Vec3 MISSILE_START = {0.0f, 250.0f, 0.0f};
constexpr Vec3 MISSILE_END = {500.0f, 250.0f, 0.0f};
constexpr int32_t MISSILE_LAYER = 500000;
constexpr float MISSILE_REACH_NEAR = 100.0f;      // objects strictly between these x from the room
constexpr float MISSILE_REACH_FAR = 1000.0f;
constexpr Vec2 MISSILE_EXPLOSION_POS = {-55.0f, -200.0f};

// The flight covers x from 0 to 500 in 50 steps, 10 units a step: with the timer at 20 the missile
// is at 300. These ends are not offset by the room, unlike the reach in MissileExplode.
void MissileInit(GameObject* pMissile)
{
    pMissile->mState = GOSTATE_MISSILE_FLIGHT;
    pMissile->mStateTimer = pMissile->mMoveDuration = MISSILE_FLIGHT_STEPS;
    SoundPlay(gSnd_sound_new_missile_launch);
    pMissile->mPosition = pMissile->mStateStartPos = MISSILE_START;
    pMissile->mStateEndPos = MISSILE_END;
    pMissile->mDrawLayer = MISSILE_LAYER;
}

// The reach is a band of x alone, counted from the current room's origin: with that at 1000,
// objects strictly between 1100 and 2000 get Kill. Side, type and row are not tested here.
void MissileExplode(GameObject* pMissile)
{
    pMissile->mState = GOSTATE_MISSILE_EXPLODE;
    pMissile->mStateTimer = MISSILE_EXPLODE_STEPS;
    float roomX = gBoard->GetRoomWorldOrigin(gBoard->mCurrentRoomID).x;
    GameObject* pObject = nullptr;
    while (gBoard->IterateNextObject(&pObject))
    {
        float x = pObject->mPosition.x;
        if (x > roomX + MISSILE_REACH_NEAR && x < roomX + MISSILE_REACH_FAR)
            pObject->Kill();
    }
    gBoard->CollectAllGorb();
    SoundPlay(gSnd_sound_new_missile_explosion);
    gBoard->ShakeCamera(30, 10, Vec2{0.0f, 3.0f});
}

void MissileUpdate(GameObject* pMissile)
{
    if (pMissile->mState == GOSTATE_MISSILE_FLIGHT)
    {
        // Evaluated before the timer is checked, so the missile is at its end point when it
        // explodes. MissileExplode then sets the timer anew, and removal waits for those explosion
        // steps.
        XCurveEvalVec3(&pMissile->mPosition, pMissile->mMoveDuration, 0, pMissile->mStateTimer,
                       pMissile->mStateStartPos, pMissile->mStateEndPos, XCURVE_LINEAR);
        if (pMissile->mStateTimer == 0)
            MissileExplode(pMissile);
    }
    else if (pMissile->mState == GOSTATE_MISSILE_EXPLODE && pMissile->mStateTimer == 0)
        pMissile->mRemove = 1;
}

void MissileDraw(GameObject* pMissile, int)
{
    if (pMissile->mState == GOSTATE_MISSILE_FLIGHT)
        SpriteDraw(gTex_missile, pMissile->mPosition.x, pMissile->mPosition.y);
    else
        ObjDrawSprite(pMissile, gTex_fireball_overlay, MISSILE_EXPLOSION_POS.x, MISSILE_EXPLOSION_POS.y);
}

// ---- Shared operations ----

constexpr Vec2 HEAL_EFFECT_OFFSET = {50.0f, 0.0f};

void GameObject::PlayHealEffect()
{
    AttachParticle(0, gPrt_particle_heal, HEAL_EFFECT_OFFSET);
}

// Clamped at both ends: 90 of 100 healed by 30 gives 100, and a negative amount stops at 0.
void GameObject::Heal(int amount)
{
    mHealth = ClampInt(mHealth + amount, 0, mHealthTotal);
}

// Stores the value as given, without Heal's clamp to mHealthTotal, so the range is up to the
// caller.
void GameObject::SetHealth(int health)
{
    mHealth = health;
}

void GameObject::SetArmor(int armor)
{
    mArmor = armor;
}

void GameObject::StopChannelingSound()
{
    SoundInstanceStop(mChannelingSound);
    // Forgets the handle, so a second call does not act on the old instance again.
    mChannelingSound = DATAID_NULL;
}

// The barrel counts; oozlings, the crow, haybales and warning icons do not.
bool GameObject::IsLiveMonster() const
{
    if (mSide == SIDE_KNIGHTS || mState == GOSTATE_DEATH || mState == GOSTATE_BAT2_FLY_AWAY)
        return false;
    // This test and the next rest on the order of the object types. A type added between GO_BARREL
    // and GO_ORC_WIZARD counts as a monster unless it falls in the stretch from GO_WARNING_ICON to
    // GO_CROW or is excluded by name.
    if (mObjectType < GO_BARREL || mObjectType > GO_ORC_WIZARD)
        return false;
    bool scripted = mObjectType >= GO_WARNING_ICON && mObjectType <= GO_CROW;
    return !scripted && mObjectType != GO_OOZLING && mObjectType != GO_OOZLING_POISON;
}

bool GameObject::IsTargetableMonster() const
{
    return IsLiveMonster() && IsTargetable(this);
}

bool IsBat2(const GameObject* pObject)
{
    return pObject->mObjectType == GO_BAT2;
}

bool IsWeaponPowerupKnight(const GameObject* pObject)
{
    int type = pObject->mObjectType;
    return type == GO_KNIGHT_DAGGER || type == GO_KNIGHT_SWORD || type == GO_KNIGHT_HAMMER;
}

bool IsShieldKnight(const GameObject* pObject)
{
    return pObject->mObjectType == GO_KNIGHT_SHIELD;
}

bool IsHealKnight(const GameObject* pObject)
{
    return pObject->mObjectType == GO_KNIGHT_HEAL;
}

// The anchor is a fraction of the texture size, and the result shifts the texture so that this
// point falls on the drawing position: 100 by 40 with anchor (0.5, 1) gives (-50, -40).
Vec2 OverlayAnchorOffset(Vec2 textureSize, Vec2 anchor)
{
    return Vec2{-textureSize.x * anchor.x, -textureSize.y * anchor.y};
}
