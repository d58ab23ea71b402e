/*
 * Grows a convex polytope around the origin and derives penetration depth and contact points from
 * it, checking both the single steps and the whole GJK-then-EPA path. The polytope tests start
 * from four points and look at face planes, ids and counts after each change. The Epa tests draw
 * random overlapping shapes from fixed seeds and compare GeneralPath with the closed-form
 * intersection routines through ExpectAgrees. Throughout, a face plane's d is the origin's signed
 * distance to it, so it is negative while the origin lies inside.
 */
#include "code/objects/Polytope3.h"

#include "math/MathExpect.h"
#include "support/AssertCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

namespace
{

// Alternate corners of the cube from -1 to 1, so the origin is strictly inside and each face lies
// 1/√3 ≈ 0.577 from it.
const Vec3 TETRAHEDRON[4] = {{1, 1, 1}, {-1, -1, 1}, {-1, 1, -1}, {1, -1, -1}};

TEST(Polytope3, InitialFacesAllFaceOutwards)
{
    Polytope3 polytope;
    PolytopeAddInitialPoints(&polytope, TETRAHEDRON);
    ASSERT_EQ(polytope.numTriangles, 4);
    for (int face = 0; face < 4; face++)
    {
        EXPECT_TRUE(CorrectTriangleWinding(polytope, face));
        EXPECT_EQ(polytope.triangles[face].id, face);
        EXPECT_LT(PolytopeGetFacePlane(polytope, face).d, 0.0f);
    }
    EXPECT_XASSERT(PolytopeGetFacePlane(polytope, 4), "polytope.numTriangles > face");
    EXPECT_XASSERT(ElementAt(polytope.triangles[0], 3), "i < 3");
}

// All four faces of the regular tetrahedron lie equally close: the earliest wins.
TEST(Polytope3, ClosestFaceKeepsTheEarlierOnATie)
{
    Polytope3 polytope;
    PolytopeAddInitialPoints(&polytope, TETRAHEDRON);
    Plane plane;
    int32_t id;
    EXPECT_EQ(PolytopeFindClosestFace(polytope, &plane, &id), 0);
    EXPECT_EQ(id, 0);

    // The shift brings three faces to 0.8/√3 ≈ 0.46 from the origin and pushes the one opposite
    // the second corner out to 1.6/√3 ≈ 0.92. Rounding decides among the three, so the loop asks
    // only that no face has a larger d than the chosen one.
    Vec3 shifted[4];
    for (int i = 0; i < 4; i++)
        shifted[i] = TETRAHEDRON[i] + Vec3{0.2f, 0.2f, -0.2f};
    PolytopeAddInitialPoints(&polytope, shifted);
    int face = PolytopeFindClosestFace(polytope, &plane, &id);
    for (int other = 0; other < polytope.numTriangles; other++)
        EXPECT_LE(PolytopeGetFacePlane(polytope, other).d, plane.d);
    EXPECT_EQ(id, polytope.triangles[face].id);
}

TEST(Polytope3, AddingAPointReplacesTheFacesItSees)
{
    Polytope3 polytope;
    PolytopeAddInitialPoints(&polytope, TETRAHEDRON);
    // Beyond face 0 only: one face goes, three come.
    Plane plane = PolytopeGetFacePlane(polytope, 0);
    // The point stands 3 - 0.577 ≈ 2.42 beyond face 0. The other normals meet this one at a cosine
    // of -1/3, so it reaches only -1 along them and stays behind those faces.
    ASSERT_TRUE(PolytopeAdd(&polytope, plane.normal * 3.0f));
    EXPECT_EQ(polytope.numVerts, 5);
    EXPECT_EQ(polytope.numTriangles, 6);
    for (int face = 0; face < polytope.numTriangles; face++)
    {
        EXPECT_TRUE(CorrectTriangleWinding(polytope, face));
        EXPECT_LE(PolytopeGetFacePlane(polytope, face).d, 0.0f);
    }
    // The first four faces took ids 0 to 3 and the three new ones 4 to 6; the id of the removed
    // face is not handed out again.
    EXPECT_EQ(polytope.nextId, 7);
}

// Points on a sphere each add a vertex and two faces; the one that would overflow is refused
// and leaves the polytope whole.
TEST(Polytope3, RefusesToOutgrowItsArrays)
{
    Polytope3 polytope;
    PolytopeAddInitialPoints(&polytope, TETRAHEDRON);
    std::mt19937 generator(3601);
    std::normal_distribution<float> normal;
    int added = 0;
    for (;;)
    {
        // Radius 2 clears the starting corners at √3 ≈ 1.73, and a point on a sphere is never
        // inside the hull of others on it. Each new point therefore sees some face, which leaves
        // capacity as the reason for a refusal.
        Vec3 p = Norm(Vec3{normal(generator), normal(generator), normal(generator)}) * 2.0f;
        Polytope3 before;
        memcpy(&before, &polytope, sizeof(before));
        if (!PolytopeAdd(&polytope, p))
        {
            // The comparison covers the whole struct, including entries past the current counts,
            // so a refused add may not leave even scratch data behind.
            EXPECT_EQ(memcmp(&before, &polytope, sizeof(before)), 0);
            break;
        }
        added++;
        ASSERT_LE(polytope.numTriangles, Polytope3::MAX_TRIS);
        ASSERT_LE(polytope.numVerts, Polytope3::MAX_VERTS);
    }
    EXPECT_GT(added, 50);
    EXPECT_GT(polytope.numTriangles, Polytope3::MAX_TRIS - 4);
}

TEST(Polytope3, VertexCapacityIsKept)
{
    Polytope3 polytope;
    PolytopeAddInitialPoints(&polytope, TETRAHEDRON);
    // Raising the count by hand isolates the vertex limit, since the triangle array still has
    // plenty of room. The point {5, 5, 5} is well outside, so an ordinary add would have accepted
    // it.
    polytope.numVerts = Polytope3::MAX_VERTS;
    EXPECT_FALSE(PolytopeAdd(&polytope, {5, 5, 5}));
    EXPECT_EQ(polytope.numTriangles, 4);
}

// A face of the difference of a triangle and a point at the origin is the triangle itself, so
// the weights must reproduce the origin's projection on it.
TEST(Polytope3, ContactPointIsTheOriginsProjectionOnTheFace)
{
    // The face z = 1 has the origin's projection at {0, 0, 1}, which takes weights 1/2, 1/4 and
    // 1/4: x gives 0.5 - 0.25 - 0.25 = 0 and y gives 0.25 - 0.25 = 0.
    const Vec3 corners[4] = {{1, 0, 1}, {-1, 1, 1}, {-1, -1, 1}, {0, 0, -1}};
    Polytope3 polytope;
    PolytopeAddInitialPoints(&polytope, corners);
    Shape3 a = Shape3MakeTriangle(corners[0], corners[1], corners[2]);
    Shape3 b = Shape3MakePoint({0, 0, 0});
    Plane plane = PolytopeGetFacePlane(polytope, 0);
    ASSERT_NEAR(plane.d, -1.0f, 1e-6f);
    Vec3 point = ComputeContactPoints(polytope, plane.normal, 0, plane, a, b);
    EXPECT_TRUE(Near(point, Vec3{0, 0, 1}, 1e-5f));
}

TEST(Polytope3, ContactPointWithAFaceCornerAtTheOrigin)
{
    // The origin coincides with the first corner, so the depth is zero and the weights collapse to
    // 1, 0, 0; the result must still be a finite point.
    const Vec3 corners[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.2f, 0.2f, -1}};
    Polytope3 polytope;
    PolytopeAddInitialPoints(&polytope, corners);
    Shape3 a = Shape3MakeTriangle(corners[0], corners[1], corners[2]);
    Plane plane = PolytopeGetFacePlane(polytope, 0);
    Vec3 point = ComputeContactPoints(polytope, plane.normal, 0, plane, a, Shape3MakePoint({0, 0, 0}));
    EXPECT_TRUE(Near(point, Vec3{0, 0, 0}, 1e-6f));
}

