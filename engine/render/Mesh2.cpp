/*
 * Builds textured triangle meshes over a texture's pixel rectangle, cuts them along straight
 * segments and draws them; closed outlines with edge normals are kept separately. Triangles, edges
 * and vertices refer to each other by index. The grid loader and the slicer write triangles and
 * edges first and leave the links between them to sMesh2LinkEdges, which derives them from the
 * triangles' vertices, so any change to the triangles has to be followed by it. Slicing sorts the
 * crossings along the segment, splits the crossed edges, then the triangles beside them. Slicing
 * and linking work in static scratch tables and are not reentrant.
 */
#include "Mesh2.h"

#include "Sprite.h"
#include "Texture.h"

#include "core/XAssert.h"
#include "math/Intersect.h"

#include <algorithm>

constexpr float MESH2_SLICE_END = 0.01f;   // pixels: a crossing this near an edge's end is that end, and cuts nothing
// Has to be a power of two, since the hash and the probe wrap with size - 1 as a mask. At 1024
// edges the table is a quarter full, so probes end.
constexpr int MESH2_EDGE_TABLE_SIZE = 4096;   // open addressing over at most MESH2_CAPACITY edges

// ---- Building ----

void Mesh2Init(Mesh2* pMesh, int vertexCount, int edgeCount, int triangleCount)
{
    // Capacity is reserved up front for all six tables; the sizes below are the entries in use.
    // Texture and bounds are left for the loaders to set afterwards.
    pMesh->positions = XArray<Vec2>(MESH2_CAPACITY);
    pMesh->uvs = XArray<Vec2>(MESH2_CAPACITY);
    pMesh->edges = XArray<EdgeX>(MESH2_CAPACITY);
    pMesh->triangles = XArray<TriX>(MESH2_CAPACITY);
    pMesh->triangleEdges = XArray<TriEdge>(MESH2_CAPACITY);
    pMesh->edgeTriangles = XArray<EdgeTri>(MESH2_CAPACITY);
    pMesh->positions.SetSize(vertexCount);
    pMesh->uvs.SetSize(vertexCount);
    pMesh->edges.SetSize(edgeCount);
    pMesh->edgeTriangles.SetSize(edgeCount);
    pMesh->triangles.SetSize(triangleCount);
    pMesh->triangleEdges.SetSize(triangleCount);
}

void Mesh2SetVertex(Mesh2* pMesh, int i, Vec2 position, Vec2 uv)
{
    pMesh->positions[i] = position;
    pMesh->uvs[i] = uv;
}

void Mesh2SetEdge(Mesh2* pMesh, int i, int vertA, int vertB, int triA, int triB)
{
    pMesh->edges[i] = EdgeX{vertA, vertB};
    pMesh->edgeTriangles[i] = EdgeTri{triA, triB};
}

// The edges may come in any order: sSideSplit and the checks find a side by its vertices, not by
// its place.
void Mesh2SetTriangle(Mesh2* pMesh, int i, int vertA, int vertB, int vertC, int edgeA, int edgeB, int edgeC)
{
    pMesh->triangles[i] = TriX{vertA, vertB, vertC};
    pMesh->triangleEdges[i] = TriEdge{edgeA, edgeB, edgeC};
}

int Mesh2AddVertex(Mesh2* pMesh)
{
    int i = pMesh->positions.GetSize();
    pMesh->positions.SetSize(i + 1);
    pMesh->uvs.SetSize(i + 1);
    return i;
}

// A new entry's links are zero, which names triangle 0 and not MESH2_NO_TRIANGLE. The caller has
// to write them, as sFindOrAddEdge does, or relink the mesh, as Mesh2Slice does.
int Mesh2AddEdge(Mesh2* pMesh)
{
    int i = pMesh->edges.GetSize();
    pMesh->edges.SetSize(i + 1);
    pMesh->edgeTriangles.SetSize(i + 1);
    return i;
}

int Mesh2AddTriangle(Mesh2* pMesh)
{
    int i = pMesh->triangles.GetSize();
    pMesh->triangles.SetSize(i + 1);
    pMesh->triangleEdges.SetSize(i + 1);
    return i;
}

