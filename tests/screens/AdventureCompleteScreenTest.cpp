/*
 * Checks the results of a run on two levels: the layout functions, which fill a ResultsLayout with
 * texts and item places that compare as plain data, and the screen itself, which is shown, drawn,
 * updated and given input. Each test sets the board and player fields the layout depends on, then
 * compares what comes out. The plain run layout picks its items by slot and found flag, while the
 * skip-to-treasure layout walks the player's last-run list and its zones. The drawing tests put a
 * sprite recorder on top of the same fixture.
 */
#include "code/screens/AdventureCompleteScreen.h"

#include "ScreenFixture.h"

#include "code/Board.h"
#include "code/GameAssets.h"
#include "code/Gorb.h"
#include "code/screens/GameDialog.h"
#include "code/screens/InventoryScreen.h"
#include "code/screens/Player.h"
#include "data/AssetCatalog.h"
#include "math/Random.h"
#include "math/Transform2D.h"
#include "support/DoubleRecorder.h"
#include "support/SpriteRecorder.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace
{

class AdventureCompleteScreenTest : public ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        // The fixed seed makes whatever is drawn from gRandom repeat from one test run to the
        // next.
        RandomSeed(&gRandom, 5);
        mpBoard = MakeQuietBoard();
        mpScreen = mpBoard->mAdventureCompleteScreen;
        // Every slot is emptied, so the items in a layout can only be those a test placed with
        // Found.
        for (GorbItem& item : mpPlayer->mSlots)
            item = {};
        mpPlayer->mGorbLastRunCount = 0;
    }

    // Puts a plain item of the given type in a slot and marks it as found in this run. The slot is
    // reset first, so no other field of an earlier item survives. A test that needs an old item
    // clears mFoundThisRun afterwards.
    void Found(int slot, int type)
    {
        mpPlayer->mSlots[slot] = GorbItem{};
        mpPlayer->mSlots[slot].mGorbType = type;
        mpPlayer->mSlots[slot].mQuality = GORB_QUALITY_PLAIN;
        mpPlayer->mSlots[slot].mFoundThisRun = 1;
    }

    // Writes the list and its count together. Nothing is bounded here, so a caller must pass at
    // most MAX_GORB_LAST_RUN entries; the test of bad counts writes the fields itself for that
    // reason.
    void LastRun(std::vector<GorbLastRunEntry> entries)
    {
        mpPlayer->mGorbLastRunCount = (int32_t)entries.size();
        for (size_t i = 0; i < entries.size(); i++)
            mpPlayer->mGorbLastRun[i] = entries[i];
    }

    // Copies the texts in layout order, so comparing the vectors checks their number and order as
    // well as their words.
    static std::vector<std::string> Texts(const ResultsLayout& layout)
    {
        std::vector<std::string> texts;
        for (int i = 0; i < layout.mNumTexts; i++)
            texts.push_back(layout.mTexts[i].mText);
        return texts;
    }

    // One laid out item reduced to its slot and place. The places compare exactly, without a
    // tolerance, and googletest finds PrintTo by its argument type, so a failure prints readable
    // coordinates instead of raw bytes.
    struct Placed
    {
        int slot;
        Vec2 pos;
        bool operator==(const Placed&) const = default;
        friend void PrintTo(const Placed& p, std::ostream* os)
        {
            *os << "slot " << p.slot << " at (" << p.pos.x << ", " << p.pos.y << ")";
        }
    };

    // Keeps the order of the layout, so the expected lists below also fix the order in which items
    // are placed.
    static std::vector<Placed> Items(const ResultsLayout& layout)
    {
        std::vector<Placed> items;
        for (int i = 0; i < layout.mNumItems; i++)
            items.push_back(Placed{layout.mItems[i].mSlot, layout.mItems[i].mPos});
        return items;
    }

    Board* mpBoard = nullptr;
    AdventureCompleteScreen* mpScreen = nullptr;
};

