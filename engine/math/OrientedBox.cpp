/*
 * Places a local box in the world and answers ray and corner queries by working in the box's own
 * frame, where it spans from zero to its size. Rays are turned into that frame, corners out of it,
 * both relying on a unit rotation.
 */
#include "OrientedBox.h"

#include "math/Intersect.h"

void OrientedBoxFromRigidTransform(OrientedBox* pOut, const RigidTransform& transform, const BBox& box)
{
    pOut->rotation = transform.rotation;
    RigidTransformPoint(&pOut->corner, transform, box.p0);
    // Edge lengths take only the uniform scale: a box from x = 1 to 3 at scale 2 gets length 4.
    pOut->size = (box.p1 - box.p0) * transform.scale;
}

bool OrientedBoxIntersectRay(const OrientedBox& box, const Ray& ray, float* pT)
{
    // A rotation keeps lengths, so t in the box's frame is t along the world ray.
    Ray rayBoneSpace;
    QuatInverseRotateVec3(&rayBoneSpace.origin, box.rotation, ray.origin - box.corner);
    // A direction has no position, so the corner is not subtracted.
    QuatInverseRotateVec3(&rayBoneSpace.direction, box.rotation, ray.direction);
    BBox bbox = {Vec3{0.0f, 0.0f, 0.0f}, box.size};
    return IntersectRayBBoxDist(rayBoneSpace, bbox, pT);
}

void OrientedBoxCorners(const OrientedBox& box, Vec3 pOut[BBOX_CORNER_COUNT])
{
    BBoxCorners(BBox{Vec3{0.0f, 0.0f, 0.0f}, box.size}, pOut);
    for (int i = 0; i < BBOX_CORNER_COUNT; i++)
    {
        Vec3 turned;
        QuatRotateVec3(&turned, box.rotation, pOut[i]);
        // The corner is already a world position, so it is added after the turn.
        pOut[i] = box.corner + turned;
    }
}
