/*
 * Describes the engine's plain math and colour structs to the schema system. Each type has a field
 * table with its defaults, a DefMap that ties the table to the struct's size, and a global pointer
 * set by registering that map during static initialisation. The three stand in this order because
 * each uses the one before it. The type code given to DefMapMakeValue also selects the row in
 * DefValueText.cpp that decides whether the value is written as one text, so code, struct size and
 * that row must agree.
 */
#include "DefValueType.h"

#include "DefMap.h"
#include "math/BBox.h"
#include "math/Mat3.h"
#include "math/Mat4.h"
#include "math/Quat.h"
#include "math/Rect.h"
#include "math/RigidTransform.h"
#include "math/Vector.h"
#include "render/Color.h"

// These names do not appear in the text of a rectangle: DefValueText writes four ints by their
// position in the struct, so the struct's layout sets the order of the numbers.
static DefField sRectIFields[] = {
    DEF_INT(RectI, l, 0),
    DEF_INT(RectI, t, 0),
    DEF_INT(RectI, r, 0),
    DEF_INT(RectI, b, 0),
};
static DefMap sRectIDefMap = DefMapMakeValue("RectI", sizeof(RectI), DT_RECTI, sRectIFields);
// Set while globals are initialised. Initialisers in other source files run in no fixed order
// relative to this one and must not count on the pointer.
DefMap* gpRectIDefMap = RegisterDefMapBeforeMain(&sRectIDefMap);

static DefField sRectFFields[] = {
    DEF_FLOAT(RectF, x0, 0.0f),
    DEF_FLOAT(RectF, y0, 0.0f),
    DEF_FLOAT(RectF, x1, 0.0f),
    DEF_FLOAT(RectF, y1, 0.0f),
};
static DefMap sRectFDefMap = DefMapMakeValue("RectF", sizeof(RectF), DT_RECTF, sRectFFields);
DefMap* gpRectFDefMap = RegisterDefMapBeforeMain(&sRectFDefMap);

static DefField sVec2Fields[] = {
    DEF_FLOAT(Vec2, x, 0.0f),
    DEF_FLOAT(Vec2, y, 0.0f),
};
// The text row for this code is two floats, so the struct must be exactly 8 bytes; DefValueText
// asserts the match.
static DefMap sVec2DefMap = DefMapMakeValue("Vec2", sizeof(Vec2), DT_VEC2, sVec2Fields);
DefMap* gpVec2DefMap = RegisterDefMapBeforeMain(&sVec2DefMap);

static DefField sVec3Fields[] = {
    DEF_FLOAT(Vec3, x, 0.0f),
    DEF_FLOAT(Vec3, y, 0.0f),
    DEF_FLOAT(Vec3, z, 0.0f),
};
static DefMap sVec3DefMap = DefMapMakeValue("Vec3", sizeof(Vec3), DT_VEC3, sVec3Fields);
DefMap* gpVec3DefMap = RegisterDefMapBeforeMain(&sVec3DefMap);

static DefField sVec4Fields[] = {
    DEF_FLOAT(Vec4, x, 0.0f),
    DEF_FLOAT(Vec4, y, 0.0f),
    DEF_FLOAT(Vec4, z, 0.0f),
    DEF_FLOAT(Vec4, w, 0.0f),
};
static DefMap sVec4DefMap = DefMapMakeValue("Vec4", sizeof(Vec4), DT_VEC4, sVec4Fields);
DefMap* gpVec4DefMap = RegisterDefMapBeforeMain(&sVec4DefMap);

// One array field stands for all six components. As a value the type is still a single text of six
// numbers, not six items named v.
static DefField sVec6Fields[] = {
    DEF_FIXED_ARRAY(Vec6, v, "float"),
};
static DefMap sVec6DefMap = DefMapMakeValue("Vec6", sizeof(Vec6), DT_VEC6, sVec6Fields);
DefMap* gpVec6DefMap = RegisterDefMapBeforeMain(&sVec6DefMap);

