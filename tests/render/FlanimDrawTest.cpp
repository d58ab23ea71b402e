// What flanim instances hand the sprite batcher over the recording back end: each layer's quad
// placed by the parent, the instance and the locator, its colours (tint, frame, instance), image
// overrides, draw groups and the instance's material; and the small queries on actions and layers.
#include "RenderFixture.h"

#include "support/DebugOutputCapture.h"

#include "app/GameState.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "math/MathExpect.h"
#include "render/Flanim.h"
#include "render/FlanimDef.h"
#include "render/Sprite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// One quad with the texture it was drawn with.
struct FlanimQuad
{
    DrawnQuad mQuad;
    XAsset* mpTexture;
    bool mAdditive;             // its material adds to what is there
};

// Frames 0..3 at 20 fps: "body" an 8 × 4 shape at (10, 20), red-tinted on frame 1; "hat" a shape
// without an image until frame 2; "world locator" an image-less point at (0, 40).
const char* const kWalker = R"(<flanim><fps>20</fps><frcnt>4</frcnt>
<actLst><act><name>walk</name><start>0</start><end>3</end></act><act><name>late_fps10</name><start>2</start><end>3</end></act></actLst>
<l><n>body</n><v><f><p>10 20</p><c>255 255 255 255</c><add>10 20 30 0</add><i>res/fx/body.texture</i></f>
<f><c>255 0 0 255</c></f><f></f><f></f></v></l>
<l><n>hat</n><v><f><p>0 0</p></f><f></f><f><i>res/fx/hat.texture</i></f><f></f></v></l>
<l><n>world locator</n><v><f><p>0 40</p></f></v></l>
</flanim>)";

// Each test starts from a freshly loaded walker whose looping "walk" has just begun. A test
// changes the instance, then reads back through Draw what would reach the screen.
class FlanimDrawTest : public RenderFixture
{
protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
        // The global points into this fixture object, so TearDown has to clear it before the
        // object goes away.
        gpGameData = &mGameData;
        FlanimInitForGame();
        // The sizes matter: an image's width and height give the layer's quad its extent, so body
        // covers 8 by 4 units before scaling.
        mpBody = SizedTexture("res/fx/body.texture", 8, 4);
        mpHat = SizedTexture("res/fx/hat.texture", 2, 2);
        // The export is written before the asset is asked for, because the .flanim is compiled
        // from the .anim.xml beside it.
        WriteFile("res/fx/walker.anim.xml", kWalker);
        mpFlanim = FlanimCreate(AssetPtrFromPath("res/fx/walker.flanim", ASSET_TYPE_FLANIM));
        // A fatal check leaves SetUp here, so the next line never gets a null instance.
        ASSERT_NE(mpFlanim, nullptr);
        FlanimPlayAction(mpFlanim, "walk", FLANIM_PLAY_LOOP, 1.0f);
    }

    void TearDown() override
    {
        // SetUp is undone in reverse: the flanim system is disposed while gpGameData is still set,
        // and the base fixture goes last.
        FlanimDisposeForGame();
        gpGameData = nullptr;
        RenderFixture::TearDown();
    }

    // Shows the frame (0..3) of "walk" alone: half way to the next, without in-betweens.
    void ShowFrame(int frame)
    {
        FlanimPlayAction(mpFlanim, "walk", FLANIM_PLAY_LOOP, 1.0f);
        // With in-betweens, the half-way time set below would mix two frames, and the exact
        // colours the tests expect would not come out.
        mpFlanim->mNoInterpolation = true;
        // From frame 0 to frame 3 "walk" has three steps, hence the division by 3. Frame 1 gives
        // 1.5 / 3 = 0.5, the middle of its step, so float rounding cannot tip it into a
        // neighbouring frame.
        mpFlanim->mTime = ((float)frame + 0.5f) / 3.0f;
    }

    // Draws one group and flattens the recorded draws into a list of quads in drawing order. Tests
    // can then count and index layers without caring how the batcher grouped them.
    std::vector<FlanimQuad> Draw(int group = 0, const Mat4& parent = MAT4_IDENTITY)
    {
        // Earlier draws are dropped so that a test can call Draw repeatedly and see just the
        // latest group.
        mGraphics->mDraws.clear();
        SpriteDrawBegin();
        FlanimDrawGroup(mpFlanim, group, parent);
        // The batch is ended before the records are read, since a batcher may hold quads back
        // until then.
        SpriteDrawEnd();
        std::vector<FlanimQuad> quads;
        for (const TestGraphics::DrawRecord& draw : mGraphics->mDraws)
            for (const DrawnQuad& quad : Quads(draw))
                quads.push_back(FlanimQuad{quad, DrawTexture(draw), Adds(DrawState(draw))});
        return quads;
    }

    // True as soon as the state names a destination blend; its value is not looked at. That is
    // enough to tell the glow material from the plain one.
    static bool Adds(const MaterialState& state)
    {
        for (int i = 0; i < state.renderStateCount; i++)
            if (state.renderStates[i].tag == MATERIAL_ATTRIB_DEST_BLEND)
                return true;
        return false;
    }

    GameData mGameData = {};
    XAsset* mpBody = nullptr;
    XAsset* mpHat = nullptr;
    FlanimInstance* mpFlanim = nullptr;
};

