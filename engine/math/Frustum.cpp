/*
 * Turns a camera into six inward-facing planes and tests spheres and boxes against them one plane
 * at a time. The tests stop at the first plane that rules the shape out. The intersection tests
 * can accept a shape that lies outside near an edge, but they do not reject one that reaches
 * inside.
 */
#include "Frustum.h"

#include "core/XAssert.h"
#include "render/Camera.h"

// A side plane through point whose normal is the cross of first and second; unit length only when
// the camera's axes are orthonormal.
static Plane sSidePlane(Vec3 point, Vec3 first, Vec3 second)
{
    // The order of the cross product picks the normal's side, so opposite planes pass their two
    // directions in opposite order to keep both normals inward.
    Vec3 normal = Cross(first, second);
    XASSERT(Abs(Len(normal)-1) < .01f);
    return PlaneFromPointNormal(point, normal);
}

Frustum FrustumFromCamera(const Camera& camera)
{
    Vec3 fwd = CameraGetForward(camera);
    Vec3 right = CameraGetRight(camera);
    Vec3 up = CameraGetUp(camera);
    Vec3 pos = camera.transform.translation;
    Vec3 nc = pos + fwd * camera.nearPlane;
    Vec3 fc = pos + fwd * camera.farPlane;
    // Half the height of the near rectangle. Dividing by aspect gives half the width, so aspect is
    // height over width: tangent 1, near 2 and aspect 0.5 give hh 2 and hw 4.
    float hh = camera.tanHalfFov * camera.nearPlane;
    float hw = hh / camera.aspect;

    Frustum frustum;
    frustum.planes[FRUSTUM_NEAR] = PlaneFromPointNormal(nc, fwd);
    frustum.planes[FRUSTUM_FAR] = PlaneFromPointNormal(fc, -fwd);
    // Midpoints of the near rectangle's edges. The near distance must not be zero, or these would
    // coincide with pos and leave no direction to normalise.
    Vec3 top = nc + up * hh;
    Vec3 bottom = nc - up * hh;
    Vec3 left = nc - right * hw;
    Vec3 rightEdge = nc + right * hw;
    frustum.planes[FRUSTUM_TOP] = sSidePlane(top, right, Norm(top - pos));
    frustum.planes[FRUSTUM_BOTTOM] = sSidePlane(bottom, Norm(bottom - pos), right);
    frustum.planes[FRUSTUM_LEFT] = sSidePlane(left, up, Norm(left - pos));
    frustum.planes[FRUSTUM_RIGHT] = sSidePlane(rightEdge, Norm(rightEdge - pos), up);
    return frustum;
}

bool FrustumContainsSphere(const Frustum& frustum, const Sphere& s)
{
    for (const Plane& plane : frustum.planes)
    {
        // The centre must be at least a radius inside: distance 3 with radius 3 passes, 2 fails.
        if (PlaneDist(plane, s.center) - s.r < 0.0f)
            return false;
    }
    return true;
}

bool FrustumIntersectsSphere(const Frustum& frustum, const Sphere& s)
{
    for (const Plane& plane : frustum.planes)
    {
        if (PlaneDist(plane, s.center) + s.r < 0.0f)
            return false;
    }
    return true;
}

static bool sAllCornersBehind(const Plane& plane, const Vec3 corners[BBOX_CORNER_COUNT])
{
    for (int k = 0; k < BBOX_CORNER_COUNT; k++)
    {
        // A corner exactly on the plane counts as in front, so a touching box is kept.
        if (!(PlaneDist(plane, corners[k]) < 0.0f))
            return false;
    }
    return true;
}

bool FrustumIntersectsBBox(const Frustum& frustum, const BBox& box)
{
    Vec3 corners[BBOX_CORNER_COUNT];
    BBoxCorners(box, corners);
    for (const Plane& plane : frustum.planes)
    {
        if (sAllCornersBehind(plane, corners))
            return false;
    }
    return true;
}
