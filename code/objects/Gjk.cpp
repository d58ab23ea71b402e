#include "code/objects/Gjk.h"

#include "core/XAssert.h"
#include "math/Mat4.h"
#include "math/Plane.h"

void Simplex3Add(Simplex3* pSimplex, Vec3 point)
{
    XASSERT_CHECK(pSimplex->numVerts < 4, "simplex.numVerts < 4", "");
    pSimplex->lastAdded = pSimplex->numVerts;
    pSimplex->vertices[pSimplex->numVerts++] = point;
}

Vec3 Simplex3Last(const Simplex3& simplex)
{
    XASSERT_CHECK(simplex.lastAdded >= 0, "simplex.lastAdded >= 0", "");
    XASSERT_CHECK(simplex.lastAdded < simplex.numVerts, "simplex.lastAdded < simplex.numVerts", "");
    return simplex.vertices[simplex.lastAdded];
}

void Simplex3Remove(Simplex3* pSimplex, int index)
{
    pSimplex->vertices[index] = pSimplex->vertices[--pSimplex->numVerts];
    pSimplex->lastAdded = -1;
}

static float sTetrahedronDeterminant(const Vec3 v[4], int originRow)
{
    Mat4 m;
    float* pRow = &m.m11;
    for (int i = 0; i < 4; i++, pRow += 4)
    {
        Vec3 p = i == originRow ? Vec3{} : v[i];
        pRow[0] = p.x;
        pRow[1] = p.y;
        pRow[2] = p.z;
        pRow[3] = 1.0f;
    }
    return Mat4Determinant(m);
}

// Perpendicular to the segment, towards the origin; zero when the origin lies on its line.
static Vec3 sSegmentDirection(Vec3 a, Vec3 b, Vec3 towardOrigin)
{
    Vec3 ab = b - a;
    return Cross(ab, Cross(towardOrigin, ab));
}

// The vertex whose opposite face has the origin beyond it goes; a flat tetrahedron loses the vertex
// added last. False when the tetrahedron holds the origin.
static bool sReduceTetrahedron(Simplex3* pSimplex)
{
    float d0 = sTetrahedronDeterminant(pSimplex->vertices, -1);
    if (Abs(d0) < 0.00001f)
    {
        Simplex3Remove(pSimplex, pSimplex->lastAdded);
        return true;
    }
    for (int i = 0; i < 4; i++)
    {
        if (!(sTetrahedronDeterminant(pSimplex->vertices, i) * d0 > 0.0f))
        {
            Simplex3Remove(pSimplex, i);
            return true;
        }
    }
    return false;
}

// The origin lies in the triangle's plane: inside when it is on the inner side of every edge.
static bool sTriangleHoldsOrigin(const Vec3 v[3], Vec3 normal)
{
    for (int i = 0; i < 3; i++)
    {
        Vec3 a = v[i], b = v[(i + 1) % 3];
        if (Dot(Cross(b - a, -a), normal) < 0.0f)
            return false;
    }
    return true;
}

static bool sTriangleContainsOrigin(Simplex3* pSimplex, Vec3* pDirection)
{
    const Vec3* v = pSimplex->vertices;
    Plane plane;
    if (!PlaneTryFromPoints(&plane, v[0], v[1], v[2]))
    {
        // A flat triangle says nothing: search again off the segment it came from.
        Simplex3Remove(pSimplex, pSimplex->lastAdded >= 0 ? pSimplex->lastAdded : 2);
        *pDirection = sSegmentDirection(v[0], v[1], -v[0]);
        return false;
    }
    if (Abs(plane.d) < 0.00001f && sTriangleHoldsOrigin(v, plane.normal))
        return true;
    // In the plane but outside the triangle, either side of it may hold more of the difference.
    *pDirection = plane.d > 0.0f ? plane.normal : -plane.normal;
    return false;
}

bool Simplex3ContainsOrigin(Simplex3* pSimplex, Vec3* pDirection)
{
    Vec3 towardOrigin = -Simplex3Last(*pSimplex);
    if (pSimplex->numVerts == 4 && !sReduceTetrahedron(pSimplex))
        return true;
    if (pSimplex->numVerts == 3)
        return sTriangleContainsOrigin(pSimplex, pDirection);
    if (pSimplex->numVerts == 2)
    {
        *pDirection = sSegmentDirection(pSimplex->vertices[0], pSimplex->vertices[1], towardOrigin);
        return SqrLen(*pDirection) < 0.00001f;
    }
    XASSERTFAIL("Simplex3ContainsOrigin: the simplex must hold 2 to 4 vertices");
    return false;
}

bool GjkIntersect(const Shape3& a, const Shape3& b, Simplex3* pSimplex)
{
    pSimplex->numVerts = 0;
    Vec3 d = {1.0f, 0.0f, 0.0f};
    Vec3 p = MinkowskiSupport(a, b, d);
    Simplex3Add(pSimplex, p);
    d = -d;
    Vec3 q = MinkowskiSupport(a, b, d);
    Simplex3Add(pSimplex, q);
    // The segment's line passes through the origin: only a segment across it holds it.
    if (Simplex3ContainsOrigin(pSimplex, &d))
        return Dot(p, q) <= 0.0f;
    for (int round = 0; round < GJK_MAX_ROUNDS; round++)
    {
        Vec3 next = MinkowskiSupport(a, b, d);
        if (Dot(next, d) <= 0.0f)
            return false;
        Simplex3Add(pSimplex, next);
        if (Simplex3ContainsOrigin(pSimplex, &d))
            return true;
    }
    return false;
}
