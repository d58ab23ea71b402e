/*
 * Checks a half-edge mesh that starts as one unit quad and is cut into smaller faces. A half-edge
 * names the vertex it leaves, the next one round its face, its twin running the other way, and its
 * face, or HEMESH2_NONE on the outside. Slicing rests on two steps tested on their own: splitting
 * an edge to gain a vertex, and connecting two vertices of a face to divide it. After each change
 * the links must still agree, which the tests confirm with HEMesh2Validate and by walking the
 * loops.
 */
#include "render/HEMesh2.h"

#include "support/AssertCapture.h"
#include "support/DebugOutputCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace
{

// The area inside each face's loop, by the shoelace sum.
float FaceArea(const HEMesh2& mesh, int face)
{
    float twice = 0.0f;
    int start = mesh.faces[face].edge;
    int current = start;
    // The sum runs over each side from its own vertex to that of the next half-edge. Its sign
    // depends on the winding, so the caller gets the absolute half. The walk ends only if the loop
    // returns to its start.
    do
    {
        Vec2 a = mesh.verts[mesh.edges[current].vert].position;
        Vec2 b = mesh.verts[mesh.edges[mesh.edges[current].next].vert].position;
        twice += Cross(a, b);
        current = mesh.edges[current].next;
    } while (current != start);
    return std::fabs(twice) * 0.5f;
}

// The walk gives up once it has counted more steps than there are half-edges, so a loop that
// misses its start returns a count that is too high instead of running on.
int LoopLength(const HEMesh2& mesh, int start)
{
    int count = 0;
    int current = start;
    do
    {
        count++;
        current = mesh.edges[current].next;
    } while (current != start && count <= mesh.edges.GetSize());
    return count;
}

class HEMesh2Test : public testing::Test
{
protected:
    void SetUp() override
    {
        HEMesh2Init(&mMesh);
        HEMesh2MakeQuad(&mMesh);
    }

    // Validation writes the whole mesh to the debug output, so that is captured here to keep it
    // out of the test log.
    bool Valid()
    {
        DebugOutputCapture quiet;
        return HEMesh2Validate(mMesh);
    }

    HEMesh2 mMesh;
};

TEST_F(HEMesh2Test, TheQuadIsOneFaceInsideTheOutside)
{
    EXPECT_EQ(mMesh.verts.GetSize(), 4);
    EXPECT_EQ(mMesh.edges.GetSize(), 8);
    EXPECT_EQ(mMesh.faces.GetSize(), 1);
    EXPECT_EQ(mMesh.verts.GetSizeReserved(), HEMESH2_CAPACITY);
    EXPECT_EQ(mMesh.verts[2].position, (Vec2{1, 1}));
    EXPECT_EQ(mMesh.verts[3].uv, (Vec2{1, 0}));
    // The quad's even half-edges run round the face and the odd ones outside. Half-edge 3 is the
    // twin of 2, which goes from vertex 1 to 2, so it leaves 2 and continues with 1.
    EXPECT_EQ(mMesh.edges[3].vert, 2);
    EXPECT_EQ(mMesh.edges[3].next, 1);
    EXPECT_EQ(mMesh.edges[3].face, HEMESH2_NONE);
    EXPECT_EQ(mMesh.bounds.x1, 1.0f);
    EXPECT_TRUE(Valid());
    EXPECT_FLOAT_EQ(FaceArea(mMesh, 0), 1.0f);
    EXPECT_TRUE(HEMesh2FaceLoopContains(mMesh, 0, 6));
    EXPECT_FALSE(HEMesh2FaceLoopContains(mMesh, 0, 1));
}

TEST_F(HEMesh2Test, SplittingPairsTheTwinsAgain)
{
    // The new vertex has no half-edge yet. The split gives it one, here 8.
    mMesh.verts.Append(HE_Vert2{{0, 0.5f}, {0, 0.5f}, HEMESH2_NONE});
    HEMesh2SplitEdge(&mMesh, 0, 4);
    EXPECT_EQ(mMesh.edges.GetSize(), 10);
    // 0: P to M, 8: M to Q in the face; 1: Q to M, 9: M to P outside.
    EXPECT_EQ(mMesh.edges[0].next, 8);
    EXPECT_EQ(mMesh.edges[8].vert, 4);
    EXPECT_EQ(mMesh.edges[8].next, 2);
    EXPECT_EQ(mMesh.edges[0].opposite, 9);
    EXPECT_EQ(mMesh.edges[9].opposite, 0);
    EXPECT_EQ(mMesh.edges[8].opposite, 1);
    EXPECT_EQ(mMesh.edges[1].opposite, 8);
    EXPECT_EQ(mMesh.verts[4].edge, 8);
    EXPECT_TRUE(Valid());
    EXPECT_EQ(LoopLength(mMesh, 0), 5);
}

TEST_F(HEMesh2Test, SplitAtTheEndsCreatesNothing)
{
    struct Case
    {
        float tEdge;
        int vertex;
    } cases[] = {{0.999995f, 1}, {1.0f, 1}, {0.000005f, 0}, {0.0f, 0}};
    // A cut within a hair of an end, here 0.000005 of the edge, returns the vertex that is already
    // there. A new one would leave an edge of almost no length.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.tEdge);
        EXPECT_EQ(HEMesh2SplitAt(&mMesh, MeshIntersection{0, 0.5f, c.tEdge}), c.vertex);
        EXPECT_EQ(mMesh.verts.GetSize(), 4);
    }
    // Half-edge 2 runs from (0, 1) to (1, 1), so a quarter of the way is (0.25, 1). The texture
    // coordinates are interpolated in the same way.
    int m = HEMesh2SplitAt(&mMesh, MeshIntersection{2, 0.5f, 0.25f});
    EXPECT_EQ(m, 4);
    EXPECT_EQ(mMesh.verts[m].position, (Vec2{0.25f, 1}));
    EXPECT_EQ(mMesh.verts[m].uv, (Vec2{0.25f, 1}));
    EXPECT_TRUE(Valid());
}

