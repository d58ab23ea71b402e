// The inventory hub drawn through the OpenGL back end with the repository's content: a new
// profile's hub (shots/hub.png), its knight card turned over (shots/hub_card.png), two item cards
// side by side (shots/hub_items.png), the chest's new kid (shots/hub_chest.png), and the small
// kid cards, which share one render target, read back. Item icons, drawn by the run library, are a
// stand-in square.
#include "FixtureImage.h"
#include "GameDisplay.h"

#include "code/Board.h"
#include "code/GameApp.h"
#include "code/GameAssets.h"
#include "code/GameNew.h"
#include "code/Gorb.h"
#include "code/GorbPower.h"
#include "code/screens/InventoryActions.h"
#include "code/screens/InventoryScreen.h"
#include "code/screens/KnightCard.h"
#include "code/screens/Player.h"
#include "code/screens/PlayerManager.h"
#include "app/GameState.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "math/Random.h"
#include "math/Transform2D.h"
#include "render/Sprite.h"
#include "render/Texture.h"
#include "support/DoubleRecorder.h"
#include "support/Shots.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace
{

namespace fs = std::filesystem;

const fs::path kRepository = fs::path(TEST_DATA_DIR).parent_path().parent_path().parent_path();

constexpr ColorRgbaI SCENE = {128, 128, 128, 255};
constexpr ColorRgbaI ITEM = {200, 30, 200, 255};
constexpr int ITEM_SIZE = 40;

// The run library's gear slots of the five knight types (weapon, armour, third).
const int kKnightGear[5][3] = {{0, 237, 242}, {2, 238, 243}, {4, 239, 244}, {5, 240, 245}, {1, 241, 246}};

class HubShot : public GameDisplay
{
protected:
    void SetUp() override
    {
        GraphicsDisplay::SetUp();
        if (IsSkipped())
            return;
        fs::copy(kRepository / "res", mTree.Path() / "res",
                 fs::copy_options::recursive | fs::copy_options::skip_existing);
        for (const char* name : {"debugfont.font.xml", "debugfont-0.png"})
            fs::copy_file(kRepository / "sys" / name, mTree.Path() / "sys" / name);
        ASSERT_TRUE(WriteFixtureImage(mTree.Path() / "res/test/item.png", ITEM_SIZE, ITEM_SIZE, ITEM));
        ASSERT_TRUE(StartShell(true));
        GameAssetsBind();
        StartGameState();
        AnswerRunLibrary();
        RandomSeed(&gRandom, 3);
        gPlayer = mpPlayer = GameNew<Player>();
        mpPlayer->Init();
        // The gear a new profile's kids start with (rolled by the run library, a double here).
        const int gear[][2] = {{0, GORB_BAT},         {237, GORB_SPORT_ARMOR}, {2, GORB_BOXING_GLOVES},
                               {238, GORB_SPORT_ARMOR}, {4, GORB_HAMMER},      {239, GORB_SPORT_ARMOR}};
        for (const auto& item : gear)
        {
            mpPlayer->mSlots[item[0]] = GorbItem{};
            mpPlayer->mSlots[item[0]].mGorbType = item[1];
            mpPlayer->mSlots[item[0]].mQuality = GORB_QUALITY_PLAIN;
            mpPlayer->mSlots[item[0]].mPower = 10;
        }
        gPlayerManager = GameNew<PlayerManager>();
        mpBoard = GameNew<Board>();
        mpBoard->Init();
        mpHub = mpBoard->mInventoryScreen;
    }

    void AnswerRunLibrary()
    {
        DoubleReset();
        DoubleAnswerWith<int, int, int>("KnightGetGorbSlotType",
                                        [](int knightType, int kind) { return kKnightGear[knightType - 1][kind - 1]; });
        DoubleAnswerWith<int, int>("KnightGetTypeFromSlotType", [](int slot) {
            for (int k = 0; k < 5; k++)
                for (int kind = 0; kind < 3; kind++)
                    if (kKnightGear[k][kind] == slot)
                        return k + 1;
            return 0;
        });
        XAsset* pItem = AssetPtrFromPath("res/test/item.texture", ASSET_TYPE_TEXTURE);
        DoubleAnswerWith<void, const GorbItem*, const Mat3*, const Transform2D*, SpriteColor>(
            "DrawGorbItemTransformColor",
            [pItem](const GorbItem* pGorb, const Mat3* pParent, const Transform2D* pPlacement, SpriteColor color) {
                if (GorbTypeIsKid(pGorb->mGorbType))
                    return DrawKnightCardTransformColor(pGorb->mGorbType, *pParent, pPlacement->position, color);
                float half = 0.5f * ITEM_SIZE * pPlacement->scale.x;
                SpriteDrawParentedScaled(pItem, *pParent, pPlacement->position.x - half,
                                         pPlacement->position.y - half, pPlacement->scale.x, pPlacement->scale.y,
                                         color);
            });
    }

    void TearDown() override
    {
        if (gGameApp != nullptr)
        {
            DoubleReset();
            GameDelete(mpBoard);
            GameDelete(gPlayerManager);
            gPlayerManager = nullptr;
            GameDelete(mpPlayer);
            gPlayer = nullptr;
        }
        StopGameState();
        GraphicsDisplay::TearDown();
    }

    template <typename Draw>
    WindowImage Frame(Draw draw)
    {
        return GraphicsDisplay::Frame(SCENE, draw);
    }

    void ExpectLoadedFromSources(const std::vector<XAsset*>& assets)
    {
        for (XAsset* pAsset : assets)
        {
            SCOPED_TRACE(AssetGetPath(pAsset).CStr());
            EXPECT_TRUE(AssetIsLoaded(pAsset));
            EXPECT_NE(pAsset->assetLocation, ASSET_LOCATION_FAILURE);
        }
    }

    Player* mpPlayer = nullptr;
    Board* mpBoard = nullptr;
    InventoryScreen* mpHub = nullptr;
};

int CountChanged(const WindowImage& a, const WindowImage& b, RectI rect)
{
    int changed = 0;
    for (int y = rect.t; y < rect.b; y++)
        for (int x = rect.l; x < rect.r; x++)
            changed += memcmp(a.At(x, y), b.At(x, y), 3) != 0;
    return changed;
}

int CountNear(const WindowImage& image, RectI rect, ColorRgbaI color, int tolerance)
{
    int count = 0;
    for (int y = rect.t; y < rect.b; y++)
        for (int x = rect.l; x < rect.r; x++)
        {
            const uint8_t* p = image.At(x, y);
            count += abs(p[0] - color.r) <= tolerance && abs(p[1] - color.g) <= tolerance &&
                     abs(p[2] - color.b) <= tolerance;
        }
    return count;
}

RectI RectIOf(RectF r) { return RectI{(int)r.x0, (int)r.y0, (int)r.x1, (int)r.y1}; }

TEST_F(HubShot, ANewProfilesHubShowsItsThreeKidsAndTheBackpack)
{
    mpHub->Open();
    WindowImage window = Frame([&] { mpHub->Draw(); });
    TestSavePixels("hub", window.rgb, window.width, window.height);
    WindowImage background = Frame([&] {
        SpriteDrawAlignedSnapped(gTex_inventory_inv_background, RectF{0.0f, 0.0f, 1024.0f, 768.0f}, 5);
    });

    EXPECT_EQ(CountNear(window, RectI{0, 0, 1024, 768}, SCENE, 0), 0) << "the background covers the screen";
    // The three kids of a new profile in their team slots; the other three show locked frames.
    for (int slot : {7, 8, 9, 10, 11, 12})
    {
        SCOPED_TRACE(slot);
        RectF r = InvKnightGetSlotRect(slot);
        int changed = CountChanged(window, background, RectIOf(r));
        int area = (int)(RectWidth(r) * RectHeight(r));
        if (slot <= 9)
            EXPECT_GT(changed, area * 3 / 4);
        else
            EXPECT_GT(changed, area / 4);
    }
    // The kids differ from one another: each slot shows its own kid, not the last one drawn.
    RectF bat = InvKnightGetSlotRect(7);
    RectF dagger = InvKnightGetSlotRect(8);
    int differing = 0;
    for (int y = 0; y < (int)RectHeight(bat); y++)
        for (int x = 0; x < (int)RectWidth(bat); x++)
            differing += memcmp(window.At((int)bat.x0 + x, (int)bat.y0 + y),
                                window.At((int)dagger.x0 + x, (int)dagger.y0 + y), 3) != 0;
    EXPECT_GT(differing, 500);
    // The backpack panel, and the selected kid's big card with the bat kid's gear as items.
    EXPECT_GT(CountChanged(window, background, RectI{602, 88, 940, 420}), 20000) << "the backpack";
    EXPECT_GT(CountChanged(window, background, RectI{262, 108, 536, 475}), 40000) << "the big card";
    for (int slot : {0, 237})
        EXPECT_GT(CountNear(window, RectIOf(InvCharSheetGetGorbRect(slot)), ITEM, 2), 100) << "gear on the card";
    EXPECT_EQ(CountNear(window, RectIOf(InvCharSheetGetGorbRect(242)), ITEM, 2), 0) << "no third gear";
    ExpectLoadedFromSources({gTex_inventory_inv_background, gTex_inventory_backpack, gTex_coin_bank,
                             gTex_inventory_character_card_bat_kid, gTex_inventory_character_card_dagger_kid,
                             gTex_inventory_character_card_hammer_kid, gTex_inventory_dashed_character_rect,
                             gTex_inventory_lock, gTex_inventory_tab_stuff_selected, gTex_inventory_tab_shop,
                             gTex_inventory_tab_team, gTex_inventory_gorb_back_weapon, gTex_inventory_gorb_frame,
                             gTex_inventory_character_card_flip, gFnt_font_manatee22nooutline,
                             gFnt_font_empireofdirt44nooutline, gTex_dialog_gold_button});
}

TEST_F(HubShot, TheTabsTheBackpackAndTheGoButtonCarryTheirWords)
{
    // Outside the league the go button's face is its picture, with no label of its own.
    ASSERT_FALSE(mpBoard->mLeagueMode);
    mpHub->Open();
    WindowImage window = Frame([&] { mpHub->Draw(); });
    TestSavePixels("hub_words", window.rgb, window.width, window.height);
    const ColorRgbaI ink = {0x2a, 0x1f, 0x33, 255}, earth = {0x5a, 0x4a, 0x3f, 255};

    // Each tab's name, dark on its paper to the right of its pictogram: ink on the chosen one.
    for (int tab : {TAB_BACKPACK, TAB_SHOP, TAB_TAVERN})
    {
        SCOPED_TRACE(tab);
        RectF r = GetTabRect(tab);
        RectI label = {(int)r.x0 + 115, (int)r.y0 + 20, (int)r.x0 + 215, (int)r.y0 + 52};
        int letters = CountNear(window, label, tab == mpHub->mCurrentTab ? ink : earth, 12);
        EXPECT_GT(letters, 300);
    }
    // "Backpack" on the panel's yellow header.
    EXPECT_GT(CountNear(window, RectI{700, 108, 900, 140}, ink, 12), 400) << "the backpack's header";

    // The go button's picture lies inside the button, which lies on the screen, and shows dark words.
    const UIButton& go = mpHub->mGoButton;
    ASSERT_EQ(go.mIcon, gTex_inventory_start_adventure_button);
    EXPECT_STREQ(go.mLabel.CStr(), "");
    Vec2 icon = TextureGetSize(go.mIcon);
    EXPECT_GT(icon.x * icon.y, 0.0f);
    EXPECT_LE(go.mIconOffset.x + icon.x, go.mDims.x) << "the picture runs past the button's right edge";
    EXPECT_LE(go.mIconOffset.y + icon.y, go.mDims.y) << "the picture hangs below the button";
    EXPECT_LE(go.mPos.y + go.mDims.y, 768.0f);
    RectI face = {(int)(go.mPos.x + go.mIconOffset.x), (int)(go.mPos.y + go.mIconOffset.y),
                  std::min(window.width, (int)(go.mPos.x + go.mIconOffset.x + icon.x)),
                  std::min(window.height, (int)(go.mPos.y + go.mIconOffset.y + icon.y))};
    EXPECT_GT(CountNear(window, face, ink, 12), 300) << "the go button's words";
    ExpectLoadedFromSources({gTex_inventory_start_adventure_button, gTex_inventory_tab_stuff_selected,
                             gTex_inventory_tab_shop, gTex_inventory_tab_team, gTex_inventory_backpack});
}

TEST_F(HubShot, AShopEntryBoughtOutShowsItsSoldOutMark)
{
    // The herb bag may be bought once; once bought, its tile shows the sold-out mark with its words.
    const int herbSlot = 217;
    ShopItem* pHerbs = GetShopItemInSlot(herbSlot);
    ASSERT_NE(pHerbs, nullptr);
    pHerbs->mTimesBought = ShopItemMaxPurchases(pHerbs->mGorbType);
    // The entries' display items (made by the run library, a double here).
    for (int i = 0; i < mpPlayer->mNumShopItems; i++)
    {
        GorbItem& item = mpPlayer->mSlots[mpPlayer->mShopItems[i].mSlot];
        item = GorbItem{};
        item.mGorbType = mpPlayer->mShopItems[i].mGorbType;
        item.mQuality = GORB_QUALITY_PLAIN;
        item.mStackSize = 1;
    }
    mpHub->Open();
    mpHub->mCurrentTab = TAB_SHOP;
    ASSERT_FALSE(ShopItemInStock(mpHub->GetItemInSlot(herbSlot)));
    WindowImage window = Frame([&] { mpHub->Draw(); });
    TestSavePixels("hub_shop", window.rgb, window.width, window.height);

    RectF tile = mpHub->GetSlotRect(herbSlot);
    Vec2 centre = {0.5f * (tile.x0 + tile.x1), 0.5f * (tile.y0 + tile.y1)};
    const ColorRgbaI red = {0xc9, 0x49, 0x3f, 255}, paper = {0xf4, 0xef, 0xe6, 255};
    EXPECT_GT(CountNear(window, RectIOf(tile), red, 12), 800) << "the red mark";
    // Letters cross the mark's middle, where a blank bar has only red.
    RectI middle = {(int)centre.x - 20, (int)centre.y - 3, (int)centre.x + 20, (int)centre.y + 3};
    EXPECT_GT(CountNear(window, middle, paper, 30), 30) << "the words on the mark";
    EXPECT_TRUE(ShopItemInStock(mpHub->GetItemInSlot(216))) << "the other entries keep their prices";
}

TEST_F(HubShot, TheKnightCardTurnedOverShowsItsBackInTheMiddle)
{
    mpHub->Open();
    WindowImage front = Frame([&] { mpHub->Draw(); });
    mpHub->mCharSheetFlipTarget = INV_CARD_KNIGHT;
    mpHub->mCharSheetState = CHARSHEET_FLIPPED;
    WindowImage window = Frame([&] { mpHub->Draw(); });
    TestSavePixels("hub_card", window.rgb, window.width, window.height);

    // The screen is dimmed around the back, which stands at (512, 360) at its own size.
    EXPECT_LT(window.At(20, 20)[0], front.At(20, 20)[0] / 2 + 2) << "dimmed";
    Vec2 size = TextureGetSize(gTex_inventory_character_flipped_back);
    ASSERT_GT(size.x, 100.0f);
    RectI back = {512 - (int)size.x / 2 + 10, 360 - (int)size.y / 2 + 10, 512 + (int)size.x / 2 - 10,
                  360 + (int)size.y / 2 - 10};
    WindowImage plain = Frame([&] {
        SpriteDraw(gTex_inventory_character_flipped_back, 512.0f - size.x / 2, 360.0f - size.y / 2);
    });
    // Mostly the back's own pixels; its texts differ.
    int area = (back.r - back.l) * (back.b - back.t);
    EXPECT_LT(CountChanged(window, plain, back), area / 3);
    EXPECT_GT(CountChanged(window, plain, back), 500) << "the texts on the back";
    ExpectLoadedFromSources({gTex_inventory_character_flipped_back, gFnt_font_manatee12nooutline, gFnt_font_flavor,
                             gFnt_font_franklin16});
}

TEST_F(HubShot, TwoKidsInOneFrameReadBackAsTwoCards)
{
    mpHub->Open();
    auto alone = [&](int kid, Vec2 at) {
        return Frame([&] { DrawKnightCardTransformColor(kid, MAT3_IDENTITY, at, gSpriteColorDefault); });
    };
    const Vec2 left = {200.0f, 300.0f};
    const Vec2 right = {600.0f, 300.0f};
    WindowImage bat = alone(GORB_BAT_KID, left);
    WindowImage healer = alone(GORB_HEALER_KID, right);
    WindowImage both = Frame([&] {
        DrawKnightCardTransformColor(GORB_BAT_KID, MAT3_IDENTITY, left, gSpriteColorDefault);
        DrawKnightCardTransformColor(GORB_HEALER_KID, MAT3_IDENTITY, right, gSpriteColorDefault);
    });
    RectI leftCard = {(int)left.x - 64, (int)left.y - 64, (int)left.x + 64, (int)left.y + 64};
    RectI rightCard = {(int)right.x - 64, (int)right.y - 64, (int)right.x + 64, (int)right.y + 64};
    EXPECT_GT(CountChanged(bat, healer, leftCard), 2000) << "a card is drawn";
    EXPECT_EQ(CountChanged(both, bat, leftCard), 0) << "the first kid stays itself";
    EXPECT_EQ(CountChanged(both, healer, rightCard), 0);
}


TEST_F(HubShot, TheChestDialogShowsTheNewKidOverTheDimmedHub)
{
    mpHub->Open();
    mpHub->SetTab(TAB_TAVERN);
    WindowImage hub = Frame([&] { mpHub->Draw(); });
    mpPlayer->mSlots[PLAYER_SLOT_WAITING] = GorbItem{};
    mpPlayer->mSlots[PLAYER_SLOT_WAITING].mGorbType = GORB_HEALER_KID;
    mpHub->Open();
    mpHub->UpdateAt(Vec2{0.0f, 0.0f});
    WindowImage window = Frame([&] { mpHub->Draw(); });
    TestSavePixels("hub_chest", window.rgb, window.width, window.height);

    EXPECT_EQ(mpHub->mCurrentTab, TAB_TAVERN);
    // Outside the panel the hub shows at half brightness.
    const uint8_t* before = hub.At(20, 700);
    const uint8_t* after = window.At(20, 700);
    EXPECT_NEAR(after[0], before[0] / 2, 3);
    // The panel (430 × 530 about the centre) holds the kid's big card and the OK button.
    WindowImage card = Frame([&] {
        Mat3 m;
        Mat3FromTranslation(&m, 512.0f, 119.0f + 260.0f);
        KnightCardDraw(m, GORB_HEALER_KID, true, false);
    });
    EXPECT_EQ(CountChanged(window, card, RectI{462, 250, 562, 350}), 0) << "the kid's card";
    EXPECT_GT(CountChanged(window, hub, RectI{435, 580, 585, 631}), 3000) << "OK";
    ExpectLoadedFromSources({gTex_ui_panel_box, gTex_inventory_character_card_healer_kid, gFnt_font_manatee22});
}

// A backpack item beside the same kind of gear on the selected kid: the two cards stand side by
// side, each name on its own card's band and nothing in the gap between them.
TEST_F(HubShot, TwoItemCardsKeepTheirNamesOnTheirOwnCards)
{
    int breona = -1;
    for (int slot = 7; slot <= 12; slot++)
        if (GorbTypeToKnightType(mpPlayer->mSlots[slot].mGorbType) == 2)
            breona = slot;
    ASSERT_NE(breona, -1);
    mpPlayer->mSlots[PLAYER_SLOT_BAG_FIRST] = mpPlayer->mSlots[2];
    // The run library's equip slot of the gloves: Breona's weapon slot.
    DoubleAnswerWith<int, int>("GetEquipSlotForGorbType", [](int type) { return type == GORB_BOXING_GLOVES ? 2 : -1; });
    mpHub->Open();
    mpHub->SelectKnight(breona, false);
    mpHub->SelectSlot(PLAYER_SLOT_BAG_FIRST);
    ASSERT_NE(mpHub->GetSelectedNonCharsheetItem(), nullptr);
    ASSERT_NE(mpHub->GetCharsheetItem(), nullptr);
    // As a hub update leaves them: the selection's pop over, a backpack item's buttons.
    mpHub->mSelectTimer = 0;
    mpHub->mBuyButton.mHidden = true;
    WindowImage window = Frame([&] { mpHub->Draw(); });
    TestSavePixels("hub_items", window.rgb, window.width, window.height);

    const ColorRgbaI weaponName = {255, 237, 73, 255};
    // The names' line: the character-sheet card from x 245, the selected card from 623, 310 wide.
    const int top = 591 - 100 + 12, bottom = 591 - 100 + 54;
    EXPECT_GT(CountNear(window, RectI{245, top, 555, bottom}, weaponName, 8), 50) << "the kid's gloves' name";
    EXPECT_GT(CountNear(window, RectI{623, top, 933, bottom}, weaponName, 8), 50) << "the backpack gloves' name";
    EXPECT_EQ(CountNear(window, RectI{555, top, 623, bottom}, weaponName, 8), 0) << "a name between the cards";
    EXPECT_EQ(CountNear(window, RectI{0, top, 245, bottom}, weaponName, 8), 0) << "a name left of its card";
    EXPECT_EQ(CountNear(window, RectI{933, top, 1024, bottom}, weaponName, 8), 0) << "a name right of its card";
}

} // namespace
