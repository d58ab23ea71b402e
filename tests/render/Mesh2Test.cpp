/*
 * These tests build small meshes from one texture, cut them with line slices, and check the
 * vertex, edge and triangle tables that result. A mesh is loaded either as a two-triangle quad or
 * as a grid, then optionally sliced, and ExpectSound is run on it to check area, winding, uvs and
 * open edges. Exact counts and positions are asserted beside it where they can be worked out by
 * hand. Further tests cover the outline type, whose edge lengths and normals follow its points,
 * and the quads that drawing a mesh or outline sends through a renderer frame.
 */
#include "RenderFixture.h"

#include "render/Mesh2.h"
#include "render/Renderer.h"
#include "render/Sprite.h"

#include "support/AssertCapture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// Compares each component with a tolerance of 0.001, because cut points come from computed
// intersections and need not be exact.
bool Near(Vec2 a, Vec2 b)
{
    return std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.y - b.y) < 1e-3f;
}

// Half the cross product of two sides leaving vertA, so the sign tells the winding. Each triangle
// of the 64 x 32 quad has a size of 1024, and the two add up to the texture's 2048.
float SignedArea(const Mesh2& mesh, int t)
{
    const TriX& tri = mesh.triangles[t];
    return 0.5f * Cross(mesh.positions[tri.vertB] - mesh.positions[tri.vertA],
                        mesh.positions[tri.vertC] - mesh.positions[tri.vertA]);
}

// What every slice must keep: consistent tables, the texture's whole area covered by triangles of
// the first one's winding, each vertex's uv where its position is, and no vertex inside another edge.
void ExpectSound(const Mesh2& mesh, const char* when)
{
    SCOPED_TRACE(when);
    EXPECT_TRUE(Mesh2IsConsistent(mesh));
    Vec2 size = {mesh.bounds.x1 - mesh.bounds.x0, mesh.bounds.y1 - mesh.bounds.y0};
    float area = 0.0f;
    // Triangle 0 sets the expected winding because the loaders differ: the quad's (2, 1, 3) and a
    // grid's first (0, 1, n + 1) turn opposite ways. The mesh must therefore hold at least one
    // triangle.
    float winding = SignedArea(mesh, 0) > 0.0f ? 1.0f : -1.0f;
    for (int t = 0; t < mesh.triangles.GetSize(); t++)
    {
        float a = SignedArea(mesh, t) * winding;
        // Strictly greater, so a triangle flattened to a line fails as well as one that is turned
        // over.
        EXPECT_GT(a, 0.0f) << "triangle " << t;
        area += a;
    }
    // A gap lowers the sum and an overlap raises it, since each area was counted with the same
    // sign.
    EXPECT_NEAR(area, size.x * size.y, 0.01f);
    for (int v = 0; v < mesh.positions.GetSize(); v++)
    {
        Vec2 uv = mesh.uvs[v];
        Vec2 p = mesh.positions[v];
        // The position is compared without subtracting the bounds' x0 and y0, so this expects a
        // mesh whose corner is at 0, 0.
        EXPECT_NEAR(uv.x * size.x, p.x, 0.01f) << "vertex " << v;
        EXPECT_NEAR(uv.y * size.y, p.y, 0.01f) << "vertex " << v;
    }
    // An edge with one triangle is on the outline; inside, a vertex within another triangle's edge
    // would leave edges with one triangle each.
    for (int e = 0; e < mesh.edges.GetSize(); e++)
    {
        // A negative index marks a side without a triangle. Edges with both sides filled are
        // interior and need no further check.
        if (mesh.edgeTriangles[e].triA >= 0 && mesh.edgeTriangles[e].triB >= 0)
            continue;
        Vec2 a = mesh.positions[mesh.edges[e].vertA], b = mesh.positions[mesh.edges[e].vertB];
        // Both ends must lie on the same side line. A diagonal from (0, 0) to (64, 32) has both
        // ends on the outline but is not part of it, and is rejected here.
        auto onSide = [&](float u, float v, float side) {
            return std::fabs(u - side) < 1e-3f && std::fabs(v - side) < 1e-3f;
        };
        bool outline = onSide(a.x, b.x, mesh.bounds.x0) || onSide(a.x, b.x, mesh.bounds.x1) ||
                       onSide(a.y, b.y, mesh.bounds.y0) || onSide(a.y, b.y, mesh.bounds.y1);
        EXPECT_TRUE(outline) << "edge " << e << " (" << a.x << ", " << a.y << ")-(" << b.x << ", " << b.y
                             << ") has one triangle";
    }
}

