// 3×3 matrices: a 3-D linear map, or a 2-D affine transform whose last row is (0, 0, 1).
// Row-major, column vectors on the right (A·B applies B first), translation in m13 and m23.
// Builders write the output given first and return it; every product or transpose reads all
// its inputs before writing, so the output may be one of them.
#pragma once

#include "math/Rotation2D.h"

struct Mat4;
struct Mat43;
struct Quat;
struct Transform2D;

struct Mat3
{
    float m11, m12, m13;
    float m21, m22, m23;
    float m31, m32, m33;
};

constexpr Mat3 MAT3_IDENTITY = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
constexpr int MAT3_DECOMPOSE_MAX_STEPS = 10;

Mat3* Mat3Set(Mat3* pOut, float m11, float m12, float m13, float m21, float m22, float m23, float m31,
              float m32, float m33);
Mat3* Mat3FromRows(Mat3* pOut, Vec3 r1, Vec3 r2, Vec3 r3);
float Mat3GetAt(const Mat3& m, int row, int column);            // 0-based
void Mat3SetAt(Mat3* pM, int row, int column, float value);
float Mat3GetIndex(const Mat3& m, int index);                   // row * 3 + column
void Mat3SetIndex(Mat3* pM, int index, float value);

Mat3* Mat3Transpose(Mat3* pOut, const Mat3& m);
void Mat3TransposeInPlace(Mat3* pM);
Mat3* Mat3Multiply(Mat3* pOut, const Mat3& a, const Mat3& b);   // a·b
Mat3* Mat3Scale(Mat3* pOut, const Mat3& m, float s);
Mat3 operator+(const Mat3& a, const Mat3& b);
Mat3 operator-(const Mat3& a, const Mat3& b);
float Determinant2x2(float a, float b, float c, float d);        // a·d − b·c
float Determinant3x3(float a11, float a12, float a13, float a21, float a22, float a23, float a31, float a32,
                     float a33);
float Mat3Determinant(const Mat3& m);
Mat3* Mat3Adjoint(Mat3* pOut, const Mat3& m);
// False, with the identity written, when m is singular for its scale (MatrixIsSingular).
bool Mat3Inverse(Mat3* pOut, const Mat3& m);
Mat3* Mat3OuterProduct(Mat3* pOut, Vec3 a, Vec3 b);             // element (i, j) = a_i·b_j
Vec3* Mat3TransformVec3(Vec3* pOut, const Mat3& m, Vec3 v);

Mat3* Mat3FromMat4Rotation(Mat3* pOut, const Mat4& m);          // the upper-left 3×3 block
Mat3* Mat3FromMat4Rotation(Mat3* pOut, const Mat43& m);
Mat3* Mat3FromQuat(Mat3* pOut, Quat q);                         // q is not normalised
Mat3* Mat3FromAxisAngle(Mat3* pOut, Vec3 axis, float angle);
Mat3* Mat3FromAxisAngleRowForm(Mat3* pOut, Vec3 axis, float angle);   // unit axis; the transpose
// The rotation taking the unit frame (a0, a1) onto (b0, b1).
Mat3* Mat3FromFramePair(Mat3* pOut, Vec3 a0, Vec3 a1, Vec3 b0, Vec3 b1);
// Splits m so that rotation·m = stretch with stretch symmetric; true when every row pair settled
// within MAT3_DECOMPOSE_MAX_STEPS (the outputs hold the last iterate either way).
bool Mat3Decompose(const Mat3& m, Mat3* pRotation, Mat3* pStretch);

// As a 2-D affine transform.
Mat3* Mat3FromTranslation(Mat3* pOut, float tx, float ty);
Mat3* Mat3FromTranslationScale(Mat3* pOut, float tx, float ty, float sx, float sy);
Mat3* Mat3FromPosRotScale(Mat3* pOut, Vec2 position, Rotation2D rotation, Vec2 scale);   // T·R·S
Mat3* Mat3FromTransform2D(Mat3* pOut, const Transform2D& t);
// angles: of the x axis and of the y axis; two different angles skew.
Mat3* Mat3FromPosAxisAnglesScale(Mat3* pOut, Vec2 position, Vec2 angles, Vec2 scale);
// The opposite rotation sense to the rest: a positive angle turns x toward −y.
Mat3* Mat3FromTranslationAngleScale(Mat3* pOut, float tx, float ty, float angle, float sx, float sy);
Mat3* Mat3FromRotation2D(Mat3* pOut, Rotation2D rotation);
Mat3* Mat3FromMat4(Mat3* pOut, const Mat4& m);                  // undoes Mat4FromMat3
Vec2 Mat3TransformPoint2D(const Mat3& m, Vec2 p);
Mat3* Mat3Translate(Mat3* pM, Vec2 v);
Mat3* Mat3PreRotate(Mat3* pM, Rotation2D rotation);             // m = R·m
Mat3* Mat3PreRotateAngle(Mat3* pM, float angle);
Mat3* Mat3ScaleXY(Mat3* pM, float sx, float sy);                // m = m·diag(sx, sy, 1)
// The projective map taking the corners (0, 0), (w, 0), (0, h), (w, h) to corners[0..3]: a point
// p goes to (row 1 · (p, 1), row 2 · (p, 1)) / (row 3 · (p, 1)).
Mat3* Mat3ScreenToQuad(Mat3* pOut, float width, float height, const Vec2 corners[4]);
