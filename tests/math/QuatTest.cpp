/*
 * Checks quaternions mainly by what they do to vectors, comparing them with matrices, written-out
 * formulas and compositions of simpler turns. Two small helpers return by value so that rotations
 * nest inside expectations, and a shared set of sample turns drives the broader loops. The storage
 * order is x, y, z, w. Products apply their first factor first, the reverse of the matrix product,
 * and rotating by a quaternion that is not of unit length also scales the vector.
 */
#include "math/Quat.h"

#include "MathExpect.h"
#include "math/Mat3.h"

#include <gtest/gtest.h>

namespace
{

Quat AxisAngle(Vec3 axis, float angle)
{
    Quat q;
    return *QuatFromAxisAngle(&q, axis, angle);
}

Vec3 Rotate(Quat q, Vec3 v)
{
    Vec3 out;
    return *QuatRotateVec3(&out, q, v);
}

const Quat SAMPLES[] = {
    AxisAngle(AXIS_X, HALF_PI), AxisAngle(Norm(Vec3{1, 2, 3}), 0.7f), AxisAngle(Norm(Vec3{-1, 0.5f, 0.2f}), 2.9f),
    AxisAngle(AXIS_Y, PI),      AxisAngle(Norm(Vec3{0.3f, -1, 0.1f}), -2.2f),
};

TEST(Quat, MultiplyAppliesTheFirstArgumentFirst)
{
    Quat a = AxisAngle(AXIS_X, HALF_PI);
    Quat b = AxisAngle(AXIS_Y, HALF_PI);
    Quat ab;
    // The opposite order gives another result: b first would turn x onto −z, and a would then
    // carry −z onto y.
    QuatMultiply(&ab, a, b);
    // a leaves x in place, then b turns it onto −z.
    EXPECT_TRUE(Near(Rotate(ab, AXIS_X), -AXIS_Z));

    Quat out;
    EXPECT_TRUE(Near(*QuatMultiply(&out, a, QUAT_IDENTITY), a, 0));
    EXPECT_TRUE(Near(*QuatMultiply(&out, QUAT_IDENTITY, a), a, 0));
    for (Quat first : SAMPLES)
    {
        for (Quat second : SAMPLES)
        {
            QuatMultiply(&out, first, second);
            Vec3 v = {0.3f, -1.2f, 2.0f};
            EXPECT_TRUE(Near(Rotate(out, v), Rotate(second, Rotate(first, v)), 1e-5f));
        }
    }
}

TEST(Quat, RotationMatchesTheMatrixAndItsInverse)
{
    for (Quat q : SAMPLES)
    {
        Mat3 m;
        Mat3FromQuat(&m, q);
        Vec3 v = {1.5f, -0.5f, 2.0f}, viaMatrix, back, axis;
        Mat3TransformVec3(&viaMatrix, m, v);
        EXPECT_TRUE(Near(Rotate(q, v), viaMatrix, 1e-5f));
        EXPECT_TRUE(Near(*QuatInverseRotateVec3(&back, q, Rotate(q, v)), v, 1e-5f));
        // A rotated axis is the matching column of the matrix. Tolerance 0 requires the same
        // values as Mat3FromQuat, not merely close ones.
        EXPECT_TRUE(Near(*QuatAxisX(&axis, q), Vec3{m.m11, m.m21, m.m31}, 0));
        EXPECT_TRUE(Near(*QuatAxisY(&axis, q), Vec3{m.m12, m.m22, m.m32}, 0));
        EXPECT_TRUE(Near(*QuatAxisZ(&axis, q), Vec3{m.m13, m.m23, m.m33}, 0));
        // QuatConjugate works in place, so the copy keeps q for the comparisons.
        Quat conjugate = q;
        QuatConjugate(&conjugate);
        EXPECT_EQ(conjugate.w, q.w);
        EXPECT_EQ(conjugate.x, -q.x);
        EXPECT_TRUE(Near(*QuatInverseRotateVec3(&back, q, v), Rotate(conjugate, v), 1e-6f));
    }
}

TEST(Quat, LongQuaternionsScaleBySquaredLength)
{
    Quat q = AxisAngle(Norm(Vec3{1, 2, 3}), 0.7f);
    // Doubling the parts makes the squared length 4, and rotation multiplies by it, hence the
    // factor 4 below.
    Quat doubled = {q.x * 2, q.y * 2, q.z * 2, q.w * 2};
    Vec3 v = {1, -2, 0.5f};
    EXPECT_TRUE(Near(Rotate(doubled, v), Rotate(q, v) * 4.0f, 1e-5f));

    // Any quaternion: the coefficient form with ww + xx − yy − zz on the diagonal.
    Quat g = {1, -2, 3, 4};
    float ww = g.w * g.w, xx = g.x * g.x, yy = g.y * g.y, zz = g.z * g.z;
    // For g the squared length is 1 + 4 + 9 + 16 = 30. With v = (1, −2, 0.5), x is 4·1 + 28·2 −
    // 10·0.5 = 55 and the whole result is (55, −10, 40), which is 30 times the length of v.
    Vec3 expected = {
        (ww + xx - yy - zz) * v.x + 2 * (g.x * g.y - g.w * g.z) * v.y + 2 * (g.w * g.y + g.x * g.z) * v.z,
        2 * (g.x * g.y + g.w * g.z) * v.x + (yy + ww - xx - zz) * v.y + 2 * (g.y * g.z - g.w * g.x) * v.z,
        2 * (g.x * g.z - g.w * g.y) * v.x + 2 * (g.w * g.x + g.y * g.z) * v.y + (zz + ww - xx - yy) * v.z};
    EXPECT_TRUE(Near(Rotate(g, v), expected, 1e-4f));
    Vec3 inverse;
    // Negating w gives the negated conjugate. Rotation multiplies quaternion parts in pairs, so
    // the overall sign cancels and the result can match exactly.
    Quat reversedW = {g.x, g.y, g.z, -g.w};
    EXPECT_TRUE(Near(*QuatInverseRotateVec3(&inverse, g, v), Rotate(reversedW, v), 0));
}

TEST(Quat, YawPitchRollOrder)
{
    Quat q;
    QuatFromYawPitchRoll(&q, 0, HALF_PI, 0);
    EXPECT_TRUE(Near(Rotate(q, AXIS_Y), AXIS_Z, 1e-6f));
    QuatFromYawPitchRoll(&q, HALF_PI, 0, 0);
    EXPECT_TRUE(Near(Rotate(q, AXIS_Z), AXIS_X, 1e-6f));

    // Pitch first, then roll, then yaw.
    float yaw = 0.4f, pitch = -1.1f, roll = 2.0f;
    Quat pitchRoll, expected;
    // The factors read left to right in the order they act, since QuatMultiply applies its first
    // argument first.
    QuatMultiply(&pitchRoll, AxisAngle(AXIS_X, pitch), AxisAngle(AXIS_Z, roll));
    QuatMultiply(&expected, pitchRoll, AxisAngle(AXIS_Y, yaw));
    EXPECT_TRUE(Near(*QuatFromYawPitchRoll(&q, yaw, pitch, roll), expected, 1e-6f));
    EXPECT_TRUE(Near(*QuatFromEulerRotation(&q, EulerRotation{yaw, pitch, roll}), expected, 1e-6f));
}

TEST(Quat, FromMat3EveryBranch)
{
    Mat3 m;
    Quat q;
    // Four times w² equals 1 plus the trace. The identity has trace 3, but the half turns have
    // trace −1 and so w = 0, and must be built from x, y or z instead. Mat3Set reuses m, which
    // works because each case copies it before the next call.
    struct Case
    {
        const char* mLabel;
        Mat3 mM;
        Quat mExpected;
    } cases[] = {
        {"identity", MAT3_IDENTITY, {0, 0, 0, 1}},
        {"half turn about y", *Mat3Set(&m, -1, 0, 0, 0, 1, 0, 0, 0, -1), {0, 1, 0, 0}},
        {"half turn about x", *Mat3Set(&m, 1, 0, 0, 0, -1, 0, 0, 0, -1), {1, 0, 0, 0}},
        {"half turn about z", *Mat3Set(&m, -1, 0, 0, 0, -1, 0, 0, 0, 1), {0, 0, 1, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        EXPECT_TRUE(Near(*QuatFromMat3(&q, c.mM), c.mExpected, 0));
    }
    // Round trips through the matrix, up to the sign of the quaternion.
    for (Quat sample : SAMPLES)
    {
        Mat3FromQuat(&m, sample);
        QuatFromMat3(&q, m);
        // q and −q are the same rotation, so the sample's sign is matched before comparing
        // elements.
        float sign = Dot(q, sample) < 0 ? -1.0f : 1.0f;
        EXPECT_TRUE(Near(Quat{q.x * sign, q.y * sign, q.z * sign, q.w * sign}, sample, 1e-5f));
    }
}

TEST(Quat, FromFramesAndVectors)
{
    Quat turn = AxisAngle(Norm(Vec3{2, -1, 1}), 1.3f);
    Vec3 a0 = AXIS_Z, a1 = AXIS_X;
    Quat q;
    // Both starting vectors come first, then both images in the same order.
    QuatFromFramePair(&q, a0, a1, Rotate(turn, a0), Rotate(turn, a1));
    EXPECT_TRUE(Near(Rotate(q, a0), Rotate(turn, a0), 1e-5f));
    EXPECT_TRUE(Near(Rotate(q, a1), Rotate(turn, a1), 1e-5f));

    Vec3 a = Norm(Vec3{1, 2, 2});
    EXPECT_TRUE(Near(*QuatFromTwoVectors(&q, a, a), QUAT_IDENTITY, 0));
    Vec3 b = Norm(Vec3{-2, 0, 1});
    EXPECT_TRUE(Near(Rotate(*QuatFromTwoVectors(&q, a, b), a), b, 1e-5f));
    // Opposite vectors: a unit half turn that still carries a onto b.
    Vec3 opposites[] = {a, AXIS_X, AXIS_Y, Norm(Vec3{0.2f, -0.9f, 0.4f})};
    // Opposite vectors have a zero cross product and leave the axis open: any perpendicular will
    // do. So the checks are on length and effect, not on particular elements.
    for (Vec3 v : opposites)
    {
        QuatFromTwoVectors(&q, v, -v);
        EXPECT_NEAR(Len(q), 1.0f, 1e-6f);
        EXPECT_TRUE(Near(Rotate(q, v), -v, 1e-5f));
    }
}

TEST(Quat, FromVectorPairsTurnsAboutOneAxis)
{
    for (Quat turn : SAMPLES)
    {
        // These two are not perpendicular, unlike the frame above, but turning both by one
        // rotation keeps their angle, so a single rotation fits both pairs.
        Vec3 a0 = Norm(Vec3{1, 0.2f, -0.3f}), b0 = Norm(Vec3{-0.4f, 1, 0.5f});
        Quat q;
        QuatFromVectorPairs(&q, a0, b0, Rotate(turn, a0), Rotate(turn, b0));
        EXPECT_TRUE(Near(Rotate(q, a0), Rotate(turn, a0), 1e-4f));
        EXPECT_TRUE(Near(Rotate(q, b0), Rotate(turn, b0), 1e-4f));
    }
    // One pair that does not move: the other pair alone decides.
    Quat q;
    Vec3 a0 = AXIS_X, a1 = AXIS_Y;
    // A rotation axis is perpendicular to the displacement of what it turns. The pair on z has no
    // displacement and cannot help find the axis, so it is tried in both positions.
    QuatFromVectorPairs(&q, a0, AXIS_Z, a1, AXIS_Z);
    EXPECT_TRUE(Near(Rotate(q, a0), a1, 1e-6f));
    QuatFromVectorPairs(&q, AXIS_Z, a0, AXIS_Z, a1);
    EXPECT_TRUE(Near(Rotate(q, a0), a1, 1e-6f));
}

TEST(Quat, ScalarFunctions)
{
    EXPECT_EQ(Dot(Quat{0, 0, 0, 1}, Quat{0, 0, 0, -1}), -1.0f);
    EXPECT_EQ(Len(Quat{1, 2, 2, 0}), 3.0f);
    EXPECT_TRUE(Near(Norm(Quat{1, 2, 2, 0}), Quat{1.0f / 3, 2.0f / 3, 2.0f / 3, 0}, 1e-7f));
    Quat divided = Quat{0.3f, 0, 0, 0} / 3.0f;
    EXPECT_EQ(divided.x, 0.3f / 3.0f);              // true division, unlike vectors
    EXPECT_EQ(QuatVec3(Quat{1, 2, 3, 4}), Vec3Make(1, 2, 3));
    // PI is a rounded value, so its cosine at half is not exactly 0; the expected w repeats the
    // same call.
    EXPECT_TRUE(Near(AxisAngle(AXIS_Z, PI), Quat{0, 0, 1, std::cos(PI / 2)}, 0));
    EXPECT_EQ(QUAT_ZERO.w, 0.0f);
}

} // namespace
