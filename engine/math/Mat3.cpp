/*
 * Builds, combines, inverts and decomposes 3x3 matrices, which serve both as 3-D rotations and as
 * 2-D maps with the translation in m13 and m23. The transform functions multiply a column vector
 * on the right, so in a product a times b, b acts first. Many functions hand nine finished values
 * to Mat3Set, which lets their output be one of their inputs.
 */
#include "Mat3.h"

#include "Mat4.h"
#include "Matrix.h"
#include "Quat.h"
#include "Transform2D.h"
#include "core/XAssert.h"

#include <array>
#include <bit>
#include <initializer_list>

// Element access by index without treating the record as an array.
static float Mat3::* const sMat3Elements[9] = {&Mat3::m11, &Mat3::m12, &Mat3::m13, &Mat3::m21, &Mat3::m22,
                                               &Mat3::m23, &Mat3::m31, &Mat3::m32, &Mat3::m33};

// The elements arrive by value, so they have all been read before pOut is written.
// Mat3TransposeInPlace and Mat3PreRotate depend on this when they pass the same matrix as input
// and output.
Mat3* Mat3Set(Mat3* pOut, float m11, float m12, float m13, float m21, float m22, float m23, float m31,
              float m32, float m33)
{
    *pOut = Mat3{m11, m12, m13, m21, m22, m23, m31, m32, m33};
    return pOut;
}

Mat3* Mat3FromRows(Mat3* pOut, Vec3 r1, Vec3 r2, Vec3 r3)
{
    return Mat3Set(pOut, r1.x, r1.y, r1.z, r2.x, r2.y, r2.z, r3.x, r3.y, r3.z);
}

float Mat3GetAt(const Mat3& m, int row, int column)
{
    // Row and column are checked separately because a bad pair can still give a valid index: row
    // 0, column 4 would land on m22.
    XASSERT(row >= 0 && row < 3 && column >= 0 && column < 3);
    // Elements are numbered along the rows, so row 1, column 2 is index 5, m23.
    return Mat3GetIndex(m, row * 3 + column);
}

void Mat3SetAt(Mat3* pM, int row, int column, float value)
{
    XASSERT(row >= 0 && row < 3 && column >= 0 && column < 3);
    Mat3SetIndex(pM, row * 3 + column, value);
}

float Mat3GetIndex(const Mat3& m, int index)
{
    XASSERT(index >= 0 && index < 9);
    return m.*sMat3Elements[index];
}

void Mat3SetIndex(Mat3* pM, int index, float value)
{
    XASSERT(index >= 0 && index < 9);
    pM->*sMat3Elements[index] = value;
}

Mat3* Mat3Transpose(Mat3* pOut, const Mat3& m)
{
    return Mat3Set(pOut, m.m11, m.m21, m.m31, m.m12, m.m22, m.m32, m.m13, m.m23, m.m33);
}

void Mat3TransposeInPlace(Mat3* pM)
{
    Mat3Transpose(pM, *pM);
}

Mat3* Mat3Multiply(Mat3* pOut, const Mat3& a, const Mat3& b)
{
    return Mat3Set(pOut,
                   a.m11 * b.m11 + a.m12 * b.m21 + a.m13 * b.m31,
                   a.m11 * b.m12 + a.m12 * b.m22 + a.m13 * b.m32,
                   a.m11 * b.m13 + a.m12 * b.m23 + a.m13 * b.m33,
                   a.m21 * b.m11 + a.m22 * b.m21 + a.m23 * b.m31,
                   a.m21 * b.m12 + a.m22 * b.m22 + a.m23 * b.m32,
                   a.m21 * b.m13 + a.m22 * b.m23 + a.m23 * b.m33,
                   a.m31 * b.m11 + a.m32 * b.m21 + a.m33 * b.m31,
                   a.m31 * b.m12 + a.m32 * b.m22 + a.m33 * b.m32,
                   a.m31 * b.m13 + a.m32 * b.m23 + a.m33 * b.m33);
}

