// World quests and the boss definitions shown with them.
#pragma once

#include "core/XString.h"

struct WorldQuest;
struct XAsset;

bool BossDefExists(int bossType);                   // a boss definition has that monster type
XString BossDefGetName(int bossType, int subtype);
XString BossDefGetTitle(int bossType, int subtype);
XAsset* BossDefGetImage(int bossType, int variant);   // null when there is no boss definition
int WorldQuestGetMinimapDifficulty(const WorldQuest* pQuest);
