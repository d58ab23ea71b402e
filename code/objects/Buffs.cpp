/*
 * Keeps a short list of timed effects on each game object and shows them on screen. BuffApply adds
 * an entry or lengthens the one already there, so a type appears at most once, and some types also
 * break off what the object is doing. BuffTurnUpdate then drives the list: burn hurts at the start
 * of a turn, poison at its end, and turns are counted down at the end only. The drawing half reads
 * the list without changing it and turns it into a body tint and status pictures; the shield cover
 * depends on a separate counter.
 */
#include "Buffs.h"

#include "CombatPlace.h"
#include "EffectObjects.h"
#include "GameObject.h"
#include "ObjectAnim.h"
#include "ObjectCombat.h"
#include "ObjectDraw.h"

#include "code/Board.h"
#include "code/GameAssets.h"
#include "core/XAssert.h"
#include "core/XLog.h"
#include "math/Mat4.h"
#include "math/Scalar.h"
#include "render/Flanim.h"
#include "render/Sprite.h"

#include <algorithm>

constexpr int BUFF_TICK_BURN_FLAGS = DAMAGE_FIRE | DAMAGE_BURN_POPUP | DAMAGE_UNBLOCKABLE;
constexpr int BUFF_TICK_POISON_FLAGS = DAMAGE_POISON_POPUP | DAMAGE_UNBLOCKABLE;

// ---- The list ----

static GameObjectBuff* sBuffFind(GameObject* pObject, int buffType)
{
    for (int i = 0; i < pObject->mNumBuffs; i++)
    {
        if (pObject->mBuffs[i].mType == buffType)
            return &pObject->mBuffs[i];
    }
    return nullptr;
}

bool BuffHas(const GameObject* pObject, int buffType)
{
    // The cast lets const callers share the search; nothing is written through the result here.
    return sBuffFind(const_cast<GameObject*>(pObject), buffType) != nullptr;
}

// Later entries move down, so the list keeps its order.
void BuffRemove(GameObject* pObject, int buffType)
{
    GameObjectBuff* pEnd = pObject->mBuffs + pObject->mNumBuffs;
    GameObjectBuff* pKept = std::remove_if(pObject->mBuffs, pEnd,
                                           [buffType](const GameObjectBuff& buff) { return buff.mType == buffType; });
    // Entries past the new count keep stale data and are ignored. A type that isn't in the list
    // leaves the count as it was. Pointers from sBuffFind may point at another buff after this.
    pObject->mNumBuffs = (int32_t)(pKept - pObject->mBuffs);
}

// What a new buff does to the object's state at once.
static void sBuffTakeHold(GameObject* pObject, int buffType)
{
    if (buffType == BUFF_FROZEN)
    {
        // Whatever the object was doing is broken off before the new state is set. BuffRemove
        // doesn't undo this state.
        pObject->Interrupt();
        pObject->mState = GOSTATE_FROZEN;
    }
    else if (buffType == BUFF_STUNNED || buffType == BUFF_SWALLOWED)
    {
        pObject->Interrupt();
        // Frozen wins over stunned: the object keeps its frozen state and pose, though the new
        // entry stays in the list.
        if (BuffHas(pObject, BUFF_FROZEN))
            return;
        pObject->PlayIdleAnim();
        pObject->mState = GOSTATE_STUNNED;
    }
}

void BuffApply(GameObject* pObject, int buffType, int turns)
{
    XASSERT_CHECK(pObject->mState != GOSTATE_DEATH, "target.mState != GOSTATE_DEATH", "");
    bool holds = buffType == BUFF_FROZEN || buffType == BUFF_STUNNED;
    // An ooze in mid-morph shrugs off freezing and stunning, even as a renewal, so the morph isn't
    // interrupted. Other buffs still reach it.
    if (holds && pObject->mState == GOSTATE_OOZE_MORPH)
        return;
    if (GameObjectBuff* pBuff = sBuffFind(pObject, buffType))
    {
        // The longer count wins: 3 turns over 2 left gives 3, while 1 over 2 leaves 2. A renewal
        // doesn't interrupt the object again.
        pBuff->mTurns = MaxInt(turns, pBuff->mTurns);
        return;
    }
    // With a full list the buff is dropped before it takes hold, so the object's state can't
    // change without an entry to match.
    if (pObject->mNumBuffs >= MAX_BUFFS)
    {
        XDebugPrintf("too many buffs");
        return;
    }
    pObject->mBuffs[pObject->mNumBuffs++] = GameObjectBuff{buffType, turns};
    sBuffTakeHold(pObject, buffType);
}

