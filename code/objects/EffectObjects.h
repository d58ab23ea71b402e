// Effect objects: popup texts, effect carriers, the hammer smash, and shared object operations.
#pragma once

struct GameObject;

// Popup effects.
constexpr int EFFECT_IMMUNE = 12;
constexpr int EFFECT_STUNNED = 16;             // "Stunned!"
constexpr int EFFECT_FROZEN = 17;              // "Frozen!"

void PlayEffect(GameObject* pObject, int effectId);   // a popup text above the object
