/*
 * Checks the transform that scales a point, rotates it and then translates it. Most tests compare
 * two routes to one answer, such as an inverted transform against the direct inverse call, or a
 * composed transform against two separate steps. The functions write through their first argument
 * and also return a pointer, so calls can nest inside an expectation. Tolerances allow for float
 * rounding, and exact comparisons are kept for results that need none.
 */
#include "math/RigidTransform.h"

#include "MathExpect.h"
#include "math/Mat4.h"
#include "support/AssertCapture.h"

#include <gtest/gtest.h>

namespace
{

// The result is returned by value because the transform and the quaternion it is built from are
// locals.
RigidTransform Make(float scale, Vec3 axis, float angle, Vec3 translation)
{
    RigidTransform rt;
    Quat q;
    return *RigidTransformSet(&rt, scale, *QuatFromAxisAngle(&q, axis, angle), translation);
}

// A and B differ in scale, axis and translation, so applying them in the wrong order would show.
const RigidTransform A = Make(2.0f, Norm(Vec3{1, 1, 0}), 0.8f, Vec3{1, -2, 3});
const RigidTransform B = Make(0.5f, AXIS_Z, -1.7f, Vec3{-4, 0, 2});

TEST(RigidTransform, PointsAndVectors)
{
    // (1, 0, 0) is scaled to (2, 0, 0), turned to (0, 2, 0) and moved to (10, 2, 0). The vector
    // functions use the rotation alone, so their results keep unit length.
    RigidTransform rt = Make(2.0f, AXIS_Z, HALF_PI, Vec3{10, 0, 0});
    Vec3 out;
    EXPECT_TRUE(Near(*RigidTransformPoint(&out, rt, Vec3{1, 0, 0}), Vec3{10, 2, 0}, 1e-6f));
    EXPECT_TRUE(Near(*RigidTransformRotateVector(&out, rt, Vec3{1, 0, 0}), Vec3{0, 1, 0}, 1e-6f));
    EXPECT_TRUE(Near(*RigidTransformInverseRotateVector(&out, rt, Vec3{0, 1, 0}), Vec3{1, 0, 0}, 1e-6f));
    EXPECT_TRUE(Near(*RigidTransformInversePoint(&out, rt, Vec3{10, 2, 0}), Vec3{1, 0, 0}, 1e-6f));
}

TEST(RigidTransform, InvertUndoes)
{
    // The inverse must undo the move in scaled units: with scale 1/2 the translation is -4 / 2 =
    // -2.
    RigidTransform rt = Make(2.0f, AXIS_X, 0.0f, Vec3{4, 0, 0});
    RigidTransformInvert(&rt);
    EXPECT_EQ(rt.scale, 0.5f);
    EXPECT_TRUE(Near(rt.rotation, QUAT_IDENTITY, 0));
    EXPECT_EQ(rt.translation, Vec3Make(-2, 0, 0));

    for (const RigidTransform& original : {A, B})
    {
        RigidTransform inverse = original;
        RigidTransformInvert(&inverse);
        Vec3 p = {0.5f, 3, -1}, placed, back;
        RigidTransformPoint(&placed, original, p);
        EXPECT_TRUE(Near(*RigidTransformPoint(&back, inverse, placed), p, 1e-5f));
        EXPECT_TRUE(Near(*RigidTransformInversePoint(&back, original, placed), p, 1e-5f));
    }
}

TEST(RigidTransform, ComposeAppliesTheFirstFirst)
{
    RigidTransform ab;
    RigidTransformCompose(&ab, A, B);
    Vec3 p = {1, 2, 3}, viaA, expected, viaComposed;
    RigidTransformPoint(&expected, B, *RigidTransformPoint(&viaA, A, p));
    EXPECT_TRUE(Near(*RigidTransformPoint(&viaComposed, ab, p), expected, 1e-5f));
    // The output may also be the first operand, which requires the operand's fields to be read
    // before they are overwritten.
    RigidTransform aliased = A;
    RigidTransformCompose(&aliased, aliased, B);
    EXPECT_TRUE(Near(aliased.translation, ab.translation, 0));
}

TEST(RigidTransform, LookAt)
{
    RigidTransform rt;
    RigidTransformLookAt(&rt, Vec3{0, 0, 10}, Vec3{0, 0, 0}, AXIS_Y);
    EXPECT_TRUE(Near(rt.rotation, QUAT_IDENTITY, 1e-6f));
    EXPECT_EQ(rt.scale, 1.0f);

    Vec3 eye = {3, 4, -2}, target = {-1, 0, 5}, out;
    // The target comes before the eye. Local z points at the target and local x is up cross
    // forward, so a target equal to the eye, or straight along up, leaves a zero-length vector and
    // asserts below.
    RigidTransformLookAt(&rt, target, eye, AXIS_Y);
    Vec3 forward = Norm(target - eye);
    EXPECT_EQ(rt.translation, eye);
    EXPECT_TRUE(Near(*RigidTransformRotateVector(&out, rt, AXIS_Z), forward, 1e-5f));
    EXPECT_TRUE(Near(*RigidTransformRotateVector(&out, rt, AXIS_X), Norm(Cross(AXIS_Y, forward)), 1e-5f));
    EXPECT_GT(RigidTransformRotateVector(&out, rt, AXIS_Y)->y, 0.0f);

    EXPECT_XASSERT(RigidTransformLookAt(&rt, eye, eye, AXIS_Y), "length > EPSILON");
    EXPECT_XASSERT(RigidTransformLookAt(&rt, Vec3{0, 5, 0}, Vec3{0, 0, 0}, AXIS_Y), "length > EPSILON");
}

TEST(RigidTransform, FromMat4RayAndTriangle)
{
    RigidTransform unitScale = Make(1.0f, Norm(Vec3{1, -1, 2}), 1.2f, Vec3{5, 6, 7}), back;
    Mat4 m;
    RigidTransformFromMat4(&back, *Mat4FromRigidTransform(&m, unitScale));
    EXPECT_EQ(back.scale, 1.0f);
    EXPECT_EQ(back.translation, unitScale.translation);
    // q and -q are the same rotation, so the sign is folded out before comparing.
    float sign = Dot(back.rotation, unitScale.rotation) < 0 ? -1.0f : 1.0f;
    EXPECT_NEAR(Dot(back.rotation, unitScale.rotation) * sign, 1.0f, 1e-6f);

    Ray ray = {Vec3{1, 0, 0}, Vec3{0, 1, 0}}, moved;
    RigidTransformRay(&moved, A, ray);
    Vec3 origin, direction;
    EXPECT_EQ(moved.origin, *RigidTransformPoint(&origin, A, ray.origin));
    // A ray's direction is rotated but not scaled, although A has scale 2.
    EXPECT_EQ(moved.direction, *RigidTransformRotateVector(&direction, A, ray.direction));

    Vec3 corners[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, placed[3], expected;
    RigidTransformTriangle(placed, A, corners);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(placed[i], *RigidTransformPoint(&expected, A, corners[i]));
}

} // namespace