class Mesh2Test : public RenderFixture
{
protected:
    // Creates the 64 x 32 texture on first use and returns the same asset afterwards, so two
    // meshes in one test share it. The expected numbers throughout rely on this size.
    XAsset* Texture()
    {
        if (mpTexture == nullptr)
            mpTexture = SizedTexture("res/cut.texture", 64, 32);
        return mpTexture;
    }

    XAsset* mpTexture = nullptr;
};

TEST_F(Mesh2Test, TheQuadHasItsTablesAndIsSound)
{
    Mesh2 mesh;
    Mesh2LoadTextureQuad(&mesh, Texture());
    ASSERT_EQ(mesh.positions.GetSize(), 4);
    EXPECT_EQ(mesh.positions[3], (Vec2{64, 32}));
    EXPECT_EQ(mesh.uvs[1], (Vec2{1, 0}));
    // Four sides and one diagonal. Edge 1 is the diagonal, from (64, 0) to (0, 32), and the only
    // one with a triangle on both sides.
    EXPECT_EQ(mesh.edges.GetSize(), 5);
    EXPECT_EQ(mesh.edges[1].vertA, 1);
    EXPECT_EQ(mesh.edges[1].vertB, 2);
    EXPECT_EQ(mesh.edgeTriangles[1].triA, 1);
    EXPECT_EQ(mesh.edgeTriangles[1].triB, 0);
    EXPECT_EQ(mesh.triangles[1].vertA, 2);
    EXPECT_EQ(mesh.triangleEdges[1].edgeA, 4);
    EXPECT_EQ(mesh.bounds.x1, 64.0f);
    EXPECT_EQ(mesh.bounds.y1, 32.0f);
    EXPECT_EQ(mesh.positions.GetSizeReserved(), MESH2_CAPACITY);
    ExpectSound(mesh, "loaded");
}

TEST_F(Mesh2Test, EdgesShareTheirTriangle)
{
    Mesh2 mesh;
    Mesh2LoadTextureQuad(&mesh, Texture());
    Mesh2SharedTriangle shared;
    // Edge 2 joins vertices 2 and 0, edge 1 joins 1 and 2. They meet at 2, and otherVertexA is the
    // far end of the first edge passed, otherVertexB that of the second.
    ASSERT_TRUE(EdgesShareTriangle(mesh, 2, 1, &shared));
    EXPECT_EQ(shared.triangle, 0);
    EXPECT_EQ(shared.thirdEdge, 0);
    EXPECT_EQ(shared.sharedVertex, 2);
    EXPECT_EQ(shared.otherVertexA, 0);
    EXPECT_EQ(shared.otherVertexB, 1);
    ASSERT_TRUE(EdgesShareTriangle(mesh, 1, 3, &shared));
    EXPECT_EQ(shared.triangle, 1);   // edge 1's first triangle
    EXPECT_EQ(shared.sharedVertex, 1);
    // Edge 0 borders only triangle 0 and edge 3 only triangle 1, so they have no triangle in
    // common.
    EXPECT_FALSE(EdgesShareTriangle(mesh, 0, 3, &shared));
    // Sharing a triangle but no vertex cannot happen in a sound mesh.
    mesh.edges[0] = EdgeX{0, 3};
    // Edge 0 now runs 0-3 while the tables still put it in triangle 0 with edge 1, which runs 1-2.
    // The mesh is broken from here on, so this check has to come last.
    EXPECT_XASSERT(EdgesShareTriangle(mesh, 0, 1, &shared), "");
}