// Corners run row by row, not around the quad: (x0, y0), (x1, y0), (x0, y1), (x1, y1). The list
// decides how many points are compared, so callers pass all four.
void ExpectCorners(const DrawnQuad& quad, std::initializer_list<Vec2> corners)
{
    int i = 0;
    for (Vec2 corner : corners)
    {
        EXPECT_TRUE(Near(quad.points[i], corner, 1e-3f))
            << "corner " << i << ": " << quad.points[i].x << ", " << quad.points[i].y;
        i++;
    }
}

// The parent's translation, then the instance's scale and position, then the layer.
TEST_F(FlanimDrawTest, ALayerIsPlacedByTheParentTheInstanceAndItsFrame)
{
    FlanimSetPosition(mpFlanim, Vec2{100.0f, 50.0f});
    FlanimSetScale(mpFlanim, 2.0f, 3.0f);
    Mat4 parent;
    Mat4FromTranslation(&parent, Vec3{-1000.0f, 0.0f, 0.0f});
    std::vector<FlanimQuad> quads = Draw(0, parent);
    ASSERT_EQ(quads.size(), 1u) << "the hat has no image yet and the locator none at all";
    // First corner: x = 10 × 2 + 100 - 1000 = -880 and y = 20 × 3 + 50 = 110. The scaled image
    // adds 8 × 2 = 16 across and 4 × 3 = 12 along y.
    ExpectCorners(quads[0].mQuad, {{-880, 110}, {-864, 110}, {-880, 122}, {-864, 122}});
    EXPECT_EQ(quads[0].mpTexture, mpBody);
    // Corners 1 and 2 fix the texture's orientation: u grows along x and v along y, so a swapped
    // or mirrored image would fail.
    EXPECT_TRUE(Near(quads[0].mQuad.uvs[1], Vec2{1, 0}, 1e-6f));
    EXPECT_TRUE(Near(quads[0].mQuad.uvs[2], Vec2{0, 1}, 1e-6f));
}

TEST_F(FlanimDrawTest, TheLocatorsFirstCornerLandsOnTheInstancesOrigin)
{
    FlanimSetPosition(mpFlanim, Vec2{100.0f, 50.0f});
    FlanimSetLocator(mpFlanim, "world locator");
    std::vector<FlanimQuad> quads = Draw();
    ASSERT_EQ(quads.size(), 1u);
    // The locator's point (0, 40) is taken off the layer's before the position is added: 10 - 0 +
    // 100 = 110 and 20 - 40 + 50 = 30.
    ExpectCorners(quads[0].mQuad, {{110, 30}, {118, 30}, {110, 34}, {118, 34}});
}

// Colour: tint × (frame × instance); added: frame + instance, saturated. Alpha 0 draws nothing.
TEST_F(FlanimDrawTest, ColoursCombineTintFrameAndInstance)
{
    // In the tinted case green is 128 × 255 / 255 = 128, blue and alpha are halved by the
    // instance, and the added red 10 + 250 stops at 255. The red frame gives no add of its own and
    // keeps frame 0's. The hat has no image on frames 0 and 1, so body alone can draw.
    struct Case
    {
        const char* label;
        int frame;
        ColorRgbaI tint;
        SpriteColor instance;
        size_t quads;
        SpriteColor expected;
    } cases[] = {
        {"untouched", 0, {255, 255, 255, 255}, gSpriteColorDefault, 1, {{255, 255, 255, 255}, {10, 20, 30, 0}}},
        {"a red frame", 1, {255, 255, 255, 255}, gSpriteColorDefault, 1, {{255, 0, 0, 255}, {10, 20, 30, 0}}},
        {"tinted, an instance colour and a saturating add", 0, {255, 128, 255, 255},
         {{255, 255, 128, 128}, {250, 0, 0, 0}}, 1, {{255, 128, 128, 128}, {255, 20, 30, 0}}},
        {"a clear tint hides the layer", 0, {255, 255, 255, 0}, gSpriteColorDefault, 0, {}},
        {"a clear instance hides it too", 0, {255, 255, 255, 255}, {{255, 255, 255, 0}, {}}, 0, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        ShowFrame(c.frame);
        // Layer 0 is body. Tint and instance colour are both set for every case, so none inherits
        // the one before.
        mpFlanim->mpLayerStates[0].mTint = c.tint;
        mpFlanim->mSpriteColor = c.instance;
        std::vector<FlanimQuad> quads = Draw();
        ASSERT_EQ(quads.size(), c.quads);
        // The hidden cases have no quad to index, and their expected colour is unused.
        if (c.quads > 0)
        {
            for (const SpriteColor& color : quads[0].mQuad.colors)
                EXPECT_TRUE(color == c.expected);
        }
    }
}

// An override swaps the image of a frame that has one; on frame 1 the hat still has none.
TEST_F(FlanimDrawTest, AnOverrideReplacesAnImageButShowsNoImageLessFrame)
{
    XAsset* pCap = SizedTexture("res/fx/cap.texture", 2, 2);
    // The layer is called "hat", so this also shows that the lookup ignores case.
    ASSERT_NE(FlanimSetLayerImage(mpFlanim, "HAT", pCap), nullptr);
    ShowFrame(1);
    std::vector<FlanimQuad> quads = Draw();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].mpTexture, mpBody);
    ShowFrame(2);
    quads = Draw();
    ASSERT_EQ(quads.size(), 2u);
    // Layers draw in the order of the export, so body is quad 0 and the hat quad 1.
    EXPECT_EQ(quads[1].mpTexture, pCap);
    DebugOutputCapture output;
    EXPECT_EQ(FlanimSetLayerImage(mpFlanim, "cape", pCap), nullptr);
    EXPECT_NE(output.Text().find("missing flanim layer cape in res/fx/walker.flanim"), std::string::npos);
}

