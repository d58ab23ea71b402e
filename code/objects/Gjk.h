// GJK: whether the Minkowski difference of two convex shapes holds the origin, on support mappings.
#pragma once

#include "code/objects/Shape3.h"

// Rounds of the search before it gives up and reports no overlap.
constexpr int GJK_MAX_ROUNDS = 64;

struct Simplex3
{
    Vec3 vertices[4];
    int32_t numVerts;
    int32_t lastAdded;      // -1 after a removal
};

void Simplex3Add(Simplex3* pSimplex, Vec3 point);
Vec3 Simplex3Last(const Simplex3& simplex);
void Simplex3Remove(Simplex3* pSimplex, int index);     // the last vertex moves into the slot
// True when the simplex holds the origin; else *pDirection is where to search next and a tetrahedron
// has lost the vertex facing away from the origin.
bool Simplex3ContainsOrigin(Simplex3* pSimplex, Vec3* pDirection);
// On overlap *pSimplex is the simplex that holds the origin.
bool GjkIntersect(const Shape3& a, const Shape3& b, Simplex3* pSimplex);
