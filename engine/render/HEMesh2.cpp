/*
 * Builds a flat half-edge mesh and cuts it with straight segments, typically a quad into a grid.
 * HEMesh2Init and HEMesh2MakeQuad come first; HEMesh2SliceGrid then derives cut lines from the
 * mesh's bounds and passes each to HEMesh2Slice. A slice collects its crossings, turns them into
 * vertices with HEMesh2SplitAt and joins neighbouring ones with HEMesh2ConnectVerts, which divides
 * a face. Between these steps twins stay paired and loops stay closed, which the walks rely on.
 * HEMesh2Validate checks those rules.
 */
#include "HEMesh2.h"

#include "core/XAssert.h"
#include "core/XLog.h"
#include "math/Intersect.h"

#include <algorithm>

// Compared with tEdge, so it is a fraction of the edge's length and not a distance.
constexpr float HEMESH2_SPLIT_END = 0.00001f;   // crossings this near an end take that end

void HEMesh2Init(HEMesh2* pMesh)
{
    pMesh->verts = XArray<HE_Vert2>(HEMESH2_CAPACITY);
    pMesh->edges = XArray<HE_Edge2>(HEMESH2_CAPACITY);
    pMesh->faces = XArray<HE_Face2>(HEMESH2_CAPACITY);
    pMesh->bounds = RectF{0, 0, 0, 0};
}

// Even half-edges run inside, from corner i to corner i + 1, and the odd one after each is its
// twin on the outside. The inner loop is 0, 2, 4, 6; the outer loop runs the other way, 1, 7, 5,
// 3. Adding 7 modulo 8 steps back by one without going negative: for i = 0, half-edge 1 is
// followed by 7.
void HEMesh2MakeQuad(HEMesh2* pMesh)
{
    static const Vec2 kCorners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    pMesh->verts.SetSize(4);
    pMesh->edges.SetSize(8);
    pMesh->faces.SetSize(1);
    for (int i = 0; i < 4; i++)
    {
        pMesh->verts[i] = HE_Vert2{kCorners[i], kCorners[i], 2 * i};
        pMesh->edges[2 * i] = HE_Edge2{i, 2 * i + 1, 0, (2 * i + 2) % 8};
        pMesh->edges[2 * i + 1] = HE_Edge2{(i + 1) % 4, 2 * i, HEMESH2_NONE, (2 * i + 7) % 8};
    }
    pMesh->faces[0] = HE_Face2{0};
    pMesh->bounds = RectF{kCorners[0].x, kCorners[0].y, kCorners[2].x, kCorners[2].y};
}

// The size before the append is the new half-edge's index. Indices stay valid as the mesh grows,
// which is why links are stored this way.
static int sNewEdge(HEMesh2* pMesh, HE_Edge2 edge)
{
    int i = pMesh->edges.GetSize();
    pMesh->edges.Append(edge);
    return i;
}

// Splitting half-edge 0 of a fresh quad (twin 1) at a new vertex 4 adds 8, from 4 to 1, and 9,
// from 4 to 0. The inner loop becomes 0, 8, 2, 4, 6 and the pairs are 0 with 9 and 1 with 8. Since
// p and q still leave their old vertices and keep their faces, no other vertex or face needs a new
// link.
void HEMesh2SplitEdge(HEMesh2* pMesh, int p, int m)
{
    int q = pMesh->edges[p].opposite;
    // Copies, so that the links used below are those from before the split, whatever the appends
    // do to the array.
    HE_Edge2 oldP = pMesh->edges[p];
    HE_Edge2 oldQ = pMesh->edges[q];
    int afterP = sNewEdge(pMesh, HE_Edge2{m, q, oldP.face, oldP.next});   // M to Q
    int afterQ = sNewEdge(pMesh, HE_Edge2{m, p, oldQ.face, oldQ.next});   // M to P
    pMesh->edges[p].next = afterP;
    pMesh->edges[p].opposite = afterQ;
    pMesh->edges[q].next = afterQ;
    pMesh->edges[q].opposite = afterP;
    pMesh->verts[m].edge = afterP;
}

