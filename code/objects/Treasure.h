// Chests, spawners and treasure props.
#pragma once

struct GameObject;

GameObject* CandyEggSpawnFromObject(GameObject* pSource);
void CandyEggBreak(GameObject* pEgg);          // spills 2 or 3 candies and removes the egg
