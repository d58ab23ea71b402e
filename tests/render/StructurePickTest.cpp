#include "StructureFixture.h"

#include "app/GameState.h"
#include "core/XCrc.h"
#include "core/XMemory.h"
#include "data/Definition.h"
#include "data/StructureSchema.h"
#include "math/OrientedBox.h"
#include "render/Camera.h"
#include "render/Renderer.h"
#include "render/StructurePick.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{

constexpr float kPi = 3.14159265f;

Quat AboutY(float angle)
{
    return Quat{0.0f, std::sin(angle / 2), 0.0f, std::cos(angle / 2)};
}

Quat AboutZ(float angle)
{
    return Quat{0.0f, 0.0f, std::sin(angle / 2), std::cos(angle / 2)};
}

Ray Down(float x, float y, float fromZ = 5.0f)
{
    return Ray{{x, y, fromZ}, {0.0f, 0.0f, -1.0f}};
}

TEST(OrientedBox, TakesTheTransformsTurnPlaceAndScale)
{
    RigidTransform transform = {2.0f, AboutY(kPi / 2), {10, 0, 0}};
    OrientedBox box;
    OrientedBoxFromRigidTransform(&box, transform, BBox{{1, 0, 0}, {2, 1, 3}});
    // p0 (1, 0, 0) scaled to (2, 0, 0), turned a quarter about y to (0, 0, -2), then moved.
    EXPECT_TRUE(TestNear(box.corner, Vec3{10, 0, -2}));
    EXPECT_TRUE(TestNear(box.size, Vec3{2, 2, 6}));
    EXPECT_EQ(box.rotation.y, transform.rotation.y);
}

TEST(OrientedBox, RaysMeetTheTurnedBox)
{
    // A unit cube turned 45 degrees about y: its corner (0, 0, 0) at the origin, its far corner
    // (1, 0, 1) turned to (sqrt 2, 0, 0) on the x axis.
    OrientedBox box = {AboutY(kPi / 4), {0, 0, 0}, {1, 1, 1}};
    const float diagonal = std::sqrt(2.0f);
    struct Case
    {
        const char* label;
        Ray ray;
        bool hit;
        float t;
    } cases[] = {
        {"along x through the diagonal", {{-5, 0.5f, 0}, {1, 0, 0}}, true, 5.0f},
        {"from inside", {{0.7f, 0.5f, 0}, {1, 0, 0}}, true, 0.0f},
        {"a long direction gives t in its units", {{-5, 0.5f, 0}, {2, 0, 0}}, true, 2.5f},
        {"past the turned corner, inside the unturned box", {{0.9f, 0.5f, 0.9f}, {0, 1, 0}}, false, 0.0f},
        {"above", {{-5, 1.5f, 0}, {1, 0, 0}}, false, 0.0f},
        {"pointing away", {{-5, 0.5f, 0}, {-1, 0, 0}}, false, 0.0f},
        {"the far corner reached from beyond", {{5, 0.5f, 0}, {-1, 0, 0}}, true, 5.0f - diagonal},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        float t = -1.0f;
        ASSERT_EQ(OrientedBoxIntersectRay(box, c.ray, &t), c.hit);
        if (c.hit)
        {
            EXPECT_NEAR(t, c.t, 1e-4f);
        }
    }
}

class StructurePickTest : public StructureFixture
{
protected:
    // One triangle across x 0..2, y 0..2 at z 0, and a loose vertex at z 1 giving the box depth.
    XAsset* Plate(const char* path, float scale = 1.0f, int format = -1)
    {
        TestStructureSpec spec;
        TestSubMesh plate{"plate", {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 1}}, {0, 1, 2}};
        plate.vertexFormat = format;
        spec.subMeshes.push_back(plate);
        spec.scale = scale;
        return NewStructure(path, spec);
    }

    StructureID At(XAsset* pAsset, Vec3 position, int32_t idWorld = 0, Quat rotation = QUAT_IDENTITY)
    {
        return StructureCreate(pAsset, WorldPlace{idWorld, rotation, position});
    }
};

