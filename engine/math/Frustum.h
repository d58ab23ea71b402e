// View frustums: six planes whose normals point inward, so a point is inside when it is on the
// positive side of every one.
#pragma once

#include "math/BBox.h"
#include "math/Plane.h"
#include "math/Sphere.h"

struct Camera;

enum FrustumPlane
{
    FRUSTUM_RIGHT,
    FRUSTUM_LEFT,
    FRUSTUM_TOP,
    FRUSTUM_BOTTOM,
    FRUSTUM_NEAR,
    FRUSTUM_FAR,
    FRUSTUM_PLANE_COUNT
};

struct Frustum
{
    Plane planes[FRUSTUM_PLANE_COUNT];
};

// The camera's perspective volume between its near and far planes; asserts that its axes are
// orthonormal.
Frustum FrustumFromCamera(const Camera& camera);
bool FrustumContainsSphere(const Frustum& frustum, const Sphere& s);      // wholly inside
bool FrustumIntersectsSphere(const Frustum& frustum, const Sphere& s);    // not wholly outside one plane
// Not wholly behind one plane: a box outside near a corner of the volume still counts.
bool FrustumIntersectsBBox(const Frustum& frustum, const BBox& box);
