// The Board's projection and combat grid: how world positions become screen positions, how
// rooms are placed in the world, and the integer cells of combat with their conversions. The
// numbers are exact requirements: drawing, picking and spawning rely on them.
#pragma once

#include "code/objects/CombatPlace.h"
#include "math/Rect.h"
#include "math/Vector.h"

struct RoomInstance;

constexpr Vec3I ROOM_PLACE_DIMS = {7, 5, 9};                 // combat places per room
constexpr Vec3 COMBAT_PLACE_SPACING = {192.0f, 176.0f, 282.0f};
constexpr Vec3 COMBAT_PLACE_ORIGIN = {434.0f, 0.0f, -1186.0f};
// While the current room has this background (the walk home), rows lie closer and further back.
constexpr int BACKGROUND_WALK_HOME = 17;
constexpr Vec3 COMBAT_PLACE_SPACING_WALK_HOME = {192.0f, 176.0f, 126.0f};
constexpr Vec3 COMBAT_PLACE_ORIGIN_WALK_HOME = {434.0f, 0.0f, -1406.0f};

// Both variants follow the Board's current room, whichever room a caller converts for.
Vec3 CombatPlaceGetOrigin();
Vec3 CombatPlaceGetSpacing();
Vec3I RoomGetPlaceDims();
Vec3 RoomGetWorldSize();
Vec3 RoomGetWorldOrigin(const RoomInstance* pRoom);
CombatPlace RoomLocalToCombatPlace(Vec3I local, const RoomInstance* pRoom);
Vec3 CombatCoordToWorld(Vec3 coord);                       // the coordinate may be fractional
Vec3 RoomCombatCoordToWorld(Vec3 coord, const RoomInstance* pRoom);
Vec3 CombatPlaceToWorld(CombatPlace place);
CombatPlace WorldToCombatPlace(Vec3 position);              // the nearest place
RectF GetScreenRect();                                      // the application window in virtual pixels
