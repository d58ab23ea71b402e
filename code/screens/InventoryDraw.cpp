/*
 * Paints the whole inventory hub from the state in gInvScreen and gPlayer, and answers which shop
 * items can be paid for and which tabs deserve notice. DrawInventoryScreen fixes the order from
 * back to front: background, the current tab's panel, tabs and buttons, kids, item cards, flying
 * items, brews, and last a dragged item. Each InventoryItem view supplies position and flags,
 * while its GorbItem supplies type, quality and stack. Lower layers leave out what is flying,
 * dragged or turning so that a later layer can paint it on top; a change to one such test needs
 * the matching change in the other.
 */
#include "InventoryDraw.h"

#include "InventoryActions.h"
#include "InventoryBrew.h"
#include "InventoryScreen.h"
#include "ItemCard.h"
#include "KnightCard.h"
#include "Player.h"
#include "Sheen.h"

#include "code/Board.h"
#include "code/GameApp.h"
#include "code/GameAssets.h"
#include "code/Gorb.h"
#include "code/GorbImage.h"
#include "app/UIButton.h"
#include "core/XAssert.h"
#include "core/XLog.h"
#include "core/XString.h"
#include "math/Transform2D.h"
#include "math/XCurve.h"
#include "render/Font.h"
#include "render/Sprite.h"
#include "render/Texture.h"
#include "render/TextWrap.h"

#include <cmath>

static const ColorRgbaI INV_WHITE = {255, 255, 255, 255};
static const ColorRgbaI INV_BLACK = {0, 0, 0, 255};
static const ColorRgbaI INV_HEADING = {206, 113, 14, 255};
static const ColorRgbaI INV_PAGE_TEXT = {249, 205, 24, 255};
// Half a tile's size, from its centre to its corner.
static const Vec2 INV_TILE_HALF = {38.0f, 38.0f};
static const Vec2 INV_SHADOW_OFFSET = {-2.0f, 3.0f};
static const Vec2 INV_TEAM_ORIGIN = {56.0f, 130.0f};
static const float INV_TAVERN_SHIFT = 440.0f;
static const int INV_SHOP_STRIP_ROWS = 6;
static const int INV_TAB_SHEEN_PERIOD = 500;
static const int INV_TAB_SHEEN_STAGGER = 80;
static const int INV_TAB_SHEEN_LEAD = 160;

// Text picks a row by its name in braces, as in "{cost}12". Rows hold the addresses of the font
// and texture globals, so the table does not depend on assets being loaded when it is initialised.
// The row with a null name ends the table, so new styles go above it.
const FancyStyle gInvTextStyles[] = {
    {"normal", &gFnt_font_franklin16, nullptr, 0, 1, {0, 0, 0, 255}, 1.0f},
    {"bonus", &gFnt_font_franklin16, nullptr, 0, 1, {118, 6, 6, 255}, 1.0f},
    {"bonus_title", &gFnt_font_franklin16, nullptr, 0, 2, {101, 61, 51, 255}, 1.0f},
    {"bonus_flare_left", nullptr, &gTex_inventory_bonus_flare_left, 2, 0, {255, 255, 255, 255}, 1.0f},
    {"bonus_flare_right", nullptr, &gTex_inventory_bonus_flare_right, 2, 0, {255, 255, 255, 255}, 1.0f},
    {"2H", nullptr, &gTex_ui_tooltip_health_quarter, 2, 0, {255, 255, 255, 255}, 1.0f},
    {"4H", nullptr, &gTex_ui_tooltip_health_half, 2, 0, {255, 255, 255, 255}, 1.0f},
    {"8H", nullptr, &gTex_ui_tooltip_health_one, 2, 0, {255, 255, 255, 255}, 1.0f},
    {"8S", nullptr, &gTex_ui_tooltip_armor_one, 2, 0, {255, 255, 255, 255}, 0.5f},
    {"8X", nullptr, &gTex_ui_tooltip_armor_extra, 2, 0, {255, 255, 255, 255}, 0.5f},
    {"cost", &gFnt_font_manatee18, nullptr, 2, 6, {255, 204, 0, 255}, 0.9f},
    {"cantafford", &gFnt_font_manatee18, nullptr, 2, 6, {199, 0, 0, 255}, 0.9f},
    {"bought", &gFnt_font_manatee12, nullptr, 2, 2, {255, 255, 255, 255}, 0.9f},
    {"flavor", &gFnt_font_flavor, nullptr, 0, 1, {101, 61, 51, 255}, 1.0f},
    {"almanac", &gFnt_font_almanac, nullptr, 0, 1, {101, 61, 51, 255}, 1.0f},
    {"sell", &gFnt_font_almanac, nullptr, 0, 3, {101, 61, 51, 255}, 1.0f},
    {"candy", nullptr, &gTex_gohome_mini_coin, 10, 0, {255, 255, 255, 255}, 1.0f},
    {"manacost", nullptr, &gTex_ui_tooltip_mana_berry, 4, 0, {255, 255, 255, 255}, 1.0f},
    {"penny", nullptr, &gTex_inventory_mini_penny, 10, 0, {255, 255, 255, 255}, 1.0f},
    {nullptr, nullptr, nullptr, 0, 0, {0, 0, 0, 0}, 0.0f},
};

