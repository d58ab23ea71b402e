// Dropped items and pickups: launching an item onto the ground, collecting it and banking it.
#pragma once

struct GameObject;
struct GorbItem;

// The item object flies from the source's ground position onto the ground of its room.
void GorbLaunchFromObject(GameObject* pItem, GameObject* pSource);
bool PlayerCanGatherHerbs();                   // the herb bag was bought
void PlayerGainHerb(int herbType);