Mat3* Mat3Scale(Mat3* pOut, const Mat3& m, float s)
{
    for (float Mat3::*element : sMat3Elements)
        pOut->*element = m.*element * s;
    return pOut;
}

Mat3 operator+(const Mat3& a, const Mat3& b)
{
    Mat3 sum;
    for (float Mat3::*element : sMat3Elements)
        sum.*element = a.*element + b.*element;
    return sum;
}

Mat3 operator-(const Mat3& a, const Mat3& b)
{
    Mat3 difference;
    for (float Mat3::*element : sMat3Elements)
        difference.*element = a.*element - b.*element;
    return difference;
}

float Determinant2x2(float a, float b, float c, float d)
{
    return a * d - b * c;
}

float Determinant3x3(float a11, float a12, float a13, float a21, float a22, float a23, float a31, float a32,
                     float a33)
{
    // Expands along the first row, with the middle term subtracted.
    return a11 * Determinant2x2(a22, a23, a32, a33) - a12 * Determinant2x2(a21, a23, a31, a33) +
           a13 * Determinant2x2(a21, a22, a31, a32);
}

float Mat3Determinant(const Mat3& m)
{
    return Determinant3x3(m.m11, m.m12, m.m13, m.m21, m.m22, m.m23, m.m31, m.m32, m.m33);
}

Mat3* Mat3Adjoint(Mat3* pOut, const Mat3& m)
{
    // The cofactors are laid out transposed: the second value belongs to m21, not m12. That makes
    // m times the adjoint equal the determinant times the identity, which Mat3Inverse uses.
    return Mat3Set(pOut,
                   Determinant2x2(m.m22, m.m23, m.m32, m.m33),
                   -Determinant2x2(m.m12, m.m13, m.m32, m.m33),
                   Determinant2x2(m.m12, m.m13, m.m22, m.m23),
                   -Determinant2x2(m.m21, m.m23, m.m31, m.m33),
                   Determinant2x2(m.m11, m.m13, m.m31, m.m33),
                   -Determinant2x2(m.m11, m.m13, m.m21, m.m23),
                   Determinant2x2(m.m21, m.m22, m.m31, m.m32),
                   -Determinant2x2(m.m11, m.m12, m.m31, m.m32),
                   Determinant2x2(m.m11, m.m12, m.m21, m.m22));
}

bool Mat3Inverse(Mat3* pOut, const Mat3& m)
{
    float det = Mat3Determinant(m);
    // The bit cast copies the nine floats into a real array for the singularity check. On failure
    // pOut becomes the identity, even when it is also the input.
    if (MatrixIsSingular(det, std::bit_cast<std::array<float, 9>>(m).data(), 3))
    {
        *pOut = MAT3_IDENTITY;
        return false;
    }
    Mat3 adjoint;
    Mat3Adjoint(&adjoint, m);
    Mat3Scale(pOut, adjoint, 1.0f / det);
    return true;
}

Mat3* Mat3OuterProduct(Mat3* pOut, Vec3 a, Vec3 b)
{
    // Row r is b scaled by component r of a, so an element is a's row component times b's column
    // component.
    return Mat3FromRows(pOut, b * a.x, b * a.y, b * a.z);
}

Vec3* Mat3TransformVec3(Vec3* pOut, const Mat3& m, Vec3 v)
{
    *pOut = Vec3{m.m11 * v.x + m.m12 * v.y + m.m13 * v.z, m.m21 * v.x + m.m22 * v.y + m.m23 * v.z,
                 m.m31 * v.x + m.m32 * v.y + m.m33 * v.z};
    return pOut;
}

Mat3* Mat3FromMat4Rotation(Mat3* pOut, const Mat4& m)
{
    // Copies the upper-left block as it stands, so any scale in m stays in the result.
    return Mat3Set(pOut, m.m11, m.m12, m.m13, m.m21, m.m22, m.m23, m.m31, m.m32, m.m33);
}