TEST_F(StructurePickTest, BoundsAndTrianglesGiveTheirOwnDistances)
{
    const Structure* pPlate = StructureGet(At(Plate("res/plate.structure"), {0, 0, 0}));
    float t = -1.0f;
    // The box's top face is at z 1, the triangle at z 0.
    ASSERT_TRUE(StructureIntersectRay(pPlate, Down(0.5f, 0.5f), false, &t));
    EXPECT_FLOAT_EQ(t, 4.0f);
    ASSERT_TRUE(StructureIntersectRay(pPlate, Down(0.5f, 0.5f), true, &t));
    EXPECT_FLOAT_EQ(t, 5.0f);
    // Inside the box, beside the triangle's hypotenuse: the box alone is hit.
    EXPECT_TRUE(StructureIntersectRay(pPlate, Down(1.8f, 1.8f), false, &t));
    EXPECT_FALSE(StructureIntersectRay(pPlate, Down(1.8f, 1.8f), true, &t));
    EXPECT_FALSE(StructureIntersectRayPolygons(pPlate, Down(1.8f, 1.8f), &t));
    // From inside the box the box answers 0 and the triangle its own distance.
    Ray inside = {{0.5f, 0.5f, 0.5f}, {0, 0, -1}};
    ASSERT_TRUE(StructureIntersectRay(pPlate, inside, false, &t));
    EXPECT_EQ(t, 0.0f);
    ASSERT_TRUE(StructureIntersectRay(pPlate, inside, true, &t));
    EXPECT_FLOAT_EQ(t, 0.5f);
}

// Vertices are placed once per test for a sub-mesh up to a size, and read one corner at a time
// beyond it: both give the same hits. Unused vertices lie inside the plate's box.
TEST_F(StructurePickTest, LargeSubMeshesAreHitAsSmallOnes)
{
    struct Case
    {
        const char* label;
        int unused;
    } cases[] = {{"small", 0}, {"more vertices than are placed at once", 2000}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        TestSubMesh plate{"plate", std::vector<Vec3>((size_t)c.unused, Vec3{1, 1, 0.5f}), {}};
        uint16_t first = (uint16_t)c.unused;
        plate.positions.insert(plate.positions.end(), {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 1}});
        plate.indices = {first, (uint16_t)(first + 1), (uint16_t)(first + 2)};
        TestStructureSpec spec;
        spec.subMeshes.push_back(plate);
        const Structure* pPlate =
            StructureGet(At(NewStructure(("res/plate" + std::to_string(c.unused) + ".structure").c_str(), spec), {0, 0, 0}));
        float t = -1.0f;
        ASSERT_TRUE(StructureIntersectRay(pPlate, Down(0.5f, 0.5f), true, &t));
        EXPECT_FLOAT_EQ(t, 5.0f);
        EXPECT_FALSE(StructureIntersectRayPolygons(pPlate, Down(1.8f, 1.8f), &t));
    }
}

TEST_F(StructurePickTest, ScaleAndTurnCarryBoxAndTriangles)
{
    const Structure* pPlate = StructureGet(At(Plate("res/plate.structure", 2.0f), {10, 0, 0}));
    float t = -1.0f;
    // Scale 2: the triangle reaches x 10..14, the box's top is at z 2.
    ASSERT_TRUE(StructureIntersectRay(pPlate, Down(12.5f, 0.5f), true, &t));
    EXPECT_FLOAT_EQ(t, 5.0f);
    ASSERT_TRUE(StructureIntersectRayBounds(pPlate, Down(13.9f, 3.9f), &t));
    EXPECT_FLOAT_EQ(t, 3.0f);
    EXPECT_FALSE(StructureIntersectRayBounds(pPlate, Down(14.1f, 1.0f), &t));
    EXPECT_FALSE(StructureIntersectRayPolygons(pPlate, Down(13.5f, 3.5f), &t));

    // A half turn about z puts the triangle at x -2..0, y -2..0.
    const Structure* pTurned = StructureGet(At(Plate("res/turned.structure"), {0, 0, 0}, 1, AboutZ(kPi)));
    EXPECT_TRUE(StructureIntersectRay(pTurned, Down(-0.5f, -0.5f), true, &t));
    EXPECT_FALSE(StructureIntersectRay(pTurned, Down(0.5f, 0.5f), false, &t));
}

