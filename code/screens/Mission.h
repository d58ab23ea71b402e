// Missions ("Quests" to the player): three current goals with progress hooks that count only in
// league play.
#pragma once

struct GameObject;

void MissionOnObjectKilled(const GameObject* pObject);
void MissionOnKnightSpecial(const GameObject* pKnight);
void MissionOnRunEnd();
void MissionOnCandyMissed();
void MissionOnRoomExit();
void MissionOnCandyCollected(int amount);
void MissionOnAdventureStart();
