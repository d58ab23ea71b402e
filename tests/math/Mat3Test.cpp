/*
 * Checks the 3x3 matrix routines, from products and inverses through rotations and the
 * rotation-stretch split to 2-D transforms and the screen-to-quad mapping. Matrices are stored by
 * rows and multiply column vectors, so a 2-D translation sits in the third column and the right
 * factor of a product acts first. Many routines write through their first argument and return that
 * pointer, which lets the tests nest calls. Near takes a tolerance as its last argument: 0 is used
 * where values are copied or computed alike, and larger ones where rounding enters.
 */
#include "math/Mat3.h"

#include "MathExpect.h"
#include "math/Intersect.h"
#include "math/Mat4.h"
#include "math/Quat.h"
#include "math/Transform2D.h"
#include "support/AssertCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

Mat3 MakeMat3(float m11, float m12, float m13, float m21, float m22, float m23, float m31, float m32, float m33)
{
    Mat3 m;
    // The result is copied out through the returned pointer before the local m goes out of scope.
    return *Mat3Set(&m, m11, m12, m13, m21, m22, m23, m31, m32, m33);
}

Mat3 RotationZ(float angle)
{
    Mat3 m;
    return *Mat3FromAxisAngle(&m, AXIS_Z, angle);
}

// Neither symmetric nor commuting with each other, so a transposed matrix or swapped factors give
// different numbers.
const Mat3 A = MakeMat3(1, 2, 3, 0, -1, 4, 5, 6, 0);
const Mat3 B = MakeMat3(2, 0, 1, 1, 3, -2, 0, 4, 1);

TEST(Mat3, MultiplyAppliesTheRightFactorFirst)
{
    Mat3 product;
    Mat3Multiply(&product, A, B);
    Vec3 v = {1, -2, 0.5f};
    Vec3 viaProduct, viaB, viaBoth;
    Mat3TransformVec3(&viaProduct, product, v);
    Mat3TransformVec3(&viaBoth, A, *Mat3TransformVec3(&viaB, B, v));
    // The entries are small integers and v has only halves, so both routes are exact in floats and
    // no tolerance is needed.
    EXPECT_EQ(viaProduct, viaBoth);
    // Row 1 of A times column 2 of B, which comes to 18.
    EXPECT_EQ(product.m12, 1 * 0 + 2 * 3 + 3 * 4.0f);
}

TEST(Mat3, OutputMayAliasAnInput)
{
    Mat3 expected;
    Mat3Multiply(&expected, A, B);
    Mat3 left = A, right = B;
    // The output is also an input here, so the product must be complete before anything is stored;
    // writing elements as they are found would feed new values into later sums.
    Mat3Multiply(&left, left, B);
    Mat3Multiply(&right, A, right);
    EXPECT_TRUE(Near(left, expected, 0));
    EXPECT_TRUE(Near(right, expected, 0));

    Mat3 transposed = A;
    Mat3Transpose(&transposed, transposed);
    EXPECT_EQ(transposed.m13, A.m31);
    EXPECT_EQ(transposed.m31, A.m13);
    Mat3TransposeInPlace(&transposed);
    EXPECT_TRUE(Near(transposed, A, 0));
}

TEST(Mat3, ElementAccessIsRowMajor)
{
    Mat3 m = A;
    // Rows and columns count from 0 while the field names count from 1, so (0, 2) is m13. The flat
    // index is row * 3 + column: 5 is m23 and 7 is m32.
    EXPECT_EQ(Mat3GetAt(m, 0, 2), m.m13);
    EXPECT_EQ(Mat3GetAt(m, 2, 0), m.m31);
    EXPECT_EQ(Mat3GetIndex(m, 5), m.m23);
    Mat3SetAt(&m, 1, 2, 9.0f);
    EXPECT_EQ(m.m23, 9.0f);
    Mat3SetIndex(&m, 7, -3.0f);
    EXPECT_EQ(m.m32, -3.0f);
    EXPECT_XASSERT(Mat3GetAt(m, 3, 0), "row >= 0 && row < 3");
    EXPECT_XASSERT(Mat3SetIndex(&m, 9, 0.0f), "index >= 0 && index < 9");
}

