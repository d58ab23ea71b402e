// The renderer's frame over the recording back end: its order, the layer lists driven through the
// structure seam, the statistics, the overlay and the frame rate.
#include "render/Renderer.h"

#include "RenderFixture.h"

#include "app/GameState.h"
#include "core/Profiler.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/DefHeader.h"
#include "data/ShaderSchema.h"
#include "render/Camera.h"
#include "render/Material.h"
#include "render/Sprite.h"
#include "render/VertexFormat.h"
#include "support/AssertCapture.h"
#include "support/TestApp.h"

#include "math/MathExpect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Calls = std::vector<std::string>;

// What the test's structures put in the lists: each of one sub-mesh.
struct TestStructure
{
    // The place in mStructures plus one, in the bits above the low 16: the first structure is
    // 0x10000, the second 0x20000. DescribeItem reverses this.
    StructureID mId;
    // The pass array is held by plain pointer and freed in TearDown with passCount, so a test that
    // resizes the array must update the count too.
    MaterialEffect mEffect;
    RigidTransform mTransform;
    ColorRgba mTint;
    bool mIndexed;
};

// Stands in for the game's structures. AddStructure records them, SubmitAll offers them to the
// renderer's lists, and DescribeItem answers for each item when it is drawn. Tests then read the
// back end's records and the statistics in gpRendererAppData.
class RendererTest : public RenderFixture
{
protected:
    void SetUp() override
    {
        // Must come first: it makes the sprite material that mState is bound to below.
        RenderFixture::SetUp();
        TestClockStart();
        gpGameData = &mGame;
        CameraInitForGame();
        // The two structure callbacks are static and get no test pointer, so they reach the
        // running test through this.
        spTest = this;
        InstallStructures();
        MaterialSimpleStateBind(&mState, mpSpriteMaterial);
        mBuffer = mGraphics->CreateVertexBuffer(nullptr, 36 * 24, VERTEX_FORMAT_SPRITE, false);
    }

    void TearDown() override
    {
        for (TestStructure& structure : mStructures)
            MaterialStateFree(structure.mEffect.pStates, structure.mEffect.passCount);
        MaterialStateClear(&mState);
        // The callbacks go before spTest is cleared, since both dereference it.
        RendererSetStructureOps(nullptr);
        spTest = nullptr;
        gpGameData = nullptr;
        TestClockStop();
        RenderFixture::TearDown();
    }

    // Kept apart from SetUp because a test that restarts the renderer has to install the callbacks
    // again.
    static void InstallStructures()
    {
        const RendererStructureOps ops = {SubmitAll, DescribeItem};
        RendererSetStructureOps(&ops);
    }

    // A structure whose passes go to the given layers; a negative layer is a disabled pass.
    void AddStructure(std::vector<int> passLayers, bool indexed = false)
    {
        TestStructure structure = {};
        structure.mId = (StructureID)(mStructures.size() + 1) << 16;
        structure.mEffect.passCount = (int)passLayers.size();
        structure.mEffect.pStates = MaterialStateAllocate(structure.mEffect.passCount);
        for (size_t i = 0; i < passLayers.size(); i++)
        {
            MaterialState& state = structure.mEffect.pStates[i];
            state = mState;
            state.enabled = passLayers[i] >= 0;
            // A disabled pass still gets a valid layer number, so only the enabled flag keeps it
            // out of the lists.
            state.renderLayer = passLayers[i] >= 0 ? passLayers[i] : 0;
        }
        structure.mTransform = RigidTransform{1.0f, QUAT_IDENTITY, Vec3{0, 0, 0}};
        structure.mTint = ColorRgba{1, 1, 1, 1};
        structure.mIndexed = indexed;
        // The vector may move its elements as it grows, so references to a structure are to be
        // taken after the last AddStructure. The pass arrays stay where they are.
        mStructures.push_back(structure);
    }

    static void SubmitAll(RenderLists* pLists)
    {
        // Counted even when there are no structures, so mSubmits tells how many frames reached
        // submission.
        spTest->mSubmits++;
        for (const TestStructure& structure : spTest->mStructures)
            RendererSubmitStructure(pLists, structure.mId, &structure.mEffect, 1);
    }

    // Each drawn item is noted in the back end's call list, so its place among the other calls shows.
    static void DescribeItem(const RenderItem* pItem, RenderItemDraw* pOut)
    {
        // Undoes the id: 0x20000 >> 16 is 2, less one gives element 1. An id that belongs to no
        // structure makes at() throw.
        const TestStructure& structure = spTest->mStructures.at((pItem->idStructure >> 16) - 1);
        const MaterialState& state = structure.mEffect.pStates[pItem->pass];
        spTest->mGraphics->mCalls.push_back("Item " + std::to_string(state.renderLayer));
        pOut->pMaterialState = &state;
        pOut->pStructure = &structure;
        pOut->transform = structure.mTransform;
        pOut->tint = structure.mTint;
        pOut->vertexBuffer = spTest->mBuffer;
        pOut->indexBuffer = structure.mIndexed ? spTest->mBuffer : 0;
        pOut->vertexFormat = VERTEX_FORMAT_SPRITE;
        // The two counts differ on purpose of telling the paths apart: 30 indices make 10
        // triangles, 36 vertices make 12.
        pOut->indexCount = 30;
        pOut->vertexCount = 36;
    }