static bool sIsHerbSlot(int slot) { return slot >= 202 && slot <= 213; }
// A range test: it relies on the weapon types standing together in the enumeration, with GORB_BAT
// first and GORB_BOW last.
static bool sIsWeapon(int type) { return type >= GORB_BAT && type <= GORB_BOW; }
static bool sIsArmour(int type) { return type == GORB_SPORT_ARMOR || type == GORB_SCIENCE_ARMOR; }

// Halves go up for negative values too: -2.5 becomes -2. Each edge is rounded by itself, so the
// size can change: 0.4 to 10.5 becomes 0 to 11.
RectF RectRound(RectF r)
{
    return RectF{std::floor(r.x0 + 0.5f), std::floor(r.y0 + 0.5f), std::floor(r.x1 + 0.5f), std::floor(r.y1 + 0.5f)};
}

// ys holds n + 1 offsets from the top of r, and neighbouring bands share an edge. With r.y0 = 100
// and ys = {0, 20, 50}, two bands come out: 100 to 120 and 120 to 150. The offsets are not clamped
// to the height of r.
void RectSliceVert(RectF* pOut, RectF r, const float* ys, int n)
{
    XASSERT(n > 0 && "numRects > 0");
    for (int i = 0; i < n; i++)
        pOut[i] = RectF{r.x0, r.y0 + ys[i], r.x1, r.y0 + ys[i + 1]};
}

void DrawNineSliceRect(XAsset* pImage, RectF rect)
{
    DrawNineSlice(pImage, rect.x0, rect.y0, RectWidth(rect), RectHeight(rect), gSpriteColorDefault);
}

bool ShopItemAffordable(const InventoryItem* pView)
{
    // The stock test comes first, so the price is looked up only for an item that is really for
    // sale.
    if (!ShopItemInStock(pView))
        return false;
    const ShopItem* pShopItem = GetShopItemForGorbType(pView->mGorbItem->mGorbType);
    // Having exactly the price is enough.
    return gPlayer->mCandy >= ShopItemPrice(pShopItem);
}

// Works the answer out afresh from the slots at each call. The tavern has no rule here and so
// gives false; the mark on a tab button is drawn from mTabNew, not from this.
bool TabNeedsAttention(int tab)
{
    if (tab == TAB_BACKPACK)
    {
        for (int slot = PLAYER_SLOT_BAG_FIRST; slot <= PLAYER_SLOT_BAG_LAST; slot++)
        {
            if (gPlayer->mSlots[slot].mGorbType != GORB_NONE && gPlayer->mSlots[slot].mIsNew)
                return true;
        }
    }
    if (tab == TAB_SHOP)
    {
        for (int slot = 215; slot <= 226; slot++)
        {
            if (ShopItemAffordable(gInvScreen->GetItemInSlot(slot)))
                return true;
        }
    }
    if (tab == TAB_POTIONS)
    {
        for (int slot = PLAYER_SLOT_RECIPE_FIRST; slot <= PLAYER_SLOT_RECIPE_LAST; slot++)
        {
            // An empty recipe slot needs no test of its own: GORB_NONE matches no recipe, so
            // RecipieCanBrew gives false.
            if (RecipieCanBrew(gPlayer->mSlots[slot].mGorbType))
                return true;
        }
    }
    return false;
}

// ---- Item tiles ----

