// The knights of the party: spawning, walks, waits and the kid actions the Board's buttons start.
#pragma once

#include "code/objects/CombatPlace.h"

struct GameObject;

constexpr float KNIGHT_WALK_SPEED = 6.857143f;   // world units per step

// Kinds of MoveTo: straight, easing out, and two arcs (falling onto the end, rising off the start).
constexpr int MOVE_LINEAR = 0;
constexpr int MOVE_EASE_OUT = 1;
constexpr int MOVE_SWOOP = 2;
constexpr int MOVE_RISE = 3;

// The position at step t of a move of `time` steps; true once t reaches time.
bool MoveTo(Vec3* pPosition, Vec3 start, Vec3 end, int time, int kind, int t);

GameObject* SpawnKnightSword();
GameObject* SpawnKnightDagger();
GameObject* SpawnKnightShield();
GameObject* SpawnKnightHammer();
GameObject* SpawnKnightHeal();

// A timed walk of distance ÷ speed steps, at least 1, with the looping animation.
void DefaultKnightWalkParams(GameObject* pKnight, CombatPlace place, float speed, const char* animation);
void DefaultKnightWalk(GameObject* pKnight, CombatPlace place);
void DefaultKnightRunAway(GameObject* pKnight);
void DefaultKnightWaitStart(GameObject* pKnight, int steps);
void DefaultKnightPushBack(GameObject* pKnight);

bool KnightCanAct(const GameObject* pKnight);       // the turn's kid, able to act
bool KnightCanSwing(const GameObject* pKnight);
bool KnightCanCharge(const GameObject* pKnight);
bool KnightCanUseSpecial(const GameObject* pKnight);
GameObject* KnightSwingStart(GameObject* pKnight);   // the target, or null when none
void KnightChargeStart(GameObject* pKnight);
void KnightDefeated(GameObject* pKnight);            // its health reached 0
void KnightIdleOrReady(GameObject* pKnight);         // the end of a knight's action
