// Effect objects: popup texts, effect carriers, the hammer smash cloud and the missile; and the
// small operations every object family shares (healing, setters, the heal effect, type tests).
#pragma once

#include "math/Vector.h"

struct GameObject;

// Popup effects (GO_FLOATING_TEXT subtypes named by PlayEffect) and the other text schemes.
constexpr int FLOATING_TEXT_HERB = 10;
constexpr int EFFECT_BLOCKED = 11;
constexpr int EFFECT_IMMUNE = 12;
constexpr int EFFECT_OUCH = 13;
constexpr int EFFECT_POISONED = 14;
constexpr int EFFECT_BURNED = 15;
constexpr int EFFECT_STUNNED = 16;
constexpr int EFFECT_FROZEN = 17;
constexpr int FLOATING_TEXT_PENNY = 20;
constexpr int FLOATING_TEXT_MANA = 21;

constexpr int FLOATING_TEXT_STEPS = 120;
constexpr int LINKED_EFFECT_STEPS = 40;
constexpr int NOVA_SUBTYPE = 32;
constexpr int NOVA_WAVE_STEPS = 15;
constexpr int GOSTATE_MISSILE_FLIGHT = 79;
constexpr int GOSTATE_MISSILE_EXPLODE = 80;

void PlayEffect(GameObject* pObject, int effectId);   // a popup text above the object

// The per-type operations of the dispatch.
void FloatingTextInit(GameObject* pText);
void FloatingTextUpdate(GameObject* pText);
void FloatingTextDraw(GameObject* pText, int pass);
int FloatingTextGetAlpha(const GameObject* pText);
float FloatingTextGetScale(const GameObject* pText);
void LinkedEffectInit(GameObject* pCarrier);
void LinkedEffectUpdate(GameObject* pCarrier);
void NovaInit(GameObject* pNova);
void NovaUpdate(GameObject* pNova);
void NovaDraw(GameObject* pNova, int pass);
void MissileInit(GameObject* pMissile);
void MissileUpdate(GameObject* pMissile);
void MissileExplode(GameObject* pMissile);
void MissileDraw(GameObject* pMissile, int pass);

// Type tests.
bool IsBat2(const GameObject* pObject);
bool IsWeaponPowerupKnight(const GameObject* pObject);   // types 1, 3 and 4
bool IsShieldKnight(const GameObject* pObject);
bool IsHealKnight(const GameObject* pObject);

// (-size.x × anchor.x, -size.y × anchor.y).
Vec2 OverlayAnchorOffset(Vec2 textureSize, Vec2 anchor);