static DefField sVec8Fields[] = {
    DEF_FIXED_ARRAY(Vec8, v, "float"),
};
// Eight floats make 32 bytes, which is exactly DEF_VALUE_MAX_SIZE. A larger one-value type needs
// that constant raised, since reading and writing size their buffers by it.
static DefMap sVec8DefMap = DefMapMakeValue("Vec8", sizeof(Vec8), DT_VEC8, sVec8Fields);
DefMap* gpVec8DefMap = RegisterDefMapBeforeMain(&sVec8DefMap);

static DefField sVec2IFields[] = {
    DEF_INT(Vec2I, x, 0),
    DEF_INT(Vec2I, y, 0),
};
// Components must fit a signed 32-bit int. In "5 3000000000" the second does not, so the whole
// text is refused and the 5 is not stored either.
static DefMap sVec2IDefMap = DefMapMakeValue("Vec2I", sizeof(Vec2I), DT_VEC2I, sVec2IFields);
DefMap* gpVec2IDefMap = RegisterDefMapBeforeMain(&sVec2IDefMap);

static DefField sVec3IFields[] = {
    DEF_INT(Vec3I, x, 0),
    DEF_INT(Vec3I, y, 0),
    DEF_INT(Vec3I, z, 0),
};
static DefMap sVec3IDefMap = DefMapMakeValue("Vec3I", sizeof(Vec3I), DT_VEC3I, sVec3IFields);
DefMap* gpVec3IDefMap = RegisterDefMapBeforeMain(&sVec3IDefMap);

static DefField sVec4IFields[] = {
    DEF_INT(Vec4I, x, 0),
    DEF_INT(Vec4I, y, 0),
    DEF_INT(Vec4I, z, 0),
    DEF_INT(Vec4I, w, 0),
};
static DefMap sVec4IDefMap = DefMapMakeValue("Vec4I", sizeof(Vec4I), DT_VEC4I, sVec4IFields);
DefMap* gpVec4IDefMap = RegisterDefMapBeforeMain(&sVec4IDefMap);

// The default is zero in w as well, which is not the identity rotation; a field that needs
// identity passes its own default, as BoneTransform does. The type has no one-value text.
static DefField sQuatFields[] = {
    DEF_FLOAT(Quat, x, 0.0f),
    DEF_FLOAT(Quat, y, 0.0f),
    DEF_FLOAT(Quat, z, 0.0f),
    DEF_FLOAT(Quat, w, 0.0f),
};
static DefMap sQuatDefMap = DefMapMakeValue("Quat", sizeof(Quat), DT_QUAT, sQuatFields);
DefMap* gpQuatDefMap = RegisterDefMapBeforeMain(&sQuatDefMap);

// Defaults to the zero matrix, not to identity. Like the other matrices here, it has no one-value
// text.
static DefField sMat3Fields[] = {
    DEF_FLOAT(Mat3, m11, 0.0f),
    DEF_FLOAT(Mat3, m12, 0.0f),
    DEF_FLOAT(Mat3, m13, 0.0f),
    DEF_FLOAT(Mat3, m21, 0.0f),
    DEF_FLOAT(Mat3, m22, 0.0f),
    DEF_FLOAT(Mat3, m23, 0.0f),
    DEF_FLOAT(Mat3, m31, 0.0f),
    DEF_FLOAT(Mat3, m32, 0.0f),
    DEF_FLOAT(Mat3, m33, 0.0f),
};
static DefMap sMat3DefMap = DefMapMakeValue("Mat3", sizeof(Mat3), DT_MAT3, sMat3Fields);
DefMap* gpMat3DefMap = RegisterDefMapBeforeMain(&sMat3DefMap);