// Where a tile's icon sits from the tile's centre, and its scale: a few icons are drawn smaller.
static Transform2D sIconPlacement(int type, Vec2 centre)
{
    // A type without a row keeps the tile's centre and the default scale. A row may shift the icon
    // without shrinking it, as the shield's does.
    struct IconFit
    {
        int mType;
        Vec2 mOffset;
        float mScale;
    };
    static const IconFit kFits[] = {
        {GORB_BAT, {-1.0f, -1.0f}, 0.75f},      {GORB_HAMMER, {0.0f, 0.0f}, 0.5f},
        {GORB_SHIELD, {-1.0f, -1.0f}, 1.0f},    {GORB_ANKH, {0.0f, 0.0f}, 0.6f},
        {GORB_SPORT_ARMOR, {-1.0f, -1.0f}, 0.8f}, {GORB_SCIENCE_ARMOR, {0.0f, 0.0f}, 0.8f},
    };
    Transform2D placement;
    placement.position = centre;
    for (const IconFit& fit : kFits)
    {
        if (fit.mType == type)
        {
            placement.position = centre + fit.mOffset;
            placement.scale = Vec2{fit.mScale, fit.mScale};
        }
    }
    return placement;
}

static void sDrawIcon(const GorbItem* pItem, const Mat3& parent, Transform2D placement, SpriteColor color, bool shadow)
{
    // Only plain items other than kids cast a shadow, even when the caller asks for one. It is
    // drawn first, 2 pixels left and 3 down, so the icon covers most of it.
    if (shadow && pItem->mQuality == GORB_QUALITY_PLAIN && !GorbTypeIsKid(pItem->mGorbType))
    {
        Transform2D shade = placement;
        shade.position = placement.position + INV_SHADOW_OFFSET;
        DrawGorbItemTransformColor(pItem, parent, shade, SpriteColorSet(0, 0, 0, 64));
    }
    DrawGorbItemTransformColor(pItem, parent, placement, color);
}

// Layers go back, icon, frame, so the frame covers an icon that reaches the edge. The colour tints
// the icon alone. A centre of (100, 100) puts the back and the frame at (62, 62).
void DrawItemTile(const GorbItem* pItem, const Mat3& parent, Vec2 centre, SpriteColor color)
{
    int type = pItem->mGorbType;
    XAsset* pBack = sIsWeapon(type)   ? gTex_inventory_gorb_back_weapon
                    : sIsArmour(type) ? gTex_inventory_gorb_back_armor
                                      : gTex_inventory_gorb_back_purple;
    Vec2 corner = centre - INV_TILE_HALF;
    SpriteDrawParented(pBack, parent, corner.x, corner.y, gSpriteColorDefault);
    sDrawIcon(pItem, parent, sIconPlacement(type, centre), color, true);
    SpriteDrawParented(gTex_inventory_gorb_frame, parent, corner.x, corner.y, gSpriteColorDefault);
}

static bool sIsHovered(const InventoryItem* pView)
{
    const int32_t* hover = gInvScreen->mHover;
    // The kind is tested as well, because hover[1] is a slot number only for these two kinds and
    // not, say, for the page arrows.
    return (hover[0] == INV_HOVER_SLOT || hover[0] == INV_HOVER_KNIGHT) && hover[1] == pView->mGorbSlotType;
}

static SpriteColor sViewColor(const InventoryItem* pView, bool noDim)
{
    return !noDim && sIsHovered(pView) ? SpriteColorSetAdditive(0, 0, 0, 64) : gSpriteColorDefault;
}

void DrawItemViewTile(const InventoryItem* pView, const Mat3& parent)
{
    DrawItemTile(pView->mGorbItem, parent, pView->mPos, sViewColor(pView, false));
    // Drawn after the tile and reaching 3 pixels left of it and 4 above it, so a neighbouring tile
    // drawn later could cover its edge.
    if (pView->mGorbSlotType == gInvScreen->mSelectedInventorySlot)
        SpriteDrawParented(gTex_inventory_gorb_selection, parent, pView->mPos.x - 41.0f, pView->mPos.y - 42.0f,
                           gSpriteColorDefault);
}

// Takes the centre from the caller, not from the view's mPos, and skips the per-type fits that
// tiles use, so the icon shows at its default scale.
void DrawItemViewIcon(const InventoryItem* pView, const Mat3& parent, Vec2 centre, bool noDim, bool shadow)
{
    Transform2D placement;
    placement.position = centre;
    sDrawIcon(pView->mGorbItem, parent, placement, sViewColor(pView, noDim), shadow);
}

