// Dropped items and pickups: launching an item onto the ground, popping it out of a container,
// collecting it, its flight to the HUD, the bag or a knight, and banking it into the run and the
// player; the item box, the thrown candy's rigid body and the HUD mana text.
#pragma once

#include "core/DataArray.h"
#include "math/Vector.h"

#include <cstdint>

struct GameObject;
struct GorbItem;
struct RigidBody;
struct XAsset;

// Item object states.
constexpr int32_t GORB_STATE_LAUNCHED = 21;     // on its arc to the ground; a candy tumbles as a body
constexpr int32_t GORB_STATE_POPPING = 22;      // rising out of a container, collected at the top
constexpr int32_t GORB_STATE_TO_SCORE = 23;
constexpr int32_t GORB_STATE_BOSS_REWARD = 24;  // rising and sparkling, then banked
constexpr int32_t GORB_STATE_TO_KNIGHT = 25;    // a power-up copy homing on its knight
constexpr int32_t GORB_STATE_WAITING = 26;      // on the ground, waiting to be tapped

constexpr int GORB_WAIT_STEPS = 600;
constexpr int GORB_BLINK_STEPS = 150;
constexpr int GORB_LANDING_TIMER = 10;
constexpr int GORB_POP_UP_STEPS = 50;
constexpr int GORB_BOSS_REWARD_STEPS = 300;
constexpr int32_t GORB_FLIGHT_LAYER = 700000;
constexpr int GORB_BOX_STAGE_OPEN = 3;
constexpr int TUTORIAL_STEP_PICKUP = 3;         // the pickup lesson: items wait and never blink

// The item object flies from the source's ground position onto the ground of its room.
void GorbLaunchFromObject(GameObject* pItem, GameObject* pSource);
// The item's point moved across, not deeper, until a tap reaches it there: in the room the party
// stands in, under the current camera, its screen point stays a whole item's width inside the
// window's left and right edges and its pick rectangle off the arrow on. An item of a room the
// party has left keeps its point.
Vec3 GorbKeepInReach(const GameObject* pItem, Vec3 position);
Vec2 GorbGetIconOffset(const GorbItem& item);   // from the item object's position
bool PowerupAppliesToTarget(const GameObject* pKnight, const GameObject* pItem);   // power-up kinds only
void GorbSharePowerup(GameObject* pItem);       // a copy flies to each knight it applies to
void GorbShowManaGain(int amount);              // the "+N" beside the mana bank
bool PlayerCanGatherHerbs();                    // the herb bag was bought
bool PlayerGainHerb(int herbType);              // false: every herb slot holds the other herb

// Thrown bodies: board positions scale into physics space by 0.1 in x and y and 0.02 in z.
Vec3 GorbBoardToPhysics(Vec3 board);
Vec3 GorbPhysicsToBoard(Vec3 physics);
// A tumbling triple sphere at the board position, rolled and thrown up as candy is; its id.
DataId GorbThrowBody(Vec3 boardPosition, float centreRadius, float endRadius);
void GorbFollowBody(GameObject* pObject);       // the object takes the body's place, kept in reach
void DrawRigidBodySprite(const RigidBody* pBody, XAsset* pTexture);   // the texture turned with the body

// The dispatch rows of items and item boxes.
void GorbInit(GameObject* pItem);
void GorbUpdate(GameObject* pItem);
void GorbDraw(GameObject* pItem, int pass);
void GorbBoxInit(GameObject* pBox);
void GorbBoxUpdate(GameObject* pBox);
void GorbBoxDraw(GameObject* pBox, int pass);