TEST(Mat3, DeterminantAndAdjoint)
{
    // Along the first row: 1 * (-24) - 2 * (-20) + 3 * 5 = 31.
    EXPECT_EQ(Mat3Determinant(A), 31.0f);
    EXPECT_EQ(Determinant2x2(1, 2, 3, 4), -2.0f);
    Mat3 adjoint, product;
    // A matrix times its adjoint is the identity scaled by the determinant, here 26, so this
    // checks the adjoint without a division.
    Mat3Multiply(&product, *Mat3Adjoint(&adjoint, B), B);
    Mat3 scaledIdentity;
    EXPECT_TRUE(Near(product, *Mat3Scale(&scaledIdentity, MAT3_IDENTITY, Mat3Determinant(B)), 1e-5f));
    EXPECT_TRUE(Near(A + B - B, A, 0));
    EXPECT_EQ((A + B).m21, 1.0f);
    EXPECT_EQ((A - B).m32, 2.0f);
}

// Tiny determinants are not singular when the matrix is small everywhere; only a determinant that
// is negligible for the matrix's own scale is.
TEST(Mat3, InverseIsSingularOnlyForItsScale)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* mLabel;
        Mat3 mM;
        // The sum row case uses decimals that floats cannot hold exactly, so the computed
        // determinant may come out tiny rather than 0 and must still count as singular. The case
        // that is not a number needs care too: comparisons with NaN are false, so a check that
        // rejects only small determinants would let it through.
        bool mInvertible;
    } cases[] = {
        {"identity", MAT3_IDENTITY, true},
        {"rotation", RotationZ(0.7f), true},
        {"uniform scale 0.02 (det 8e-6)", MakeMat3(0.02f, 0, 0, 0, 0.02f, 0, 0, 0, 0.02f), true},
        {"2-D scale 0.001 far from the origin", MakeMat3(0.001f, 0, 1000, 0, 0.001f, -700, 0, 0, 1), true},
        {"general", A, true},
        {"zero", MakeMat3(0, 0, 0, 0, 0, 0, 0, 0, 0), false},
        {"zero row", MakeMat3(1, 2, 3, 0, 0, 0, 4, 5, 6), false},
        {"third row the sum of the others", MakeMat3(0.1f, 0.7f, 0.3f, 0.9f, 0.2f, 0.4f, 1.0f, 0.9f, 0.7f), false},
        {"not a number", MakeMat3(nan, 0, 0, 0, 1, 0, 0, 0, 1), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        Mat3 inverse;
        EXPECT_EQ(Mat3Inverse(&inverse, c.mM), c.mInvertible);
        if (!c.mInvertible)
        {
            // On failure the output is set to the identity, not left as it was.
            EXPECT_TRUE(Near(inverse, MAT3_IDENTITY, 0));
            continue;
        }
        Mat3 product;
        EXPECT_TRUE(Near(*Mat3Multiply(&product, c.mM, inverse), MAT3_IDENTITY, 1e-4f));
        // Inverting in place must give the same result as writing to a separate matrix.
        Mat3 aliased = c.mM;
        Mat3Inverse(&aliased, aliased);
        EXPECT_TRUE(Near(aliased, inverse, 0));
    }
}

TEST(Mat3, OuterProductAndTransform)
{
    Mat3 outer;
    Mat3OuterProduct(&outer, Vec3{1, 2, 3}, Vec3{4, 5, 6});
    // Element (row, column) is the first vector's row entry times the second's column entry: m12 =
    // 1 * 5, m31 = 3 * 4 and m23 = 2 * 6.
    EXPECT_EQ(outer.m12, 5.0f);
    EXPECT_EQ(outer.m31, 12.0f);
    EXPECT_EQ(outer.m23, 12.0f);
    Vec3 out;
    EXPECT_EQ(*Mat3TransformVec3(&out, A, Vec3{1, 1, 1}), Vec3Make(6, 3, 11));
}