void DrawItemLabels(const InventoryItem* pView, RectF tile)
{
    const GorbItem* pItem = pView->mGorbItem;
    int slot = pView->mGorbSlotType;
    char text[32];
    RectF corner = RectAlign(tile, Vec2{100.0f, 0.0f}, 9);
    // Adds two conditions to get the number of passes: a healing potion in slot 26 gives 1, a herb
    // in slot 205 gives 1, a bat in the backpack gives 0.
    for (int pass = 0; pass < (pItem->mGorbType == GORB_HEALING_POTION) + sIsHerbSlot(slot); pass++)
    {
        XSnprintf(text, sizeof(text), "%d", pItem->mStackSize);
        RectF r = RectRound(RectGrowXY(corner, Vec2{-10.0f, 0.0f}));
        DrawStringInRect(text, gFnt_font_manatee12, r, INV_WHITE, 9);
    }
    if (!SlotIsShop(slot))
        return;
    // Locked must be tested before stock: a coming-soon view also counts as not in stock and would
    // otherwise be stamped as sold.
    if (pView->mLocked)
        SpriteDrawAligned(gTex_ui_coming_soon, tile, 5);
    else if (!ShopItemInStock(pView))
        SpriteDrawAligned(gTex_shop_sold, tile, 5);
    else
    {
        const ShopItem* pShopItem = GetShopItemForGorbType(pItem->mGorbType);
        // The style name in the format picks the price's colour: a price of 12 becomes "{cost}12"
        // when the player can pay and "{cantafford}12" when not.
        XSnprintf(text, sizeof(text), ShopItemAffordable(pView) ? "{cost}%d" : "{cantafford}%d",
                  ShopItemPrice(pShopItem));
        RectF price = RectRound(RectOffset(corner, Vec2{-17.0f, -23.0f}));
        DrawStringFancy(text, price, gInvTextStyles);
        SpriteDrawAligned(gTex_inventory_mini_penny, RectOffset(price, Vec2{29.0f, 18.0f}), 6);
    }
}

// The view must exist, since the number shown is its item's mPower. pos is the corner of the
// badge, and the number is anchored 14 pixels in from it on both axes.
void InventoryScreen::DrawArmorOverlay(Vec2 pos, const InventoryItem* pItem)
{
    XASSERT(ItemExists(pItem) && "ItemExists(aItem)");
    SpriteDraw(gTex_inventory_number_overlay_armor, pos.x, pos.y);
    char text[16];
    XSnprintf(text, sizeof(text), "%d", pItem->mGorbItem->mPower);
    DrawString(text, pos.x + 14.0f, pos.y + 14.0f, gFnt_font_manatee12, INV_WHITE, 5);
}

// ---- Panels ----

void DrawEmptyKnightSlot(int slot)
{
    RectF r = InvKnightGetSlotRect(slot);
    SpriteDraw(gTex_inventory_dashed_character_rect, r.x0 - 4.0f, r.y0 - 4.0f);
    const InventoryScreen* pHub = gInvScreen;
    // The record is checked for an empty slot because this frame is also drawn where a kid is
    // being dragged away or flying; such a slot does not light up as a drop target.
    if (pHub->mDraggedSlot != -1 && pHub->mHover[0] == INV_HOVER_KNIGHT && pHub->mHover[1] == slot &&
        gPlayer->mSlots[slot].mGorbType == GORB_NONE)
        SpriteDraw(gTex_inventory_dashed_character_highlight, r.x0 - 4.0f, r.y0 - 4.0f);
    // Slots 10 to 12 carry the lock picture.
    if (slot >= 10 && slot <= 12)
        SpriteDraw(gTex_inventory_lock, r.x0 + 14.0f, r.y0 + 23.0f);
}

// Team and bench slots that show a frame rather than a kid: empty, dragged away or flying.
static void sDrawKnightFrameIfOpen(int slot)
{
    InventoryItem* pView = gInvScreen->GetItemInSlot(slot);
    if (slot == gInvScreen->mDraggedSlot || pView->mIsFlying || !gInvScreen->ItemExists(pView))
        DrawEmptyKnightSlot(slot);
}

