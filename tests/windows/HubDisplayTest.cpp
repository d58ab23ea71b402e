// The inventory hub drawn with the shipped content and every library of the game, through either
// back end, read back from the window: what lies under the hub's headings, its item cards and
// their buttons, and the shop's purchase counts, prices and selection (shots/hub_<what>_<back end>.png).
#include "GameDisplay.h"

#include "code/Board.h"
#include "code/GameAssets.h"
#include "code/GameNew.h"
#include "code/Gorb.h"
#include "code/GorbPower.h"
#include "code/Music.h"
#include "code/screens/InventoryActions.h"
#include "code/screens/InventoryScreen.h"
#include "code/screens/ItemCard.h"
#include "code/screens/KnightCard.h"
#include "code/screens/Player.h"
#include "code/screens/PlayerManager.h"
#include "math/Mat3.h"
#include "math/Random.h"
#include "render/Font.h"
#include "render/Sprite.h"
#include "render/Texture.h"
#include "support/Shots.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

constexpr ColorRgbaI SCENE = {128, 128, 128, 255};
// Pixels beside what is checked that must be ground too.
constexpr int CLEAR = 1;
// How far from the ground's colour a pixel may be and still count as ground.
constexpr int EVEN = 6;

// The shop's panel, above the selected item's card.
constexpr RectI SHOP_PANEL = {560, 138, 1000, 491};
// The selected item's card: its picture's top-left corner, 10 left of the card's front.
constexpr Vec2 SELECTED_CARD_PICTURE = {623.0f - 10.0f, 491.0f};

