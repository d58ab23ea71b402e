// The game's object record: one plain record holds the state of every kind of object on the
// Board; the object type selects its behaviour through the dispatch tables of its modules.
#pragma once

#include "code/Gorb.h"
#include "code/objects/CombatPlace.h"
#include "app/Interaction.h"
#include "core/DataArray.h"
#include "core/XString.h"
#include "math/Mat3.h"
#include "math/Mat4.h"
#include "math/Quat.h"
#include "math/Rect.h"
#include "math/Vector.h"
#include "sound/Sound.h"

#include <cstdint>

struct ParticleSystem;
struct FlanimInstance;
struct XAsset;

enum GameObjectType : int32_t
{
    GO_NONE = 0,
    GO_KNIGHT_DAGGER = 1,
    GO_KNIGHT_SHIELD = 2,
    GO_KNIGHT_SWORD = 3,
    GO_KNIGHT_HAMMER = 4,
    GO_KNIGHT_HEAL = 5,
    GO_RESERVED_6 = 6,          // made at a run start when a save holds an item in slot 24
    GO_BAT2 = 7,
    GO_GORB = 8,
    GO_GORB_BOX = 9,
    GO_GORB_SPAWNER = 10,
    GO_CANDY_EGG = 11,
    GO_CHEST = 12,
    GO_PROJECTILE = 13,
    GO_PROJECTILE_ARC = 14,
    GO_PROJECTILE2 = 15,
    GO_FLOATING_TEXT = 16,
    GO_LINKED_EFFECT = 17,
    GO_SUMMON_SMOKE = 18,
    GO_LIGHTNING = 19,
    GO_CLUTTER = 20,
    GO_BARREL = 21,
    GO_SKELETON = 22,
    GO_SKELETON_ARCHER = 23,
    GO_SKELETON_SHIELD = 24,
    GO_SKELETON_KING = 25,
    GO_STAR_WUBBET = 26,
    GO_SCARECROW = 27,
    GO_WARNING_ICON = 28,
    GO_HAYBALE = 29,
    GO_CROW = 30,
    GO_PUNCHING_BAG = 31,
    GO_TURTLE = 32,
    GO_ORC = 33,
    GO_ORC_ARMOR = 34,
    GO_ORC_AXE = 35,
    GO_ORC_SPEAR = 36,
    GO_BAT_GUY = 37,
    GO_ORC_WITCH = 38,
    GO_OGRE = 39,
    GO_SNAKEDEUSA = 40,
    GO_SWALLIGATOR = 41,
    GO_OOZE = 42,
    GO_OOZLING = 43,
    GO_OOZE_POISON = 44,
    GO_OOZLING_POISON = 45,
    GO_LEAF_MONSTER = 46,
    GO_BUNNY = 47,
    GO_ORC_WIZARD = 48,
    GO_VASE = 49,
    GO_PEDESTAL = 50,
    GO_DECORATION = 51,
    GO_DAMAGE_CLOUD = 52,
    GO_GORB_RAT = 53,
    GO_PARALLAX = 54,
    GO_NOVA = 55,
    GO_MISSILE = 56,
    GO_CLOUD_PLATFORM = 57,
    GO_HEALING_WELL = 58,
    GO_TYPE_COUNT = 59
};