static void sDrawBackpackPage(InventoryScreen* pHub)
{
    InventoryItem* pSelected = pHub->GetSelectedNonCharsheetItem();
    int first = PLAYER_SLOT_BAG_FIRST + pHub->mBackpackPage * INV_BACKPACK_PAGE_SLOTS;
    // The second bound cuts the last page short when the bag's slots do not fill it.
    for (int slot = first; slot < first + INV_BACKPACK_PAGE_SLOTS && slot <= PLAYER_SLOT_BAG_LAST; slot++)
    {
        InventoryItem* pView = pHub->GetItemInSlot(slot);
        // The selected tile is left out here and drawn after the loop, so its selection frame lies
        // over its neighbours.
        if (!pHub->ItemExists(pView) || pView->mIsFlying || slot == pHub->mDraggedSlot || pView == pSelected)
            continue;
        DrawItemViewTile(pView, MAT3_IDENTITY);
        if (pView->mGorbItem->mIsNew)
            SpriteDraw(gTex_new_gorb, pView->mPos.x - 34.0f, pView->mPos.y - 34.0f);
    }
    int hovered = pHub->mHover[1];
    // SlotIsBackpack must come before the record is read: until the hover is known to be a bag
    // slot, hovered may not be a valid index into mSlots.
    if (pHub->mDraggedSlot != -1 && pHub->mHover[0] == INV_HOVER_SLOT && SlotIsBackpack(hovered) &&
        gPlayer->mSlots[hovered].mGorbType == GORB_NONE)
    {
        Vec2 c = RectCenter(pHub->GetSlotRect(hovered));
        SpriteDraw(gTex_inventory_backpack_selection, c.x - 37.0f, c.y - 38.0f);
    }
    // The selection may sit on another page or outside the bag, so it is checked again before it
    // is drawn over this page.
    if (pSelected != nullptr && SlotIsBackpack(pSelected->mGorbSlotType) && !pSelected->mIsFlying &&
        pSelected->mGorbSlotType != pHub->mDraggedSlot && pHub->IsSlotShown(pSelected->mGorbSlotType))
        DrawItemViewTile(pSelected, MAT3_IDENTITY);
}

static void sDrawPager(InventoryScreen* pHub)
{
    // With a single page there is nothing to turn, so neither arrows nor label appear.
    if (pHub->mBackpackPageCount < 2)
        return;
    static const RectF kLeft = {698.0f, 136.0f, 738.0f, 180.0f};
    static const RectF kRight = {830.0f, 136.0f, 870.0f, 180.0f};
    // Works out to x 740 to 826 and y 135 to 179, the gap between the left arrow's right edge at
    // 738 and the right arrow's left edge at 830.
    RectF text = {kLeft.x0 + 42.0f, kLeft.y0 - 1.0f, kLeft.x1 + 88.0f, kLeft.y1 - 1.0f};
    bool overLeft = pHub->mHover[0] == INV_HOVER_PAGE_LEFT;
    bool overRight = pHub->mHover[0] == INV_HOVER_PAGE_RIGHT;
    SpriteDraw(overLeft ? gTex_inventory_arrow_left_over : gTex_inventory_arrow_left, kLeft.x0 - 7.0f, kLeft.y0 - 7.0f);
    SpriteDraw(overRight ? gTex_inventory_arrow_right_over : gTex_inventory_arrow_right, kRight.x0 - 7.0f,
               kRight.y0 - 7.0f);
    char label[32];
    // Pages count from 0 inside and from 1 on screen.
    XSnprintf(label, sizeof(label), "Page %d/%d", pHub->mBackpackPage + 1, pHub->mBackpackPageCount);
    DrawStringInRect(label, gFnt_font_manatee12, text, INV_PAGE_TEXT, 5);
}

