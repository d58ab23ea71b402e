// The other monsters and hazards: the swalligator that swallows a knight, the sleeping wizard
// (the scarecrow boss's body), the turtle that hides in its shell, the rolling haybale, the crow
// and the warning icon; and the chained push-back of a row of knights.
#pragma once

#include "code/objects/CombatPlace.h"
#include "math/Rect.h"

struct GameObject;
struct XAsset;

constexpr int GOSTATE_SLEEPING_WIZARD_SUMMON = 42;
constexpr int GOSTATE_SWALLIGATOR_SWALLOW = 85;
constexpr int TURTLE_HIDE_AGAIN_STEPS = 500;    // after a tap
constexpr int HAYBALE_DAMAGE = 24;
constexpr float HAYBALE_ROLL_SPEED = 4.0f;      // world units per step, leftwards

void SwalligatorInit(GameObject* pSwalligator);
void SwalligatorUpdate(GameObject* pSwalligator);
bool SwalligatorActionStart(GameObject* pSwalligator);
void SwalligatorDie(GameObject* pSwalligator);      // its part of the death: the knight it holds goes free

void SleepingWizardInit(GameObject* pWizard);
void SleepingWizardUpdate(GameObject* pWizard);
bool SleepingWizardActionStart(GameObject* pWizard);

void TurtleInit(GameObject* pTurtle);
void TurtleUpdate(GameObject* pTurtle);
bool TurtleActionStart(GameObject* pTurtle);
void TurtleClick(GameObject* pTurtle);

void HaybaleInit(GameObject* pHaybale);
void HaybaleUpdate(GameObject* pHaybale);
void HaybaleDraw(GameObject* pHaybale, int pass);
void CrowInit(GameObject* pCrow);
void CrowUpdate(GameObject* pCrow);
void CrowDraw(GameObject* pCrow, int pass);
void WarningIconDraw(GameObject* pIcon, int pass);

// The knight in combat on the cell steps one column back, any knight behind it first; false
// when the row would leave the room's grid, and then nobody moves. True with nobody there.
bool KnightChainPushBack(CombatPlace place);
// The texture at its size, placed in the rectangle by the alignment code (1-9).
void ObjDrawSpriteAligned(GameObject* pObject, XAsset* pTexture, RectF rect, int alignment);