// States shared by several types; the others are private to one type and named by its module.
enum GameObjectState : int32_t
{
    GOSTATE_NORMAL = 0,
    GOSTATE_KNIGHT_FIGHT = 3,
    GOSTATE_KNIGHT_CHARGE = 4,
    GOSTATE_KNIGHT_SPECIAL = 5,
    GOSTATE_KNIGHT_SPECIAL_ATTACK_SHIELD = 6,
    GOSTATE_KNIGHT_CHARGEUP = 7,
    GOSTATE_KNIGHT_WAIT = 17,
    GOSTATE_KNIGHT_WALK = 18,
    GOSTATE_KNIGHT_PUSHED_BACK = 19,
    GOSTATE_REFORM = 20,
    GOSTATE_PROJECTILE_FLIGHT = 29,
    GOSTATE_ASLEEP = 30,
    GOSTATE_MONSTER_BASIC_ATTACK = 35,
    GOSTATE_READY = 37,
    GOSTATE_FROZEN = 38,
    GOSTATE_STUNNED = 39,
    GOSTATE_SPEAR_THROW = 40,
    GOSTATE_SELF_HEAL = 43,
    GOSTATE_BAT2_FLY_AWAY = 51,
    GOSTATE_GAZE = 52,
    GOSTATE_ARCHER_SHOOT = 58,
    GOSTATE_WITCH_WAIT = 59,
    GOSTATE_WITCH_CAST = 60,
    GOSTATE_SUMMONED = 61,
    GOSTATE_OGRE_WINDUP = 62,
    GOSTATE_OGRE_SWING = 63,
    GOSTATE_OGRE_SMASH = 64,
    GOSTATE_CHANNEL = 68,
    GOSTATE_KNOCKED_BACK = 73,
    GOSTATE_NOVA = 77,
    GOSTATE_WALK_IN_INTERACTION = 78,
    GOSTATE_OOZE_MORPH = 87,
    GOSTATE_DEATH = 95,
    GOSTATE_TURTLE_HIDING = 96
};

// Knight classes for equipment and affixes (KnightGetType maps object types to them).
enum KnightType : int32_t
{
    KNIGHTTYPE_NONE = 0,
    KNIGHTTYPE_SWORD = 1,
    KNIGHTTYPE_DAGGER = 2,
    KNIGHTTYPE_HAMMER = 3,
    KNIGHTTYPE_HEAL = 4,
    KNIGHTTYPE_SHIELD = 5
};

// The third creation argument of monsters.
enum MonsterVariant : int32_t
{
    MONSTER_TYPE_NONE = 0,
    MONSTER_TYPE_NORMAL = 1,
    MONSTER_TYPE_ELITE = 2,     // 1.3 times the scale, full health
    MONSTER_TYPE_BOSS = 3
};

constexpr int32_t SIDE_NONE = 0;
constexpr int32_t SIDE_MONSTERS = 1;    // also props that take hits
constexpr int32_t SIDE_KNIGHTS = 2;
constexpr int32_t COMBATZONE_NONE = 0;
constexpr int32_t COMBATZONE_ROOM = 1;

constexpr int32_t HEALTH_PER_HEART = 24;
constexpr int MAX_ANIM_QUEUE_SIZE = 4;
constexpr int MAX_BUFFS = 16;
constexpr int MAX_HIT_PREVENTIONS = 4;
constexpr int NUM_ATTACH_SLOTS = 3;
constexpr int MAX_RANDOM_ACTIONS = 8;
constexpr int MAX_SPAWN_STEPS = 4;
constexpr int32_t GAME_OBJECT_DRAW_LAYER_START = 130000;   // draw sort key base of a new object
constexpr int32_t DECORATION_EFFECT_CARRIER = 39;        // a decoration that only carries particle effects

// The objects' directions: the ground lies at larger y, depth grows towards the viewer.
constexpr Vec3 DIR_RIGHT = {1.0f, 0.0f, 0.0f};
constexpr Vec3 DIR_LEFT = {-1.0f, 0.0f, 0.0f};
constexpr Vec3 DIR_UP = {0.0f, -1.0f, 0.0f};
constexpr Vec3 DIR_DOWN = {0.0f, 1.0f, 0.0f};
constexpr Vec3 DIR_TOWARD_VIEWER = {0.0f, 0.0f, 1.0f};
constexpr Vec3 DIR_AWAY = {0.0f, 0.0f, -1.0f};

struct GameObjectBuff
{
    int32_t mType;      // BUFF_*
    int32_t mTurns;     // -1: never runs out
};

struct GameObjectAnim
{
    const char* mName;  // a flanim action
    float mRate;
};

// Lives in the Board's pool, which zeroes a record before constructing it, so every member not
// initialised here starts at zero. Objects name each other by pool id (0: none), never by
// pointer; a removed object's id resolves to null. Durations count simulation steps.
struct GameObject
{
    // Life (the Board calls these around its pool).
    void GameObjectInit(int type, int subtype, int monsterType);
    void GameObjectPostInit();                      // once placed in its room
    void GameObjectUpdate();                        // one step; raises mObjectAge
    void GameObjectDraw(int pass);                  // 0 the body, 2 the nova's extra pass
    void GameObjectDestroy();                       // before the Board frees the record