static void sDrawShop(InventoryScreen* pHub)
{
    SpriteDraw(gTex_inventory_shop_back, 560.0f, 138.0f);
    for (int slot = 215; slot <= 226; slot++)
    {
        InventoryItem* pView = pHub->GetItemInSlot(slot);
        if (!pHub->ItemExists(pView))
            continue;
        RectF tile = pHub->GetSlotRect(slot);
        if (slot == pHub->mSelectedInventorySlot)
            SpriteDraw(gTex_inventory_shop_selection, tile.x0 - 6.0f, tile.y0 - 1.0f);
        const ShopItem* pShopItem = GetShopItemForGorbType(pView->mGorbItem->mGorbType);
        // The count strip appears only for goods that can be bought more than once and have been
        // bought already. The null test covers a view whose type has no shop entry.
        if (pShopItem != nullptr && pShopItem->mTimesBought >= 1 && ShopItemMaxPurchases(pShopItem->mGorbType) > 1)
        {
            // A strip of six cells: a count past it (an edited file) shows the last.
            int cell = pShopItem->mTimesBought - 1;
            // One purchase shows cell 0, six show cell 5, and nine still show cell 5.
            cell = cell < 0 ? 0 : (cell >= INV_SHOP_STRIP_ROWS ? INV_SHOP_STRIP_ROWS - 1 : cell);
            RectF uv;
            SpriteUVFromStrip(&uv, 0, cell, 1, INV_SHOP_STRIP_ROWS);
            Vec2 size = TextureGetSize(gTex_inventory_shop_purchase_count);
            // The strip's cell comes as fractions of the texture, while the source rectangle is
            // wanted in pixels, hence the multiplication by the texture's size.
            RectF source = {uv.x0 * size.x, uv.y0 * size.y, uv.x1 * size.x, uv.y1 * size.y};
            SpriteDrawSubRect(gTex_inventory_shop_purchase_count, tile.x0 - 1.0f, tile.y0 + 3.0f, source);
        }
        // Shop icons are placed from the slot's rectangle and raised 5 pixels above its centre.
        // The labels follow, so price and sold stamp lie over the icon.
        DrawItemViewIcon(pView, MAT3_IDENTITY, RectCenter(tile) - Vec2{0.0f, 5.0f}, false, true);
        DrawItemLabels(pView, tile);
    }
}

void DrawRightSide(RectF)
{
    InventoryScreen* pHub = gInvScreen;
    // Paints the panel of the current tab only. The tavern gets just its heading and open bench
    // frames here; the kids themselves come later, from sDrawKnightSlots.
    switch (pHub->mCurrentTab)
    {
    case TAB_BACKPACK:
        SpriteDraw(gTex_inventory_backpack, 602.0f, 88.0f);
        sDrawBackpackPage(pHub);
        sDrawPager(pHub);
        break;
    case TAB_SHOP:
        sDrawShop(pHub);
        break;
    case TAB_TAVERN:
        DrawString("AVAILABLE KIDS", 269.0f, 219.0f, gFnt_font_manatee22, INV_HEADING, 8);
        for (int slot = PLAYER_SLOT_BENCH_FIRST; slot <= PLAYER_SLOT_BENCH_LAST; slot++)
            sDrawKnightFrameIfOpen(slot);
        break;
    case TAB_POTIONS:
        break;
    default:
        XASSERTFAIL("a tab with a panel");
    }
}

// ---- Tabs ----

void DrawTabsButton(int tab)
{
    // Both arrays are indexed by the tab itself, so TAB_BACKPACK, TAB_SHOP and TAB_TAVERN must
    // stay 0, 1 and 2 in this order.
    static XAsset** const kSelected[] = {&gTex_inventory_tab_stuff_selected, &gTex_inventory_tab_shop_selected,
                                         &gTex_inventory_tab_team_selected};
    static XAsset** const kPlain[] = {&gTex_inventory_tab_stuff, &gTex_inventory_tab_shop, &gTex_inventory_tab_team};
    XASSERT(tab >= TAB_BACKPACK && tab <= TAB_TAVERN && "a tab with a button");
    // Keeps a wrong tab away from the arrays even where the assert lets the program run on.
    if (tab < TAB_BACKPACK || tab > TAB_TAVERN)
        return;
    InventoryScreen* pHub = gInvScreen;
    RectF r = GetTabRect(tab);
    if (tab == pHub->mCurrentTab)
    {
        // The range is given backwards because mTabTimer counts down: a full timer gives 0.9, half
        // gives 0.95 and 0 gives 1.0, so a newly chosen tab grows into place.
        float scale = XCurveEvalFloat(INV_SELECT_FRAMES, 0, pHub->mTabTimer, 0.9f, 1.0f, XCURVE_LINEAR);
        // Adds up to 138 right and 37 down from the tab's corner, the centre about which the
        // picture is scaled.
        Vec2 c = Vec2{r.x0, r.y0} + Vec2{-40.0f + 178.0f, -14.0f + 51.0f};
        SpriteDrawParentedRotated(*kSelected[tab], MAT3_IDENTITY, c.x, c.y, 0.0f, scale, scale, gSpriteColorDefault);
    }
    else
        SpriteDraw(*kPlain[tab], r.x0 - 15.0f, r.y0 - 8.0f);
    if (!pHub->mTabNew[tab])
        return;
    RectF mark = RectOffset(r, Vec2{100.0f, 0.0f});
    SpriteDrawAligned(gTex_ui_tab_exclamation, mark, 5);
    SheenSprite sheen;
    SheenSpriteInit(sheen);
    sheen.mSprite = gTex_ui_tab_exclamation;
    sheen.mMask = gTex_effects_sheen;
    SheenSpriteSetRect(sheen, gTex_ui_tab_exclamation, mark, 5);
    // Each tab runs 80 frames behind the one before, so the marks do not shine together. At frame
    // 0 the steps are 160, 80 and 0: the lead keeps the last tab from starting below zero.
    sheen.mStep = pHub->mFrame - INV_TAB_SHEEN_STAGGER * tab + INV_TAB_SHEEN_LEAD;
    sheen.mPeriod = INV_TAB_SHEEN_PERIOD;
    sheen.mSweepLength = SHEEN_SWEEP_LENGTH;
    SheenSpriteDraw(sheen);
}

