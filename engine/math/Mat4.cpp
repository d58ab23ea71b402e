/*
 * Builds, combines and inverts 4×4 matrices, and handles the three-row form by widening it to 4×4
 * for products. The placement builders for quaternions, rigid transforms and bones funnel into one
 * position, rotation and scale builder. Determinant, adjoint and inverse share one set of 2×2
 * minors, so the inverse computes them once for both its determinant and its cofactors. Results
 * are worked out completely before the output is assigned, which is what lets an output alias an
 * input.
 */
#include "Mat4.h"

#include "Mat3.h"
#include "Matrix.h"
#include "Quat.h"
#include "RigidTransform.h"

#include <array>
#include <bit>

// The twelve 2×2 minors of the top two rows (s) and the bottom two rows (c); the determinant
// and every cofactor are sums of their products.
struct Mat4Minors
{
    // Both sets run over the column pairs 12, 13, 14, 23, 24, 34 in that order, so s[i] and c[5 −
    // i] cover complementary columns. The determinant and adjoint formulas depend on this order.
    float s0, s1, s2, s3, s4, s5;
    float c0, c1, c2, c3, c4, c5;
};

static Mat4Minors sMat4Minors(const Mat4& m)
{
    return Mat4Minors{
        m.m11 * m.m22 - m.m21 * m.m12, m.m11 * m.m23 - m.m21 * m.m13, m.m11 * m.m24 - m.m21 * m.m14,
        m.m12 * m.m23 - m.m22 * m.m13, m.m12 * m.m24 - m.m22 * m.m14, m.m13 * m.m24 - m.m23 * m.m14,
        m.m31 * m.m42 - m.m41 * m.m32, m.m31 * m.m43 - m.m41 * m.m33, m.m31 * m.m44 - m.m41 * m.m34,
        m.m32 * m.m43 - m.m42 * m.m33, m.m32 * m.m44 - m.m42 * m.m34, m.m33 * m.m44 - m.m43 * m.m34};
}

// Laplace expansion along the top two rows: each top minor meets the bottom minor of the other two
// columns, negated for pairs 13 and 24. For diag(2, 3, 4, 1), s0 = 6 and c5 = 4 are the only
// non-zero minors, giving 24.
static float sMat4MinorsDeterminant(const Mat4Minors& k)
{
    return k.s0 * k.c5 - k.s1 * k.c4 + k.s2 * k.c3 + k.s3 * k.c2 - k.s4 * k.c1 + k.s5 * k.c0;
}

// Writes the cofactors already transposed, so m times the result is det·identity. Columns 1 and 2
// combine the top rows with the c minors, columns 3 and 4 the bottom rows with the s minors. k
// must come from this same m; nothing is divided, so a singular m also has a result.
static Mat4* sMat4MinorsAdjoint(Mat4* pOut, const Mat4& m, const Mat4Minors& k)
{
    return Mat4Set(pOut,
                   m.m22 * k.c5 - m.m23 * k.c4 + m.m24 * k.c3,
                   -m.m12 * k.c5 + m.m13 * k.c4 - m.m14 * k.c3,
                   m.m42 * k.s5 - m.m43 * k.s4 + m.m44 * k.s3,
                   -m.m32 * k.s5 + m.m33 * k.s4 - m.m34 * k.s3,
                   -m.m21 * k.c5 + m.m23 * k.c2 - m.m24 * k.c1,
                   m.m11 * k.c5 - m.m13 * k.c2 + m.m14 * k.c1,
                   -m.m41 * k.s5 + m.m43 * k.s2 - m.m44 * k.s1,
                   m.m31 * k.s5 - m.m33 * k.s2 + m.m34 * k.s1,
                   m.m21 * k.c4 - m.m22 * k.c2 + m.m24 * k.c0,
                   -m.m11 * k.c4 + m.m12 * k.c2 - m.m14 * k.c0,
                   m.m41 * k.s4 - m.m42 * k.s2 + m.m44 * k.s0,
                   -m.m31 * k.s4 + m.m32 * k.s2 - m.m34 * k.s0,
                   -m.m21 * k.c3 + m.m22 * k.c1 - m.m23 * k.c0,
                   m.m11 * k.c3 - m.m12 * k.c1 + m.m13 * k.c0,
                   -m.m41 * k.s3 + m.m42 * k.s1 - m.m43 * k.s0,
                   m.m31 * k.s3 - m.m32 * k.s1 + m.m33 * k.s0);
}

// The elements arrive by value, so callers may pass expressions over *pOut itself: all sixteen are
// evaluated before the assignment.
Mat4* Mat4Set(Mat4* pOut, float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24,
              float m31, float m32, float m33, float m34, float m41, float m42, float m43, float m44)
{
    *pOut = Mat4{m11, m12, m13, m14, m21, m22, m23, m24, m31, m32, m33, m34, m41, m42, m43, m44};
    return pOut;
}