    // The calls of the frame but the set-ups, with the items among them.
    Calls FrameCalls() const
    {
        // The list grows over frames until a test clears mCalls, so a test of a later frame alone
        // must clear it first.
        Calls calls;
        for (const std::string& call : mGraphics->mCalls)
            if (call != "GraphicsMaterialSetup")
                calls.push_back(call);
        return calls;
    }

    static RendererTest* spTest;
    GameData mGame = {};
    // The template each pass is copied from; AddStructure then changes only the enabled flag and
    // the layer.
    MaterialState mState = {};
    GraphicsHandle mBuffer = 0;
    std::vector<TestStructure> mStructures;
    int mSubmits = 0;
};

RendererTest* RendererTest::spTest = nullptr;

void FillSomething()
{
    SpriteFillRect(RectF{0, 0, 10, 10}, ColorRgbaI{1, 2, 3, 4});
}

TEST_F(RendererTest, AFrameWithoutStructuresDrawsTheSpritesInTheSecondViewport)
{
    // Unlike the 1024 x 768 of the second viewport, so the recorded pair shows which was set
    // first.
    gpRendererAppData->viewport3D = RectI{0, 0, 640, 480};
    mApp.mDrawSprites = FillSomething;
    RendererDrawFrame();
    EXPECT_EQ(FrameCalls(),
              (Calls{"StartFrame", "BeginScene", "SetViewport", "SetViewport", "DrawPrimitive", "EndScene"}));
    EXPECT_EQ(mGraphics->mViewports, (std::vector<RectI>{{0, 0, 640, 480}, {0, 0, 1024, 768}}));
    EXPECT_EQ(gpRendererAppData->drawCalls, 1);
    EXPECT_EQ(gpRendererAppData->spriteDraws, 1);
    EXPECT_EQ(gpRendererAppData->spriteDrawCalls, 1);
    EXPECT_EQ(mSubmits, 1);
}

// Sky boxes, opaque, transparent and tool before the sprites, the editor layer after them, and
// the sprite layer's items never; a disabled pass makes no item.
TEST_F(RendererTest, LayersAreDrawnInTheirFixedOrderAndTheSpriteLayerNever)
{
    // Added out of drawing order, so the expected list can't come from submission order.
    for (int layer : {3, 2, 5, 1, 0, 6, 4})
        AddStructure({layer});
    // One structure with passes in layers 1 and 0 around a disabled one: hence two items each for
    // layers 0 and 1 below, and no third.
    AddStructure({1, -1, 0});
    mApp.mDrawSprites = FillSomething;
    RendererDrawFrame();
    const Calls expected = {"StartFrame", "BeginScene", "SetViewport",                   //
                            "Item 4", "DrawPrimitive", "Item 6", "DrawPrimitive",        //
                            "Item 0", "DrawPrimitive", "Item 0", "DrawPrimitive",        //
                            "Item 1", "DrawPrimitive", "Item 1", "DrawPrimitive",        //
                            "Item 5", "DrawPrimitive",                                   //
                            "SetViewport", "DrawPrimitive",                              //
                            "Item 3", "DrawPrimitive", "EndScene"};
    EXPECT_EQ(FrameCalls(), expected);
    // The sprite layer's item was never drawn, yet it too has to be handed back.
    EXPECT_EQ(gpRendererAppData->renderItemAllocator.GetLiveCount(), 0);
}