void DrawTabs()
{
    int current = gInvScreen->mCurrentTab;
    for (int tab = TAB_BACKPACK; tab <= TAB_TAVERN; tab++)
    {
        if (tab != current)
            DrawTabsButton(tab);
    }
    // The current tab is drawn last so that its larger picture lies over the others. The potions
    // tab has no button, so while it is open all three are drawn plain.
    if (current >= TAB_BACKPACK && current <= TAB_TAVERN)
        DrawTabsButton(current);
}

// ---- The frame ----

static void sDrawCandyBank()
{
    char text[24];
    SpriteDraw(gTex_coin_bank, 7.0f, 705.0f);
    XSnprintf(text, sizeof(text), "%d", gPlayer->mCandy);
    DrawString(text, 99.0f, 713.0f, gFnt_font_manatee22nooutline, INV_BLACK, 2);
    if (gBoard->mLeagueMode)
    {
        XSnprintf(text, sizeof(text), "Next Up: Level %d", gPlayer->mLevel);
        DrawString(text, 700.0f, 710.0f, gFnt_font_manatee22nooutline, INV_BLACK, 1);
    }
    gBoard->DrawCandyBank(7.0f, 705.0f, gPlayer->mCandy);
}

static void sDrawKnightSlots(InventoryScreen* pHub)
{
    // Empty team slots are painted here after the tabs and buttons, so their frames lie above
    // those.
    for (int slot = PLAYER_SLOT_TEAM_FIRST; slot <= PLAYER_SLOT_TEAM_LAST; slot++)
    {
        if (!pHub->ItemExists(pHub->GetItemInSlot(slot)))
            DrawEmptyKnightSlot(slot);
    }
    int list[MAX_KNIGHT_BUTTONS];
    int count = KnightsGetVisibleButtonList(list);
    // Goes over the same list three times to get depth without sorting it. A kid belongs to one
    // layer, so it is drawn once.
    for (int layer = 0; layer < 3; layer++)
    {
        for (int i = 0; i < count; i++)
        {
            int slot = list[i];
            const InventoryItem* pView = pHub->GetItemInSlot(slot);
            // Selected or dragged is tested first: a selected kid that is also flying still goes
            // into the top layer.
            int kidLayer = slot == pHub->mSelectedKnightSlot || slot == pHub->mDraggedSlot ? 2 : pView->mIsFlying ? 1 : 0;
            if (kidLayer == layer)
                DrawKnightSlot(slot);
        }
    }
}

static void sDrawItemCards(InventoryScreen* pHub)
{
    InventoryItem* pSelected = pHub->GetSelectedNonCharsheetItem();
    InventoryItem* pCharsheet = pHub->GetCharsheetItem();
    // At most one card turns at a time. It is held back from the first group and drawn after the
    // dimming, so it stays bright while the other cards darken.
    int target = pHub->mCharSheetFlipTarget;
    bool selectedShown = pHub->ItemExists(pSelected);
    bool charsheetShown = pHub->ItemExists(pCharsheet);
    if (selectedShown && target != INV_CARD_SELECTED_ITEM)
        DrawItemCard(pSelected, INV_CARD_SELECTED_ITEM);
    if (charsheetShown && target != INV_CARD_CHARSHEET_ITEM)
        DrawItemCard(pCharsheet, INV_CARD_CHARSHEET_ITEM);
    DrawFlipDim();
    if (selectedShown && target == INV_CARD_SELECTED_ITEM)
        DrawItemCard(pSelected, INV_CARD_SELECTED_ITEM);
    // DrawInventoryScreen leaves the kid's card out when it is the one turning, so it is not drawn
    // twice.
    if (target == INV_CARD_KNIGHT)
        DrawSelectedKnightCard();
    if (charsheetShown && target == INV_CARD_CHARSHEET_ITEM)
        DrawItemCard(pCharsheet, INV_CARD_CHARSHEET_ITEM);
}

