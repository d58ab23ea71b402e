// Picking placed structures with rays: their bind-pose boxes, optionally their triangles in the
// current pose, and the nearest structure of a world; the debug pass that shows boxes and points.
#pragma once

#include "Structure.h"

#include "core/XList.h"
#include "math/OrientedBox.h"
#include "math/Plane.h"
#include "math/Ray.h"

struct DefSubMesh;

struct StructureRayQuery
{
    StructureRayQuery()
        : pExcludeList(nullptr), pfnFilter(nullptr), testPolygons(false), hitPoint{0, 0, 0}, hitPlane{{0, 0, 0}, 0},
          idHit(0)
    {
    }

    XList<StructureID>* pExcludeList;                          // may be null
    bool (*pfnFilter)(StructureRayQuery* pQuery, StructureID id);   // may be null: a structure is tested only on true
    bool testPolygons;
    Vec3 hitPoint;                                             // outputs, written only on a hit
    // With testPolygons, the hit triangle's plane, its unit normal facing the ray's origin (exactly
    // vertical, at its height exactly, for a level triangle); else a zero normal.
    Plane hitPlane;
    StructureID idHit;
};

// Structures without usable import data are never hit.
bool StructureIntersectRayBounds(const Structure* pStructure, const Ray& ray, float* pT);
bool StructureIntersectRayPolygons(const Structure* pStructure, const Ray& ray, float* pT);
bool StructureIntersectRay(const Structure* pStructure, const Ray& ray, bool testPolygons, float* pT);
// The nearest hit among the structures placed in the world (0: outside any world), in pool order:
// a tie keeps the earlier structure. False leaves the query's outputs as they were.
bool StructureRayCast(int32_t idWorld, const Ray& ray, StructureRayQuery* pQuery);

// A vertex of a sub-mesh in world space, read with its format's stride; skinned in the current
// pose only for the skinned format of an animated structure.
Vec3 StructureGetVertexWorldPosition(const Structure* pStructure, const DefSubMesh& subMesh, int index);

// Line segments in overlay pixels that StructureDebugDrawAll computed for the game's debug flags
// 1 (oriented bounds), 4 (bone boxes) and 8 (hard points); the overlay draws them.
struct StructureDebugLine
{
    Vec2 p0;
    Vec2 p1;
    ColorRgbaI color;
};

constexpr int STRUCTURE_DEBUG_MAX_LINES = 4096;

int StructureDebugGetLines(const StructureDebugLine** ppLines);
void StructureDebugDrawLines();
