/*
 * Checks the six planes built from a camera and the sphere and box tests that use them. The tests
 * start from the same simple camera, whose planes can be worked out by hand, and the last two
 * change its placement before building the frustum. Plane normals point into the volume, so a
 * positive distance means the inner side, and a shape is rejected once it lies wholly behind some
 * plane.
 */
#include "math/Frustum.h"

#include "math/Quat.h"
#include "render/Camera.h"

#include "MathExpect.h"
#include "support/AssertCapture.h"

#include <gtest/gtest.h>

namespace
{

// At the origin looking along +z: a 90-degree vertical view, twice as wide as high, near 1, far 10.
Camera MakeCamera()
{
    Camera camera = {};
    camera.tanHalfFov = 1.0f;
    // The aspect is height over width: 0.5 puts the side planes at x = ±2z, while a tanHalfFov of
    // 1 keeps top and bottom at y = ±z.
    camera.aspect = 0.5f;
    camera.nearPlane = 1.0f;
    camera.farPlane = 10.0f;
    camera.transform = RigidTransform{1.0f, QUAT_IDENTITY, Vec3{0, 0, 0}};
    return camera;
}

TEST(Frustum, PlanesFaceInwardWithUnitNormals)
{
    Frustum frustum = FrustumFromCamera(MakeCamera());
    struct Case
    {
        FrustumPlane mPlane;
        Vec3 mNormal;
        Vec3 mPointOnIt;
    } cases[] = {
        {FRUSTUM_RIGHT, Norm(Vec3{-1, 0, 2}), {2, 0, 1}},   {FRUSTUM_LEFT, Norm(Vec3{1, 0, 2}), {-2, 0, 1}},
        {FRUSTUM_TOP, Norm(Vec3{0, -1, 1}), {0, 1, 1}},     {FRUSTUM_BOTTOM, Norm(Vec3{0, 1, 1}), {0, -1, 1}},
        {FRUSTUM_NEAR, {0, 0, 1}, {0, 0, 1}},               {FRUSTUM_FAR, {0, 0, -1}, {0, 0, 10}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mPlane);
        const Plane& plane = frustum.planes[c.mPlane];
        EXPECT_TRUE(Near(plane.normal, c.mNormal));
        // A normal alone does not place a plane; a known point on it fixes the offset as well. For
        // the right plane, (2, 0, 1) satisfies x = 2z.
        EXPECT_NEAR(PlaneDist(plane, c.mPointOnIt), 0.0f, 1e-5f);
        // (0, 0, 5) is inside the volume, so a normal flipped outward would give a negative
        // distance here.
        EXPECT_GT(PlaneDist(plane, Vec3{0, 0, 5}), 0.0f);
    }
}

TEST(Frustum, SpheresAcrossTheNearPlane)
{
    Frustum frustum = FrustumFromCamera(MakeCamera());
    struct Case
    {
        const char* mLabel;
        Sphere mSphere;
        bool mContains;
        bool mIntersects;
    } cases[] = {
        {"well inside", {1, {0, 0, 5}}, true, true},
        {"just behind the near plane by less than its radius", {0.5f, {0, 0, 0.7f}}, false, true},
        {"behind the near plane by more than its radius", {0.2f, {0, 0, 0.7f}}, false, false},
        {"touching the near plane from behind", {0.25f, {0, 0, 0.75f}}, false, true},
        {"crossing the far plane", {1, {0, 0, 10.5f}}, false, true},
        {"beyond the far plane", {1, {0, 0, 12}}, false, false},
        {"off to the side", {1, {20, 0, 5}}, false, false},
        {"behind the camera", {1, {0, 0, -5}}, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        // Containment needs the centre at least a radius in front of the planes, while
        // intersection allows it up to a radius behind. At z = 0.75 the centre is 0.25 behind the
        // near plane, equal to the radius, and still counts.
        EXPECT_EQ(FrustumContainsSphere(frustum, c.mSphere), c.mContains);
        EXPECT_EQ(FrustumIntersectsSphere(frustum, c.mSphere), c.mIntersects);
    }
}

TEST(Frustum, BoxesOutsideOnlyWhenWhollyBehindOnePlane)
{
    Frustum frustum = FrustumFromCamera(MakeCamera());
    struct Case
    {
        const char* mLabel;
        BBox mBox;
        bool mIntersects;
    } cases[] = {
        {"inside", {{-1, -1, 4}, {1, 1, 6}}, true},
        {"around the camera", {{-1, -1, -1}, {1, 1, 1}}, true},
        {"behind the camera", {{-1, -1, -3}, {1, 1, -2}}, false},
        {"right of the view", {{30, -1, 4}, {31, 1, 6}}, false},
        // Outside the volume past the edge of the right and far planes, yet neither has all its
        // corners behind it.
        {"past an edge", {{20.5f, -1, 9.8f}, {23, 1, 10.6f}}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        // For the box past an edge, its corners at x = 20.5, z = 10.6 are inside the right plane
        // (20.5 < 21.2) and those at z = 9.8 are before the far plane, so no single plane rejects
        // it.
        EXPECT_EQ(FrustumIntersectsBBox(frustum, c.mBox), c.mIntersects);
    }
}

TEST(Frustum, FollowsTheCameraPlacement)
{
    Camera camera = MakeCamera();
    QuatFromAxisAngle(&camera.transform.rotation, AXIS_Y, HALF_PI);   // now looking along +x
    camera.transform.translation = Vec3{5, 0, 0};
    Frustum frustum = FrustumFromCamera(camera);
    EXPECT_TRUE(FrustumContainsSphere(frustum, Sphere{0.5f, {10, 0, 0}}));
    // This sphere would be in view if the rotation were ignored; once the camera is turned, it
    // lies 5 units behind.
    EXPECT_FALSE(FrustumIntersectsSphere(frustum, Sphere{0.5f, {0, 0, 5}}));
    EXPECT_TRUE(Near(frustum.planes[FRUSTUM_NEAR].normal, Vec3{1, 0, 0}));
}

TEST(Frustum, AxesThatAreNotOrthonormalAssert)
{
    Camera camera = MakeCamera();
    camera.transform.rotation = Quat{0, 0.4f, 0, 0.4f};   // not unit: its x and z axes are 0.75 long
    EXPECT_XASSERT(FrustumFromCamera(camera), "Abs(Len(normal)-1) < .01f");
}

} // namespace
