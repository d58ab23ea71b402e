/*
 * Checks the built-in value types through their definition maps: the contents of a new value, its
 * size and type code, and how the longer vectors are described. The maps are a second description
 * of C++ structs, so the tests hold them against the real types byte by byte or against fixed
 * numbers. A change to a struct or to its map alone shows up here.
 */
#include "data/DefValueType.h"

#include "DataFixture.h"
#include "data/DefMap.h"
#include "math/BBox.h"
#include "math/Mat4.h"
#include "math/Quat.h"
#include "math/RigidTransform.h"
#include "math/Vector.h"
#include "render/Color.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{

class DefValueTypeTest : public DataFixture
{
};

// Gives the raw bytes of a value, which lets one table hold the expected defaults of unrelated
// types.
template <typename T>
std::vector<uint8_t> Bytes(const T& value)
{
    return std::vector<uint8_t>((const uint8_t*)&value, (const uint8_t*)&value + sizeof(T));
}

// A default can depend on where a type is used: a quaternion on its own starts as all zeros, but
// the rotation inside a BoneTransform starts as 0 0 0 1, and its scale as 1 1 1. Colours start
// with every component at full, the others at zero.
TEST_F(DefValueTypeTest, NewValuesTakeTheirDefaults)
{
    struct Case
    {
        const char* mLabel;
        const DefMap* mDefMap;
        std::vector<uint8_t> mExpected;
    } cases[] = {
        {"BoneTransform", gpBoneTransformDefMap,
         Bytes(BoneTransform{{0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}})},
        {"Quat alone", gpQuatDefMap, Bytes(Quat{0.0f, 0.0f, 0.0f, 0.0f})},
        {"ColorRgba", gpColorRgbaDefMap, Bytes(ColorRgba{1.0f, 1.0f, 1.0f, 1.0f})},
        {"ColorRgbaI", gpColorRgbaIDefMap, Bytes(ColorRgbaI{255, 255, 255, 255})},
        {"ColorRgb", gpColorRgbDefMap, Bytes(ColorRgb{1.0f, 1.0f, 1.0f})},
        {"ColorRgbI", gpColorRgbIDefMap, Bytes(ColorRgbI{255, 255, 255})},
        {"SpriteColor", gpSpriteColorDefMap, Bytes(SpriteColor{{255, 255, 255, 255}, {255, 255, 255, 255}})},
        {"Vec8", gpVec8DefMap, Bytes(Vec8{})},
        {"Mat4", gpMat4DefMap, Bytes(Mat4{})},
        {"BBox", gpBBoxDefMap, Bytes(BBox{})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        // This must hold before the bytes are compared, because memcmp reads as many bytes as the
        // expected value has.
        ASSERT_EQ(DefinitionGetSize(c.mDefMap), (int)c.mExpected.size());
        void* pValue = DefinitionNew(c.mDefMap);
        EXPECT_EQ(memcmp(pValue, c.mExpected.data(), c.mExpected.size()), 0);
        DefinitionDelete(pValue, c.mDefMap);
    }
}

// Arrays of colours are packed: no padding in the byte colours.
TEST_F(DefValueTypeTest, SizesAreThoseOfTheStoredFormat)
{
    struct Case
    {
        const DefMap* mDefMap;
        // Written as plain numbers, not as sizeof, so that a struct and its map cannot change
        // together unnoticed. A BoneTransform is 16 + 12 + 12 = 40 bytes.
        int mSize;
        int mCode;
    } cases[] = {
        {gpRectIDefMap, 16, DT_RECTI},        {gpRectFDefMap, 16, DT_RECTF},   {gpVec2DefMap, 8, DT_VEC2},
        {gpVec3DefMap, 12, DT_VEC3},          {gpVec4DefMap, 16, DT_VEC4},     {gpVec6DefMap, 24, DT_VEC6},
        {gpVec8DefMap, 32, DT_VEC8},          {gpVec2IDefMap, 8, DT_VEC2I},    {gpVec3IDefMap, 12, DT_VEC3I},
        {gpVec4IDefMap, 16, DT_VEC4I},        {gpQuatDefMap, 16, DT_QUAT},     {gpMat3DefMap, 36, DT_MAT3},
        {gpMat4DefMap, 64, DT_MAT4},          {gpMat43DefMap, 48, DT_MAT43},   {gpEulerRotationDefMap, 12, DT_EULER_ROTATION},
        {gpBoneTransformDefMap, 40, DT_BONE_TRANSFORM}, {gpBBoxDefMap, 24, DT_BBOX},
        {gpColorRgbaDefMap, 16, DT_COLOR_RGBA}, {gpColorRgbaIDefMap, 4, DT_COLOR_RGBAI},
        {gpColorRgbDefMap, 12, DT_COLOR_RGB}, {gpColorRgbIDefMap, 3, DT_COLOR_RGBI},
        {gpSpriteColorDefMap, 8, DT_STRUCT},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mDefMap->name);
        EXPECT_EQ(DefinitionGetSize(c.mDefMap), c.mSize);
        // A SpriteColor has no code of its own and counts as an ordinary struct.
        EXPECT_EQ(c.mDefMap->defType, c.mCode);
    }
    // Vec6 and Vec8 are one-value types described as one fixed array of floats.
    ASSERT_EQ(gpVec6DefMap->fieldCount, 1);
    EXPECT_EQ(gpVec6DefMap->pFields[0].itemInfo.count, 6);
    // The pointers are compared, so the element type must be the very map that the name "float"
    // resolves to. Six floats of 4 bytes give the 24 bytes expected above.
    EXPECT_EQ(gpVec6DefMap->pFields[0].pSubDefMap, DefMapFromTypeString("float"));
    EXPECT_TRUE(DefTypeCanBeInArray(gpVec6DefMap));
}

} // namespace