TEST_F(Mesh2Test, GridsHaveTheirCountsPlacesAndLinks)
{
    Mesh2 mesh;
    Mesh2LoadTextureSubdivided(&mesh, Texture(), 2, 2);
    EXPECT_EQ(mesh.positions.GetSize(), 9);
    EXPECT_EQ(mesh.edges.GetSize(), 16);
    EXPECT_EQ(mesh.triangles.GetSize(), 8);
    EXPECT_EQ(mesh.positions[4], (Vec2{32, 16}));
    EXPECT_EQ(mesh.uvs[4], (Vec2{0.5f, 0.5f}));
    ExpectSound(mesh, "2 x 2");

    // Rows and columns differ: one stride for vertices, triangles and closing edges.
    for (auto [rows, columns] : {std::pair{2, 3}, std::pair{3, 1}, std::pair{1, 4}})
    {
        SCOPED_TRACE(testing::Message() << rows << " rows, " << columns << " columns");
        // The same mesh is loaded again each time, so these counts also show that a load replaces
        // the old contents instead of adding to them.
        Mesh2LoadTextureSubdivided(&mesh, Texture(), rows, columns);
        EXPECT_EQ(mesh.positions.GetSize(), (rows + 1) * (columns + 1));
        // Each cell brings three edges, and the two far sides of the grid need one closing edge
        // per row and per column. For 2 rows and 3 columns that is 18 + 5 = 23 edges, with 12
        // vertices and 12 triangles.
        EXPECT_EQ(mesh.edges.GetSize(), rows * columns * 3 + rows + columns);
        EXPECT_EQ(mesh.triangles.GetSize(), 2 * rows * columns);
        ExpectSound(mesh, "grid");
        // The last vertex is the far corner.
        EXPECT_EQ(mesh.positions[mesh.positions.GetSize() - 1], (Vec2{64, 32}));
    }
}

// Square grids keep the layout they always had: vertex i · (n + 1) + j at (i / n, j / n), the cells'
// triangles and edges in the same order.
TEST_F(Mesh2Test, SquareGridsKeepTheirLayout)
{
    const int n = 3;
    Mesh2 mesh;
    Mesh2LoadTextureSubdivided(&mesh, Texture(), n, n);
    for (int i = 0; i <= n; i++)
    {
        // The index i moves along x and j along y, so consecutive vertices run down a column and a
        // step of n + 1 goes to the next column.
        for (int j = 0; j <= n; j++)
            EXPECT_EQ(mesh.uvs[i * (n + 1) + j], (Vec2{(float)i / n, (float)j / n}));
    }
    const int a = n + 1;
    // Both counters run on through all the loops below, which is what pins the order of the tables
    // and not just their contents.
    int t = 0, e = 0;
    for (int k = 1; k <= n; k++)
    {
        for (int l = 1; l <= n; l++)
        {
            // Here k picks the row and l the column. For k = l = 1 and a = 4 the corners are 0, 1,
            // 4 and 5, giving triangles (0, 1, 4) and (4, 1, 5) and edges 0-1, 1-4 and 4-0.
            int c00 = a * (l - 1) + k - 1, c01 = a * (l - 1) + k, c10 = a * l + k - 1, c11 = a * l + k;
            EXPECT_EQ(mesh.triangles[t].vertA, c00);
            EXPECT_EQ(mesh.triangles[t].vertB, c01);
            EXPECT_EQ(mesh.triangles[t++].vertC, c10);
            EXPECT_EQ(mesh.triangles[t].vertA, c10);
            EXPECT_EQ(mesh.triangles[t].vertB, c01);
            EXPECT_EQ(mesh.triangles[t++].vertC, c11);
            EXPECT_EQ(mesh.edges[e].vertA, c00);
            EXPECT_EQ(mesh.edges[e++].vertB, c01);
            EXPECT_EQ(mesh.edges[e].vertA, c01);
            EXPECT_EQ(mesh.edges[e++].vertB, c10);
            EXPECT_EQ(mesh.edges[e].vertA, c10);
            EXPECT_EQ(mesh.edges[e++].vertB, c00);
        }
    }
    // After the 27 cell edges come the closing edges at x = 1: 12-13, 13-14 and 14-15.
    for (int m = 0; m < n; m++, e++)
    {
        EXPECT_EQ(mesh.edges[e].vertA, n * a + m);
        EXPECT_EQ(mesh.edges[e].vertB, n * a + m + 1);
    }
    // Last are the closing edges at y = 1: 3-7, 7-11 and 11-15, which makes 33 edges in all.
    for (int m = 0; m < n; m++, e++)
    {
        EXPECT_EQ(mesh.edges[e].vertA, n + a * m);
        EXPECT_EQ(mesh.edges[e].vertB, n + a * (m + 1));
    }
}

TEST_F(Mesh2Test, GridCountsBelowOneAreAssertions)
{
    Mesh2 mesh;
    // Only one count is zero in each call, so the expected text shows which of the two checks
    // fired.
    EXPECT_XASSERT(Mesh2LoadTextureSubdivided(&mesh, Texture(), 2, 0), "columns >= 1");
    EXPECT_XASSERT(Mesh2LoadTextureSubdivided(&mesh, Texture(), 0, 2), "rows >= 1");
}