int HEMesh2SplitAt(HEMesh2* pMesh, const MeshIntersection& intersection)
{
    const HE_Edge2& edge = pMesh->edges[intersection.edge];
    int start = edge.vert;
    int end = pMesh->edges[edge.opposite].vert;
    // Snapping to an end leaves the mesh unchanged and avoids tiny edges. Where a slice passes
    // through an existing vertex, the crossings of the edges meeting there all yield that one
    // vertex.
    if (intersection.tEdge >= 1.0f - HEMESH2_SPLIT_END)
        return end;
    if (intersection.tEdge < HEMESH2_SPLIT_END)
        return start;
    const HE_Vert2& a = pMesh->verts[start];
    const HE_Vert2& b = pMesh->verts[end];
    int m = pMesh->verts.GetSize();
    // The uv is interpolated with the same factor as the position, so the texture mapping runs on
    // unbroken across the split. The vertex has no half-edge until HEMesh2SplitEdge gives it one.
    pMesh->verts.Append(HE_Vert2{Lerp(a.position, b.position, intersection.tEdge), Lerp(a.uv, b.uv, intersection.tEdge),
                                 HEMESH2_NONE});
    HEMesh2SplitEdge(pMesh, intersection.edge, m);
    return m;
}

void FindEdgeOfFaceForVert(const HEMesh2& mesh, int first, int vert, int* pPrevious, int* pLeaving)
{
    // When first itself leaves the vertex, its predecessor is the last half-edge of the loop, so
    // the walk starts one further on and goes all the way round. On a fresh quad with first 0 and
    // vertex 0 it starts at 2 and ends with previous 6 and leaving 0.
    int start = mesh.edges[first].vert == vert ? mesh.edges[first].next : first;
    int previous = start;
    // A loop cannot have more half-edges than the mesh, so this bound ends the walk even when the
    // links never come back.
    for (int steps = 0; steps < mesh.edges.GetSize(); steps++)
    {
        int current = mesh.edges[previous].next;
        if (mesh.edges[current].vert == vert)
        {
            *pPrevious = previous;
            *pLeaving = current;
            return;
        }
        previous = current;
    }
    XASSERTFAIL("vertex not on the face");
    *pPrevious = *pLeaving = HEMESH2_NONE;
}

// The walk tests the starting half-edge too, so an edge is contained in its own loop.
bool HEMesh2FaceLoopContains(const HEMesh2& mesh, int edge, int other)
{
    int current = edge;
    for (int steps = 0; steps < mesh.edges.GetSize(); steps++)
    {
        if (current == other)
            return true;
        current = mesh.edges[current].next;
        if (current == edge)
            return false;
    }
    return false;
}

// The half-edge leaving v in the loop of edge, or HEMESH2_NONE.
static int sLoopLeaving(const HEMesh2& mesh, int edge, int v)
{
    int current = edge;
    for (int steps = 0; steps < mesh.edges.GetSize(); steps++)
    {
        if (mesh.edges[current].vert == v)
            return current;
        current = mesh.edges[current].next;
        if (current == edge)
            break;
    }
    return HEMESH2_NONE;
}

// A face around vB whose loop also passes vA: its half-edges leaving vA and vB.
static int sSharedFace(const HEMesh2& mesh, int vA, int vB, int* pOutA, int* pOutB)
{
    // Turns around vB one leaving half-edge at a time and searches the loop of each for vA.
    // Outside loops take part in the turning but are not searched, so the outside is never
    // divided.
    int start = mesh.verts[vB].edge;
    int around = start;
    for (int steps = 0; around != HEMESH2_NONE && steps < mesh.edges.GetSize(); steps++)
    {
        const HE_Edge2& edge = mesh.edges[around];
        if (edge.face != HEMESH2_NONE)
        {
            int outA = sLoopLeaving(mesh, around, vA);
            if (outA != HEMESH2_NONE)
            {
                *pOutA = outA;
                *pOutB = around;
                return edge.face;
            }
        }
        // The twin runs into vB, so the half-edge after it leaves vB again, this time along the
        // neighbouring face.
        around = mesh.edges[edge.opposite].next;
        if (around == start)
            break;
    }
    return HEMESH2_NONE;
}

