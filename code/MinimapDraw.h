// The quest minimap on screen: full screen, where the next place is picked by clicking it, and a
// small panel in a corner of the Board during a run. Both are one drawing under a 2-D transform;
// map coordinates are screen pixels on the full-screen map.
#pragma once

#include "math/Mat3.h"
#include "math/Rect.h"

struct Minimap2;
struct MinimapLocation;
struct XAsset;

constexpr float MINIMAP_HIT_SIZE = 32.0f;           // the clickable square about a place

// While the run is paused every place is; otherwise seen places, and visited ones only when they
// are the town of a fixed map.
bool MinimapLocationIsClickable(const MinimapLocation* pLocation);
// The first clickable location whose square holds the point, edges included (map coordinates).
bool Minimap2HitTest(const Minimap2* pMap, Vec2 point, int* pLocationIndex);

// The dot of a reveal state; the kind does not change it.
XAsset* GetEncounterButtonImage(int kind, int revealState);
// The picture beside a place and its scale; null for path places and for a boss without one.
XAsset* MinimapLocationIcon(const MinimapLocation* pLocation, float* pScale);

// The map's background, paths, places (never the town) and the party at partyLocation (0: no
// party icon), all through the matrix; withParticles adds a glow to each clickable place.
void Minimap2DrawMatrix(const Mat3& matrix, const Minimap2* pMap, int partyLocation, bool withParticles);
void Minimap2DrawFullscreen(const Minimap2* pMap, int partyLocation);
// The small panel: a tenth of the map, bottom centre of the screen 26 pixels in.
RectF MinimapPanelRect();
void DrawSmallMinimap(const Minimap2* pMap, int partyLocation);
