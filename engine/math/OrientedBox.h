// Boxes turned by a rotation: the world position of their minimum corner and their edge lengths
// along the rotated axes.
#pragma once

#include "math/BBox.h"
#include "math/Quat.h"
#include "math/Ray.h"
#include "math/RigidTransform.h"

struct OrientedBox
{
    Quat rotation;
    Vec3 corner;
    Vec3 size;
};

// The local box placed by the transform: its rotation, p0 carried to the world, sizes scaled.
void OrientedBoxFromRigidTransform(OrientedBox* pOut, const RigidTransform& transform, const BBox& box);
// The nearest hit at t >= 0 in units of the ray's direction; t 0 when the origin is inside.
bool OrientedBoxIntersectRay(const OrientedBox& box, const Ray& ray, float* pT);
// The eight corners in the order of BBoxCorners over the local box.
void OrientedBoxCorners(const OrientedBox& box, Vec3 pOut[BBOX_CORNER_COUNT]);
