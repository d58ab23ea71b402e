// The kid action buttons of combat: attack, special, the move pad and pass.
#pragma once

#include "code/objects/CombatPlace.h"
#include "math/Rect.h"

struct GameObject;
struct GorbItem;
struct XAsset;

constexpr int NUM_KID_ACTION_SLOTS = 4;
constexpr int NUM_MOVE_BUTTONS = 4;

// What a slot holds (KidGetActionsType).
enum KidActionType : int
{
    KID_ACTION_ATTACK = 1,
    KID_ACTION_SPECIAL = 2,
    KID_ACTION_MOVE = 3,
    KID_ACTION_PASS = 4
};

GameObject* KidGet();                               // the knight whose turn it is, or null
int KidGetActionButtonCount(const GameObject* pKid);
int KidGetActionsType(int slot);
RectF GetKidActionSlotRect(int slot);               // the whole click area; not for the move pad
RectF MoveButtonGetRect(int moveIndex);
CombatPlace MoveButtonDestCombatPlace(int moveIndex);
// The special's mana cost by the kid's object type 1..5.
int KidActionGetManaCostByType(int kidObjectType);
// One less (at least 1) when the kid carries affix 10.
int KidActionGetManaCost(const GameObject* pKid);
GorbItem KidGetWeapon(const GameObject* pKid);
bool IsColumnClearOfMonsters(int column);           // every live monster stands further right
bool KidCanCharge(const GameObject* pKid);
bool MoveButtonCanUse(int moveIndex);
bool CanUseKidActionButton(int slot);
void UseKidActionButton(int slot);
void UseMoveButton(int moveIndex);                  // two knights on one place swap

RectF CentreButtonGetRect();                        // the chest-room runs' vacuum button
void StartVacuum();                                 // its sound, and the vacuum timer at 300 steps

void DrawNineSliceAligned(XAsset* pImage, RectF rect, Vec2 size, int alignment);
void DrawKidActionButton(int slot, GameObject* pKid);
void DrawKidAttackButton(RectF face, GameObject* pKid);
void DrawKidActionSpecialButton(RectF face, GameObject* pKid);
void DrawKidPassButton(RectF face, bool usable, const char* label);
void DrawMoveButtons();
