/*
 * Plays flanim instances over hand-built tables and checks time, events, blends and layers after
 * counted updates. The fixture points an asset without a source at static arrays in SetUp and
 * detaches them in TearDown, so a test mostly picks an action and steps it. Time runs from 0 to 1
 * over an action's intervals, one fewer than its frames. The expected numbers follow from a step
 * of speed * fps / (intervals * 100) per update: "run" moves 30 / (30 * 100) = 0.01.
 */
#include "render/Flanim.h"

#include "support/AssetFixture.h"

#include "app/GameState.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/AssetUtil.h"
#include "render/FlanimDef.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

namespace
{

// Frames 0..49 at 30 fps: "run" 0..30, "one" a single frame, "three" 40..42, "slow" at 10 fps,
// "empty" whose end lies before its start; events "step" on frames 0, 5 and 30 and "land" on 41.
DefFlanimAction sActions[] = {
    {"run", 0, 30, 30.0f}, {"one", 45, 45, 30.0f}, {"three", 40, 42, 30.0f},
    {"slow", 0, 10, 10.0f}, {"empty", 20, 10, 0.0f},
};
DefFlanimEvent sEvents[] = {{"step", 0, 0}, {"step", 5, 0}, {"step", 30, 0}, {"land", 41, 0}};
// Two names start with "hat", so finding a layer by its whole name and grouping layers by prefix
// give different answers.
DefFlanimLayer sLayers[] = {
    {"body", {0, 0, 0, 0}}, {"world locator", {1, 1, 1, 1}}, {"hat", {2, 2, 2, 2}}, {"hat back", {3, 3, 3, 3}},
};

class FlanimTest : public AssetFixture
{
protected:
    void SetUp() override
    {
        AssetFixture::SetUp();
        StartSources();
        gpGameData = &mGameData;
        FlanimInitForGame();
        // The asset starts as the type's defaults; the arrays above stand in for compiled ones.
        mpAsset = AssetPtrFromPath("res/test/walker.flanim", ASSET_TYPE_FLANIM);
        Flanim* pDef = FlanimGetDef(mpAsset);
        pDef->mActions = sActions;
        pDef->mActionCount = (int32_t)std::size(sActions);
        pDef->mEvents = sEvents;
        pDef->mEventCount = (int32_t)std::size(sEvents);
        pDef->mLayers = sLayers;
        pDef->mLayerCount = (int32_t)std::size(sLayers);
        pDef->mFlanimFPS = 30.0f;
        // Must be above 0: a definition without frames makes no instance, and the type's defaults
        // have none.
        pDef->mFrameCount = 50;
    }

    void TearDown() override
    {
        // Runs while the definition still has its tables. They are detached only afterwards,
        // before the base class tears down.
        FlanimDisposeForGame();
        // The arrays are not the definition's to free.
        Flanim* pDef = FlanimGetDef(mpAsset);
        pDef->mActions = nullptr;
        pDef->mActionCount = 0;
        pDef->mEvents = nullptr;
        pDef->mEventCount = 0;
        pDef->mLayers = nullptr;
        pDef->mLayerCount = 0;
        gpGameData = nullptr;
        AssetFixture::TearDown();
    }

    FlanimInstance* Create()
    {
        FlanimInstance* pFlanim = FlanimCreate(mpAsset);
        EXPECT_NE(pFlanim, nullptr);
        return pFlanim;
    }

    static void Step(FlanimInstance* pFlanim, int updates)
    {
        for (int i = 0; i < updates; i++)
            FlanimUpdate(pFlanim);
    }

