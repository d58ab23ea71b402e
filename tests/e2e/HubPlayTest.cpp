// The inventory hub played through the program's window on the test clock, every library real and
// the content the repository's own: the title's developer "Town" opens the hub, a backpack item is
// dragged onto the candy bank and sold, and "Menu" goes back to the title with the candy saved in
// the profile file; under each pop-up the hub shows after a won run, "Menu" and "Quests" are
// dimmed, not hovered and take no click.
#include "LeagueRunFixture.h"
#include "RealGame.h"

#include "support/Shots.h"
#include "support/TestShell.h"

#include "code/Board.h"
#include "code/GameApp.h"
#include "code/Gorb.h"
#include "code/screens/AdventureCompleteScreen.h"
#include "code/screens/GameDialog.h"
#include "code/screens/InventoryScreen.h"
#include "code/screens/KnightCard.h"
#include "code/screens/QuestsScreen.h"
#include "code/screens/Player.h"
#include "code/screens/PlayerManager.h"

#include "Windows/WindowsApp.h"
#include "math/Rect.h"

#include "WinMessage.h"
#include "WinUser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace
{

constexpr int STEPS_PER_FRAME = 2;
const Vec2 kTownButton = {910.0f, 560.0f};
const Vec2 kMenuButton = {990.0f, 22.0f};
const Vec2 kCandyBank = {20.0f, 720.0f};
const Vec2 kEmptyFloor = {300.0f, 620.0f};   // no slot, card or button of the hub lies there

class HubPlay : public RealGameTest
{
protected:
    HubPlay() : RealGameTest("hub-play", STEPS_PER_FRAME) {}

    void Frames(int count) { Idle(count * mStepsPerFrame); }

    static bool HubIsOpen() { return gBoard != nullptr && gBoard->mInventoryScreen->mVisible != 0; }

    // The title's developer "Town", clicked until the hub shows (the title may not take it at once).
    bool OpenTheHubFromTheTitle()
    {
        return RunUntil(2000, [] {
            TestShellClick((int)kTownButton.x, (int)kTownButton.y);
            return HubIsOpen();
        });
    }

    // The hub from the title, the pointer resting on its empty floor, where a click of the title's
    // still in the queue falls.
    void OpenTheHubWithThePointerOnTheFloor()
    {
        ASSERT_TRUE(RunUntil(400, [] { return gGameApp->mode == GAME_MODE_TITLE; }));
        ASSERT_TRUE(OpenTheHubFromTheTitle());
        ASSERT_TRUE(TestShellWarpTo((int)kEmptyFloor.x, (int)kEmptyFloor.y));
        Frames(20);
    }

    // The left button pressed at one point and released at another, the pointer moving between.
    void Drag(Vec2 from, Vec2 via, Vec2 to)
    {
        ASSERT_TRUE(TestShellWarpTo((int)from.x, (int)from.y));
        PostMessageW(gMainWindow, WM_LBUTTONDOWN, 0, MAKELPARAM((WORD)from.x, (WORD)from.y));
        Frames(2);
        for (Vec2 point : {via, to})
        {
            ASSERT_TRUE(TestShellWarpTo((int)point.x, (int)point.y));
            Frames(2);
        }
        PostMessageW(gMainWindow, WM_LBUTTONUP, 0, MAKELPARAM((WORD)to.x, (WORD)to.y));
        Frames(1);
    }

    // The record as the profile file holds it now.
    std::unique_ptr<Player> ReadProfile(int fileNumber)
    {
        auto pRecord = std::make_unique<Player>();
        XString path = gPlayerManager->GetPlayerFilePath(fileNumber);
        FILE* pFile = fopen(path.CStr(), "rb");
        EXPECT_NE(pFile, nullptr) << path.CStr();
        if (pFile == nullptr)
            return nullptr;
        PlayerFileNote note = {};
        bool usable = gPlayerManager->ReadPlayerFile(pFile, pRecord.get(), path.CStr(), &note);
        fclose(pFile);
        EXPECT_TRUE(usable);
        EXPECT_EQ(note.mOutcome, PLAYER_FILE_TAKEN);
        return usable ? std::move(pRecord) : nullptr;
    }
};

TEST_F(HubPlay, ABackpackItemDroppedOnTheCandyBankIsSoldAndTheProfileKeepsTheCandyAfterMenu)
{
    ASSERT_TRUE(RunUntil(400, [] { return gGameApp->mode == GAME_MODE_TITLE; }));
    ASSERT_TRUE(gGameApp->debug) << "the developer buttons come with the sources";
    ASSERT_TRUE(OpenTheHubFromTheTitle());
    InventoryScreen* pHub = gBoard->mInventoryScreen;
    // The title's click may still be in the queue: let it fall on the floor.
    ASSERT_TRUE(TestShellWarpTo((int)kEmptyFloor.x, (int)kEmptyFloor.y));
    Frames(20);
    ASSERT_EQ(pHub->mChestState, 0) << "a new profile's hub has no chest waiting";
    ASSERT_EQ(pHub->mCurrentTab, TAB_BACKPACK);

    // The developer key gives boxing gloves (a kid wears the first pair) and sport armour.
    TestShellPressKey('B', 'b');
    Frames(2);
    const int slot = PLAYER_SLOT_BAG_FIRST;
    ASSERT_EQ(gPlayer->mSlots[slot].mGorbType, GORB_BOXING_GLOVES);
    const int candy = gPlayer->mCandy;
    const int fileNumber = gPlayer->mFileNumber;

    RectF tile = pHub->GetSlotRect(slot);
    Vec2 centre = {(tile.x0 + tile.x1) / 2, (tile.y0 + tile.y1) / 2};
    Drag(centre, kEmptyFloor, kCandyBank);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(RunUntil(200, [&] { return !pHub->GetItemInSlot(slot)->mIsFlying; }));
    EXPECT_EQ(gPlayer->mSlots[slot].mGorbType, GORB_NONE) << "sold";
    EXPECT_EQ(gPlayer->mCandy, candy + 5);

    // "Menu" saves and goes back to the title; the file holds the candy.
    ASSERT_TRUE(RunUntil(600, [] {
        TestShellClick((int)kMenuButton.x, (int)kMenuButton.y);
        return gGameApp->mode == GAME_MODE_TITLE;
    })) << "mode " << gGameApp->mode << " requested " << gGameApp->requestedMode << " hub " << (int)HubIsOpen()
        << " dialog " << (int)gBoard->mGameDialog->mVisible << " menu hidden " << (int)pHub->mMenuButton.mHidden
        << " hover " << pHub->mHover[0] << "," << pHub->mHover[1] << " chest " << pHub->mChestState;
    std::unique_ptr<Player> pSaved = ReadProfile(fileNumber);
    ASSERT_NE(pSaved, nullptr);
    EXPECT_EQ(pSaved->mCandy, candy + 5);
    EXPECT_EQ(pSaved->mSlots[slot].mGorbType, GORB_NONE);
}

// A hand's pointer arrives as the X server's own events, not as a moved system pointer: the Menu
// button lights under it, and an item dragged with it from the backpack onto the candy bank sells.
TEST_F(HubPlay, TheServersOwnPointerEventsHoverAButtonAndDragAnItem)
{
    ASSERT_TRUE(RunUntil(400, [] { return gGameApp->mode == GAME_MODE_TITLE; }));
    ASSERT_TRUE(OpenTheHubFromTheTitle());
    InventoryScreen* pHub = gBoard->mInventoryScreen;
    ASSERT_TRUE(TestShellXMove((int)kEmptyFloor.x, (int)kEmptyFloor.y));
    Frames(20);
    ASSERT_EQ(pHub->mChestState, 0);
    EXPECT_FALSE(pHub->mMenuButton.mHover);
    ASSERT_TRUE(TestShellXMove((int)kMenuButton.x, (int)kMenuButton.y));
    Frames(2);
    EXPECT_TRUE(pHub->mMenuButton.mHover);
    ASSERT_TRUE(TestShellXMove((int)kEmptyFloor.x, (int)kEmptyFloor.y));
    Frames(2);
    EXPECT_FALSE(pHub->mMenuButton.mHover);

    TestShellPressKey('B', 'b');
    Frames(2);
    const int slot = PLAYER_SLOT_BAG_FIRST;
    ASSERT_EQ(gPlayer->mSlots[slot].mGorbType, GORB_BOXING_GLOVES);
    const int candy = gPlayer->mCandy;
    RectF tile = pHub->GetSlotRect(slot);
    ASSERT_TRUE(TestShellXMove((int)((tile.x0 + tile.x1) / 2), (int)((tile.y0 + tile.y1) / 2)));
    Frames(2);
    ASSERT_TRUE(TestShellXButton(true));
    Frames(2);
    for (Vec2 point : {kEmptyFloor, kCandyBank})
    {
        ASSERT_TRUE(TestShellXMove((int)point.x, (int)point.y));
        Frames(2);
    }
    EXPECT_EQ(pHub->mDraggedSlot, slot) << "the item follows the pointer";
    ASSERT_TRUE(TestShellXButton(false));
    Frames(1);
    EXPECT_TRUE(RunUntil(200, [&] { return !pHub->GetItemInSlot(slot)->mIsFlying; }));
    EXPECT_EQ(gPlayer->mSlots[slot].mGorbType, GORB_NONE) << "sold";
    EXPECT_EQ(gPlayer->mCandy, candy + 5);
}

// A save that fails as the hub opens brings up "Not Saved" over it: everything but the dialog is
// dimmed, the hub's buttons in the state they show once it is gone ("Skip To Gorb" hidden outside
// the skip mode, "SELL ALL" dark with nothing to sell), and only the dialog takes input.
TEST_F(HubPlay, UnderAFailedSavesDialogTheHubIsDimmedWholeAndTakesNoInput)
{
    ASSERT_TRUE(RunUntil(400, [] { return gGameApp->mode == GAME_MODE_TITLE; }));
    std::filesystem::path file = gPlayerManager->GetPlayerFilePath(gPlayer->mFileNumber).CStr();
    ASSERT_TRUE(std::filesystem::exists(file));
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    ASSERT_TRUE(OpenTheHubFromTheTitle());
    GameDialog* pDialog = gBoard->mGameDialog;
    ASSERT_TRUE(RunUntil(200, [&] { return pDialog->mVisible; }));
    ASSERT_STREQ(pDialog->mTitle.CStr(), "Not Saved");
    InventoryScreen* pHub = gBoard->mInventoryScreen;

    // Clicks on the hub's go and skip buttons do nothing but wait for the dialog.
    for (Vec2 point : {Vec2{510.0f, 733.0f}, Vec2{900.0f, 685.0f}})
        Click(point);
    Frames(10);
    EXPECT_TRUE(HubIsOpen());
    EXPECT_TRUE(pDialog->mVisible);
    EXPECT_EQ(gGameApp->requestedMode, GAME_MODE_NONE);

    ASSERT_TRUE(TestShellWarpTo((int)kEmptyFloor.x, (int)kEmptyFloor.y));
    std::vector<uint8_t> under = ReadWindow();
    TestSaveShot("hub_not_saved");
    Key(13);
    ASSERT_TRUE(RunUntil(100, [&] { return !pDialog->mVisible; }));
    std::vector<uint8_t> after = ReadWindow();
    ASSERT_FALSE(under.empty() || after.empty());
    EXPECT_TRUE(pHub->mSkipButton.mHidden);
    EXPECT_TRUE(pHub->mSellAllButton.mDisabled);

    const struct
    {
        const char* mName;
        RectF mRect;
    } kAreas[] = {
        {"SELL ALL", {712.0f, 427.0f, 858.0f, 472.0f}},   // beside the dialog, which ends at x 712
        {"Skip To Gorb", {775.0f, 660.0f, 1024.0f, 710.0f}},
        {"the go button", {367.0f, 700.0f, 657.0f, 766.0f}},
        {"the backpack", {720.0f, 480.0f, 990.0f, 630.0f}},
    };
    for (const auto& area : kAreas)
    {
        SCOPED_TRACE(area.mName);
        int pixels = (int)(RectWidth(area.mRect) * RectHeight(area.mRect));
        EXPECT_GE(PixelsDimmedFrom(under, after, area.mRect, GAME_DIALOG_DIM_ALPHA), pixels * 99 / 100);
    }
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// The go button clicked while the team is not placed brings up "Oh!": the button under the
// pointer goes plain with the rest, only the dialog's own buttons light.
TEST_F(HubPlay, TheButtonThatBroughtUpTheDialogIsNotHoveredUnderIt)
{
    ASSERT_NO_FATAL_FAILURE(OpenTheHubWithThePointerOnTheFloor());
    InventoryScreen* pHub = gBoard->mInventoryScreen;
    gPlayer->mTeamPlaced = 0;
    const RectF go = {367.0f, 700.0f, 657.0f, 766.0f};
    ASSERT_TRUE(TestShellWarpTo(510, 733));
    Frames(2);
    ASSERT_TRUE(pHub->mGoButton.mHover);
    Click(Vec2{510.0f, 733.0f});
    GameDialog* pDialog = gBoard->mGameDialog;
    ASSERT_TRUE(RunUntil(100, [&] { return pDialog->mVisible; }));
    ASSERT_STREQ(pDialog->mTitle.CStr(), "Oh!");
    EXPECT_FALSE(pHub->mGoButton.mHover);

    std::vector<uint8_t> under = ReadWindow();
    ASSERT_TRUE(TestShellWarpTo((int)kEmptyFloor.x, (int)kEmptyFloor.y));
    Key(13);
    ASSERT_TRUE(RunUntil(100, [&] { return !pDialog->mVisible; }));
    std::vector<uint8_t> after = ReadWindow();
    ASSERT_FALSE(under.empty() || after.empty());
    EXPECT_FALSE(pHub->mGoButton.mHover);
    int pixels = (int)(RectWidth(go) * RectHeight(go));
    EXPECT_GE(PixelsDimmedFrom(under, after, go, GAME_DIALOG_DIM_ALPHA), pixels * 99 / 100);
}

// A shop item's card turned over to its back dims the hub behind it: "Menu" too, which is not
// hovered under the pointer there, and a click on it turns the card back instead of leaving.
TEST_F(HubPlay, BehindAShopCardsBackTheMenuButtonIsDimmedAndNotHovered)
{
    ASSERT_NO_FATAL_FAILURE(OpenTheHubWithThePointerOnTheFloor());
    InventoryScreen* pHub = gBoard->mInventoryScreen;
    Click(RectCenter(GetTabRect(TAB_SHOP)));
    ASSERT_TRUE(RunUntil(100, [&] { return pHub->mCurrentTab == TAB_SHOP; }));
    const int shopSlot = 215;
    ASSERT_TRUE(pHub->ItemExists(pHub->GetItemInSlot(shopSlot)));
    Click(RectCenter(pHub->GetSlotRect(shopSlot)));
    ASSERT_TRUE(RunUntil(100, [&] { return pHub->mSelectedInventorySlot == shopSlot; }));
    // The selected item's card, above its "BUY".
    Click(Vec2{700.0f, 560.0f});
    ASSERT_TRUE(RunUntil(400, [&] { return pHub->mCharSheetState == CHARSHEET_FLIPPED; }));
    ASSERT_TRUE(TestShellWarpTo((int)kMenuButton.x, (int)kMenuButton.y));
    Frames(2);
    EXPECT_FALSE(pHub->mMenuButton.mHover);
    std::vector<uint8_t> behind = ReadWindow();
    TestSaveShot("hub_card_back");

    Click(kMenuButton);
    ASSERT_TRUE(RunUntil(400, [] { return !HubIsOpen() || gInvScreen->mCharSheetState == CHARSHEET_NORMAL; }));
    ASSERT_TRUE(HubIsOpen()) << "the click left the hub";
    EXPECT_EQ(gGameApp->requestedMode, GAME_MODE_NONE);
    ASSERT_TRUE(TestShellWarpTo((int)kEmptyFloor.x, (int)kEmptyFloor.y));
    std::vector<uint8_t> plain = ReadWindow();
    ASSERT_FALSE(behind.empty() || plain.empty());
    const RectF menu = {958.0f, 2.0f, 1022.0f, 42.0f};
    int pixels = (int)(RectWidth(menu) * RectHeight(menu));
    EXPECT_GE(PixelsDimmedFrom(behind, plain, menu, HUB_FLIP_DIM_ALPHA), pixels * 99 / 100);
}

// ---- The hub's pop-ups, brought up as a player brings them up ----

const Vec2 kHubGoButton = {510.0f, 733.0f};
const Vec2 kSelectedItemCard = {700.0f, 560.0f};   // above its "BUY"
const int kShopSlot = 215;

// A hub button under the pop-ups: where the pointer rests on it, and its face.
struct HubCornerButton
{
    const char* mName;
    UIButton InventoryScreen::*mButton;
    Vec2 mPoint;
    RectF mFace;
};

const HubCornerButton kCornerButtons[] = {
    {"Menu", &InventoryScreen::mMenuButton, {990.0f, 22.0f}, {958.0f, 2.0f, 1022.0f, 42.0f}},
    {"Quests", &InventoryScreen::mQuestsButton, {990.0f, 72.0f}, {958.0f, 52.0f, 1022.0f, 92.0f}},
};

class HubPopUps : public LeagueRun
{
protected:
    static InventoryScreen* Hub() { return gBoard->mInventoryScreen; }

    // Nothing flies and no card turns: what the window shows stays.
    static bool HubIsCalm()
    {
        for (const InventoryItem& item : Hub()->mItems)
        {
            if (item.mIsFlying)
                return false;
        }
        return Hub()->mCharSheetState == CHARSHEET_NORMAL && Hub()->mChestState == 0 && !gBoard->mGameDialog->mVisible;
    }

    // A won run: the developer's key completes the quest, which brings a new kid, and the results'
    // "Continue" opens the hub.
    void WinARunAndContinueToTheHub()
    {
        ASSERT_NO_FATAL_FAILURE(StartTheLeague());
        PressDeveloperKey('t');
        AdventureCompleteScreen* pResults = gBoard->mAdventureCompleteScreen;
        ASSERT_TRUE(RunUntil(400, [&] { return pResults->mVisible != 0; }));
        // Clicks count once the results have been seen.
        Idle(20);
        Click(LEAGUE_CONTINUE_BUTTON);
        ASSERT_TRUE(RunUntil(200, [] { return Hub()->mVisible != 0; }));
    }

    // The selected shop item's card turned to its back, once it has turned back from before.
    void TurnAShopCard()
    {
        ASSERT_TRUE(RunUntil(200, [] { return Hub()->mCharSheetState == CHARSHEET_NORMAL; }));
        if (Hub()->mCurrentTab != TAB_SHOP)
            Click(RectCenter(GetTabRect(TAB_SHOP)));
        ASSERT_TRUE(RunUntil(100, [] { return Hub()->mCurrentTab == TAB_SHOP; }));
        ASSERT_TRUE(Hub()->ItemExists(Hub()->GetItemInSlot(kShopSlot)));
        if (Hub()->mSelectedInventorySlot != kShopSlot)
            Click(RectCenter(Hub()->GetSlotRect(kShopSlot)));
        ASSERT_TRUE(RunUntil(100, [] { return Hub()->mSelectedInventorySlot == kShopSlot; }));
        // A press takes what the hub hovered at the frame before: the pointer comes to rest first.
        ASSERT_TRUE(TestShellWarpTo((int)kSelectedItemCard.x, (int)kSelectedItemCard.y));
        Idle(2 * mStepsPerFrame);
        Click(kSelectedItemCard);
    }
};

// After a won run the hub shows "You made a new friend!"; then the developer's "Bag of Candy", the
// "Oh!" of a team not placed and a shop card's back. Under each, "Menu" and "Quests" (hidden in the
// game, shown here to be tried as well) stay dimmed in their plain look with the pointer on them,
// and a click on them neither leaves the hub nor opens the quests; the chest and the dialog stay.
TEST_F(HubPopUps, UnderEveryPopUpMenuAndQuestsAreDimmedNotHoveredAndTakeNoClick)
{
    ASSERT_NO_FATAL_FAILURE(WinARunAndContinueToTheHub());
    ASSERT_TRUE(GorbTypeIsKid(gPlayer->mSlots[PLAYER_SLOT_WAITING].mGorbType)) << "no new kid waits";
    Hub()->mQuestsButton.mHidden = false;
    auto chestShown = [] { return Hub()->mChestState == 3; };
    const struct
    {
        const char* label;
        std::function<void()> bringUp;
        std::function<bool()> shown;
        int closeKey;                         // the key that closes it; 0: a click does
        int alpha;                            // of the black over the hub
    } kPopUps[] = {
        {"You made a new friend!", [] {}, chestShown, ' ', HUB_CHEST_DIM_ALPHA},
        {"Bag of Candy", [this] { PressDeveloperKey('k'); }, chestShown, ' ', HUB_CHEST_DIM_ALPHA},
        {"Oh!",
         [this] {
             gPlayer->mTeamPlaced = 0;
             Click(kHubGoButton);
         },
         [] { return gBoard->mGameDialog->mVisible && strcmp(gBoard->mGameDialog->mTitle.CStr(), "Oh!") == 0; }, 13,
         GAME_DIALOG_DIM_ALPHA},
        {"a shop card's back", [this] { TurnAShopCard(); },
         [] { return Hub()->mCharSheetState == CHARSHEET_FLIPPED; }, 0, HUB_FLIP_DIM_ALPHA},
    };
    for (const auto& popUp : kPopUps)
    {
        SCOPED_TRACE(popUp.label);
        std::vector<uint8_t> under[std::size(kCornerButtons)];
        for (size_t i = 0; i < std::size(kCornerButtons); i++)
        {
            const HubCornerButton& corner = kCornerButtons[i];
            SCOPED_TRACE(corner.mName);
            if (!popUp.shown())
                popUp.bringUp();
            ASSERT_TRUE(RunUntil(400, popUp.shown))
                << "not brought up: card " << Hub()->mCharSheetState << ", selected " << Hub()->mSelectedInventorySlot
                << ", tab " << Hub()->mCurrentTab << ", chest " << Hub()->mChestState;
            ASSERT_TRUE(TestShellXMove((int)corner.mPoint.x, (int)corner.mPoint.y));
            Idle(2 * mStepsPerFrame);
            EXPECT_FALSE((Hub()->*corner.mButton).mHover);
            under[i] = ReadWindow();
            EXPECT_FALSE((Hub()->*corner.mButton).mHover);
            ASSERT_TRUE(TestShellXButton(true));
            ASSERT_TRUE(TestShellXButton(false));
            Idle(4 * mStepsPerFrame);
            ASSERT_EQ(gGameApp->requestedMode, GAME_MODE_NONE) << "the click asked for the title";
            ASSERT_EQ(gGameApp->mode, GAME_MODE_BOARD) << "the click left the game";
            EXPECT_TRUE(Hub()->mVisible) << "the click left the hub";
            EXPECT_FALSE(gBoard->mQuestsScreen->mVisible);
            if (popUp.closeKey != 0)
            {
                EXPECT_TRUE(popUp.shown()) << "the click went past it";
            }
        }
        ASSERT_TRUE(TestShellXMove(300, 620));
        if (popUp.shown() && popUp.closeKey != 0)
            Key(popUp.closeKey);
        else if (popUp.shown())
            Click(Vec2{300.0f, 620.0f});
        ASSERT_TRUE(RunUntil(600, [] { return HubIsCalm(); })) << "it did not go";
        std::vector<uint8_t> plain = ReadWindow();
        for (size_t i = 0; i < std::size(kCornerButtons); i++)
        {
            ASSERT_FALSE(under[i].empty() || plain.empty());
            ExpectDimmedFrom(under[i], plain, kCornerButtons[i].mName, kCornerButtons[i].mFace, popUp.alpha);
        }
    }
}

}   // namespace