TEST_F(AdventureCompleteScreenTest, ShowingPlaysTheMusicOfTheResult)
{
    // The arguments are formatted by the double recorder's helper, so they can be compared as text
    // with the calls that CallsOf returns.
    std::string halls = DoubleArgumentsText(gSnd_music_in_the_halls_of_the_dead_short, false, 1);
    std::string village = DoubleArgumentsText(gSnd_music_abandoned_village_short, false, 1);
    std::string market = DoubleArgumentsText(gSnd_music_kings_market_at_noon, true, 2);
    struct Case
    {
        const char* label;
        int result;
        std::vector<std::string> music;
    };
    // A defeat has its own short piece, while a running or left run shares another; both are
    // followed by the market music. A completed run must start no music at all, hence the empty
    // list.
    const Case cases[] = {
        {"defeat", RUN_RESULT_DEFEAT, {"MusicPlay(" + halls + ")", "MusicPlay(" + market + ")"}},
        {"running", RUN_RESULT_RUNNING, {"MusicPlay(" + village + ")", "MusicPlay(" + market + ")"}},
        {"left", RUN_RESULT_LEFT, {"MusicPlay(" + village + ")", "MusicPlay(" + market + ")"}},
        {"boss beaten", RUN_RESULT_COMPLETED, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        DoubleReset();
        mpBoard->mRunResult = c.result;
        // A leftover count of 40 shows that opening the screen sets the frame back to 0.
        mpScreen->mFrame = 40;
        mpScreen->AdventureCompleteScreenShow();
        EXPECT_EQ(mpScreen->mVisible, 1);
        EXPECT_EQ(mpScreen->mFrame, 0);
        // The variant may be any value from 0 to 4, so only its range is checked.
        EXPECT_GE(mpScreen->mVariant, 0);
        EXPECT_LE(mpScreen->mVariant, 4);
        EXPECT_EQ(CallsOf({"MusicPlay"}), c.music);
    }
    EXPECT_STREQ(mpScreen->mContinueButton.mLabel.CStr(), "Continue");
    EXPECT_EQ(mpScreen->mContinueButton.mPos, (Vec2{400.0f, 700.0f}));
}

TEST_F(AdventureCompleteScreenTest, AWonRunNamesItsCandyAndALostOneShiftsTheTreasureDown)
{
    // One found item in slot 40 keeps the treasure heading the last text in both cases, because no
    // text for an empty list follows it.
    Found(40, GORB_HAMMER);
    mpBoard->mRunCandy = 25;
    struct Case
    {
        const char* label;
        int result;
        std::vector<std::string> texts;
        float treasureY;
    };
    // A win takes a heading and an amount for the candy, a defeat a single sentence, so the
    // treasure heading is the third text in one case and the second in the other. It also moves
    // from y 202 to 211.
    const Case cases[] = {
        {"won", RUN_RESULT_COMPLETED, {"{right}Candy:", " +25{coin}", "{right}Gorb:"}, 202.0f},
        {"lost", RUN_RESULT_DEFEAT, {"{nocoins}Oh No! You lost all your candy!", "{right}Gorb:"}, 211.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        mpBoard->mRunResult = c.result;
        ResultsLayout layout;
        ResultsLayoutRun(&layout);
        EXPECT_EQ(Texts(layout), c.texts);
        const ResultsText& treasure = layout.mTexts[layout.mNumTexts - 1];
        EXPECT_EQ(treasure.mRect.y0, c.treasureY);
        EXPECT_EQ(treasure.mpStyles, gGameDialogTextStyles);
        // The item hangs 21 below the top of its heading: 202 + 21 = 223 after a win and 211 + 21
        // = 232 after a defeat.
        EXPECT_EQ(Items(layout), (std::vector<Placed>{{40, Vec2{530.0f, c.treasureY + 21.0f}}}));
        EXPECT_EQ(layout.mItems[0].mScale, 0.7f);
    }
}

TEST_F(AdventureCompleteScreenTest, ARunWithoutFoundItemsShowsNone)
{
    Found(50, GORB_BOW);
    // The bow stays in its slot but no longer counts as found in this run, so a filled slot alone
    // must not be enough to list it.
    mpPlayer->mSlots[50].mFoundThisRun = 0;
    mpBoard->mRunResult = RUN_RESULT_LEFT;
    ResultsLayout layout;
    ResultsLayoutRun(&layout);
    // The assertion stops the test here if there are fewer texts, since the lines below read index
    // 3.
    ASSERT_EQ(layout.mNumTexts, 4);
    EXPECT_STREQ(layout.mTexts[3].mText, " None!");
    EXPECT_EQ(layout.mTexts[3].mRect.x0, 512.0f);
    EXPECT_EQ(layout.mTexts[3].mRect.y0, 202.0f);
    EXPECT_EQ(layout.mNumItems, 0);
}

TEST_F(AdventureCompleteScreenTest, OnlyBackpackBenchAndNewKidItemsAreListedInOneRow)
{
    // Found items everywhere: team cards, gear, shop stock and armour are never listed.
    Found(7, GORB_BAT_KID);
    // The slot decides, not the type: the same hammer is left out at 20 but listed at 40, and the
    // same bow is left out at 215 but listed at 161.
    Found(20, GORB_HAMMER);
    Found(215, GORB_BOW);
    Found(237, GORB_SPORT_ARMOR);
    Found(40, GORB_HAMMER);
    Found(41, GORB_SHIELD);
    Found(161, GORB_BOW);
    Found(214, GORB_HEALER_KID);
    Found(230, GORB_DAGGER_KID);
    mpBoard->mRunResult = RUN_RESULT_COMPLETED;
    ResultsLayout layout;
    ResultsLayoutRun(&layout);
    // Shields and armour move 10 right first, kid cards 20 and 20 more after.
    const float y = 223.0f;
    // The basic step is 40. The shield lands at 530 + 40 + 10 = 580 and the bow at 580 + 40 = 620.
    // The first kid card lands at 620 + 40 + 20 = 680, and the second at 680 + 20 + 40 + 20 = 760,
    // because the first also widens the gap behind it.
    EXPECT_EQ(Items(layout), (std::vector<Placed>{{40, {530.0f, y}},
                                                  {41, {580.0f, y}},
                                                  {161, {620.0f, y}},
                                                  {214, {680.0f, y}},
                                                  {230, {760.0f, y}}}));
}

TEST_F(AdventureCompleteScreenTest, SkipToTreasureItemsFanOutAroundTheirZone)
{
    for (int slot : {34, 35, 36, 37})
        Found(slot, GORB_HAMMER);
    // Each pair is a slot and a zone. Three items share zone 2, with the zone 5 item listed
    // between them, so the fan has to count by zone and not by neighbours in the list.
    LastRun({{34, 2}, {35, 5}, {36, 2}, {37, 2}});
    // The index picks the world quest whose level decides about the boss battle, so the level is
    // set on quest 1 as well.
    mpBoard->mSkipToGorbQuestIndex = 1;
    mpPlayer->mWorldQuests[1].mLevel = 4;
    mpBoard->mRunCandy = 70;
    mpBoard->mRoomsEnteredThisRun = 6;
    ResultsLayout layout;
    ResultsLayoutSkipToGorb(*mpScreen, &layout);
    EXPECT_EQ(Texts(layout), (std::vector<std::string>{"{right}Candy:", " 70{coin}"}));
    EXPECT_NE(layout.mTexts[1].mpStyles, gGameDialogTextStyles);
    EXPECT_EQ(layout.mTexts[1].mRect.y0, 102.0f);
    EXPECT_EQ(layout.mBarRooms, 6);
    EXPECT_FALSE(layout.mBossBattle);
    // Zone 2's centre is 236 + 30 + 112 = 378; zone 5 holds one item, at its centre.
    EXPECT_EQ(Items(layout), (std::vector<Placed>{{34, {368.0f, 216.0f}},
                                                  {35, {546.0f, 216.0f}},
                                                  {36, {378.0f, 216.0f}},
                                                  {37, {388.0f, 216.0f}}}));
    // Items are drawn a little smaller here than the 0.7 of the plain run layout.
    EXPECT_EQ(layout.mItems[0].mScale, 0.6f);
    // These two counts give the fan: an item's offset from its zone's centre is 10 for each one
    // before it, less 5 for each other item in the zone. For slot 37 that is 2 * 10 - 2 * 5 = 10,
    // so 378 + 10 = 388.
    EXPECT_EQ(mpScreen->CountLastRunItemsInZone(2), 3);
    // The argument is an index into the list, not a zone: entry 3 is slot 37, and slots 34 and 36
    // come before it in the same zone.
    EXPECT_EQ(mpScreen->CountLastRunItemsInZoneBefore(3), 2);

    // Level 10 turns the boss battle on, where level 4 left it off.
    mpPlayer->mWorldQuests[1].mLevel = 10;
    ResultsLayoutSkipToGorb(*mpScreen, &layout);
    EXPECT_TRUE(layout.mBossBattle);
}

TEST_F(AdventureCompleteScreenTest, ALastRunListFromAFileIsBoundedAndItsBadEntriesSkipped)
{
    // Every slot that the default list names holds a found item, so an entry can only be dropped
    // for its own slot, zone or place past the count.
    for (int slot = 34; slot < 34 + MAX_GORB_LAST_RUN; slot++)
        Found(slot, GORB_BOW);
    struct Case
    {
        const char* label;
        int count;
        std::vector<GorbLastRunEntry> entries;
        std::vector<int> slots;
    };
    // An entry is skipped on its own, without ending the walk: in the cases with bad entries a
    // good one comes last and must still be listed. Zones run from 0 to 9, so -1 and 10 are both
    // just outside.
    const Case cases[] = {
        {"a count past the list", 5000, {}, {}},
        {"a negative count", -3, {{34, 1}}, {}},
        {"slots outside the player", 3, {{-1, 0}, {NUM_CHARACTER_SLOTS, 0}, {34, 0}}, {34}},
        {"an empty slot", 2, {{100, 3}, {35, 3}}, {35}},
        {"zones outside the bar", 3, {{34, -1}, {35, 10}, {36, 4}}, {36}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // The whole list is first filled with valid entries that alternate between zones 0 and 1.
        // A case overwrites only the head, so reading beyond its count would bring in extra slots
        // and fail the comparison.
        for (int i = 0; i < MAX_GORB_LAST_RUN; i++)
            mpPlayer->mGorbLastRun[i] = GorbLastRunEntry{34 + i, i % 2};
        for (size_t i = 0; i < c.entries.size(); i++)
            mpPlayer->mGorbLastRun[i] = c.entries[i];
        mpPlayer->mGorbLastRunCount = c.count;
        ResultsLayout layout;
        ResultsLayoutSkipToGorb(*mpScreen, &layout);
        std::vector<int> slots;
        for (int i = 0; i < layout.mNumItems; i++)
            slots.push_back(layout.mItems[i].mSlot);
        // The oversized count is held to the length of the list. Ten items spaced 10 apart span
        // 90, so the first sits 45 left of zone 0's centre: 266 - 45 = 221.
        if (c.count > MAX_GORB_LAST_RUN)
        {
            // Every stored entry once, each zone fanned over its ten items only.
            EXPECT_EQ(layout.mNumItems, MAX_GORB_LAST_RUN);
            EXPECT_EQ(mpScreen->CountLastRunItemsInZone(0), 10);
            EXPECT_EQ(layout.mItems[0].mPos.x, 266.0f - 45.0f);
        }
        else
            EXPECT_EQ(slots, c.slots);
    }
}

TEST_F(AdventureCompleteScreenTest, TheBarFillStopsAtItsPicturesWidth)
{
    struct Case
    {
        const char* label;
        int rooms;
        float expected;
    };
    // Each room fills 56 of the 560 pixels, so 3 rooms give 168 and 10 give the full width.
    // Further rooms add nothing, and a negative count gives 0 instead of a negative width.
    const Case cases[] = {
        {"none", 0, 0.0f}, {"three", 3, 168.0f}, {"nine", 9, 504.0f},
        {"ten", 10, 560.0f}, {"fourteen", 14, 560.0f}, {"negative", -2, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(ResultsBarFillWidth(c.rooms, 560.0f), c.expected);
    }
}

// Adds recorded drawing to the screen fixture. The bar textures get known sizes, which the
// expected widths and texture coordinates are worked out from.
class AdventureCompleteDrawTest : public AdventureCompleteScreenTest
{
protected:
    void SetUp() override
    {
        AdventureCompleteScreenTest::SetUp();
        mSprites.Start();
        SpriteRecorder::SizedTexture(gTex_gohome_result_bar_back, 560, 58);
        SpriteRecorder::SizedTexture(gTex_gohome_result_bar_front, 560, 58);
        SpriteRecorder::SizedTexture(gTex_gohome_result_room_line, 4, 48);
    }

    void TearDown() override
    {
        AdventureCompleteScreenTest::TearDown();
        mSprites.Stop();
    }

    // Draws the skip-to-treasure results afresh on each call and keeps only the quads of one
    // texture, so a change to the board or player takes effect at the next call.
    std::vector<KitQuad> QuadsOf(XAsset* pTexture)
    {
        std::vector<KitQuad> quads = mSprites.Draw([&] { mpScreen->DrawSkipToGorbResults(); });
        std::erase_if(quads, [pTexture](const KitQuad& quad) { return quad.mpTexture != pTexture; });
        return quads;
    }

    SpriteRecorder mSprites;
};

TEST_F(AdventureCompleteDrawTest, TheBarNeverReadsPastItsPicture)
{
    mpBoard->mSkipToGorbQuestIndex = 0;
    mpPlayer->mWorldQuests[0].mLevel = 3;
    // Four rooms cover part of the bar and fourteen are more than it can hold, which puts one
    // value on each side of the limit of ten.
    for (int rooms : {4, 14})
    {
        SCOPED_TRACE(rooms);
        mpBoard->mRoomsEnteredThisRun = rooms;
        std::vector<KitQuad> front = QuadsOf(gTex_gohome_result_bar_front);
        ASSERT_EQ(front.size(), 1u);
        float width = rooms < 10 ? 56.0f * (float)rooms : 560.0f;
        // Points 0 and 3 differ in x by the quad's width. Four rooms give 224 pixels and a texture
        // coordinate of 224 / 560 = 0.4, so the picture is cut off and not squeezed; fourteen give
        // 560 and exactly 1.
        EXPECT_EQ(front[0].mPoints[3].x - front[0].mPoints[0].x, width);
        EXPECT_LE(front[0].mUVs[3].x, 1.0f);
        EXPECT_EQ(front[0].mUVs[3].x, width / 560.0f);
    }
    // Ten zones need nine lines between them. At level 10, the boss battle, no line is drawn.
    EXPECT_EQ(QuadsOf(gTex_gohome_result_room_line).size(), 9u);
    mpPlayer->mWorldQuests[0].mLevel = 10;
    EXPECT_EQ(QuadsOf(gTex_gohome_result_room_line).size(), 0u);
}

TEST_F(AdventureCompleteDrawTest, ItemsAreDrawnAtTheirPlacesUnrotated)
{
    Found(40, GORB_HAMMER);
    mpBoard->mRunResult = RUN_RESULT_COMPLETED;
    std::vector<std::pair<const GorbItem*, Transform2D>> drawn;
    // The double stands in for the item drawing and copies the placement by value, since the
    // transform behind the pointer need not outlive the call.
    DoubleAnswerWith<void, const GorbItem*, const Transform2D*>(
        "DrawGorbItem", [&](const GorbItem* pItem, const Transform2D* pPlacement) {
            drawn.emplace_back(pItem, *pPlacement);
        });
    mSprites.Draw([&] { mpScreen->DrawRunResults(); });
    ASSERT_EQ(drawn.size(), 1u);
    // Comparing addresses shows that the player's own slot is drawn, not a copy of the item.
    EXPECT_EQ(drawn[0].first, &mpPlayer->mSlots[40]);
    EXPECT_EQ(drawn[0].second.position, (Vec2{530.0f, 223.0f}));
    // The pair (0, 1) is the unturned rotation, so a zeroed transform would not pass.
    EXPECT_EQ(drawn[0].second.rotation, (Vec2{0.0f, 1.0f}));
    EXPECT_EQ(drawn[0].second.scale, (Vec2{0.7f, 0.7f}));
}

TEST_F(AdventureCompleteScreenTest, SpaceEnterAndEscCloseItOnceAndOtherKeysPassThrough)
{
    for (int key : {32, 13, 27})
    {
        SCOPED_TRACE(key);
        // No update runs between showing and the key, so keys work from the very first frame,
        // unlike the mouse click tested below.
        mpScreen->AdventureCompleteScreenShow();
        EXPECT_FALSE(mpScreen->AdventureCompleteScreenHandleInput(TestChar('x')));
        EXPECT_EQ(mpScreen->mVisible, 1);
        // The hub is hidden by hand, so finding it visible afterwards proves that closing the
        // screen opened it.
        mpBoard->mInventoryScreen->mVisible = 0;
        EXPECT_TRUE(mpScreen->AdventureCompleteScreenHandleInput(TestChar(key)));
        EXPECT_EQ(mpScreen->mVisible, 0);
        EXPECT_EQ(mpBoard->mInventoryScreen->mVisible, 1) << "the hub opens";
        // A later key of the same step finds it closed.
        EXPECT_FALSE(mpScreen->AdventureCompleteScreenHandleInput(TestChar(key)));
    }
}

TEST_F(AdventureCompleteScreenTest, ClickingContinueClosesIt)
{
    // The first update runs without a click and only moves the frame count to 1.
    mpScreen->AdventureCompleteScreenShow();
    mpScreen->AdventureCompleteScreenUpdate();
    EXPECT_EQ(mpScreen->mFrame, 1);
    EXPECT_EQ(mpScreen->mVisible, 1);
    // A click of the frame after it showed may have been made before: it does nothing.
    InputBeginFrame();
    PostClick({500.0f, 730.0f});
    mpScreen->AdventureCompleteScreenUpdate();
    // The ignored click is dropped from the queue, so the next update sees only the new one.
    InputClear();
    EXPECT_EQ(mpScreen->mVisible, 1);
    InputBeginFrame();
    PostClick({500.0f, 730.0f});
    mpScreen->AdventureCompleteScreenUpdate();
    EXPECT_EQ(mpScreen->mVisible, 0);
    EXPECT_EQ(mpBoard->mInventoryScreen->mVisible, 1);
}

} // namespace