void Mesh2LoadTextureQuad(Mesh2* pMesh, XAsset* pTexture)
{
    Vec2 size = TextureGetSize(pTexture);
    Mesh2Init(pMesh, 4, 5, 2);
    Mesh2SetVertex(pMesh, 0, Vec2{0, 0}, Vec2{0, 0});
    Mesh2SetVertex(pMesh, 1, Vec2{size.x, 0}, Vec2{1, 0});
    Mesh2SetVertex(pMesh, 2, Vec2{0, size.y}, Vec2{0, 1});
    Mesh2SetVertex(pMesh, 3, size, Vec2{1, 1});
    // Edge 1 is the diagonal, the one edge with two triangles. The outline edges here leave triA
    // empty, whereas sMesh2LinkEdges leaves triB empty, so code reading the links has to allow for
    // both.
    Mesh2SetEdge(pMesh, 0, 0, 1, MESH2_NO_TRIANGLE, 0);
    Mesh2SetEdge(pMesh, 1, 1, 2, 1, 0);
    Mesh2SetEdge(pMesh, 2, 2, 0, MESH2_NO_TRIANGLE, 0);
    Mesh2SetEdge(pMesh, 3, 1, 3, MESH2_NO_TRIANGLE, 1);
    Mesh2SetEdge(pMesh, 4, 2, 3, MESH2_NO_TRIANGLE, 1);
    Mesh2SetTriangle(pMesh, 0, 0, 1, 2, 0, 1, 2);
    Mesh2SetTriangle(pMesh, 1, 2, 1, 3, 4, 1, 3);
    pMesh->texture = pTexture;
    pMesh->bounds = RectF{0, 0, size.x, size.y};
}

// ---- Edge links ----

// Edges by their unordered vertex pair.
struct Mesh2EdgeTable
{
    int32_t slots[MESH2_EDGE_TABLE_SIZE];   // edge index, or -1
};

// Ordering the pair first makes a to b and b to a hash alike, so neighbouring triangles that run
// along a side in opposite directions find one edge.
static uint32_t sPairSlot(int a, int b)
{
    uint32_t lo = (uint32_t)std::min(a, b);
    uint32_t hi = (uint32_t)std::max(a, b);
    return (lo * 2654435761u ^ hi * 40503u) & (MESH2_EDGE_TABLE_SIZE - 1);
}

static bool sSameEdge(const EdgeX& edge, int a, int b)
{
    return (edge.vertA == a && edge.vertB == b) || (edge.vertA == b && edge.vertB == a);
}

// The slot holding the pair's edge, or the free slot where it belongs.
static int32_t* sEdgeSlot(Mesh2EdgeTable* pTable, const Mesh2& mesh, int a, int b)
{
    // Linear probing. Entries are not removed singly, so reaching a free slot proves the pair
    // absent; the loop ends because the table has more slots than there are edges.
    uint32_t slot = sPairSlot(a, b);
    while (pTable->slots[slot] >= 0 && !sSameEdge(mesh.edges[pTable->slots[slot]], a, b))
        slot = (slot + 1) & (MESH2_EDGE_TABLE_SIZE - 1);
    return &pTable->slots[slot];
}

// If a pair were listed twice, the lower index would win and the later edge would get no triangles
// from linking.
static void sEdgeTableFill(Mesh2EdgeTable* pTable, const Mesh2& mesh)
{
    std::fill(pTable->slots, pTable->slots + MESH2_EDGE_TABLE_SIZE, -1);
    for (int i = 0; i < mesh.edges.GetSize(); i++)
    {
        int32_t* pSlot = sEdgeSlot(pTable, mesh, mesh.edges[i].vertA, mesh.edges[i].vertB);
        if (*pSlot < 0)
            *pSlot = i;
    }
}

