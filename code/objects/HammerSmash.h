// The hammer knight's smash: a cloud that deals its charged hit in waves, one column at a time,
// and knocks what it hits.
#pragma once

#include "code/objects/CombatPlace.h"

struct GameObject;

GameObject* HammerSmashStart(GameObject* pKnight);          // the smash cloud
void SmashImpactAt(GameObject* pSmash, CombatPlace place);   // one wave at one cell
void SmashKnock(GameObject* pSmash, GameObject* pTarget);
