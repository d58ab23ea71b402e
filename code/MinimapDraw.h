// The quest minimap on screen: full screen for picking the next place, and a small panel.
#pragma once

#include "math/Vector.h"

struct Minimap2;

// The first clickable location whose 32 × 32 square holds the point (map coordinates).
bool Minimap2HitTest(const Minimap2* pMap, Vec2 point, int* pLocationIndex);
void Minimap2DrawFullscreen(const Minimap2* pMap, int partyLocation);   // 0: no party icon