TEST_F(HEMesh2Test, FindingAVertexOfAFace)
{
    int previous, leaving;
    FindEdgeOfFaceForVert(mMesh, 0, 2, &previous, &leaving);
    EXPECT_EQ(previous, 2);
    EXPECT_EQ(leaving, 4);
    // The first half-edge leaves the vertex: its predecessor is still found.
    FindEdgeOfFaceForVert(mMesh, 0, 0, &previous, &leaving);
    EXPECT_EQ(previous, 6);
    EXPECT_EQ(leaving, 0);
    mMesh.verts.Append(HE_Vert2{{5, 5}, {5, 5}, HEMESH2_NONE});
    // Vertex 4 was appended but lies on no loop, so the search round the face ends in an assert.
    EXPECT_XASSERT(FindEdgeOfFaceForVert(mMesh, 0, 4, &previous, &leaving), "");
}

TEST_F(HEMesh2Test, ConnectingSplitsTheFace)
{
    int g = HEMesh2ConnectVerts(&mMesh, 0, 2);
    // The result is the index of the new face. The diagonal leaves a triangle of half the area on
    // each side.
    EXPECT_EQ(g, 1);
    EXPECT_TRUE(Valid());
    EXPECT_FLOAT_EQ(FaceArea(mMesh, 0), 0.5f);
    EXPECT_FLOAT_EQ(FaceArea(mMesh, 1), 0.5f);
    // Already neighbours, one vertex, or no face in common: nothing.
    EXPECT_EQ(HEMesh2ConnectVerts(&mMesh, 0, 2), HEMESH2_NONE);
    EXPECT_EQ(HEMesh2ConnectVerts(&mMesh, 1, 1), HEMESH2_NONE);
    // Vertices 1 and 3 now lie in different triangles, on either side of the diagonal.
    EXPECT_EQ(HEMesh2ConnectVerts(&mMesh, 1, 3), HEMESH2_NONE);
    EXPECT_EQ(mMesh.faces.GetSize(), 2);
    EXPECT_TRUE(Valid());
}

// The quad cut three times each way: sixteen equal cells, valid after every slice.
TEST_F(HEMesh2Test, AGridSliceMakesSixteenCells)
{
    for (int c = 0; c < 3; c++)
    {
        float x = (float)(c + 1) / 4.0f;
        HEMesh2Slice(&mMesh, Vec2{x, 0}, Vec2{x, 1});
        ASSERT_TRUE(Valid()) << "column " << c;
    }
    EXPECT_EQ(mMesh.faces.GetSize(), 4);
    for (int r = 0; r < 3; r++)
    {
        float y = (float)(r + 1) / 4.0f;
        HEMesh2Slice(&mMesh, Vec2{0, y}, Vec2{1, y});
        ASSERT_TRUE(Valid()) << "row " << r;
    }
    ASSERT_EQ(mMesh.faces.GetSize(), 16);
    // Each column adds 2 vertices to the first 4, which makes 10. Each row then crosses five
    // upright lines and adds 5, and 10 + 3 * 5 = 25.
    EXPECT_EQ(mMesh.verts.GetSize(), 25);
    for (int f = 0; f < 16; f++)
    {
        EXPECT_NEAR(FaceArea(mMesh, f), 1.0f / 16.0f, 1e-5f) << "face " << f;
        EXPECT_EQ(LoopLength(mMesh, mMesh.faces[f].edge), 4) << "face " << f;
    }
    // The same through the grid call.
    HEMesh2 grid;
    HEMesh2Init(&grid);
    HEMesh2MakeQuad(&grid);
    // The arguments count the cuts and not the cells: 3 by 3 cuts give 4 by 4 cells.
    HEMesh2SliceGrid(&grid, 3, 3);
    DebugOutputCapture quiet;
    EXPECT_TRUE(HEMesh2Validate(grid));
    EXPECT_EQ(grid.faces.GetSize(), 16);
}

TEST_F(HEMesh2Test, ValidationFindsBrokenLinks)
{
    struct Case
    {
        const char* label;
        void (*breakIt)(HEMesh2*);
    } cases[] = {
        {"a loop into another face", [](HEMesh2* p) { p->edges[2].face = HEMESH2_NONE; }},
        {"a vertex whose edge leaves elsewhere", [](HEMesh2* p) { p->verts[1].edge = 0; }},
        {"unpaired twins", [](HEMesh2* p) { p->edges[0].opposite = 3; }},
        {"a face whose edge is not its own", [](HEMesh2* p) { p->faces[0].edge = 1; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // Each case breaks the mesh, so the quad is built again before the next one.
        SetUp();
        ASSERT_TRUE(Valid());
        c.breakIt(&mMesh);
        EXPECT_FALSE(Valid());
    }
    // Validation dumps the mesh first.
    DebugOutputCapture output;
    HEMesh2Validate(mMesh);
    // Half-edge 7 is the outside twin of 6, and its missing face is printed as ffffffff. The last
    // case changed only the face, so this line is as the quad made it.
    EXPECT_NE(output.Text().find("edge: 7, .vert: 0, .opposite: 6, .next: 5, .face ffffffff"), std::string::npos);
}

} // namespace