Mat3* Mat3FromMat4Rotation(Mat3* pOut, const Mat43& m)
{
    return Mat3Set(pOut, m.m11, m.m12, m.m13, m.m21, m.m22, m.m23, m.m31, m.m32, m.m33);
}

Mat3* Mat3FromQuat(Mat3* pOut, Quat q)
{
    float x = q.x, y = q.y, z = q.z, w = q.w;
    // Expects a unit quaternion and does not normalise it. With z and w both sqrt(0.5), m12 is -1
    // and m21 is 1, so the x axis turns to the y axis.
    return Mat3Set(pOut,
                   1.0f - 2.0f * y * y - 2.0f * z * z, 2.0f * x * y - 2.0f * z * w, 2.0f * x * z + 2.0f * y * w,
                   2.0f * x * y + 2.0f * z * w, 1.0f - 2.0f * x * x - 2.0f * z * z, 2.0f * y * z - 2.0f * x * w,
                   2.0f * x * z - 2.0f * y * w, 2.0f * y * z + 2.0f * x * w, 1.0f - 2.0f * x * x - 2.0f * y * y);
}

Mat3* Mat3FromAxisAngle(Mat3* pOut, Vec3 axis, float angle)
{
    Quat q;
    Mat3 retval;
    Mat3FromQuat(&retval, *QuatFromAxisAngle(&q, axis, angle));
    // The axis is not normalised; an element this large means it was far from unit length.
    XASSERT(Abs(retval.m11) < 2);
    *pOut = retval;
    return pOut;
}

Mat3* Mat3FromAxisAngleRowForm(Mat3* pOut, Vec3 axis, float angle)
{
    float s, c;
    SinCos(angle, &s, &c);
    float x = axis.x, y = axis.y, z = axis.z;
    float t = 1.0f - c;
    // The sine terms have the opposite signs to those of a column-vector rotation, so this is its
    // transpose. About z with s 1 and c 0, m12 is 1 and m21 is -1.
    return Mat3Set(pOut,
                   x * x + (1.0f - x * x) * c, x * y * t + z * s, x * z * t - y * s,
                   x * y * t - z * s, y * y + (1.0f - y * y) * c, y * z * t + x * s,
                   x * z * t + y * s, y * z * t - x * s, z * z + (1.0f - z * z) * c);
}

Mat3* Mat3FromFramePair(Mat3* pOut, Vec3 a0, Vec3 a1, Vec3 b0, Vec3 b1)
{
    Mat3 a, b;
    // Both frames take their third row from the same cross order; mixing the orders would add a
    // reflection.
    Mat3FromRows(&a, a0, a1, Cross(a1, a0));
    Mat3FromRows(&b, b0, b1, Cross(b1, b0));
    // For orthonormal pairs, a maps a0 to the x axis and the transpose of b maps the x axis to b0,
    // so the product carries a0 to b0 and a1 to b1.
    return Mat3Multiply(pOut, *Mat3Transpose(&b, b), a);
}

// Turns rows i and j of both matrices so that stretch(i, j) equals stretch(j, i); false when
// the pair is already symmetric (or cannot be turned).
static bool sMat3SymmetrisePair(Mat3* pRotation, Mat3* pStretch, int i, int j)
{
    // d is how far the pair is from symmetric, and s is the sum of its diagonal elements. Turning
    // by the angle with sine d and cosine s, both over sqrt(r), cancels the difference. For rows
    // (0, -1) and (1, 0), d is -2 and s is 0, and the turn gives (1, 0) and (0, 1).
    float d = Mat3GetAt(*pStretch, i, j) - Mat3GetAt(*pStretch, j, i);
    float s = Mat3GetAt(*pStretch, j, j) + Mat3GetAt(*pStretch, i, i);
    float r = d * d + s * s;
    // The tolerance is relative to s, so scaling the matrix does not change the answer. The zero
    // test keeps the division below from dividing by zero.
    if (r == 0.0f || Abs(d) <= 0.00001f * Abs(s))
        return false;
    float f = 1.0f / std::sqrt(r);
    // Both matrices get the same turn, which keeps stretch equal to rotation times the original
    // matrix.
    for (Mat3* pM : {pRotation, pStretch})
    {
        for (int k = 0; k < 3; k++)
        {
            // Both old elements are read first because each new one mixes the two.
            float a = Mat3GetAt(*pM, i, k);
            float b = Mat3GetAt(*pM, j, k);
            Mat3SetAt(pM, j, k, (b * s + a * d) * f);
            Mat3SetAt(pM, i, k, (a * s - b * d) * f);
        }
    }
    return true;
}