    // Taps and picking.
    bool IsClickable() const;
    Vec2 ScreenToObject(Vec2 screenPoint) const;
    bool HitTestScreenPoint(Vec2 screenPoint) const;
    Vec2 ScreenToWorld2D(Vec2 screenPoint) const;
    void GetPickRect(RectF* pOut) const;            // mPickRect grown for easy taps; empty when none

    // Animation and drawing (ObjectAnim, ObjectDraw, HealthBar).
    void PlayIdleAnim();
    void GameObjectDrawShadow();
    bool HasShadowPass() const;
    int GetSortKey() const;
    int GetShadowSortKey() const;
    void GetObjectToWorldMatrix4(Mat4* pOut) const;
    void GetObjectToScreenMatrix(Mat3* pOut) const;
    void GetObjectToScreenMatrix4(Mat4* pOut) const;
    void GetObjectToParallaxLayerMatrix4(Mat4* pOut) const;   // GO_PARALLAX only
    Vec3 GetZeroOffset() const;
    Vec3 GetHitShakeOffset() const;
    void HealthBarDraw();
    // Attachments in slot 0 (drawn after the body), 1 (before it) or 2 (in the health bar's frame).
    ParticleSystem* AttachParticleMatrix(int slot, XAsset* pParticle, const Mat4& local);   // null: pool full
    ParticleSystem* AttachParticle(int slot, XAsset* pParticle, Vec2 offset);
    ParticleSystem* AttachParticle3(int slot, XAsset* pParticle, Vec3 offset);
    FlanimInstance* AttachFlanimMatrix(int slot, XAsset* pFlanim, const Mat4& local);
    FlanimInstance* AttachFlanim3(int slot, XAsset* pFlanim, Vec3 offset);

    // Kinds and state.
    bool IsMonsterType() const
    {
        return (mObjectType >= GO_SKELETON && mObjectType <= GO_SCARECROW) ||
               (mObjectType >= GO_PUNCHING_BAG && mObjectType <= GO_ORC_WIZARD);
    }
    bool IsLiveMonster() const;
    bool IsTargetableMonster() const;
    bool IsGorb() const { return mObjectType == GO_GORB || mObjectType == GO_GORB_BOX; }
    bool IsGorbFlyingToScore() const;
    bool IsGorbFlyingToHud() const;
    bool IsHerb() const;

    // Combat (ObjectCombat; the instant kill and the interrupt are the monsters').
    float GetAttackPower() const;
    float GetDefensePower() const;
    float GetKnightAttackPower() const;
    int GetSpecialBaseDamage() const;
    void TakeDamage(GameObject* pAttacker, float attackPower, int baseDamage, int flags, int damageId);
    void ReflectDamage(GameObject* pAttacker, float attackPower, int baseDamage, int flags);
    void Kill();                                    // a live monster dies at once
    void Interrupt();                               // ends the action under way
    void MonsterHit(GameObject* pTarget, int flags, int baseDamage);   // a monster's direct hit
    void DoReform(CombatPlace place);               // slides to the empty cell, reserving it
    GameObject* FindAdjacentTarget() const;         // a targetable monster beside it, or null
    void RestoreArmor();

    // Shared operations (EffectObjects).
    void Heal(int amount);                          // clamped to mHealthTotal
    void SetHealth(int health);
    void SetArmor(int armor);
    void PlayHealEffect();
    void StopChannelingSound();

    // Death and drops (ObjectDeath).
    void Die();
    void DropGorb();

    // Tap reactions.
    void Bat2Click();
    void GorbBoxClick();
    void GorbPickupEffect();
    void GorbCollect();
    void GorbScore();
    void HerbCollect();
    void ContainerOpen();
    void PedestalOpen();
    void GorbRatHit();
    void ChestOpen();

    // Treasure (ItemPickups, Treasure).
    void GorbSetPickRect();                         // by the item's kind, or the box's
    void GorbLaunch(Vec3 groundPos, float arcHeight, uint32_t roomId);
    void GorbPopUp(Vec3 groundPos, float height, uint32_t roomId);
    // Follows room-relative nodes at speed units per step; true once at the last node.
    bool PathExecute(const Vec3* pNodes, int numNodes, float speed);