// The old face keeps the loop through e1, and the new face takes the one through e2. Joining
// corners 0 and 2 of a fresh quad gives outA 0, outB 4, previousA 6 and previousB 2; with e1 = 8
// and e2 = 9 the loops become 8, 4, 6 for face 0 and 9, 0, 2 for face 1.
int HEMesh2ConnectVerts(HEMesh2* pMesh, int vA, int vB)
{
    if (vA == vB)
        return HEMESH2_NONE;
    int outA, outB;
    int f = sSharedFace(*pMesh, vA, vB, &outA, &outB);
    if (f == HEMESH2_NONE)
        return HEMESH2_NONE;
    // Neighbours on the face already have their edge.
    int endA = pMesh->edges[pMesh->edges[outA].opposite].vert;
    int endB = pMesh->edges[pMesh->edges[outB].opposite].vert;
    if (endA == vB || endB == vA)
        return HEMESH2_NONE;
    int previousA, previousB, leaving;
    // Both predecessors are looked up while the loop is still whole; once one link is changed, the
    // second walk could miss its vertex.
    FindEdgeOfFaceForVert(*pMesh, outA, vA, &previousA, &leaving);
    FindEdgeOfFaceForVert(*pMesh, outB, vB, &previousB, &leaving);
    int g = pMesh->faces.GetSize();
    int e1 = pMesh->edges.GetSize();
    int e2 = e1 + 1;
    sNewEdge(pMesh, HE_Edge2{vA, e2, f, outB});
    sNewEdge(pMesh, HE_Edge2{vB, e1, g, outA});
    pMesh->faces.Append(HE_Face2{e2});
    pMesh->edges[previousA].next = e1;
    pMesh->edges[previousB].next = e2;
    pMesh->verts[vA].edge = e1;
    pMesh->verts[vB].edge = e2;
    // The half-edge the old face named may now lie in the new face's loop, so it is pointed at e1,
    // which surely stays.
    pMesh->faces[f].edge = e1;
    // Relabels the loop split off, whose older half-edges still name face f. The links must be in
    // place by now, or the walk would run on through the old loop.
    int current = e2;
    do
    {
        pMesh->edges[current].face = g;
        current = pMesh->edges[current].next;
    } while (current != e2);
    return g;
}

// Crossings are gathered before anything is split. As each twin pair appears once, an edge is
// split at most once per slice, so the tEdge values of crossings still waiting stay correct. A
// single crossing may add a vertex but divides no face.
void HEMesh2Slice(HEMesh2* pMesh, Vec2 p0, Vec2 p1)
{
    // Each twin pair once: after splits, twins are no longer neighbours in the array.
    XArray<MeshIntersection> crossings(HEMESH2_CAPACITY);
    for (int i = 0; i < pMesh->edges.GetSize(); i++)
    {
        const HE_Edge2& edge = pMesh->edges[i];
        if (edge.opposite < i)
            continue;
        float tLine, tEdge;
        if (IntersectSegments2D(p0, p1, pMesh->verts[edge.vert].position,
                                pMesh->verts[pMesh->edges[edge.opposite].vert].position, &tLine, &tEdge))
            crossings.Append(MeshIntersection{i, tLine, tEdge});
    }
    if (crossings.GetSize() == 0)
        return;
    MeshIntersection* pFirst = &crossings[0];
    // Ordered along the segment, consecutive crossings are the two ends of a stretch through the
    // mesh, which is what lets the loop below join them pairwise.
    std::sort(pFirst, pFirst + crossings.GetSize(),
              [](const MeshIntersection& a, const MeshIntersection& b) { return a.tLine < b.tLine; });
    int previous = HEMesh2SplitAt(pMesh, crossings[0]);
    for (int j = 1; j < crossings.GetSize(); j++)
    {
        int current = HEMesh2SplitAt(pMesh, crossings[j]);
        // The result is ignored, because HEMESH2_NONE is an ordinary answer here: two crossings
        // may have ended in the same vertex, or an edge may already join them.
        HEMesh2ConnectVerts(pMesh, previous, current);
        previous = current;
    }
}