TEST(Mat3, FromQuatAndAxisAngle)
{
    Mat3 m;
    Vec3 out;
    Mat3FromAxisAngle(&m, AXIS_Z, HALF_PI);
    // A positive angle turns x toward y about z, and y toward z about x, the right-handed sense.
    EXPECT_TRUE(Near(*Mat3TransformVec3(&out, m, AXIS_X), AXIS_Y));
    Mat3FromAxisAngle(&m, AXIS_X, HALF_PI);
    EXPECT_TRUE(Near(*Mat3TransformVec3(&out, m, AXIS_Y), AXIS_Z));
    Mat3FromQuat(&m, QUAT_IDENTITY);
    EXPECT_TRUE(Near(m, MAT3_IDENTITY, 0));

    // The axis is not normalised: a long axis along y blows m11 up to -8.
    EXPECT_XASSERT(Mat3FromAxisAngle(&m, Vec3{0, 3, 0}, HALF_PI), "Abs(retval.m11) < 2");
    // An overlong axis along x does not trip the same check. At a quarter turn m11 is 1 - (y * y +
    // z * z), which is -8 for the axis above and 1 here, whatever the length of x.
    Mat3FromAxisAngle(&m, Vec3{3, 0, 0}, HALF_PI);
    EXPECT_FLOAT_EQ(m.m11, 1.0f);
}

TEST(Mat3, RowFormIsTheTranspose)
{
    struct Case
    {
        Vec3 mAxis;
        float mAngle;
    } cases[] = {{AXIS_X, 0.4f}, {AXIS_Y, -1.2f}, {Vec3{0.6f, 0, 0.8f}, 2.0f}, {Vec3{0.48f, 0.6f, 0.64f}, 3.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mAngle);
        Mat3 rowForm, columnForm;
        // The two forms turn in opposite senses if used the same way, since the transpose of a
        // rotation is its inverse. The axes in the table already have unit length, as both
        // functions are given them unchanged.
        Mat3FromAxisAngleRowForm(&rowForm, c.mAxis, c.mAngle);
        Mat3FromAxisAngle(&columnForm, c.mAxis, c.mAngle);
        EXPECT_TRUE(Near(rowForm, *Mat3Transpose(&columnForm, columnForm), 1e-6f));
    }
}

TEST(Mat3, FramePairMapsOneFrameOntoTheOther)
{
    Mat3 turn;
    Mat3FromAxisAngle(&turn, Norm(Vec3{1, 2, -1}), 1.1f);
    Vec3 a0 = Norm(Vec3{1, 1, 0});
    // The part along a0 is taken off so that the pair is perpendicular. For these numbers the dot
    // product is already 0, but the step keeps the pair valid if they are edited.
    Vec3 a1 = Norm(Vec3{-1, 1, 0.5f} - a0 * Dot(Vec3{-1, 1, 0.5f}, a0));
    Vec3 b0, b1;
    Mat3TransformVec3(&b0, turn, a0);
    Mat3TransformVec3(&b1, turn, a1);
    Mat3 m;
    Mat3FromFramePair(&m, a0, a1, b0, b1);
    Vec3 out;
    EXPECT_TRUE(Near(*Mat3TransformVec3(&out, m, a0), b0));
    EXPECT_TRUE(Near(*Mat3TransformVec3(&out, m, a1), b1));
    // Two perpendicular directions and their images fix a rotation completely, so the whole matrix
    // must match, not just the two mapped vectors.
    EXPECT_TRUE(Near(m, turn, 1e-5f));
}

// Checks that rotation * m gives the stretch and that the rotation is orthonormal. The rotation is
// therefore the one that undoes the turn in m, not the turn itself. Whether the stretch is
// symmetric is not checked here; the callers compare it with a known matrix.
testing::AssertionResult IsDecomposition(const Mat3& m, const Mat3& rotation, const Mat3& stretch)
{
    Mat3 product, transpose, orthogonality;
    Mat3Multiply(&product, rotation, m);
    if (testing::AssertionResult near = Near(product, stretch, 1e-4f); !near)
        return near << " (rotation·m against stretch)";
    Mat3Multiply(&orthogonality, rotation, *Mat3Transpose(&transpose, rotation));
    return Near(orthogonality, MAT3_IDENTITY, 1e-4f) << " (rotation not orthonormal)";
}

