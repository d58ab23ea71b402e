#include "WorldQuest.h"

// The boss definitions are not built yet: no name, no title, no image.
XString BossDefGetName(int, int) { return XString(); }
XString BossDefGetTitle(int, int) { return XString(); }
XAsset* BossDefGetImage(int, int) { return nullptr; }
int WorldQuestGetMinimapDifficulty(const WorldQuest*) { return 0; }