TEST_F(RendererTest, AnItemDrawsWithTheCameraItsPlacementAndItsBuffers)
{
    AddStructure({0}, true);
    AddStructure({0}, false);
    QuatFromAxisAngle(&mStructures[0].mTransform.rotation, AXIS_Y, 0.5f);
    mStructures[0].mTransform.translation = Vec3{1, 2, 3};
    mStructures[0].mTransform.scale = 2.0f;
    mStructures[0].mTint = ColorRgba{0.5f, 0.25f, 1, 0.75f};
    RendererDrawFrame();
    ASSERT_EQ(mGraphics->mDraws.size(), 2u);
    EXPECT_EQ(mGraphics->mDraws[0].mPrimitiveCount, 10);     // 30 indices
    EXPECT_EQ(mGraphics->mDraws[0].mIndexBuffer, mBuffer);
    EXPECT_EQ(mGraphics->mDraws[1].mPrimitiveCount, 12);     // 36 vertices
    EXPECT_EQ(mGraphics->mDraws[1].mIndexBuffer, 0u);
    // Set-ups are recorded in drawing order, so entry 0 belongs to the first structure, the one
    // with the changed placement and tint.
    const MaterialSetupParams& params = mGraphics->mSetupParams[0];
    Mat4 world, view, viewProj, product;
    Mat4FromRigidTransform(&world, mStructures[0].mTransform);
    CameraGetViewMatrix(*CameraGet(), &view);
    CameraGetViewProjectionMatrix(*CameraGet(), &viewProj);
    EXPECT_EQ(params.world, world);
    EXPECT_EQ(params.view, view);
    EXPECT_EQ(params.viewProj, viewProj);
    // The world matrix is the right-hand factor. The product is scratch space, overwritten by the
    // next comparison.
    EXPECT_EQ(params.worldView, *Mat4Multiply(&product, view, world));
    EXPECT_EQ(params.worldViewProj, *Mat4Multiply(&product, viewProj, world));
    EXPECT_EQ(params.eyePosition, CameraGet()->transform.translation);
    EXPECT_TRUE(Near(params.materialColor, mStructures[0].mTint));
    EXPECT_EQ(params.pStructure, &mStructures[0]);
    EXPECT_EQ(params.pMaterialState, &mStructures[0].mEffect.pStates[0]);
    EXPECT_EQ(params.lightCount, 0);
}

// A failed set-up would draw with the program bound before.
TEST_F(RendererTest, AnItemWhoseSetUpFailsIsNotDrawn)
{
    AddStructure({0});
    AddStructure({0});
    // A shader asset with a newly made, unfilled definition, which makes the set-up fail.
    mStructures[0].mEffect.pStates[0].vertexShader.shader =
        AssetCatalogNewAsset("res/none.shader", ASSET_TYPE_SHADER, DefHeaderNew(gpShaderDefMap));
    RendererDrawFrame();
    // The failed set-up is recorded too, so the one remaining draw points at set-up 1, not 0.
    EXPECT_EQ(mGraphics->mSetups.size(), 2u);
    ASSERT_EQ(mGraphics->mDraws.size(), 1u);
    EXPECT_EQ(mGraphics->mDraws[0].mSetupIndex, 1);
}

TEST_F(RendererTest, ALayerHoldsAtMost2048ItemsAFrame)
{
    AddStructure({RENDER_LAYER_TOOL});
    MaterialEffect& effect = mStructures[0].mEffect;
    effect.pStates = MaterialStateReallocate(effect.pStates, 1, RENDER_LIST_CAPACITY);
    // SubmitAll and TearDown both go by this count, so it has to follow the reallocation.
    effect.passCount = RENDER_LIST_CAPACITY;
    for (int i = 0; i < RENDER_LIST_CAPACITY; i++)
    {
        effect.pStates[i] = mState;
        effect.pStates[i].enabled = true;
        effect.pStates[i].renderLayer = RENDER_LAYER_TOOL;
    }
    RendererDrawFrame();
    EXPECT_EQ(mGraphics->mDraws.size(), 2048u);
    EXPECT_EQ(gpRendererAppData->renderItemAllocator.GetLiveCount(), 0);

    RenderLists lists;
    RendererCreateLists(&lists);
    // Fills the tool layer to exactly its capacity by hand; the single pass submitted next is the
    // one too many.
    RendererSubmitSubMesh(&lists, 1, nullptr, 0, 0, effect);
    MaterialEffect one = {1, effect.pStates};
    EXPECT_XASSERT(RendererSubmitSubMesh(&lists, 1, nullptr, 0, 1, one), "mSize < mSizeReserved");
    RendererFreeLists(&lists);
    // The refused item was taken before its append asserted; the test hands it back itself.
    EXPECT_EQ(gpRendererAppData->renderItemAllocator.GetLiveCount(), 1);
    gpRendererAppData->renderItemAllocator.Dispose();
}

TEST_F(RendererTest, ARenderLayerOutsideTheSevenIsCaught)
{
    AddStructure({0});
    // One past the last valid layer, the smallest value the check must refuse.
    mStructures[0].mEffect.pStates[0].renderLayer = NUM_RENDER_LAYERS;
    RenderLists lists;
    RendererCreateLists(&lists);
    EXPECT_XASSERT(RendererSubmitSubMesh(&lists, 1, nullptr, 0, 0, mStructures[0].mEffect),
                   "renderLayer < NUM_RENDER_LAYERS");
    RendererFreeLists(&lists);
    gpRendererAppData->renderItemAllocator.Dispose();
}

