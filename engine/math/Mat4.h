// 4×4 matrices for 3-D placement and projection, and Mat43, the same without the last row.
// Row-major, column vectors on the right (A·B applies B first), translation in m14, m24, m34.
// Builders write the output given first and return it; the output may be one of the inputs.
#pragma once

#include "math/Vector.h"

struct Mat3;
struct Quat;
struct RigidTransform;
struct BoneTransform;

struct Mat4
{
    float m11, m12, m13, m14;
    float m21, m22, m23, m24;
    float m31, m32, m33, m34;
    float m41, m42, m43, m44;
};

struct Mat43
{
    float m11, m12, m13, m14;
    float m21, m22, m23, m24;
    float m31, m32, m33, m34;
};

constexpr Mat4 MAT4_IDENTITY = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                                0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};

Mat4* Mat4Set(Mat4* pOut, float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24,
              float m31, float m32, float m33, float m34, float m41, float m42, float m43, float m44);
Mat4* Mat4Multiply(Mat4* pOut, const Mat4& a, const Mat4& b);   // a·b
Vec3* Mat4TransformPoint(Vec3* pOut, const Mat4& m, Vec3 p);    // rows 1 to 3 on (p, 1); no divide
Vec2 Mat4TransformPoint2D(const Mat4& m, Vec2 p);               // rows 1 and 2 on (p, 0, 1)
Vec4* Mat4TransformVec4(Vec4* pOut, const Mat4& m, Vec4 v);
Mat4* Mat4FromQuat(Mat4* pOut, Quat q);
Mat4* Mat4FromPosQuatScale(Mat4* pOut, Vec3 position, Quat q, Vec3 scale);   // T·R·S
Mat4* Mat4FromRigidTransform(Mat4* pOut, const RigidTransform& rt);
Mat4* Mat4FromTranslation(Mat4* pOut, Vec3 t);
Mat4* Mat4FromBoneTransform(Mat4* pOut, const BoneTransform& bt);
Mat4* Mat4FromMat3(Mat4* pOut, const Mat3& m);                  // a 2-D transform on x, y; z passes
Mat4* Mat4Scale(Mat4* pOut, const Mat4& m, float s);
float Mat4Determinant(const Mat4& m);
Mat4* Mat4Adjoint(Mat4* pOut, const Mat4& m);
// False, with the identity written, when m is singular for its scale (MatrixIsSingular).
bool Mat4Inverse(Mat4* pOut, const Mat4& m);
Mat4* Mat4Transpose(Mat4* pOut, const Mat4& m);
bool operator==(const Mat4& a, const Mat4& b);
bool operator!=(const Mat4& a, const Mat4& b);

Mat43* Mat43FromMat4Product(Mat43* pOut, const Mat4& a, const Mat4& b);   // rows 1 to 3 of a·b
Mat43* Mat43MulMat4(Mat43* pOut, const Mat43& a, const Mat4& b);          // a·b, a read with a last row (0, 0, 0, 1)
Vec3* Mat43TransformPoint(Vec3* pOut, const Mat43& m, Vec3 p);
