// Dropped items and pickups: launching an item onto the ground, collecting it and banking it.
#pragma once

struct GameObject;
struct GorbItem;

GameObject* GorbLaunchFromObject(const GorbItem* pItem, GameObject* pSource);   // the item object
bool PlayerCanGatherHerbs();                   // the herb bag was bought
void PlayerGainHerb(int herbType);
