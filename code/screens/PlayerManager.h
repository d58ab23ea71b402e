// The profile list: every profile file of the save folder held in memory, and saving.
#pragma once

#include <cstdint>

struct Player;

constexpr int MAX_PLAYERS = 8;

class PlayerManager
{
public:
    PlayerManager();
    ~PlayerManager();                               // deletes every profile it holds

    void LoadAllPlayers();
    void AddPlayer(const char* name);               // creates, initialises, saves and appends one
    bool SavePlayerFile(Player* pPlayer);           // false, with a message, when the file is unchanged

    int32_t mNumPlayers = 0;
    Player* mPlayers[MAX_PLAYERS] = {};             // from mNumPlayers on null
    int32_t mLastFileNumber = 0;
};

extern PlayerManager* gPlayerManager;   // made by the game's start-up, freed at its shutdown