static int sFindOrAddEdge(Mesh2* pMesh, Mesh2EdgeTable* pTable, int a, int b)
{
    int32_t* pSlot = sEdgeSlot(pTable, *pMesh, a, b);
    if (*pSlot < 0)
    {
        *pSlot = Mesh2AddEdge(pMesh);
        pMesh->edges[*pSlot] = EdgeX{a, b};
        pMesh->edgeTriangles[*pSlot] = EdgeTri{MESH2_NO_TRIANGLE, MESH2_NO_TRIANGLE};
    }
    return *pSlot;
}

// Linking visits triangles in rising order, so the lower index lands in triA and an outline edge
// keeps an empty triB. A third triangle on one edge trips the assertion.
static void sEdgeAddTriangle(EdgeTri* pLinks, int triangle)
{
    if (pLinks->triA == MESH2_NO_TRIANGLE)
        pLinks->triA = triangle;
    else
    {
        XASSERT(pLinks->triB == MESH2_NO_TRIANGLE);
        pLinks->triB = triangle;
    }
}

// Both link tables from the triangles; edges already listed keep their indices, missing sides are
// added.
static void sMesh2LinkEdges(Mesh2* pMesh)
{
    static Mesh2EdgeTable sTable;   // main thread only
    sEdgeTableFill(&sTable, *pMesh);
    for (int i = 0; i < pMesh->edgeTriangles.GetSize(); i++)
        pMesh->edgeTriangles[i] = EdgeTri{MESH2_NO_TRIANGLE, MESH2_NO_TRIANGLE};
    for (int t = 0; t < pMesh->triangles.GetSize(); t++)
    {
        TriX tri = pMesh->triangles[t];
        int e0 = sFindOrAddEdge(pMesh, &sTable, tri.vertA, tri.vertB);
        int e1 = sFindOrAddEdge(pMesh, &sTable, tri.vertB, tri.vertC);
        int e2 = sFindOrAddEdge(pMesh, &sTable, tri.vertC, tri.vertA);
        pMesh->triangleEdges[t] = TriEdge{e0, e1, e2};
        // Links are written after all three lookups, because a lookup may add an edge and grow
        // edgeTriangles.
        sEdgeAddTriangle(&pMesh->edgeTriangles[e0], t);
        sEdgeAddTriangle(&pMesh->edgeTriangles[e1], t);
        sEdgeAddTriangle(&pMesh->edgeTriangles[e2], t);
    }
}

// Vertex (column, row) of the grid is column · (rows + 1) + row.
void Mesh2LoadTextureSubdivided(Mesh2* pMesh, XAsset* pTexture, int rows, int columns)
{
    XASSERT(columns >= 1);
    XASSERT(rows >= 1);
    Vec2 size = TextureGetSize(pTexture);
    // For 2 rows and 3 columns: 12 vertices, 18 + 5 = 23 edges, 12 triangles. Edges reach
    // MESH2_CAPACITY first: 18 by 18 cells need 1008, 19 by 19 would need 1121.
    Mesh2Init(pMesh, (rows + 1) * (columns + 1), rows * columns * 3 + rows + columns, 2 * rows * columns);
    const int stride = rows + 1;
    for (int column = 0; column <= columns; column++)
    {
        for (int row = 0; row <= rows; row++)
        {
            Vec2 uv = {(float)column / (float)columns, (float)row / (float)rows};
            Mesh2SetVertex(pMesh, column * stride + row, uv * size, uv);
        }
    }
    int edge = 0;
    int triangle = 0;
    for (int row = 0; row < rows; row++)
    {
        for (int column = 0; column < columns; column++)
        {
            int c00 = column * stride + row;
            int c01 = c00 + 1;
            int c10 = c00 + stride;
            int c11 = c10 + 1;
            pMesh->triangles[triangle++] = TriX{c00, c01, c10};
            pMesh->triangles[triangle++] = TriX{c10, c01, c11};
            // A cell lists its low-column side, its diagonal and its low-row side. The other two
            // sides belong to the next column and row, which avoids duplicates.
            pMesh->edges[edge++] = EdgeX{c00, c01};
            pMesh->edges[edge++] = EdgeX{c01, c10};
            pMesh->edges[edge++] = EdgeX{c10, c00};
        }
    }
    // The sides no cell listed: the last column's and the last row's.
    for (int row = 0; row < rows; row++)
        pMesh->edges[edge++] = EdgeX{columns * stride + row, columns * stride + row + 1};
    for (int column = 0; column < columns; column++)
        pMesh->edges[edge++] = EdgeX{column * stride + rows, (column + 1) * stride + rows};
    sMesh2LinkEdges(pMesh);
    pMesh->texture = pTexture;
    pMesh->bounds = RectF{0, 0, size.x, size.y};
}