bool Mat3Decompose(const Mat3& m, Mat3* pRotation, Mat3* pStretch)
{
    // Starting from the identity and m makes rotation times m equal stretch, and each turn
    // preserves that. So m is the transpose of rotation times stretch.
    Mat3 rotation = MAT3_IDENTITY;
    Mat3 stretch = m;
    // A turn of one pair disturbs the other two, so finish only when all three agree in a row;
    // the pair just turned is symmetric by construction and counts as settled.
    int settledPairs = 0;
    for (int step = 0; step < MAT3_DECOMPOSE_MAX_STEPS && settledPairs < 3; step++)
    {
        // Steps visit the pairs (1, 2), (2, 0), (0, 1) and then repeat.
        int i = (step + 1) % 3;
        int j = (i + 1) % 3;
        settledPairs = sMat3SymmetrisePair(&rotation, &stretch, i, j) ? 1 : settledPairs + 1;
    }
    *pRotation = rotation;
    *pStretch = stretch;
    // False means the step limit came first; the outputs still hold the last, not fully symmetric,
    // state.
    return settledPairs >= 3;
}

Mat3* Mat3FromTranslation(Mat3* pOut, float tx, float ty)
{
    return Mat3FromTranslationScale(pOut, tx, ty, 1.0f, 1.0f);
}

Mat3* Mat3FromTranslationScale(Mat3* pOut, float tx, float ty, float sx, float sy)
{
    return Mat3Set(pOut, sx, 0.0f, tx, 0.0f, sy, ty, 0.0f, 0.0f, 1.0f);
}

Mat3* Mat3FromPosRotScale(Mat3* pOut, Vec2 position, Rotation2D rotation, Vec2 scale)
{
    // The rotation stores its sine in x and its cosine in y. Points are scaled, then turned, then
    // moved: with position (5, 0), rotation (1, 0) and scale (2, 1), the point (1, 0) goes to (5,
    // 2).
    float s = rotation.x, c = rotation.y;
    return Mat3Set(pOut, c * scale.x, -s * scale.y, position.x, s * scale.x, c * scale.y, position.y, 0.0f, 0.0f,
                   1.0f);
}

Mat3* Mat3FromTransform2D(Mat3* pOut, const Transform2D& t)
{
    return Mat3FromPosRotScale(pOut, t.position, t.rotation, t.scale);
}

Mat3* Mat3FromPosAxisAnglesScale(Mat3* pOut, Vec2 position, Vec2 angles, Vec2 scale)
{
    // The x axis turns by angles.x and the y axis by angles.y, so unequal angles skew the result.
    return Mat3Set(pOut, std::cos(angles.x) * scale.x, -std::sin(angles.y) * scale.y, position.x,
                   std::sin(angles.x) * scale.x, std::cos(angles.y) * scale.y, position.y, 0.0f, 0.0f, 1.0f);
}

Mat3* Mat3FromTranslationAngleScale(Mat3* pOut, float tx, float ty, float angle, float sx, float sy)
{
    float s, c;
    SinCos(angle, &s, &c);
    // The sines have the opposite signs to Mat3FromPosRotScale, so the same angle turns the other
    // way: with s 1, c 0 and unit scale, (1, 0) goes to (0, -1) before the move.
    return Mat3Set(pOut, c * sx, s * sy, tx, -s * sx, c * sy, ty, 0.0f, 0.0f, 1.0f);
}

