// Two-dimensional half-edge meshes: faces bounded by loops of half-edges, each with its twin,
// split by straight slices. Elements name each other by index; -1 is none (a half-edge of no face
// runs along the outside).
#pragma once

#include "core/XArray.h"
#include "math/Rect.h"
#include "math/Vector.h"

#include <cstdint>

constexpr int HEMESH2_CAPACITY = 128;   // vertices, half-edges and faces a mesh may hold
constexpr int32_t HEMESH2_NONE = -1;

struct HE_Vert2
{
    Vec2 position;
    Vec2 uv;
    int32_t edge;       // a half-edge leaving the vertex
};

struct HE_Edge2
{
    int32_t vert;       // the vertex it leaves
    int32_t opposite;   // its twin, running the other way
    int32_t face;       // HEMESH2_NONE outside
    int32_t next;       // the following half-edge around the face
};

struct HE_Face2
{
    int32_t edge;       // a half-edge of its loop
};

struct HEMesh2
{
    XArray<HE_Vert2> verts;
    XArray<HE_Edge2> edges;
    XArray<HE_Face2> faces;
    RectF bounds;
};

// Where a slicing segment crosses a half-edge: tLine 0..1 along the segment, tEdge 0..1 from its vertex.
struct MeshIntersection
{
    int32_t edge;
    float tLine;
    float tEdge;
};

void HEMesh2Init(HEMesh2* pMesh);
void HEMesh2MakeQuad(HEMesh2* pMesh);   // the unit square as one face
// p (P to Q) becomes P to M followed by a new M to Q; its twin likewise; the twins pair up again.
void HEMesh2SplitEdge(HEMesh2* pMesh, int p, int m);
// The crossing's vertex: an end of the half-edge when the crossing is that near it, else a new one.
int HEMesh2SplitAt(HEMesh2* pMesh, const MeshIntersection& intersection);
// In the loop of the face's half-edge first: the half-edge leaving the vertex and its predecessor.
void FindEdgeOfFaceForVert(const HEMesh2& mesh, int first, int vert, int* pPrevious, int* pLeaving);
// Splits the face both vertices lie on with a new pair of half-edges between them; the new face,
// or HEMESH2_NONE when they share no face or are already neighbours on it.
int HEMesh2ConnectVerts(HEMesh2* pMesh, int vA, int vB);
void HEMesh2Slice(HEMesh2* pMesh, Vec2 p0, Vec2 p1);
void HEMesh2SliceGrid(HEMesh2* pMesh, int rows, int columns);

void HEMesh2Dump(const HEMesh2& mesh);       // to the debugger output
// Dumps, then checks that every loop keeps to one face and closes, that twins pair up and start
// where each other ends, and that every vertex's half-edge leaves it.
bool HEMesh2Validate(const HEMesh2& mesh);
bool HEMesh2FaceLoopContains(const HEMesh2& mesh, int edge, int other);
