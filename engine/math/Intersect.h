// Intersection tests between segments, rects, rays, spheres, planes, boxes and triangles.
// Distance results are parameters t along a segment or ray (distances for unit ray directions).
#pragma once

#include "math/BBox.h"
#include "math/Plane.h"
#include "math/Ray.h"
#include "math/Rect.h"
#include "math/Sphere.h"

// Segments p0-p1 and q0-q1 in the plane. False, t unwritten, when they are parallel within EPSILON;
// otherwise t along p and u along q are written (u only when asked for) and the answer is whether
// both lie in [0, 1]. The crossing point is Lerp(p0, p1, t).
bool IntersectSegments2D(Vec2 p0, Vec2 p1, Vec2 q0, Vec2 q1, float* pT, float* pU = nullptr);
// The first point of segment p0-p1 in rect: t 0 and p0 itself when p0 is inside, else the nearer
// crossing of the two edges that face p0 (t 1e16 when there is none). pPoint may be null.
bool IntersectSegmentRect(Vec2 p0, Vec2 p1, RectF rect, float* pT, Vec2* pPoint = nullptr);

// The whole line through the ray: spheres behind the origin hit too; a graze does not.
bool IntersectRaySphere(const Ray& ray, const Sphere& sphere);
// t of the first crossing of the surface; negative when the origin is inside or the sphere behind.
bool IntersectRaySphereDist(const Ray& ray, const Sphere& sphere, float* pT);
// Whether the ray, run forward, reaches the plane; never when parallel within EPSILON.
bool IntersectRayPlane(const Ray& ray, const Plane& plane);
bool IntersectRayPlaneDist(const Ray& ray, const Plane& plane, float* pT);
// The line through the ray against the faces that face the origin: boxes behind it hit too.
bool IntersectRayBBox(const Ray& ray, const BBox& box);
// The nearest hit at t >= 0; t 0 when the origin is inside.
bool IntersectRayBBoxDist(const Ray& ray, const BBox& box, float* pT);
// The line through the ray against triangle a, b, c (either winding), tolerance 0.0001.
bool IntersectRayTriangle(const Ray& ray, Vec3 a, Vec3 b, Vec3 c);
// Also true only for t >= 0; t is written whenever the line hits.
bool IntersectRayTriangleDist(const Ray& ray, Vec3 a, Vec3 b, Vec3 c, float* pT);

bool IntersectSphereSphere(const Sphere& a, const Sphere& b);        // touching counts
bool IntersectSpherePlane(const Sphere& s, const Plane& plane);
// Whether the plane touches or cuts the box.
bool IntersectPlaneBBox(const Plane& plane, const BBox& box);
inline bool IntersectBBoxBBox(const BBox& a, const BBox& b) { return BBoxOverlaps(a, b); }
// Separating axes of a triangle and a box; a triangle touching a face counts. A triangle too small
// or thin to have a plane never hits.
bool IntersectBBoxTri(const BBox& box, Vec3 t0, Vec3 t1, Vec3 t2);
// The parameter along line A (origin and direction) of its point closest to line B; false when
// the lines are parallel.
bool LinesClosestApproach(const Ray& lineA, const Ray& lineB, float* pT);
// Self-test of IntersectBBoxTri on triangles just outside a box; asserts on a wrong answer.
void TestBBoxTriIntersect();