// ---- Turns ----

static void sBuffTick(GameObject* pObject, int buffType, int event)
{
    if (buffType == BUFF_BURN && event == BUFF_EVENT_TURN_START)
        BuffBurnDamage(pObject);
    else if (buffType == BUFF_POISON && event == BUFF_EVENT_TURN_END)
        BuffPoisonDamage(pObject);
}

// A buff of 1 turn goes; one of -1 never does.
static void sBuffLoseTurn(GameObject* pObject, int buffType)
{
    // Looked up again because the tick just before may have removed it.
    GameObjectBuff* pBuff = sBuffFind(pObject, buffType);
    if (pBuff == nullptr)
        return;
    // The count before the decrement is compared: 1 means the last turn is over, while -1 goes on
    // to -2 and lower and never meets 1.
    int turnsBefore = pBuff->mTurns--;
    if (turnsBefore == 1)
        BuffRemove(pObject, buffType);
}

// A tick may change the list (an ooze that splits loses its burn), so the walk goes over a copy
// of the types and looks each up again before it loses its turn.
void BuffTurnUpdate(GameObject* pObject, int event)
{
    int types[MAX_BUFFS];
    int count = pObject->mNumBuffs;
    for (int i = 0; i < count; i++)
        types[i] = pObject->mBuffs[i].mType;
    // A buff gained during a tick isn't in the copy, so it first ticks and loses a turn at a later
    // event.
    for (int i = 0; i < count; i++)
    {
        if (!BuffHas(pObject, types[i]))
            continue;
        // Ticks before it loses its turn, so poison with 1 turn left still hurts once at the
        // turn's end and is then removed.
        sBuffTick(pObject, types[i], event);
        if (event == BUFF_EVENT_TURN_END)
            sBuffLoseTurn(pObject, types[i]);
    }
}

void BuffBurnDamage(GameObject* pObject)
{
    // No attacker is passed, and each tick takes a new damage id.
    pObject->TakeDamage(nullptr, 1.0f, BUFF_TICK_DAMAGE, BUFF_TICK_BURN_FLAGS, NextDamageId());
}

void BuffPoisonDamage(GameObject* pObject)
{
    pObject->TakeDamage(nullptr, 1.0f, BUFF_TICK_DAMAGE, BUFF_TICK_POISON_FLAGS, NextDamageId());
}

// ---- Looks ----

XAsset* BuffGetImage(int buffType)
{
    switch (buffType)
    {
    case BUFF_WEAKEN:
        return gTex_ui_buff_armor_decreased;
    case BUFF_FROZEN:
    case BUFF_CHILLED:
    case BUFF_STUNNED:
    case BUFF_BURN:
    case BUFF_VULNERABLE:
    case BUFF_POISON:
        return nullptr;
    // A new buff type needs a case above even when it has no picture, or asking for its image
    // asserts.
    default:
        XASSERTFAIL("");
        return nullptr;
    }
}

// A row of the tint table, where the order is the priority: an object both burning and poisoned
// shows only the burn colour.
struct BuffTint
{
    int mBuffType;
    ColorRgbaI mColor;
};

// First match wins.
static constexpr BuffTint kBodyTints[] = {
    {BUFF_BURN, {255, 100, 100, 255}},   {BUFF_CHILLED, {100, 100, 255, 255}}, {BUFF_FROZEN, {150, 150, 255, 255}},
    {BUFF_VULNERABLE, {255, 255, 100, 255}}, {BUFF_POISON, {128, 100, 210, 255}},
};

