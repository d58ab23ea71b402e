// EPA: the expanding polytope that finds the penetration normal and depth of two overlapping convex
// shapes from the simplex GJK left, and the contact point on its closest face.
#pragma once

#include "code/objects/Gjk.h"

#include "math/Plane.h"

// Rounds of expansion before the closest face so far is taken.
constexpr int EPA_MAX_ROUNDS = 64;
// Expansion stops once a face lies this close to the difference's surface.
constexpr float EPA_TOLERANCE = 0.01f;

struct Polytope3Triangle
{
    int32_t v[3];
    int32_t id;             // serial: a face keeps it while it survives expansions
};

// Faces are wound so that PlaneFromPoints of their vertices faces away from the inside.
struct Polytope3
{
    static constexpr int MAX_VERTS = 128;
    static constexpr int MAX_TRIS = 128;
    static constexpr int MAX_EDGES = 128;   // horizon edges of one expansion

    Vec3 vertices[MAX_VERTS];
    int32_t numVerts;
    Polytope3Triangle triangles[MAX_TRIS];
    int32_t numTriangles;
    int32_t nextId;
};

// Grows the simplex to a tetrahedron and builds the polytope on it.
void ConvertToPolytope(Polytope3* pPolytope, Simplex3* pSimplex, const Shape3& a, const Shape3& b);
void PolytopeAddInitialPoints(Polytope3* pPolytope, const Vec3 points[4]);
void PolytopeAddTri(Polytope3* pPolytope, int a, int b, int c);
Plane PolytopeGetFacePlane(const Polytope3& polytope, int face);
bool CorrectTriangleWinding(const Polytope3& polytope, int face);
// The face nearest the origin (largest plane d; the earlier on a tie): its index, plane and id.
int PolytopeFindClosestFace(const Polytope3& polytope, Plane* pPlane, int32_t* pId);
// Adds the point, replacing the faces it lies in front of. False, with the polytope unchanged, when
// the vertices, faces or horizon edges would outgrow their capacity.
bool PolytopeAdd(Polytope3* pPolytope, Vec3 point);
int32_t ElementAt(const Polytope3Triangle& triangle, int i);
// A point on A: a sphere's own surface point, else barycentric on the face.
Vec3 ComputeContactPoints(const Polytope3& polytope, Vec3 normal, int face, const Plane& plane, const Shape3& a,
                          const Shape3& b);
// Normal (from A towards B), depth and point of shapes GJK found overlapping.
void EpaPenetration(const Shape3& a, const Shape3& b, Simplex3* pSimplex, Vec3* pNormal, float* pDepth,
                    Vec3* pPoint);