// ---- Slicing ----

bool EdgesShareTriangle(const Mesh2& mesh, int a, int b, Mesh2SharedTriangle* pOut)
{
    // The first triangle beside a that also lists b decides the answer. Read pOut only after true;
    // the failing branch below has already written to it.
    const EdgeTri& links = mesh.edgeTriangles[a];
    for (int triangle : {links.triA, links.triB})
    {
        if (triangle < 0)
            continue;
        const TriEdge& sides = mesh.triangleEdges[triangle];
        if (sides.edgeA != b && sides.edgeB != b && sides.edgeC != b)
            continue;
        pOut->triangle = triangle;
        pOut->thirdEdge = -1;
        for (int side : {sides.edgeA, sides.edgeB, sides.edgeC})
        {
            if (side != a && side != b)
            {
                pOut->thirdEdge = side;
                break;
            }
        }
        const EdgeX& edgeA = mesh.edges[a];
        const EdgeX& edgeB = mesh.edges[b];
        if (edgeA.vertA == edgeB.vertA || edgeA.vertA == edgeB.vertB)
            pOut->sharedVertex = edgeA.vertA;
        else if (edgeA.vertB == edgeB.vertA || edgeA.vertB == edgeB.vertB)
            pOut->sharedVertex = edgeA.vertB;
        else
        {
            XASSERTFAIL("");
            return false;
        }
        pOut->otherVertexA = edgeA.vertA == pOut->sharedVertex ? edgeA.vertB : edgeA.vertA;
        pOut->otherVertexB = edgeB.vertA == pOut->sharedVertex ? edgeB.vertB : edgeB.vertA;
        return true;
    }
    return false;
}

// The vertex splitting the side from a to b, or -1.
static int sSideSplit(const TriEdge& sides, const int* pSplitVertex, const EdgeX* pOriginal, int a, int b)
{
    // Compares with the ends from before the cut, because the mesh's own entry now holds just the
    // first half. The split test goes first: pOriginal is filled only for edges cut by this slice.
    for (int edge : {sides.edgeA, sides.edgeB, sides.edgeC})
    {
        if (pSplitVertex[edge] >= 0 && sSameEdge(pOriginal[edge], a, b))
            return pSplitVertex[edge];
    }
    return -1;
}

// One triangle with points added on some of its sides, as triangles of the same winding.
static void sSplitTriangle(Mesh2* pMesh, int t, const int split[3])
{
    // Copied, because slot t is overwritten with the first piece. split[k] lies on the side from
    // v[k] to v[k + 1], -1 meaning an uncut side; with no cut side the triangle stays as it is.
    TriX tri = pMesh->triangles[t];
    const int v[3] = {tri.vertA, tri.vertB, tri.vertC};
    int count = (split[0] >= 0) + (split[1] >= 0) + (split[2] >= 0);
    if (count == 1)
    {
        int i = split[0] >= 0 ? 0 : split[1] >= 0 ? 1 : 2;
        // Joins the split point to the opposite corner. With split = {-1, 7, -1}, i is 1 and the
        // pieces are v1, 7, v0 and 7, v2, v0.
        int a = v[i], b = v[(i + 1) % 3], c = v[(i + 2) % 3], s = split[i];
        pMesh->triangles[t] = TriX{a, s, c};
        pMesh->triangles[Mesh2AddTriangle(pMesh)] = TriX{s, b, c};
    }
    else if (count == 2)
    {
        // Sides i and i + 1 are cut: their shared corner becomes the tip.
        int i = split[2] < 0 ? 0 : split[0] < 0 ? 1 : 2;
        // e lies on a-b and m on b-c. Cutting off the tip e, b, m leaves the four-sided a, e, m,
        // c, which the diagonal a-m divides in two.
        int a = v[i], b = v[(i + 1) % 3], c = v[(i + 2) % 3];
        int e = split[i], m = split[(i + 1) % 3];
        pMesh->triangles[t] = TriX{a, e, m};
        pMesh->triangles[Mesh2AddTriangle(pMesh)] = TriX{e, b, m};
        pMesh->triangles[Mesh2AddTriangle(pMesh)] = TriX{a, m, c};
    }
    else if (count == 3)
    {
        int e = split[0], m = split[1], n = split[2];
        pMesh->triangles[t] = TriX{v[0], e, n};
        pMesh->triangles[Mesh2AddTriangle(pMesh)] = TriX{e, v[1], m};
        pMesh->triangles[Mesh2AddTriangle(pMesh)] = TriX{n, m, v[2]};
        pMesh->triangles[Mesh2AddTriangle(pMesh)] = TriX{e, m, n};
    }
}