// The first row pair of a z rotation is already symmetric; the split must go on to the pair
// that is not, rather than stop there and hand the rotation back as the stretch.
TEST(Mat3, DecomposeSettlesEveryPair)
{
    Mat3 zRotation = RotationZ(0.5f);
    Mat3 rotation, stretch, expected;
    EXPECT_TRUE(Mat3Decompose(zRotation, &rotation, &stretch));
    EXPECT_TRUE(Near(stretch, MAT3_IDENTITY, 1e-5f));
    EXPECT_TRUE(Near(rotation, *Mat3Transpose(&expected, zRotation), 1e-5f));

    Mat3 xRotation;
    Mat3FromAxisAngle(&xRotation, AXIS_X, 0.8f);
    EXPECT_TRUE(Mat3Decompose(xRotation, &rotation, &stretch));
    EXPECT_TRUE(Near(stretch, MAT3_IDENTITY, 1e-5f));
    EXPECT_TRUE(Near(rotation, *Mat3Transpose(&expected, xRotation), 1e-5f));
}

TEST(Mat3, DecomposeSplitsRotationFromStretch)
{
    Mat3 diagonal = MakeMat3(2.0f, 0, 0, 0, 1.5f, 0, 0, 0, 1.0f);
    Mat3 turns[] = {RotationZ(0.3f), RotationZ(-2.0f), MAT3_IDENTITY};
    // The identity in the table only holds the place; this call overwrites it with a turn about a
    // diagonal axis, which mixes all three rows.
    Mat3FromAxisAngle(&turns[2], Norm(Vec3{1, 1, 1}), 0.4f);
    for (const Mat3& turn : turns)
    {
        Mat3 m, rotation, stretch, inverseTurn;
        // With the turn on the left, multiplying by its transpose leaves exactly the diagonal, so
        // both halves of the split are known beforehand.
        Mat3Multiply(&m, turn, diagonal);
        EXPECT_TRUE(Mat3Decompose(m, &rotation, &stretch));
        EXPECT_TRUE(IsDecomposition(m, rotation, stretch));
        EXPECT_TRUE(Near(stretch, diagonal, 1e-4f));
        EXPECT_TRUE(Near(rotation, *Mat3Transpose(&inverseTurn, turn), 1e-4f));
    }
}

// Ten steps are too few for this one: it says so, and the outputs are still a valid split.
TEST(Mat3, DecomposeReportsTheStepLimit)
{
    Mat3 symmetric = MakeMat3(2.0f, 0.3f, 0.1f, 0.3f, 1.5f, -0.2f, 0.1f, -0.2f, 1.0f);
    Mat3 turn, m, rotation, stretch;
    Mat3FromAxisAngle(&turn, Norm(Vec3{1, 1, 1}), 0.4f);
    Mat3Multiply(&m, turn, symmetric);
    EXPECT_FALSE(Mat3Decompose(m, &rotation, &stretch));
    EXPECT_TRUE(IsDecomposition(m, rotation, stretch));
    // Looser than the 1e-4 used for finished splits, because stopping early leaves the stretch
    // slightly off symmetric.
    EXPECT_TRUE(Near(stretch, symmetric, 1e-2f));

    EXPECT_TRUE(Mat3Decompose(symmetric, &rotation, &stretch));
    // An already symmetric matrix needs no steps, so the rotation stays exactly the identity.
    EXPECT_TRUE(Near(rotation, MAT3_IDENTITY, 0));
}

