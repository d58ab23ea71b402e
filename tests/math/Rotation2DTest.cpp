/*
 * Checks 2D rotations stored as a sine in x and a cosine in y, so that a quarter turn is {1, 0}.
 * Rotating, combining and building from a direction are compared with rotations made from angles.
 */
#include "math/Rotation2D.h"

#include "MathExpect.h"

#include <gtest/gtest.h>

namespace
{

TEST(Rotation2D, QuarterTurnTurnsXTowardY)
{
    Rotation2D quarter = Rotation2DFromAngle(HALF_PI);
    Vec2 turned = Rotation2DRotate(quarter, Vec2{1, 0});
    EXPECT_TRUE(Near(turned, Vec2{0, 1}));
    EXPECT_TRUE(Near(Rotation2DUnrotate(quarter, turned), Vec2{1, 0}));
    EXPECT_TRUE(Near(ROTATION2D_HALF_PI, Vec2{1, 0}));
    EXPECT_TRUE(Near(ROTATION2D_THREE_HALF_PI, Vec2{-1, 0}));
    EXPECT_TRUE(Near(Rotation2DRotate(ROTATION2D_THREE_HALF_PI, Vec2{1, 0}), Vec2{0, -1}));
}

TEST(Rotation2D, CombineAddsAngles)
{
    struct Case
    {
        float mA, mB;
    } cases[] = {{0.3f, 0.4f}, {HALF_PI, HALF_PI}, {-1.0f, 2.5f}, {3.0f, 3.5f}};
    // Comparing sine and cosine needs no wrapping: 3.0 + 3.5 goes past a full turn and still
    // matches.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.mA << " + " << c.mB);
        Rotation2D combined = Rotation2DCombine(Rotation2DFromAngle(c.mA), Rotation2DFromAngle(c.mB));
        EXPECT_TRUE(Near(combined, Rotation2DFromAngle(c.mA + c.mB)));
    }
}

TEST(Rotation2D, FromDirectionSwapsTheComponents)
{
    float angle = 0.7f;
    Vec2 direction = {std::cos(angle), std::sin(angle)};
    Rotation2D rotation = Rotation2DFromDirection(direction);
    EXPECT_TRUE(Near(rotation, Rotation2DFromAngle(angle)));
    // Swapping twice restores the input, so the same call also turns a rotation back into a
    // direction.
    EXPECT_EQ(Rotation2DFromDirection(rotation), direction);
}

} // namespace
