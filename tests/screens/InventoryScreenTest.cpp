/*
 * Drives the inventory hub with presses, keys and frame steps, then checks the player's slots, the
 * hub's own flying and dragged items, and what is drawn. Three fixtures build on each other: the
 * first sets up a board, doubles and a party, the second records quads, icons and glyphs of a
 * drawn frame, the third steps potion brewing on the game clock. A typical test fills slots, calls
 * Open, chooses a tab, and then asks for points on the screen, because a slot's place depends on
 * the tab. Many moves reach the player's slots when a flight lands, so flights are stepped before
 * results are read.
 */
#include "code/screens/InventoryScreen.h"

#include "ScreenFixture.h"

#include "code/Board.h"
#include "code/GameAssets.h"
#include "code/Gorb.h"
#include "code/GorbImage.h"
#include "code/GorbPower.h"
#include "code/screens/GameDialog.h"
#include "code/screens/InventoryActions.h"
#include "code/screens/InventoryBrew.h"
#include "code/screens/InventoryDraw.h"
#include "code/screens/ItemCard.h"
#include "code/screens/KnightCard.h"
#include "code/screens/Player.h"
#include "code/screens/QuestsScreen.h"
#include "code/screens/ScreenKeys.h"
#include "math/Random.h"
#include "math/Transform2D.h"
#include "render/Font.h"
#include "render/Texture.h"
#include "support/DoubleRecorder.h"
#include "support/PictureFile.h"
#include "support/SpriteRecorder.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace
{

// The run library's slot map, which its double does not know.
const int kKnightGear[5][3] = {{0, 237, 242}, {2, 238, 243}, {4, 239, 244}, {5, 240, 245}, {1, 241, 246}};

// Stands in for GetEquipSlotForGorbType. It searches the table in order and falls back to
// GORBSLOT_NONE, so a type without a row, such as the sport armour, gets no slot from here.
int EquipSlotOf(int type)
{
    // Rows pair an item type with its slot. The five kids' weapons must agree with the first
    // column of kKnightGear: the hammer's 4 is also the weapon slot of the third row. The last two
    // rows lead to special targets rather than slots of the player.
    static const int kEquip[][2] = {{GORB_BAT, 0},         {GORB_SHIELD, 1},          {GORB_BOXING_GLOVES, 2},
                                    {GORB_HAMMER, 4},      {GORB_ANKH, 5},            {GORB_BOW, 6},
                                    {GORB_RING_OF_FIRE, 20}, {GORB_RING_OF_HEALTH, 22}, {GORB_HEART_CONTAINER, 192},
                                    {GORB_BAG_OF_CANDY, GORBSLOT_SELL_FOR_CANDY}, {GORB_HERB_BAG, GORBSLOT_HERB_BAG}};
    for (const auto& row : kEquip)
    {
        if (row[0] == type)
            return row[1];
    }
    return GORBSLOT_NONE;
}

// Holds a hub on a fresh board with a small armed party, plus the helpers that turn slots into
// screen points and run flights to their end.
class InventoryScreenTest : public ScreenFixture
{
protected:
    // The base fixture comes first because the board, the player and the doubles rest on it. The
    // party is written before a test opens the hub, so Open already finds kids to select and
    // weapons on them.
    void SetUp() override
    {
        ScreenFixture::SetUp();
        // The fixed seed goes in before the board is built, so the random draws made from gRandom
        // start from the same state in every test.
        RandomSeed(&gRandom, 11);
        mpBoard = MakeQuietBoard();
        mpHub = mpBoard->mInventoryScreen;
        // Knight types and gear kinds both count from one, hence the two subtractions: knight 1
        // with kind 2 reads row 0, column 1, which is slot 237. Neither number is range checked.
        DoubleAnswerWith<int, int, int>("KnightGetGorbSlotType",
                                        [](int knightType, int kind) { return kKnightGear[knightType - 1][kind - 1]; });
        // The reverse search through the same table: slot 243 sits in the second row, so the
        // answer is 2. Zero means that the slot belongs to no knight.
        DoubleAnswerWith<int, int>("KnightGetTypeFromSlotType", [](int slot) {
            for (int k = 0; k < 5; k++)
                for (int kind = 0; kind < 3; kind++)
                    if (kKnightGear[k][kind] == slot)
                        return k + 1;
            return 0;
        });
        DoubleAnswerWith<int, int>("GetEquipSlotForGorbType", EquipSlotOf);
        // One candy value for every item. The tests of the bag of candy count on it, both in the
        // card text and in the banked total.
        DoubleAnswer<int>("GorbGetCandyValue", 100);
        // A party of three, each with its weapon; the first two placed.
        Put(7, GORB_BAT_KID);
        Put(8, GORB_DAGGER_KID);
        Put(9, GORB_HAMMER_KID);
        // The worn weapons have power 10. Tests put weapons of the same type but another power
        // into the backpack, so that after an exchange the power tells which of the two lies
        // where.
        Put(0, GORB_BAT, 10);
        Put(2, GORB_BOXING_GLOVES, 10);
        Put(4, GORB_HAMMER, 10);
        mpPlayer->mTeamPlaced = 1;
        mpPlayer->mLevel = 3;
    }

    // Fills a slot of the player, not the hub's mItems entry. Passing GORB_NONE empties the slot.
    void Put(int slot, int type, int power = 0)
    {
        // Resets the whole item first, so a star, a stack count or affixes left from before are
        // gone. A test that wants one of them has to set it after calling Put.
        mpPlayer->mSlots[slot] = GorbItem{};
        mpPlayer->mSlots[slot].mGorbType = type;
        mpPlayer->mSlots[slot].mQuality = GORB_QUALITY_PLAIN;
        mpPlayer->mSlots[slot].mPower = power;
    }

    int TypeIn(int slot) const { return mpPlayer->mSlots[slot].mGorbType; }

    // The result follows the current tab. On the backpack tab slot 34 is centred at (664, 228),
    // but on the shop tab its rectangle is that of the backpack's tab button and the centre
    // becomes (505, 44). Ask for the point after the tab is set, not before.
    Vec2 Centre(int slot)
    {
        RectF r = mpHub->GetSlotRect(slot);
        return Vec2{(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2};
    }

    static Vec2 TabCentre(int tab)
    {
        RectF r = GetTabRect(tab);
        return Vec2{(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2};
    }

    // Returns the hit test's two numbers as one vector, the kind of thing under the point and then
    // its detail, so that a failed comparison prints both.
    std::vector<int> Hover(Vec2 point)
    {
        int32_t hover[2];
        mpHub->HitTest(point, hover);
        return {hover[0], hover[1]};
    }

    // Runs the flights alone, without the rest of the hub's update. What the update does after a
    // landing, such as opening the next chest dialog, therefore does not happen here; tests that
    // need it loop over UpdateAt or Step.
    void LandAll()
    {
        // The longest flight takes 40 frames, so 100 frames land anything already in the air, with
        // room to spare.
        for (int frame = 0; frame < 100; frame++)
            mpHub->AdvanceFlyingItems();
    }

    // Looks at the hub's whole item array, so it also sees flights that start from a slot the test
    // did not touch.
    bool AnyFlying() const
    {
        for (const InventoryItem& item : mpHub->mItems)
        {
            if (item.mIsFlying)
                return true;
        }
        return false;
    }

    // Both pointers are borrowed. The hub is reached through the board, so it must not be used
    // once the board is gone.
    Board* mpBoard = nullptr;
    InventoryScreen* mpHub = nullptr;
};

// The tab is part of the case because the same slot can have different rectangles on different
// tabs.
struct RectCase
{
    const char* label;
    int tab;
    int slot;
    RectF expected;
};

TEST_F(InventoryScreenTest, SlotRectanglesFollowTheLayout)
{
    mpHub->Open();
    // The numbers show the grids. Backpack slots are 79 apart, four to a row and twelve to a page:
    // slot 40 is index 6, so row 1, column 2, at 625 + 2 * 79 = 783. Slot 47 is index 13, which
    // lands at index 1 of its own page. Shop slots are 95 apart. Away from its tab, a backpack,
    // shop or bench slot takes the rectangle of that tab's button, and the tavern moves the
    // formation and the card's gear right by 440.
    const RectCase cases[] = {
        {"first backpack slot", TAB_BACKPACK, 34, {625, 189, 703, 267}},
        {"backpack, second row", TAB_BACKPACK, 40, {783, 268, 861, 346}},
        {"backpack, second page", TAB_BACKPACK, 47, {704, 189, 782, 267}},
        {"backpack on another tab", TAB_SHOP, 34, {365, 14, 645, 74}},
        {"first shop slot", TAB_SHOP, 215, {597, 159, 675, 237}},
        {"shop, second row", TAB_SHOP, 220, {692, 254, 770, 332}},
        {"shop on another tab", TAB_BACKPACK, 215, {644, 14, 924, 74}},
        {"front of the formation", TAB_BACKPACK, 11, {56, 130, 132, 239}},
        {"fourth of the formation", TAB_BACKPACK, 7, {143, 250, 219, 359}},
        {"team in the tavern", TAB_TAVERN, 7, {583, 250, 659, 359}},
        {"bench in the tavern", TAB_TAVERN, 234, {187, 335, 263, 444}},
        {"bench elsewhere", TAB_BACKPACK, 229, {85, 14, 365, 74}},
        {"recipe", TAB_BACKPACK, 194, {583, 239, 661, 317}},
        {"health bonus", TAB_BACKPACK, 13, {110, 81, 178, 149}},
        {"potion slot", TAB_BACKPACK, 26, {289.5f, 194.25f, 310.5f, 225.75f}},
        {"third scroll", TAB_BACKPACK, 30, {275, 111, 343, 179}},
        {"row of 162", TAB_BACKPACK, 170, {91, 496, 159, 564}},
        {"row of 184", TAB_BACKPACK, 190, {493, 218, 561, 286}},
        {"new kid", TAB_BACKPACK, 214, {366, 231, 434, 299}},
        {"candy bank", TAB_BACKPACK, GORBSLOT_SELL_FOR_CANDY, {-14, 686, 54, 754}},
        {"a weapon on the card", TAB_BACKPACK, 0, {291, 357, 351, 417}},
        {"an armour on the card", TAB_BACKPACK, 237, {369, 357, 429, 417}},
        {"third gear in the tavern", TAB_TAVERN, 242, {887, 357, 947, 417}},
    };
    for (const RectCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        // Writing the field changes the layout without the other effects of SetTab, such as
        // dropping a selection.
        mpHub->mCurrentTab = c.tab;
        RectF r = mpHub->GetSlotRect(c.slot);
        EXPECT_EQ(r.x0, c.expected.x0);
        EXPECT_EQ(r.y0, c.expected.y0);
        EXPECT_EQ(r.x1, c.expected.x1);
        EXPECT_EQ(r.y1, c.expected.y1);
    }
}

TEST_F(InventoryScreenTest, ItemsInSlotsWithoutAPlaceStayUnplacedAndUnshown)
{
    for (int slot : {3, 6, 14, 22, 24, 227, 228})
        Put(slot, GORB_BOW);
    // A placed item beside the unplaced ones: it proves that Open does set positions, so the zeros
    // checked below are not just untouched memory of a hub that places nothing.
    Put(34, GORB_BOW);
    mpHub->Open();
    for (int slot : {3, 6, 14, 22, 24, 227, 228})
    {
        SCOPED_TRACE(slot);
        EXPECT_FALSE(InvSlotHasRect(slot));
        EXPECT_EQ(mpHub->mItems[slot].mPos, (Vec2{0.0f, 0.0f}));
        EXPECT_FALSE(mpHub->IsSlotShown(slot));
    }
    EXPECT_EQ(mpHub->mItems[34].mPos, Centre(34));
    // A frame of flight work must not move an unplaced item either, since it has no rectangle to
    // be sent to.
    mpHub->AdvanceFlyingItems();
    EXPECT_EQ(mpHub->mItems[6].mPos, (Vec2{0.0f, 0.0f}));
}

TEST_F(InventoryScreenTest, TheHitTestTakesTheFirstRuleThatApplies)
{
    Put(34, GORB_BOW);
    Put(36, GORB_BOW);
    Put(60, GORB_BOW);   // a second page
    mpHub->Open();
    EXPECT_EQ(mpHub->mSelectedKnightSlot, 7);
    // Slot 60 is index 26 of the backpack, and with twelve slots to a page 26 / 12 gives page
    // index 2, hence three pages.
    EXPECT_EQ(mpHub->mBackpackPageCount, 3);
    struct Case
    {
        const char* label;
        Vec2 point;
        std::vector<int> expected;
    };
    // The points were picked where several areas are near or overlap: the weapon lies on the kid's
    // card, so its slot has to win over the card, and the spot beside it has to give the card.
    const Case cases[] = {
        {"a backpack item", Centre(34), {INV_HOVER_SLOT, 34}},
        {"an empty backpack slot", Centre(35), {INV_HOVER_NONE, 0}},
        {"a kid", Centre(8), {INV_HOVER_KNIGHT, 8}},
        {"the selected kid's weapon on the card", Centre(0), {INV_HOVER_SLOT, 0}},
        {"the card around its gear", Vec2{300.0f, 150.0f}, {INV_HOVER_CARD, INV_CARD_KNIGHT}},
        {"the shop's tab", Vec2{700.0f, 40.0f}, {INV_HOVER_TAB, TAB_SHOP}},
        {"the next page", Vec2{850.0f, 150.0f}, {INV_HOVER_PAGE_RIGHT, 0}},
        {"the first page has no way back", Vec2{710.0f, 150.0f}, {INV_HOVER_NONE, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Hover(c.point), c.expected);
    }
    // From here the states pile up and none is cleared. The same point gives the flipped card,
    // then nothing while the chest dialog is up, then the button, which shows the order in which
    // the rules are asked.
    mpHub->mCharSheetState = CHARSHEET_FLIPPED;
    EXPECT_EQ(Hover(Centre(34)), (std::vector<int>{INV_HOVER_FLIPPED_CARD, 0}));
    mpHub->mChestState = 3;
    EXPECT_EQ(Hover(Centre(34)), (std::vector<int>{INV_HOVER_NONE, 0}));
    mpHub->mEquipButton.mHidden = false;
    // No update runs between these lines to work out the button's hover, so the test sets it along
    // with the visibility.
    mpHub->mEquipButton.mHover = true;
    EXPECT_EQ(Hover(Centre(34)), (std::vector<int>{INV_HOVER_BUTTON, 0}));
}

TEST_F(InventoryScreenTest, APressDragsOnlyOnceTheCursorMovesMoreThanSevenPixels)
{
    Put(34, GORB_BOW);
    mpHub->Open();
    Vec2 press = Centre(34);
    mpHub->LeftMouseDown(press);
    EXPECT_EQ(mpHub->mSelectedInventorySlot, 34);
    // Exactly seven pixels is still a click: the distance has to be greater than the limit, not
    // equal to it.
    mpHub->UpdateAt(press + Vec2{7.0f, 0.0f});
    EXPECT_EQ(mpHub->mDraggedSlot, -1);
    mpHub->LeftMouseUp(press + Vec2{7.0f, 0.0f});
    EXPECT_EQ(mpHub->mPressedSlot, -1);
    EXPECT_EQ(mpHub->mSelectedInventorySlot, 34);

    mpHub->LeftMouseDown(press);
    // Neither axis moves more than six pixels here, yet the distance is the root of 25 + 36, about
    // 7.8. A check of each axis by itself would miss this drag.
    mpHub->UpdateAt(press + Vec2{5.0f, 6.0f});
    EXPECT_EQ(mpHub->mDraggedSlot, 34);
    EXPECT_EQ(mpHub->mItems[34].mPos, (press + Vec2{5.0f, 6.0f}));
}

TEST_F(InventoryScreenTest, TwoPressesUpToFortyNineFramesApartEquip)
{
    for (int apart : {49, 50})
    {
        SCOPED_TRACE(apart);
        // The slots are filled anew in both rounds, because the first round exchanges the two bats
        // and the second needs the starting powers again.
        Put(0, GORB_BAT, 10);
        Put(34, GORB_BAT, 30);
        mpHub->Open();
        // The frame counter is set by hand so that the gap between the presses is exactly the
        // number under test: frames 100 and 149 equip, 100 and 150 do not.
        mpHub->mFrame = 100;
        mpHub->LeftMouseDown(Centre(34));
        mpHub->mFrame += apart;
        mpHub->LeftMouseDown(Centre(34));
        EXPECT_EQ(AnyFlying(), apart == 49);
        LandAll();
        // Both slots hold a bat whatever happens, so the comparison goes by power.
        EXPECT_EQ(mpPlayer->mSlots[0].mPower, apart == 49 ? 30 : 10);
        EXPECT_EQ(mpPlayer->mSlots[34].mPower, apart == 49 ? 10 : 30);
    }
}

TEST_F(InventoryScreenTest, AnEquipExchangeLandsBothItems)
{
    Put(34, GORB_BAT, 30);
    Put(35, GORB_SPORT_ARMOR, 7);
    mpHub->Open();
    mpHub->LeftMouseDown(Centre(34));
    mpHub->EquipButtonClicked();
    // An exchange is two flights at once. Each item is marked as swapping and aims at the slot the
    // other came from, and the player's slots are compared after both have landed.
    EXPECT_TRUE(mpHub->mItems[34].mSwapping && mpHub->mItems[0].mSwapping);
    EXPECT_EQ(mpHub->mItems[34].mFlyTargetSlot, 0);
    EXPECT_EQ(mpHub->mItems[0].mFlyTargetSlot, 34);
    LandAll();
    EXPECT_FALSE(AnyFlying());
    EXPECT_EQ(mpPlayer->mSlots[0].mPower, 30);
    EXPECT_EQ(mpPlayer->mSlots[34].mPower, 10);
    EXPECT_EQ(mpHub->mItems[34].mPos, Centre(34));

    // Armour goes to the kid's armour slot, into an empty one without an exchange.
    mpHub->LeftMouseDown(Centre(35));
    // The bat kid is selected, and his second gear slot is 237. It is empty, so a single flight is
    // enough and slot 35 is left bare. The selection moves along with the item to its new slot.
    mpHub->EquipButtonClicked();
    LandAll();
    EXPECT_EQ(TypeIn(237), GORB_SPORT_ARMOR);
    EXPECT_EQ(TypeIn(35), GORB_NONE);
    EXPECT_EQ(mpHub->mSelectedInventorySlot, 237);
}

TEST_F(InventoryScreenTest, FlightsTakeTheirTimeByDistance)
{
    struct Case
    {
        float distance;
        int frames;
    };
    // Up to a distance of 10 a flight takes 5 frames and from 400 on it takes 40. In between the
    // time rises fast and then levels off: 107.5 is a quarter of the way and 205 half of it, and
    // the results agree with 5 + 35 * (1 - (1 - t)^2), which gives 20.3 and 31.25 before the
    // fraction is cut.
    const Case cases[] = {{0.0f, 5}, {10.0f, 5}, {107.5f, 20}, {205.0f, 31}, {400.0f, 40}, {900.0f, 40}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.distance);
        EXPECT_EQ(InvFlightFrames(c.distance), c.frames);
    }
    // A backpack item on another page flies toward the page's corner.
    Put(34, GORB_BOW);
    mpHub->Open();
    InventoryItem* pItem = &mpHub->mItems[34];
    // Slot 50 is index 16, on the second page, while the hub shows the first. The flight therefore
    // needs another target than the slot's rectangle, but the item still has to end in slot 50.
    mpHub->FlyItem(pItem, 50);
    EXPECT_EQ(pItem->mFlyTo, (Vec2{750.0f, 40.0f}));
    LandAll();
    EXPECT_EQ(TypeIn(50), GORB_BOW);
}

TEST_F(InventoryScreenTest, ATabChangeWithABenchKidSelectedOpensTheFirstTeamKid)
{
    Put(229, GORB_SHIELD_KID);
    mpHub->Open();
    mpHub->LeftMouseDown(TabCentre(TAB_TAVERN));
    EXPECT_EQ(mpHub->mCurrentTab, TAB_TAVERN);
    // Changing the tab starts the card's opening animation, and no frames run here to finish it.
    // The state is put to rest by hand before the next press.
    mpHub->mCharSheetState = CHARSHEET_NORMAL;
    // The bench kid's centre is taken now that the tavern is open. On another tab the same call
    // would give the tavern's tab button.
    mpHub->LeftMouseDown(Centre(229));
    EXPECT_EQ(mpHub->mSelectedKnightSlot, 229);
    mpHub->mCharSheetState = CHARSHEET_NORMAL;
    mpHub->LeftMouseDown(TabCentre(TAB_BACKPACK));
    EXPECT_EQ(mpHub->mCurrentTab, TAB_BACKPACK);
    EXPECT_EQ(mpHub->mSelectedKnightSlot, 7);
    EXPECT_EQ(mpHub->mCharSheetState, CHARSHEET_OPENING);
    EXPECT_EQ(mpHub->mCharSheetFlipTarget, INV_CARD_KNIGHT);
    // The timer is still at its full length because no update has run since the press that started
    // the animation.
    EXPECT_EQ(mpHub->mCharSheetTimer, INV_CARD_OPEN_FRAMES);
}

// The tavern's kid cards stand where the selected item's card would: a backpack selection ends
// there, the selected kid's own gear stays selected.
TEST_F(InventoryScreenTest, TheTavernDropsAnItemSelectionItDoesNotShow)
{
    // Starts with a backpack item selected and walks through the tabs, then repeats the last
    // change with a piece of gear from the kid's own card.
    Put(34, GORB_BAT);
    mpHub->Open();
    mpHub->SelectSlot(34);
    ASSERT_NE(mpHub->GetSelectedNonCharsheetItem(), nullptr);
    mpHub->SetTab(TAB_SHOP);
    EXPECT_EQ(mpHub->mSelectedInventorySlot, 34) << "the shop leaves room for the card";
    mpHub->SetTab(TAB_TAVERN);
    EXPECT_EQ(mpHub->mSelectedInventorySlot, GORBSLOT_NONE);
    EXPECT_EQ(mpHub->GetSelectedNonCharsheetItem(), nullptr);

    mpHub->SetTab(TAB_BACKPACK);
    // The slot is looked up from the selected kid rather than written as a number, so the check
    // holds for whichever kid Open selects.
    int gear = KnightGetGorbSlotType(mpHub->GetSelectedKnightType(), GORB_SLOT_KIND_WEAPON);
    mpHub->SelectSlot(gear);
    mpHub->SetTab(TAB_TAVERN);
    EXPECT_EQ(mpHub->mSelectedInventorySlot, gear);
}

TEST_F(InventoryScreenTest, KidCardsDropOnlyWhereThePartyAllowsIt)
{
    Put(229, GORB_SHIELD_KID);
    mpHub->Open();
    mpHub->mCurrentTab = TAB_TAVERN;
    struct Case
    {
        const char* label;
        int dragged;
        int target;
        bool valid;
    };
    const Case cases[] = {
        {"team to team", 7, 8, true},
        {"to the front row", 7, 11, false},
        {"to slot 10", 7, 10, false},
        {"bench to team", 229, 9, true},
        {"team to bench", 7, 230, true},
        {"to an item slot", 7, 34, false},
        {"onto itself", 7, 7, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // The check needs no real drag: it reads the dragged slot, so setting the field is enough
        // and the hub is not disturbed by flights between cases.
        mpHub->mDraggedSlot = c.dragged;
        EXPECT_EQ(mpHub->IsValidDropTarget(c.target), c.valid);
    }
    // The only kid in the team stays in it.
    Put(8, GORB_NONE);
    // With slots 8 and 9 empty, slot 7 holds the last kid of the team. The party is changed after
    // Open, so the drop check has to look at the present slots and not at a count taken earlier.
    Put(9, GORB_NONE);
    mpHub->mDraggedSlot = 7;
    EXPECT_FALSE(mpHub->IsValidDropTarget(230));
    // The bench slot 229 holds the shield kid, so an exchange would still leave one kid in the
    // team. The drop is refused all the same; a move within the team, to the empty slot 8, is
    // allowed.
    EXPECT_FALSE(mpHub->IsValidDropTarget(229));
    EXPECT_TRUE(mpHub->IsValidDropTarget(8));
}

TEST_F(InventoryScreenTest, DroppingAKidOnATeamSlotSwapsThem)
{
    mpHub->Open();
    mpHub->LeftMouseDown(Centre(7));
    mpHub->mCharSheetState = CHARSHEET_NORMAL;
    mpHub->UpdateAt(Centre(7) + Vec2{30.0f, 0.0f});
    ASSERT_EQ(mpHub->mDraggedSlot, 7);
    // Cleared just before the drop, so that the 1 checked below can have come from nowhere but the
    // drop.
    mpPlayer->mTeamPlaced = 0;
    mpHub->LeftMouseUp(Centre(8));
    EXPECT_EQ(TypeIn(7), GORB_DAGGER_KID);
    EXPECT_EQ(TypeIn(8), GORB_BAT_KID);
    EXPECT_EQ(mpHub->mSelectedKnightSlot, 8);
    EXPECT_EQ(mpPlayer->mTeamPlaced, 1);
    // Unlike an item exchange, the kids change places in the player's slots at once, before
    // anything lands. The flight is just for show: the displaced kid already belongs to slot 7 and
    // flies to it.
    EXPECT_EQ(mpHub->mItems[7].mFlyTargetSlot, 7);
    EXPECT_TRUE(mpHub->mItems[7].mIsFlying);
}

TEST_F(InventoryScreenTest, ItemDropsSellEquipOrFlyBack)
{
    Put(34, GORB_BAT, 30);
    Put(35, GORB_HAMMER, 20);
    mpHub->Open();
    struct Case
    {
        const char* label;
        int source;
        Vec2 drop;
        int candy;                  // added once landed
        std::vector<int> slots;     // checked after landing
        std::vector<int> types;
    };
    // The cases run in this order on one hub. The second exchanges the two bats, so the third
    // picks up the weaker one, which has to return to slot 34.
    const Case cases[] = {
        {"onto the candy bank", 35, Vec2{20.0f, 720.0f}, 5, {35}, {GORB_NONE}},
        {"onto the selected kid's card", 34, Vec2{300.0f, 150.0f}, 0, {0, 34}, {GORB_BAT, GORB_BAT}},
        {"onto nothing", 34, Vec2{500.0f, 600.0f}, 0, {34}, {GORB_BAT}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        int candy = mpPlayer->mCandy;
        // Two cases press on slot 34. Moving the counter on by 60 frames keeps the second press
        // from counting as the other half of a double press, which reaches up to 49 frames.
        mpHub->mFrame += 60;
        mpHub->mCharSheetState = CHARSHEET_NORMAL;
        mpHub->LeftMouseDown(Centre(c.source));
        // Set to rest again after the press, so that an animation it may have started does not
        // stand in the way of the drag.
        mpHub->mCharSheetState = CHARSHEET_NORMAL;
        mpHub->UpdateAt(c.drop);
        mpHub->LeftMouseUp(c.drop);
        LandAll();
        EXPECT_EQ(mpPlayer->mCandy - candy, c.candy);
        for (size_t i = 0; i < c.slots.size(); i++)
            EXPECT_EQ(TypeIn(c.slots[i]), c.types[i]) << "slot " << c.slots[i];
    }
    // Both slots hold a bat before and after, so the types checked in the loop cannot tell whether
    // the exchange took place. The powers can.
    EXPECT_EQ(mpPlayer->mSlots[0].mPower, 30);
    EXPECT_EQ(mpPlayer->mSlots[34].mPower, 10);
}

TEST_F(InventoryScreenTest, TheLastWeaponIsNeitherSoldNorDroppedOnTheBank)
{
    // Takes the worn bat away, so that the one in slot 34 is the last bat the player has.
    Put(0, GORB_NONE);
    Put(34, GORB_BAT, 30);
    mpHub->Open();
    mpHub->mDraggedSlot = 34;
    EXPECT_FALSE(mpHub->IsValidDropTarget(GORBSLOT_SELL_FOR_CANDY));
    // The made-up drag is ended before the real press, as the rest of the test goes through the
    // sell button.
    mpHub->mDraggedSlot = -1;
    mpHub->LeftMouseDown(Centre(34));
    mpHub->RightSellButtonClicked();
    EXPECT_TRUE(mpBoard->mGameDialog->mVisible);
    EXPECT_STREQ(mpBoard->mGameDialog->mTitle.CStr(), "Hold on!");
    EXPECT_FALSE(AnyFlying());
}

TEST_F(InventoryScreenTest, SellAllKeepsOneOfEachWeaponType)
{
    // Two bats, none worn: each alone is not the last, but selling both would leave none.
    Put(0, GORB_NONE);
    Put(34, GORB_BAT, 1);
    Put(35, GORB_BAT, 2);
    Put(36, GORB_SPORT_ARMOR, 3);
    Put(37, GORB_BOW, 4);
    // The star is set after Put, which would have cleared it. It is what keeps the bow from being
    // sold with the rest.
    mpPlayer->mSlots[37].mStarred = 1;
    mpHub->Open();
    ASSERT_TRUE(mpHub->CanSellAll());
    mpHub->SellAll();
    LandAll();
    EXPECT_EQ(TypeIn(34), GORB_NONE);
    // The slots are sold in order and the remaining weapons counted as it goes: the bat in 34 may
    // go while 35 still holds another, and then 35 has become the last one and stays.
    EXPECT_EQ(TypeIn(35), GORB_BAT);
    EXPECT_EQ(TypeIn(36), GORB_NONE);
    EXPECT_EQ(TypeIn(37), GORB_BOW);
    // Two items were sold, a bat and the armour, for 5 candy apiece.
    EXPECT_EQ(mpPlayer->mCandy, 10);
}

TEST_F(InventoryScreenTest, SpaceStartsOnlyAnArmedPlacedTeam)
{
    mpHub->Open();
    // Slot 2 is the weapon slot of the dagger kid in the party. Without a weapon there the key is
    // still consumed, which is the true result, but the hub stays open.
    Put(2, GORB_NONE);
    EXPECT_TRUE(mpHub->HandleInput(TestChar(' ')));
    EXPECT_TRUE(mpHub->mVisible);
    Put(2, GORB_BOXING_GLOVES, 10);
    mpHub->StartAdventure();
    EXPECT_FALSE(mpHub->mVisible);
}

TEST_F(InventoryScreenTest, TheDeveloperLevelKeyStopsAtOne)
{
    mGameApp.debug = true;
    mpHub->Open();
    mpPlayer->mLevel = 2;
    // Starting from level 2 the first press reaches 1 and the other two have to leave it there.
    for (int i = 0; i < 3; i++)
        mpHub->HandleInput(TestChar('L'));
    EXPECT_EQ(mpPlayer->mLevel, 1);
    // More presses than needed to get from 1 to the top, so that the upper end is tested as a
    // limit too.
    for (int i = 0; i < 12; i++)
        mpHub->HandleInput(TestChar('l'));
    EXPECT_EQ(mpPlayer->mLevel, PLAYER_MAX_LEVEL);
}

TEST_F(InventoryScreenTest, HeartContainersCostMoreEachTimeAndADoubleClickBuysNoSeventh)
{
    // The fields in order are the item type, its shop slot, the base price, two numbers these
    // tests leave at 1 and 0, and the times it was bought. The slot must also hold the item, which
    // is why Put follows.
    mpPlayer->mShopItems[0] = ShopItem{GORB_HEART_CONTAINER, 215, 100, 1, 0, 0};
    mpPlayer->mNumShopItems = 1;
    Put(215, GORB_HEART_CONTAINER);
    mpPlayer->mCandy = 100000;
    mpPlayer->mHeartContainers = 3;
    mpHub->Open();
    mpHub->mCurrentTab = TAB_SHOP;
    std::vector<int> prices;
    for (int press = 0; press < 8; press++)
    {
        int candy = mpPlayer->mCandy;
        // A round is two presses ten frames apart, which make one double press. The next round
        // begins ten frames later again, so the list of prices also shows that a press after a
        // purchase does not pair with the one before it and buy once more.
        mpHub->mFrame += 10;
        mpHub->LeftMouseDown(Centre(215));
        mpHub->mFrame += 10;
        mpHub->LeftMouseDown(Centre(215));
        prices.push_back(candy - mpPlayer->mCandy);
    }
    // The price grows by 50 with each purchase. After six, from 3 hearts to 9, the entry is out of
    // stock and the last two rounds cost nothing, although candy is left.
    EXPECT_EQ(prices, (std::vector<int>{100, 150, 200, 250, 300, 350, 0, 0}));
    EXPECT_EQ(mpPlayer->mHeartContainers, 9);
    EXPECT_EQ(mpPlayer->mShopItems[0].mTimesBought, 6);
    EXPECT_FALSE(ShopItemInStock(&mpHub->mItems[215]));
}

TEST_F(InventoryScreenTest, ARingBoughtWithAFullBackpackIsRefusedAndNotPaidFor)
{
    mpPlayer->mShopItems[0] = ShopItem{GORB_RING_OF_HEALTH, 216, 50, 1, 0, 0};
    mpPlayer->mNumShopItems = 1;
    Put(216, GORB_RING_OF_HEALTH);
    // Both ends are included, so no slot of the backpack is free for the ring.
    for (int slot = PLAYER_SLOT_BAG_FIRST; slot <= PLAYER_SLOT_BAG_LAST; slot++)
        Put(slot, GORB_BOW);
    mpPlayer->mCandy = 80;
    mpHub->Open();
    mpHub->mCurrentTab = TAB_SHOP;
    mpHub->LeftMouseDown(Centre(216));
    mpHub->BuyButtonClicked();
    // The refusal has to come before the payment: neither the candy nor the purchase count may
    // have changed when the dialog appears.
    EXPECT_EQ(mpPlayer->mCandy, 80);
    EXPECT_EQ(mpPlayer->mShopItems[0].mTimesBought, 0);
    EXPECT_TRUE(mpBoard->mGameDialog->mVisible);

    // Freeing one slot far from the start shows that the search for a place covers the backpack
    // beyond the first page. The dialog is closed before the second try.
    Put(100, GORB_NONE);
    mpBoard->mGameDialog->GameDialogClose();
    mpHub->BuyButtonClicked();
    EXPECT_EQ(mpPlayer->mCandy, 30);
    EXPECT_EQ(TypeIn(100), GORB_RING_OF_HEALTH);
}

// ---- Drawing ----

// Glyph quads of drawn text, by colour.
std::vector<ColorRgbaI> gGlyphColors;

// The functions of the sink capture nothing, so they can record into a global and not into a
// fixture. A glyph quad adds its colour once, which lets tests count letters by style. Inline
// images are ignored.
const FontDrawSink kGlyphSink = {
    [](const Vec2*, const Vec2*, SpriteColor color, XAsset*) { gGlyphColors.push_back(color.mColorNormal); },
    [](XAsset*, const Mat3&, float, float, float, SpriteColor) {},
};

// A file of the repository's content, by its path there.
std::string ShippedFile(const char* path)
{
    // Climbs three folders up from the test data folder to the root of the repository and appends
    // the path, so these pictures come from the shipped content and not from a copy made for the
    // tests.
    return (std::filesystem::path(TEST_DATA_DIR).parent_path().parent_path().parent_path() / path).string();
}

struct IconCall
{
    int mType;
    Vec2 mPosition;
    ColorRgbaI mColor;
};

// Adds recording to the hub's fixture. Quads go to mSprites, item icons to mIcons and letters to
// gGlyphColors, and each can be looked at separately for the last drawn frame.
class InventoryDrawTest : public InventoryScreenTest
{
protected:
    void SetUp() override
    {
        InventoryScreenTest::SetUp();
        mSprites.Start();
        // Item icons are caught here and nothing is drawn for them, so they never appear among the
        // quads. A test that looks for an item has to search mIcons.
        DoubleAnswerWith<void, const GorbItem*, const Mat3*, const Transform2D*, SpriteColor>(
            "DrawGorbItemTransformColor",
            [this](const GorbItem* pItem, const Mat3*, const Transform2D* pPlacement, SpriteColor color) {
                mIcons.push_back(IconCall{pItem->mGorbType, pPlacement->position, color.mColorNormal});
            });
        gGlyphColors.clear();
        FontSetDrawSink(&kGlyphSink);
    }

    void TearDown() override
    {
        // The font code keeps the sink between tests, so it has to be taken out; otherwise a later
        // test's letters would go on being recorded here.
        FontSetDrawSink(nullptr);
        InventoryScreenTest::TearDown();
        mSprites.Stop();
    }

    // Clears the earlier icons and glyphs before drawing, so the counts belong to one frame. It
    // draws without an update, which means that hover and animation states appear just as the test
    // left them.
    std::vector<KitQuad> Frame()
    {
        mIcons.clear();
        gGlyphColors.clear();
        return mSprites.Draw([&] { mpHub->Draw(); });
    }

    // Keeps the drawing order, so the index in the result can be used to tell repeated pictures
    // apart, as the shop test does.
    static std::vector<KitQuad> Of(const std::vector<KitQuad>& quads, XAsset* pTexture)
    {
        std::vector<KitQuad> out;
        std::copy_if(quads.begin(), quads.end(), std::back_inserter(out),
                     [pTexture](const KitQuad& quad) { return quad.mpTexture == pTexture; });
        return out;
    }

    // Gives the first quad with this texture, or -1 when the frame has none. A larger index means
    // drawn later and so lying on top.
    static int IndexOf(const std::vector<KitQuad>& quads, XAsset* pTexture)
    {
        for (size_t i = 0; i < quads.size(); i++)
        {
            if (quads[i].mpTexture == pTexture)
                return (int)i;
        }
        return -1;
    }

    // Points 0 and 3 are opposite corners of the quad, so their mean is the middle.
    static Vec2 QuadCentre(const KitQuad& quad) { return (quad.mPoints[0] + quad.mPoints[3]) * 0.5f; }

    // Adds an entry behind those already in the shop and puts the item into its slot. The two
    // belong together, as the entry holds price and count while the slot holds what is shown.
    void Shop(int type, int slot, int price, int timesBought)
    {
        mpPlayer->mShopItems[mpPlayer->mNumShopItems++] = ShopItem{type, slot, price, 1, 0, timesBought};
        Put(slot, type);
    }

    // Compares all four channels, so letters of the same tint but another alpha are not counted.
    int GlyphsOf(ColorRgbaI color) const
    {
        return (int)std::count_if(gGlyphColors.begin(), gGlyphColors.end(), [color](ColorRgbaI c) {
            return c.r == color.r && c.g == color.g && c.b == color.b && c.a == color.a;
        });
    }

    SpriteRecorder mSprites;
    std::vector<IconCall> mIcons;
};

TEST_F(InventoryDrawTest, ThePagerShowsOnlyWithASecondPage)
{
    Put(34, GORB_BOW);
    mpHub->Open();
    std::vector<KitQuad> one = Frame();
    EXPECT_EQ(Of(one, gTex_inventory_arrow_left).size(), 0u);
    EXPECT_EQ(Of(one, gTex_inventory_arrow_right).size(), 0u);
    EXPECT_EQ(Of(one, gTex_inventory_backpack).size(), 1u);

    // One page further at the same position. The hub is opened again because the pages are counted
    // when it opens.
    Put(34 + INV_BACKPACK_PAGE_SLOTS, GORB_BOW);
    mpHub->Open();
    // Set by hand, since drawing does not work out what lies under the pointer.
    mpHub->mHover[0] = INV_HOVER_PAGE_RIGHT;
    std::vector<KitQuad> two = Frame();
    ASSERT_EQ(Of(two, gTex_inventory_arrow_left).size(), 1u);
    EXPECT_EQ(Of(two, gTex_inventory_arrow_right_over).size(), 1u) << "the hovered arrow";
    const Vec2 leftArrow = {691.0f, 129.0f};
    EXPECT_EQ(Of(two, gTex_inventory_arrow_left)[0].mPoints[0], leftArrow);
}

// The sum of the channels' differences.
int ColorDistance(ColorRgbaI a, ColorRgbaI b)
{
    // Zero for equal colours and 1020 at most. The tests take a distance above 2 as not the same
    // paper and one above 30 as a clearly different area.
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) + std::abs(a.a - b.a);
}

// The backpack's picture, read where the hub draws it, and the colour of its paper just above and
// left of the first slot.
struct BackpackPicture
{
    // Takes the corner where the hub drew the picture. Read must succeed before a pixel is asked
    // for.
    explicit BackpackPicture(Vec2 at) : mOrigin(at) {}

    // Turns a screen position into a pixel of the picture by taking off the corner. One pixel of
    // the picture counts as one pixel on the screen, and fractions are cut.
    ColorRgbaI At(float x, float y) const { return mPicture.At((int)(x - mOrigin.x), (int)(y - mOrigin.y)); }
    ColorRgbaI Paper(InventoryScreen* pHub) const
    {
        const RectF first = pHub->GetSlotRect(PLAYER_SLOT_BAG_FIRST);
        // For the first slot at (625, 189) this reads the screen point (623, 184).
        return At(first.x0 - 2.0f, first.y0 - 5.0f);
    }

    PictureFile mPicture{ShippedFile("res/inventory/backpack.png")};
    Vec2 mOrigin;
};

// The backpack's picture has a well under each slot of a page, and bare paper under "SELL ALL",
// which lies below the slots.
TEST_F(InventoryDrawTest, TheBackpackShowsAWellUnderEachSlotAndNoneUnderSellAll)
{
    // The hub is drawn once to learn where the backpack's picture lies, and from then on the test
    // reads the picture file itself. Moving the slots or the picture without the other makes it
    // fail.
    mpHub->Open();
    std::vector<KitQuad> backpack = Of(Frame(), gTex_inventory_backpack);
    ASSERT_EQ(backpack.size(), 1u);
    const BackpackPicture picture(backpack[0].mPoints[0]);
    ASSERT_TRUE(picture.mPicture.Read());
    const ColorRgbaI paper = picture.Paper(mpHub);
    // The first page is enough, since the slots of later pages take the same places.
    for (int slot = PLAYER_SLOT_BAG_FIRST; slot < PLAYER_SLOT_BAG_FIRST + INV_BACKPACK_PAGE_SLOTS; slot++)
    {
        const RectF r = mpHub->GetSlotRect(slot);
        SCOPED_TRACE(slot);
        // Six pixels inside two opposite corners: a well that is shifted or too small leaves one
        // of the two on bare paper.
        EXPECT_GT(ColorDistance(picture.At(r.x0 + 6.0f, r.y0 + 6.0f), paper), 30) << "no well under the slot's top left";
        EXPECT_GT(ColorDistance(picture.At(r.x1 - 6.0f, r.y1 - 6.0f), paper), 30) << "no well under the slot's bottom right";
    }
    const UIButton& sellAll = mpHub->mSellAllButton;
    int covered = 0;
    for (float y = sellAll.mPos.y; y < sellAll.mPos.y + sellAll.mDims.y; y++)
        for (float x = sellAll.mPos.x; x < sellAll.mPos.x + sellAll.mDims.x; x++)
            covered += ColorDistance(picture.At(x, y), paper) > 2;
    EXPECT_EQ(covered, 0) << "pixels of a well under SELL ALL";
}

// With a second page, each pixel the pager's arrows ink (read from their pictures, plain and
// hovered, where the hub draws them) and the eight around it lie on the backpack's bare paper,
// clear of the "Backpack" header band above them and of the wells below.
TEST_F(InventoryDrawTest, ThePagersArrowsLieOnBarePaper)
{
    // One item on each of two pages makes the pager appear. Nothing is hovered, so both arrows are
    // drawn with their plain pictures.
    Put(PLAYER_SLOT_BAG_FIRST, GORB_BOW);
    Put(PLAYER_SLOT_BAG_FIRST + INV_BACKPACK_PAGE_SLOTS, GORB_BOW);
    mpHub->Open();
    std::vector<KitQuad> quads = Frame();
    std::vector<KitQuad> backpack = Of(quads, gTex_inventory_backpack);
    ASSERT_EQ(backpack.size(), 1u);
    const BackpackPicture picture(backpack[0].mPoints[0]);
    ASSERT_TRUE(picture.mPicture.Read());
    const ColorRgbaI paper = picture.Paper(mpHub);
    const struct
    {
        // The plain texture finds the arrow's place in the frame. The hovered picture is then
        // checked at that same corner.
        XAsset* pDrawn;
        const char* files[2];
    } arrows[] = {{gTex_inventory_arrow_left, {"res/inventory/arrow_left.png", "res/inventory/arrow_left_over.png"}},
                  {gTex_inventory_arrow_right, {"res/inventory/arrow_right.png", "res/inventory/arrow_right_over.png"}}};
    for (const auto& arrow : arrows)
    {
        std::vector<KitQuad> drawn = Of(quads, arrow.pDrawn);
        ASSERT_EQ(drawn.size(), 1u);
        const Vec2 corner = drawn[0].mPoints[0];
        for (const char* file : arrow.files)
        {
            SCOPED_TRACE(file);
            PictureFile image(ShippedFile(file));
            ASSERT_TRUE(image.Read());
            int inked = 0, spoilt = 0;
            for (int y = 0; y < image.Height(); y++)
                for (int x = 0; x < image.Width(); x++)
                {
                    // Fully clear pixels of the arrow's picture do not count, so its empty border
                    // may lie over the band or a well.
                    if (image.At(x, y).a == 0)
                        continue;
                    inked++;
                    // The three by three square around an inked pixel. Neighbouring pixels share
                    // parts of it, so one bad spot is counted several times, which does not matter
                    // because the sum has to be zero.
                    for (int dy = -1; dy <= 1; dy++)
                        for (int dx = -1; dx <= 1; dx++)
                            spoilt += ColorDistance(picture.At(corner.x + (float)(x + dx), corner.y + (float)(y + dy)),
                                                    paper) > 2;
                }
            // Without this, an empty picture would have no inked pixels and pass with nothing
            // checked.
            EXPECT_GT(inked, 500) << "no arrow";
            EXPECT_EQ(spoilt, 0) << "pixels by the arrow that are not bare paper";
        }
    }
}

// The words of the hub's grey buttons stay on the button's face, clear of its frame: the frame's
// outline is read from the picture's middle row, the words' width from their font.
TEST_F(InventoryScreenTest, GreyButtonWordsFitInsideTheirFrame)
{
    // The widths below come from the font, so its description and picture have to be in place
    // before it is measured.
    for (const char* path : {"res/font/button15nooutline.font.xml", "res/font/button15-1.png"})
        CopyContent(path);
    PictureFile frame(ShippedFile("res/dialog/grey_button.png"));
    ASSERT_TRUE(frame.Read());
    const int middle = frame.Height() / 2;
    // The middle pixel of the picture is taken as the colour of the button's face, so the test
    // needs no colour of its own.
    const ColorRgbaI face = frame.At(frame.Width() / 2, middle);
    auto isFace = [&](ColorRgbaI c) { return c.r == face.r && c.g == face.g && c.b == face.b && c.a == face.a; };
    int inset = 0;
    // Walks in from the left edge until it meets the face colour, and the number of steps is the
    // thickness of the frame. Stopping at the middle keeps the loop from running out of the
    // picture.
    while (inset < frame.Width() / 2 && !isFace(frame.At(inset, middle)))
        inset++;
    ASSERT_GT(inset, 0) << "no outline";
    for (const UIButton* pButton : {&mpHub->mMenuButton, &mpHub->mOkButton, &mpHub->mSkipButton})
    {
        SCOPED_TRACE(pButton->mLabel.CStr());
        // The thickness was measured on this one picture, so it would mean nothing for a button
        // that uses another.
        ASSERT_EQ(pButton->mImageNormal, gTex_dialog_grey_button);
        float words = FontGetStringWidth(pButton->mLabelFont, pButton->mLabel.CStr());
        EXPECT_GT(words, 0.0f);
        // The frame takes its thickness off both sides: with 4 pixels of outline, a button 100
        // wide leaves 92 for the words.
        EXPECT_LE(words, pButton->mDims.x - 2.0f * (float)inset);
    }
}

// Where a letter or an inline picture landed on the screen. The flag tells the two apart in the
// shared list.
struct TextBox
{
    RectF mRect;
    bool mImage;
};

std::vector<TextBox> gTextBoxes;

// Glyph quads and inline images by where they land.
const FontDrawSink kTextBoxSink = {
    [](const Vec2* points, const Vec2*, SpriteColor, XAsset*) {
        // The smallest upright rectangle around the four corners. It grows from the first point,
        // so it is right in whatever order the corners come and also for a mirrored quad.
        RectF r = {points[0].x, points[0].y, points[0].x, points[0].y};
        for (int i = 1; i < 4; i++)
            r = RectF{std::min(r.x0, points[i].x), std::min(r.y0, points[i].y), std::max(r.x1, points[i].x),
                      std::max(r.y1, points[i].y)};
        gTextBoxes.push_back(TextBox{r, false});
    },
    [](XAsset* pImage, const Mat3& parent, float x, float y, float scale, SpriteColor) {
        // The size is the texture's own times the given scale, while the parent matrix places the
        // corner.
        Vec2 size = TextureGetSize(pImage) * scale;
        Vec2 at = Mat3TransformPoint2D(parent, Vec2{x, y});
        gTextBoxes.push_back(TextBox{RectF{at.x, at.y, at.x + size.x, at.y + size.y}, true});
    },
};

// Card backs with hearts and berries among their words: each small picture stands on its own
// line, beside its words, and lies over no letter of the line above or below.
TEST_F(InventoryDrawTest, PicturesInACardBacksTextLieOnTheirOwnLine)
{
    // Besides the two fonts, the small pictures themselves are needed, since the size of their
    // textures sets the boxes that are compared.
    for (const char* path : {"res/font/almanac.font.xml", "res/font/almanac-0.png", "res/font/franklin16.font.xml",
                             "res/font/franklin16-0.png", "res/ui/tooltip_health_one.png",
                             "res/ui/tooltip_mana_berry.png", "res/gohome/mini_coin.png"})
        CopyContent(path);
    DoubleAnswer<int>("KidActionGetManaCostByType", 3);
    // Takes the place of the sink from SetUp for the rest of the test. TearDown removes whichever
    // is set.
    FontSetDrawSink(&kTextBoxSink);
    for (int type : {GORB_HEALING_HEARTS, GORB_BAT, GORB_ANKH})
    {
        SCOPED_TRACE(type);
        Put(PLAYER_SLOT_BAG_FIRST, type);
        mpHub->Open();
        // The selected item's card turned over, as the hub shows it.
        mpHub->mCharSheetFlipTarget = INV_CARD_SELECTED_ITEM;
        mpHub->mCharSheetState = CHARSHEET_FLIPPED;
        const Mat3 card = FlipCardGetMatrix(INV_CARD_SELECTED_ITEM);
        gTextBoxes.clear();
        // Draws the back of the card and nothing else, so the boxes of other texts of the hub do
        // not get into the list.
        mSprites.Draw([&] { DrawItemCardBack(card, mpHub->GetItemInSlot(PLAYER_SLOT_BAG_FIRST)); });
        int images = 0;
        for (const TextBox& image : gTextBoxes)
        {
            if (!image.mImage)
                continue;
            images++;
            for (const TextBox& glyph : gTextBoxes)
            {
                if (glyph.mImage)
                    continue;
                // Glyph quads carry a pixel of border: a neighbour on the line may touch the picture.
                float across = std::min(image.mRect.x1, glyph.mRect.x1) - std::max(image.mRect.x0, glyph.mRect.x0);
                // Two boxes overlap when both lengths are positive; a gap gives a negative one.
                // With 2 pixels let through, a picture from 100 to 116 and a letter from 114.5 to
                // 124 share 1.5 and pass.
                float down = std::min(image.mRect.y1, glyph.mRect.y1) - std::max(image.mRect.y0, glyph.mRect.y0);
                EXPECT_FALSE(across > 2.0f && down > 2.0f)
                    << "a picture at (" << image.mRect.x0 << ", " << image.mRect.y0 << ") over a letter at ("
                    << glyph.mRect.x0 << ", " << glyph.mRect.y0 << ")";
            }
        }
        // A text without pictures would pass the loop above untested.
        EXPECT_GE(images, 1) << "no picture in the text";
    }
}

TEST_F(InventoryDrawTest, ShopEntriesShowTheirPriceSoldOutOrTooDear)
{
    // Prices are counted by the colour of their letters, and there are none to count unless the
    // font is loaded.
    CopyContent("res/font/manatee18.font.xml");
    CopyContent("res/font/manatee18-0.png");
    CopyContent("res/font/manatee18-1.png");
    Shop(GORB_HEART_CONTAINER, 215, 100, 6);     // bought the most times it may be
    Shop(GORB_HERB_BAG, 216, 500, 0);            // more than the player has
    Shop(GORB_HEALING_HEARTS, 217, 50, 2);       // bought twice, more to come
    Shop(GORB_WEAPON_POWERUPS, 218, 50, 9);      // a count past the strip (an edited file)
    // With 120 candy the herb bag at 500 is out of reach and the hearts are not. The other two
    // entries show no price, being sold out.
    mpPlayer->mCandy = 120;
    mpHub->Open();
    mpHub->SetTab(TAB_SHOP);
    std::vector<KitQuad> quads = Frame();

    std::vector<KitQuad> sold = Of(quads, gTex_shop_sold);
    // The entries in 215 and 218 are sold out, the second because its count of 9 is past the
    // highest that can be bought.
    ASSERT_EQ(sold.size(), 2u);
    EXPECT_EQ(QuadCentre(sold[0]), RectCenter(mpHub->GetSlotRect(215)));
    // The purchase strip: row 2 of 6 for two purchases, the last row for too many; none for
    // entries bought once at most.
    std::vector<KitQuad> strip = Of(quads, gTex_inventory_shop_purchase_count);
    // The strip appears on 215, 217 and 218, in that order, so index 1 is the entry bought twice.
    ASSERT_EQ(strip.size(), 3u);
    // Rows count from zero at the top: two purchases use row 1, which starts at 1/6 of the height.
    // The count of 9 is held at row 5, from 5/6 to 1, and does not run off the picture.
    EXPECT_FLOAT_EQ(strip[1].mUVs[0].y, 1.0f / 6.0f);
    const Vec2 stripAt = {mpHub->GetSlotRect(217).x0 - 1.0f, mpHub->GetSlotRect(217).y0 + 3.0f};
    EXPECT_EQ(strip[1].mPoints[0], stripAt);
    EXPECT_FLOAT_EQ(strip[2].mUVs[0].y, 5.0f / 6.0f);
    EXPECT_FLOAT_EQ(strip[2].mUVs[3].y, 1.0f);
    // Prices: one in the cantafford style, one in the cost style.
    EXPECT_EQ(Of(quads, gTex_inventory_mini_penny).size(), 2u);
    const ColorRgbaI cantAfford = {199, 0, 0, 255};
    const ColorRgbaI cost = {255, 204, 0, 255};
    int dear = GlyphsOf(cantAfford);
    int cheap = GlyphsOf(cost);
    EXPECT_GT(dear, 0);
    EXPECT_GT(cheap, 0);
    // Without candy both prices are too dear.
    mpPlayer->mCandy = 0;
    // Same prices, other style: the letters of the cheap one now count with the dear one, so the
    // two earlier counts add up to the new one and nothing is left in the cost colour.
    quads = Frame();
    EXPECT_EQ(GlyphsOf(cost), 0);
    EXPECT_EQ(GlyphsOf(cantAfford), dear + cheap);
    EXPECT_EQ(Of(quads, gTex_inventory_mini_penny).size(), 2u);
}

// The drawing order is the stacking order, so the current tab has to come last for its picture to
// cover the edges of its neighbours.
TEST_F(InventoryDrawTest, TheCurrentTabIsDrawnAfterTheOthers)
{
    mpHub->Open();
    for (int tab : {TAB_BACKPACK, TAB_TAVERN})
    {
        SCOPED_TRACE(tab);
        mpHub->SetTab(tab);
        std::vector<KitQuad> quads = Frame();
        // The current tab has a picture of its own, which tells it apart from the same tab when it
        // is not selected.
        XAsset* selected = tab == TAB_BACKPACK ? gTex_inventory_tab_stuff_selected : gTex_inventory_tab_team_selected;
        int current = IndexOf(quads, selected);
        ASSERT_NE(current, -1);
        for (XAsset* pOther : {gTex_inventory_tab_stuff, gTex_inventory_tab_shop, gTex_inventory_tab_team})
        {
            // The current tab's plain picture is not in the frame, so -1 is expected for one of
            // the three and is skipped.
            int other = IndexOf(quads, pOther);
            if (other != -1)
            {
                EXPECT_LT(other, current);
            }
        }
        EXPECT_EQ(Of(quads, gTex_inventory_tab_stuff).size() + Of(quads, gTex_inventory_tab_shop).size() +
                      Of(quads, gTex_inventory_tab_team).size(),
                  2u);
    }
}

TEST_F(InventoryDrawTest, PlainItemsCastAShadowAndKidCardsNever)
{
    GorbItem item = {};
    item.mGorbType = GORB_BOW;
    item.mQuality = GORB_QUALITY_PLAIN;
    const Vec2 c = {300.0f, 200.0f};
    // The tile is drawn directly with an item that lies in no slot, so nothing else of the hub
    // gets into the icons.
    mSprites.Draw([&] { DrawItemTile(&item, MAT3_IDENTITY, c, gSpriteColorDefault); });
    ASSERT_EQ(mIcons.size(), 2u);
    // The shadow comes first and so lies below: the same icon, black, at a quarter of full
    // opacity, and moved 2 left and 3 down.
    EXPECT_EQ(mIcons[0].mPosition, (c + Vec2{-2.0f, 3.0f}));
    EXPECT_EQ(mIcons[0].mColor.a, 64);
    EXPECT_EQ(mIcons[0].mColor.r, 0);
    EXPECT_EQ(mIcons[1].mPosition, c);

    for (int type : {GORB_BAT_KID, GORB_BOW})
    {
        SCOPED_TRACE(type);
        item.mGorbType = type;
        // The bow gets quality 4 here, so it loses its shadow by its quality, while the kid card
        // is plain and loses it by its type.
        item.mQuality = type == GORB_BOW ? 4 : GORB_QUALITY_PLAIN;
        mIcons.clear();
        mSprites.Draw([&] { DrawItemTile(&item, MAT3_IDENTITY, c, gSpriteColorDefault); });
        EXPECT_EQ(mIcons.size(), 1u);
    }
}

// The potions tab can be current without having a button, so all three buttons show their plain
// pictures and none is marked as selected.
TEST_F(InventoryDrawTest, TabButtonsOnlyForTheThreeTabsWithPictures)
{
    mpHub->Open();
    mpHub->mCurrentTab = TAB_POTIONS;
    std::vector<KitQuad> quads = Frame();
    EXPECT_EQ(IndexOf(quads, gTex_inventory_tab_stuff_selected), -1);
    EXPECT_EQ(Of(quads, gTex_inventory_tab_stuff).size() + Of(quads, gTex_inventory_tab_shop).size() +
                  Of(quads, gTex_inventory_tab_team).size(),
              3u);
    EXPECT_EQ(Of(quads, gTex_inventory_backpack).size(), 0u) << "the potions panel stays empty";
}

// One moment of a card's animation with the place, the scale and the side it should show. A scale
// with zero height marks a case in which the side alone is checked.
struct FlipCase
{
    const char* label;
    int kind;
    int state;
    int timer;
    int selectChange;
    int selectTimer;
    Vec2 centre;
    Vec2 scale;
    bool back;
};

TEST_F(InventoryScreenTest, CardsFlipAndPulseAlongTheirCurves)
{
    mpHub->Open();
    mpHub->mSelectedKnightSlot = 7;
    CopyContent("res/inventory/character_flipped_back.png");
    // The back is scaled to the height of its picture over 367, so the expected sizes follow the
    // shipped picture and not a number written here.
    const float ratio = TextureGetSize(gTex_inventory_character_flipped_back).y / 367.0f;
    ASSERT_GT(ratio, 0.5f);
    const Vec2 knightRest = {262.0f + 137.0f, 108.0f + 188.0f};
    const Vec2 selectedRest = {778.0f, 591.0f};
    const Vec2 slot7 = Centre(7);
    // Timers count down. An opening card starts at 20 with a tenth of its size on the kid's slot
    // and ends at 0 in its place. A turning card is edge on at 25, with no width and its centre at
    // the mean of both places, (455.5, 328). At 25 the front still shows and at 24 the back does;
    // on the way back 26 shows the back and 25 the front.
    const FlipCase cases[] = {
        {"knight card at rest", INV_CARD_KNIGHT, CHARSHEET_NORMAL, 0, 0, 0, knightRest, {1, 1}, false},
        {"growing out of its slot", INV_CARD_KNIGHT, CHARSHEET_OPENING, 20, 0, 0, slot7, {0.1f, 0.1f}, false},
        {"grown", INV_CARD_KNIGHT, CHARSHEET_OPENING, 0, 0, 0, knightRest, {1, 1}, false},
        // Half-way the size has gone half of the way from the front's to the back's.
        {"turning, half-way", INV_CARD_KNIGHT, CHARSHEET_TURNING, 25, 0, 0, (knightRest + Vec2{512, 360}) * 0.5f,
         {0, (1.0f + ratio) * 0.5f}, false},
        {"turning, past half-way", INV_CARD_KNIGHT, CHARSHEET_TURNING, 24, 0, 0, {0, 0}, {0, 0}, true},
        {"turned", INV_CARD_KNIGHT, CHARSHEET_FLIPPED, 0, 0, 0, {512, 360}, {-ratio, ratio}, true},
        {"turning back, first half", INV_CARD_KNIGHT, CHARSHEET_TURNING_BACK, 26, 0, 0, {0, 0}, {0, 0}, true},
        {"turning back, half-way", INV_CARD_KNIGHT, CHARSHEET_TURNING_BACK, 25, 0, 0, {0, 0}, {0, 0}, false},
        {"first selection pops from 0.8", INV_CARD_SELECTED_ITEM, CHARSHEET_NORMAL, 0, 1, 10, selectedRest,
         {0.8f, 0.8f}, false},
        {"a change swells to 1.05 half-way", INV_CARD_SELECTED_ITEM, CHARSHEET_NORMAL, 0, 2, 5, selectedRest,
         {1.05f, 1.05f}, false},
        {"and is back to 1 at the end", INV_CARD_SELECTED_ITEM, CHARSHEET_NORMAL, 0, 2, 0, selectedRest, {1, 1},
         false},
        {"the knight card never pulses", INV_CARD_KNIGHT, CHARSHEET_NORMAL, 0, 2, 5, knightRest, {1, 1}, false},
    };
    for (const FlipCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        mpHub->mCharSheetFlipTarget = c.kind;
        mpHub->mCharSheetState = c.state;
        mpHub->mCharSheetTimer = c.timer;
        mpHub->mSelectChange = c.selectChange;
        mpHub->mSelectTimer = c.selectTimer;
        EXPECT_EQ(FlipCardShowsBack(c.kind), c.back);
        // These cases sit beside the half-way point to pin down the change of side, which was
        // compared just before. Their matrix has no expected value.
        if (c.scale.y == 0.0f)
            continue;
        Mat3 m = FlipCardGetMatrix(c.kind);
        // The matrix is read through what it does: the image of the origin is the centre, and how
        // far the unit steps along x and y are carried gives the scale. A negative x means a
        // mirrored card.
        Vec2 origin = Mat3TransformPoint2D(m, Vec2{0.0f, 0.0f});
        EXPECT_NEAR(origin.x, c.centre.x, 1e-3f);
        EXPECT_NEAR(origin.y, c.centre.y, 1e-3f);
        EXPECT_NEAR(Mat3TransformPoint2D(m, Vec2{1.0f, 0.0f}).x - origin.x, c.scale.x, 1e-3f);
        EXPECT_NEAR(Mat3TransformPoint2D(m, Vec2{0.0f, 1.0f}).y - origin.y, c.scale.y, 1e-3f);
    }
    // Another card than the one turning stays at rest and shows its front.
    mpHub->mCharSheetFlipTarget = INV_CARD_KNIGHT;
    // The flip state is shared by all cards, and the flip target says whom it concerns. The item
    // card must not turn when the kid's card does.
    mpHub->mCharSheetState = CHARSHEET_FLIPPED;
    mpHub->mSelectChange = 0;
    EXPECT_FALSE(FlipCardShowsBack(INV_CARD_SELECTED_ITEM));
    EXPECT_EQ(Mat3TransformPoint2D(FlipCardGetMatrix(INV_CARD_SELECTED_ITEM), Vec2{0.0f, 0.0f}), selectedRest);
}

TEST_F(InventoryScreenTest, TheChestDialogHandsOverTheWaitingItemThenABackpackKid)
{
    // Two things wait at once: the bat in the waiting slot and a kid card in the backpack. There
    // is one waiting slot, so they have to be handed over one after the other.
    Put(PLAYER_SLOT_WAITING, GORB_BAT, 20);
    Put(40, GORB_HEALER_KID);
    mpHub->Open();
    EXPECT_EQ(mpHub->mChestState, 3);
    EXPECT_EQ(TypeIn(40), GORB_HEALER_KID) << "the slot is taken: the kid waits";
    // The dialog's button appears with an update, not with Open.
    mpHub->UpdateAt(Vec2{0.0f, 0.0f});
    EXPECT_FALSE(mpHub->mOkButton.mHidden);
    int32_t hover[2];
    mpHub->HitTest(Centre(34), hover);
    EXPECT_EQ(hover[0], INV_HOVER_NONE) << "the hub under the dialog takes no pointer";

    // Taken: the bat the kid wore goes to the backpack, the new one to the kid.
    InputData space = {};
    space.mType = INPUT_CHAR;
    space.mKey = SCREEN_KEY_SPACE;
    mpHub->HandleInput(space);
    EXPECT_EQ(mpHub->mChestState, 0);
    EXPECT_TRUE(mpHub->mOkButton.mHidden);
    // The old bat with power 10 is already in the backpack while the new one is still flying. Slot
    // 0 is compared after the landing.
    EXPECT_EQ(TypeIn(34), GORB_BAT);
    EXPECT_EQ(mpPlayer->mSlots[34].mPower, 10);
    // Uses the full update and not LandAll, because it is the update that notices the free waiting
    // slot and brings up the next card. The limit of 100 keeps a flight that never lands from
    // hanging the test.
    for (int frame = 0; frame < 100 && AnyFlying(); frame++)
        mpHub->UpdateAt(Vec2{0.0f, 0.0f});
    EXPECT_EQ(TypeIn(0), GORB_BAT);
    EXPECT_EQ(mpPlayer->mSlots[0].mPower, 20);
    EXPECT_EQ(TypeIn(34), GORB_BAT);

    // Then the backpack's kid card comes to the dialog and, taken, to the bench.
    EXPECT_EQ(mpHub->mChestState, 3);
    EXPECT_EQ(TypeIn(PLAYER_SLOT_WAITING), GORB_HEALER_KID);
    EXPECT_EQ(TypeIn(40), GORB_NONE);
    EXPECT_EQ(mpHub->mCurrentTab, TAB_TAVERN);
    // Ends the dialog directly, where the first half of the test did it with the space key.
    mpHub->CloseChestDialog();
    for (int frame = 0; frame < 100 && AnyFlying(); frame++)
        mpHub->UpdateAt(Vec2{0.0f, 0.0f});
    EXPECT_EQ(TypeIn(PLAYER_SLOT_BENCH_FIRST), GORB_HEALER_KID);
    EXPECT_EQ(TypeIn(PLAYER_SLOT_WAITING), GORB_NONE);
    EXPECT_EQ(mpHub->mChestState, 0);
}

// The Board's routing gives the hub every press first and marks what it consumes as handled; the
// hub's buttons read the same events from the queue in its update, so the hub must leave them there.
TEST_F(InventoryScreenTest, AClickOnAHubButtonIsLeftInTheQueueForTheButton)
{
    // Anything waiting makes the chest dialog open, and its OK button is the one clicked here.
    Put(PLAYER_SLOT_WAITING, GORB_BAG_OF_CANDY);
    mpHub->Open();
    mpHub->UpdateAt(Vec2{0.0f, 0.0f});
    ASSERT_FALSE(mpHub->mOkButton.mHidden);
    SeeTheScreen();
    const Vec2 ok = mpHub->mOkButton.mPos + Vec2{10.0f, 10.0f};
    // The press and the release both count: the button needs the two of them for a click, so
    // neither may be swallowed.
    for (const InputData& event : {TestLeftDown(ok), InputData{INPUT_LBUTTON_UP, 0, 0, 0, ok, false}})
    {
        InputData queued = event;
        // Repeats what the routing does with an event: ask the hub, store its answer as the
        // handled flag, and queue the event. Had the hub answered true for either one, the button
        // would find it already handled.
        queued.mHandled = mpHub->HandleInput(event);
        EXPECT_FALSE(queued.mHandled);
        Post(queued);
    }
    mpHub->UpdateAt(ok);
    EXPECT_EQ(mpHub->mChestState, 0) << "OK closed the chest dialog";
}

TEST_F(InventoryScreenTest, TheQuestsButtonOpensTheQuestsScreenOverTheHub)
{
    mpHub->Open();
    mpHub->mQuestsButton.mHidden = false;
    SeeTheScreen();
    // The click carries its own position, so the pointer given to the update can lie elsewhere.
    PostClick(mpHub->mQuestsButton.mPos + Vec2{10.0f, 10.0f});
    mpHub->UpdateAt(Vec2{0.0f, 0.0f});
    EXPECT_TRUE(mpBoard->mQuestsScreen->mVisible);
    EXPECT_TRUE(mpHub->mVisible) << "the quests screen goes back to it";
}

TEST_F(InventoryScreenTest, ABackpackKidCardIsHandedOverAtOpen)
{
    Put(50, GORB_SHIELD_KID);
    mpHub->Open();
    EXPECT_EQ(mpHub->mChestState, 3);
    EXPECT_EQ(TypeIn(PLAYER_SLOT_WAITING), GORB_SHIELD_KID);
    // The kid card is moved, not copied: slot 50 is empty afterwards. That also explains the
    // single page below, as nothing is left on the second one.
    EXPECT_EQ(TypeIn(50), GORB_NONE);
    EXPECT_EQ(mpHub->mCurrentTab, TAB_TAVERN);
    EXPECT_EQ(mpHub->mBackpackPageCount, 1);
}

TEST_F(InventoryScreenTest, ABagOfCandyFromTheChestIsBanked)
{
    Put(PLAYER_SLOT_WAITING, GORB_BAG_OF_CANDY);
    mpPlayer->mCandy = 7;
    mpHub->Open();
    EXPECT_EQ(mpHub->mCurrentTab, TAB_BACKPACK);
    mpHub->CloseChestDialog();
    for (int frame = 0; frame < 100 && AnyFlying(); frame++)
        mpHub->UpdateAt(Vec2{0.0f, 0.0f});
    // The 7 candy from before plus the 100 that every item is worth in these tests.
    EXPECT_EQ(mpPlayer->mCandy, 107);
    EXPECT_EQ(TypeIn(PLAYER_SLOT_WAITING), GORB_NONE);
}

const GorbAffixDef kTestAffix = {1, 4, "Power", "More {special}, more {8H}", "Hits harder.", 0};

TEST_F(InventoryScreenTest, ItemNamesAndCardTexts)
{
    // Every affix id gets the same definition, so the ids stored in the items below need only be
    // present.
    DoubleAnswer<const GorbAffixDef*>("GorbAffixDefGet", &kTestAffix);
    struct TextCase
    {
        const char* label;
        int type;
        int affixes;
        const char* name;
        const char* front;
    };
    // In the texts {special} is replaced with the weapon's own special, Slash for the bat and Slam
    // for the hammer, while marks such as {8H} stay in for the drawing code. Cases with an empty
    // string state that the item has no name or no text at all, which differs from a fallback
    // name.
    const TextCase cases[] = {
        {"a bat without affixes", GORB_BAT, 0, "Bat", ""},
        {"a bat with a bonus names its special", GORB_BAT, 1, "Bat",
         "{bonus}{bonus}Power: {normal}More Slash, more {8H}\r"},
        {"the hammer's special", GORB_HAMMER, 1, "Hammer", "{bonus}{bonus}Power: {normal}More Slam, more {8H}\r"},
        {"a bag of candy", GORB_BAG_OF_CANDY, 0, "Bag of Candy", "It has 100 Candy!\r"},
        {"a shop buff", GORB_DIAMOND_CANDIES, 0, "Diamond Candies",
         "Foes have a chance to drop Diamond Candies!\rBuy up to 6 times to increase drops."},
        {"a super buff has no text", GORB_SUPER_WEAPON_POWERUPS, 0, "Super Weapon Power-Ups", ""},
        {"nor the other", GORB_FULL_SHIELD_CHARGES, 0, "Full Shield Charges", ""},
        {"a bow's damage", GORB_BOW, 0, "Bow", "Damage: {2H}\r"},
        {"a kid card", GORB_SHIELD_KID, 0, "Shield Kid", "You rescued the Shield Kid\r"},
        {"a ring's percent", GORB_RING_OF_FIRE, 0, "Ring of Fire", "25% extra fire damage\r"},
        {"coins have no name", GORB_PENNY, 0, "", ""},
        {"nor does a full heart", GORB_FULL_HEART, 0, "", ""},
        {"nor the tent", GORB_MAP_TENT, 0, "", ""},
    };
    for (const TextCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        GorbItem item = {};
        item.mGorbType = c.type;
        item.mNumAffixes = c.affixes;
        // Set in every case, also where the number of affixes is zero. The text must go by the
        // count and ignore what is stored beyond it.
        item.mAffixes[0] = 4;
        EXPECT_STREQ(GorbGetName(&item).CStr(), c.name);
        EXPECT_STREQ(ItemCardFrontText(&item).CStr(), c.front);
    }
}

TEST_F(InventoryScreenTest, CardBacksShowBonusesAndAPriceOnlyWhenThereAreAny)
{
    DoubleAnswer<const GorbAffixDef*>("GorbAffixDefGet", &kTestAffix);
    DoubleAnswer<int>("KidActionGetManaCostByType", 3);
    GorbItem item = {};
    item.mGorbType = GORB_BAT;
    std::string plain = ItemCardBackText(&item).CStr();
    EXPECT_EQ(plain.find("Bonuses"), std::string::npos);
    EXPECT_NE(plain.find("Slash: {almanac}Bobby swings"), std::string::npos);
    EXPECT_NE(plain.find("Costs 3{manacost}."), std::string::npos);
    EXPECT_STREQ(ItemCardPriceText(&item).CStr(), "{sell}Sells for 5 {candy}");

    // The same bat now gets one affix, so the two texts differ by nothing but the bonus part.
    item.mNumAffixes = 1;
    item.mAffixes[0] = 4;
    std::string bonus = ItemCardBackText(&item).CStr();
    EXPECT_NE(bonus.find("\r\r{bonus_title}{bonus_flare_left}  Bonuses  {bonus_flare_right}\r\r"), std::string::npos);
    EXPECT_NE(bonus.find("{bonus}{bonus}Power: {normal}More Slash, more {8H}: {almanac}Hits harder.\r"),
              std::string::npos);

    // The new item drops the affix from above. A price of nothing has to give an empty text and
    // not a line that offers 0.
    item = GorbItem{};
    item.mGorbType = GORB_RING_OF_FIRE;
    EXPECT_STREQ(ItemCardPriceText(&item).CStr(), "") << "sells for nothing";
    item.mGorbType = GORB_SPORT_ARMOR;
    // rfind with position 0 can match at the very start and nowhere else, so this checks that the
    // text begins with these words and not with an empty heading.
    EXPECT_EQ(std::string(ItemCardBackText(&item).CStr()).rfind("{almanac}Sport Armor is worn by sports kids", 0), 0u);
}

TEST_F(InventoryScreenTest, TooltipStringsCountQuartersOfHeartsAndShields)
{
    struct TipCase
    {
        int value;
        bool extra;
        const char* damage;
        const char* armor;
    };
    // The results agree with pieces of 24, 12 and 6, shown as 8, 4 and 2 and taken largest first:
    // 66 is 24 + 24 + 12 + 6. What is left below 6 is dropped, so 8 shows as one small piece and 5
    // as an empty string, while 0 gives the word. With extra set, the first piece is marked X in
    // place of S.
    const TipCase cases[] = {
        {0, false, "zero", "zero"},
        {5, false, "", ""},
        {8, false, "{2H}", "{2S}"},
        {30, false, "{8H}{2H}", "{8S}{2S}"},
        {30, true, "{8H}{2H}", "{8X}{2S}"},
        {48 + 18, false, "{8H}{8H}{4H}{2H}", "{8S}{8S}{4S}{2S}"},
        {24 + 12, true, "{8H}{4H}", "{8X}{4S}"},
    };
    for (const TipCase& c : cases)
    {
        SCOPED_TRACE(c.value);
        EXPECT_STREQ(ToolTipDamageString(c.value).CStr(), c.damage);
        EXPECT_STREQ(ToolTipArmorString(c.value, c.extra).CStr(), c.armor);
    }
}

// Both recipes show the flower and the mushroom, but the healing recipe goes on to draw its potion
// as an item icon. The pair of icons is what tells the two cards apart.
TEST_F(InventoryDrawTest, TheManaRecipesCardStopsAfterItsFormula)
{
    for (int type : {GORB_RECIPE_HEALING_POTION, GORB_RECIPE_MANA_POTION})
    {
        SCOPED_TRACE(type);
        Put(26, type);
        mpHub->Open();
        mIcons.clear();
        std::vector<KitQuad> quads = mSprites.Draw([&] { DrawItemCard(mpHub->GetItemInSlot(26), ITEM_CARD_NEW_KID); });
        EXPECT_EQ(Of(quads, gTex_clutter_flower).size(), 1u);
        EXPECT_EQ(Of(quads, gTex_clutter_mushroom).size(), 1u);
        EXPECT_EQ(Of(quads, gTex_inventory_character_card_flip).size(), 0u) << "the new kid's card never flips";
        EXPECT_EQ(mIcons.size(), type == GORB_RECIPE_HEALING_POTION ? 2u : 0u) << "icon and its shadow";
    }
}

TEST_F(InventoryScreenTest, DeveloperKeysGiveItemsKidsHerbsAndAChest)
{
    mGameApp.debug = true;
    DoubleAnswer<bool>("ItemCanHaveAffix", true);
    // Fills the item for real, affixes included, because the test reads types and affixes back
    // from the player's slots.
    DoubleAnswerWith<void, int, int, int, const int32_t*, GorbItem*>(
        "GorbItemInit", [](int type, int quality, int count, const int32_t* pAffixes, GorbItem* pItem) {
            *pItem = GorbItem{};
            pItem->mGorbType = type;
            pItem->mQuality = quality;
            pItem->mNumAffixes = count;
            for (int i = 0; i < count; i++)
                pItem->mAffixes[i] = pAffixes[i];
        });
    mpHub->Open();
    // Sends a key as a typed character straight to the hub, past any queue. Capital and small
    // letters are different keys.
    auto press = [&](char key) {
        InputData event = {};
        event.mType = INPUT_CHAR;
        event.mKey = key;
        mpHub->HandleInput(event);
    };
    // b on the backpack tab: gloves and armour, new, with their affixes.
    press('b');
    // The two items take the first free places of the backpack, in the order in which they are
    // given.
    EXPECT_EQ(TypeIn(34), GORB_BOXING_GLOVES);
    EXPECT_EQ(TypeIn(35), GORB_SPORT_ARMOR);
    EXPECT_TRUE(mpPlayer->mSlots[34].mIsNew);
    // a: the selected item's first affix steps on, wrapping after the last id.
    mpHub->SelectSlot(34);
    mpPlayer->mSlots[34].mNumAffixes = 1;
    // The highest id has to go on to 1. Zero is not a valid step in this circle.
    mpPlayer->mSlots[34].mAffixes[0] = MAX_AFFIX_ID;
    press('a');
    EXPECT_EQ(mpPlayer->mSlots[34].mAffixes[0], 1);
    // b on the tavern tab: the kids the player lacks on the bench.
    mpHub->SetTab(TAB_TAVERN);
    press('b');
    std::vector<int> bench;
    for (int slot = PLAYER_SLOT_BENCH_FIRST; slot <= PLAYER_SLOT_BENCH_LAST; slot++)
        bench.push_back(TypeIn(slot));
    // The party already has the bat, dagger and hammer kids, so two are missing. They fill the
    // bench from its first slot and the rest stays empty.
    EXPECT_EQ(bench, (std::vector<int>{GORB_SHIELD_KID, GORB_HEALER_KID, 0, 0, 0, 0, 0, 0}));
    // h: two of each herb, stacking.
    press('h');
    press('h');
    EXPECT_EQ(TypeIn(202), GORB_TOADSHROOM);
    // Two presses of two herbs each: the second finds the stack in its slot and adds to it instead
    // of taking another place.
    EXPECT_EQ(mpPlayer->mSlots[202].mStackSize, 4);
    EXPECT_EQ(TypeIn(203), GORB_SWEETBLOOM);
    // k: a bag of candy waits in the chest dialog.
    press('k');
    EXPECT_EQ(TypeIn(PLAYER_SLOT_WAITING), GORB_BAG_OF_CANDY);
    EXPECT_EQ(mpHub->mChestState, 3);
    // 9: late-game progress.
    press('9');
    EXPECT_EQ(mpPlayer->mHighestQuestLevel, 9);
    EXPECT_EQ(mpPlayer->mHeartContainers, 5);
    EXPECT_TRUE(mpPlayer->mMapPlaceUnlocked[4] && mpPlayer->mMapPlaceUnlocked[5] && mpPlayer->mMapPlaceUnlocked[7]);
}

// ---- Brewing ----

class InventoryBrewTest : public InventoryDrawTest
{
protected:
    // Adds a GorbItemInit that really fills the item, since the potion made by a brew passes
    // through it. Affixes are left at none here, as nothing in these tests reads them.
    void SetUp() override
    {
        InventoryDrawTest::SetUp();
        DoubleAnswerWith<void, int, int, int, const int32_t*, GorbItem*>(
            "GorbItemInit", [](int type, int quality, int, const int32_t*, GorbItem* pItem) {
                *pItem = GorbItem{};
                pItem->mGorbType = type;
                pItem->mQuality = quality;
            });
    }

    // One stack of each herb, in fixed slots that the tests then read back with StackIn.
    void Herbs(int sweetblooms, int toadshrooms)
    {
        Stack(202, GORB_SWEETBLOOM, sweetblooms);
        Stack(203, GORB_TOADSHROOM, toadshrooms);
    }

    void Stack(int slot, int type, int count)
    {
        // Put comes first because it resets the item, stack size included.
        Put(slot, type);
        mpPlayer->mSlots[slot].mStackSize = count;
    }

    int StackIn(int slot) const { return mpPlayer->mSlots[slot].mStackSize; }

    // One hub step with the game clock moving as the program's loop moves it.
    void Step()
    {
        // The clock has to move before the hub updates, otherwise the animations that read the
        // time would stand still.
        Tick();
        mpHub->UpdateAt(Vec2{0.0f, 0.0f});
    }

    // Looks through the icons of the last frame drawn with Frame, so draw before asking.
    std::vector<IconCall> IconsOf(int type) const
    {
        std::vector<IconCall> out;
        std::copy_if(mIcons.begin(), mIcons.end(), std::back_inserter(out),
                     [type](const IconCall& icon) { return icon.mType == type; });
        return out;
    }

    std::vector<IconCall> HerbIcons() const
    {
        // Sweetblooms are listed before toadshrooms whatever order they were drawn in, which gives
        // the tests fixed places for both.
        std::vector<IconCall> herbs = IconsOf(GORB_SWEETBLOOM);
        for (const IconCall& icon : IconsOf(GORB_TOADSHROOM))
            herbs.push_back(icon);
        return herbs;
    }

    std::vector<IconCall> PotionIcons() const { return IconsOf(GORB_HEALING_POTION); }

    // The healing recipe with one of each herb, brewed on the potions tab.
    void BrewOnThePotionsTab()
    {
        // Recipe and herbs lie in their slots before the hub opens. The tab is changed before the
        // selection is made, since a tab change can end a selection, and the brew then starts from
        // the selected recipe.
        Put(194, GORB_RECIPE_HEALING_POTION);
        Herbs(1, 1);
        mpHub->Open();
        mpHub->SetTab(TAB_POTIONS);
        mpHub->SelectSlot(194);
        PotionRecipieBrewButtonClicked();
    }

    // Looks the brew up by its handle at each call and gives null once it is over. The record is
    // freed when the animation ends, so call this again after a step and do not keep the pointer.
    BrewPotionInteraction* Brew(int i = 0) { return (BrewPotionInteraction*)InteractionGet(mpHub->mBrews[i]); }

    void StepUntilBrewStep(int step)
    {
        // Stops at the wanted step, when the brew is gone, or after 1000 frames. Coming back
        // therefore does not prove that the step was reached; callers compare the step or look at
        // the brew afterwards.
        for (int frame = 0; frame < 1000 && Brew() != nullptr && Brew()->mStep < step; frame++)
            Step();
    }
};

TEST_F(InventoryBrewTest, ARecipeTakesOneOfEachHerbAndTheirPotionGoesOnItsStackOrFirstFreePlace)
{
    // One recipe with its herbs and the state of the places a potion could go. The last field has
    // a default so that just one row has to name it.
    struct BrewCase
    {
        const char* label;
        int recipe;
        int sweetblooms;
        int toadshrooms;
        int potionsHeld;          // on a stack in slot 40; 0 none
        bool potionSlotTaken;
        bool brews;
        int potionSlot;           // where the potion is afterwards
        int potionCount;
        bool backpackFull = false;
    };
    // A potion looks for a place in this order: a stack already held, the potion slot 26, the
    // first free backpack slot. In the third row the herbs go from 2 and 3 to 1 and 2, and the
    // stack in slot 40 from 2 to 3 although slot 26 is free.
    const BrewCase cases[] = {
        {"a sweetbloom alone brews nothing", GORB_RECIPE_HEALING_POTION, 1, 0, 0, false, false, 26, 0},
        {"both herbs: a potion in the potion slot", GORB_RECIPE_HEALING_POTION, 1, 1, 0, false, true, 26, 1},
        {"a potion held grows its stack", GORB_RECIPE_HEALING_POTION, 2, 3, 2, false, true, 40, 3},
        {"the potion slot taken: the backpack", GORB_RECIPE_HEALING_POTION, 1, 1, 0, true, true, 34, 1},
        {"the mana recipe has no herbs to take", GORB_RECIPE_MANA_POTION, 1, 1, 0, false, false, 26, 0},
        {"no place for the potion: the herbs stay", GORB_RECIPE_HEALING_POTION, 1, 1, 0, true, false, 26, 0, true},
    };
    for (const BrewCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        for (int slot = 0; slot < NUM_CHARACTER_SLOTS; slot++)
        {
            // Clears what the last case left behind but keeps the team and its three weapons,
            // without which the hub would open with no kid to select.
            if (slot != 0 && slot != 2 && slot != 4 && !SlotIsTeam(slot))
                Put(slot, GORB_NONE);
        }
        Put(194, c.recipe);
        Herbs(c.sweetblooms, c.toadshrooms);
        if (c.potionsHeld > 0)
            Stack(40, GORB_HEALING_POTION, c.potionsHeld);
        if (c.potionSlotTaken)
            Put(26, GORB_BLUE_KEY);
        // The flag is part of the loop's condition, so for the other rows the loop does not run at
        // all.
        for (int slot = PLAYER_SLOT_BAG_FIRST; c.backpackFull && slot <= PLAYER_SLOT_BAG_LAST; slot++)
            Put(slot, GORB_BOW);
        mpHub->Open();
        // The tab asks for attention whenever the herbs are there.
        EXPECT_EQ(mpHub->mTabNew[TAB_POTIONS], c.brews || c.backpackFull);
        mpHub->SelectSlot(194);
        PotionRecipieBrewButtonClicked();
        // The flag counts as 1 or 0, so a refused brew has to leave both stacks as they were.
        EXPECT_EQ(StackIn(202), c.sweetblooms - c.brews);
        EXPECT_EQ(StackIn(203), c.toadshrooms - c.brews);
        // The slot may hold something else, such as the blue key in the last row, whose count must
        // not pass for potions.
        EXPECT_EQ(TypeIn(c.potionSlot) == GORB_HEALING_POTION ? StackIn(c.potionSlot) : 0, c.potionCount);
        EXPECT_EQ(Brew() != nullptr, c.brews) << "the animation runs only for a brew";
        // Ends the brew before the next case, which would otherwise find the old one still in the
        // list.
        mpHub->Close();
    }
}

TEST_F(InventoryBrewTest, TheHerbsFlyIntoTheCauldronAndThePotionOutToTheBackpackTab)
{
    // While they sink, the herbs are drawn from their image and not as icons. The double gives
    // them a texture of known size, so that their quads can be found in the frame.
    SpriteRecorder::SizedTexture(gTex_ui_coming_soon, 20, 30);
    DoubleAnswer<GorbImage>("GetGorbImageForType", GorbImage{gTex_ui_coming_soon, nullptr, 0.0f, 0.0f, 0.0f, 1.0f});
    BrewOnThePotionsTab();
    ASSERT_NE(Brew(), nullptr);

    // Out of their slots to either side of the point above the cauldron, drawn as icons.
    Step();
    Frame();
    ASSERT_EQ(HerbIcons().size(), 2u);
    EXPECT_EQ(HerbIcons()[0].mType, GORB_SWEETBLOOM);
    EXPECT_EQ(HerbIcons()[1].mType, GORB_TOADSHROOM);
    StepUntilBrewStep(1);
    ASSERT_NE(Brew(), nullptr);
    // The two stop 7.5 to the left and right of x = 767, the place where the potion later comes
    // up.
    EXPECT_EQ(Brew()->mIngredients[0].mPos, (Vec2{759.5f, 134.0f}));
    EXPECT_EQ(Brew()->mIngredients[1].mPos, (Vec2{774.5f, 134.0f}));

    // Into the cauldron: only what is above its rim shows.
    StepUntilBrewStep(2);
    // Goes far enough into the sinking for the herbs to reach below the rim while the step is
    // still running, which the next line makes sure of.
    for (int frame = 0; frame < 44; frame++)
        Step();
    ASSERT_EQ(Brew()->mStep, 2);
    std::vector<KitQuad> herbs = Of(Frame(), gTex_ui_coming_soon);
    ASSERT_EQ(herbs.size(), 2u);
    // Point 3 is the lower corner. It is held at the rim's height of 222, and the texture is cut
    // by the same share, so the herb is cropped and not squeezed. That is why the last V is below
    // 1.
    EXPECT_EQ(herbs[0].mPoints[3].y, 222.0f) << "cut at the rim";
    EXPECT_LT(herbs[0].mUVs[3].y, 1.0f);
    EXPECT_TRUE(HerbIcons().empty());

    // Between sinking and rising nothing may be drawn, neither as an icon nor as a cut quad, so
    // both lists are looked at.
    StepUntilBrewStep(3);
    Frame();
    EXPECT_TRUE(HerbIcons().empty()) << "nothing shows while the potion brews";
    EXPECT_TRUE(PotionIcons().empty());
    EXPECT_EQ(Of(Frame(), gTex_ui_coming_soon).size(), 0u);

    // The potion rises, then flies to the backpack tab, and the animation ends.
    StepUntilBrewStep(6);
    // The result is an item of the animation alone. The real potion was already put in its slot
    // when the brew started.
    EXPECT_EQ(Brew()->mResult.mGorbType, GORB_HEALING_POTION);
    EXPECT_EQ(Brew()->mResult.mPos, (Vec2{767.0f, 134.0f}));
    Frame();
    ASSERT_EQ(PotionIcons().size(), 1u);
    EXPECT_EQ(PotionIcons()[0].mPosition, (Vec2{767.0f, 134.0f}));
    StepUntilBrewStep(7);
    ASSERT_NE(Brew(), nullptr);
    // The potion flies to the tab's button and not to a slot, since the backpack is not open while
    // the potions tab is.
    EXPECT_EQ(Brew()->mResult.mPos, RectCenter(GetTabRect(TAB_BACKPACK)));
    // One step lets the animation reach its end and the next clears it away, after which the
    // handle no longer leads to a record.
    Step();
    Step();
    EXPECT_EQ(Brew(), nullptr);
}

TEST_F(InventoryBrewTest, LeavingThePotionsTabOrClosingEndsTheBrewAndItsFlight)
{
    const char* const ends[] = {"another tab", "the hub closes"};
    for (const char* end : ends)
    {
        SCOPED_TRACE(end);
        BrewOnThePotionsTab();
        Step();
        ASSERT_NE(Brew(), nullptr);
        // The flight is an interaction of its own. Its handle is copied while the brew exists,
        // because afterwards there is no record left to read it from.
        InteractionHandle fly = Brew()->mFly;
        ASSERT_NE(InteractionGet(fly), nullptr);
        // Compares the pointers, which works because the loop variable is taken from this same
        // array.
        if (end == ends[0])
            mpHub->SetTab(TAB_BACKPACK);
        else
            mpHub->Close();
        EXPECT_EQ(mpHub->mBrews[0], 0u);
        // The flight would go on writing into the brew's freed record.
        ASSERT_NE(InteractionGet(fly), nullptr);
        // Ending the brew marks the flight, and the next round of updates removes it. Until then
        // the handle can still be looked up, but the flight must not run again.
        EXPECT_TRUE(InteractionGet(fly)->mMarkedForDelete);
        InteractionsUpdate();
        EXPECT_EQ(InteractionGet(fly), nullptr);
        EXPECT_EQ(TypeIn(26), GORB_HEALING_POTION) << "the potion came with the brew's start";
        // Empties the potion slot, so that in the second round the potion found there can have
        // come from that round alone.
        Put(26, GORB_NONE);
    }
}

TEST_F(InventoryBrewTest, AHerbBagFromTheChestOpensInThePotionsBuilding)
{
    // The second bag finds the recipe and both herbs from the first, so every stack should equal
    // the number of bags opened.
    for (int bag = 1; bag <= 2; bag++)
    {
        SCOPED_TRACE(bag);
        Put(PLAYER_SLOT_WAITING, GORB_HERB_BAG);
        mpHub->Open();
        mpHub->CloseChestDialog();
        // Opening the bag happens when its flight lands, so the slots are looked at after the hub
        // has been stepped. An empty waiting slot shows that the bag itself was used up and not
        // stored.
        for (int frame = 0; frame < 100 && AnyFlying(); frame++)
            Step();
        EXPECT_EQ(TypeIn(PLAYER_SLOT_WAITING), GORB_NONE);
        EXPECT_EQ(mpHub->mCurrentTab, TAB_POTIONS);
        EXPECT_EQ(TypeIn(194), GORB_RECIPE_HEALING_POTION);
        EXPECT_EQ(StackIn(194), bag) << "a second recipe goes onto the first";
        EXPECT_EQ(TypeIn(202), GORB_SWEETBLOOM);
        EXPECT_EQ(StackIn(202), bag);
        EXPECT_EQ(TypeIn(203), GORB_TOADSHROOM);
        EXPECT_EQ(StackIn(203), bag);
        // A recipe with both of its herbs is ready to brew, which is what the tab calls attention
        // to.
        EXPECT_TRUE(TabNeedsAttention(TAB_POTIONS));
    }
}

TEST_F(InventoryBrewTest, TheBuyButtonBrewsARecipeAndBuysFromTheShop)
{
    Put(194, GORB_RECIPE_HEALING_POTION);
    Herbs(1, 1);
    Shop(GORB_HEART_CONTAINER, 215, 100, 0);
    mpPlayer->mCandy = 150;
    mpHub->Open();
    SeeTheScreen();
    // One point on the screen serves both halves of the test: the same button brews when a recipe
    // is selected and buys when a shop item is.
    const Vec2 buy = {730.0f, 670.0f};
    mpHub->SelectSlot(194);
    PostClick(buy);
    Step();
    EXPECT_EQ(TypeIn(26), GORB_HEALING_POTION);
    // The herbs are gone after the single step that took the click, so the brew takes them at its
    // start and not when the animation ends.
    EXPECT_EQ(StackIn(202), 0);

    mpHub->SetTab(TAB_SHOP);
    mpHub->SelectSlot(215);
    PostClick(buy);
    Step();
    EXPECT_EQ(mpPlayer->mCandy, 50);
    // Shop puts its entry at the end of the list, so the last index finds it even if the board
    // came with entries of its own.
    EXPECT_EQ(mpPlayer->mShopItems[mpPlayer->mNumShopItems - 1].mTimesBought, 1);
}

} // namespace
