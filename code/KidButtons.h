// The kid action buttons of combat: attack, special, the move pad and pass.
#pragma once

struct GameObject;

// The special's mana cost by the kid's object type 1..5.
int KidActionGetManaCostByType(int kidObjectType);
// One less (at least 1) when the kid carries affix 10.
int KidActionGetManaCost(const GameObject* pKid);
bool CanUseKidActionButton(int slot);