static DefField sMat4Fields[] = {
    DEF_FLOAT(Mat4, m11, 0.0f),
    DEF_FLOAT(Mat4, m12, 0.0f),
    DEF_FLOAT(Mat4, m13, 0.0f),
    DEF_FLOAT(Mat4, m14, 0.0f),
    DEF_FLOAT(Mat4, m21, 0.0f),
    DEF_FLOAT(Mat4, m22, 0.0f),
    DEF_FLOAT(Mat4, m23, 0.0f),
    DEF_FLOAT(Mat4, m24, 0.0f),
    DEF_FLOAT(Mat4, m31, 0.0f),
    DEF_FLOAT(Mat4, m32, 0.0f),
    DEF_FLOAT(Mat4, m33, 0.0f),
    DEF_FLOAT(Mat4, m34, 0.0f),
    DEF_FLOAT(Mat4, m41, 0.0f),
    DEF_FLOAT(Mat4, m42, 0.0f),
    DEF_FLOAT(Mat4, m43, 0.0f),
    DEF_FLOAT(Mat4, m44, 0.0f),
};
static DefMap sMat4DefMap = DefMapMakeValue("Mat4", sizeof(Mat4), DT_MAT4, sMat4Fields);
DefMap* gpMat4DefMap = RegisterDefMapBeforeMain(&sMat4DefMap);

// Twelve floats, m11 to m34: three groups of four, without the m41 to m44 of Mat4.
static DefField sMat43Fields[] = {
    DEF_FLOAT(Mat43, m11, 0.0f),
    DEF_FLOAT(Mat43, m12, 0.0f),
    DEF_FLOAT(Mat43, m13, 0.0f),
    DEF_FLOAT(Mat43, m14, 0.0f),
    DEF_FLOAT(Mat43, m21, 0.0f),
    DEF_FLOAT(Mat43, m22, 0.0f),
    DEF_FLOAT(Mat43, m23, 0.0f),
    DEF_FLOAT(Mat43, m24, 0.0f),
    DEF_FLOAT(Mat43, m31, 0.0f),
    DEF_FLOAT(Mat43, m32, 0.0f),
    DEF_FLOAT(Mat43, m33, 0.0f),
    DEF_FLOAT(Mat43, m34, 0.0f),
};
static DefMap sMat43DefMap = DefMapMakeValue("Mat43", sizeof(Mat43), DT_MAT43, sMat43Fields);
DefMap* gpMat43DefMap = RegisterDefMapBeforeMain(&sMat43DefMap);

static DefField sEulerRotationFields[] = {
    DEF_FLOAT(EulerRotation, yaw, 0.0f),
    DEF_FLOAT(EulerRotation, pitch, 0.0f),
    DEF_FLOAT(EulerRotation, roll, 0.0f),
};
// Read and written as three plain floats; the text code makes no conversion between angle units.
static DefMap sEulerRotationDefMap = DefMapMakeValue("EulerRotation", sizeof(EulerRotation), DT_EULER_ROTATION, sEulerRotationFields);
DefMap* gpEulerRotationDefMap = RegisterDefMapBeforeMain(&sEulerRotationDefMap);

// Static because the field table below keeps the addresses of both defaults. They make an unset
// transform leave things as they are: identity rotation, scale 1, and a translation left to Vec3's
// zeros.
static const Quat sBoneTransformRotationDefault = {0.0f, 0.0f, 0.0f, 1.0f};
static const Vec3 sBoneTransformScaleDefault = {1.0f, 1.0f, 1.0f};
static DefField sBoneTransformFields[] = {
    DEF_STRUCT(BoneTransform, r, Quat, &sBoneTransformRotationDefault),
    DEF_STRUCT(BoneTransform, t, Vec3, nullptr),
    DEF_STRUCT(BoneTransform, s, Vec3, &sBoneTransformScaleDefault),
};
static DefMap sBoneTransformDefMap = DefMapMakeValue("BoneTransform", sizeof(BoneTransform), DT_BONE_TRANSFORM, sBoneTransformFields);
DefMap* gpBoneTransformDefMap = RegisterDefMapBeforeMain(&sBoneTransformDefMap);

