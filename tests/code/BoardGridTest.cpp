/*
 * Checks the conversions between combat places, world positions and the screen, with expected
 * numbers worked out by hand. The fixture builds a board with a fixed depth factor, and the tests
 * add bare room instances straight to its pool. Most grid functions take no board or room
 * argument, so a test has to set mCurrentRoomID before calling them. Place, row and room sizes
 * follow from that room's background, which is why several tests switch it and compare again.
 */
#include "code/Board.h"
#include "code/BoardGrid.h"

#include "support/GameFixture.h"

#include <gtest/gtest.h>

namespace
{

class BoardGridTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        mpBoard = MakeBoard();
        // At 0.5 each unit of depth lifts a point half a pixel, so a world z of 200 takes 100 off
        // screen y. The expected screen positions in this file depend on it.
        mpBoard->mDepthFactor = 0.5f;
    }

    // A room at that position in rooms, with that background.
    uint32_t AddRoom(Vec3I position, int background)
    {
        // Only position and background are filled in, and the room does not become current.
        // Callers keep the id and assign mCurrentRoomID themselves.
        RoomInstance* pRoom = DataArrayAlloc(&mpBoard->mRoomInstances);
        pRoom->mPosition = position;
        pRoom->mBackground = background;
        return DataArrayGetId(pRoom);
    }

    Vec3 Project(Vec3 world)
    {
        Mat4 m = mpBoard->GetWorldToScreenMatrix();
        Vec3 screen;
        Mat4TransformPoint(&screen, m, world);
        return screen;
    }

    Board* mpBoard = nullptr;
};