TEST(Polytope3, ContactPointOfASphereIsItsSurfacePoint)
{
    Polytope3 polytope;
    PolytopeAddInitialPoints(&polytope, TETRAHEDRON);
    Plane plane = PolytopeGetFacePlane(polytope, 0);
    Shape3 sphere = Shape3MakeSphere({1, 2, 3}, 2);
    Shape3 point = Shape3MakePoint({});
    // The normal runs from the first shape to the second. As the first shape the sphere gives
    // centre + 2 · normal, y = 4; as the second it gives centre - 2 · normal, y = 0.
    EXPECT_TRUE(Near(ComputeContactPoints(polytope, {0, 1, 0}, 0, plane, sphere, point), Vec3{1, 4, 3}, 1e-4f));
    EXPECT_TRUE(Near(ComputeContactPoints(polytope, {0, 1, 0}, 0, plane, point, sphere), Vec3{1, 0, 3}, 1e-4f));
}

struct Penetration
{
    Vec3 normal;
    float depth;
    Vec3 point;
};

// GJK fills the simplex that EPA then expands, so the order is fixed. When the shapes are apart it
// returns false and leaves pOut unwritten, hence the callers assert on the result before reading
// it.
bool GeneralPath(const Shape3& a, const Shape3& b, Penetration* pOut)
{
    Simplex3 simplex;
    if (!GjkIntersect(a, b, &simplex))
        return false;
    EpaPenetration(a, b, &simplex, &pOut->normal, &pOut->depth, &pOut->point);
    return true;
}