Mat3* Mat3FromRotation2D(Mat3* pOut, Rotation2D rotation)
{
    return Mat3FromPosRotScale(pOut, Vec2{0.0f, 0.0f}, rotation, Vec2{1.0f, 1.0f});
}

Mat3* Mat3FromMat4(Mat3* pOut, const Mat4& m)
{
    // Drops the z row and column and takes the translation from the fourth column.
    return Mat3Set(pOut, m.m11, m.m12, m.m14, m.m21, m.m22, m.m24, 0.0f, 0.0f, 1.0f);
}

Vec2 Mat3TransformPoint2D(const Mat3& m, Vec2 p)
{
    // The bottom row is not read and there is no perspective divide, so this suits matrices whose
    // bottom row is 0, 0, 1.
    return Vec2{m.m11 * p.x + m.m12 * p.y + m.m13, m.m21 * p.x + m.m22 * p.y + m.m23};
}

Mat3* Mat3Translate(Mat3* pM, Vec2 v)
{
    // With a bottom row of 0, 0, 1 this moves the result after the existing map, so v is neither
    // scaled nor turned by it.
    pM->m13 += v.x;
    pM->m23 += v.y;
    return pM;
}

Mat3* Mat3PreRotate(Mat3* pM, Rotation2D rotation)
{
    Mat3 r;
    // The rotation goes on the left, so the existing translation swings about the origin too.
    return Mat3Multiply(pM, *Mat3FromRotation2D(&r, rotation), *pM);
}

Mat3* Mat3PreRotateAngle(Mat3* pM, float angle)
{
    return Mat3PreRotate(pM, Rotation2DFromAngle(angle));
}

Mat3* Mat3ScaleXY(Mat3* pM, float sx, float sy)
{
    // Scaling the columns applies the scale before the existing map and leaves the translation
    // alone. The bottom row is included so that perspective terms stay consistent.
    pM->m11 *= sx;
    pM->m21 *= sx;
    pM->m31 *= sx;
    pM->m12 *= sy;
    pM->m22 *= sy;
    pM->m32 *= sy;
    return pM;
}

// The unit square's map to the quadrilateral (a parallelogram has no perspective terms), then the
// screen scaled down to the unit square.
Mat3* Mat3ScreenToQuad(Mat3* pOut, float width, float height, const Vec2 corners[4])
{
    // The corners belong to (0, 0), (1, 0), (0, 1) and (1, 1) of the unit square, in that order:
    // the last is diagonal to the first, not next around the outline.
    const Vec2 p0 = corners[0], p1 = corners[1], p2 = corners[2], p3 = corners[3];
    Vec2 sum = p0 - p1 - p2 + p3;
    Vec2 d1 = p1 - p3;
    Vec2 d2 = p2 - p3;
    float g = 0.0f;
    float h = 0.0f;
    if (sum.x != 0.0f || sum.y != 0.0f)
    {
        // Solves g * d1 + h * d2 = sum by Cramer's rule, which puts the fourth corner at p3. The
        // corners p1, p2 and p3 must not lie on one line, or det is zero.
        float det = Determinant2x2(d1.x, d2.x, d1.y, d2.y);
        g = Determinant2x2(sum.x, d2.x, sum.y, d2.y) / det;
        h = Determinant2x2(d1.x, sum.x, d1.y, sum.y) / det;
    }
    Vec2 u = p1 * (g + 1.0f) - p0;
    Vec2 v = p2 * (h + 1.0f) - p0;
    // Dividing the first two columns by the screen size takes pixels directly; width and height
    // must be nonzero. A mapped point must be divided by its third coordinate whenever g or h is
    // nonzero.
    return Mat3Set(pOut, u.x / width, v.x / height, p0.x, u.y / width, v.y / height, p0.y, g / width, h / height, 1.0f);
}
