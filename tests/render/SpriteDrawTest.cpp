// The sprite drawing operations over the recording back end: each member's quads (points with the
// sprite offset, texture coordinates, colours, texture and material) as the batcher received them.
#include "render/Sprite.h"

#include "RenderFixture.h"

#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/MaterialSchema.h"
#include "support/AssertCapture.h"

#include "math/MathExpect.h"
#include "math/Scalar.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace
{

// One quad as it should reach the back end, with the sprite offset and any matrix already applied
// to its points. Points and texture coordinates run top left, top right, bottom left, bottom
// right, so a rotated quad keeps the order of its image's corners, not of the screen.
struct ExpectedQuad
{
    Vec2 points[4];
    Vec2 uvs[4];
    SpriteColor color;
    const char* texture;      // asset path; null for none
    // Compared with IsAdditive, which reads it from the material state of the draw.
    bool additive;
};

// One drawing call and the quads it must produce, in drawing order. The call is stored rather than
// made at once because Check has to run it between SpriteDrawBegin and SpriteDrawEnd.
struct DrawCase
{
    const char* mLabel;
    std::function<void()> mDraw;
    std::vector<ExpectedQuad> mQuads;   // none: nothing drawn
};

// The two parts differ by a factor of ten, so swapped axes, a missing offset or one applied twice
// moves a point far beyond the tolerance. The point (1, 2) must arrive as (101, 1002).
const Vec2 kOffset = {100, 1000};
const ColorRgbaI kColor = {10, 20, 30, 40};
const SpriteColor kSolid = {kColor, {0, 0, 0, 0}};
// All four corners share the middle of the white texture, so a solid shape samples a single point
// and its colour comes from the vertices alone.
const Vec2 kWhiteUVs[4] = {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}};

// A quad from a rectangle moved by the test's sprite offset.
ExpectedQuad Solid(RectF rect)
{
    // Starting from an empty quad leaves additive false, which is what solid shapes are expected
    // to have.
    ExpectedQuad quad = {};
    SpriteQuadFromRect(RectOffset(rect, kOffset), quad.points);
    for (int i = 0; i < 4; i++)
        quad.uvs[i] = kWhiteUVs[i];
    quad.color = kSolid;
    quad.texture = "sys/white_pixel.texture";
    return quad;
}

// A solid quad from its four points (before the offset).
ExpectedQuad SolidPoints(std::initializer_list<Vec2> points)
{
    // Borrows the texture, coordinates and colour of a solid quad and then overwrites its corners.
    // The list must hold exactly four points: a fifth would be written past the array, and a
    // missing one would leave a corner at the offset itself.
    ExpectedQuad quad = Solid(RectF{0, 0, 0, 0});
    int i = 0;
    for (Vec2 point : points)
        quad.points[i++] = point + kOffset;
    return quad;
}

const char* const kT = "res/t.texture";    // 32 × 16
const char* const kU = "res/u.texture";    // 64 × 16
// Eight different values, so a swapped channel or a mix-up of the two colour parts fails the
// comparison.
const SpriteColor kC = {{10, 20, 30, 40}, {1, 2, 3, 4}};
const RectF kFull = {0, 0, 1, 1};
// The pixels (16, 0)-(32, 16) of the 64 × 16 texture.
const RectF kCut = {16, 0, 32, 16};
// The cut divided by the texture's size: 16 / 64 = 0.25 and 32 / 64 = 0.5 across, and the full 16
// rows down.
const RectF kCutUV = {0.25f, 0, 0.5f, 1};

// The common end of the helpers below, which differ only in how they arrive at the points. It adds
// no offset, so callers pass final positions.
ExpectedQuad Corners(std::array<Vec2, 4> points, std::array<Vec2, 4> uvs, SpriteColor color, const char* texture,
                     bool additive = false)
{
    ExpectedQuad quad = {};
    for (int i = 0; i < 4; i++)
    {
        quad.points[i] = points[(size_t)i];
        quad.uvs[i] = uvs[(size_t)i];
    }
    quad.color = color;
    quad.texture = texture;
    quad.additive = additive;
    return quad;
}

// Fixes the corner order for positions and texture coordinates alike; using it for both keeps each
// point paired with its own part of the image.
std::array<Vec2, 4> CornersOf(RectF rect)
{
    return {Vec2{rect.x0, rect.y0}, Vec2{rect.x1, rect.y0}, Vec2{rect.x0, rect.y1}, Vec2{rect.x1, rect.y1}};
}

