// Buffs and status effects, advanced by the events of the combat turns.
#pragma once

struct GameObject;

enum BuffType
{
    BUFF_NONE = 0,
    BUFF_WEAKEN = 1,
    BUFF_FROZEN = 2,
    BUFF_CHILLED = 3,       // the Board skips the turn with a 50 % chance
    BUFF_STUNNED = 4,
    BUFF_BURN = 5,
    BUFF_VULNERABLE = 6,
    BUFF_SWALLOWED = 7,
    BUFF_POISON = 8
};

// Events of the combat turns.
enum BuffEvent
{
    BUFF_EVENT_KNIGHTS_HALF_START = 0,
    BUFF_EVENT_KNIGHTS_HALF_END = 1,
    BUFF_EVENT_MONSTERS_HALF_START = 2,
    BUFF_EVENT_MONSTERS_HALF_END = 3,
    BUFF_EVENT_TURN_START = 4,
    BUFF_EVENT_TURN_END = 5
};

void BuffTurnUpdate(GameObject* pObject, int event);
bool BuffHas(const GameObject* pObject, int buffType);
void BuffRemove(GameObject* pObject, int buffType);
void BuffApply(GameObject* pObject, int buffType, int turns);   // turns -1: never runs out