// The expected values follow camera first, then depth, then zoom about (512, 384). With the camera
// at (-40, 10, 0), the point (100, -50, 200) lands at x = 100 - 40 = 60 and y = -50 + 10 - 100 =
// -140. At zoom 2, x = 612 is 100 right of the centre and moves to 512 + 200 = 712.
TEST_F(BoardGridTest, ProjectionMovesDepthUpAndFollowsTheCamera)
{
    struct Case
    {
        const char* label;
        Vec3 camera;
        float zoom;
        Vec3 world;
        Vec2 screen;
    } cases[] = {
        {"no camera", {0, 0, 0}, 1.0f, {100, -50, 200}, {100, -150}},
        {"camera moved", {-40, 10, 0}, 1.0f, {100, -50, 200}, {60, -140}},
        {"zoom keeps the centre", {30, -20, 5}, 2.0f, {512 - 30, 384 + 20, -5}, {512, 384}},
        {"zoom about the centre", {0, 0, 0}, 2.0f, {612, 384, 0}, {712, 384}},
        {"camera depth lifts the scene", {0, 0, 100}, 1.0f, {0, 0, 0}, {0, -50}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        mpBoard->mCamera = c.camera;
        mpBoard->mZoom = c.zoom;
        Vec3 screen = Project(c.world);
        EXPECT_FLOAT_EQ(screen.x, c.screen.x);
        EXPECT_FLOAT_EQ(screen.y, c.screen.y);
        EXPECT_FLOAT_EQ(screen.z, 0.0f);
    }
}

// The 2-D form is exact on z = 0 and keeps the camera's depth in its translation.
TEST_F(BoardGridTest, TwoDimensionalFormAgreesOnTheGround)
{
    // The camera has a depth of 30 here, so the two forms agree only if the 2-D matrix also
    // carries the 15 pixel lift that depth gives.
    mpBoard->mCamera = Vec3{-40, 10, 30};
    mpBoard->mZoom = 1.5f;
    Mat3 m = mpBoard->GetWorldToScreen2D();
    Vec2 flat = Mat3TransformPoint2D(m, Vec2{250, -80});
    Vec3 full = Project(Vec3{250, -80, 0});
    EXPECT_FLOAT_EQ(flat.x, full.x);
    EXPECT_FLOAT_EQ(flat.y, full.y);
}

// An ordinary room starts its grid at (434, 0, -1186) with steps of 192, 176 and 282, so column 1,
// row 2 is at x = 434 + 192 = 626 and z = -1186 + 564 = -622. A walk home room starts at z = -1406
// and has rows 126 apart, giving -1406 + 252 = -1154. Level -1 is above the ground because y grows
// downwards.
TEST_F(BoardGridTest, CombatPlacesSitOnTheGrid)
{
    EXPECT_EQ(RoomGetPlaceDims(), (Vec3I{7, 5, 9}));
    struct Case
    {
        const char* label;
        int background;
        CombatPlace place;
        Vec3 world;
    } cases[] = {
        {"origin", 2, CombatPlaceMake(0, 0, 0), {434, 0, -1186}},
        {"column 1, row 2", 2, CombatPlaceMake(1, 0, 2), {626, 0, -622}},
        {"one level up", 2, CombatPlaceMake(0, -1, 0), {434, -176, -1186}},
        {"walk home origin", BACKGROUND_WALK_HOME, CombatPlaceMake(0, 0, 0), {434, 0, -1406}},
        {"walk home rows", BACKGROUND_WALK_HOME, CombatPlaceMake(1, 0, 2), {626, 0, -1154}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // The room must be current before converting, as its background picks the row spacing and
        // the grid's start.
        mpBoard->mCurrentRoomID = AddRoom(Vec3I{0, 0, 0}, c.background);
        Vec3 world = CombatPlaceToWorld(c.place);
        EXPECT_EQ(world, c.world);
        EXPECT_TRUE(CombatPlaceEquals(WorldToCombatPlace(world), c.place));
    }
}

// Half a step is 96 across and 141 in depth, and exactly half already counts as the next place in
// either direction. Height rounds towards positive y instead: -100 / 176 is about -0.57 and gives
// 0, -200 / 176 is about -1.14 and gives -1, and 10 / 176 gives 1.
TEST_F(BoardGridTest, WorldToPlaceRoundsHalvesAwayFromTheOriginAndHeightUp)
{
    struct Case
    {
        const char* label;
        Vec3 world;
        Vec3I place;
    } cases[] = {
        {"half a column right", {434 + 96, 0, -1186}, {1, 0, 0}},
        {"just under half right", {434 + 95.9f, 0, -1186}, {0, 0, 0}},
        {"half a column left", {434 - 96, 0, -1186}, {-1, 0, 0}},
        {"just under half left", {434 - 95.9f, 0, -1186}, {0, 0, 0}},
        {"half a row back", {434, 0, -1186 + 141}, {0, 0, 1}},
        {"half a row forward", {434, 0, -1186 - 141}, {0, 0, -1}},
        {"100 above the ground", {434, -100, -1186}, {0, 0, 0}},
        {"200 above the ground", {434, -200, -1186}, {0, -1, 0}},
        {"below the ground", {434, 10, -1186}, {0, 1, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(WorldToCombatPlace(c.world).mCoord, c.place);
    }
}

// Sizes follow the current room only: another room's conversions change with it.
TEST_F(BoardGridTest, WalkHomeRoomChangesEveryRoomsSize)
{
    uint32_t fields = AddRoom(Vec3I{0, 0, 0}, 2);
    uint32_t second = AddRoom(Vec3I{1, 0, 0}, 2);
    uint32_t walkHome = AddRoom(Vec3I{2, 0, 0}, BACKGROUND_WALK_HOME);
    mpBoard->mCurrentRoomID = fields;
    // The size is the place count times the spacing: 7 * 192, 5 * 176 and 9 * 282. With walk home
    // rows the depth becomes 9 * 126 = 1134.
    EXPECT_EQ(RoomGetWorldSize(), (Vec3{1344, 880, 2538}));
    EXPECT_EQ(mpBoard->GetRoomWorldOrigin(second), (Vec3{1344, 0, 0}));
    mpBoard->mCurrentRoomID = walkHome;
    EXPECT_EQ(RoomGetWorldSize(), (Vec3{1344, 880, 1134}));
    EXPECT_EQ(CombatPlaceGetSpacing(), (Vec3{192, 176, 126}));
    EXPECT_EQ(mpBoard->GetRoomWorldOrigin(walkHome), (Vec3{2688, 0, 0}));
    // Going back to an ordinary room restores the full depth, so the size is not left over from
    // the walk home room.
    mpBoard->mCurrentRoomID = second;
    EXPECT_EQ(RoomGetWorldSize(), (Vec3{1344, 880, 2538}));
}

TEST_F(BoardGridTest, RoomsLieSideBySide)
{
    uint32_t third = AddRoom(Vec3I{2, 0, 0}, 2);
    mpBoard->mCurrentRoomID = AddRoom(Vec3I{0, 0, 0}, 2);
    const RoomInstance* pThird = mpBoard->GetRoomInstance(third);
    EXPECT_EQ(mpBoard->GetRoomOrigin2D(third), (Vec2{2688, 0}));
    EXPECT_EQ(mpBoard->GetRoomSize2D(), (Vec2{1344, 880}));
    // Rooms are 7 columns wide, so local column 1 of the room at position 2 is column 2 * 7 + 1 =
    // 15 on the shared grid.
    EXPECT_EQ(RoomLocalToCombatPlace(Vec3I{1, 0, 2}, pThird).mCoord, (Vec3I{15, 0, 2}));
    EXPECT_EQ(RoomCombatCoordToWorld(Vec3{0, 0, 1}, pThird), (Vec3{2688 + 434, 0, -1186 + 282}));
    // Coordinates may be fractional: half a column adds 96, without rounding to a place.
    EXPECT_EQ(CombatCoordToWorld(Vec3{0.5f, 0, 0}), (Vec3{434 + 96, 0, -1186}));
}

TEST_F(BoardGridTest, ScreenRectIsTheApplicationWindow)
{
    RectF rect = GetScreenRect();
    EXPECT_EQ(rect.x0, 0.0f);
    EXPECT_EQ(rect.y0, 0.0f);
    EXPECT_EQ(rect.x1, 1024.0f);
    EXPECT_EQ(rect.y1, 768.0f);
    EXPECT_EQ(mpBoard->GetZoom(), 1.0f);
}

}   // namespace