constexpr ColorRgbaI TINT_HIGHLIGHT = {0, 0, 0, 128};
constexpr ColorRgbaI TINT_FLASH = {255, 255, 255, 0};
constexpr ColorRgbaI TINT_HIT = {128, 128, 128, 0};
constexpr ColorRgbaI TINT_HIT_SKELETON = {192, 192, 192, 0};
constexpr ColorRgbaI TINT_NONE = {0, 0, 0, 0};

// Hover kinds that name a target object; a column kind highlights whatever stands in column 2.
constexpr int HOVER_TARGET_KINDS[] = {HOVER_OBJECT, 12, 14};
constexpr int HOVER_TARGET_COLUMN_KIND = 13;
constexpr int HOVER_TARGET_COLUMN = 2;

static bool sIsHighlightedTarget(const GameObject* pObject)
{
    const HoverTarget& hover = gBoard->mHover;
    for (int kind : HOVER_TARGET_KINDS)
    {
        if (hover.kind == kind && hover.object == pObject)
            return true;
    }
    // This kind looks at where the object stands and ignores hover.object, so it can highlight
    // several objects at once.
    return hover.kind == HOVER_TARGET_COLUMN_KIND &&
           GameObjectGetCombatPlace(pObject).mCoord.x == HOVER_TARGET_COLUMN;
}

// One effect at a time, in order of priority: a hovered target hides the flash, and a flash hides
// the hit shake.
static ColorRgbaI sAdditiveTint(const GameObject* pObject)
{
    if (sIsHighlightedTarget(pObject))
        return TINT_HIGHLIGHT;
    if (pObject->mFlashTime >= 1)
        return TINT_FLASH;
    if (pObject->mHitShakeTime >= 1)
        return IsSkeleton(pObject) ? TINT_HIT_SKELETON : TINT_HIT;
    return TINT_NONE;
}

SpriteColor GameObjectGetBodyTint(const GameObject* pObject)
{
    // The additive part is chosen apart from the buffs, so a burning object that is hit shows both
    // colours.
    SpriteColor tint = {{255, 255, 255, 255}, sAdditiveTint(pObject)};
    for (const BuffTint& entry : kBodyTints)
    {
        if (BuffHas(pObject, entry.mBuffType))
        {
            tint.mColorNormal = entry.mColor;
            break;
        }
    }
    return tint;
}

// ---- Overlays ----

struct BuffIcon
{
    int mBuffType;
    // The address of the texture variable and not its value, so the table can be constexpr while
    // the texture is read at each draw.
    XAsset** ppTexture;
};

// Unlike the tints these don't exclude each other: each one that applies is drawn at the same
// spot, later rows on top.
static constexpr BuffIcon kStatusIcons[] = {
    {BUFF_BURN, &gTex_onfire}, {BUFF_VULNERABLE, &gTex_onshock}, {BUFF_FROZEN, &gTex_onchill}};

constexpr Vec2 OVERLAY_STUN_POS = {-42.0f, -52.0f};
constexpr Vec2 OVERLAY_ICON_POS = {-30.0f, -40.0f};
constexpr Vec2 OVERLAY_SLEEP_POS = {-30.0f, -20.0f};
constexpr Vec2 OVERLAY_SHIELD_GLOW_POS = {4.0f, -112.0f};
constexpr SpriteColor OVERLAY_SHIELD_GLOW_COLOR = {{255, 255, 255, 192}, {0, 0, 0, 0}};
constexpr int SLEEP_STEADY_STEPS = 70;     // the last 70 steps blink
constexpr int SLEEP_BLINK_PERIOD = 15;
constexpr int SLEEP_BLINK_SHOWN = 10;
constexpr int SHIELD_COVER_DRAW_GROUP = 100;
constexpr Vec3 SHIELD_COVER_OFFSET = {0.0f, 20.0f, 0.0f};
constexpr float SHIELD_COVER_SCALE = 1.25f;

