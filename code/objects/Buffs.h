// Buffs and status effects: timed conditions counted in combat turns, advanced by the events of
// the turns, and how they show on the body and over it.
#pragma once

#include "render/Color.h"

struct GameObject;
struct XAsset;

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
    BUFF_EVENT_TURN_START = 4,      // to the object whose turn starts: burn ticks
    BUFF_EVENT_TURN_END = 5         // to the object whose turn ends: poison ticks, buffs lose a turn
};

constexpr int BUFF_TICK_DAMAGE = 24;

void BuffTurnUpdate(GameObject* pObject, int event);
bool BuffHas(const GameObject* pObject, int buffType);
void BuffRemove(GameObject* pObject, int buffType);
void BuffApply(GameObject* pObject, int buffType, int turns);   // turns -1: never runs out
void BuffBurnDamage(GameObject* pObject);
void BuffPoisonDamage(GameObject* pObject);

XAsset* BuffGetImage(int buffType);            // the icon beside the health bar, or null
SpriteColor GameObjectGetBodyTint(const GameObject* pObject);
// After the body: stun, burn, shock and chill icons, sleep, and the shield cover over the object.
void GameObjectDrawStatusOverlays(GameObject* pObject, float xOffset, float yOffsetStun, float yOffsetIcons);