class HubDisplay : public GameDisplay, public testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        GraphicsDisplay::SetUp();
        if (IsSkipped())
            return;
        const fs::path repository = TEST_DATA_DIR "/../../..";
        fs::copy(repository / "res", mTree.Path() / "res", fs::copy_options::recursive);
        for (const char* name : {"debugfont.font.xml", "debugfont-0.png"})
            fs::copy_file(repository / "sys" / name, mTree.Path() / "sys" / name);
        ASSERT_TRUE(StartShell(GetParam()));
        // The hub's opening starts its music.
        MusicInitForApp();
        mStartedMusic = true;
        GameAssetsBind();
        StartGameState();
        RandomSeed(&gRandom, 3);
        gPlayer = mpPlayer = GameNew<Player>();
        mpPlayer->Init();
        // The gear a new profile's kids start with.
        for (int knightType : {1, 2, 3})
        {
            const KidDef* pKid = KidDefGet(knightType);
            Give(KnightGetGorbSlotType(knightType, GORB_SLOT_KIND_WEAPON), pKid->mWeaponType);
            Give(KnightGetGorbSlotType(knightType, GORB_SLOT_KIND_ARMOR), pKid->mArmorType);
        }
        gPlayerManager = GameNew<PlayerManager>();
        mpBoard = GameNew<Board>();
        mpBoard->Init();
        mpHub = mpBoard->mInventoryScreen;
    }

    void TearDown() override
    {
        if (gGameApp != nullptr)
        {
            GameDelete(mpBoard);
            GameDelete(gPlayerManager);
            gPlayerManager = nullptr;
            GameDelete(mpPlayer);
            gPlayer = nullptr;
        }
        StopGameState();
        if (mStartedMusic)
            MusicDisposeForApp();
        GraphicsDisplay::TearDown();
    }

    void Give(int slot, int type)
    {
        GorbItem& item = mpPlayer->mSlots[slot];
        item = GorbItem{};
        item.mGorbType = type;
        item.mQuality = GORB_QUALITY_PLAIN;
        item.mStackSize = 1;
        item.mPower = 10;
    }

    // The hub as a step of its own leaves it, the selection's pop over.
    void Settle()
    {
        mpHub->UpdateAt(Vec2{0.0f, 0.0f});
        mpHub->mSelectTimer = 0;
    }

    // The hub opened on the tab with the item of the slot selected.
    void SelectOn(int tab, int slot)
    {
        mpHub->Open();
        mpHub->SetTab(tab);
        mpHub->SelectSlot(slot);
        Settle();
        ASSERT_NE(mpHub->GetSelectedNonCharsheetItem(), nullptr);
    }

    // The slot of the shop's first entry, with the item it shows (the run's shop fills them).
    int ShopSlot()
    {
        const ShopItem& entry = mpPlayer->mShopItems[0];
        Give(entry.mSlot, entry.mGorbType);
        return entry.mSlot;
    }

    WindowImage Shot(const char* what)
    {
        WindowImage window = Frame(SCENE, [&] { mpHub->Draw(); });
        std::string name = std::string("hub_") + what + (GetParam() ? "_gl" : "_d3d9");
        TestSavePixels(name.c_str(), window.rgb, window.width, window.height);
        return window;
    }

    WindowImage Wall()
    {
        return Frame(SCENE, [&] {
            SpriteDrawAlignedSnapped(gTex_inventory_inv_background, RectF{0.0f, 0.0f, 1024.0f, 768.0f}, 5);
        });
    }

    static RectI SelectedCardBox()
    {
        Vec2 size = TextureGetSize(gTex_inventory_item_card);
        Vec2 at = SELECTED_CARD_PICTURE;
        return RectI{(int)at.x - 2, (int)at.y - 2, (int)(at.x + size.x) + 2, (int)(at.y + size.y) + 2};
    }

    // Every item whose card has a back, the weapons and armour with two bonuses, the longest texts.
    static std::vector<GorbItem> ItemsWithBacks()
    {
        std::vector<GorbItem> items;
        for (int type = 1; type <= MAX_GORB_TYPE; type++)
        {
            GorbItem item = {};
            item.mGorbType = type;
            item.mQuality = GORB_QUALITY_PLAIN;
            item.mStackSize = 1;
            if (GorbGetName(&item).IsEmpty() ||
                (ItemCardBackText(&item).IsEmpty() && ItemCardPriceText(&item).IsEmpty()))
                continue;
            for (int id = 1; id < NUM_GORB_AFFIX_DEFS && item.mNumAffixes < 2; id++)
            {
                if ((GorbTypeIsWeapon(type) || GorbTypeIsArmor(type)) && GorbAffixDefGet(id)->mFlags == 0 &&
                    ItemCanHaveAffix(type, id))
                    item.mAffixes[item.mNumAffixes++] = id;
            }
            item.mQuality = item.mNumAffixes > 0 ? 5 : GORB_QUALITY_PLAIN;
            items.push_back(item);
        }
        return items;
    }

    // The hub open with the card of the backpack's first item turned over; that item's view.
    InventoryItem* TurnSelectedItemsCard()
    {
        Give(PLAYER_SLOT_BAG_FIRST, GORB_BAT);
        mpHub->Open();
        mpHub->mCharSheetFlipTarget = INV_CARD_SELECTED_ITEM;
        mpHub->mCharSheetState = CHARSHEET_FLIPPED;
        return mpHub->GetItemInSlot(PLAYER_SLOT_BAG_FIRST);
    }

    Player* mpPlayer = nullptr;
    Board* mpBoard = nullptr;
    InventoryScreen* mpHub = nullptr;
    bool mStartedMusic = false;
};

// On the team's tab both headings lie on the bare wall: every pixel their words change, and the
// eight around each, are one colour once the words are left out, so no panel's edge, no slot's
// frame, no kid's card and no selection's border lies under or touches a letter. The bench is
// seen empty, its slots' frames showing, and with kids in its first row; the selected kid stands
// in the team's first row.
TEST_P(HubDisplay, TheTeamsHeadingsLieOnTheBareWall)
{
    struct Heading
    {
        const char* text;
        Vec2 at;            // its bottom centre
    } headings[] = {{"YOUR TEAM", {56.0f + 440.0f + 84.0f, 130.0f + 4.0f}}, {"AVAILABLE KIDS", {269.0f, 219.0f}}};
    for (bool benchKids : {false, true})
    {
        SCOPED_TRACE(benchKids ? "kids on the bench" : "an empty bench");
        for (int slot = PLAYER_SLOT_BENCH_FIRST; slot < PLAYER_SLOT_BENCH_FIRST + 4; slot++)
            mpPlayer->mSlots[slot] = GorbItem{};
        if (benchKids)
        {
            Give(PLAYER_SLOT_BENCH_FIRST, GORB_SHIELD_KID);
            Give(PLAYER_SLOT_BENCH_FIRST + 1, GORB_HEALER_KID);
        }
        mpHub->Open();
        mpHub->SetTab(TAB_TAVERN);
        // The second kid stands at the top right of the team.
        ASSERT_NE(mpPlayer->mSlots[8].mGorbType, GORB_NONE);
        mpHub->SelectKnight(8, false);
        Settle();
        WindowImage shown = Shot(benchKids ? "team_bench" : "team");
        WindowImage bare = FrameWithoutWords(SCENE, [&] { mpHub->Draw(); });
        for (const Heading& heading : headings)
        {
            SCOPED_TRACE(heading.text);
            RectI box = TextBox(heading.text, gFnt_font_manatee22, heading.at, 8, 2 * CLEAR);
            GroundCount words = CountOnEvenGround(shown, bare, box, CLEAR, EVEN);
            EXPECT_GT(words.mAdded, 300) << "no words";
            EXPECT_EQ(words.mSpoilt, 0) << "pixels by the words that are not the bare wall";
        }
    }
}

