// The knights' special actions and shield covers.
#pragma once

struct GameObject;

void DefaultKnightStartSpecial(GameObject* pKnight);
void ShieldBlockConsume(GameObject* pObject);        // uses one shield cover
void AddShieldCover(GameObject* pObject);
int KnightSpecialDamageFlags(const GameObject* pKnight);
void KnightSpecialFirstUse(GameObject* pKnight);     // the first special's affix effects, once