TEST_F(Mesh2Test, SlicesThatCutNothingChangeNothing)
{
    Mesh2 mesh;
    Mesh2LoadTextureQuad(&mesh, Texture());
    struct Case
    {
        const char* label;
        Vec2 p0, p1;
    } cases[] = {
        {"outside", {-10, -10}, {-10, 50}},
        {"crossing one edge", {-10, 5}, {5, 5}},
        {"inside one triangle", {2, 2}, {5, 3}},
        {"along an edge", {0, -5}, {0, 40}},
    };
    // The mesh is not reloaded between cases, so a case that altered it would make the following
    // ones fail too.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        Mesh2Slice(&mesh, c.p0, c.p1);
        EXPECT_EQ(mesh.positions.GetSize(), 4);
        EXPECT_EQ(mesh.edges.GetSize(), 5);
        EXPECT_EQ(mesh.triangles.GetSize(), 2);
    }
}

TEST_F(Mesh2Test, AHorizontalSliceCutsBothTrianglesOfTheQuad)
{
    Mesh2 mesh;
    Mesh2LoadTextureQuad(&mesh, Texture());
    // The line meets the left side at x = 0, the diagonal at x = 32 and the right side at x = 64.
    // Each triangle is crossed on two edges and becomes three, hence 6 triangles.
    Mesh2Slice(&mesh, Vec2{-5, 16}, Vec2{70, 16});
    // Two points for the first pair, one more for the chained pair.
    ASSERT_EQ(mesh.positions.GetSize(), 7);
    EXPECT_TRUE(Near(mesh.positions[4], Vec2{0, 16}));
    EXPECT_TRUE(Near(mesh.positions[5], Vec2{32, 16}));
    EXPECT_TRUE(Near(mesh.positions[6], Vec2{64, 16}));
    EXPECT_EQ(mesh.triangles.GetSize(), 6);
    EXPECT_EQ(mesh.edges.GetSize(), 12);
    ExpectSound(mesh, "sliced");
    // No triangle straddles the cut.
    for (int t = 0; t < mesh.triangles.GetSize(); t++)
    {
        const TriX& tri = mesh.triangles[t];
        float low = std::min({mesh.positions[tri.vertA].y, mesh.positions[tri.vertB].y, mesh.positions[tri.vertC].y});
        float high = std::max({mesh.positions[tri.vertA].y, mesh.positions[tri.vertB].y, mesh.positions[tri.vertC].y});
        // Touching the cut is allowed, since the new vertices lie on y = 16 itself.
        EXPECT_TRUE(high <= 16.0f || low >= 16.0f) << "triangle " << t;
    }
}

// A cut through vertices goes on from them: the quad's diagonal, and a line through a grid's corners
// and centre that crosses two cells' diagonals.
TEST_F(Mesh2Test, ACutThroughVerticesGoesOnFromThem)
{
    // A grid of 0 stands for the plain quad. The quad gains one vertex where the cut meets its
    // diagonal at (32, 16). The 2 x 2 grid has 9 vertices and gains two, at (16, 8) and (48, 24).
    struct Case
    {
        const char* label;
        int grid;
        Vec2 p0, p1;
        int vertices;
    } cases[] = {
        {"the quad's other diagonal", 0, {-8, -4}, {72, 36}, 5},
        {"corner to corner of a 2 x 2 grid", 2, {0, 0}, {64, 32}, 11},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        Mesh2 mesh;
        if (c.grid == 0)
            Mesh2LoadTextureQuad(&mesh, Texture());
        else
            Mesh2LoadTextureSubdivided(&mesh, Texture(), c.grid, c.grid);
        Mesh2Slice(&mesh, c.p0, c.p1);
        EXPECT_EQ(mesh.positions.GetSize(), c.vertices);
        ExpectSound(mesh, "through vertices");
        // No triangle has corners on both sides of the line.
        Vec2 d = c.p1 - c.p0;
        for (int t = 0; t < mesh.triangles.GetSize(); t++)
        {
            const TriX& tri = mesh.triangles[t];
            // Both start at zero, so a triangle lying wholly on one side leaves the other value at
            // zero and passes.
            float low = 0.0f, high = 0.0f;
            for (int v : {tri.vertA, tri.vertB, tri.vertC})
            {
                // Dividing by the line's length turns the cross product into a distance, so the
                // 0.01 tolerance means the same for cuts of different lengths.
                float side = Cross(d, mesh.positions[v] - c.p0) / Len(d);
                low = std::min(low, side);
                high = std::max(high, side);
            }
            EXPECT_FALSE(low < -0.01f && high > 0.01f) << "triangle " << t;
        }
    }
}

