// World quests, the map places that offer them and the boss definitions shown with them.
#pragma once

#include "core/XString.h"

#include <cstdint>

struct WorldQuest;
struct XAsset;

constexpr int MAP_PLACE_COUNT = 5;
constexpr int MAP_PLACE_PAGE_WORLD = 2;         // the whole-map page
constexpr int MAP_PLACE_KIND_HOME = 1;          // a way back to the hub
constexpr int MAP_PLACE_KIND_GROUP = 2;         // opens a page of places
constexpr int MAP_PLACE_KIND_QUEST = 3;
constexpr int MAP_PLACE_WOODS = 4;
constexpr int MAP_PLACE_CAVES = 5;
constexpr int MAP_PLACE_LAKE = 7;
constexpr int MAP_PLACE_TOWER = 8;
constexpr int MAP_PLACE_MARKER_CAVES = 3;
constexpr int MAP_PLACE_MARKER_FIELDS = 4;
constexpr int MAP_PLACE_MARKER_CASTLE = 7;
constexpr int WORLD_QUEST_TOWER_LEVEL = 10;
constexpr int WORLD_QUEST_KIND_ORDINARY = 20;
constexpr int WORLD_QUEST_KIND_TOWER = 21;
constexpr int BOSS_DEF_MAX_LINES = 16;          // ability and quote lists, each null-terminated

struct MapPlace
{
    int32_t mId;
    int32_t mPage;
    int32_t mKind;                              // MAP_PLACE_KIND_*
    int32_t mMarkerKind;                        // picks the icon
    XAsset** mpOverlayImage;                    // null: none
    float mX;
    float mY;
    const char* mName;
};

struct BossDef
{
    int32_t mMonsterType;
    XAsset** mpPortrait;                        // the asset handle of the portrait
    const char* mName;
    const char* mTitle;
    const char* mAbilities[BOSS_DEF_MAX_LINES];
    const char* mQuote[BOSS_DEF_MAX_LINES];
    int32_t mVariant;
};

const MapPlace* MapPlaceGetByIndex(int index);  // 0..MAP_PLACE_COUNT-1, in table order
const MapPlace* GetMapPlace(int id);            // asserts when the id is not in the table
const MapPlace* FindMapPlace(int id);           // null when the id is not in the table
void PlayerUnlockMapPlaces();                   // Woods, Caves and Lake

// The bosses a quest rolls from, equally likely (a type listed twice counts twice): for a first
// quest, or for any after it. The count.
int WorldQuestGetBossChoices(bool firstQuest, const int32_t** ppTypes);

bool BossDefExists(int bossType);               // a boss definition has that monster type
// The first row of that monster type; the variant is not compared. Asserts when there is none.
const BossDef* BossDefGet(int bossType, int variant);
XString BossDefGetName(int bossType, int variant);
XString BossDefGetTitle(int bossType, int variant);
XAsset* BossDefGetImage(int bossType, int variant);   // null when there is no boss definition

// Quests of gPlayer. A quest is active while its state is not QS_NONE.
WorldQuest* WorldQuestAtMapPlace(int placeId);  // null: none
WorldQuest* WorldQuestGetByIndex(int index);    // by mIndex; null: none
bool WorldQuestOffersReward(int rewardType);
int WorldQuestGetRunType(const WorldQuest* pQuest);
XAsset* WorldQuestGetBossImage(const WorldQuest* pQuest);
XString WorldQuestGetBossName(const WorldQuest* pQuest);
XString WorldQuestGetBossTitle(const WorldQuest* pQuest);
const char* const* WorldQuestGetBossAbilities(const WorldQuest* pQuest, int* pCount);
const char* const* WorldQuestGetBossQuote(const WorldQuest* pQuest, int* pCount);
int WorldQuestGetMinimapDifficulty(const WorldQuest* pQuest);   // 2 easy .. 0 hard
