// The knights' special actions and shield covers.
#pragma once

struct GameObject;

void DefaultKnightStartSpecial(GameObject* pKnight);
void ShieldBlockConsume(GameObject* pObject);        // uses one shield cover