// Final points as given (the offset already in them).
ExpectedQuad At(std::array<Vec2, 4> points, RectF uv, SpriteColor color, const char* texture)
{
    return Corners(points, CornersOf(uv), color, texture);
}

// A destination rectangle moved by the sprite offset.
ExpectedQuad Image(RectF dest, RectF uv, SpriteColor color, const char* texture, bool additive = false)
{
    return Corners(CornersOf(RectOffset(dest, kOffset)), CornersOf(uv), color, texture, additive);
}

// A rectangle of the parent's space, the offset moving it there before the parent's transform.
ExpectedQuad InParent(const Mat3& parent, RectF rect, RectF uv, SpriteColor color, const char* texture)
{
    // The order matters because the parent scales the offset too. With P = translate (5, 6) ·
    // scale (2, 3), the corner (10, 20) becomes (110, 1020) and then (225, 3066); adding the
    // offset last would give (125, 1066).
    std::array<Vec2, 4> points = CornersOf(RectOffset(rect, kOffset));
    for (Vec2& point : points)
        point = Mat3TransformPoint2D(parent, point);
    return Corners(points, CornersOf(uv), color, texture);
}

class SpriteDrawTest : public RenderFixture
{
protected:
    // Looks only for the presence of a destination blend state, not its value. That is enough
    // while the additive material is the one used here that sets it; a test material with another
    // destination blend would count as additive too.
    bool IsAdditive(const MaterialState& state) const
    {
        for (int i = 0; i < state.renderStateCount; i++)
            if (state.renderStates[i].tag == MATERIAL_ATTRIB_DEST_BLEND)
                return true;
        return false;
    }

    // Runs one case inside its own begin and end, then compares the recorded quads with the
    // expected ones, index by index. The offset is set before the case's call, so expected points
    // have to include it.
    void Check(const DrawCase& c)
    {
        SCOPED_TRACE(c.mLabel);
        // Draws recorded by earlier cases would otherwise be counted as this one's.
        mGraphics->mDraws.clear();
        SpriteDrawBegin();
        SpriteSetOffset(kOffset.x, kOffset.y);
        c.mDraw();
        SpriteDrawEnd();
        // A draw can hold several quads, while texture and state belong to the draw as a whole.
        // Flattening them into pairs lets quads be counted across draws, however they were
        // batched, and still leads each one back to its draw. The pointers hold only while mDraws
        // is left unchanged.
        std::vector<std::pair<DrawnQuad, const TestGraphics::DrawRecord*>> drawn;
        for (const TestGraphics::DrawRecord& draw : mGraphics->mDraws)
            for (const DrawnQuad& quad : Quads(draw))
                drawn.push_back({quad, &draw});
        // Guards the indexing below and, for a case without expected quads, is the whole check. A
        // failure leaves only this call of Check, so the remaining cases still run.
        ASSERT_EQ(drawn.size(), c.mQuads.size());
        for (size_t q = 0; q < drawn.size(); q++)
        {
            SCOPED_TRACE(testing::Message() << "quad " << q);
            const ExpectedQuad& expected = c.mQuads[q];
            const DrawnQuad& quad = drawn[q].first;
            for (int i = 0; i < 4; i++)
            {
                // The points reach 6162 in these cases, where neighbouring floats lie about 0.0005
                // apart, so they get a wider tolerance than the texture coordinates, which stay
                // between 0 and 1.
                EXPECT_TRUE(Near(quad.points[i], expected.points[i], 1e-3f)) << "point " << i;
                EXPECT_TRUE(Near(quad.uvs[i], expected.uvs[i], 1e-6f)) << "uv " << i;
                EXPECT_TRUE(quad.colors[i] == expected.color) << "colour " << i;
            }
            // Textures are compared as assets, so the path has to lead to the same asset that the
            // drawing call used.
            XAsset* pTexture = expected.texture ? AssetPtrFromPath(expected.texture, ASSET_TYPE_TEXTURE) : nullptr;
            EXPECT_EQ(DrawTexture(*drawn[q].second), pTexture);
            EXPECT_EQ(IsAdditive(DrawState(*drawn[q].second)), expected.additive);
        }
    }
};