// Where the slice meets the mesh: an edge crossed inside, or a vertex it passes through.
struct Mesh2SliceEvent
{
    MeshSliceIntersection crossing;   // edge -1 for a vertex
    int32_t vertex;
};

static bool sTriangleHasVertex(const TriX& tri, int v)
{
    return tri.vertA == v || tri.vertB == v || tri.vertC == v;
}

// Whether the slice runs through a triangle from one event to the next.
static bool sEventsShareTriangle(const Mesh2& mesh, const Mesh2SliceEvent& x, const Mesh2SliceEvent& y)
{
    if (x.crossing.edge >= 0 && y.crossing.edge >= 0)
    {
        Mesh2SharedTriangle shared;
        return EdgesShareTriangle(mesh, x.crossing.edge, y.crossing.edge, &shared);
    }
    // Two corners of one triangle are already joined by an edge, so nothing between them needs
    // cutting.
    if (x.crossing.edge < 0 && y.crossing.edge < 0)
        return false;
    int edge = x.crossing.edge >= 0 ? x.crossing.edge : y.crossing.edge;
    int vertex = x.crossing.edge >= 0 ? y.vertex : x.vertex;
    // At the edge's own end the slice would cross no interior; the vertex has to be the corner
    // opposite the edge.
    if (mesh.edges[edge].vertA == vertex || mesh.edges[edge].vertB == vertex)
        return false;
    for (int triangle : {mesh.edgeTriangles[edge].triA, mesh.edgeTriangles[edge].triB})
    {
        if (triangle >= 0 && sTriangleHasVertex(mesh.triangles[triangle], vertex))
            return true;
    }
    return false;
}

static void sSliceEvents(const Mesh2& mesh, Vec2 p0, Vec2 p1, XArray<Mesh2SliceEvent>* pEvents)
{
    for (int i = 0; i < mesh.edges.GetSize(); i++)
    {
        const EdgeX& edge = mesh.edges[i];
        float tLine, tEdge;
        Vec2 a = mesh.positions[edge.vertA], b = mesh.positions[edge.vertB];
        // The pixel tolerance as a fraction of this edge: 0.005 on an edge of 2 pixels, so tEdge
        // must lie between 0.005 and 0.995. Nearer crossings are left to the vertex pass below.
        float end = MESH2_SLICE_END / Len(b - a);
        if (IntersectSegments2D(p0, p1, a, b, &tLine, &tEdge) && tEdge > end && tEdge < 1.0f - end)
            pEvents->Append(Mesh2SliceEvent{{i, tLine, tEdge}, -1});
    }
    Vec2 d = p1 - p0;
    float length = Len(d);
    if (length <= 0.0f)
        return;
    for (int v = 0; v < mesh.positions.GetSize(); v++)
    {
        Vec2 offset = mesh.positions[v] - p0;
        // Projection onto the slice; the cross product over the length is the distance from its
        // line. For a slice from (0, 0) to (10, 0), vertex (5, 0.005) gives 50 / 100 = 0.5 and a
        // distance of 0.005, so it counts.
        float tLine = Dot(offset, d) / (length * length);
        if (tLine >= 0.0f && tLine <= 1.0f && Abs(Cross(d, offset)) / length < MESH2_SLICE_END)
            pEvents->Append(Mesh2SliceEvent{{-1, tLine, 0.0f}, v});
    }
}

