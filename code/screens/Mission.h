// Missions ("Quests" to the player): three current goals with progress hooks that count only in
// league play.
#pragma once

#include <cstdint>

struct GameObject;
struct Mission;

// Mission types (Mission::mType); 0 is none.
enum MissionType : int32_t
{
    MISSION_DEFEAT_SKELETONS = 1,
    MISSION_SKELETONS_IN_ONE_LEVEL = 2,
    MISSION_FINISH_AT_ONE_HEART = 3,
    MISSION_CANDY_IN_ONE_LEVEL = 4,
    MISSION_COLLECT_CANDY = 5,
    MISSION_TWO_CLEAN_ROOMS = 6,
    MISSION_COLLECT_DIAMOND = 7,
    MISSION_COMPLETE_LEVEL_5 = 8,
    MISSION_DEFEAT_SKELETON_KING = 9,
    MISSION_DEFEAT_OGRE = 10,
    MISSION_DEFEAT_WIZARD_ORC = 11,
    MISSION_NO_BAT_SWING = 12,
    MISSION_START_ADVENTURES = 13,
};
constexpr int MISSION_TYPE_COUNT = 13;

// Mission states (Mission::mState).
constexpr int32_t MISSION_STATE_ACTIVE = 1;
constexpr int32_t MISSION_STATE_COMPLETED = 2;      // not yet shown
constexpr int32_t MISSION_STATE_SHOWN = 3;          // waiting to be replaced

// One row of the mission table.
struct MissionData
{
    int32_t mType;
    const char* mText;          // {COUNT} and {TOTAL} are filled in by the mission panel
    int32_t mTotal;
    int32_t mIconKind;
};

const MissionData* MissionDataGet(int type);        // types 1..13

// Active missions of gPlayer (a type and state 1), in order after pMission (null: from the
// first); always null while the Board is not in league play.
Mission* MissionGetNextActive(Mission* pMission);
Mission* MissionGetFirstActive();
bool MissionIsActive(int type);                     // one of the three has the type, in any state
bool MissionAnyNotActive();
void MissionLoadNew(int missionIndex);              // a type none of the three has now
bool MissionAllKnightsAtOneHeart();

// Progress hooks.
void MissionOnObjectKilled(const GameObject* pObject);
void MissionOnKnightSpecial(const GameObject* pKnight);
void MissionOnRunEnd();
void MissionOnCandyMissed();
void MissionOnRoomExit();
void MissionOnCandyCollected(int amount);
void MissionOnAdventureStart();