// The selected kid's frame leaves its small card's words whole: every pixel the card's words
// change, and the eight around each, are the same whether that kid or another is selected.
TEST_P(HubDisplay, TheSelectedKidsFrameLeavesItsCardsWordsWhole)
{
    mpHub->Open();
    mpHub->SetTab(TAB_TAVERN);
    for (int slot : {7, 8, 9})
    {
        SCOPED_TRACE(slot);
        ASSERT_NE(mpPlayer->mSlots[slot].mGorbType, GORB_NONE);
        mpHub->SelectKnight(slot, false);
        Settle();
        WindowImage selected = Frame(SCENE, [&] { mpHub->Draw(); });
        mpHub->SelectKnight(slot == 7 ? 8 : 7, false);
        Settle();
        WindowImage other = Frame(SCENE, [&] { mpHub->Draw(); });
        WindowImage wordless = FrameWithoutWords(SCENE, [&] { mpHub->Draw(); });
        RectF r = InvKnightGetSlotRect(slot);
        RectI box = {(int)r.x0, (int)r.y0, (int)r.x1, (int)r.y1};
        GroundCount words = CountOnGroundWhere(other, wordless, box, CLEAR, [&](int x, int y) {
            return memcmp(selected.At(x, y), other.At(x, y), 3) == 0;
        });
        EXPECT_GT(words.mAdded, 30) << "no words on the card";
        EXPECT_EQ(words.mSpoilt, 0) << "pixels by the card's words that the selection changes";
    }
}

// An armour selected in the backpack shows, on the small card of each kid of the team, the power
// of the armour the kid wears on a badge: the badge leaves the card's words whole. Every pixel the
// card's words change, and the eight around each, are the same with the badges shown (the armour
// selected) and without them (a bat selected). Every kid is seen, the starting team's and the two
// others put in its first places.
TEST_P(HubDisplay, TheArmourBadgeLeavesTheSmallCardsWordsWhole)
{
    Give(PLAYER_SLOT_BAG_FIRST, GORB_SPORT_ARMOR);
    Give(PLAYER_SLOT_BAG_FIRST + 1, GORB_BAT);
    for (bool others : {false, true})
    {
        SCOPED_TRACE(others ? "the other kids" : "the starting team");
        const int otherKids[] = {GORB_SHIELD_KID, GORB_HEALER_KID};
        for (int i = 0; i < 2 && others; i++)
        {
            Give(7 + i, otherKids[i]);
            int knightType = GorbTypeToKnightType(otherKids[i]);
            Give(KnightGetGorbSlotType(knightType, GORB_SLOT_KIND_ARMOR), KidDefGet(knightType)->mArmorType);
        }
        SelectOn(TAB_BACKPACK, PLAYER_SLOT_BAG_FIRST);
        WindowImage badges = Shot(others ? "armour_badges_others" : "armour_badges");
        SelectOn(TAB_BACKPACK, PLAYER_SLOT_BAG_FIRST + 1);
        WindowImage plain = Frame(SCENE, [&] { mpHub->Draw(); });
        WindowImage wordless = FrameWithoutWords(SCENE, [&] { mpHub->Draw(); });
        for (int slot : {7, 8, 9})
        {
            SCOPED_TRACE(slot);
            ASSERT_TRUE(GorbTypeIsKid(mpPlayer->mSlots[slot].mGorbType));
            RectF r = InvKnightGetSlotRect(slot);
            RectI box = {(int)r.x0, (int)r.y0, (int)r.x1, (int)r.y1};
            GroundCount badge = CountOnGroundWhere(badges, plain, box, 0, [](int, int) { return false; });
            EXPECT_GT(badge.mAdded, 100) << "no badge";
            GroundCount words = CountOnGroundWhere(plain, wordless, box, CLEAR, [&](int x, int y) {
                return memcmp(badges.At(x, y), plain.At(x, y), 3) == 0;
            });
            EXPECT_GT(words.mAdded, 30) << "no words on the card";
            EXPECT_EQ(words.mSpoilt, 0) << "pixels by the card's words that the badge changes";
        }
    }
}