TEST_F(FlanimDrawTest, GroupsDrawApartInTheInstancesMaterial)
{
    // Frame 2 is the first on which both layers have an image, so either group has something to
    // draw.
    ShowFrame(2);
    FlanimSetLayerGroup(mpFlanim, "hat", 1);
    XAsset* pMaterial = NewSpriteMaterial("res/fx/glow.material", "<DestBlend>One</DestBlend>");
    mpFlanim->mpMaterial = pMaterial;
    std::vector<FlanimQuad> group0 = Draw(0);
    std::vector<FlanimQuad> group1 = Draw(1);
    ASSERT_EQ(group0.size(), 1u);
    ASSERT_EQ(group1.size(), 1u);
    EXPECT_EQ(group0[0].mpTexture, mpBody);
    EXPECT_EQ(group1[0].mpTexture, mpHat);
    EXPECT_TRUE(group0[0].mAdditive && group1[0].mAdditive) << "the instance's material";
    EXPECT_EQ(Draw(2).size(), 0u);
    // Without a material of its own the instance falls back to one that names no destination
    // blend.
    mpFlanim->mpMaterial = nullptr;
    std::vector<FlanimQuad> plain = Draw(1);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_FALSE(plain[0].mAdditive);
}

TEST_F(FlanimDrawTest, ActionQueriesAnswerFramesRatesAndDurations)
{
    int start = -1;
    int count = -1;
    // The compiler took "_fps10" off the name, so the action is found as "late". Frames 2 to 3
    // inclusive make a count of 2.
    EXPECT_TRUE(FlanimFindActionFrames(mpFlanim, "late", &start, &count));
    EXPECT_EQ(start, 2);
    EXPECT_EQ(count, 2);
    // An unknown name returns false but still fills the outputs, here with all 4 frames.
    EXPECT_FALSE(FlanimFindActionFrames(mpFlanim, "run", &start, &count));
    EXPECT_EQ(count, 4) << "the whole animation";
    EXPECT_TRUE(FlanimHasAction(mpFlanim, "WALK"));
    EXPECT_FALSE(FlanimHasAction(mpFlanim, "run"));
    // Both actions last 0.2 seconds (4 / 20 and 2 / 10) and answer 20, so a second is 100 ticks.
    // Frames are counted, not the steps between them.
    EXPECT_FLOAT_EQ(FlanimGetActionDurationTicks(mpFlanim, "walk"), 20.0f) << "4 frames at 20 fps";
    EXPECT_FLOAT_EQ(FlanimGetActionDurationTicks(mpFlanim, "late"), 20.0f) << "2 frames at 10 fps";
    DebugOutputCapture output;
    EXPECT_EQ(FlanimGetActionDurationTicks(mpFlanim, "run"), 0.0f);
    EXPECT_NE(output.Text().find("missing flanim action run in res/fx/walker.flanim"), std::string::npos);
    EXPECT_EQ(FlanimGetLayerIndexByPrefix(mpFlanim, "world"), 2);
    // The prefix search minds case, unlike the lookups of actions and of layers by full name.
    EXPECT_EQ(FlanimGetLayerIndexByPrefix(mpFlanim, "World"), -1);
}

TEST_F(FlanimDrawTest, TheActionStartIsItsFirstFrameWhateverTheTime)
{
    ShowFrame(1);
    DefFlanimTransform now;
    DefFlanimTransform start;
    FlanimGetLayerTransform(mpFlanim, 0, &now);
    FlanimGetLayerTransformAtActionStart(mpFlanim, 0, &start);
    EXPECT_EQ(now.mSpriteColor.mColorNormal.g, 0) << "frame 1 is red";
    EXPECT_EQ(start.mSpriteColor.mColorNormal.g, 255);
    // "late" starts at frame 2, where the hat first gets its image, so the answer must come from
    // the action's start and not from frame 0.
    FlanimPlayAction(mpFlanim, "late", FLANIM_PLAY_LOOP, 1.0f);
    FlanimGetLayerTransformAtActionStart(mpFlanim, 1, &start);
    EXPECT_EQ(start.mImage, mpHat) << "frame 2";
}

} // namespace