TEST_F(StructurePickTest, CastFindsTheNearestOfItsWorldOnly)
{
    XAsset* pPlate = Plate("res/plate.structure");
    StructureID low = At(pPlate, {0, 0, -2});
    StructureID high = At(pPlate, {0, 0, 0});
    StructureID elsewhere = At(pPlate, {0, 0, 3}, 2);
    StructureRayQuery query;
    query.testPolygons = true;
    ASSERT_TRUE(StructureRayCast(0, Down(0.5f, 0.5f), &query));
    EXPECT_EQ(query.idHit, high);
    EXPECT_TRUE(TestNear(query.hitPoint, Vec3{0.5f, 0.5f, 0}));
    ASSERT_TRUE(StructureRayCast(2, Down(0.5f, 0.5f), &query));
    EXPECT_EQ(query.idHit, elsewhere);
    EXPECT_TRUE(TestNear(query.hitPoint, Vec3{0.5f, 0.5f, 3}));

    // Excluded: the one behind it answers.
    XList<StructureID> exclude;
    exclude.AddTail(high);
    query.pExcludeList = &exclude;
    ASSERT_TRUE(StructureRayCast(0, Down(0.5f, 0.5f), &query));
    EXPECT_EQ(query.idHit, low);
    EXPECT_TRUE(TestNear(query.hitPoint, Vec3{0.5f, 0.5f, -2}));

    // A filter that refuses everything: no hit, the outputs as they were.
    query.pExcludeList = nullptr;
    query.pfnFilter = [](StructureRayQuery*, StructureID) { return false; };
    EXPECT_FALSE(StructureRayCast(0, Down(0.5f, 0.5f), &query));
    EXPECT_EQ(query.idHit, low);
    EXPECT_TRUE(TestNear(query.hitPoint, Vec3{0.5f, 0.5f, -2}));

    // The filter sees its query and each structure of the world.
    static std::vector<StructureID> seen;
    seen.clear();
    query.pfnFilter = [](StructureRayQuery* pQuery, StructureID id) {
        seen.push_back(id);
        return pQuery->testPolygons && StructureGet(id)->place.position.z < -1.0f;
    };
    ASSERT_TRUE(StructureRayCast(0, Down(0.5f, 0.5f), &query));
    EXPECT_EQ(query.idHit, low);
    EXPECT_EQ(seen, (std::vector<StructureID>{low, high}));

    // Missing everything.
    StructureRayQuery miss;
    EXPECT_FALSE(StructureRayCast(0, Down(30.0f, 30.0f), &miss));
    EXPECT_EQ(miss.idHit, 0u);
}

// The cast tells the face it hit: the triangle's plane turned to the ray's side, a level one at its
// height exactly; a cast of the bounds alone tells none.
TEST_F(StructurePickTest, TheCastGivesTheHitTrianglesPlaneFacingTheRay)
{
    XAsset* pPlate = Plate("res/plate.structure");
    TestStructureSpec spec;
    spec.subMeshes.push_back(TestSubMesh{"slope", {{0, 0, 0}, {2, 0, 2}, {0, 2, 0}, {2, 2, 2}}, {0, 1, 2}});
    XAsset* pSlope = NewStructure("res/slope.structure", spec);
    const float kHalf = std::sqrt(0.5f);
    const struct
    {
        const char* label;
        XAsset* pAsset;
        Vec3 position;
        Ray ray;
        bool polygons;
        Plane expected;
    } kCases[] = {
        {"from above", pPlate, {0, 0, 2.3f}, Down(0.5f, 0.5f), true, {{0, 0, 1}, -2.3f}},
        {"from below", pPlate, {0, 0, 2.3f}, {{0.5f, 0.5f, -5.0f}, {0, 0, 1}}, true, {{0, 0, -1}, 2.3f}},
        {"a slope", pSlope, {0, 0, 0}, Down(1.0f, 0.5f), true, {{-kHalf, 0, kHalf}, 0}},
        {"the bounds alone", pPlate, {0, 0, 2.3f}, Down(0.5f, 0.5f), false, {{0, 0, 0}, 0}},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.label);
        StructureID id = At(c.pAsset, c.position);
        StructureRayQuery query;
        query.testPolygons = c.polygons;
        ASSERT_TRUE(StructureRayCast(0, c.ray, &query));
        EXPECT_TRUE(TestNear(query.hitPlane.normal, c.expected.normal));
        EXPECT_NEAR(query.hitPlane.d, c.expected.d, 0.0001f);
        if (c.expected.normal.x == 0.0f && c.expected.normal.y == 0.0f && c.polygons)
        {
            EXPECT_EQ(query.hitPlane.normal.z, c.expected.normal.z);
            EXPECT_EQ(query.hitPlane.d, c.expected.d);
        }
        StructureDestroy(id);
    }
}