// The card of an item selected in the backpack or in the shop stands on the bare wall, below the
// panel, not over its edge: where the card and its buttons add pixels, and around them, the hub
// without the card shows the wall alone. Its buttons (EQUIP and SELL for a backpack item, BUY in
// the shop) lie on its bare face: every pixel they change, and the eight around each, are the
// face's colour without them, clear of the card's outline, its icon's tile and its description's box.
TEST_P(HubDisplay, TheSelectedItemsCardStandsOnTheWallWithItsButtonsOnItsFace)
{
    Give(PLAYER_SLOT_BAG_FIRST, GORB_BAT);
    const struct
    {
        const char* label;
        int tab;
        int slot;
        std::vector<UIButton*> buttons;
    } cases[] = {{"backpack", TAB_BACKPACK, PLAYER_SLOT_BAG_FIRST, {&mpHub->mEquipButton, &mpHub->mSellButton}},
                 {"shop", TAB_SHOP, ShopSlot(), {&mpHub->mBuyButton}}};
    WindowImage wall = Wall();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        SelectOn(c.tab, c.slot);
        for (UIButton* pButton : c.buttons)
            ASSERT_FALSE(pButton->mHidden) << pButton->mLabel.CStr();
        WindowImage shown = Shot((std::string("card_") + c.label).c_str());
        for (UIButton* pButton : c.buttons)
            pButton->mHidden = true;
        WindowImage buttonless = Frame(SCENE, [&] { mpHub->Draw(); });
        GroundCount buttons = CountOnEvenGround(shown, buttonless, SelectedCardBox(), CLEAR, EVEN);
        EXPECT_GT(buttons.mAdded, 3000 * (int)c.buttons.size()) << "no buttons";
        EXPECT_EQ(buttons.mSpoilt, 0) << "pixels by the buttons that are not the card's bare face";

        mpHub->Deselect();
        Settle();
        WindowImage cardless = Frame(SCENE, [&] { mpHub->Draw(); });
        GroundCount card = CountOnGround(shown, cardless, wall, SelectedCardBox(), CLEAR);
        EXPECT_GT(card.mAdded, 30000) << "no card";
        EXPECT_EQ(card.mSpoilt, 0) << "pixels by the card that are not the bare wall";
    }
}

// Each count of purchases an entry of the shop shows lies on the shop's bare paper, clear of the
// entry's icon, its price and the shop's awning: every pixel the count changes, and the eight
// around each, are the paper's colour without it. A sold-out entry is stamped over whole.
TEST_P(HubDisplay, ThePurchaseCountsLieOnTheShopsBarePaper)
{
    int counted = 0;
    for (int i = 0; i < mpPlayer->mNumShopItems; i++)
    {
        ShopItem& entry = mpPlayer->mShopItems[i];
        Give(entry.mSlot, entry.mGorbType);
    }
    for (int i = 0; i < mpPlayer->mNumShopItems; i++)
    {
        ShopItem& entry = mpPlayer->mShopItems[i];
        int most = ShopItemMaxPurchases(entry.mGorbType);
        if (most < 2)
            continue;
        counted++;
        for (int bought = 1; bought < most; bought++)
        {
            SCOPED_TRACE(testing::Message() << "item type " << entry.mGorbType << " bought " << bought);
            entry.mTimesBought = 0;
            mpHub->Open();
            mpHub->SetTab(TAB_SHOP);
            Settle();
            WindowImage bare = Frame(SCENE, [&] { mpHub->Draw(); });
            entry.mTimesBought = bought;
            WindowImage shown = Shot("shop_count");
            // A cell of the count's strip (six in a column) hangs from the tile's top-left corner + (-1, 3).
            RectF tile = mpHub->GetSlotRect(entry.mSlot);
            Vec2 strip = TextureGetSize(gTex_inventory_shop_purchase_count);
            RectI box = {(int)tile.x0 - 1 - 2 * CLEAR, (int)tile.y0 + 3 - 2 * CLEAR,
                         (int)(tile.x0 - 1 + strip.x) + 2 * CLEAR, (int)(tile.y0 + 3 + strip.y / 6) + 2 * CLEAR};
            GroundCount count = CountOnEvenGround(shown, bare, box, CLEAR, EVEN);
            EXPECT_GT(count.mAdded, 20 * bought) << "no count";
            EXPECT_EQ(count.mSpoilt, 0) << "pixels by the count that are not the bare paper";
        }
    }
    EXPECT_GT(counted, 0) << "no entry bought more than once";
}