TEST_F(RendererTest, AFrameTheDeviceCannotDrawKeepsTheLastStatisticsAndRate)
{
    AddStructure({0});
    mApp.mDrawSprites = FillSomething;
    // Five frames 10 ms apart span four gaps, 40 ms, which gives 100 a second. Each frame makes
    // two draws, one item and one sprite batch.
    for (int i = 0; i < 5; i++)
    {
        TestClockAdvanceMs(10);
        RendererDrawFrame();
    }
    EXPECT_EQ(mGame.mFps, 100.0f);
    EXPECT_EQ(gpRendererAppData->drawCalls, 2);
    mGraphics->mCalls.clear();
    mGraphics->mStartFrameResult = false;
    // A long gap, so that counting the refused frame would show: five gaps over 140 ms would be
    // about 36 a second.
    TestClockAdvanceMs(100);
    RendererDrawFrame();
    EXPECT_EQ(FrameCalls(), (Calls{"StartFrame"}));
    EXPECT_EQ(mSubmits, 5);
    EXPECT_EQ(mGame.mFps, 100.0f);
    EXPECT_EQ(gpRendererAppData->drawCalls, 2);
    EXPECT_EQ(gpRendererAppData->spriteDraws, 1);
    EXPECT_EQ(gpRendererAppData->spriteDrawCalls, 1);
}

TEST_F(RendererTest, AFailedBeginSceneSubmitsAndFreesButDrawsNothing)
{
    // One pass drawn before the sprites and one after, so neither side of the frame may draw.
    AddStructure({0, 3});
    mGraphics->mBeginSceneResult = false;
    RendererDrawFrame();
    EXPECT_EQ(FrameCalls(), (Calls{"StartFrame", "BeginScene"}));
    EXPECT_EQ(mSubmits, 1);
    EXPECT_EQ(gpRendererAppData->renderItemAllocator.GetLiveCount(), 0);
}

// The overlay shows the counts made before it began; its own sprites still count.
TEST_F(RendererTest, TheOverlayShowsTheFrameWithoutItself)
{
    ProfilerInitForApp();
    XAsset* pA = TextureHandle("res/a.texture");
    XAsset* pB = TextureHandle("res/b.texture");
    // Three sprites, but the two with the same texture share a draw. The change from a to b makes
    // the second draw and the single swap; the first texture is not counted as a swap.
    mApp.mDrawSprites = [&] {
        for (XAsset* pTexture : {pA, pA, pB})
            SpriteDrawRectUV(pTexture, RectF{0, 0, 1, 1}, RectF{0, 0, 1, 1}, gSpriteColorDefault, nullptr);
    };
    mGame.mDebugFlags = GAME_DEBUG_DRAW_STATS | GAME_DEBUG_PROFILER | GAME_DEBUG_SPRITE_SWAP_TRACE;
    RendererDrawFrame();
    RendererStatistics shown = RendererGetOverlayStatistics();
    EXPECT_EQ(shown.drawCalls, 2);
    EXPECT_EQ(shown.spriteDraws, 3);
    EXPECT_EQ(shown.spriteDrawCalls, 2);
    EXPECT_EQ(shown.textureSwaps, 1);
    EXPECT_GT(gpRendererAppData->spriteDraws, 3);
    EXPECT_GT(gpRendererAppData->drawCalls, 2);
    // The one-frame trace ends with the frame; the other flags stay.
    EXPECT_EQ(mGame.mDebugFlags, GAME_DEBUG_DRAW_STATS | GAME_DEBUG_PROFILER);
    ProfilerDisposeForApp();
}

// Frames every few milliseconds over about the last 200 ms; none for two frames in one
// millisecond; a ring full of frames younger than 200 ms still gives the rate.
TEST_F(RendererTest, TheFrameRateCoversTheLast200Milliseconds)
{
    struct Case
    {
        const char* mLabel;
        // The clock moves this far before each frame, the first included; 0 puts the frames in the
        // same millisecond.
        int mFrameMs;
        int mFrames;
        float mFps;
    };
    // The rate is gaps over time, not frames over time: two frames 10 ms apart have one gap and
    // give 100, while a lone frame has none and gives 0.
    const Case cases[] = {
        {"one frame", 10, 1, 0.0f},
        {"two frames", 10, 2, 100.0f},
        {"every 5 ms", 5, 100, 200.0f},
        {"every 25 ms", 25, 30, 40.0f},
        {"two in one millisecond", 0, 2, 0.0f},
        {"a ring just full", 1, 129, 1000.0f},
        {"a ring full for long", 1, 300, 1000.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        // Restarting the renderer drops the frame times of the case before. mGame lives on, so a
        // case expecting 0 also shows that the old rate is overwritten.
        RendererDisposeForApp();
        RendererInitForApp();
        InstallStructures();
        for (int i = 0; i < c.mFrames; i++)
        {
            TestClockAdvanceMs(c.mFrameMs);
            RendererDrawFrame();
        }
        EXPECT_FLOAT_EQ(mGame.mFps, c.mFps);
    }
}

} // namespace