void Mesh2Slice(Mesh2* pMesh, Vec2 p0, Vec2 p1)
{
    XArray<Mesh2SliceEvent> events(2 * MESH2_CAPACITY);
    sSliceEvents(*pMesh, p0, p1, &events);
    Mesh2SliceEvent* pFirst = events.GetSize() > 0 ? &events[0] : nullptr;
    // Sorting along the slice puts a triangle's entry and exit next to each other, which the
    // pairing below relies on.
    std::sort(pFirst, pFirst + events.GetSize(), [](const Mesh2SliceEvent& a, const Mesh2SliceEvent& b) {
        return a.crossing.tLine < b.crossing.tLine;
    });

    // Consecutive events of one triangle cut it: their crossed edges are split.
    static bool sCut[MESH2_CAPACITY];
    // Taken before edges are added, so it covers the indices that events can name. The scratch
    // arrays are static and keep the last call's values, hence the clearing.
    int edgeCount = pMesh->edges.GetSize();
    std::fill(sCut, sCut + edgeCount, false);
    bool any = false;
    for (int j = 0; j + 1 < events.GetSize(); j++)
    {
        // A slice that ends inside a triangle makes no pair there. Its last crossed edge is still
        // cut if the event before it shares the triangle on the other side.
        if (!sEventsShareTriangle(*pMesh, events[j], events[j + 1]))
            continue;
        for (const Mesh2SliceEvent* pEvent : {&events[j], &events[j + 1]})
        {
            if (pEvent->crossing.edge >= 0)
            {
                sCut[pEvent->crossing.edge] = true;
                any = true;
            }
        }
    }
    if (!any)
        return;

    // Each cut edge gets its point; the edge keeps its index for the half from vertA.
    static int sSplitVertex[MESH2_CAPACITY];
    static EdgeX sOriginal[MESH2_CAPACITY];
    std::fill(sSplitVertex, sSplitVertex + edgeCount, -1);
    for (int j = 0; j < events.GetSize(); j++)
    {
        const MeshSliceIntersection& crossing = events[j].crossing;
        if (crossing.edge < 0 || !sCut[crossing.edge])
            continue;
        EdgeX edge = pMesh->edges[crossing.edge];
        int v = Mesh2AddVertex(pMesh);
        // The position comes from the slice, which keeps the new points in line; texture
        // coordinates are blended along the edge, whose ends carry them.
        Mesh2SetVertex(pMesh, v, Lerp(p0, p1, crossing.tLine),
                       Lerp(pMesh->uvs[edge.vertA], pMesh->uvs[edge.vertB], crossing.tEdge));
        sSplitVertex[crossing.edge] = v;
        sOriginal[crossing.edge] = edge;
        // If edge 1 of a fresh quad, from 1 to 2, is cut first at new vertex 4, it becomes 1 to 4,
        // and 4 to 2 is appended as edge 5.
        pMesh->edges[crossing.edge] = EdgeX{edge.vertA, v};
        pMesh->edges[Mesh2AddEdge(pMesh)] = EdgeX{v, edge.vertB};
    }
    // Cut triangles become three; their neighbours across a cut edge two.
    int triangleCount = pMesh->triangles.GetSize();
    // The count is fixed beforehand because pieces appended by the loop have no valid edges yet
    // and need no visit.
    for (int t = 0; t < triangleCount; t++)
    {
        TriX tri = pMesh->triangles[t];
        TriEdge sides = pMesh->triangleEdges[t];
        int split[3] = {sSideSplit(sides, sSplitVertex, sOriginal, tri.vertA, tri.vertB),
                        sSideSplit(sides, sSplitVertex, sOriginal, tri.vertB, tri.vertC),
                        sSideSplit(sides, sSplitVertex, sOriginal, tri.vertC, tri.vertA)};
        sSplitTriangle(pMesh, t, split);
    }
    // Adds the inner sides and renews the links. A vertical slice right through a fresh quad,
    // clear of its corners, turns 4 vertices, 5 edges and 2 triangles into 7, 12 and 6.
    sMesh2LinkEdges(pMesh);
}

