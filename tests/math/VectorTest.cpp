/*
 * Pins the arithmetic of the float and integer vectors, including choices a caller could trip
 * over: how division rounds, which way halves go, what happens to vectors too short to normalise,
 * and which perpendicular is picked. Many results are compared exactly, because a change in the
 * last bit or in a sign is what these tests are meant to notice.
 */
#include "math/Vector.h"

#include "MathExpect.h"
#include "support/AssertCapture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace
{

TEST(Vector, DivisionByAScalarMultipliesByTheReciprocal)
{
    // 0.3 / 3 and 0.3 × (1/3) differ in the last bit.
    ASSERT_NE(0.3f / 3.0f, 0.3f * (1.0f / 3.0f));
    Vec2 v2 = Vec2{0.3f, 0.3f} / 3.0f;
    Vec3 v3 = Vec3{0.3f, 0.3f, 0.3f} / 3.0f;
    // The comparison has to be exact: EXPECT_FLOAT_EQ accepts a few units in the last place and
    // would not tell the two ways of dividing apart.
    EXPECT_EQ(v2.x, 0.3f * (1.0f / 3.0f));
    EXPECT_EQ(v3.z, 0.3f * (1.0f / 3.0f));
    Vec2 compound = {0.3f, 0.3f};
    compound /= 3.0f;
    EXPECT_EQ(compound, v2);
    // Vector by vector is true division.
    EXPECT_EQ((Vec2{0.3f, 0.3f} / Vec2{3.0f, 3.0f}).x, 0.3f / 3.0f);
    EXPECT_EQ((Vec3{0.3f, 0.3f, 0.3f} / Vec3{3.0f, 3.0f, 3.0f}).x, 0.3f / 3.0f);
}

TEST(Vector, Vec2ProductsAndMetrics)
{
    // The 2D cross product is a scalar, a.x * b.y - a.y * b.x, and changes sign when the operands
    // are swapped. The "general" row gives 2 * 5 - (-1) * 3 = 13.
    struct Case
    {
        const char* mLabel;
        Vec2 mA, mB;
        float mDot, mCross, mDist;
    } cases[] = {
        {"axes", {1, 0}, {0, 1}, 0, 1, std::sqrt(2.0f)},
        {"reversed axes", {0, 1}, {1, 0}, 0, -1, std::sqrt(2.0f)},
        {"3-4-5", {3, 4}, {0, 0}, 0, 0, 5},
        {"general", {2, -1}, {3, 5}, 1, 13, std::sqrt(37.0f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        EXPECT_EQ(Dot(c.mA, c.mB), c.mDot);
        EXPECT_EQ(Cross(c.mA, c.mB), c.mCross);
        EXPECT_FLOAT_EQ(Dist(c.mA, c.mB), c.mDist);
        EXPECT_FLOAT_EQ(SqrDist(c.mA, c.mB), c.mDist * c.mDist);
        EXPECT_FLOAT_EQ(DistXY(c.mA.x, c.mA.y, c.mB.x, c.mB.y), c.mDist);
    }
    EXPECT_EQ(Vec2Make(1, 2) * Vec2IMake(3, -4), Vec2Make(3, -8));
    EXPECT_EQ(Vec2IMake(3, -4) * MakeVec2(1, 2), Vec2Make(3, -8));
    EXPECT_EQ(Lerp(Vec2{0, 10}, Vec2{4, 20}, 0.25f), Vec2Make(1, 12.5f));
    // The perpendicular is the vector turned clockwise when y points up.
    EXPECT_EQ(Perpendicular(Vec2{1, 0}), Vec2Make(0, -1));
    EXPECT_EQ(Min(Vec2{1, 5}, Vec2{3, 2}), Vec2Make(1, 2));
    EXPECT_EQ(Max(Vec2{1, 5}, Vec2{3, 2}), Vec2Make(3, 5));
}

TEST(Vector, CompoundOperatorsMatchBinaryForms)
{
    Vec2 a2 = {1, 2};
    Vec3 a3 = {1, 2, 3};
    Vec2I a2i = {1, 2};
    Vec3I a3i = {1, 2, 3};
    a2 += Vec2{3, 4};
    a2 -= Vec2{1, 1};
    a2 *= 2.0f;
    a3 += Vec3{1, 1, 1};
    a3 -= Vec3{0, 0, 4};
    a3 *= -1.0f;
    a3 /= 2.0f;
    a2i += Vec2I{3, 4};
    a2i -= Vec2I{1, 1};
    a2i *= 3;
    // At this point a2i is (9, 15), so halving it gives (4, 7) with the fractions dropped. The
    // one-line form below must truncate at the same place.
    a2i /= 2;
    a3i += Vec3I{1, -1, 2};
    EXPECT_EQ(a2, (Vec2{1, 2} + Vec2{3, 4} - Vec2{1, 1}) * 2.0f);
    EXPECT_EQ(a3, -(Vec3{1, 2, 3} + Vec3{1, 1, 1} - Vec3{0, 0, 4}) / 2.0f);
    EXPECT_EQ(a2i, (Vec2I{1, 2} + Vec2I{3, 4} - Vec2I{1, 1}) * 3 / 2);
    EXPECT_TRUE(a3i == MakeVec3I(2, 1, 5));
}

TEST(Vector, NormalisingShortVectors)
{
    EXPECT_EQ(NormSafe(Vec2{0, 0}), Vec2Make(0, 0));
    EXPECT_EQ(NormSafe(Vec3{0, 0, 0}), Vec3Make(0, 0, 0));
    // The Vec2 form of Norm has no assert and yields a non-finite value for a zero vector, whereas
    // the Vec3 form asserts on a length up to EPSILON. Callers that may pass zero need NormSafe,
    // which returns zero.
    Vec2 unchecked = Norm(Vec2{0, 0});
    EXPECT_FALSE(std::isfinite(unchecked.x));
    // The two lengths, 0.00002 and 0.000005, bracket EPSILON: the first is still normalised, the
    // second is refused.
    EXPECT_TRUE(Near(Norm(Vec3{0.00002f, 0, 0}), Vec3{1, 0, 0}));
    EXPECT_XASSERT(Norm(Vec3{0.000005f, 0, 0}), "length > EPSILON");
    EXPECT_TRUE(Near(Norm(Vec2{3, 4}), Vec2{0.6f, 0.8f}));
    EXPECT_TRUE(Near(NormSafe(Vec3{0, 0, 2}), Vec3{0, 0, 1}));
}

TEST(Vector, Vec3Cross)
{
    EXPECT_EQ(Cross(AXIS_X, AXIS_Y), AXIS_Z);
    EXPECT_EQ(Cross(AXIS_Y, AXIS_Z), AXIS_X);
    EXPECT_EQ(Cross(AXIS_Z, AXIS_X), AXIS_Y);
    Vec3 samples[] = {{1, 2, 3}, {-4, 0.5f, 2}, {0, 0, 0}, {7, -7, 1}};
    for (Vec3 v : samples)
    {
        SCOPED_TRACE(testing::Message() << v.x << " " << v.y << " " << v.z);
        // The axis is the right-hand operand. Swapping the operands would flip the sign of each
        // component.
        EXPECT_EQ(CrossAxisX(v), Cross(v, AXIS_X));
        EXPECT_EQ(CrossAxisY(v), Cross(v, AXIS_Y));
        EXPECT_EQ(CrossAxisZ(v), Cross(v, AXIS_Z));
    }
}

TEST(Vector, Vec3PerpendicularPicksTheLargerAxis)
{
    // The cross with the x-axis is (0, z, -y) and the one with the y-axis is (-z, 0, x). Taking
    // the one that keeps the larger of x and y stops the result from shrinking to zero for a
    // vector along either axis. Along z both are 0, and the tie takes the x-axis cross, (0, 1, 0).
    struct Case
    {
        const char* mLabel;
        Vec3 mV, mExpected;
    } cases[] = {
        {"equal x and y take the x-axis cross", {1, 1, 0}, {0, 0, -1}},
        {"larger x takes the y-axis cross", {2, 1, 3}, {-3, 0, 2}},
        {"along z", {0, 0, 1}, {0, 1, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        Vec3 p = Perpendicular(c.mV);
        EXPECT_EQ(p.x, c.mExpected.x);
        EXPECT_EQ(p.y, c.mExpected.y);
        EXPECT_EQ(p.z, c.mExpected.z);
        EXPECT_EQ(Dot(p, c.mV), 0.0f);
    }
}

TEST(Vector, OrthonormalBasisIsRightHanded)
{
    Vec3 normals[] = {AXIS_X, AXIS_Y, AXIS_Z, -AXIS_X, Norm(Vec3{1, 1, 1}), Vec3{0.6f, 0.8f, 0}, Vec3{-0.8f, 0, 0.6f}};
    for (Vec3 n : normals)
    {
        SCOPED_TRACE(testing::Message() << n.x << " " << n.y << " " << n.z);
        Vec3 u, v;
        OrthonormalBasis(n, &u, &v);
        EXPECT_NEAR(Len(u), 1.0f, 1e-6f);
        EXPECT_NEAR(Len(v), 1.0f, 1e-6f);
        EXPECT_NEAR(Dot(n, u), 0.0f, 1e-6f);
        EXPECT_NEAR(Dot(n, v), 0.0f, 1e-6f);
        EXPECT_NEAR(Dot(u, v), 0.0f, 1e-6f);
        // The order of u and v matters: swapped, their cross product would be -n.
        EXPECT_TRUE(Near(Cross(u, v), n));
    }
    Vec3 u, v;
    // Infinitely many bases fit a given normal, so the exact choice is pinned for one of them.
    OrthonormalBasis(AXIS_X, &u, &v);
    EXPECT_EQ(u, Vec3Make(0, -1, 0));
    EXPECT_EQ(v, Vec3Make(0, 0, -1));
}

TEST(Vector, Ranges)
{
    // A range is a Vec2 with the lower bound in x and the upper in y, and both bounds belong to
    // it.
    Vec2 range = {2, 5};
    EXPECT_TRUE(RangeContains(range, 2));
    EXPECT_TRUE(RangeContains(range, 5));
    EXPECT_FALSE(RangeContains(range, 1.99f));
    EXPECT_FALSE(RangeContains(range, 5.01f));

    struct Case
    {
        float mValue;
        Vec2 mExpected;
    } cases[] = {{1, {1, 5}}, {7, {2, 7}}, {3, {2, 5}}, {2, {2, 5}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mValue);
        Vec2 extended = range;
        // Extending moves just the bound that the value lies beyond, so 3 and the bound 2 itself
        // change nothing.
        RangeExtend(&extended, c.mValue);
        EXPECT_EQ(extended, c.mExpected);
    }
}

TEST(Vector, FloatToIntConversions)
{
    // Halves round up towards positive infinity, so -2.5 becomes -2. std::round would give -3.
    EXPECT_EQ(Vec2IRound(Vec2{2.5f, -2.5f}), Vec2IMake(3, -2));
    EXPECT_EQ(Vec2IFloor(Vec2{2.5f, -2.5f}), Vec2IMake(2, -3));
    EXPECT_EQ(Vec2ICeil(Vec2{2.5f, -2.5f}), Vec2IMake(3, -2));
    EXPECT_EQ(Vec2FromVec2I(Vec2I{-3, 4}), Vec2Make(-3, 4));
    EXPECT_EQ(Vec3FromVec2(Vec2{1, 2}), Vec3Make(1, 2, 0));
    EXPECT_EQ(Vec3FromVec3I(Vec3I{1, -2, 3}), MakeVec3(1, -2, 3));
    Vec4 w = Vec4FromVec3(Vec3{1, 2, 3});
    EXPECT_EQ(w.w, 1.0f);
    EXPECT_EQ(w.z, 3.0f);
}

TEST(Vector, IntegerVectorsTruncateAndWrap)
{
    // Integer division drops the fraction towards zero: -3 / 2 is -1, where rounding down would
    // give -2.
    EXPECT_EQ(Vec2I(-3, 7) / 2, Vec2IMake(-1, 3));
    EXPECT_EQ(Dot(Vec2I{2, 3}, Vec2I{4, -5}), -7);
    EXPECT_EQ(SqrLen(Vec2I{3, 4}), 25);
    EXPECT_EQ(Len(Vec2I{3, 4}), 5.0f);
    EXPECT_EQ(Dist(Vec2I{1, 1}, Vec2I{4, 5}), 5.0f);
    EXPECT_EQ(-Vec2I(1, -2), MakeVec2I(-1, 2));
    // 32-bit two's complement, never an overflow.
    EXPECT_EQ(Vec2I(INT_MAX, INT_MIN) + Vec2I(1, -1), Vec2IMake(INT_MIN, INT_MAX));
    EXPECT_EQ(-Vec2I(INT_MIN, 0), Vec2IMake(INT_MIN, 0));
    // 0x40000000 * 4 is 2 to the power 32, whose low 32 bits are 0.
    EXPECT_EQ(Vec2I(0x40000000, 3) * 4, Vec2IMake(0, 12));
    // 0x10000 squared is also 2 to the power 32, so a squared length of 0 does not prove that an
    // integer vector is zero.
    EXPECT_EQ(SqrLen(Vec2I{0x10000, 0}), 0);
}

TEST(Vector, Vec3IOperators)
{
    Vec3I a = MakeVec3I(1, -2, 3);
    Vec3I b = MakeVec3I(4, 5, -6);
    EXPECT_TRUE(a + b == MakeVec3I(5, 3, -3));
    EXPECT_TRUE(a - b == MakeVec3I(-3, -7, 9));
    EXPECT_TRUE(a * b == MakeVec3I(4, -10, -18));
    EXPECT_TRUE(a * 2 == MakeVec3I(2, -4, 6));
    EXPECT_TRUE(-2 * a == MakeVec3I(-2, 4, -6));
    EXPECT_TRUE(-a == MakeVec3I(-1, 2, -3));
    EXPECT_FALSE(a == MakeVec3I(1, -2, 4));
    EXPECT_TRUE(MakeVec3I(INT_MAX, 0, 0) + MakeVec3I(1, 0, 0) == MakeVec3I(INT_MIN, 0, 0));
}

} // namespace
