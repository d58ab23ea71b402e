// The monster kit with knights that act: each knight flanim of the asset table gets one
// definition whose one-shot actions (basic attack, special attack, its start and end, the
// hammer's lift) last 34 steps and fire "contact" at step 17, and whose idle, walk and shield
// loop repeat without events; its layers are the ones the knights name (locator, weapons,
// the sword's icon layer). Knights and foes are made through their type's own init in the room's
// zone, holding their cell as the Board's spawns and walks leave it.
#pragma once

#include "MonsterKit.h"

#include <map>
#include <vector>

class KnightKit : public MonsterKit
{
protected:
    void SetUp() override;
    void TearDown() override;

public:
    GameObject* Hero(int type, CombatPlace place, int hearts = 10);   // a knight of that class
    GameObject* Foe(CombatPlace place, int hearts = 20);              // a skeleton that counts its hits
    void MakeActing(const GameObject* pKnight);                        // the turn's kid
    // Steps until the knight waits again after its action (at most `steps`); the steps taken.
    int StepUntilWaiting(GameObject* pKnight, int steps = 400);

    std::map<const GameObject*, std::vector<int>> mHitsTaken;   // damage of each hit survived, by foe
};
