// The object kit with monsters that act: every monster flanim of the asset table gets one
// definition whose attacks and casts last 34 steps and fire "contact" halfway (step 17), whose
// idles loop without events (the poison cloud's one action fires it too), with the layers the monsters name ("world locator", the shield and
// the bat outline). MonsterGetHP answers 3 hearts; the Board's monster spawns are answered by
// the kit (side 1, in the room's zone). Turn drives a monster's turn as the Board does.
#pragma once

#include "support/ObjectKit.h"

#include "code/objects/GameObject.h"

class MonsterKit : public ObjectKit
{
protected:
    void SetUp() override;
    void TearDown() override;

public:
    // A monster made through its type's own init, in the room's combat zone at the cell.
    GameObject* Monster(int type, CombatPlace place, int variant = MONSTER_TYPE_NORMAL);
    GameObject* Knight(CombatPlace place, int hearts = 10);
    // The Board's turn: a step toward the knights first, waited out, then the action start;
    // true when an action started.
    bool Turn(GameObject* pMonster);
    // Steps until the monster stands ready again (at most `steps`); the steps taken.
    int StepUntilReady(GameObject* pMonster, int steps = 400);
    // Turn, then StepUntilReady.
    bool FullTurn(GameObject* pMonster);
};

constexpr int KIT_ACTION_STEPS = 34;
constexpr int KIT_CONTACT_STEP = 17;
constexpr int KIT_MONSTER_HEARTS = 3;