// Each entry's price in the shop lies on the shop's bare paper, below its icon: every pixel the
// price's words change, and the eight around each, are the paper's colour without the words, clear
// of the icon and its shadow.
TEST_P(HubDisplay, ThePricesLieOnTheShopsBarePaper)
{
    ASSERT_GT(mpPlayer->mNumShopItems, 0);
    for (int i = 0; i < mpPlayer->mNumShopItems; i++)
        Give(mpPlayer->mShopItems[i].mSlot, mpPlayer->mShopItems[i].mGorbType);
    mpHub->Open();
    mpHub->SetTab(TAB_SHOP);
    Settle();
    WindowImage shown = Shot("shop_prices");
    WindowImage bare = FrameWithoutWords(SCENE, [&] { mpHub->Draw(); });
    for (int i = 0; i < mpPlayer->mNumShopItems; i++)
    {
        const ShopItem& entry = mpPlayer->mShopItems[i];
        SCOPED_TRACE(testing::Message() << "item type " << entry.mGorbType);
        RectF tile = mpHub->GetSlotRect(entry.mSlot);
        RectI box = {(int)tile.x0 - 2 * CLEAR, (int)tile.y0 - 2 * CLEAR, (int)tile.x1 + 2 * CLEAR,
                     (int)tile.y1 + 2 * CLEAR};
        GroundCount price = CountOnEvenGround(shown, bare, box, CLEAR, EVEN);
        EXPECT_GT(price.mAdded, 60) << "no price";
        EXPECT_EQ(price.mSpoilt, 0) << "pixels by the price that are not the bare paper";
    }
}

// The frame around the selected entry of the shop lies on the shop's bare paper around its tile,
// its icon, its price and its coin, and keeps to its own place: it reaches neither the tile to its
// right nor the row below (95 on), nor touches the purchase counts, coins and sold-out marks of
// its neighbours. Every entry is seen selected, each bought once so that the counts show and what
// may be bought once is sold out.
TEST_P(HubDisplay, TheShopsSelectionKeepsToItsOwnTile)
{
    constexpr int TILE_STEP = 95;
    for (int i = 0; i < mpPlayer->mNumShopItems; i++)
    {
        ShopItem& entry = mpPlayer->mShopItems[i];
        Give(entry.mSlot, entry.mGorbType);
        entry.mTimesBought = 1;
    }
    mpHub->Open();
    mpHub->SetTab(TAB_SHOP);
    Settle();
    WindowImage unselected = Frame(SCENE, [&] { mpHub->Draw(); });
    int counted = 0, soldOut = 0;
    for (int i = 0; i < mpPlayer->mNumShopItems; i++)
    {
        const ShopItem& entry = mpPlayer->mShopItems[i];
        SCOPED_TRACE(testing::Message() << "item type " << entry.mGorbType);
        counted += ShopItemMaxPurchases(entry.mGorbType) > 1;
        soldOut += !ShopItemInStock(mpHub->GetItemInSlot(entry.mSlot));
        mpHub->SelectSlot(entry.mSlot);
        Settle();
        ASSERT_EQ(mpHub->mSelectedInventorySlot, entry.mSlot);
        WindowImage selected = Shot("shop_selection");
        mpHub->Deselect();
        Settle();
        RectF tile = mpHub->GetSlotRect(entry.mSlot);
        RectI place = {(int)tile.x0 - 6, (int)tile.y0 - 1, (int)tile.x0 + TILE_STEP, (int)tile.y0 + TILE_STEP};
        GroundCount frame = CountOnEvenGround(selected, unselected, place, CLEAR, EVEN);
        EXPECT_GT(frame.mAdded, 300) << "no frame";
        EXPECT_EQ(frame.mSpoilt, 0) << "pixels by the frame that are not the bare paper";
        GroundCount shop = CountOnEvenGround(selected, unselected, SHOP_PANEL, 0, 255);
        EXPECT_EQ(shop.mAdded, frame.mAdded) << "pixels of the frame beyond its tile's place";
    }
    EXPECT_GT(counted, 1) << "no neighbours' purchase counts";
    EXPECT_GT(soldOut, 0) << "no sold-out mark";
}

