#include "code/objects/Polytope3.h"

#include "core/XAssert.h"

#include <cstring>

struct PolytopeEdge
{
    int32_t a, b;
};

struct PolytopeHorizon
{
    PolytopeEdge edges[Polytope3::MAX_EDGES];
    int32_t numEdges;
};

static void sRemoveDuplicates(Simplex3* pSimplex)
{
    for (int i = 0; i < pSimplex->numVerts; i++)
    {
        for (int j = i + 1; j < pSimplex->numVerts;)
        {
            if (SqrDist(pSimplex->vertices[i], pSimplex->vertices[j]) < 0.001f)
                Simplex3Remove(pSimplex, j);
            else
                j++;
        }
    }
}

void ConvertToPolytope(Polytope3* pPolytope, Simplex3* pSimplex, const Shape3& a, const Shape3& b)
{
    XASSERT_CHECK(pSimplex->numVerts > 1, "simplex.numVerts > 1", "");
    sRemoveDuplicates(pSimplex);
    const Vec3* v = pSimplex->vertices;
    if (pSimplex->numVerts == 2)
    {
        Vec3 d = Perpendicular(v[0] - v[1]);
        if (Dot(d, v[0]) > 0.0f)
            d = -d;
        Simplex3Add(pSimplex, MinkowskiSupport(a, b, d));
    }
    if (pSimplex->numVerts == 3)
    {
        Plane plane = PlaneFromPoints(v[0], v[1], v[2]);
        Simplex3Add(pSimplex, MinkowskiSupport(a, b, plane.d < 0.0f ? -plane.normal : plane.normal));
    }
    PolytopeAddInitialPoints(pPolytope, v);
}

static void sSwapFirstTwo(Polytope3Triangle* pTriangle)
{
    int32_t first = pTriangle->v[0];
    pTriangle->v[0] = pTriangle->v[1];
    pTriangle->v[1] = first;
}

void PolytopeAddInitialPoints(Polytope3* pPolytope, const Vec3 points[4])
{
    static const int32_t faces[4][3] = {{0, 1, 2}, {0, 1, 3}, {0, 2, 3}, {1, 2, 3}};
    pPolytope->numTriangles = 0;
    pPolytope->nextId = 0;
    pPolytope->numVerts = 4;
    memcpy(pPolytope->vertices, points, 4 * sizeof(Vec3));
    for (const int32_t* face : faces)
        PolytopeAddTri(pPolytope, face[0], face[1], face[2]);
    for (int i = 0; i < 4; i++)
    {
        if (!CorrectTriangleWinding(*pPolytope, i))
            sSwapFirstTwo(&pPolytope->triangles[i]);
    }
    XASSERT(CorrectTriangleWinding(*pPolytope, 0));
    XASSERT(CorrectTriangleWinding(*pPolytope, 1));
    XASSERT(CorrectTriangleWinding(*pPolytope, 2));
    XASSERT(CorrectTriangleWinding(*pPolytope, 3));
}

void PolytopeAddTri(Polytope3* pPolytope, int a, int b, int c)
{
    XASSERT_CHECK(pPolytope->numTriangles < Polytope3::MAX_TRIS, "polytope.numTriangles < Polytope3::MAX_TRIS", "");
    pPolytope->triangles[pPolytope->numTriangles++] = Polytope3Triangle{{a, b, c}, pPolytope->nextId++};
}

Plane PolytopeGetFacePlane(const Polytope3& polytope, int face)
{
    XASSERT(face >= 0);
    XASSERT(polytope.numTriangles > face);
    const int32_t* v = polytope.triangles[face].v;
    return PlaneFromPoints(polytope.vertices[v[0]], polytope.vertices[v[1]], polytope.vertices[v[2]]);
}

// Judged against the vertex farthest from the face's plane, which lies inside the hull. The first
// vertex not on the face will not do: GJK opens with supports along ±x, a diameter of a sphere's
// difference, and later supports can lie in the plane of a face through it.
bool CorrectTriangleWinding(const Polytope3& polytope, int faceIdx)
{
    XASSERT(faceIdx >= 0);
    XASSERT(faceIdx < polytope.numTriangles);
    const int32_t* v = polytope.triangles[faceIdx].v;
    Vec3 v0 = polytope.vertices[v[0]];
    Vec3 normal = Cross(polytope.vertices[v[1]] - v0, polytope.vertices[v[2]] - v0);
    int idx = -1;
    float farthest = -1.0f;
    for (int i = 0; i < polytope.numVerts; i++)
    {
        float offset = Abs(Dot(normal, polytope.vertices[i] - v0));
        if (i != v[0] && i != v[1] && i != v[2] && offset > farthest)
        {
            idx = i;
            farthest = offset;
        }
    }
    XASSERT(idx != -1);
    return Dot(normal, polytope.vertices[idx] - v0) < 0.0f;
}

int PolytopeFindClosestFace(const Polytope3& polytope, Plane* pPlane, int32_t* pId)
{
    XASSERT(polytope.numTriangles > 0);
    int best = 0;
    *pPlane = PolytopeGetFacePlane(polytope, 0);
    for (int face = 1; face < polytope.numTriangles; face++)
    {
        Plane plane = PolytopeGetFacePlane(polytope, face);
        if (plane.d > pPlane->d)
        {
            best = face;
            *pPlane = plane;
        }
    }
    *pId = polytope.triangles[best].id;
    return best;
}

int32_t ElementAt(const Polytope3Triangle& triangle, int i)
{
    XASSERT(i >= 0);
    XASSERT(i < 3);
    return triangle.v[i];
}