    int32_t mObjectType = GO_NONE;
    int32_t mState = GOSTATE_NORMAL;
    int32_t mSubtype;                   // second creation argument; its meaning follows the type
    int32_t mMonsterType;               // third creation argument; monsters: MonsterVariant
    int32_t mStateTimer = 0;            // counted down by the update while above 0
    uint8_t mRemove = 0;                // the Board frees the object at the end of its update
    int32_t mDrawLayer = GAME_OBJECT_DRAW_LAYER_START;
    int32_t mObjectAge = 0;             // steps since creation; 0 until the first update
    Vec3 mPosition;                     // world units, or screen pixels while mIsInScreenSpace
    Vec3 mStateStartPos;                // ends of a timed move
    Vec3 mStateEndPos;
    int32_t mTargetZone;                // with mTargetPlace, reserves the cell moved to
    CombatPlace mTargetPlace;
    Quat mRotation;
    int32_t mMoveDuration;
    int32_t mZone;                      // COMBATZONE_*
    CombatPlace mAimPlace;
    int32_t mHealthTotal;               // a multiple of HEALTH_PER_HEART
    int32_t mHealth;
    int32_t mArmorTotal;                // armour slots, one heart slot each
    int32_t mArmor;
    int32_t mHitShakeTime;
    int32_t mFlashTime;
    int32_t mBlockFlashTime;
    int32_t mSpecialHitsLeft;
    int32_t mShieldCovers;
    int32_t mFootstepTimer;
    RectF mPickRect;                    // the object's bounds in its own 2-D space
    GorbItem mItem;                     // the carried item; item objects: its mGorbType is the kind
    int32_t mItemSlot;                  // item objects: the bag slot it flies to, -1 none
    XString mText;                      // text of a popup text object
    DataId mOwnerId;
    DataId mTargetId;
    int32_t mBaseDamage;
    int32_t mDamageFlags;               // DAMAGE_*
    float mAttackPower;
    int32_t mAttackTimeMin;
    int32_t mAttackTimeMax;
    uint8_t mHasSpear;
    int32_t mAttackTimer;
    Vec3 mHitDirection;
    uint8_t mOgreWoundUp;
    DataId mChannelingSound;            // sound instance of a channelled action; 0 none
    SoundParams mChannelingSoundRequest;   // what restarts it after a pause; empty: nothing
    float mArcHeight;
    uint32_t mAttachments[NUM_ATTACH_SLOTS];   // attachment list heads; 0 empty
    float mScale;                       // 1.3 for bosses
    float mScaleFrom;
    float mScaleTo;
    uint32_t mRoomInstanceId;           // 0: bound to no room, so the room clean-up leaves it alone
    int32_t mChargeLevel;
    int32_t mShieldBlocks;
    int32_t mMonsterLevel;
    int32_t mPathNodeCurrent;
    float mPathProgress;
    int32_t mHitsLeft;
    uint8_t mFlipped;                   // drawn mirrored in x
    int32_t mPowerupType;
    int32_t mPowerupTurns;
    int32_t mSide;                      // SIDE_*
    int32_t mInteractionId;
    uint8_t mLightningFlag;
    DataId mBoxItemId;
    DataId mHeldInBoxId;
    int32_t mBoxStage;
    int32_t mNovaStep;
    DataId mFlanimId;
    Vec3 mLocatorOffset;
    int32_t mProjectileHitSide;
    DataId mPartnerId;
    DataId mPartner2Id;
    uint8_t mIsInScreenSpace;
    int32_t mParallaxImageIndex;        // GO_PARALLAX: 0..19
    int32_t mBlinkTimer;
    uint8_t mBlinkClosed;
    uint8_t mIsRunningAway;
    int32_t mTextValue;
    uint8_t mHasActed;                  // has had its turn in this round; the Board sets and clears it
    int32_t mPedestalIndex;             // pedestals: 3 or 4
    int32_t mSilenceCount;
    uint8_t mBatGuyAngry;
    uint8_t mAxeSpinning;
    DataId mReticleParticleId;
    int32_t mTurtleTapTime;
    uint8_t mCanSelfHeal;
    uint8_t mHasGazed;
    float mMonsterScaling;              // at least 1 for monsters
    const char* mIdleAnimName;
    const char* mActionAnimName;
    uint8_t mCrowClickable;
    InteractionHandle mCrowAIHandle;
    int32_t mActionDuration;
    uint8_t mSwalligatorFull;
    DataId mMonsterTargetId;
    int32_t mOozeSize;
    int32_t mOozlingsBack;
    int32_t mOozlingsLost;
    DataId mOozeParentId;
    int32_t mRandomActions[MAX_RANDOM_ACTIONS];
    int32_t mNumRandomActions;
    int32_t mRandomActionIndex;
    int32_t mBossPhase;
    float mProjectileSpeed;
    Vec3 mProjectileEnd;
    int32_t mProjectileLife;
    int32_t mFacingSide;
    int32_t mHighlighted;
    float mKnockUpHeight;
    int32_t mKnockUpCounter;
    InteractionHandle mReticleHandle;
    int32_t mQuickAttackTimer;
    uint8_t mWellUsed;
    int32_t mNumBuffs;
    GameObjectBuff mBuffs[MAX_BUFFS];
    float mBaseAnimRate;
    uint8_t mBackstabbing;
    CombatPlace mBackstabPlace;
    uint8_t mAttackedThisRoom;          // the per-room turn flag; cleared on arrival in a room
    uint8_t mUsedFirstSpecial;
    int32_t mSummonType;
    uint8_t mChestOpened;
    int32_t mNextSpawnStep[MAX_SPAWN_STEPS];
    DataId mSwallowedId;
    uint8_t mIsBossReward;
    Vec3 mNovaOrigin;
    Vec3 mOffsetAnim;                   // first display offset
    Vec3 mOffsetAnimFrom;
    Vec3 mOffsetAnimTo;
    int32_t mOffsetAnimSteps;
    Vec3 mBumpOffset;                   // second display offset
    DataId mRigidBodyId;
    int32_t mLastHitAnim;
    int32_t mNumHitPreventions;
    int32_t mHitPreventions[MAX_HIT_PREVENTIONS];
    int32_t mSpecialDamageId;
    GameObjectAnim mAnimQueue[MAX_ANIM_QUEUE_SIZE];
    int32_t mNumQueuedAnims;
    Vec3I mHomePlace;                   // knights: the formation place, set by the run flow
    uint8_t mActionPending;             // knights: an action is decided but not yet started
    uint8_t mPickupPending;             // items: a pickup waits to run
};