// rows and columns count cuts here, not cells: 3 columns over a width of 100 cut at 25, 50 and 75,
// making four strips. Slicing leaves the bounds unchanged, so the spacing stays even.
void Mesh2SliceGrid(Mesh2* pMesh, int rows, int columns)
{
    RectF b = pMesh->bounds;
    for (int c = 0; c < columns; c++)
    {
        float x = b.x0 + (b.x1 - b.x0) * (float)(c + 1) / (float)(columns + 1);
        Mesh2Slice(pMesh, Vec2{x, b.y0}, Vec2{x, b.y1});
    }
    for (int r = 0; r < rows; r++)
    {
        float y = b.y0 + (b.y1 - b.y0) * (float)(r + 1) / (float)(rows + 1);
        Mesh2Slice(pMesh, Vec2{b.x0, y}, Vec2{b.x1, y});
    }
}

// ---- Checks ----

static bool sTriangleListsEdge(const TriEdge& sides, int edge)
{
    return sides.edgeA == edge || sides.edgeB == edge || sides.edgeC == edge;
}

static bool sEdgeListsTriangle(const EdgeTri& links, int triangle)
{
    return links.triA == triangle || links.triB == triangle;
}

static bool sTriangleConsistent(const Mesh2& mesh, int t)
{
    const TriX& tri = mesh.triangles[t];
    const TriEdge& sides = mesh.triangleEdges[t];
    const int v[3] = {tri.vertA, tri.vertB, tri.vertC};
    const int e[3] = {sides.edgeA, sides.edgeB, sides.edgeC};
    // Ranges are checked for all corners and edges first, because the second loop uses the edges
    // as indices.
    for (int k = 0; k < 3; k++)
    {
        if (v[k] < 0 || v[k] >= mesh.positions.GetSize() || e[k] < 0 || e[k] >= mesh.edges.GetSize())
            return false;
        if (v[k] == v[(k + 1) % 3] || e[k] == e[(k + 1) % 3])
            return false;
    }
    for (int k = 0; k < 3; k++)
    {
        // Side k must be one of the three edges, and that edge must name this triangle.
        bool found = false;
        for (int edge : e)
            found = found || sSameEdge(mesh.edges[edge], v[k], v[(k + 1) % 3]);
        // The link test is on e[k], which need not be the edge just matched; the three rounds
        // together cover all three.
        if (!found || !sEdgeListsTriangle(mesh.edgeTriangles[e[k]], t))
            return false;
    }
    return true;
}

static bool sEdgeConsistent(const Mesh2& mesh, int i)
{
    const EdgeX& edge = mesh.edges[i];
    const EdgeTri& links = mesh.edgeTriangles[i];
    int vertexCount = mesh.positions.GetSize();
    if (edge.vertA < 0 || edge.vertA >= vertexCount || edge.vertB < 0 || edge.vertB >= vertexCount ||
        edge.vertA == edge.vertB)
        return false;
    if (links.triA == MESH2_NO_TRIANGLE && links.triB == MESH2_NO_TRIANGLE)
        return false;
    if (links.triA == links.triB)
        return false;
    for (int triangle : {links.triA, links.triB})
    {
        if (triangle == MESH2_NO_TRIANGLE)
            continue;
        if (triangle < 0 || triangle >= mesh.triangles.GetSize() ||
            !sTriangleListsEdge(mesh.triangleEdges[triangle], i))
            return false;
    }
    return true;
}