static void sDrawFlyingItems(InventoryScreen* pHub)
{
    for (InventoryItem& view : pHub->mItems)
    {
        int slot = view.mGorbSlotType;
        // Flying kids are skipped because sDrawKnightSlots has drawn them in its middle layer.
        if (!pHub->ItemExists(&view) || !view.mIsFlying || SlotHoldsKnights(slot))
            continue;
        // Items bound to the bag or to a kid's gear fly as full tiles, others as bare icons.
        if (SlotIsBackpack(slot) || SlotIsOnKnight(slot))
            DrawItemViewTile(&view, MAT3_IDENTITY);
        else if (slot == PLAYER_SLOT_WAITING && GorbTypeIsKid(view.mGorbItem->mGorbType))
        {
            // A new kid's card lands from four times its size.
            float s = XCurveEvalFloat(view.mFlyDuration, 0, view.mFlyFramesLeft, 4.0f, 1.0f, XCURVE_LINEAR);
            Mat3 grow;
            // The shift keeps the card's centre in place while it is scaled: with x = 500 and s =
            // 4 the shift is -1500, and 4 * 500 - 1500 is 500 again.
            Mat3FromTranslationScale(&grow, view.mPos.x * (1.0f - s), view.mPos.y * (1.0f - s), s, s);
            DrawItemViewIcon(&view, grow, view.mPos, false, false);
        }
        else
            DrawItemViewIcon(&view, MAT3_IDENTITY, view.mPos, false, false);
    }
}

void DrawInventoryScreen()
{
    InventoryScreen* pHub = gInvScreen;
    RectF screen = {0.0f, 0.0f, gGameApp->screenSize.x, gGameApp->screenSize.y};
    SpriteDrawAlignedSnapped(gTex_inventory_inv_background, screen, 5);
    sDrawCandyBank();
    RectF inner = {screen.x0 + 10.0f, screen.y0 + 2.0f, screen.x1 - 10.0f, screen.y1 - 2.0f};
    DrawRightSide(RectF{(inner.x0 + inner.x1) / 2, inner.y0, inner.x1, inner.y1});
    if (pHub->mCurrentTab == TAB_TAVERN)
    {
        Vec2 origin = INV_TEAM_ORIGIN + Vec2{INV_TAVERN_SHIFT, 0.0f};
        // With the tavern's shift the heading is anchored at x 580, y 134.
        DrawString("YOUR TEAM", origin.x + 84.0f, origin.y + 4.0f, gFnt_font_manatee22, INV_HEADING, 8);
    }
    // Team frames go down before the tabs and cards; slots whose kid is in place are left for
    // sDrawKnightSlots.
    for (int slot = PLAYER_SLOT_TEAM_FIRST; slot <= PLAYER_SLOT_TEAM_LAST; slot++)
        sDrawKnightFrameIfOpen(slot);
    // A turning kid's card waits for sDrawItemCards, which draws it above the dimming.
    if (pHub->mCharSheetFlipTarget != INV_CARD_KNIGHT)
        DrawSelectedKnightCard();
    DrawTabs();
    pHub->mSellAllButton.Draw();
    pHub->mGoButton.Draw();
    pHub->mSkipButton.Draw();
    sDrawKnightSlots(pHub);
    // Under the dimming of a turning card, as the rest of the hub.
    pHub->mMenuButton.Draw();
    pHub->mQuestsButton.Draw();
    sDrawItemCards(pHub);
    sDrawFlyingItems(pHub);
    InvBrewsDraw();
    int dragged = pHub->mDraggedSlot;
    // Testing for -1 first keeps the no-drag value out of the slot lookups. A dragged kid is left
    // out because sDrawKnightSlots has already put it in its top layer.
    if (dragged != -1 && !SlotHoldsKnights(dragged) && pHub->ItemExists(pHub->GetItemInSlot(dragged)))
        DrawItemViewTile(pHub->GetItemInSlot(dragged), MAT3_IDENTITY);
}
