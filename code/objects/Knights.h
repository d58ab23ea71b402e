// The knights of the party: spawning, walks, waits and the kid actions the Board's buttons start.
#pragma once

#include "code/objects/CombatPlace.h"

struct GameObject;

constexpr float KNIGHT_WALK_SPEED = 6.857143f;   // world units per step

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