bool Mesh2IsConsistent(const Mesh2& mesh)
{
    // Sizes go first, since the later checks use one index in both tables of a pair.
    if (mesh.positions.GetSize() != mesh.uvs.GetSize() || mesh.edges.GetSize() != mesh.edgeTriangles.GetSize() ||
        mesh.triangles.GetSize() != mesh.triangleEdges.GetSize())
        return false;
    for (int i = 0; i < mesh.edges.GetSize(); i++)
    {
        if (!sEdgeConsistent(mesh, i))
            return false;
        // Quadratic: a full mesh of 1024 edges takes 523776 comparisons. Positions and winding are
        // not judged.
        for (int j = i + 1; j < mesh.edges.GetSize(); j++)
        {
            if (sSameEdge(mesh.edges[j], mesh.edges[i].vertA, mesh.edges[i].vertB))
                return false;
        }
    }
    for (int t = 0; t < mesh.triangles.GetSize(); t++)
    {
        if (!sTriangleConsistent(mesh, t))
            return false;
    }
    return true;
}

// ---- Drawing ----

void Mesh2DrawTextured(const Mesh2& mesh, Vec2 offset)
{
    if (mesh.texture == nullptr)
        return;
    for (int t = 0; t < mesh.triangles.GetSize(); t++)
    {
        const TriX& tri = mesh.triangles[t];
        // The third corner is repeated to fill the quad's four. The offset moves positions and
        // leaves uvs alone.
        const Vec2 points[4] = {mesh.positions[tri.vertA] + offset, mesh.positions[tri.vertB] + offset,
                                mesh.positions[tri.vertC] + offset, mesh.positions[tri.vertC] + offset};
        const Vec2 uvs[4] = {mesh.uvs[tri.vertA], mesh.uvs[tri.vertB], mesh.uvs[tri.vertC], mesh.uvs[tri.vertC]};
        SpriteDrawQuad(mesh.texture, points, uvs, gSpriteColorDefault, nullptr);
    }
}

void Mesh2Draw(const Mesh2& mesh, Vec2 offset, ColorRgbaI color)
{
    Mesh2DrawTextured(mesh, offset);
    for (int i = 0; i < mesh.edges.GetSize(); i++)
        SpriteDrawLine(mesh.positions[mesh.edges[i].vertA], mesh.positions[mesh.edges[i].vertB], offset, color);
}

// ---- Outlines ----

void Mesh2OutlineSetSize(Mesh2Outline* pOutline, int count)
{
    // Edge values mean nothing until Mesh2OutlineSetPoint has run for each point. Any order works,
    // because a point refreshes both its edges.
    pOutline->points = XArray<Vec2>(count);
    pOutline->normals = XArray<Vec2>(count);
    pOutline->lengths = XArray<float>(count);
    pOutline->invLengths = XArray<float>(count);
    pOutline->points.SetSize(count);
    pOutline->normals.SetSize(count);
    pOutline->lengths.SetSize(count);
    pOutline->invLengths.SetSize(count);
}

static void sOutlineEdge(Mesh2Outline* pOutline, int i)
{
    // The last edge closes to point 0. From (0, 0) to (10, 0) the length is 10, the inverse 0.1
    // and the normal (0, -1); coinciding points avoid the division.
    int j = (i + 1) % pOutline->points.GetSize();
    Vec2 d = pOutline->points[j] - pOutline->points[i];
    float length = Len(d);
    float invLength = length > 0.0f ? 1.0f / length : 0.0f;
    pOutline->lengths[i] = length;
    pOutline->invLengths[i] = invLength;
    pOutline->normals[i] = Perpendicular(d) * invLength;
}

void Mesh2OutlineSetPoint(Mesh2Outline* pOutline, int i, Vec2 point)
{
    int count = pOutline->points.GetSize();
    pOutline->points[i] = point;
    // Adding count keeps the index from going negative: setting point 0 of 4 refreshes edge 3.
    sOutlineEdge(pOutline, (i + count - 1) % count);
    sOutlineEdge(pOutline, i);
}

void Mesh2OutlineDraw(const Mesh2Outline& outline, Vec2 offset, ColorRgbaI color)
{
    int count = outline.points.GetSize();
    for (int i = 0; i < count; i++)
        SpriteDrawLine(outline.points[i], outline.points[(i + 1) % count], offset, color);
}