Mat4* Mat4Multiply(Mat4* pOut, const Mat4& a, const Mat4& b)
{
    return Mat4Set(pOut,
                   a.m11 * b.m11 + a.m12 * b.m21 + a.m13 * b.m31 + a.m14 * b.m41,
                   a.m11 * b.m12 + a.m12 * b.m22 + a.m13 * b.m32 + a.m14 * b.m42,
                   a.m11 * b.m13 + a.m12 * b.m23 + a.m13 * b.m33 + a.m14 * b.m43,
                   a.m11 * b.m14 + a.m12 * b.m24 + a.m13 * b.m34 + a.m14 * b.m44,
                   a.m21 * b.m11 + a.m22 * b.m21 + a.m23 * b.m31 + a.m24 * b.m41,
                   a.m21 * b.m12 + a.m22 * b.m22 + a.m23 * b.m32 + a.m24 * b.m42,
                   a.m21 * b.m13 + a.m22 * b.m23 + a.m23 * b.m33 + a.m24 * b.m43,
                   a.m21 * b.m14 + a.m22 * b.m24 + a.m23 * b.m34 + a.m24 * b.m44,
                   a.m31 * b.m11 + a.m32 * b.m21 + a.m33 * b.m31 + a.m34 * b.m41,
                   a.m31 * b.m12 + a.m32 * b.m22 + a.m33 * b.m32 + a.m34 * b.m42,
                   a.m31 * b.m13 + a.m32 * b.m23 + a.m33 * b.m33 + a.m34 * b.m43,
                   a.m31 * b.m14 + a.m32 * b.m24 + a.m33 * b.m34 + a.m34 * b.m44,
                   a.m41 * b.m11 + a.m42 * b.m21 + a.m43 * b.m31 + a.m44 * b.m41,
                   a.m41 * b.m12 + a.m42 * b.m22 + a.m43 * b.m32 + a.m44 * b.m42,
                   a.m41 * b.m13 + a.m42 * b.m23 + a.m43 * b.m33 + a.m44 * b.m43,
                   a.m41 * b.m14 + a.m42 * b.m24 + a.m43 * b.m34 + a.m44 * b.m44);
}

// The fourth row is ignored, so a projection needs Mat4TransformVec4 and a divide by w in the
// caller.
Vec3* Mat4TransformPoint(Vec3* pOut, const Mat4& m, Vec3 p)
{
    *pOut = Vec3{m.m11 * p.x + m.m12 * p.y + m.m13 * p.z + m.m14, m.m21 * p.x + m.m22 * p.y + m.m23 * p.z + m.m24,
                 m.m31 * p.x + m.m32 * p.y + m.m33 * p.z + m.m34};
    return pOut;
}

Vec2 Mat4TransformPoint2D(const Mat4& m, Vec2 p)
{
    return Vec2{m.m11 * p.x + m.m12 * p.y + m.m14, m.m21 * p.x + m.m22 * p.y + m.m24};
}

Vec4* Mat4TransformVec4(Vec4* pOut, const Mat4& m, Vec4 v)
{
    *pOut = Vec4{m.m11 * v.x + m.m12 * v.y + m.m13 * v.z + m.m14 * v.w,
                 m.m21 * v.x + m.m22 * v.y + m.m23 * v.z + m.m24 * v.w,
                 m.m31 * v.x + m.m32 * v.y + m.m33 * v.z + m.m34 * v.w,
                 m.m41 * v.x + m.m42 * v.y + m.m43 * v.z + m.m44 * v.w};
    return pOut;
}

Mat4* Mat4FromQuat(Mat4* pOut, Quat q)
{
    return Mat4FromPosQuatScale(pOut, Vec3{0.0f, 0.0f, 0.0f}, q, Vec3{1.0f, 1.0f, 1.0f});
}

Mat4* Mat4FromPosQuatScale(Mat4* pOut, Vec3 position, Quat q, Vec3 scale)
{
    Mat3 r;
    Mat3FromQuat(&r, q);
    // Scale multiplies the columns of the rotation, so it acts along the object's own axes before
    // turning; multiplying rows would scale along the parent's axes instead. Position goes in
    // unscaled.
    return Mat4Set(pOut, r.m11 * scale.x, r.m12 * scale.y, r.m13 * scale.z, position.x,
                   r.m21 * scale.x, r.m22 * scale.y, r.m23 * scale.z, position.y,
                   r.m31 * scale.x, r.m32 * scale.y, r.m33 * scale.z, position.z,
                   0.0f, 0.0f, 0.0f, 1.0f);
}

Mat4* Mat4FromRigidTransform(Mat4* pOut, const RigidTransform& rt)
{
    return Mat4FromPosQuatScale(pOut, rt.translation, rt.rotation, Vec3{rt.scale, rt.scale, rt.scale});
}