// A cut ending inside the mesh splits the triangles beside it too, so that no vertex sits inside
// another triangle's edge.
TEST_F(Mesh2Test, ACutEndingInsideLeavesNoOpenEdges)
{
    Mesh2 mesh;
    Mesh2LoadTextureSubdivided(&mesh, Texture(), 4, 4);
    Mesh2Slice(&mesh, Vec2{10, 3}, Vec2{30, 20});
    // The uncut 4 x 4 grid has 2 · 16 = 32 triangles, so this shows that the slice did cut
    // something.
    EXPECT_GT(mesh.triangles.GetSize(), 32);
    ExpectSound(mesh, "inside");
    // This cut meets the first one near (29.8, 19.8), just before the first one's end, where the
    // triangles are already split.
    Mesh2Slice(&mesh, Vec2{50, 1}, Vec2{20, 29});
    ExpectSound(mesh, "crossing the first cut");
}

TEST_F(Mesh2Test, SlicesKeepTheTablesConsistentAfterEveryCut)
{
    for (int grid : {0, 2, 3})
    {
        SCOPED_TRACE(grid);
        Mesh2 mesh;
        if (grid == 0)
            Mesh2LoadTextureQuad(&mesh, Texture());
        else
            Mesh2LoadTextureSubdivided(&mesh, Texture(), grid, grid + 1);
        // The cuts pile up on one mesh, so later ones go through triangles made by earlier ones.
        // They mix upright, level and slanted lines, and the fifth starts and ends inside the
        // texture.
        const Vec2 cuts[][2] = {{{10, -1}, {10, 40}}, {{-1, 7}, {70, 7}},   {{-3, -3}, {70, 35}},
                                {{40, 40}, {50, -5}}, {{0.5f, 31}, {63, 0.5f}}, {{20, -1}, {20, 40}}};
        for (const auto& cut : cuts)
        {
            Mesh2Slice(&mesh, cut[0], cut[1]);
            std::string when = (testing::Message() << "after the cut from " << cut[0].x << ", " << cut[0].y).GetString();
            ExpectSound(mesh, when.c_str());
        }
        int triangles = mesh.triangles.GetSize();
        // Two level cuts at thirds of the height and three upright ones at quarters of the width.
        // A grid of 3 rows and 4 columns has exactly these lines, while the 2 x 3 grid and the
        // quad do not.
        Mesh2SliceGrid(&mesh, 2, 3);
        ExpectSound(mesh, "after the grid");
        // The 3 × 4 grid already has every line of this one: nothing more to cut.
        if (grid == 3)
            EXPECT_EQ(mesh.triangles.GetSize(), triangles);
        else
            EXPECT_GT(mesh.triangles.GetSize(), triangles);
    }
}

TEST_F(Mesh2Test, SliceGridCutsAtEvenSpacing)
{
    Mesh2 mesh;
    Mesh2LoadTextureQuad(&mesh, Texture());
    Mesh2SliceGrid(&mesh, 1, 3);
    ExpectSound(mesh, "grid");
    // Vertical cuts at x 16, 32, 48 and one horizontal at y 16 through every column.
    for (float x : {16.0f, 32.0f, 48.0f})
    {
        for (float y : {0.0f, 16.0f, 32.0f})
        {
            bool found = false;
            // The whole vertex table is searched because the order in which the cuts add vertices
            // is not what this test fixes.
            for (int v = 0; v < mesh.positions.GetSize(); v++)
                found = found || Near(mesh.positions[v], Vec2{x, y});
            EXPECT_TRUE(found) << x << ", " << y;
        }
    }
}

