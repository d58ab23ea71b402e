// The health bar over a fighter: heart slots filled by eighths, armour slots, buff icons, and the
// particles of lost hearts and armour, in a frame that keeps its size whatever the object's scale.
#pragma once

#include "math/Mat3.h"
#include "math/Vector.h"

struct GameObject;

constexpr int HEART_STRIP_FRAMES = 9;          // 0 empty, 1..8 eighths
constexpr int ARMOR_STRIP_FRAMES = 10;         // 0 empty, 8 full
constexpr int HEART_FRAME_FULL = 8;
constexpr float HEALTH_BAR_SCALE = 1.25f;

Mat3 GameObjectGetHealthBarMatrix(const GameObject* pObject);
// The top left of slot i of a bar of slotCount slots, in the bar's frame; slots run in rows
// from the top, health first, then armour.
Vec2 HealthBarHeartPos(int slotCount, int index);
Vec2 HealthBarGetHeartPos(const GameObject* pObject, int index);
int HealthBarHeartFrame(const GameObject* pObject, int index);   // the strip frame the slot shows
