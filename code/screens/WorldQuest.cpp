#include "WorldQuest.h"

#include "code/objects/GameObject.h"

// The monster types of the boss definitions; a quest's boss is always one of them.
static const int32_t sBossDefTypes[] = {
    GO_SKELETON_SHIELD, GO_STAR_WUBBET, GO_BAT_GUY,    GO_ORC_AXE,     GO_ORC_WITCH, GO_SKELETON_KING,
    GO_ORC_WIZARD,      GO_BUNNY,       GO_SCARECROW,  GO_OGRE,        GO_SWALLIGATOR, GO_OOZE,
    GO_OOZE_POISON,     GO_ORC_ARMOR,   GO_PUNCHING_BAG, GO_TURTLE,
};

bool BossDefExists(int bossType)
{
    for (int32_t type : sBossDefTypes)
    {
        if (type == bossType)
            return true;
    }
    return false;
}

// The rest of the boss definitions is not built yet: no name, no title, no image.
XString BossDefGetName(int, int) { return XString(); }
XString BossDefGetTitle(int, int) { return XString(); }
XAsset* BossDefGetImage(int, int) { return nullptr; }
int WorldQuestGetMinimapDifficulty(const WorldQuest*) { return 0; }
