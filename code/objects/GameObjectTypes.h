// The object types' dispatch: one row per object type holding everything that differs by type
// in the shared object code (life, drawing, taps, combat and death). A null routine means the
// type has none of that kind; the modules of each family fill their rows.
#pragma once

#include "math/Vector.h"

#include <cstdint>

struct GameObject;

// When the Board sorts an object into the shadow pass.
enum ObjectShadowPass : uint8_t
{
    SHADOW_PASS_NONE,
    SHADOW_PASS_ALWAYS,
    SHADOW_PASS_ITEM_ON_GROUND,     // items not flying to the score
    SHADOW_PASS_EFFECT_CARRIER      // decorations of subtype 39 only
};

// The colour sets of the confetti a type bursts into.
enum ConfettiSet : uint8_t
{
    CONFETTI_DEFAULT,
    CONFETTI_SWALLIGATOR,
    CONFETTI_ORC,
    CONFETTI_OOZE,
    CONFETTI_SET_COUNT
};

// Where the death burst goes.
enum DeathBurst : uint8_t
{
    DEATH_BURST_ABOVE,              // (10, -50) from the object
    DEATH_BURST_CENTRED,            // at the object
    DEATH_BURST_NONE
};

// Fields left out of a row take these defaults.
struct GameObjectTypeRow
{
    const char* mName = nullptr;
    bool mValid = true;                             // false: the dispatch reports a failed assertion
    void (*mInit)(GameObject* pObject) = nullptr;
    void (*mUpdate)(GameObject* pObject) = nullptr;
    void (*mDraw)(GameObject* pObject, int pass) = nullptr;
    void (*mDrawShadow)(GameObject* pObject) = nullptr;   // the type's part of the shadow pass
    ObjectShadowPass mShadowPass = SHADOW_PASS_NONE;
    float mBlobShadowScale = 1.0f;
    bool (*mIsClickable)(const GameObject* pObject) = nullptr;   // null: never
    Vec2 (*mHealthBarAnchor)(const GameObject* pObject) = nullptr;   // null: (0, -128)
    float mFlanimScale = 1.25f;                     // of the body flanim's screen matrix
    // Combat hooks; null: nothing of the type's own.
    void (*mOnHitTaken)(GameObject* pObject) = nullptr;   // a hit got through blocks and armour
    void (*mOnZeroHealth)(GameObject* pObject, int flags) = nullptr;   // null: the object dies
    void (*mOnHitSurvived)(GameObject* pObject, int damage) = nullptr;
    void (*mOnSmashed)(GameObject* pObject) = nullptr;   // a hammer smash lands, before its knock
    bool mKnockedUp = false;                        // a smash knocks it up, not back
    bool mHitFlashLowered = false;                  // the hit flash sits lower on its body
    // Death.
    void (*mOnDie)(GameObject* pObject) = nullptr;
    DeathBurst mDeathBurst = DEATH_BURST_ABOVE;
    ConfettiSet mConfetti = CONFETTI_DEFAULT;
    bool mDropsTreasure = true;
};

// Rows for GO_NONE .. GO_HEALING_WELL; any other value gets the row of GO_NONE, which is invalid.
const GameObjectTypeRow& GameObjectTypeGet(int objectType);
// Stands a row in for a known type (tests of a family whose own rows are not filled yet);
// answers the row it replaced, which the caller puts back.
GameObjectTypeRow GameObjectTypeReplace(int objectType, const GameObjectTypeRow& row);