    GameData mGameData = {};
    XAsset* mpAsset = nullptr;
};

TEST_F(FlanimTest, CreateStartsIdleWithWhiteLayersAndNoLocator)
{
    FlanimInstance* pFlanim = Create();
    ASSERT_EQ(pFlanim->mNumAllocatedLayers, 4);
    for (int i = 0; i < 4; i++)
    {
        ColorRgbaI tint = pFlanim->mpLayerStates[i].mTint;
        EXPECT_TRUE(tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255);
        EXPECT_EQ(pFlanim->mpLayerStates[i].mDrawGroup, 0);
    }
    EXPECT_EQ(pFlanim->mLocatorLayer, -1);
    EXPECT_EQ(pFlanim->mFrameCount, 0);
    // With no action the frame count is 0, so updates must neither move time nor fire the event on
    // frame 0.
    Step(pFlanim, 5);
    EXPECT_EQ(pFlanim->mTime, 0.0f);
    EXPECT_FALSE(FlanimEventTriggered(pFlanim, "step"));
    EXPECT_EQ(FlanimTryToGet(FlanimGetId(pFlanim)), pFlanim);
}

TEST_F(FlanimTest, FullPoolAnswersNullAndAFreedSlotServesAgain)
{
    std::vector<FlanimInstance*> flanims;
    for (int i = 0; i < FLANIM_POOL_SIZE; i++)
        flanims.push_back(Create());
    EXPECT_EQ(FlanimCreate(mpAsset), nullptr);
    // Taken before the destroy: the id must stop resolving, even though the slot can be filled
    // again.
    DataId staleId = FlanimGetId(flanims[7]);
    FlanimDestroy(flanims[7]);
    EXPECT_EQ(FlanimTryToGet(staleId), nullptr);
    EXPECT_NE(FlanimCreate(mpAsset), nullptr);
}

TEST_F(FlanimTest, DefinitionWithoutFramesMakesNoInstance)
{
    // No source is written for this path, so the definition keeps its defaults. The iteration
    // below finds nothing, which shows that the refused create leaves no active instance behind.
    XAsset* pEmpty = AssetPtrFromPath("res/test/empty.flanim", ASSET_TYPE_FLANIM);
    EXPECT_EQ(FlanimGetDef(pEmpty)->mFrameCount, 0);
    EXPECT_EQ(FlanimCreate(pEmpty), nullptr);
    FlanimInstance* pCursor = nullptr;
    EXPECT_FALSE(FlanimIterateNextActive(&pCursor));
}

TEST_F(FlanimTest, FindActionAnswersRangesAndUsableRates)
{
    struct Case
    {
        const char* label;
        const char* name;
        bool found;
        int startFrame;
        int frameCount;
        float fps;
    };
    const Case cases[] = {
        {"whole animation", nullptr, true, 0, 50, 30.0f},
        {"named, any case", "RUN", true, 0, 31, 30.0f},
        {"own rate", "slow", true, 0, 11, 10.0f},
        {"unknown plays the whole", "fly", false, 0, 50, 30.0f},
        {"end before start plays one frame at the animation's rate", "empty", true, 20, 1, 30.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // Starting from -1 shows that the results are written even when the call returns false: an
        // unknown name still yields the whole animation. Both ends count, so 0..30 is 31 frames.
        // "empty" runs 20..10 at rate 0 and comes out as one frame at 20 with the animation's 30
        // fps.
        int startFrame = -1;
        int frameCount = -1;
        float fps = -1.0f;
        EXPECT_EQ(FlanimFindAction(mpAsset, c.name, &startFrame, &frameCount, &fps), c.found);
        EXPECT_EQ(startFrame, c.startFrame);
        EXPECT_EQ(frameCount, c.frameCount);
        EXPECT_EQ(fps, c.fps);
    }
}

// A time lies time * (frameCount - 1) frames past the start: 0.625 * 4 = 2.5 is halfway between 12
// and 13. Times outside 0..1 count as the nearer end. At the very end both indices are the last
// frame, so nothing past the action is named.
TEST_F(FlanimTest, CalcFrameTimePlacesTimesBetweenFrames)
{
    struct Case
    {
        const char* label;
        int startFrame;
        int frameCount;
        float time;
        int before;
        int after;
        float fraction;
    };
    const Case cases[] = {
        {"end of action", 10, 5, 1.0f, 14, 14, 0.0f},
        {"on a frame", 10, 5, 0.5f, 12, 13, 0.0f},
        {"between frames", 10, 5, 0.625f, 12, 13, 0.5f},
        {"one frame", 10, 1, 0.7f, 10, 10, 0.0f},
        {"before the start", 10, 5, -0.5f, 10, 11, 0.0f},
        {"past the end", 10, 5, 3.0f, 14, 14, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        FlanimFrameTime frameTime = {};
        FlanimCalcFrameTime(c.startFrame, c.frameCount, c.time, &frameTime);
        EXPECT_EQ(frameTime.mFrameIndexBefore, c.before);
        EXPECT_EQ(frameTime.mFrameIndexAfter, c.after);
        EXPECT_FLOAT_EQ(frameTime.mFraction, c.fraction);
    }
}

TEST_F(FlanimTest, OneFrameActionNeverEnds)
{
    FlanimInstance* pFlanim = Create();
    FlanimPlayAction(pFlanim, "one", FLANIM_PLAY_ONCE, 1.0f);
    // One frame has no interval to cross, so the step is 0. Time never reaches 1, and even a
    // play-once action goes on.
    EXPECT_EQ(pFlanim->mStep, 0.0f);
    Step(pFlanim, 500);
    EXPECT_EQ(pFlanim->mTime, 0.0f);
    EXPECT_FALSE(pFlanim->mDone);
    EXPECT_TRUE(FlanimIsPlayingAction(pFlanim, "one"));
}

TEST_F(FlanimTest, PlayOnceOfThirtyOneFramesEndsOnUpdate101AndIsRemoved)
{
    FlanimInstance* pFlanim = Create();
    DataId id = FlanimGetId(pFlanim);
    FlanimPlayAction(pFlanim, "run", FLANIM_PLAY_ONCE, 1.0f);
    EXPECT_FLOAT_EQ(pFlanim->mStep, 0.01f);
    // A hundred float additions of 0.01 land just under 1, so the end is reached by update 101.
    Step(pFlanim, 100);
    EXPECT_FALSE(pFlanim->mDone);
    EXPECT_LT(pFlanim->mTime, 1.0f);
    FlanimInstance* pCursor = nullptr;
    EXPECT_TRUE(FlanimIterateNextActive(&pCursor));
    Step(pFlanim, 1);
    EXPECT_TRUE(pFlanim->mDone);
    EXPECT_EQ(pFlanim->mTime, 1.0f);
    EXPECT_EQ(pFlanim->mLoopCount, 1);
    pCursor = nullptr;
    // A finished instance drops out of the iteration at once, while the instance itself can still
    // be read. Its id no longer resolves after FlanimRemoveFinished.
    EXPECT_FALSE(FlanimIterateNextActive(&pCursor));
    FlanimRemoveFinished();
    EXPECT_EQ(FlanimTryToGet(id), nullptr);
}

// Reaching an end adds one to the loop count. Three steps of 0.375 make 1.125, which wraps to
// 0.125; six make 2.25, two ends and 0.25 left. Backwards play starts at 0, so its first step
// already passes the end: looping gives 1 - 0.375 = 0.625. Holding counts the end once, however
// long it stays there.
TEST_F(FlanimTest, ModesAtTheEndsOfTheAction)
{
    struct Case
    {
        const char* label;
        int mode;
        float speed;
        int updates;
        float time;
        int loopCount;
        bool done;
    };
    // "three" at 30 fps spans 2 intervals: speed 1 steps 0.15, speed 2.5 steps 0.375.
    const Case cases[] = {
        {"loop at speed 2.5 wraps once", FLANIM_PLAY_LOOP, 2.5f, 3, 0.125f, 1, false},
        {"loop past two ends", FLANIM_PLAY_LOOP, 2.5f, 6, 0.25f, 2, false},
        {"hold stays on the last frame", FLANIM_PLAY_CLAMP, 1.0f, 20, 1.0f, 1, false},
        {"backwards loop wraps to the end", FLANIM_PLAY_LOOP, -2.5f, 1, 0.625f, 1, false},
        {"backwards once finishes at 0", FLANIM_PLAY_ONCE, -1.0f, 1, 0.0f, 1, true},
        {"backwards hold stays at 0", FLANIM_PLAY_CLAMP, -1.0f, 3, 0.0f, 1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        FlanimInstance* pFlanim = Create();
        FlanimPlayAction(pFlanim, "three", c.mode, c.speed);
        Step(pFlanim, c.updates);
        EXPECT_FLOAT_EQ(pFlanim->mTime, c.time);
        EXPECT_EQ(pFlanim->mLoopCount, c.loopCount);
        EXPECT_EQ(pFlanim->mDone, c.done);
        FlanimDestroy(pFlanim);
    }
}

TEST_F(FlanimTest, EventsFireOnTheFirstFrameAndWhenCrossed)
{
    FlanimInstance* pFlanim = Create();
    FlanimPlayAction(pFlanim, "run", FLANIM_PLAY_ONCE, 1.0f);
    std::vector<int> stepUpdates;
    for (int update = 1; update <= 101; update++)
    {
        FlanimUpdate(pFlanim);
        if (FlanimEventTriggered(pFlanim, "STEP"))
            stepUpdates.push_back(update);
        EXPECT_FALSE(FlanimEventTriggered(pFlanim, "land"));
    }
    // Frame 0 on the first update, frame 5 at time 1/6, frame 30 when the end is reached.
    EXPECT_EQ(stepUpdates, (std::vector<int>{1, 17, 101}));
}

TEST_F(FlanimTest, FirstUpdateThatSkipsAFrameReportsOnlyLaterEvents)
{
    FlanimInstance* pFlanim = Create();
    // At speed 2.5 the first update of "three" reaches frame 40 + 0.75: still frame 40.
    FlanimPlayAction(pFlanim, "three", FLANIM_PLAY_ONCE, 2.5f);
    FlanimUpdate(pFlanim);
    EXPECT_FALSE(FlanimEventTriggered(pFlanim, "land"));
    // Brings time to 0.75, which is 1.5 frames, and so passes frame 41.
    FlanimUpdate(pFlanim);
    EXPECT_TRUE(FlanimEventTriggered(pFlanim, "land"));
    // "slow" (frames 0..10, events on 0 and 5): a first update still on frame 0 reports it; one
    // that reaches frame 2 reports neither.
    FlanimPlayAction(pFlanim, "slow", FLANIM_PLAY_ONCE, 6.0f);
    FlanimUpdate(pFlanim);
    EXPECT_TRUE(FlanimEventTriggered(pFlanim, "step"));
    FlanimPlayAction(pFlanim, "slow", FLANIM_PLAY_ONCE, 20.0f);
    FlanimUpdate(pFlanim);
    EXPECT_FALSE(FlanimEventTriggered(pFlanim, "step"));
    // Each step of 0.2 is 2 frames: the second update reaches frame 4 and the third frame 6,
    // passing the event on 5.
    FlanimUpdate(pFlanim);
    FlanimUpdate(pFlanim);
    EXPECT_TRUE(FlanimEventTriggered(pFlanim, "step"));
}

// An update covers the times after the old one up to and including the new one, so 0.75 counts and
// 0.375 does not. A wrap covers both pieces, 0.75 to 1 and 0 to 0.125, but not the middle. Going
// backwards over the start covers 1 down to 0.625.
TEST_F(FlanimTest, TimeCrossedFollowsTheDirectionAndTheWrap)
{
    FlanimInstance* pFlanim = Create();
    FlanimPlayAction(pFlanim, "three", FLANIM_PLAY_LOOP, 2.5f);
    Step(pFlanim, 2);   // 0.375 -> 0.75
    EXPECT_TRUE(FlanimTimeCrossed(pFlanim, 0.5f));
    EXPECT_TRUE(FlanimTimeCrossed(pFlanim, 0.75f));
    EXPECT_FALSE(FlanimTimeCrossed(pFlanim, 0.375f));
    Step(pFlanim, 1);   // 0.75 -> wraps to 0.125
    EXPECT_TRUE(FlanimTimeCrossed(pFlanim, 0.9f));
    EXPECT_TRUE(FlanimTimeCrossed(pFlanim, 0.1f));
    EXPECT_FALSE(FlanimTimeCrossed(pFlanim, 0.5f));
    FlanimPlayAction(pFlanim, "three", FLANIM_PLAY_LOOP, -2.5f);
    Step(pFlanim, 1);   // 0 -> wraps to 0.625
    EXPECT_TRUE(FlanimTimeCrossed(pFlanim, 0.7f));
    EXPECT_FALSE(FlanimTimeCrossed(pFlanim, 0.5f));
}

TEST_F(FlanimTest, BlendCountsDownOverItsUpdates)
{
    FlanimInstance* pFlanim = Create();
    FlanimPlayActionBlend(pFlanim, "run", FLANIM_PLAY_LOOP, 1.0f, 10);
    EXPECT_EQ(pFlanim->mBlendFrames, 10);
    Step(pFlanim, 9);
    EXPECT_EQ(pFlanim->mBlendFramesLeft, 1);
    // Eleven updates in all, one more than the blend, to show that the count stops at 0.
    Step(pFlanim, 2);
    EXPECT_EQ(pFlanim->mBlendFramesLeft, 0);
    EXPECT_TRUE(FlanimIsPlayingAction(pFlanim, "run"));
    EXPECT_FALSE(FlanimIsPlayingAction(pFlanim, "slow"));
    EXPECT_FLOAT_EQ(FlanimGetActionFPS(pFlanim, "slow"), 10.0f);
    EXPECT_FLOAT_EQ(FlanimGetActionFPS(pFlanim, "fly"), 30.0f);
}

// Lookup by name needs the whole name in any case, while groups and the locator match a prefix.
// The locator minds case: "world" finds layer 1, and the failed "World" sets it back to -1 instead
// of keeping the old layer.
TEST_F(FlanimTest, LayersAreFoundByNameAndGroupedByPrefix)
{
    FlanimInstance* pFlanim = Create();
    EXPECT_EQ(FlanimGetLayerIndex(pFlanim, "HAT"), 2);
    EXPECT_EQ(FlanimGetLayerIndex(pFlanim, "ha"), -1);
    FlanimSetLayerGroup(pFlanim, "hat", 3);
    std::vector<int> groups;
    for (int i = 0; i < 4; i++)
        groups.push_back(pFlanim->mpLayerStates[i].mDrawGroup);
    EXPECT_EQ(groups, (std::vector<int>{0, 0, 3, 3}));
    FlanimSetLayerGroup(pFlanim, "", 1);
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(pFlanim->mpLayerStates[i].mDrawGroup, 1);
    FlanimSetLocator(pFlanim, "world");
    EXPECT_EQ(pFlanim->mLocatorLayer, 1);
    FlanimSetLocator(pFlanim, "World");
    EXPECT_EQ(pFlanim->mLocatorLayer, -1);
    FlanimSetPosition(pFlanim, Vec2{3.0f, -4.0f});
    EXPECT_EQ(pFlanim->mMatrix.m14, 3.0f);
    EXPECT_EQ(pFlanim->mMatrix.m24, -4.0f);
}

} // namespace
