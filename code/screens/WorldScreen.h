// The world map: five places, each offering a quest whose minimap picks where the run starts.
// The map makes, replaces and ages the quests of gPlayer, and owns the glows of its open places.
#pragma once

#include "WorldQuest.h"

#include "app/UIButton.h"
#include "core/DataArray.h"
#include "math/Vector.h"

#include <cstdint>

struct InputData;
struct WorldQuest;

constexpr int WORLD_PLACE_IDS = 9;              // place ids 0..8
constexpr int WORLD_HOVER_NONE = 0;
constexpr int WORLD_HOVER_PLACE = 1;
constexpr int WORLD_HOVER_LOCATION = 2;         // a location of the selected quest's minimap
constexpr int WORLD_NEW_QUEST_BLINK_STEPS = 220;

struct WorldHover
{
    int32_t mKind;                              // WORLD_HOVER_*
    int32_t mValue;                             // place id or minimap location
};

struct WorldScreen
{
    WorldScreen();
    ~WorldScreen();

    void Init();
    void Open();
    void Close();                               // also drops the place glows
    void SetPage(int page);
    void Update();                              // once per step while visible
    bool HandleInput(const InputData& event);
    void Draw();

    bool IsMapPlaceVisible(int page, int id) const;
    bool IsMapPlaceOpen(int id) const;

    void GenerateQuest(WorldQuest* pQuest, int placeId);
    void RegenerateQuest(WorldQuest* pQuest);
    void AddQuestAtMapPlace(const MapPlace* pPlace);
    void RefreshQuests();
    void RegenerateAllQuests();                 // every visible place's quest made anew
    int GetNextQuestLevel() const;
    int PickQuestReward(int level) const;

    void SelectMapPlace(int id);
    WorldHover HitTest(Vec2 point) const;
    void ClickAt(Vec2 point);
    void StartAdventureAtMapPlace(const MapPlace* pPlace);
    void StartAdventureAtRunInMapPlace(const MapPlace* pPlace, int locationIndex);

    // Parts of the update and drawing.
    void UpdatePlaceParticles();
    bool HandleDeveloperKey(int key);
    void DrawPlace(const MapPlace* pPlace, Vec2 offset);
    void DrawQuestMarker(const MapPlace* pPlace, Vec2 point, bool hovered);
    void DrawGroupPage();

    uint8_t mVisible = 0;
    UIButton mBackHomeButton;                   // kept hidden
    UIButton mCloseButton;                      // kept hidden
    UIButton mHomeButton;
    UIButton mMapButton;                        // shown while a quest's minimap is
    int32_t mFrame = 0;                         // steps since opening
    WorldHover mHover = {};
    int32_t mPage = MAP_PLACE_PAGE_WORLD;
    uint8_t mShowCursorMarker = 0;              // developer
    uint8_t mUnlockAll = 0;                     // developer
    DataId mPlaceParticles[WORLD_PLACE_IDS] = {};   // the open glow of each place id
    uint8_t mNewQuest[WORLD_PLACE_IDS] = {};    // the place got a new quest
    int32_t mSelectedQuestPlace = 0;            // 0: no quest minimap shown
};

// Makes the quest the last-run one, ages the quests and starts the run at that location.
void StartAdventureAtQuestLocation(WorldQuest* pQuest, int locationIndex);