TEST_F(StructurePickTest, ATieKeepsTheEarlierStructure)
{
    XAsset* pPlate = Plate("res/plate.structure");
    StructureID first = At(pPlate, {0, 0, 0});
    StructureID second = At(pPlate, {0, 0, 0});
    for (bool polygons : {false, true})
    {
        StructureRayQuery query;
        query.testPolygons = polygons;
        ASSERT_TRUE(StructureRayCast(0, Down(0.5f, 0.5f), &query));
        EXPECT_EQ(query.idHit, first);
    }
    StructureDestroy(first);
    StructureRayQuery query;
    ASSERT_TRUE(StructureRayCast(0, Down(0.5f, 0.5f), &query));
    EXPECT_EQ(query.idHit, second);
}

TEST_F(StructurePickTest, SubMeshesAreReadWithTheirFormatsStride)
{
    // Format 7 has 32-byte vertices, format 0 24-byte ones; read 36 apart the triangle would land
    // elsewhere (and its last corner past the array).
    for (int format : {7, 0, 8})
    {
        SCOPED_TRACE(format);
        std::string path = "res/plate" + std::to_string(format) + ".structure";
        const Structure* pPlate = StructureGet(At(Plate(path.c_str(), 1.0f, format), {0, 0, 0}));
        float t = -1.0f;
        ASSERT_TRUE(StructureIntersectRayPolygons(pPlate, Down(0.5f, 1.2f), &t));
        EXPECT_FLOAT_EQ(t, 5.0f);
        EXPECT_FALSE(StructureIntersectRayPolygons(pPlate, Down(1.5f, 1.5f), &t));
        const DefSubMesh& subMesh = Def(pPlate->assetStructure)->pStructureImportData->pSubMeshArray[0];
        EXPECT_TRUE(TestNear(StructureGetVertexWorldPosition(pPlate, subMesh, 2), Vec3{0, 2, 0}));
    }
}

TEST_F(StructurePickTest, ABentStripIsHitWhereItsPoseIs)
{
    // "Root" at the origin and its child "Tip" 2 up; the strip's far corners follow the tip,
    // which the animation turns a quarter clockwise about z: (0, 4) goes to (2, 2), (1, 4) to (2, 1).
    TestStructureSpec spec;
    TestSubMesh strip{"strip", {{0, 0, 0}, {0, 4, 0}, {1, 4, 0}, {0, 0, 1}}, {0, 1, 2}};
    strip.skin = {{0, 0, 0, 0, 255, 0, 0, 0}, {1, 0, 0, 0, 255, 0, 0, 0}, {1, 0, 0, 0, 255, 0, 0, 0},
                  {0, 0, 0, 0, 255, 0, 0, 0}};
    spec.subMeshes.push_back(strip);
    // An unskinned sub-mesh of the animated structure stays where it was modelled.
    spec.subMeshes.push_back(TestSubMesh{"sign", {{-3, 0, 0}, {-1, 0, 0}, {-3, 2, 0}}, {0, 1, 2}});
    spec.bones = {{"Root", -1, {0, 0, 0}}, {"Tip", 0, {0, 2, 0}}};
    spec.pAnimation = NewAnimation("res/bend.anim", 30.0f, 1, {"Root", "Tip"},
                                   {TestBoneAt({0, 0, 0}), TestBoneAt({0, 2, 0}, AboutZ(-kPi / 2))});
    StructureID id = At(NewStructure("res/strip.structure", spec), {0, 0, 0});
    StructureUpdateAll(10);
    const Structure* pStrip = StructureGet(id);
    const DefSubMesh& skinned = Def(pStrip->assetStructure)->pStructureImportData->pSubMeshArray[0];
    ASSERT_TRUE(TestNear(StructureGetVertexWorldPosition(pStrip, skinned, 1), Vec3{2, 2, 0}, 1e-4f));
    ASSERT_TRUE(TestNear(StructureGetVertexWorldPosition(pStrip, skinned, 2), Vec3{2, 1, 0}, 1e-4f));

    float t = -1.0f;
    // (0.9, 0.6) lies in the posed triangle and in the bind-pose box (x -3..1, y 0..4).
    ASSERT_TRUE(StructureIntersectRay(pStrip, Down(0.9f, 0.6f), true, &t));
    EXPECT_FLOAT_EQ(t, 5.0f);
    StructureRayQuery query;
    query.testPolygons = true;
    ASSERT_TRUE(StructureRayCast(0, Down(0.9f, 0.6f), &query));
    EXPECT_EQ(query.idHit, id);
    // Where the bind-pose triangle was: the box, but no triangle.
    EXPECT_TRUE(StructureIntersectRay(pStrip, Down(0.5f, 3.5f), false, &t));
    EXPECT_FALSE(StructureIntersectRay(pStrip, Down(0.5f, 3.5f), true, &t));
    // The posed corner (2, 1.5) is outside the bind-pose box, which the cast tests first.
    EXPECT_FALSE(StructureIntersectRay(pStrip, Down(1.9f, 1.5f), true, &t));
    // The unskinned sign is hit at its modelled place.
    ASSERT_TRUE(StructureIntersectRayPolygons(pStrip, Down(-2.5f, 0.5f), &t));
    EXPECT_FLOAT_EQ(t, 5.0f);
}