// The herb subtypes of clutter.
inline bool IsHerbType(int subtype) { return subtype == 25 || subtype == 26; }

DataId GameObjectGetId(const GameObject* pObject);
GameObject* GameObjectTryToGet(DataId id);     // null for 0 and for removed objects
GameObject* GameObjectGet(DataId id);          // asserts that the object exists

// Groups of object types: pure reads of the record.
inline bool IsKnight(const GameObject* pObject)
{
    return pObject->mObjectType >= GO_KNIGHT_DAGGER && pObject->mObjectType <= GO_KNIGHT_HEAL;
}
inline bool IsActiveKnight(const GameObject* pObject) { return IsKnight(pObject) && !pObject->mIsRunningAway; }
inline bool IsSkeleton(const GameObject* pObject)
{
    return pObject->mObjectType >= GO_SKELETON && pObject->mObjectType <= GO_SKELETON_KING;
}
inline bool IsOrc(const GameObject* pObject)
{
    return (pObject->mObjectType >= GO_ORC && pObject->mObjectType <= GO_ORC_WITCH) ||
           pObject->mObjectType == GO_ORC_WIZARD;
}
inline KnightType KnightGetType(const GameObject* pObject)
{
    static constexpr KnightType kByObjectType[] = {KNIGHTTYPE_NONE, KNIGHTTYPE_DAGGER, KNIGHTTYPE_SHIELD,
                                                   KNIGHTTYPE_SWORD, KNIGHTTYPE_HAMMER, KNIGHTTYPE_HEAL};
    return IsKnight(pObject) ? kByObjectType[pObject->mObjectType] : KNIGHTTYPE_NONE;
}
bool IsCombatant(const GameObject* pObject);           // an active knight or a live monster