// The arguments count cuts, not cells: three columns on the unit square cut at x = 0.25, 0.5 and
// 0.75 and leave four strips. Zero makes no cut in that direction. The row cuts come second and
// also cross the edges the column cuts have added.
void HEMesh2SliceGrid(HEMesh2* pMesh, int rows, int columns)
{
    RectF b = pMesh->bounds;
    for (int c = 0; c < columns; c++)
    {
        float x = b.x0 + (b.x1 - b.x0) * (float)(c + 1) / (float)(columns + 1);
        HEMesh2Slice(pMesh, Vec2{x, b.y0}, Vec2{x, b.y1});
    }
    for (int r = 0; r < rows; r++)
    {
        float y = b.y0 + (b.y1 - b.y0) * (float)(r + 1) / (float)(rows + 1);
        HEMesh2Slice(pMesh, Vec2{b.x0, y}, Vec2{b.x1, y});
    }
}

// Numbers are printed in hexadecimal, so HEMESH2_NONE shows as ffffffff.
void HEMesh2Dump(const HEMesh2& mesh)
{
    for (int i = 0; i < mesh.faces.GetSize(); i++)
        XDebugPrintf("face: %0x, .edge: %0x\n", i, mesh.faces[i].edge);
    for (int i = 0; i < mesh.edges.GetSize(); i++)
    {
        const HE_Edge2& edge = mesh.edges[i];
        XDebugPrintf("edge: %0x, .vert: %0x, .opposite: %0x, .next: %0x, .face %0x\n", i, edge.vert, edge.opposite,
                     edge.next, edge.face);
    }
    for (int i = 0; i < mesh.verts.GetSize(); i++)
        XDebugPrintf("vert: %0x, .edge: %0x\n", i, mesh.verts[i].edge);
}

static bool sInRange(int i, int size)
{
    return i >= 0 && i < size;
}

// The loop from the half-edge keeps to its face and comes back to it.
static bool sLoopKeepsFace(const HEMesh2& mesh, int start)
{
    int face = mesh.edges[start].face;
    int current = start;
    // The bound leaves room for a loop using every half-edge. Running out of steps means the links
    // circle somewhere without passing the start.
    for (int steps = 0; steps <= mesh.edges.GetSize(); steps++)
    {
        if (mesh.edges[current].face != face)
            return false;
        current = mesh.edges[current].next;
        if (current == start)
            return true;
    }
    return false;
}

static bool sEdgeValid(const HEMesh2& mesh, int i)
{
    const HE_Edge2& edge = mesh.edges[i];
    int edgeCount = mesh.edges.GetSize();
    // This half-edge's own links are range-checked before they serve as indices below. A missing
    // face is allowed, a missing twin or successor is not.
    if (!sInRange(edge.vert, mesh.verts.GetSize()) || !sInRange(edge.next, edgeCount) ||
        !sInRange(edge.opposite, edgeCount) || edge.opposite == i)
        return false;
    if (edge.face != HEMESH2_NONE && !sInRange(edge.face, mesh.faces.GetSize()))
        return false;
    // The twin runs back: it leaves where this one ends and comes back to where it starts.
    const HE_Edge2& twin = mesh.edges[edge.opposite];
    return twin.opposite == i && twin.vert == mesh.edges[edge.next].vert &&
           mesh.edges[twin.next].vert == edge.vert && sLoopKeepsFace(mesh, i);
}

bool HEMesh2Validate(const HEMesh2& mesh)
{
    HEMesh2Dump(mesh);
    for (int i = 0; i < mesh.edges.GetSize(); i++)
    {
        if (!sEdgeValid(mesh, i))
            return false;
    }
    // The face must be named by the half-edge it points to, which catches a face left pointing
    // into a loop that was relabelled.
    for (int f = 0; f < mesh.faces.GetSize(); f++)
    {
        int edge = mesh.faces[f].edge;
        if (!sInRange(edge, mesh.edges.GetSize()) || mesh.edges[edge].face != f)
            return false;
    }
    // A vertex without a half-edge fails too, so a vertex appended but never linked into an edge
    // is reported.
    for (int v = 0; v < mesh.verts.GetSize(); v++)
    {
        int edge = mesh.verts[v].edge;
        if (!sInRange(edge, mesh.edges.GetSize()) || mesh.edges[edge].vert != v)
            return false;
    }
    return true;
}