TEST_F(Mesh2Test, OutlinesKeepTheirEdges)
{
    Mesh2Outline outline;
    Mesh2OutlineSetSize(&outline, 4);
    // Edge i runs from point i to the next, and the last one returns to point 0. With this point
    // order the normals face outward: the edge along y = 0 gets (0, -1).
    const Vec2 points[4] = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
    for (int i = 0; i < 4; i++)
        Mesh2OutlineSetPoint(&outline, i, points[i]);
    EXPECT_EQ(outline.lengths[0], 4.0f);
    EXPECT_EQ(outline.normals[0], (Vec2{0, -1}));
    EXPECT_EQ(outline.lengths[3], 3.0f);   // the closing edge
    EXPECT_EQ(outline.normals[3], (Vec2{-1, 0}));
    // Moving the last point recomputes edges 2 and 3 and leaves 0 and 1.
    Mesh2OutlineSetPoint(&outline, 3, Vec2{0, 6});
    EXPECT_FLOAT_EQ(outline.lengths[2], 5.0f);
    EXPECT_FLOAT_EQ(outline.lengths[3], 6.0f);
    EXPECT_FLOAT_EQ(outline.invLengths[3], 1.0f / 6.0f);
    EXPECT_EQ(outline.lengths[0], 4.0f);
    EXPECT_EQ(outline.lengths[1], 3.0f);
    // Two equal points: the edge between them has no length and no normal, nothing infinite.
    Mesh2OutlineSetPoint(&outline, 1, Vec2{0, 0});
    EXPECT_EQ(outline.lengths[0], 0.0f);
    EXPECT_EQ(outline.invLengths[0], 0.0f);
    EXPECT_EQ(outline.normals[0], (Vec2{0, 0}));
    // Edge 1 starts at the moved point and now runs from (0, 0) to (4, 3), so it must have been
    // recomputed with a usable normal.
    EXPECT_TRUE(std::isfinite(outline.normals[1].x) && std::isfinite(outline.normals[1].y));
}

TEST_F(Mesh2Test, DrawingGivesEachTriangleAQuadThenEachEdgeALine)
{
    Mesh2 mesh;
    Mesh2LoadTextureQuad(&mesh, Texture());
    Mesh2Outline outline;
    Mesh2OutlineSetSize(&outline, 3);
    for (int i = 0; i < 3; i++)
        Mesh2OutlineSetPoint(&outline, i, Vec2{(float)(i * 10), (float)(i % 2) * 10});
    Mesh2 bare;
    Mesh2LoadTextureQuad(&bare, Texture());
    // Without a texture this mesh must add nothing, so the two quads counted below both belong to
    // the textured one.
    bare.texture = nullptr;
    // The lambda runs inside RendererDrawFrame and holds the meshes by reference, so they have to
    // outlive the frame.
    mApp.mDrawSprites = [&] {
        Mesh2DrawTextured(mesh, Vec2{100, 200});
        Mesh2DrawTextured(bare, Vec2{0, 0});
    };
    mGraphics->mDraws.clear();
    RendererDrawFrame();
    std::vector<DrawnQuad> quads;
    for (const TestGraphics::DrawRecord& draw : mGraphics->mDraws)
    {
        // Draws without a texture are left out, so that only the mesh's own quads are collected.
        if (DrawTexture(draw) != nullptr)
            for (const DrawnQuad& quad : Quads(draw))
                quads.push_back(quad);
    }
    // Stops the test on a wrong count, because quads[1] is indexed right after.
    ASSERT_EQ(quads.size(), 2u);
    // Triangle 1 (2, 1, 3) with its last point twice.
    EXPECT_EQ(quads[1].points[0], (Vec2{100, 232}));
    EXPECT_EQ(quads[1].points[1], (Vec2{164, 200}));
    EXPECT_EQ(quads[1].points[2], (Vec2{164, 232}));
    EXPECT_EQ(quads[1].points[3], (Vec2{164, 232}));
    EXPECT_EQ(quads[1].uvs[0], (Vec2{0, 1}));
    EXPECT_EQ(quads[1].uvs[3], (Vec2{1, 1}));
    EXPECT_EQ(quads[1].colors[0], gSpriteColorDefault);

    // Replaces the draw callback, renders one frame and counts each quad in it, textured or not.
    // The records are cleared first so that an earlier frame is not counted.
    auto quadsOf = [&](std::function<void()> draw) {
        mApp.mDrawSprites = draw;
        mGraphics->mDraws.clear();
        RendererDrawFrame();
        size_t count = 0;
        for (const TestGraphics::DrawRecord& record : mGraphics->mDraws)
            count += Quads(record).size();
        return count;
    };
    // Two triangles give a quad each and the five edges a line each, the shared diagonal being
    // drawn once.
    EXPECT_EQ(quadsOf([&] { Mesh2Draw(mesh, Vec2{0, 0}, ColorRgbaI{255, 0, 0, 255}); }), 2u + 5u);
    // Three points give three lines, the closing edge included.
    EXPECT_EQ(quadsOf([&] { Mesh2OutlineDraw(outline, Vec2{0, 0}, ColorRgbaI{0, 255, 0, 255}); }), 3u);
}

} // namespace