static bool sSleepIconShown(const GameObject* pObject)
{
    // Above 70 the icon is steady. Below that it shows for 10 steps of every 15: 70 leaves 10 and
    // is hidden, 69 to 60 leave 9 to 0 and are shown, 59 to 55 are hidden.
    return pObject->mState == GOSTATE_ASLEEP &&
           (pObject->mStateTimer > SLEEP_STEADY_STEPS || pObject->mStateTimer % SLEEP_BLINK_PERIOD < SLEEP_BLINK_SHOWN);
}

// The shield knight's raised shield, drawn again over the object it covers.
static bool sDrawCoverFromShieldKnight(GameObject* pObject)
{
    GameObject* pKnight = gBoard->FindObjectOfType(GO_KNIGHT_SHIELD);
    FlanimInstance* pFlanim = pKnight != nullptr ? FlanimTryToGet(pKnight->mFlanimId) : nullptr;
    // Returning false makes the caller draw the plain glow instead.
    if (pFlanim == nullptr || pKnight->mState != GOSTATE_KNIGHT_SPECIAL_ATTACK_SHIELD)
        return false;
    Mat4 toScreen;
    pObject->GetObjectToScreenMatrix4(&toScreen);
    Mat4 local;
    Mat4FromPosQuatScale(&local, SHIELD_COVER_OFFSET, QUAT_IDENTITY,
                         Vec3{SHIELD_COVER_SCALE, SHIELD_COVER_SCALE, 1.0f});
    Mat4 matrix;
    // The offset and the 1.25 scale apply in the covered object's own space, before it is taken to
    // the screen.
    Mat4Multiply(&matrix, toScreen, local);
    // The layer is moved to a group of its own so that it can be drawn alone. This changes the
    // knight's own flanim, so it has to go back to group 0 straight after.
    FlanimSetLayerGroup(pFlanim, "special effect", SHIELD_COVER_DRAW_GROUP);
    FlanimDrawGroup(pFlanim, SHIELD_COVER_DRAW_GROUP, matrix);
    FlanimSetLayerGroup(pFlanim, "special effect", 0);
    return true;
}

static void sDrawShieldCover(GameObject* pObject, Vec2 at)
{
    // The shield knight is left out, so his shield isn't drawn a second time over himself.
    if (pObject->mShieldCovers < 1 || pObject->mObjectType == GO_KNIGHT_SHIELD)
        return;
    if (sDrawCoverFromShieldKnight(pObject))
        return;
    Mat3 frame;
    pObject->GetObjectToScreenMatrix(&frame);
    Vec2 p = at + OVERLAY_SHIELD_GLOW_POS;
    SpriteDrawParented(gTex_knight_shield_knight_hero2_weapon1_shield1_glow, frame, p.x, p.y,
                       OVERLAY_SHIELD_GLOW_COLOR);
}

void GameObjectDrawStatusOverlays(GameObject* pObject, float xOffset, float yOffsetStun, float yOffsetIcons)
{
    Vec2 a = GameObjectGetDrawOffset(pObject);
    if (BuffHas(pObject, BUFF_STUNNED))
        ObjDrawSpritePlain(pObject, gTex_stun_overlay, a + OVERLAY_STUN_POS + Vec2{0.0f, yOffsetStun});
    Vec2 icons = a + OVERLAY_ICON_POS + Vec2{xOffset, yOffsetIcons};
    for (const BuffIcon& icon : kStatusIcons)
    {
        if (BuffHas(pObject, icon.mBuffType))
            ObjDrawSpritePlain(pObject, *icon.ppTexture, icons);
    }
    if (sSleepIconShown(pObject))
    {
        // Takes the stun's y offset, not the icons', but shares their x offset.
        Vec2 p = a + OVERLAY_SLEEP_POS + Vec2{xOffset, yOffsetStun};
        ObjDrawSprite(pObject, gTex_zzz, p.x, p.y);
    }
    sDrawShieldCover(pObject, Vec2{a.x + xOffset, a.y + yOffsetIcons});
}
