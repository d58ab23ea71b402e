// The sprite drawing operations over the recording back end: each member's quads (points with the
// sprite offset, texture coordinates, colours, texture and material) as the batcher received them.
#include "render/Sprite.h"

#include "RenderFixture.h"

#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/MaterialSchema.h"
#include "support/AssertCapture.h"

#include "math/MathExpect.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

struct ExpectedQuad
{
    Vec2 points[4];
    Vec2 uvs[4];
    SpriteColor color;
    const char* texture;      // asset path; null for none
    bool additive;
};

struct DrawCase
{
    const char* mLabel;
    std::function<void()> mDraw;
    std::vector<ExpectedQuad> mQuads;   // none: nothing drawn
};

const Vec2 kOffset = {100, 1000};
const ColorRgbaI kColor = {10, 20, 30, 40};
const SpriteColor kSolid = {kColor, {0, 0, 0, 0}};
const Vec2 kWhiteUVs[4] = {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}};

// A quad from a rectangle moved by the test's sprite offset.
ExpectedQuad Solid(RectF rect)
{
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
    ExpectedQuad quad = Solid(RectF{0, 0, 0, 0});
    int i = 0;
    for (Vec2 point : points)
        quad.points[i++] = point + kOffset;
    return quad;
}

class SpriteDrawTest : public RenderFixture
{
protected:
    bool IsAdditive(const MaterialState& state) const
    {
        for (int i = 0; i < state.renderStateCount; i++)
            if (state.renderStates[i].tag == MATERIAL_ATTRIB_DEST_BLEND)
                return true;
        return false;
    }

    void Check(const DrawCase& c)
    {
        SCOPED_TRACE(c.mLabel);
        mGraphics->mDraws.clear();
        SpriteDrawBegin();
        SpriteSetOffset(kOffset.x, kOffset.y);
        c.mDraw();
        SpriteDrawEnd();
        std::vector<std::pair<DrawnQuad, const TestGraphics::DrawRecord*>> drawn;
        for (const TestGraphics::DrawRecord& draw : mGraphics->mDraws)
            for (const DrawnQuad& quad : Quads(draw))
                drawn.push_back({quad, &draw});
        ASSERT_EQ(drawn.size(), c.mQuads.size());
        for (size_t q = 0; q < drawn.size(); q++)
        {
            SCOPED_TRACE(testing::Message() << "quad " << q);
            const ExpectedQuad& expected = c.mQuads[q];
            const DrawnQuad& quad = drawn[q].first;
            for (int i = 0; i < 4; i++)
            {
                EXPECT_TRUE(Near(quad.points[i], expected.points[i], 1e-3f)) << "point " << i;
                EXPECT_TRUE(Near(quad.uvs[i], expected.uvs[i], 1e-6f)) << "uv " << i;
                EXPECT_TRUE(quad.colors[i] == expected.color) << "colour " << i;
            }
            XAsset* pTexture = expected.texture ? AssetPtrFromPath(expected.texture, ASSET_TYPE_TEXTURE) : nullptr;
            EXPECT_EQ(DrawTexture(*drawn[q].second), pTexture);
            EXPECT_EQ(IsAdditive(DrawState(*drawn[q].second)), expected.additive);
        }
    }
};

TEST_F(SpriteDrawTest, SolidShapes)
{
    Mat3 turn;
    Mat3FromTranslationAngleScale(&turn, 5, 6, 0.0f, 2, 3);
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

TEST_F(SpriteDrawTest, StripCellsAreEqualParts)
{
    RectF uv;
    EXPECT_EQ(*SpriteUVFromStrip(&uv, 0, 0, 4, 2), (RectF{0, 0, 0.25f, 0.5f}));
    EXPECT_EQ(*SpriteUVFromStrip(&uv, 3, 1, 4, 2), (RectF{0.75f, 0.5f, 1, 1}));
    EXPECT_XASSERT(SpriteUVFromStrip(&uv, 4, 0, 4, 2), "x < numCols");
    EXPECT_XASSERT(SpriteUVFromStrip(&uv, 0, -1, 4, 2), "y >= 0");
}

} // namespace
