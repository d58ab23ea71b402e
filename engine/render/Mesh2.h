// Two-dimensional textured triangle meshes with explicit edge and adjacency tables, cut by straight
// slices, and closed outlines with their edge normals; drawn through the sprite batcher.
// Coordinates are the texture's pixels, texture coordinates run 0..1.
#pragma once

#include "core/XArray.h"
#include "math/Rect.h"
#include "math/Vector.h"
#include "render/Color.h"

#include <cstdint>

struct XAsset;

constexpr int MESH2_CAPACITY = 1024;     // vertices, edges and triangles a mesh may hold
constexpr int MESH2_NO_TRIANGLE = -1;

struct EdgeX
{
    int32_t vertA;
    int32_t vertB;
};

struct TriX
{
    int32_t vertA;
    int32_t vertB;
    int32_t vertC;
};

struct TriEdge
{
    int32_t edgeA;
    int32_t edgeB;
    int32_t edgeC;
};

struct EdgeTri
{
    int32_t triA;   // MESH2_NO_TRIANGLE on the outline
    int32_t triB;
};

struct Mesh2
{
    XArray<Vec2> positions;
    XArray<Vec2> uvs;
    XArray<EdgeX> edges;
    XArray<TriX> triangles;
    XArray<TriEdge> triangleEdges;
    XArray<EdgeTri> edgeTriangles;
    XAsset* texture;
    RectF bounds;
};

// Where a slicing segment crosses an edge: tLine 0..1 along the segment, tEdge 0..1 from vertA.
struct MeshSliceIntersection
{
    int32_t edge;
    float tLine;
    float tEdge;
};

void Mesh2Init(Mesh2* pMesh, int vertexCount, int edgeCount, int triangleCount);
void Mesh2SetVertex(Mesh2* pMesh, int i, Vec2 position, Vec2 uv);
void Mesh2SetEdge(Mesh2* pMesh, int i, int vertA, int vertB, int triA, int triB);
void Mesh2SetTriangle(Mesh2* pMesh, int i, int vertA, int vertB, int vertC, int edgeA, int edgeB, int edgeC);
int Mesh2AddVertex(Mesh2* pMesh);     // the index of a new zeroed entry
int Mesh2AddEdge(Mesh2* pMesh);
int Mesh2AddTriangle(Mesh2* pMesh);

// Two triangles over the texture's pixel size.
void Mesh2LoadTextureQuad(Mesh2* pMesh, XAsset* pTexture);
// rows × columns cells of two triangles each, their edges listed once and linked to their triangles.
void Mesh2LoadTextureSubdivided(Mesh2* pMesh, XAsset* pTexture, int rows, int columns);

// Cuts every triangle the segment runs through from one edge, or vertex, to another; a triangle
// beside a cut edge is split at the cut's point too, so that no vertex lies inside another
// triangle's edge. A crossing within 0.01 pixels of a vertex is that vertex. The edge and adjacency
// tables stay consistent.
void Mesh2Slice(Mesh2* pMesh, Vec2 p0, Vec2 p1);
void Mesh2SliceGrid(Mesh2* pMesh, int rows, int columns);

struct Mesh2SharedTriangle
{
    int32_t triangle;
    int32_t thirdEdge;
    int32_t sharedVertex;
    int32_t otherVertexA;   // edge a's vertex that is not shared
    int32_t otherVertexB;
};

// Whether edges a and b border one triangle (a's triA tried first); the answer's fields then.
bool EdgesShareTriangle(const Mesh2& mesh, int a, int b, Mesh2SharedTriangle* pOut);

// Every edge lists the triangles that list it, every triangle lists the edges of its three sides,
// each once, and every index is in range.
bool Mesh2IsConsistent(const Mesh2& mesh);

void Mesh2Draw(const Mesh2& mesh, Vec2 offset, ColorRgbaI color);   // textured, then every edge
void Mesh2DrawTextured(const Mesh2& mesh, Vec2 offset);

// A closed polyline: entry i of the edge arrays is the edge from point i to point i + 1, the last
// one the closing edge back to point 0.
struct Mesh2Outline
{
    XArray<Vec2> points;
    XArray<Vec2> normals;        // (d.y, -d.x) / length; (0, 0) for an edge of no length
    XArray<float> lengths;
    XArray<float> invLengths;    // 0 for an edge of no length
};

void Mesh2OutlineSetSize(Mesh2Outline* pOutline, int count);
void Mesh2OutlineSetPoint(Mesh2Outline* pOutline, int i, Vec2 point);   // and the two edges touching it
void Mesh2OutlineDraw(const Mesh2Outline& outline, Vec2 offset, ColorRgbaI color);
