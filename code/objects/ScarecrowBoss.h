// The scripted scarecrow boss fight: the sleeping wizard's intro, three phases chosen by its
// health, haybales dropped in front of it and its crow circling and diving at a knight, each a
// registered interaction class; the player taps haybales to break them and the crow to send it
// back.
#pragma once

#include "app/Interaction.h"
#include "core/DataArray.h"
#include "math/Vector.h"

#include <cstdint>

struct GameObject;
struct RoomLayout;

// The registered classes.
enum ScarecrowInteractionId
{
    SCARECROW_BOSS_ID = 12,
    SCARECROW_BOSS_INTRO_ID = 13,
    SCARECROW_BOSS_FIGHT_ID = 14,
    SCARECROW_PHASE1_ID = 16,
    SCARECROW_PHASE2_ID = 17,
    SCARECROW_SPAWN_TORNADO_ID = 18,
    SCARECROW_PHASE3_ID = 19,
    HAYBALE_ACTION_ID = 20,
    CROW_AI_ID = 21,
    MOVE_TO_ACTION_ID = 22,
    MOVE_TO_TARGET_ACTION_ID = 23,
    RETICLE_PARTICLE_ID = 24
};

constexpr int SCARECROW_HEALTH = 3072;
constexpr int HAYBALES_PER_ACTION = 2;

// The crow's steps.
enum CrowStep
{
    CROW_PERCHED = 0,
    CROW_TAKE_OFF = 1,
    CROW_CIRCLE = 2,
    CROW_DIVE = 3,
    CROW_DIVE_DONE = 4,
    CROW_PULL_UP = 5,
    CROW_TAPPED = 6
};

// The boss's two actions, dealt so that every two hold one of each.
constexpr int SCARECROW_ACTION_HAYBALES = 0;
constexpr int SCARECROW_ACTION_CROW = 1;
struct ScarecrowActionDeck
{
    int mActions[2];
    int mIndex;            // the next to deal; at 0 or 2 the deck is shuffled afresh
};
int ScarecrowBossFightNextAction(ScarecrowActionDeck* pDeck);

// The fight: the crow's AI, and the phase the boss's health has reached.
class ScarecrowBossFight : public Interaction
{
public:
    ScarecrowBossFight(DataId bossId, DataId crowId);
    DataId mBossId;
    DataId mCrowId;
    InteractionHandle mCrowAI;
    InteractionHandle mPhase;     // its registered id tells the phase
    ScarecrowActionDeck mDeck;
    int mLastThreshold;           // the lowest health percent that started a phase
};

class CrowAI : public Interaction
{
public:
    CrowAI(DataId bossId, DataId crowId);
    DataId mBossId;
    DataId mCrowId;
    InteractionHandle mReticle;
    uint8_t mGo;                  // the fight sent the crow
    Vec3 mDiveStart;
    InteractionHandle mMove;      // the move it waits on; 0 none
};

// Called when the boss room is set up.
void ScarecrowBossSpawn(const RoomLayout* pRoom, uint32_t roomInstanceId);
CrowAI* CrowAIGet(const GameObject* pCrow);     // asserts that it lives
void CrowClick(GameObject* pCrow);
void HaybaleClick(GameObject* pHaybale);