TEST_F(StructurePickTest, StructuresWithoutImportDataAreNeverHit)
{
    XAsset* pPlate = Plate("res/plate.structure");
    StructureID id = At(pPlate, {0, 0, 0});
    DefStructureImportData* pData = Def(pPlate)->pStructureImportData;
    Def(pPlate)->pStructureImportData = nullptr;
    float t;
    EXPECT_FALSE(StructureIntersectRay(StructureGet(id), Down(0.5f, 0.5f), false, &t));
    StructureRayQuery query;
    EXPECT_FALSE(StructureRayCast(0, Down(0.5f, 0.5f), &query));
    Def(pPlate)->pStructureImportData = pData;
}

// ---- The debug pass ----

class StructureDebugTest : public StructurePickTest
{
protected:
    void SetUp() override
    {
        StructurePickTest::SetUp();
        CameraInitForGame();
        mGame.mCurrentWorld = 0;
        gpGameData = &mGame;
    }
    void TearDown() override
    {
        gpGameData = nullptr;
        StructurePickTest::TearDown();
    }

    std::vector<StructureDebugLine> Lines(uint32_t flags)
    {
        mGame.mDebugFlags = flags;
        StructureDebugDrawAll();
        const StructureDebugLine* pLines = nullptr;
        int count = StructureDebugGetLines(&pLines);
        return std::vector<StructureDebugLine>(pLines, pLines + count);
    }

    static bool Near(Vec2 a, Vec2 b) { return std::fabs(a.x - b.x) < 0.01f && std::fabs(a.y - b.y) < 0.01f; }

    // Whether every line joins two of the points along one edge of their box.
    static bool LinesJoin(const std::vector<StructureDebugLine>& lines, const std::vector<Vec2>& points)
    {
        for (const StructureDebugLine& line : lines)
        {
            bool found = false;
            for (int a = 0; a < (int)points.size() && !found; a++)
            {
                for (int bit = 1; bit < 8 && !found; bit <<= 1)
                {
                    int b = a ^ bit;
                    found = b < (int)points.size() && Near(line.p0, points[a]) && Near(line.p1, points[b]);
                }
            }
            if (!found)
                return false;
        }
        return true;
    }

    GameData mGame = {};
};

TEST_F(StructureDebugTest, BoundsAreTwelveProjectedEdges)
{
    StructureID id = At(Plate("res/plate.structure", 2.0f), {1, 0, 0}, 0, AboutY(0.3f));
    At(Plate("res/other.structure"), {0, 0, 0}, 5);   // another world draws nothing
    EXPECT_TRUE(Lines(0).empty());

    std::vector<StructureDebugLine> lines = Lines(GAME_DEBUG_STRUCTURES);
    ASSERT_EQ(lines.size(), 12u);
    OrientedBox box;
    OrientedBoxFromRigidTransform(&box, StructureGetRigidTransform(StructureGet(id)),
                                  Def(StructureGet(id)->assetStructure)->pStructureImportData->meshBounds);
    Vec3 corners[8];
    OrientedBoxCorners(box, corners);
    std::vector<Vec2> points;
    for (Vec3 corner : corners)
    {
        Vec2 pixel;
        RendererWorldToScreen(*CameraGet(), corner, &pixel);
        points.push_back(pixel);
    }
    EXPECT_TRUE(LinesJoin(lines, points));
    // Bones and hard points: this structure has neither.
    EXPECT_TRUE(Lines(GAME_DEBUG_STRUCTURES_2 | GAME_DEBUG_STRUCTURES_3).empty());
}