Mat4* Mat4FromTranslation(Mat4* pOut, Vec3 t)
{
    RigidTransform rt;
    // With scale 1 and no rotation, T·R·S reduces to the translation alone.
    return Mat4FromRigidTransform(pOut, *RigidTransformSet(&rt, 1.0f, QUAT_IDENTITY, t));
}

Mat4* Mat4FromBoneTransform(Mat4* pOut, const BoneTransform& bt)
{
    return Mat4FromPosQuatScale(pOut, bt.t, bt.r, bt.s);
}

// The third row and column of m move to the fourth, leaving z a row and column of its own.
// Translation m13 lands in m14, and a projective last row still produces w.
Mat4* Mat4FromMat3(Mat4* pOut, const Mat3& m)
{
    return Mat4Set(pOut, m.m11, m.m12, 0.0f, m.m13, m.m21, m.m22, 0.0f, m.m23,
                   0.0f, 0.0f, 1.0f, 0.0f, m.m31, m.m32, 0.0f, m.m33);
}

// Multiplies the last row too, so this is not a geometric scale: after a divide by w, points land
// where they did before.
Mat4* Mat4Scale(Mat4* pOut, const Mat4& m, float s)
{
    return Mat4Set(pOut, m.m11 * s, m.m12 * s, m.m13 * s, m.m14 * s, m.m21 * s, m.m22 * s, m.m23 * s, m.m24 * s,
                   m.m31 * s, m.m32 * s, m.m33 * s, m.m34 * s, m.m41 * s, m.m42 * s, m.m43 * s, m.m44 * s);
}

float Mat4Determinant(const Mat4& m)
{
    return sMat4MinorsDeterminant(sMat4Minors(m));
}

Mat4* Mat4Adjoint(Mat4* pOut, const Mat4& m)
{
    return sMat4MinorsAdjoint(pOut, m, sMat4Minors(m));
}

bool Mat4Inverse(Mat4* pOut, const Mat4& m)
{
    Mat4Minors minors = sMat4Minors(m);
    float det = sMat4MinorsDeterminant(minors);
    // Must precede the division by det. The test is relative: diag(0.01, 0.01, 0.01, 0.01) has det
    // 1e-8, but its squared bound is 1e-16, equal to det², so it still inverts.
    if (MatrixIsSingular(det, std::bit_cast<std::array<float, 16>>(m).data(), 4))
    {
        *pOut = MAT4_IDENTITY;
        return false;
    }
    Mat4 adjoint;
    sMat4MinorsAdjoint(&adjoint, m, minors);
    // The inverse is the adjoint over the determinant; m is no longer read here, so pOut may be m.
    Mat4Scale(pOut, adjoint, 1.0f / det);
    return true;
}

Mat4* Mat4Transpose(Mat4* pOut, const Mat4& m)
{
    return Mat4Set(pOut, m.m11, m.m21, m.m31, m.m41, m.m12, m.m22, m.m32, m.m42,
                   m.m13, m.m23, m.m33, m.m43, m.m14, m.m24, m.m34, m.m44);
}

bool operator==(const Mat4& a, const Mat4& b)
{
    using Elements = std::array<float, 16>;
    // Array equality compares floats by value, not bits: 0 equals −0, a NaN makes a matrix unequal
    // even to itself, and there is no tolerance for rounding.
    return std::bit_cast<Elements>(a) == std::bit_cast<Elements>(b);
}

bool operator!=(const Mat4& a, const Mat4& b)
{
    return !(a == b);
}

// Dropping the fourth row loses nothing only when the product's last row is (0, 0, 0, 1); a
// perspective product loses its w.
Mat43* Mat43FromMat4Product(Mat43* pOut, const Mat4& a, const Mat4& b)
{
    Mat4 product;
    Mat4Multiply(&product, a, b);
    *pOut = Mat43{product.m11, product.m12, product.m13, product.m14, product.m21, product.m22,
                  product.m23, product.m24, product.m31, product.m32, product.m33, product.m34};
    return pOut;
}

Mat43* Mat43MulMat4(Mat43* pOut, const Mat43& a, const Mat4& b)
{
    // The missing row (0, 0, 0, 1) only shapes the fourth row of the product, which is dropped.
    Mat4 square = {a.m11, a.m12, a.m13, a.m14, a.m21, a.m22, a.m23, a.m24,
                   a.m31, a.m32, a.m33, a.m34, 0.0f,  0.0f,  0.0f,  1.0f};
    // The fourth row of b still counts, since the translation column of a multiplies it.
    return Mat43FromMat4Product(pOut, square, b);
}

Vec3* Mat43TransformPoint(Vec3* pOut, const Mat43& m, Vec3 p)
{
    *pOut = Vec3{m.m11 * p.x + m.m12 * p.y + m.m13 * p.z + m.m14, m.m21 * p.x + m.m22 * p.y + m.m23 * p.z + m.m24,
                 m.m31 * p.x + m.m32 * p.y + m.m33 * p.z + m.m34};
    return pOut;
}