TEST_F(SpriteDrawTest, SolidShapes)
{
    Mat3 turn;
    // With no rotation, rectangles stay rectangles and Solid can describe the results: (1, 2)-(3,
    // 4) becomes (7, 12)-(11, 18). The unequal scale also makes the outline's strips 2 wide at the
    // sides and 3 high at the top and bottom.
    Mat3FromTranslationAngleScale(&turn, 5, 6, 0.0f, 2, 3);
    // Lines and oriented rectangles start their corners on one long side and run along the
    // direction. From (0, 0) to (0, 10) with offset (3, 4), the line's middle runs from (3, 4) to
    // (3, 14), and its sides lie at x = 4 and x = 2. The oriented rectangle takes 4 along its
    // direction and 2 across it, giving y 18 to 22 and x 9 to 11 about (10, 20).
    const DrawCase cases[] = {
        {"fill", [] { SpriteFillRect(RectF{1, 2, 30, 40}, kColor); }, {Solid(RectF{1, 2, 30, 40})}},
        {"fill through a matrix",
         [&] { SpriteFillRectMatrix(turn, RectF{1, 2, 3, 4}, kColor); },
         {Solid(RectF{7, 12, 11, 18})}},
        // The strips leave (1, 1)-(9, 9) untouched.
        {"outline",
         [] { SpriteDrawRectOutline(RectF{0, 0, 10, 10}, kColor); },
         {Solid(RectF{0, 0, 1, 10}), Solid(RectF{9, 0, 10, 10}), Solid(RectF{1, 0, 9, 1}), Solid(RectF{1, 9, 9, 10})}},
        {"outline through a matrix",
         [&] { SpriteDrawRectOutlineMatrix(turn, RectF{0, 0, 10, 10}, kColor); },
         {Solid(RectF{5, 6, 7, 36}), Solid(RectF{23, 6, 25, 36}), Solid(RectF{7, 6, 23, 9}),
          Solid(RectF{7, 33, 23, 36})}},
        {"a line along x covers one pixel on each side",
         [] { SpriteDrawLine(Vec2{0, 0}, Vec2{10, 0}, Vec2{0, 0}, kColor); },
         {Solid(RectF{0, -1, 10, 1})}},
        {"a line moved by its offset",
         [] { SpriteDrawLine(Vec2{0, 0}, Vec2{0, 10}, Vec2{3, 4}, kColor); },
         {SolidPoints({{4, 4}, {4, 14}, {2, 4}, {2, 14}})}},
        {"a line with equal ends draws nothing", [] { SpriteDrawLine(Vec2{5, 5}, Vec2{5, 5}, Vec2{1, 1}, kColor); }, {}},
        {"an oriented rectangle",
         [] { SpriteDrawOrientedRect(Vec2{10, 20}, Vec2{0, 1}, Vec2{4, 2}, kColor); },
         {SolidPoints({{11, 18}, {11, 22}, {9, 18}, {9, 22}})}},
    };
    for (const DrawCase& c : cases)
        Check(c);
}