// An edge shared by two removed faces is inside the hole; one seen once is on its rim.
static bool sToggleEdge(PolytopeHorizon* pHorizon, int32_t a, int32_t b)
{
    for (int i = 0; i < pHorizon->numEdges; i++)
    {
        PolytopeEdge edge = pHorizon->edges[i];
        if ((edge.a == a && edge.b == b) || (edge.a == b && edge.b == a))
        {
            pHorizon->edges[i] = pHorizon->edges[--pHorizon->numEdges];
            return true;
        }
    }
    if (pHorizon->numEdges >= Polytope3::MAX_EDGES)
        return false;
    pHorizon->edges[pHorizon->numEdges++] = PolytopeEdge{a, b};
    return true;
}

// Removes from the working copy every face the point lies in front of, gathering the hole's rim.
static bool sCutVisibleFaces(Polytope3* pWork, Vec3 point, PolytopeHorizon* pHorizon)
{
    for (int face = 0; face < pWork->numTriangles;)
    {
        Plane plane = PolytopeGetFacePlane(*pWork, face);
        if (!(Dot(plane.normal, point) > -plane.d))
        {
            face++;
            continue;
        }
        const Polytope3Triangle& triangle = pWork->triangles[face];
        for (int i = 0; i < 3; i++)
        {
            if (!sToggleEdge(pHorizon, ElementAt(triangle, i), ElementAt(triangle, (i + 1) % 3)))
                return false;
        }
        pWork->triangles[face] = pWork->triangles[--pWork->numTriangles];
    }
    return true;
}

static void sCloseHole(Polytope3* pPolytope, const PolytopeHorizon& horizon, int32_t n)
{
    for (int i = 0; i < horizon.numEdges; i++)
    {
        PolytopeAddTri(pPolytope, horizon.edges[i].a, n, horizon.edges[i].b);
        int last = pPolytope->numTriangles - 1;
        if (!CorrectTriangleWinding(*pPolytope, last))
            sSwapFirstTwo(&pPolytope->triangles[last]);
        // A face through an origin on the hull's surface may read a rounding error in front of it.
        Plane plane = PolytopeGetFacePlane(*pPolytope, last);
        XASSERT(plane.d <= EPSILON);
        XASSERT(CorrectTriangleWinding(*pPolytope, pPolytope->numTriangles - 1));
    }
}

bool PolytopeAdd(Polytope3* pPolytope, Vec3 point)
{
    if (pPolytope->numVerts >= Polytope3::MAX_VERTS)
        return false;
    // The cut runs on a copy so that a polytope about to outgrow its arrays is left as it was.
    Polytope3 work;
    memcpy(&work, pPolytope, sizeof(work));
    int32_t n = work.numVerts++;
    work.vertices[n] = point;
    PolytopeHorizon horizon = {};
    if (!sCutVisibleFaces(&work, point, &horizon) || work.numTriangles + horizon.numEdges > Polytope3::MAX_TRIS)
        return false;
    sCloseHole(&work, horizon, n);
    memcpy(pPolytope, &work, sizeof(work));
    return true;
}

Vec3 ComputeContactPoints(const Polytope3& polytope, Vec3 normal, int face, const Plane& plane, const Shape3& a,
                          const Shape3& b)
{
    if (a.kind == SHAPE_SPHERE)
        return Shape3Support(a, normal);
    if (b.kind == SHAPE_SPHERE)
        return Shape3Support(b, -normal);
    // The origin's projection on the face, weighed by the areas of the sub-triangles facing each
    // corner; a corner at the origin gives no direction, hence NormSafe.
    Vec3 p = plane.normal * -plane.d;
    Vec3 directions[3], s[3];
    for (int i = 0; i < 3; i++)
    {
        directions[i] = NormSafe(polytope.vertices[polytope.triangles[face].v[i]]);
        s[i] = MinkowskiSupport(a, b, directions[i]);
    }
    float w[3];
    float total = 0.0f;
    for (int i = 0; i < 3; i++)
    {
        w[i] = Len(Cross(s[(i + 1) % 3] - p, s[(i + 2) % 3] - p));
        total += w[i];
    }
    Vec3 point = {};
    for (int i = 0; i < 3; i++)
        point += Shape3Support(a, directions[i]) * (w[i] / total);
    return point;
}

void EpaPenetration(const Shape3& a, const Shape3& b, Simplex3* pSimplex, Vec3* pNormal, float* pDepth,
                    Vec3* pPoint)
{
    Polytope3 polytope;
    ConvertToPolytope(&polytope, pSimplex, a, b);
    int32_t lastId = -1;
    int face = 0;
    Plane plane = {};
    for (int round = 1;; round++)
    {
        int32_t id;
        face = PolytopeFindClosestFace(polytope, &plane, &id);
        if (id == lastId)
            break;
        lastId = id;
        Vec3 p = MinkowskiSupport(a, b, plane.normal);
        float dist = Dot(p, plane.normal);
        XASSERT(dist >= -EPSILON);
        XASSERT(plane.d <= EPSILON);
        *pNormal = plane.normal;
        *pDepth = dist;
        // Past the last round, or at capacity, the closest face so far stands.
        if (Abs(dist + plane.d) < EPA_TOLERANCE || round == EPA_MAX_ROUNDS || !PolytopeAdd(&polytope, p))
            break;
    }
    *pPoint = ComputeContactPoints(polytope, *pNormal, face, plane, a, b);
}
