// The value types of the schema: rectangles, vectors, matrices, rotations, boxes and colours.
// None owns memory, so copies are byte copies.
#pragma once

struct DefMap;

extern DefMap* gpRectIDefMap;
extern DefMap* gpRectFDefMap;
extern DefMap* gpVec2DefMap;
extern DefMap* gpVec3DefMap;
extern DefMap* gpVec4DefMap;
extern DefMap* gpVec6DefMap;
extern DefMap* gpVec8DefMap;
extern DefMap* gpVec2IDefMap;
extern DefMap* gpVec3IDefMap;
extern DefMap* gpVec4IDefMap;
extern DefMap* gpQuatDefMap;
extern DefMap* gpMat3DefMap;
extern DefMap* gpMat4DefMap;
extern DefMap* gpMat43DefMap;
extern DefMap* gpEulerRotationDefMap;
extern DefMap* gpBoneTransformDefMap;
extern DefMap* gpBBoxDefMap;
extern DefMap* gpColorRgbaDefMap;
extern DefMap* gpColorRgbaIDefMap;
extern DefMap* gpColorRgbDefMap;
extern DefMap* gpColorRgbIDefMap;
extern DefMap* gpSpriteColorDefMap;