// Every member of the family as the reduction it stands for: a texture of 32 × 16, one of 64 × 16 for
// the cut-outs, M = translate (200, 300) · scale (2, 1) and P = translate (5, 6) · scale (2, 3).
TEST_F(SpriteDrawTest, EveryMemberDrawsItsReduction)
{
    // Both textures must exist before the cases run, as Check finds the expected one by its path.
    // Their different widths also show a cut-out divided by the wrong size.
    XAsset* pT = SizedTexture(kT, 32, 16);
    XAsset* pU = SizedTexture(kU, 64, 16);
    XAsset* pAdditive = mpAdditiveMaterial;
    Mat3 m, p, local;
    // SpriteDrawMatrix centres the 16 × 16 piece on the origin, so its corner (-8, -8) is moved to
    // (92, 992) and M takes it to (384, 1292). SpriteDrawRectMatrix goes the other way round: (0,
    // 0) goes through M to (200, 300) and then moves to (300, 1300).
    Mat3FromTranslationScale(&m, 200, 300, 2, 1);
    Mat3FromTranslationScale(&p, 5, 6, 2, 3);
    Mat3FromTranslation(&local, 10, 20);
    // Room for the aligned cases: a 32 × 16 image centred in it starts at ((100 - 32) / 2, (50 -
    // 16) / 2) = (34, 17). As the cases show, alignment 1 is top left, 3 top right, 5 centred, 7
    // bottom left and 9 bottom right. In the snapped case a room of 101 × 51 gives (34.5, 17.5),
    // which must come down to (34, 17).
    const RectF r = {0, 0, 100, 50};
    const SpriteColor d = gSpriteColorDefault;
    // The turn takes (x, y) to (y, -x). The centred image's corner (-16, -8) is moved to (84,
    // 992), turned to (992, -84) and placed by (10, 20) at (1002, -64). The position given to the
    // rotated calls is thus the image's centre, not its top left.
    const float quarter = HALF_PI;
    // The parented calls at scale 2 differ only in the centre they scale about. The corner (84,
    // 992) doubles to (168, 1984); centre (26, 28) makes it (194, 2012), which P takes to (393,
    // 6042), while centre (42, 36) makes it (210, 2020) and then (425, 6066).
    const DrawCase cases[] = {
        // The base operations.
        {"SpriteDrawRectUV",
         [&] { SpriteDrawRectUV(pT, RectF{1, 2, 3, 4}, RectF{0.1f, 0.2f, 0.3f, 0.4f}, kC, nullptr); },
         {Image(RectF{1, 2, 3, 4}, RectF{0.1f, 0.2f, 0.3f, 0.4f}, kC, kT)}},
        {"SpriteDrawRectUV additive",
         [&] { SpriteDrawRectUV(pT, RectF{1, 2, 3, 4}, kFull, kC, pAdditive); },
         {Image(RectF{1, 2, 3, 4}, kFull, kC, kT, true)}},
        {"SpriteDrawQuad",
         [&] {
             // No two sides are parallel and the coordinates differ per corner, so points passed
             // on in another order or squared up to a rectangle would fail.
             const Vec2 points[4] = {{1, 2}, {5, 2}, {0, 9}, {7, 8}};
             const Vec2 uvs[4] = {{0.5f, 0}, {1, 0}, {0, 1}, {1, 0.5f}};
             SpriteDrawQuad(pT, points, uvs, kC, nullptr);
         },
         {Corners({Vec2{101, 1002}, Vec2{105, 1002}, Vec2{100, 1009}, Vec2{107, 1008}},
                  {Vec2{0.5f, 0}, Vec2{1, 0}, Vec2{0, 1}, Vec2{1, 0.5f}}, kC, kT)}},
        {"SpriteDrawTriangle repeats its third point",
         [&] {
             // Repeating the third point in the fourth place leaves one of the quad's two
             // triangles without area, so just the given triangle is visible.
             const Vec2 points[3] = {{1, 2}, {5, 2}, {0, 9}};
             const Vec2 uvs[3] = {{0, 0}, {1, 0}, {0, 1}};
             SpriteDrawTriangle(pT, points, uvs, kC, nullptr);
         },
         {Corners({Vec2{101, 1002}, Vec2{105, 1002}, Vec2{100, 1009}, Vec2{100, 1009}},
                  {Vec2{0, 0}, Vec2{1, 0}, Vec2{0, 1}, Vec2{0, 1}}, kC, kT)}},
        // 16 × 16 about the origin, moved by the offset, then through M.
        {"SpriteDrawMatrix",
         [&] { SpriteDrawMatrix(pT, m, RectF{0, 0, 0.5f, 1}, kC, nullptr); },
         {At({Vec2{384, 1292}, Vec2{416, 1292}, Vec2{384, 1308}, Vec2{416, 1308}}, RectF{0, 0, 0.5f, 1}, kC, kT)}},
        // Through M, then moved by the offset.
        {"SpriteDrawRectMatrix",
         [&] { SpriteDrawRectMatrix(pT, m, RectF{0, 0, 10, 10}, kFull, kC, nullptr); },
         {At({Vec2{300, 1300}, Vec2{320, 1300}, Vec2{300, 1310}, Vec2{320, 1310}}, kFull, kC, kT)}},
        // At a point, scaled, cut out.
        {"SpriteDraw", [&] { SpriteDraw(pT, 10, 20); }, {Image(RectF{10, 20, 42, 36}, kFull, d, kT)}},
        {"SpriteDrawScaled", [&] { SpriteDrawScaled(pT, 10, 20, 2, 0.5f); }, {Image(RectF{10, 20, 74, 28}, kFull, d, kT)}},
        {"SpriteDrawColor", [&] { SpriteDrawColor(pT, 10, 20, kC); }, {Image(RectF{10, 20, 42, 36}, kFull, kC, kT)}},
        {"SpriteDrawColorScaled",
         [&] { SpriteDrawColorScaled(pT, 10, 20, kC, 2, 0.5f); },
         {Image(RectF{10, 20, 74, 28}, kFull, kC, kT)}},
        {"SpriteDrawSubRect", [&] { SpriteDrawSubRect(pU, 10, 20, kCut); }, {Image(RectF{10, 20, 26, 36}, kCutUV, d, kU)}},
        {"SpriteDrawSubRectScaled",
         [&] { SpriteDrawSubRectScaled(pU, 10, 20, kCut, 2, 0.5f); },
         {Image(RectF{10, 20, 42, 28}, kCutUV, d, kU)}},
        {"SpriteDrawSubRectColorScaled",
         [&] { SpriteDrawSubRectColorScaled(pU, 10, 20, kCut, kC, 2, 0.5f); },
         {Image(RectF{10, 20, 42, 28}, kCutUV, kC, kU)}},
        {"SpriteDrawSubRectToRect",
         [&] { SpriteDrawSubRectToRect(pU, RectF{1, 2, 3, 4}, kCut); },
         {Image(RectF{1, 2, 3, 4}, kCutUV, d, kU)}},
        {"SpriteDrawSubRectToRectColor",
         [&] { SpriteDrawSubRectToRectColor(pU, RectF{1, 2, 3, 4}, kCut, kC); },
         {Image(RectF{1, 2, 3, 4}, kCutUV, kC, kU)}},
        {"SpriteDrawSubRectMatrix",
         [&] { SpriteDrawSubRectMatrix(pU, m, RectF{0, 0, 10, 10}, kCut, kC); },
         {At({Vec2{300, 1300}, Vec2{320, 1300}, Vec2{300, 1310}, Vec2{320, 1310}}, kCutUV, kC, kU)}},
        {"SpriteDrawAdditive",
         [&] { SpriteDrawAdditive(pT, 10, 20, kC); },
         {Image(RectF{10, 20, 42, 36}, kFull, kC, kT, true)}},
        {"SpriteDrawAdditiveScaled",
         [&] { SpriteDrawAdditiveScaled(pT, 10, 20, kC, 2, 0.5f); },
         {Image(RectF{10, 20, 74, 28}, kFull, kC, kT, true)}},
        {"SpriteDrawSubRectAdditiveScaled",
         [&] { SpriteDrawSubRectAdditiveScaled(pU, 10, 20, kCut, kC, 2, 0.5f); },
         {Image(RectF{10, 20, 42, 28}, kCutUV, kC, kU, true)}},
        // Transformed: the offset moves the local corners before the transform.
        {"SpriteDrawTransformed",
         [&] { SpriteDrawTransformed(pT, m); },
         {At({Vec2{368, 1292}, Vec2{432, 1292}, Vec2{368, 1308}, Vec2{432, 1308}}, kFull, d, kT)}},
        // A positive quarter turn takes the image's x axis up the screen.
        {"SpriteDrawRotated",
         [&] { SpriteDrawRotated(pT, 10, 20, quarter, 1, 1); },
         {At({Vec2{1002, -64}, Vec2{1002, -96}, Vec2{1018, -64}, Vec2{1018, -96}}, kFull, d, kT)}},
        {"SpriteDrawRotatedColor",
         [&] { SpriteDrawRotatedColor(pT, 10, 20, 0, 2, 0.5f, kC); },
         {At({Vec2{178, 516}, Vec2{242, 516}, Vec2{178, 524}, Vec2{242, 524}}, kFull, kC, kT)}},
        {"SpriteDrawParentedMatrix",
         [&] { SpriteDrawParentedMatrix(pT, p, local, RectF{0, 0, 0.5f, 1}, kC); },
         {At({Vec2{209, 3042}, Vec2{241, 3042}, Vec2{209, 3090}, Vec2{241, 3090}}, RectF{0, 0, 0.5f, 1}, kC, kT)}},
        {"SpriteDrawParented",
         [&] { SpriteDrawParented(pT, p, 10, 20, kC); },
         {InParent(p, RectF{10, 20, 42, 36}, kFull, kC, kT)}},
        {"SpriteDrawParentedScaledCentered at scale 1",
         [&] { SpriteDrawParentedScaledCentered(pT, p, 10, 20, 1, 1, kC); },
         {InParent(p, RectF{10, 20, 42, 36}, kFull, kC, kT)}},
        {"SpriteDrawParentedScaled at scale 1",
         [&] { SpriteDrawParentedScaled(pT, p, 10, 20, 1, 1, kC); },
         {InParent(p, RectF{10, 20, 42, 36}, kFull, kC, kT)}},
        // About the centre (26, 28) of the unscaled image; the offset is scaled too.
        {"SpriteDrawParentedScaledCentered at scale 2",
         [&] { SpriteDrawParentedScaledCentered(pT, p, 10, 20, 2, 2, kC); },
         {At({Vec2{393, 6042}, Vec2{521, 6042}, Vec2{393, 6138}, Vec2{521, 6138}}, kFull, kC, kT)}},
        // The scaled image's top left at (10, 20): its centre at (42, 36).
        {"SpriteDrawParentedScaled at scale 2",
         [&] { SpriteDrawParentedScaled(pT, p, 10, 20, 2, 2, kC); },
         {At({Vec2{425, 6066}, Vec2{553, 6066}, Vec2{425, 6162}, Vec2{553, 6162}}, kFull, kC, kT)}},
        {"SpriteDrawParentedRotated",
         [&] { SpriteDrawParentedRotated(pT, p, 10, 20, quarter, 1, 1, kC); },
         {At({Vec2{2009, -186}, Vec2{2009, -282}, Vec2{2041, -186}, Vec2{2041, -282}}, kFull, kC, kT)}},
        {"SpriteDrawParentedSubRect",
         [&] { SpriteDrawParentedSubRect(pU, p, 10, 20, kCut, kC); },
         {InParent(p, RectF{10, 20, 26, 36}, kCutUV, kC, kU)}},
        // Aligned in (0, 0)-(100, 50).
        {"SpriteDrawAligned centred", [&] { SpriteDrawAligned(pT, r, 5); }, {Image(RectF{34, 17, 66, 33}, kFull, d, kT)}},
        {"SpriteDrawAligned bottom right",
         [&] { SpriteDrawAligned(pT, r, 9); },
         {Image(RectF{68, 34, 100, 50}, kFull, d, kT)}},
        {"SpriteDrawAlignedSnapped",
         [&] { SpriteDrawAlignedSnapped(pT, RectF{0, 0, 101, 51}, 5); },
         {Image(RectF{34, 17, 66, 33}, kFull, d, kT)}},
        {"SpriteDrawAlignedOffset",
         [&] { SpriteDrawAlignedOffset(pT, r, 1, Vec2{3, 4}); },
         {Image(RectF{3, 4, 35, 20}, kFull, d, kT)}},
        {"SpriteDrawAlignedColor",
         [&] { SpriteDrawAlignedColor(pT, r, kC, 3); },
         {Image(RectF{68, 0, 100, 16}, kFull, kC, kT)}},
        {"SpriteDrawAlignedScaled",
         [&] { SpriteDrawAlignedScaled(pT, r, 5, 2); },
         {Image(RectF{18, 9, 82, 41}, kFull, d, kT)}},
        {"SpriteDrawAlignedColorScaled",
         [&] { SpriteDrawAlignedColorScaled(pT, r, 7, kC, 0.5f); },
         {Image(RectF{0, 42, 16, 50}, kFull, kC, kT)}},
        {"SpriteDrawParentedAligned",
         [&] { SpriteDrawParentedAligned(pT, p, r, 5); },
         {InParent(p, RectF{34, 17, 66, 33}, kFull, d, kT)}},
        // Clipped: the image at (10, 20) is (10, 20)-(42, 36).
        {"a bottom edge halfway down keeps the top half",
         [&] { SpriteDrawClipped(pT, 10, 20, SpriteClip{RectF{0, 0, 100, 28}, SPRITE_CLIP_BOTTOM}); },
         {Image(RectF{10, 20, 42, 28}, RectF{0, 0, 1, 0.5f}, d, kT)}},
        {"a bottom edge above the image leaves nothing",
         [&] { SpriteDrawClipped(pT, 10, 20, SpriteClip{RectF{0, 0, 100, 10}, SPRITE_CLIP_BOTTOM}); },
         {}},
        {"a right edge left of the image leaves nothing",
         [&] { SpriteDrawClipped(pT, 10, 20, SpriteClip{RectF{0, 0, 5, 100}, SPRITE_CLIP_RIGHT}); },
         {}},
        {"a region holding the whole image cuts nothing",
         [&] { SpriteDrawClipped(pT, 10, 20, SpriteClip{RectF{0, 0, 100, 100}, 15}); },
         {Image(RectF{10, 20, 42, 36}, kFull, d, kT)}},
        {"SpriteDrawClippedMatrix: clipped, then through M and moved",
         [&] { SpriteDrawClippedMatrix(pT, m, 10, 20, SpriteClip{RectF{0, 0, 100, 28}, SPRITE_CLIP_BOTTOM}); },
         {At({Vec2{320, 1320}, Vec2{384, 1320}, Vec2{320, 1328}, Vec2{384, 1328}}, RectF{0, 0, 1, 0.5f}, d, kT)}},
        {"SpriteDrawClippedMatrixColor",
         [&] { SpriteDrawClippedMatrixColor(pT, m, 10, 20, kC, SpriteClip{RectF{0, 0, 100, 28}, SPRITE_CLIP_BOTTOM}); },
         {At({Vec2{320, 1320}, Vec2{384, 1320}, Vec2{320, 1328}, Vec2{384, 1328}}, RectF{0, 0, 1, 0.5f}, kC, kT)}},
        {"SpriteDrawClippedMatrixColor with nothing left",
         [&] { SpriteDrawClippedMatrixColor(pT, m, 10, 20, kC, SpriteClip{RectF{0, 0, 100, 10}, SPRITE_CLIP_BOTTOM}); },
         {}},
    };
    for (const DrawCase& c : cases)
        Check(c);
}

