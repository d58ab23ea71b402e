// Combat rules: attack and defence power, the one road every hit takes (GameObject::TakeDamage),
// damage flags and ids, hit preventions and who can be targeted.
#pragma once

struct GameObject;

// Damage flags, carried by projectiles and smashes too.
constexpr int DAMAGE_FIRE = 0x1;
constexpr int DAMAGE_BURN_POPUP = 0x2;
constexpr int DAMAGE_LIGHTNING = 0x4;
constexpr int DAMAGE_POISON_POPUP = 0x8;
constexpr int DAMAGE_NO_SPLIT = 0x10;
constexpr int DAMAGE_SLASH = 0x20;
constexpr int DAMAGE_REFLECTED = 0x40;
constexpr int DAMAGE_UNBLOCKABLE = 0x80;
constexpr int DAMAGE_CHARGED = 0x100;
constexpr int DAMAGE_SCRIPTED = 0x400;
constexpr int DAMAGE_SPECIAL = 0x800;
constexpr int DAMAGE_STUN = 0x1000;
constexpr int DAMAGE_KNOCKOUT = 0x2000;

// The affixes the combat rules read (knights only).
enum CombatAffix
{
    AFFIX_KNOCK_OUT = 7,
    AFFIX_SHIELDING = 9,
    AFFIX_LIFESTEAL = 12,
    AFFIX_WHACKER = 13,
    AFFIX_WEAKENING = 14,
    AFFIX_SPECIAL_LIFESTEAL = 15,
    AFFIX_FIREBRAND = 17,
    AFFIX_CHILLBRAND = 18,
    AFFIX_FROSTBRAND = 19,
    AFFIX_SHOCKBRAND = 20,
    AFFIX_BERRYLAND = 21,
    AFFIX_REINFORCED = 25,
    AFFIX_THORNS = 26,
    AFFIX_FIREPROOF = 27,
    AFFIX_BLOCK_THORNS = 29,
    AFFIX_TOUGHNESS = 31,
    AFFIX_SWEETNESS = 33,
    AFFIX_BERRY = 34,
    AFFIX_BURNINATOR = 35,
    AFFIX_FROSTBURN = 36,
    AFFIX_PERMAFROST = 37
};

constexpr int DAMAGE_MINIMUM_REDUCED = 12;     // reductions never take a hit below this
constexpr int DAMAGE_REDUCTION = 12;
constexpr int DAMAGE_BURNINATOR_BONUS = 12;
constexpr int DAMAGE_THORNS = 24;
constexpr int LIFESTEAL_HEALTH = 12;
constexpr int HIT_SHAKE_KNIGHT = 15;
constexpr int HIT_SHAKE_MONSTER = 10;
constexpr int FLASH_STEPS = 10;

int NextDamageId();                             // the Board's counter, which then grows by 1
bool IsTargetable(const GameObject* pObject);
bool ObjectHasAffix(const GameObject* pObject, int affixId);   // false for all but knights
int KnightGetHearts(const GameObject* pKnight);
int HitPreventionAlloc(GameObject* pObject, int damageId);      // remembers the id; returns it
void SkeletonHitReaction(GameObject* pSkeleton);     // a hit got through to a ready skeleton
// Health reached 0: a knight keeps 1 while it may not fall, else is defeated; an ooze splits
// unless the hit says otherwise, and dies when it does not.
void KnightAtZeroHealth(GameObject* pKnight, int flags);
void OozeAtZeroHealth(GameObject* pOoze, int flags);