// An item card turned over keeps its text and its price on its bare face: every pixel the text,
// the pictures in it and the price's coin change, and the eight around each, are the face's
// colour without them, clear of the gold frame and its corners. Every item with a back is seen,
// the weapons and armour with two bonuses, the longest texts.
TEST_P(HubDisplay, ACardsBackKeepsItsTextOnItsBareFace)
{
    std::vector<GorbItem> items = ItemsWithBacks();
    ASSERT_GT(items.size(), 10u);
    InventoryItem* pView = TurnSelectedItemsCard();
    const Mat3 card = FlipCardGetMatrix(INV_CARD_SELECTED_ITEM);
    const Vec2 size = TextureGetSize(gTex_inventory_item_card_flipped);
    const Vec2 centre = Mat3TransformPoint2D(card, Vec2{0.0f, 0.0f});
    const RectI back = {(int)(centre.x - size.x / 2), (int)(centre.y - size.y / 2), (int)(centre.x + size.x / 2),
                        (int)(centre.y + size.y / 2)};
    for (const GorbItem& item : items)
    {
        SCOPED_TRACE(GorbGetName(&item).CStr());
        mpPlayer->mSlots[PLAYER_SLOT_BAG_FIRST] = item;
        auto draw = [&] { DrawItemCardBack(card, pView); };
        WindowImage shown = Frame(SCENE, draw);
        if (item.mGorbType == GORB_BAT)
            TestSavePixels(GetParam() ? "hub_card_back_gl" : "hub_card_back_d3d9", shown.rgb, shown.width, shown.height);
        WindowImage bare = FrameWithoutWords(SCENE, draw);
        GroundCount text = CountOnEvenGround(shown, bare, back, CLEAR, EVEN);
        EXPECT_GT(text.mAdded, 200) << "no text";
        EXPECT_EQ(text.mSpoilt, 0) << "pixels by the text that are not the card's bare face";
    }
}

// The pictures set among a card's words (hearts, shields, mana berries, the price's coin) keep a
// pixel clear of the letters beside them: no pixel a picture changes lies on or beside one a letter
// changes. The back of every item's card and of every kid's card is seen.
TEST_P(HubDisplay, PicturesAmongACardsWordsKeepClearOfTheLetters)
{
    InventoryItem* pView = TurnSelectedItemsCard();
    const Mat3 itemCard = FlipCardGetMatrix(INV_CARD_SELECTED_ITEM);
    int pictures = 0;
    auto expectClear = [&](auto draw) {
        LettersAndPictures text = FrameLettersAndPictures(SCENE, draw);
        EXPECT_GT(text.mLetters, 200) << "no letters";
        EXPECT_EQ(text.mTouching, 0) << "pictures' pixels on or beside a letter";
        pictures += text.mPictures;
    };
    for (const GorbItem& item : ItemsWithBacks())
    {
        SCOPED_TRACE(GorbGetName(&item).CStr());
        mpPlayer->mSlots[PLAYER_SLOT_BAG_FIRST] = item;
        expectClear([&] { DrawItemCardBack(itemCard, pView); });
    }
    mpHub->mCharSheetFlipTarget = INV_CARD_KNIGHT;
    const Mat3 kidCard = FlipCardGetMatrix(INV_CARD_KNIGHT);
    for (int kid = GORB_BAT_KID; kid <= GORB_HEALER_KID; kid++)
    {
        SCOPED_TRACE(testing::Message() << "kid " << kid);
        expectClear([&] { KnightCardBackDraw(kidCard, kid); });
    }
    EXPECT_GT(pictures, 1000) << "no pictures";
}

INSTANTIATE_TEST_SUITE_P(BackEnds, HubDisplay, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "OpenGL" : "Direct3D9"; });

} // namespace
