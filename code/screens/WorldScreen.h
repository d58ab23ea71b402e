// The world map: five places, each offering a quest whose minimap picks where the run starts.
#pragma once

#include <cstdint>

struct InputData;
struct WorldQuest;

struct WorldScreen
{
    WorldScreen();
    ~WorldScreen();

    void Init();
    void Update();
    bool HandleInput(const InputData& event);
    void Draw();

    uint8_t mVisible = 0;
};

// Makes the quest the last-run one, ages the quests and starts the run at that location.
void StartAdventureAtQuestLocation(WorldQuest* pQuest, int locationIndex);