// Both points default to the origin, so an unset box is a single point there.
static DefField sBBoxFields[] = {
    DEF_STRUCT(BBox, p0, Vec3, nullptr),
    DEF_STRUCT(BBox, p1, Vec3, nullptr),
};
static DefMap sBBoxDefMap = DefMapMakeValue("BBox", sizeof(BBox), DT_BBOX, sBBoxFields);
DefMap* gpBBoxDefMap = RegisterDefMapBeforeMain(&sBBoxDefMap);

// Opaque white, with 1 as full strength. Reading requires finite numbers but does not limit them
// to 1, so "2 2 2 1" is kept as it is.
static DefField sColorRgbaFields[] = {
    DEF_FLOAT(ColorRgba, r, 1.0f),
    DEF_FLOAT(ColorRgba, g, 1.0f),
    DEF_FLOAT(ColorRgba, b, 1.0f),
    DEF_FLOAT(ColorRgba, a, 1.0f),
};
static DefMap sColorRgbaDefMap = DefMapMakeValue("ColorRgba", sizeof(ColorRgba), DT_COLOR_RGBA, sColorRgbaFields);
DefMap* gpColorRgbaDefMap = RegisterDefMapBeforeMain(&sColorRgbaDefMap);

// The same white in bytes, where full strength is 255. Reading takes 0 to 255 only: -1 is refused
// here, though a plain uint8 field accepts it and stores 255.
static DefField sColorRgbaIFields[] = {
    DEF_UINT8(ColorRgbaI, r, 255),
    DEF_UINT8(ColorRgbaI, g, 255),
    DEF_UINT8(ColorRgbaI, b, 255),
    DEF_UINT8(ColorRgbaI, a, 255),
};
static DefMap sColorRgbaIDefMap = DefMapMakeValue("ColorRgbaI", sizeof(ColorRgbaI), DT_COLOR_RGBAI, sColorRgbaIFields);
DefMap* gpColorRgbaIDefMap = RegisterDefMapBeforeMain(&sColorRgbaIDefMap);

// Without alpha, exactly three numbers are read: "1 1 1 1" fails because text is left over after
// the third.
static DefField sColorRgbFields[] = {
    DEF_FLOAT(ColorRgb, r, 1.0f),
    DEF_FLOAT(ColorRgb, g, 1.0f),
    DEF_FLOAT(ColorRgb, b, 1.0f),
};
static DefMap sColorRgbDefMap = DefMapMakeValue("ColorRgb", sizeof(ColorRgb), DT_COLOR_RGB, sColorRgbFields);
DefMap* gpColorRgbDefMap = RegisterDefMapBeforeMain(&sColorRgbDefMap);

static DefField sColorRgbIFields[] = {
    DEF_UINT8(ColorRgbI, r, 255),
    DEF_UINT8(ColorRgbI, g, 255),
    DEF_UINT8(ColorRgbI, b, 255),
};
// Three one-byte components, so the struct must be 3 bytes with no padding for the size check in
// DefValueText to hold.
static DefMap sColorRgbIDefMap = DefMapMakeValue("ColorRgbI", sizeof(ColorRgbI), DT_COLOR_RGBI, sColorRgbIFields);
DefMap* gpColorRgbIDefMap = RegisterDefMapBeforeMain(&sColorRgbIDefMap);

// Both colours of the pair default to opaque white, unlike the sprite drawing default.
static const ColorRgbaI sSpriteColorChannelDefault = {255, 255, 255, 255};
static DefField sSpriteColorFields[] = {
    DEF_STRUCT(SpriteColor, mColorNormal, ColorRgbaI, &sSpriteColorChannelDefault),
    DEF_STRUCT(SpriteColor, mColorAdditive, ColorRgbaI, &sSpriteColorChannelDefault),
};
// Made without a value type code, so it is written as a structure: an item holding one item for
// each colour, such as "255 255 255 255".
static DefMap sSpriteColorDefMap = DefMapMake("SpriteColor", sizeof(SpriteColor), sSpriteColorFields);
DefMap* gpSpriteColorDefMap = RegisterDefMapBeforeMain(&sSpriteColorDefMap);
