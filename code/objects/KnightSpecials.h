// The knights' special actions and shield covers: the dagger's punches, the shield's cover, the
// sword's swings, the hammer's charged smash and the heal, and the affixes that change them.
#pragma once

struct GameObject;

constexpr int SPECIAL_END_WAIT = 40;
constexpr int SHIELD_HOLD_COMBAT_END = 100;
constexpr int DAGGER_MAX_PUNCHES = 4;

void DefaultKnightStartSpecial(GameObject* pKnight);   // paid for by the Board
void DefaultKnightSpecialUpdate(GameObject* pKnight);  // state 5
void DefaultKnightChargeup(GameObject* pKnight);       // state 7: the hammer lifts
GameObject* DaggerSpecialTarget(const GameObject* pKnight);   // null: the dagger has nothing to punch
void ShieldBlockConsume(GameObject* pObject);        // uses one shield cover
void AddShieldCover(GameObject* pObject);
int KnightSpecialDamageFlags(const GameObject* pKnight);
void KnightSpecialFirstUse(GameObject* pKnight);     // the first special's affix effects, once