// A region inside the image on all four sides: each enabled edge cuts its side and its texture
// coordinate, the others let the image through.
TEST_F(SpriteDrawTest, EachClipEdgeCutsOnlyWhenItsFlagIsSet)
{
    XAsset* pT = SizedTexture(kT, 32, 16);
    // Every edge lies strictly inside the image's (10, 20)-(42, 36), so an edge cut without its
    // flag, or left uncut with it, changes the result.
    const RectF region = {20, 24, 30, 32};
    for (int flags = 0; flags < 16; flags++)
    {
        RectF dest = {10, 20, 42, 36};
        RectF uv = kFull;
        // The texture coordinate follows the share of the image that is left: the right edge at 30
        // is 20 pixels into 32, and the bottom edge at 32 is 12 pixels into 16. Each edge changes
        // only its own side, so the flags combine freely.
        if (flags & SPRITE_CLIP_RIGHT)
            dest.x1 = 30, uv.x1 = 20.0f / 32.0f;
        if (flags & SPRITE_CLIP_LEFT)
            dest.x0 = 20, uv.x0 = 10.0f / 32.0f;
        if (flags & SPRITE_CLIP_TOP)
            dest.y0 = 24, uv.y0 = 4.0f / 16.0f;
        if (flags & SPRITE_CLIP_BOTTOM)
            dest.y1 = 32, uv.y1 = 12.0f / 16.0f;
        // Kept in a named string because DrawCase stores only the pointer, which has to stay valid
        // while Check runs.
        std::string label = "flags " + std::to_string(flags);
        Check(DrawCase{label.c_str(), [&] { SpriteDrawClipped(pT, 10, 20, SpriteClip{region, flags}); },
                       {Image(dest, uv, gSpriteColorDefault, kT)}});
        RectF clippedDest, clippedUV;
        // The rectangle comes back without the sprite offset, unlike the drawn quad, and the
        // result is true even with no flag set, since some of the image remains.
        EXPECT_TRUE(SpriteClipRect(pT, 10, 20, SpriteClip{region, flags}, &clippedDest, &clippedUV)) << label;
        EXPECT_EQ(clippedDest, dest) << label;
    }
}

TEST_F(SpriteDrawTest, StripCellsAreEqualParts)
{
    RectF uv;
    EXPECT_EQ(*SpriteUVFromStrip(&uv, 0, 0, 4, 2), (RectF{0, 0, 0.25f, 0.5f}));
    // The last cell of 4 columns and 2 rows: 3 / 4 to 1 across and 1 / 2 to 1 down, reaching the
    // texture's far corner exactly.
    EXPECT_EQ(*SpriteUVFromStrip(&uv, 3, 1, 4, 2), (RectF{0.75f, 0.5f, 1, 1}));
    // Column 4 is the first one past the end and row -1 the last one before the start, so these
    // two calls test the limits right at their edges.
    EXPECT_XASSERT(SpriteUVFromStrip(&uv, 4, 0, 4, 2), "x < numCols");
    EXPECT_XASSERT(SpriteUVFromStrip(&uv, 0, -1, 4, 2), "y >= 0");
}

} // namespace
