/*
 * Checks 4 × 4 float matrices against results reached another way: a double-precision determinant,
 * products summed by hand, or a different route through the math functions. Matrices are written
 * row by row and multiply column vectors, so translation is the fourth column and the right-hand
 * factor of a product acts first. Two constant matrices feed several tests, which copy them before
 * changing anything in place. Many functions write through a leading pointer and return it, so
 * calls can nest.
 */
#include "math/Mat4.h"

#include "MathExpect.h"
#include "math/Mat3.h"
#include "math/Quat.h"
#include "math/RigidTransform.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <limits>

namespace
{

// Elements come in row order, so indices 3, 7 and 11 are the translation. The bit_cast compiles
// only while Mat4 is trivially copyable and exactly 64 bytes.
Mat4 MakeMat4(std::array<float, 16> e)
{
    return std::bit_cast<Mat4>(e);
}

// Pixels of a 1024 × 768 screen and depths 0 to 1000 onto clip space: det ≈ -5e-9.
const Mat4 PIXEL_PROJECTION = MakeMat4({2.0f / 1024, 0, 0, -1, 0, -2.0f / 768, 0, 1, 0, 0, 0.001f, 0, 0, 0, 0, 1});

// The last row makes w = −z, so the view is down −z. With nearZ 1 and farZ 100, z = −1 gives −1 /
// 1 = −1 and z = −100 gives 100 / 100 = 1: depth runs from −1 to 1 after the divide.
Mat4 Perspective(float fovY, float aspect, float nearZ, float farZ)
{
    float f = 1.0f / std::tan(fovY / 2);
    return MakeMat4({f / aspect, 0, 0, 0, 0, f, 0, 0, 0, 0, (farZ + nearZ) / (nearZ - farZ),
                     2 * farZ * nearZ / (nearZ - farZ), 0, 0, -1, 0});
}

// Not symmetric, and its last row is not 0, 0, 0, 1, so a swapped index or a dropped row changes
// results.
const Mat4 GENERAL = MakeMat4({2, -1, 0.5f, 3, 0.25f, 4, -2, 1, 1, 0, 3, -1, 0.5f, 2, 1, 5});

// Laplace expansion in double precision, as the reference.
double ReferenceDeterminant(const std::array<double, 16>& e, int order)
{
    if (order == 1)
        return e[0];
    double det = 0.0;
    for (int column = 0; column < order; column++)
    {
        // The minor is packed into the first (order − 1)² entries because the next level indexes
        // with its own shorter row: order 4 leaves 9 entries, read as rows of 3.
        std::array<double, 16> minor{};
        int n = 0;
        for (int r = 1; r < order; r++)
            for (int c = 0; c < order; c++)
                if (c != column)
                    minor[n++] = e[r * order + c];
        det += (column % 2 ? -1.0 : 1.0) * e[column] * ReferenceDeterminant(minor, order - 1);
    }
    return det;
}

double ReferenceDeterminant(const Mat4& m)
{
    std::array<float, 16> f = std::bit_cast<std::array<float, 16>>(m);
    std::array<double, 16> d;
    for (int i = 0; i < 16; i++)
        d[i] = f[i];
    return ReferenceDeterminant(d, 4);
}

// inverse·m is the identity to within the rounding each element's products allow.
testing::AssertionResult InvertsTo(const Mat4& m, const Mat4& inverse)
{
    std::array<float, 16> a = std::bit_cast<std::array<float, 16>>(inverse);
    std::array<float, 16> b = std::bit_cast<std::array<float, 16>>(m);
    for (int i = 0; i < 4; i++)
    {
        for (int j = 0; j < 4; j++)
        {
            // The allowance grows with the terms that cancel. For scale 0.02 and translation 1000,
            // element 0,3 is 50 · 1000 − 50000 · 1: the sum is 0 but the magnitude is 100000,
            // which allows an error of about 0.1.
            double sum = 0.0, magnitude = 0.0;
            for (int k = 0; k < 4; k++)
            {
                sum += (double)a[i * 4 + k] * b[k * 4 + j];
                magnitude += std::fabs((double)a[i * 4 + k] * b[k * 4 + j]);
            }
            double expected = i == j ? 1.0 : 0.0;
            if (std::fabs(sum - expected) > 1e-6 * magnitude + 1e-6)
                return testing::AssertionFailure() << "element " << i << "," << j << " is " << sum;
        }
    }
    return testing::AssertionSuccess();
}

TEST(Mat4, MultiplyOrderAndAliasing)
{
    Mat4 a = GENERAL, b = PIXEL_PROJECTION, expected;
    Mat4Multiply(&expected, a, b);
    // Transforming by b and then by a must match the product a·b, which fixes the order of the
    // factors.
    Vec4 v = {100, 200, 3, 1}, viaProduct, viaB, viaBoth;
    Mat4TransformVec4(&viaProduct, expected, v);
    Mat4TransformVec4(&viaBoth, a, *Mat4TransformVec4(&viaB, b, v));
    EXPECT_TRUE(Near(viaProduct, viaBoth, 1e-4f));

    // The output shares storage with the left factor, then with the right; writing elements before
    // the inputs are fully read would change the result.
    Mat4 left = a, right = b;
    EXPECT_TRUE(*Mat4Multiply(&left, left, b) == expected);
    EXPECT_TRUE(*Mat4Multiply(&right, a, right) == expected);
    Mat4 transposed = a;
    Mat4Transpose(&transposed, transposed);
    // Compared by element, because transposing twice restores a even if the function does nothing.
    EXPECT_EQ(transposed.m14, a.m41);
    EXPECT_EQ(transposed.m23, a.m32);
    EXPECT_TRUE(*Mat4Transpose(&transposed, transposed) == a);
}

TEST(Mat4, TransformPointIgnoresTheLastRow)
{
    // For z = −10 the last row gives w = 10, so a perspective divide would shrink the point
    // tenfold and be noticed.
    Mat4 projection = Perspective(1.0f, 4.0f / 3.0f, 1.0f, 100.0f);
    Vec3 point = {1, 2, -10};
    Vec3 out;
    Vec4 full;
    Mat4TransformPoint(&out, projection, point);
    Mat4TransformVec4(&full, projection, Vec4FromVec3(point));
    EXPECT_EQ(out, Vec3Make(full.x, full.y, full.z));     // undivided
    EXPECT_EQ(full.w, 10.0f);
}

// A 2-D point takes z = 0: the third column has no effect.
TEST(Mat4, TransformPoint2DTakesTheFirstTwoRowsAndTheTranslation)
{
    // x = 2·1 + 3·2 + 5 = 13 and y = 7·1 + 11·2 + 13 = 42. A 100 leaking in, or a divide by the
    // last row's 1 + 2 + 1 = 4, would show.
    const Mat4 m = {2, 3, 100, 5, 7, 11, 100, 13, 1, 1, 1, 1, 1, 1, 1, 1};
    Vec2 p = Mat4TransformPoint2D(m, Vec2{1, 2});
    EXPECT_EQ(p.x, 13.0f);
    EXPECT_EQ(p.y, 42.0f);
}

TEST(Mat4, EqualityIsExact)
{
    Mat4 copy = GENERAL;
    EXPECT_TRUE(copy == GENERAL);
    copy.m44 = std::nextafter(copy.m44, 10.0f);
    EXPECT_TRUE(copy != GENERAL);
    copy = GENERAL;
    // NaN is unequal to itself, so the comparison has to work on float values, not on bytes.
    copy.m11 = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(copy == copy);
}

TEST(Mat4, DeterminantAndAdjoint)
{
    Mat4 matrices[] = {GENERAL, PIXEL_PROJECTION, Perspective(0.8f, 1.5f, 0.1f, 50.0f), MAT4_IDENTITY};
    for (const Mat4& m : matrices)
    {
        double reference = ReferenceDeterminant(m);
        float det = Mat4Determinant(m);
        // The tolerance is relative: beside a determinant of −5e-9, a fixed 1e-5 would accept even
        // 0.
        EXPECT_NEAR(det, reference, std::fabs(reference) * 1e-5);
        Mat4 adjoint, product, scaledIdentity;
        // The adjoint times its matrix is the determinant times the identity, with no division
        // involved. The extra 1e-12 below leaves room for rounding when det itself is tiny.
        Mat4Multiply(&product, *Mat4Adjoint(&adjoint, m), m);
        Mat4Scale(&scaledIdentity, MAT4_IDENTITY, det);
        EXPECT_TRUE(Near(product, scaledIdentity, std::fabs(det) * 1e-5f + 1e-12f));
    }
}

// A pixel projection or a small uniform scale has a tiny determinant yet inverts exactly;
// only matrices singular for their own scale answer false (and the identity).
TEST(Mat4, InverseIsSingularOnlyForItsScale)
{
    const float inf = std::numeric_limits<float>::infinity();
    // The third row is 0.1 × the first + 0.7 × the second, rounded to floats.
    std::array<float, 4> r1 = {0.3f, 1.7f, -2.2f, 0.9f}, r2 = {1.1f, -0.4f, 0.6f, 2.3f};
    // These values fill two rows and the rest start at zero. The loop writes the third, beginning
    // 0.1 · 0.3 + 0.7 · 1.1 = 0.8, and element 15 completes a last row of 0, 0, 0, 1.
    std::array<float, 16> dependent = {r1[0], r1[1], r1[2], r1[3], r2[0], r2[1], r2[2], r2[3]};
    for (int k = 0; k < 4; k++)
        dependent[8 + k] = 0.1f * r1[k] + 0.7f * r2[k];
    dependent[15] = 1;
    struct Case
    {
        const char* mLabel;
        Mat4 mM;
        bool mInvertible;
    } cases[] = {
        {"identity", MAT4_IDENTITY, true},
        {"1024 x 768 pixel projection", PIXEL_PROJECTION, true},
        {"perspective", Perspective(1.0f, 4.0f / 3.0f, 0.01f, 10000.0f), true},
        {"uniform scale 0.02", MakeMat4({0.02f, 0, 0, 0, 0, 0.02f, 0, 0, 0, 0, 0.02f, 0, 0, 0, 0, 1}), true},
        {"scale 0.02 far from the origin", MakeMat4({0.02f, 0, 0, 1000, 0, 0.02f, 0, -1000, 0, 0, 0.02f, 500, 0, 0, 0, 1}),
         true},
        {"general", GENERAL, true},
        {"zero", MakeMat4({}), false},
        {"a flattening projection", MakeMat4({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}), false},
        {"a row of rounded dependence", MakeMat4(dependent), false},
        {"infinite element", MakeMat4({inf, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        Mat4 inverse;
        EXPECT_EQ(Mat4Inverse(&inverse, c.mM), c.mInvertible);
        if (!c.mInvertible)
        {
            // Failure still writes the output, so a caller that ignores the answer holds the
            // identity, not stale data.
            EXPECT_TRUE(inverse == MAT4_IDENTITY);
            continue;
        }
        EXPECT_TRUE(InvertsTo(c.mM, inverse));
        Mat4 aliased = c.mM;
        Mat4Inverse(&aliased, aliased);
        EXPECT_TRUE(aliased == inverse);
    }
}

TEST(Mat4, BuildersFromRotations)
{
    Quat q;
    QuatFromAxisAngle(&q, Norm(Vec3{1, -2, 0.5f}), 0.9f);
    Mat3 r;
    Mat3FromQuat(&r, q);
    Mat4 rotation, placed, bone, unitBone;
    Mat4FromQuat(&rotation, q);
    EXPECT_TRUE(Near(rotation, MakeMat4({r.m11, r.m12, r.m13, 0, r.m21, r.m22, r.m23, 0, r.m31, r.m32, r.m33, 0, 0, 0,
                                         0, 1}),
                     0));

    Vec3 position = {4, 5, 6};
    Mat4FromPosQuatScale(&placed, position, q, Vec3{2, 1, 1});
    // Scale multiplies columns, meaning it acts before the rotation: the x column doubles and the
    // y column stays as it was.
    EXPECT_EQ(placed.m11, 2 * r.m11);
    EXPECT_EQ(placed.m31, 2 * r.m31);
    EXPECT_EQ(placed.m12, r.m12);
    EXPECT_EQ(Vec3Make(placed.m14, placed.m24, placed.m34), position);
    EXPECT_EQ(Vec3Make(placed.m41, placed.m42, placed.m43), Vec3Make(0, 0, 0));
    EXPECT_EQ(placed.m44, 1.0f);

    Mat4FromBoneTransform(&bone, BoneTransform{q, position, Vec3{2, 1, 1}});
    EXPECT_TRUE(bone == placed);
    Mat4FromBoneTransform(&unitBone, BoneTransform{q, position, Vec3{1, 1, 1}});
    Mat4FromPosQuatScale(&placed, position, q, Vec3{1, 1, 1});
    EXPECT_TRUE(unitBone == placed);
}

TEST(Mat4, RigidTransformAndTranslation)
{
    RigidTransform rt;
    Quat q;
    RigidTransformSet(&rt, 3.0f, *QuatFromAxisAngle(&q, AXIS_Y, 0.5f), Vec3{1, 2, 3});
    Mat4 m;
    Mat4FromRigidTransform(&m, rt);
    Vec3 viaMatrix, viaTransform;
    Mat4TransformPoint(&viaMatrix, m, Vec3{-1, 4, 2});
    RigidTransformPoint(&viaTransform, rt, Vec3{-1, 4, 2});
    EXPECT_TRUE(Near(viaMatrix, viaTransform, 1e-5f));

    Mat4FromTranslation(&m, Vec3{7, -8, 9});
    EXPECT_TRUE(m == MakeMat4({1, 0, 0, 7, 0, 1, 0, -8, 0, 0, 1, 9, 0, 0, 0, 1}));
}

TEST(Mat4, FromMat3KeepsAProjective2DRow)
{
    Mat3 m;
    // The 3 × 3 matrix acts on (x, y, 1), so its third row and column become the fourth, and z
    // gets an identity row and column. Here 3 and 6 end up as the translation.
    Mat3Set(&m, 1, 2, 3, 4, 5, 6, 7, 8, 9);
    Mat4 wide;
    EXPECT_TRUE(*Mat4FromMat3(&wide, m) == MakeMat4({1, 2, 0, 3, 4, 5, 0, 6, 0, 0, 1, 0, 7, 8, 0, 9}));
}

TEST(Mat4, ThreeRowForms)
{
    Mat4 product;
    Mat4Multiply(&product, GENERAL, PIXEL_PROJECTION);
    Mat43 rows;
    // The product's fourth row is dropped; point transforms ignore it, so both routes below must
    // agree exactly.
    Mat43FromMat4Product(&rows, GENERAL, PIXEL_PROJECTION);
    EXPECT_TRUE(Near(rows, Mat43{product.m11, product.m12, product.m13, product.m14, product.m21, product.m22,
                                 product.m23, product.m24, product.m31, product.m32, product.m33, product.m34},
                     0));
    Vec3 viaRows, viaFull;
    Mat43TransformPoint(&viaRows, rows, Vec3{10, 20, 30});
    Mat4TransformPoint(&viaFull, product, Vec3{10, 20, 30});
    EXPECT_EQ(viaRows, viaFull);
}

// Entry (i, j) sums a(i, k) × b(k, j) over all four k, so b's last row reaches the result
// through a's translation column.
TEST(Mat4, ThreeRowsTimesFour)
{
    // Entry 0,0 is 1·2 + 2·0 + 3·1 + 4·0.5 = 7; without b's last row it would be 5. Such small
    // whole and half values add without rounding, so tolerance 0 holds for any summing order.
    const std::array<float, 12> a = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const std::array<float, 16> b = {2, 0, 1, 0, 0, 3, 0, 1, 1, 0, 1, 0, 0.5f, 2, 0, 1};
    Mat43 product;
    Mat43MulMat4(&product, std::bit_cast<Mat43>(a), MakeMat4(b));
    std::array<float, 12> expected = {};
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 4; j++)
            for (int k = 0; k < 4; k++)
                expected[i * 4 + j] += a[i * 4 + k] * b[k * 4 + j];
    EXPECT_TRUE(Near(product, std::bit_cast<Mat43>(expected), 0));
}

} // namespace