// The general path stops within EPA_TOLERANCE of the true depth; a normal off by θ overstates the
// depth by about |offset|·θ²/2, which bounds how far it may turn.
void ExpectAgrees(const Penetration& general, Vec3 normal, float depth, float offset)
{
    EXPECT_NEAR(general.depth, depth, EPA_TOLERANCE);
    // Since 1 - cos θ ≈ θ²/2, the depth error divided by the offset bounds the cosine directly.
    // The offset must be positive, and a smaller one allows a larger turn.
    EXPECT_GE(Dot(general.normal, normal), 1.0f - (EPA_TOLERANCE + 1e-4f) / offset);
}

TEST(Epa, SpherePairsAgreeWithTheClosedForm)
{
    std::mt19937 generator(36);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f), radius(0.25f, 2.0f), overlap(0.05f, 0.9f);
    for (int i = 0; i < 300; i++)
    {
        SCOPED_TRACE(i);
        float ra = radius(generator), rb = radius(generator);
        Vec3 direction = Norm(Vec3{unit(generator), unit(generator), unit(generator)} + Vec3{0, 0, 0.01f});
        // The depth comes out as overlap · 2 · the smaller radius: radii 1 and 0.5 with overlap
        // 0.5 give distance 1 and depth 0.5. Overlap stays below 0.9, so the centres never
        // coincide and the distance remains usable as a divisor in ExpectAgrees.
        float distance = ra + rb - overlap(generator) * 2 * MinFloat(ra, rb);
        Vec3 ca = Vec3{unit(generator), unit(generator), unit(generator)} * 10.0f;
        Shape3 a = Shape3MakeSphere(ca, ra), b = Shape3MakeSphere(ca + direction * distance, rb);
        Vec3 normal, point;
        float depth;
        ASSERT_TRUE(IntersectSphereSphere(a, b, &normal, &depth, &point));
        Penetration general;
        ASSERT_TRUE(GeneralPath(a, b, &general));
        ExpectAgrees(general, normal, depth, distance);
        EXPECT_TRUE(Near(general.point, Shape3Support(a, general.normal)));
    }
}

// The plane's own triangle reaches a million units out, where floats resolve depths only in
// steps of 1/32; the same triangle a hundred units across stands in for it.
Shape3 PlaneTriangleAround(Vec3 normal, Vec3 foot)
{
    Vec3 u, v;
    OrthonormalBasis(normal, &u, &v);
    // In the u, v plane the corners are (0, -100), (100, 100) and (-100, 100). The foot is about
    // 44.7 from the nearest edge, far more than the largest radius of 2, so the sphere meets the
    // interior and never an edge.
    return Shape3MakeTriangle(foot - v * 100, foot + (u + v) * 100, foot + (v - u) * 100);
}

TEST(Epa, SphereAgainstAPlanesTriangleAgreesWithTheClosedForm)
{
    std::mt19937 generator(3602);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f), radius(0.25f, 2.0f), height(0.05f, 0.95f);
    for (int i = 0; i < 300; i++)
    {
        SCOPED_TRACE(i);
        Vec3 n = Norm(Vec3{unit(generator), unit(generator), unit(generator)} + Vec3{0, 0, 0.01f});
        Shape3 plane = Shape3MakePlane(n, unit(generator) * 5);
        float r = radius(generator);
        // The cross product is perpendicular to n, so adding it slides the foot along the plane
        // without leaving it.
        Vec3 foot = n * plane.plane.d + Cross(n, Vec3{unit(generator), unit(generator), unit(generator)}) * 20.0f;
        Shape3 sphere = Shape3MakeSphere(foot + n * (r * height(generator)), r);
        Vec3 normal, point;
        float depth;
        ASSERT_TRUE(IntersectSpherePlane(sphere, plane, &normal, &depth, &point));
        Penetration general;
        ASSERT_TRUE(GeneralPath(sphere, PlaneTriangleAround(n, foot), &general));
        ExpectAgrees(general, normal, depth, r);
        // Turning the normal by θ moves a sphere's surface point by about r·θ but changes the
        // depth only in the order of θ², so the point needs a much looser tolerance than the
        // depth.
        EXPECT_TRUE(Near(general.point, point, 0.15f));
    }
}

}   // namespace
