/*
 * Converts between combat cells, room-local coordinates and world positions, and builds the
 * matrices that take world positions to the screen. Conversions to and from world positions read
 * their origin and spacing from the Board's current room at the time of the call, so a world
 * position kept across a change into or out of the walk home no longer matches its cell. Camera
 * and zoom enter only in the Board's matrices.
 */
#include "BoardGrid.h"

#include "Board.h"
#include "app/AppInterface.h"
#include "math/Mat3.h"
#include "math/Mat4.h"
#include "math/Scalar.h"

static bool sGridIsWalkHome()
{
    // Without a Board or a current room the ordinary grid applies; the background is asked for
    // only once both exist.
    return gBoard != nullptr && gBoard->mCurrentRoomID != ROOMINSTANCEID_NONE &&
           gBoard->GetRoomBackground(gBoard->mCurrentRoomID) == BACKGROUND_WALK_HOME;
}

Vec3 CombatPlaceGetOrigin()
{
    return sGridIsWalkHome() ? COMBAT_PLACE_ORIGIN_WALK_HOME : COMBAT_PLACE_ORIGIN;
}

Vec3 CombatPlaceGetSpacing()
{
    return sGridIsWalkHome() ? COMBAT_PLACE_SPACING_WALK_HOME : COMBAT_PLACE_SPACING;
}

Vec3I RoomGetPlaceDims()
{
    return ROOM_PLACE_DIMS;
}

Vec3 RoomGetWorldSize()
{
    return Vec3FromVec3I(RoomGetPlaceDims()) * CombatPlaceGetSpacing();
}

Vec3 RoomGetWorldOrigin(const RoomInstance* pRoom)
{
    return RoomGetWorldSize() * Vec3FromVec3I(pRoom->mPosition);
}

CombatPlace RoomLocalToCombatPlace(Vec3I local, const RoomInstance* pRoom)
{
    // Rooms are 7 places wide, so a room at position (1, 0, 0) turns local (2, 0, 3) into (9, 0,
    // 3).
    return CombatPlace{pRoom->mPosition * RoomGetPlaceDims() + local};
}

Vec3 CombatCoordToWorld(Vec3 coord)
{
    return CombatPlaceGetOrigin() + CombatPlaceGetSpacing() * coord;
}

Vec3 RoomCombatCoordToWorld(Vec3 coord, const RoomInstance* pRoom)
{
    return RoomGetWorldOrigin(pRoom) + CombatCoordToWorld(coord);
}

Vec3 CombatPlaceToWorld(CombatPlace place)
{
    return CombatCoordToWorld(Vec3FromVec3I(place.mCoord));
}

// Halves go away from zero.
static int sGridRoundColumn(float q)
{
    return q < 0.0f ? TruncToInt(q - 0.5f) : TruncToInt(q + 0.5f);
}

CombatPlace WorldToCombatPlace(Vec3 position)
{
    Vec3 q = (position - CombatPlaceGetOrigin()) / CombatPlaceGetSpacing();
    // Columns and rows go to the nearest place, but height is rounded up: y = 10 gives 10 / 176
    // and so level 1, while y = -10 gives level 0.
    return CombatPlaceMake(sGridRoundColumn(q.x), CeilToInt(q.y), sGridRoundColumn(q.z));
}

RectF GetScreenRect()
{
    return RectF{0.0f, 0.0f, (float)gAppInterface->mWidth, (float)gAppInterface->mHeight};
}

// ---- The Board's projection ----

Vec3 Board::GetRoomWorldOrigin(uint32_t roomId)
{
    return RoomGetWorldOrigin(GetRoomInstance(roomId));
}

Vec2 Board::GetRoomSize2D()
{
    Vec3 size = RoomGetWorldSize();
    return Vec2{size.x, size.y};
}

Vec2 Board::GetRoomOrigin2D(uint32_t roomId)
{
    Vec2 size = GetRoomSize2D();
    Vec3I position = GetRoomInstance(roomId)->mPosition;
    return Vec2{size.x * (float)position.x, size.y * (float)position.z};
}

float Board::GetZoom()
{
    return mZoom;
}

// O · P · T: the camera's translation, a zoom about the screen centre, then the oblique step
// that moves y up by depth times z and flattens z.
Mat4 Board::GetWorldToScreenMatrix()
{
    float halfW = mWidth * 0.5f;
    float halfH = mHeight * 0.5f;
    Mat4 t;
    Mat4FromTranslation(&t, Vec3{mCamera.x - halfW, mCamera.y - halfH, mCamera.z});
    Mat4 p;
    Mat4Set(&p, mZoom, 0.0f, 0.0f, halfW, 0.0f, mZoom, 0.0f, halfH, 0.0f, 0.0f, mZoom, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    Mat4 o;
    Mat4Set(&o, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, -mDepthFactor, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    Mat4 pt;
    Mat4Multiply(&pt, p, t);
    Mat4 result;
    // The order matters: screen x comes out as zoom * (x + camera.x - halfW) + halfW, and depth is
    // already zoomed when the oblique step takes it off y.
    Mat4Multiply(&result, o, pt);
    return result;
}

// Exact for points on z = 0; the camera's depth still enters through m24.
Mat3 Board::GetWorldToScreen2D()
{
    Mat4 m = GetWorldToScreenMatrix();
    return Mat3{m.m11, m.m12, m.m14, m.m21, m.m22, m.m24, 0.0f, 0.0f, 1.0f};
}
