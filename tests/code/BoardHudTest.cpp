/*
 * Checks what the board draws and counts for the player during a run: pop-ups, banks, hints,
 * banners, and the bag and scroll slots. Drawing is tested by recording the quads a draw call
 * emits and comparing their textures, corners or colours. Most text messages are recognised by the
 * dark band behind them, collected by Bands, so a test sets the board's state and then looks at
 * how many bands appear and where. The slot tests write straight into the player's inventory and
 * need no drawing.
 */
#include "RunFixture.h"

#include "code/GameAssets.h"
#include "code/GorbImage.h"
#include "code/screens/Player.h"
#include "data/AssetCatalog.h"

#include "support/AssertCapture.h"
#include "support/DoubleRecorder.h"
#include "support/SpriteRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

constexpr RectF HINT_BAND = {0.0f, 55.0f, 1024.0f, 155.0f};
constexpr RectF BANNER_BAND = {0.0f, 27.0f, 1024.0f, 120.0f};

class BoardHudTest : public RunFixture
{
protected:
    // The recorder starts before the bank textures are given a size, and the bank tests rely on
    // those textures to recognise the pictures.
    void SetUp() override
    {
        RunFixture::SetUp();
        mSprites.Start();
        SpriteRecorder::SizedTexture(gTex_ui_mana_bank, 120, 50);
        SpriteRecorder::SizedTexture(gTex_inventory_penny_bank, 120, 50);
        SpriteRecorder::SizedTexture(gTex_coin_bank, 120, 50);
    }

    // The recorder stays on until the base fixture has finished tearing down the run.
    void TearDown() override
    {
        RunFixture::TearDown();
        mSprites.Stop();
    }

    // The black bands the top of the screen draws, by their rectangles.
    std::vector<RectF> Bands()
    {
        std::vector<RectF> bands;
        for (const KitQuad& quad : mSprites.Draw([&] { mpBoard->DrawTopHud(); }))
        {
            // A band is told apart by zero red and an alpha of 128 alone. Any other quad drawn at
            // the top with that colour would be counted too, and would upset the tests that expect
            // an exact number.
            if (quad.mColor.mColorNormal.r == 0 && quad.mColor.mColorNormal.a == 128)
                bands.push_back(RectFromPoints(quad.mPoints[0], quad.mPoints[3]));
        }
        return bands;
    }

    // Compares exactly, without tolerance, as the bands lie on whole pixels.
    static bool Same(RectF a, RectF b) { return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1; }

    SpriteRecorder mSprites;
};

// The first 5 pennies start the timer at 120. After 10 steps it is 110, and adding 3 raises the
// shown amount to 8 but leaves the timer running, while the player's total goes from 10 to 18. The
// pop-up then ends after 110 more steps.
TEST_F(BoardHudTest, PenniesAddedWhileThePopUpShowsAddToItWithoutRestartingIt)
{
    EnterOneRoom(ROOM_KIND_ENCOUNTER);
    PlayedSounds sounds;
    sounds.Start();
    mpPlayer->mPennies = 10;
    mpPlayer->mCollectedCurrency = 0;
    mpBoard->AddPennies(5);
    EXPECT_EQ(sounds.Count(gSnd_sound_new_coin_bank), 1);
    Steps(10);
    mpBoard->AddPennies(3);
    EXPECT_EQ(mpBoard->mPennyPopAmount, 8);
    EXPECT_EQ(mpBoard->mPennyPopTimer, 110);
    EXPECT_EQ(mpPlayer->mPennies, 18);
    // Two additions still leave this at 1, so it works as a flag and not as a count.
    EXPECT_EQ(mpPlayer->mCollectedCurrency, 1);
    Steps(109);
    EXPECT_EQ(mpBoard->mPennyPopTimer, 1);
    Steps(1);
    EXPECT_EQ(mpBoard->mPennyPopTimer, 0);
    // A new pop-up starts from the amount added.
    mpBoard->AddPennies(4);
    EXPECT_EQ(mpBoard->mPennyPopAmount, 4);
    EXPECT_EQ(mpBoard->mPennyPopTimer, 120);
    sounds.Stop();
}