TEST_F(StructureDebugTest, BoneBoxesFollowThePoseAndHardPointsShowTheirAxes)
{
    TestStructureSpec spec;
    TestSubMesh strip{"strip", {{0, 0, 0}, {0, 4, 0}, {1, 4, 0}}, {0, 1, 2}};
    strip.skin = {{0, 0, 0, 0, 255, 0, 0, 0}, {1, 0, 0, 0, 255, 0, 0, 0}, {1, 0, 0, 0, 255, 0, 0, 0}};
    spec.subMeshes.push_back(strip);
    spec.bones = {{"Root", -1, {0, 0, 0}}, {"Tip", 0, {0, 2, 0}}};
    spec.pAnimation = NewAnimation("res/lift.anim", 30.0f, 1, {"Root", "Tip"},
                                   {TestBoneAt({0, 0, 0}), TestBoneAt({0, 3, 0})});
    XAsset* pAsset = NewStructure("res/strip.structure", spec);
    DefStructureImportData* pData = Def(pAsset)->pStructureImportData;
    // The tip's box in its own space, one unit around it.
    pData->pBoneArray[1].boneBounds = BBox{{-1, -1, -1}, {1, 1, 1}};
    pData->hardPointCount = 2;
    pData->pHardPointArray = (DefHardPoint*)XMallocZeroOrNull(2 * (int)sizeof(DefHardPoint));
    for (int i = 0; i < 2; i++)
    {
        DefHardPoint& point = pData->pHardPointArray[i];
        DefinitionFillBlockWithDefaults(&point, gpDefHardPointDefMap);
        DefinitionSetHashedName(&point.hardpointName, &point.hardpointNameHash, i == 0 ? "hand" : "head");
        point.hardpointTransform = TestBoneAt({(float)i, 1, 0});
        point.hardpointBoneIndex = -1;
    }
    At(pAsset, {0, 0, 0});
    StructureUpdateAll(10);

    std::vector<StructureDebugLine> bones = Lines(GAME_DEBUG_STRUCTURES_2);
    ASSERT_EQ(bones.size(), 24u);
    // The tip's box, posed one unit higher than its bind place (0, 2, 0): around (0, 3, 0).
    std::vector<Vec2> tipCorners;
    Vec3 corners[8];
    BBoxCorners(BBox{{-1, 2, -1}, {1, 4, 1}}, corners);
    for (Vec3 corner : corners)
    {
        Vec2 pixel;
        RendererWorldToScreen(*CameraGet(), corner, &pixel);
        tipCorners.push_back(pixel);
    }
    EXPECT_TRUE(LinesJoin(std::vector<StructureDebugLine>(bones.begin() + 12, bones.end()), tipCorners));

    std::vector<StructureDebugLine> points = Lines(GAME_DEBUG_STRUCTURES_3);
    ASSERT_EQ(points.size(), 6u);
    Vec2 head;
    RendererWorldToScreen(*CameraGet(), Vec3{1, 1, 0}, &head);
    EXPECT_TRUE(Near(points[3].p0, head));
    Vec2 headUp;
    RendererWorldToScreen(*CameraGet(), Vec3{1, 1.25f, 0}, &headUp);
    EXPECT_TRUE(Near(points[4].p1, headUp));
    EXPECT_EQ(Lines(GAME_DEBUG_STRUCTURES | GAME_DEBUG_STRUCTURES_2 | GAME_DEBUG_STRUCTURES_3).size(), 42u);
}

TEST_F(StructureDebugTest, TheOverlayDrawsTheLines)
{
    At(Plate("res/plate.structure"), {0, 0, 0});
    auto quadsOfAFrame = [&](uint32_t flags) {
        mGame.mDebugFlags = flags;
        StructureDebugDrawAll();
        mGraphics->mDraws.clear();
        RendererDrawFrame();
        size_t quads = 0;
        for (const TestGraphics::DrawRecord& draw : mGraphics->mDraws)
            quads += Quads(draw).size();
        return quads;
    };
    size_t without = quadsOfAFrame(0);
    EXPECT_EQ(quadsOfAFrame(GAME_DEBUG_STRUCTURES), without + 12);
    EXPECT_EQ(quadsOfAFrame(0), without);
}

} // namespace
