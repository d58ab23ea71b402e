// The knights of the party: spawning, the per-step state machine, walks, waits, the basic
// attack and the kid actions the Board's buttons start, defeat, and their layered drawing.
#pragma once

#include "code/objects/CombatPlace.h"

struct GameObject;

constexpr float KNIGHT_WALK_SPEED = 6.857143f;       // world units per step
constexpr float KNIGHT_RUN_AWAY_SPEED = 3.4285715f;
constexpr int KNIGHT_PUSH_BACK_STEPS = 25;
constexpr int KNIGHT_READY_CHECK_STEPS = 10;         // a waiting knight in combat looks again this often
constexpr int KNIGHT_BUMP_STEP = 10;                 // x of the bump offset gained per basic-attack contact
constexpr int KNIGHT_BUMP_MAX = 50;
constexpr int KNIGHT_HIGHLIGHT_GROUP = 100;          // draw group of the weapon layers while highlighted

// The item affixes the knights' actions read (their names as the affix table gives them).
enum KnightAffix
{
    AFFIX_EMPOWERED = 1,
    AFFIX_REACH = 2,
    AFFIX_CLEAVE = 3,
    AFFIX_OVERTIME = 4,
    AFFIX_WILD_FISTS = 5,
    AFFIX_WILD_PUNCHES = 6,
    AFFIX_WILD_HAMMER = 8,
    AFFIX_EXTRA_DAMAGE = 11,
    AFFIX_BACKSTAB = 16,
    AFFIX_REJUVINATE = 22,
    AFFIX_REJUVINATE_NEIGHBORS = 23,
    AFFIX_FIRST_SPECIAL_STUN = 24,
    AFFIX_SHIELD_BASH = 28,
    AFFIX_SHATTER = 30
};

// Kinds of MoveTo: straight, easing out, and two arcs (falling onto the end, rising off the start).
constexpr int MOVE_LINEAR = 0;
constexpr int MOVE_EASE_OUT = 1;
constexpr int MOVE_SWOOP = 2;
constexpr int MOVE_RISE = 3;

// The position at step t of a move of `time` steps; true once t reaches time.
bool MoveTo(Vec3* pPosition, Vec3 start, Vec3 end, int time, int kind, int t);

// Made through the Board's pool, in the combat zone.
GameObject* SpawnKnightSword();
GameObject* SpawnKnightDagger();
GameObject* SpawnKnightShield();
GameObject* SpawnKnightHammer();
GameObject* SpawnKnightHeal();

// The knight rows of the object types.
void KnightInit(GameObject* pKnight);
void KnightUpdate(GameObject* pKnight);
void KnightDraw(GameObject* pKnight, int pass);

// A timed walk of distance ÷ speed steps, at least 1, with the looping animation.
void DefaultKnightWalkParams(GameObject* pKnight, CombatPlace place, float speed, const char* animation);
void DefaultKnightWalk(GameObject* pKnight, CombatPlace place);
void DefaultKnightRunAway(GameObject* pKnight);
void DefaultKnightWaitStart(GameObject* pKnight, int steps);
void DefaultKnightPushBack(GameObject* pKnight);
void KnightFoldBumpOffset(GameObject* pKnight);     // the display offsets become its position

bool KnightCanAct(const GameObject* pKnight);       // the turn's kid, able to act
bool KnightHasManaForSpecial(const GameObject* pKnight);
bool KnightCanSwing(const GameObject* pKnight);
bool KnightCanCharge(const GameObject* pKnight);
bool KnightCanUseSpecial(const GameObject* pKnight);
GameObject* FindChargeTarget(const GameObject* pKnight);   // two columns ahead, or null
GameObject* KnightSwingStart(GameObject* pKnight);   // the target, or null when none
void KnightChargeStart(GameObject* pKnight);
void KnightQuickAttackDamage(GameObject* pKnight, GameObject* pTarget);
void KnightDefeated(GameObject* pKnight);            // its health reached 0
void KnightIdleOrReady(GameObject* pKnight);         // the end of a knight's action
