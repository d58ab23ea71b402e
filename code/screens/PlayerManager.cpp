#include "PlayerManager.h"

PlayerManager* gPlayerManager = nullptr;

// Profiles and their files are not built yet: the list stays empty and nothing is saved.
PlayerManager::PlayerManager() {}
PlayerManager::~PlayerManager() {}
void PlayerManager::LoadAllPlayers() {}
void PlayerManager::AddPlayer(const char*) {}
bool PlayerManager::SavePlayerFile(Player*) { return false; }