// Rotation senses of the 2-D makers: all turn x toward y for a positive angle but
// Mat3FromTranslationAngleScale, which turns it toward −y.
TEST(Mat3, TwoDimensionalMakers)
{
    // Shared scratch for the table: the entries are evaluated in order and each copies the matrix
    // before the next maker overwrites it.
    Mat3 m;
    struct Case
    {
        const char* mLabel;
        Mat3 mM;
        Vec2 mPoint, mExpected;
    } cases[] = {
        {"translation", *Mat3FromTranslation(&m, 3, -4), {1, 1}, {4, -3}},
        {"translation and scale", *Mat3FromTranslationScale(&m, 3, -4, 2, 5), {1, 1}, {5, 1}},
        {"pos rot scale, a quarter turn", *Mat3FromPosRotScale(&m, Vec2{0, 0}, Rotation2DFromAngle(HALF_PI), Vec2{1, 1}),
         {1, 0}, {0, 1}},
        {"translation angle scale, a quarter turn", *Mat3FromTranslationAngleScale(&m, 0, 0, HALF_PI, 1, 1), {1, 0},
         {0, -1}},
        {"rotation pair", *Mat3FromRotation2D(&m, Rotation2DFromAngle(HALF_PI)), {1, 0}, {0, 1}},
        {"axis angles skew", *Mat3FromPosAxisAnglesScale(&m, Vec2{1, 1}, Vec2{0, QUARTER_PI}, Vec2{1, 2}), {0, 1},
         {1 - 2 * std::sin(QUARTER_PI), 1 + 2 * std::cos(QUARTER_PI)}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        EXPECT_TRUE(Near(Mat3TransformPoint2D(c.mM, c.mPoint), c.mExpected, 1e-6f));
        // The bottom row must stay 0, 0, 1, which is what makes these affine maps that need no
        // division by w.
        EXPECT_EQ(c.mM.m31, 0.0f);
        EXPECT_EQ(c.mM.m32, 0.0f);
        EXPECT_EQ(c.mM.m33, 1.0f);
    }
}

TEST(Mat3, Transform2DMatrix)
{
    Transform2D t;
    // The rotation pair is sine first, then cosine, so (1, 0) is a quarter turn. The x axis,
    // scaled by 2, becomes the column (0, 2), and the y axis, scaled by 3, becomes (-3, 0).
    Transform2DFromPosRotScale(&t, Vec2{7, 8}, Vec2{1, 0}, Vec2{2, 3});
    Mat3 fromTransform, fromParts;
    Mat3FromTransform2D(&fromTransform, t);
    Mat3FromPosRotScale(&fromParts, t.position, t.rotation, t.scale);
    EXPECT_TRUE(Near(fromTransform, MakeMat3(0, -3, 7, 2, 0, 8, 0, 0, 1), 0));
    EXPECT_TRUE(Near(fromParts, fromTransform, 0));

    Mat3 sameAngles;
    // Equal angles for both axes mean no skew, so the result must match an ordinary rotation by
    // that angle.
    Mat3FromPosAxisAnglesScale(&sameAngles, Vec2{7, 8}, Vec2{0.6f, 0.6f}, Vec2{2, 3});
    Mat3FromPosRotScale(&fromParts, Vec2{7, 8}, Rotation2DFromAngle(0.6f), Vec2{2, 3});
    EXPECT_TRUE(Near(sameAngles, fromParts, 1e-6f));
}

TEST(Mat3, EditingA2DTransform)
{
    Mat3 m;
    Mat3FromTranslation(&m, 10, 0);
    Mat3ScaleXY(&m, 2, 3);                       // scale before the translation
    EXPECT_EQ(Mat3TransformPoint2D(m, Vec2{1, 1}), Vec2Make(12, 3));
    // The offset is added after the existing scale: 10 - 2 = 8 and 0 + 1 = 1. Applied before it,
    // the origin would land on (6, 3).
    Mat3Translate(&m, Vec2{-2, 1});
    EXPECT_EQ(Mat3TransformPoint2D(m, Vec2{0, 0}), Vec2Make(8, 1));
    Mat3FromTranslation(&m, 5, 0);
    Mat3PreRotate(&m, Rotation2DFromAngle(HALF_PI));   // the rotation comes after everything
    EXPECT_TRUE(Near(Mat3TransformPoint2D(m, Vec2{0, 0}), Vec2{0, 5}, 1e-6f));
    Mat3PreRotateAngle(&m, -HALF_PI);
    EXPECT_TRUE(Near(Mat3TransformPoint2D(m, Vec2{0, 0}), Vec2{5, 0}, 1e-6f));
}

TEST(Mat3, ThroughMat4AndBack)
{
    Mat3 affine, back;
    Mat3FromPosRotScale(&affine, Vec2{3, 4}, Rotation2DFromAngle(0.5f), Vec2{2, 0.5f});
    Mat4 wide;
    Mat4FromMat3(&wide, affine);
    EXPECT_TRUE(Near(*Mat3FromMat4(&back, wide), affine, 0));
    Vec3 out;
    // The 2-D translation moves from the third column to the fourth on widening, so z passes
    // through unchanged as 9.
    Mat4TransformPoint(&out, wide, Vec3{1, 2, 9});
    Vec2 flat = Mat3TransformPoint2D(affine, Vec2{1, 2});
    EXPECT_EQ(out, Vec3Make(flat.x, flat.y, 9));

    Mat4 full;
    Mat4Set(&full, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    Mat43 rows = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    Mat3 block;
    // Unlike Mat3FromMat4, this takes the upper-left block as it stands, so the fourth column (4,
    // 8, 12) is dropped rather than becoming the translation.
    EXPECT_TRUE(Near(*Mat3FromMat4Rotation(&block, full), MakeMat3(1, 2, 3, 5, 6, 7, 9, 10, 11), 0));
    EXPECT_TRUE(Near(*Mat3FromMat4Rotation(&block, rows), MakeMat3(1, 2, 3, 5, 6, 7, 9, 10, 11), 0));
}

Vec2 ProjectivePoint(const Mat3& m, Vec2 p)
{
    // A projective matrix has a bottom row that varies w across the plane, so the point has to be
    // divided by it. The caller must keep to points where w is not 0.
    float w = m.m31 * p.x + m.m32 * p.y + m.m33;
    return Vec2{(m.m11 * p.x + m.m12 * p.y + m.m13) / w, (m.m21 * p.x + m.m22 * p.y + m.m23) / w};
}

// The screen's corners land on the quad's; straight lines stay straight, so the screen's centre
// lands where the quad's diagonals cross.
TEST(Mat3, ScreenToQuadTakesTheScreenCornersToTheQuad)
{
    struct Case
    {
        const char* mLabel;
        // In reading order: top left, top right, bottom left, bottom right. It does not go round
        // the outline, so the diagonals run from corner 0 to 3 and from 1 to 2.
        Vec2 mCorners[4];
    };
    const Case cases[] = {
        {"the screen itself", {{0, 0}, {1024, 0}, {0, 768}, {1024, 768}}},
        {"a parallelogram", {{10, 20}, {110, 40}, {0, 220}, {100, 240}}},
        {"a trapezoid", {{300, 0}, {724, 0}, {0, 768}, {1024, 768}}},
        {"a skewed quad", {{100, 50}, {900, 0}, {-20, 700}, {1000, 800}}},
    };
    const Vec2 screen[4] = {{0, 0}, {1024, 0}, {0, 768}, {1024, 768}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        Mat3 m;
        Mat3ScreenToQuad(&m, 1024, 768, c.mCorners);
        // A projective matrix means the same at any overall scale; fixing m33 at 1 settles it, and
        // lets the last check compare with the identity element by element.
        EXPECT_EQ(m.m33, 1.0f);
        for (int i = 0; i < 4; i++)
            EXPECT_TRUE(Near(ProjectivePoint(m, screen[i]), c.mCorners[i], 1e-3f)) << i;
        float t, u;
        // This stops the test on failure, because t is used next and would hold no value if the
        // diagonals were parallel.
        ASSERT_TRUE(IntersectSegments2D(c.mCorners[0], c.mCorners[3], c.mCorners[1], c.mCorners[2], &t, &u));
        Vec2 crossing = Lerp(c.mCorners[0], c.mCorners[3], t);
        // Separates a projective map from one that merely blends the corners: in the trapezoid the
        // diagonals cross at about (512, 224.9), while the average of the corners is (512, 384).
        EXPECT_TRUE(Near(ProjectivePoint(m, Vec2{512, 384}), crossing, 1e-3f));
    }
    Mat3 identity;
    EXPECT_TRUE(Near(*Mat3ScreenToQuad(&identity, 1024, 768, screen), MAT3_IDENTITY, 1e-6f));
}

} // namespace