// The first quad of each bank must be its picture, with its first corner at the requested
// position; anything drawn after it is not checked. The mana bank takes no position and uses
// GetManaBankPos, and in the town it draws nothing.
TEST_F(BoardHudTest, BanksDrawTheirPictureWhereAsked)
{
    EnterOneRoom(ROOM_KIND_ENCOUNTER);
    EXPECT_EQ(mpBoard->GetManaBankPos(), (Vec2{3.0f, 707.0f}));
    struct Case
    {
        const char* label;
        std::function<void()> draw;
        XAsset* pPicture;
        Vec2 at;
    } cases[] = {
        {"mana", [&] { mpBoard->DrawManaBank(); }, gTex_ui_mana_bank, {3.0f, 707.0f}},
        {"candy", [&] { mpBoard->DrawCandyBank(7.0f, 705.0f, 12); }, gTex_coin_bank, {7.0f, 705.0f}},
        {"pennies", [&] { mpBoard->DrawPennyBank(20.0f, 30.0f, 12); }, gTex_inventory_penny_bank, {20.0f, 30.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        std::vector<KitQuad> quads = mSprites.Draw(c.draw);
        ASSERT_FALSE(quads.empty());
        EXPECT_EQ(quads[0].mpTexture, c.pPicture);
        EXPECT_EQ(quads[0].mPoints[0], c.at);
    }
    mpBoard->mRunType = RUN_TYPE_TOWN;
    EXPECT_TRUE(mSprites.Draw([&] { mpBoard->DrawManaBank(); }).empty());
}

// Step 4 needs both an expired timer and no living monster. Step 3 waits for the timer but not for
// the monster, step 5 ignores both, and step 0 has no hint.
TEST_F(BoardHudTest, TheItemsHintWaitsForTheLastMonster)
{
    EnterOneRoom(ROOM_KIND_ENCOUNTER);
    GameObject* pMonster = AddMonster(GO_SKELETON);
    struct Case
    {
        const char* label;
        int step;
        int timer;
        bool monster;
        bool hint;
    } cases[] = {
        {"items, a monster left", 4, 0, true, false},
        {"items, none left", 4, 0, false, true},
        {"items, waiting", 4, 5, false, false},
        {"hammer slam, whatever the timer", 5, 5, true, true},
        {"barrel", 1, 0, true, true},
        {"candy", 3, 0, true, true},
        {"candy, waiting", 3, 1, true, false},
        {"none", 0, 0, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // The monster stays in the pool in every case; putting it in its death state is enough for
        // it not to count.
        pMonster->mState = c.monster ? GOSTATE_READY : GOSTATE_DEATH;
        mpBoard->mTutorialStep = c.step;
        mpBoard->mTutorialTimer = c.timer;
        std::vector<RectF> bands = Bands();
        ASSERT_EQ(bands.size(), c.hint ? 1u : 0u);
        if (c.hint)
        {
            EXPECT_TRUE(Same(bands[0], HINT_BAND));
        }
    }
}

// The banner needs the countdown state and a timer above 50: it shows at 51 and is gone at 50. A
// high timer in combat does not bring it back.
TEST_F(BoardHudTest, TheBossIsNamedDuringTheCountdownsFirstSteps)
{
    EnterOneRoom(ROOM_KIND_BOSS, ROOM_CONTENT_BOSS);
    mpBoard->mRunLayout.rooms[0].parameter = GO_SKELETON_KING;
    DoubleAnswer<XString>("BossDefGetName", XString("The King"));
    struct Case
    {
        int state;
        int timer;
        bool banner;
    } cases[] = {{BOARD_STATE_COUNTDOWN, 51, true}, {BOARD_STATE_COUNTDOWN, 50, false}, {BOARD_STATE_COMBAT, 90, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.timer);
        mpBoard->mState = c.state;
        mpBoard->mStateTimer = c.timer;
        // Recorded calls pile up over the cases, so the earlier ones are cut off below and only
        // this case's lookups are compared. Without a banner the name must not be asked for at
        // all.
        size_t before = DoubleCallTexts("BossDefGetName").size();
        std::vector<RectF> bands = Bands();
        ASSERT_EQ(bands.size(), c.banner ? 1u : 0u);
        std::vector<std::string> names = DoubleCallTexts("BossDefGetName");
        names.erase(names.begin(), names.begin() + (long)before);
        EXPECT_EQ(names, c.banner ? std::vector<std::string>{"BossDefGetName(25, 0)"} : std::vector<std::string>{});
        if (c.banner)
        {
            EXPECT_TRUE(Same(bands[0], BANNER_BAND));
        }
    }
}

// The pit draws one band by itself, and setting the top text adds a second one instead of
// replacing it.
TEST_F(BoardHudTest, APitRoomWarnsUnlessADialogIsOpen)
{
    EnterOneRoom(ROOM_KIND_PIT);
    EXPECT_EQ(Bands().size(), 1u);
    mpBoard->mTopHudText = XString("Quest");
    EXPECT_EQ(Bands().size(), 2u) << "the top text's band, then the pit's";
}

TEST_F(BoardHudTest, ItemsStillFlyingToTheBagAreNotCountedNew)
{
    EnterOneRoom(ROOM_KIND_ENCOUNTER);
    EXPECT_EQ(mpBoard->GetBagFlyTarget(40), (Vec2{960.0f, 674.0f}));
    // The first and last bag slots are included to show that both ends of the range are counted.
    for (int slot : {PLAYER_SLOT_BAG_FIRST, PLAYER_SLOT_BAG_FIRST + 5, PLAYER_SLOT_BAG_LAST})
    {
        mpPlayer->mSlots[slot].mGorbType = 34;
        mpPlayer->mSlots[slot].mFoundThisRun = 1;
    }
    mpPlayer->mSlots[PLAYER_SLOT_BAG_FIRST + 6].mGorbType = 34;   // not found in this run
    EXPECT_EQ(mpBoard->CountNewBagItems(), 3);
    // An item object in the pool that names a bag slot marks that slot as still being filled, so
    // the count drops from 3 to 2 although the inventory already holds the item.
    GameObject* pFlying = mpBoard->CreateObjectOfType(GO_GORB);
    pFlying->mItemSlot = PLAYER_SLOT_BAG_FIRST + 5;
    EXPECT_TRUE(mpBoard->IsItemFlyingToSlot(PLAYER_SLOT_BAG_FIRST + 5));
    EXPECT_FALSE(mpBoard->IsItemFlyingToSlot(PLAYER_SLOT_BAG_FIRST));
    EXPECT_EQ(mpBoard->CountNewBagItems(), 2);
}

// An empty slot reads as type 0, and when a type is held twice the lowest slot is returned, here 1
// and not 3. Slots run from 0 to 4, so 5 asserts, and so does looking for a type that no slot
// holds: callers must know the scroll is there before asking for its slot.
TEST_F(BoardHudTest, ScrollSlotsAreFoundByType)
{
    mpPlayer->mSlots[PLAYER_SLOT_SCROLL_FIRST + 1].mGorbType = 40;
    mpPlayer->mSlots[PLAYER_SLOT_SCROLL_FIRST + 3].mGorbType = 40;
    mpPlayer->mSlots[PLAYER_SLOT_SCROLL_FIRST + 4].mGorbType = 45;
    EXPECT_EQ(mpBoard->ScrollTypeInSlot(0), 0);
    EXPECT_EQ(mpBoard->ScrollTypeInSlot(4), 45);
    EXPECT_EQ(mpBoard->ScrollFindSlotByType(40), 1);
    EXPECT_EQ(mpBoard->ScrollFindSlotByType(45), 4);
    EXPECT_XASSERT(mpBoard->ScrollTypeInSlot(5), "aScrollSlot >= 0 && aScrollSlot < NUM_SCROLL_SLOTS");
    EXPECT_XASSERT(mpBoard->ScrollFindSlotByType(38), "");
}

} // namespace
