// The leaf monster: a swirling pile of a hundred leaves with eyes, summoned by the sleeping
// wizard, whose attack lands the moment it starts.
#pragma once

struct GameObject;

constexpr int GOSTATE_LEAF_ATTACK = 41;
constexpr int LEAF_COUNT = 100;
constexpr int LEAF_TABLE_SIZE = 100;
constexpr int LEAF_ATTACK_STEPS = 100;

// The fixed spread the pile is drawn from, read cyclically.
float LeafRandom(int index);

void LeafMonsterInit(GameObject* pLeaf);
void LeafMonsterUpdate(GameObject* pLeaf);
bool LeafMonsterActionStart(GameObject* pLeaf);
void LeafMonsterDraw(GameObject* pLeaf, int pass);
