/*
 * Checks building a 2D transform, applying it to points and vectors, and undoing it. The rotation
 * is kept as a (sine, cosine) pair rather than an angle, so no rotation is (0, 1) and a quarter
 * turn is (1, 0). The matrix made from the same transform serves as a second way to reach each
 * result.
 */
#include "math/Transform2D.h"

#include "MathExpect.h"
#include "math/Mat3.h"

#include <gtest/gtest.h>

namespace
{

TEST(Transform2D, DefaultIsTheIdentity)
{
    Transform2D t;
    EXPECT_EQ(t.position, Vec2Make(0, 0));
    EXPECT_EQ(t.rotation, Vec2Make(0, 1));
    EXPECT_EQ(t.scale, Vec2Make(1, 1));
    EXPECT_EQ(TRANSFORM2D_IDENTITY.rotation, t.rotation);
    EXPECT_EQ(Transform2DTransformPoint(t, Vec2{3, -4}), Vec2Make(3, -4));
}

TEST(Transform2D, Builders)
{
    Transform2D t;
    Transform2DFromPosAngleScale(&t, Vec2{1, 2}, HALF_PI, 3.0f);
    EXPECT_EQ(t.position, Vec2Make(1, 2));
    EXPECT_TRUE(Near(t.rotation, Vec2{1, 0}));
    EXPECT_EQ(t.scale, Vec2Make(3, 3));
    // Building from a position alone must overwrite the quarter turn and the scale of 3 left by
    // the call before, and it returns the transform it was given.
    EXPECT_EQ(Transform2DFromPos(&t, Vec2{5, 6})->rotation, Vec2Make(0, 1));
    EXPECT_EQ(t.scale, Vec2Make(1, 1));
    // The pair is stored as given. It is already of unit length, since 0.36 + 0.64 = 1.
    Transform2DFromPosRotScale(&t, Vec2{1, 1}, Vec2{0.6f, 0.8f}, Vec2{2, 4});
    EXPECT_EQ(t.rotation, Vec2Make(0.6f, 0.8f));
    EXPECT_EQ(t.scale, Vec2Make(2, 4));
}

// Scale first, then rotation, then position: the same map as the matrix of the transform, and
// undone by the inverse, also for a scale that differs per axis.
TEST(Transform2D, PointsAgreeWithTheMatrixAndRoundTrip)
{
    Transform2D transforms[3];
    Transform2DFromPosRotScale(&transforms[0], Vec2{10, -5}, Rotation2DFromAngle(0.9f), Vec2{2, 0.5f});
    Transform2DFromPosRotScale(&transforms[1], Vec2{0, 0}, Vec2{1, 0}, Vec2{2, 3});
    Transform2DFromPosAngleScale(&transforms[2], Vec2{-3, 7}, -2.0f, 4.0f);
    Vec2 points[] = {{1, 0}, {0, 1}, {3, -2}};
    for (const Transform2D& t : transforms)
    {
        Mat3 m;
        Mat3FromTransform2D(&m, t);
        for (Vec2 p : points)
        {
            SCOPED_TRACE(testing::Message() << p.x << " " << p.y);
            Vec2 placed = Transform2DTransformPoint(t, p);
            EXPECT_TRUE(Near(placed, Mat3TransformPoint2D(m, p), 1e-5f));
            EXPECT_TRUE(Near(Transform2DInverseTransformPoint(t, placed), p, 1e-5f));
            // A vector is scaled and rotated but not moved, so it equals the placed point less the
            // position.
            EXPECT_TRUE(Near(Transform2DTransformVector(t, p), placed - t.position, 1e-5f));
        }
    }
}

} // namespace
