/*
 * Runs the inventory hub: it keeps a view for each character slot of the player record, lays the
 * slots out, tests what lies under the cursor and turns presses, drags and keys into selections,
 * swaps and purchases. The views point into the record, so an item moves by a change to the record
 * and a view that is then placed or sent flying. Init comes first, because the free helpers reach
 * the screen through gInvScreen; Open binds the views, and Close ends flights before it saves.
 * Each update refreshes the buttons before the hit test, which reads their hover state.
 */
#include "InventoryScreen.h"

#include "InventoryActions.h"
#include "InventoryBrew.h"
#include "InventoryDraw.h"
#include "KnightCard.h"
#include "Player.h"
#include "QuestsScreen.h"
#include "ScreenKeys.h"
#include "WorldScreen.h"

#include "code/Board.h"
#include "code/BoardSpawn.h"
#include "code/GameApp.h"
#include "code/GameAssets.h"
#include "code/Gorb.h"
#include "code/GorbPower.h"
#include "code/Music.h"
#include "core/XAssert.h"
#include "core/XCursor.h"
#include "core/XLog.h"
#include "GameDialog.h"
#include "sound/Sound.h"

InventoryScreen* gInvScreen = nullptr;

// Team slots in the order of their places on screen, two to a row from the top left. Slot 7 has
// index 3, so it stands in the second row on the right. The index is a place and the value a slot;
// InvFormationIndex goes the other way.
static const int kFormation[] = {11, 8, 10, 7, 12, 9};
static const int INV_FORMATION_SIZE = 6;
static const Vec2 INV_BACKPACK_PANEL = {602.0f, 88.0f};
static const Vec2 INV_SHOP_PANEL = {560.0f, 138.0f};
static const Vec2 INV_KNIGHT_CARD_ORIGIN = {262.0f, 108.0f};
static const Vec2 INV_KNIGHT_CARD_SIZE = {270.0f, 370.0f};
static const Vec2 INV_CHARSHEET_ITEM_CARD = {245.0f, 491.0f};
static const Vec2 INV_SELECTED_ITEM_CARD = {623.0f, 491.0f};
static const Vec2 INV_ITEM_CARD_SIZE = {310.0f, 190.0f};
// In the tavern the team, the kid's card and its item card all move right by this much, which
// leaves the left side to the bench.
static const float INV_TAVERN_SHIFT = 440.0f;
static const float INV_TILE_SIZE = 78.0f;
static const float INV_FIXED_SQUARE = 68.0f;
static const float INV_DRAG_KNIGHT_GROWTH = 10.0f;
static const RectF INV_PAGE_LEFT = {698.0f, 136.0f, 738.0f, 180.0f};
static const RectF INV_PAGE_RIGHT = {830.0f, 136.0f, 870.0f, 180.0f};

// Slots placed around a fixed point: the first of a row, its last, the first's point, the step
// between neighbours and the row's width in slots.
struct InvFixedPoint
{
    int mFirst;
    int mLast;
    Vec2 mOrigin;
    Vec2 mStep;
    // Divides the offset within the row, so it must be at least 1 even for a single slot.
    int mColumns;
};

// Only slots without a rule of their own in GetSlotRect belong here. Slot 167 in the row from 162
// has offset 5, so with four columns it sits one step right and one down: x 125 + 92 = 217, y 310
// + 110 = 420.
static const InvFixedPoint kFixedPoints[] = {
    {13, 13, {144.0f, 115.0f}, {0.0f, 0.0f}, 1},
    {23, 23, {144.0f, 115.0f}, {0.0f, 0.0f}, 1},
    {26, 26, {300.0f, 210.0f}, {0.0f, 0.0f}, 1},
    {27, 27, {630.0f, 170.0f}, {0.0f, 0.0f}, 1},
    {192, 192, {630.0f, 170.0f}, {0.0f, 0.0f}, 1},
    {28, 32, {125.0f, 145.0f}, {92.0f, 0.0f}, 5},
    {162, 182, {125.0f, 310.0f}, {92.0f, 110.0f}, 4},
    {184, 191, {343.0f, 160.0f}, {92.0f, 92.0f}, 4},
    {PLAYER_SLOT_WAITING, PLAYER_SLOT_WAITING, {400.0f, 265.0f}, {0.0f, 0.0f}, 1},
    {GORBSLOT_SELL_FOR_CANDY, GORBSLOT_SELL_FOR_CANDY, {20.0f, 720.0f}, {0.0f, 0.0f}, 1},
    // An opened herb bag lands in the potions building's cauldron.
    {GORBSLOT_HERB_BAG, GORBSLOT_HERB_BAG, {767.0f, 259.0f}, {0.0f, 0.0f}, 1},
};

static const InvFixedPoint* sFindFixedPoint(int slot)
{
    for (const InvFixedPoint& row : kFixedPoints)
    {
        if (slot >= row.mFirst && slot <= row.mLast)
            return &row;
    }
    return nullptr;
}

static RectF sRectAt(float x, float y, float w, float h) { return RectF{x, y, x + w, y + h}; }
static RectF sRectAround(Vec2 c, float w, float h) { return RectF{c.x - w / 2, c.y - h / 2, c.x + w / 2, c.y + h / 2}; }
// The right and bottom edges are outside, so a point on the border of two touching rectangles
// belongs to one of them only.
static bool sContains(RectF r, Vec2 p) { return p.x >= r.x0 && p.x < r.x1 && p.y >= r.y0 && p.y < r.y1; }
static Vec2 sCentre(RectF r) { return Vec2{(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2}; }
static float sTavernShift() { return gInvScreen->mCurrentTab == TAB_TAVERN ? INV_TAVERN_SHIFT : 0.0f; }

// ---- Slot groups and layout ----

bool SlotIsOnKnight(int slot) { return (slot >= 0 && slot <= 5) || (slot >= 237 && slot <= 246); }
bool SlotIsTeam(int slot) { return slot >= PLAYER_SLOT_TEAM_FIRST && slot <= PLAYER_SLOT_TEAM_LAST; }
bool SlotIsBench(int slot) { return slot >= PLAYER_SLOT_BENCH_FIRST && slot <= PLAYER_SLOT_BENCH_LAST; }
bool SlotHoldsKnights(int slot) { return SlotIsTeam(slot) || SlotIsBench(slot); }
bool SlotIsBackpack(int slot) { return slot >= PLAYER_SLOT_BAG_FIRST && slot <= PLAYER_SLOT_BAG_LAST; }
bool SlotIsShop(int slot) { return slot >= 215 && slot <= 226; }
bool SlotIsRecipe(int slot) { return slot >= PLAYER_SLOT_RECIPE_FIRST && slot <= PLAYER_SLOT_RECIPE_LAST; }
static bool sSlotIsHerb(int slot) { return slot >= 202 && slot <= 213; }
// The gear slots of the five knight types: every on-kid slot but 3, which no kid has.
static bool sIsGearSlot(int slot) { return SlotIsOnKnight(slot) && slot != 3; }

// Tells whether GetSlotRect has a rule for the slot, so the two must change together. Herb slots
// count as having one although their rectangle is empty; for a slot that fails here GetSlotRect
// asserts.
bool InvSlotHasRect(int slot)
{
    return sIsGearSlot(slot) || SlotIsBackpack(slot) || SlotIsShop(slot) || SlotHoldsKnights(slot) ||
           SlotIsRecipe(slot) || sSlotIsHerb(slot) || sFindFixedPoint(slot) != nullptr;
}

RectF GetTabRect(int tab)
{
    // The entries go by tab number, not from left to right: tab 2 is leftmost. Tab 0 spans 365 to
    // 645 and tab 1 starts at 644, so on the shared column HitTest finds tab 0, which it tries
    // first.
    static const float kTabX[] = {365.0f, 644.0f, 85.0f};
    XASSERT(tab >= 0 && tab <= TAB_TAVERN);
    return sRectAt(kTabX[tab], 14.0f, 280.0f, 60.0f);
}

// Returns -1 for a slot outside the formation.
int InvFormationIndex(int slot)
{
    for (int f = 0; f < INV_FORMATION_SIZE; f++)
    {
        if (kFormation[f] == slot)
            return f;
    }
    return -1;
}

// Takes team and bench slots only. Slot 7 has formation index 3, which gives x 56 + 87 = 143 and y
// 130 + 120 = 250, plus the tavern shift. Outside the tavern a bench slot must be in the visible
// list, since its x comes from its rank there.
RectF InvKnightGetSlotRect(int slot)
{
    const float w = 76.0f, h = 109.0f;
    if (SlotIsTeam(slot))
    {
        int f = InvFormationIndex(slot);
        XASSERT(f != -1 && "formationIndex != -1");
        return sRectAt(56.0f + 87.0f * (float)(f % 2) + sTavernShift(), 130.0f + 120.0f * (float)(f / 2), w, h);
    }
    int i = slot - PLAYER_SLOT_BENCH_FIRST;
    // The whole bench is laid out four to a row by slot number, empty slots included. The sixth
    // bench slot has i = 5 and stands at x 187, y 335.
    if (gInvScreen->mCurrentTab == TAB_TAVERN)
        return sRectAt(100.0f + 87.0f * (float)(i % 4), 215.0f + 120.0f * (float)(i / 4), w, h);
    return sRectAt(56.0f + 87.0f * (float)OtherKnightsGetIndex(slot), 520.0f, w, h);
}

static bool sHoldsItem(int slot) { return gPlayer->mSlots[slot].mGorbType != GORB_NONE; }

// Fills the list with the team in formation order, then the filled bench slots in the tavern, then
// the bench candidates. RefreshBenchCandidates clears the candidates in the tavern, or bench kids
// would be listed twice. The order matters: sPressItem picks the first kid that can use an item,
// and OtherKnightsGetIndex counts along it.
int KnightsGetVisibleButtonList(int list[MAX_KNIGHT_BUTTONS])
{
    int count = 0;
    for (int slot : kFormation)
    {
        if (sHoldsItem(slot))
            list[count++] = slot;
    }
    if (gInvScreen->mCurrentTab == TAB_TAVERN)
    {
        for (int slot = PLAYER_SLOT_BENCH_FIRST; slot <= PLAYER_SLOT_BENCH_LAST; slot++)
        {
            if (sHoldsItem(slot))
                list[count++] = slot;
        }
    }
    for (int candidate : gInvScreen->mBenchCandidates)
    {
        if (candidate != -1)
            list[count++] = candidate;
    }
    XASSERT(count < MAX_KNIGHT_BUTTONS && "count < MAX_KNIGHT_BUTTONS");
    return count;
}

static bool sIsInVisibleList(int slot)
{
    int list[MAX_KNIGHT_BUTTONS];
    int count = KnightsGetVisibleButtonList(list);
    for (int i = 0; i < count; i++)
    {
        if (list[i] == slot)
            return true;
    }
    return false;
}

// Counts the bench kids listed ahead of this one, so team entries take up no room in the row. With
// three team kids and two candidates, the second candidate gets 1 and stands at x 56 + 87 = 143.
// The tavern lays its bench out by slot number and must not come here.
int OtherKnightsGetIndex(int slot)
{
    XASSERT(gInvScreen->mCurrentTab != TAB_TAVERN && "gInvScreen->mCurrentTab != TAB_TAVERN");
    int list[MAX_KNIGHT_BUTTONS];
    int count = KnightsGetVisibleButtonList(list);
    int index = 0;
    for (int i = 0; i < count; i++)
    {
        if (list[i] == slot)
            return index;
        index += SlotIsBench(list[i]);
    }
    XASSERTFAIL("a bench kid of the visible list");
    return 0;
}

// Gives the place of a slot under the current tab. A backpack, shop or bench slot that has no
// place there answers with the rectangle of its tab, so an item sent to it heads for that tab. The
// answer therefore changes with the tab, the selected kid and the candidates, and must not be kept
// across such a change.
RectF InventoryScreen::GetSlotRect(int slot)
{
    XASSERT(slot >= 0 && slot <= GORBSLOT_HERB_BAG);
    if (sIsGearSlot(slot))
        return InvCharSheetGetGorbRect(slot);
    if (SlotIsBackpack(slot))
    {
        // The remainder drops the page, so slots at the same position on different pages share one
        // rectangle. Position 5 is column 1, row 1: x 602 + 23 + 79 = 704, y 88 + 101 + 79 = 268.
        int i = (slot - PLAYER_SLOT_BAG_FIRST) % INV_BACKPACK_PAGE_SLOTS;
        if (mCurrentTab != TAB_BACKPACK)
            return GetTabRect(TAB_BACKPACK);
        return sRectAt(INV_BACKPACK_PANEL.x + 23.0f + 79.0f * (float)(i % 4),
                       INV_BACKPACK_PANEL.y + 101.0f + 79.0f * (float)(i / 4), INV_TILE_SIZE, INV_TILE_SIZE);
    }
    if (SlotIsShop(slot))
    {
        int i = (slot - 215) % 12;
        if (mCurrentTab != TAB_SHOP)
            return GetTabRect(TAB_SHOP);
        return sRectAt(INV_SHOP_PANEL.x + 37.0f + 95.0f * (float)(i % 4), INV_SHOP_PANEL.y + 21.0f + 95.0f * (float)(i / 4),
                       INV_TILE_SIZE, INV_TILE_SIZE);
    }
    if (SlotIsTeam(slot))
        return InvKnightGetSlotRect(slot);
    // The list is asked first because InvKnightGetSlotRect asserts for a bench kid that is not in
    // it.
    if (SlotIsBench(slot))
        return mCurrentTab == TAB_TAVERN || sIsInVisibleList(slot) ? InvKnightGetSlotRect(slot) : GetTabRect(TAB_TAVERN);
    if (SlotIsRecipe(slot))
    {
        int i = (slot - 194) % 12;
        return sRectAt(INV_SHOP_PANEL.x + 23.0f + 79.0f * (float)(i % 4),
                       INV_SHOP_PANEL.y + 101.0f + 79.0f * (float)(i / 4), INV_TILE_SIZE, INV_TILE_SIZE);
    }
    // Herb slots are never shown: their table of places stays empty.
    if (sSlotIsHerb(slot))
        return RectF{};
    const InvFixedPoint* pRow = sFindFixedPoint(slot);
    XASSERT(pRow != nullptr && "a slot with a place in the hub");
    if (pRow == nullptr)
        return RectF{};
    int i = slot - pRow->mFirst;
    Vec2 point = {pRow->mOrigin.x + pRow->mStep.x * (float)(i % pRow->mColumns),
                  pRow->mOrigin.y + pRow->mStep.y * (float)(i / pRow->mColumns)};
    // This slot has a rectangle smaller than the common square: around (300, 210) it runs from
    // 289.5 to 310.5 across and from 194.25 to 225.75 down.
    if (slot == 26)
        return sRectAround(point, 21.0f, 31.5f);
    return sRectAround(point, INV_FIXED_SQUARE, INV_FIXED_SQUARE);
}

// Goes by the slot number stored in the view, so the view must be bound by sResetView first. The
// position is a centre, not a corner.
void InventoryScreen::PlaceItemAtSlot(InventoryItem* pItem)
{
    pItem->mPos = sCentre(GetSlotRect(pItem->mGorbSlotType));
}

// ---- Life ----

InventoryScreen::InventoryScreen() {}
InventoryScreen::~InventoryScreen() { KnightCardReleaseTarget(); }

// Only one hub may be set up at a time, as the assertion demands. The pointer is set first because
// layout and selection helpers outside the class read the tab, the candidates and the selection
// through it.
void InventoryScreen::Init()
{
    XASSERT(gInvScreen == nullptr && "gInvScreen == NULL");
    gInvScreen = this;
    GameButtonSetup(&mMenuButton, GAME_BUTTON_STYLE_GREY_PLAIN, "Menu", 958.0f, 2.0f, 64.0f, 40.0f);
    GameButtonSetup(&mQuestsButton, GAME_BUTTON_STYLE_GREY_PLAIN, "Quests", 958.0f, 52.0f, 64.0f, 40.0f);
    mQuestsButton.mHidden = true;
    GameButtonSetup(&mEquipButton, GAME_BUTTON_STYLE_GOLD, "EQUIP", 638.0f, 648.0f, 132.0f, 45.0f);
    GameButtonSetup(&mBuyButton, GAME_BUTTON_STYLE_GOLD, "BUY", 712.0f, 648.0f, 132.0f, 45.0f);
    GameButtonSetup(&mSellButton, GAME_BUTTON_STYLE_GOLD, "SELL", 781.0f, 648.0f, 132.0f, 45.0f);
    GameButtonSetup(&mSellAllButton, GAME_BUTTON_STYLE_GOLD, "SELL ALL", 708.0f, 427.0f, 150.0f, 45.0f);
    GameButtonSetup(&mOkButton, GAME_BUTTON_STYLE_GREY_PLAIN, "OK", 435.0f, 580.0f, 150.0f, 51.0f);
    GameButtonSetup(&mGoButton, GAME_BUTTON_STYLE_GOLD, "", 367.0f, 700.0f, 290.0f, 66.0f);
    mGoButton.mIcon = gTex_inventory_start_adventure_button;
    mGoButton.mIconOffset = Vec2{53.0f, 12.0f};
    GameButtonSetup(&mSkipButton, GAME_BUTTON_STYLE_GREY_PLAIN, "Skip To Gorb", 775.0f, 660.0f, 250.0f, 50.0f);
}

// The index of a view is its slot number. The result is never null, and an empty slot still has
// its view, so callers ask ItemExists; GORBSLOT_NONE must be sorted out beforehand.
InventoryItem* InventoryScreen::GetItemInSlot(int slot)
{
    XASSERT(slot >= 0 && slot < NUM_CHARACTER_SLOTS && "aSlotType >= 0 && aSlotType < NUM_CHARACTER_SLOTS");
    return &mItems[slot];
}

// Accepts null and views that are not bound yet, which lets callers pass the result of a lookup
// straight in.
bool InventoryScreen::ItemExists(const InventoryItem* pItem) const
{
    return pItem != nullptr && pItem->mGorbItem != nullptr && pItem->mGorbItem->mGorbType != GORB_NONE;
}

// Wipes everything the view held, including flight, lock and position, and ties it to its slot
// again. It points into the player record rather than holding a copy, so later changes to the slot
// show without another reset.
static void sResetView(InventoryItem* pItem, int slot)
{
    *pItem = InventoryItem{};
    pItem->mGorbSlotType = slot;
    pItem->mFlyTargetSlot = slot;
    pItem->mGorbItem = &gPlayer->mSlots[slot];
}

// Prepares an empty slot for a new item: the slot must hold nothing, because its record is cleared
// here. The caller has still to fill in the item and give the view a position.
InventoryItem* InventoryScreen::ActuallyCreateItem(int slot)
{
    InventoryItem* pItem = GetItemInSlot(slot);
    XASSERT(pItem->mGorbItem == nullptr || pItem->mGorbItem->mGorbType == GORB_NONE);
    sResetView(pItem, slot);
    GorbItemClear(pItem->mGorbItem);
    return pItem;
}

// Views of slots the layout never shows (25, 33, 183, 192, 193, the new-kid slot) stay where
// they are, and so do slots without a place at all, which an edited file may fill.
static bool sPlacedAtOpen(int slot)
{
    return InvSlotHasRect(slot) && slot != 25 && slot != 33 && slot != 183 && slot != 192 && slot != 193 &&
           slot != PLAYER_SLOT_WAITING;
}

// Call this after writing an item into the record. A flying or dragged view is left alone, since a
// reset would end its flight or pull it from the cursor; it still points at the slot and so shows
// the new contents.
void InventoryScreen::RefreshItemView(int slot)
{
    InventoryItem* pItem = GetItemInSlot(slot);
    if (pItem->mIsFlying || slot == mDraggedSlot)
        return;
    sResetView(pItem, slot);
    if (ItemExists(pItem) && sPlacedAtOpen(slot))
        PlaceItemAtSlot(pItem);
}

// Resets the state of the last visit, then binds every view before anything asks for an item
// through one. The player is saved on entry and again in Close.
void InventoryScreen::Open()
{
    mVisible = 1;
    mBackpackPage = 0;
    mDebugOverlay = 0;
    mCurrentTab = TAB_BACKPACK;
    mPendingKnightSlot = mPressedSlot = mDraggedSlot = -1;
    mFrame = 0;
    mCharSheetState = CHARSHEET_NORMAL;
    mCharSheetTimer = mCharSheetFlipTarget = mSelectChange = mSelectTimer = mTabTimer = 0;
    mLastClickFrame = 0;
    mOkButton.mHidden = true;
    for (UIButton* pButton : {&mMenuButton, &mQuestsButton, &mEquipButton, &mBuyButton, &mSellButton, &mSellAllButton,
                              &mOkButton, &mGoButton, &mSkipButton})
        pButton->Reveal();
    SaveCurrentPlayer();
    if (gBoard->mLeagueMode)
    {
        mGoButton.mLabel = "Continue Adventure!";
        mGoButton.mIcon = nullptr;
    }
    for (int slot = 0; slot < NUM_CHARACTER_SLOTS; slot++)
    {
        sResetView(&mItems[slot], slot);
        if (ItemExists(&mItems[slot]) && sPlacedAtOpen(slot))
            PlaceItemAtSlot(&mItems[slot]);
    }
    // Needs the attention state before the current tab's mark is cleared at the end: the tab the
    // player already sees carries no mark.
    for (int tab = 0; tab < INV_NUM_TABS; tab++)
        mTabNew[tab] = TabNeedsAttention(tab);
    mBenchCandidates[0] = mBenchCandidates[1] = -1;
    Deselect();
    // Deselect may have started a selection change; clearing it here lets the hub open without
    // that animation.
    mSelectChange = mSelectTimer = 0;
    if (!InvSelectFirstKnight())
        XLogPrintf("Inventory: the team holds no kid\n");
    CountBackpackPages();
    mChestReady = 0;
    mChestState = 0;
    HandOverBackpackKid();
    bool waiting = sHoldsItem(PLAYER_SLOT_WAITING);
    if (waiting)
        OpenChestDialog();
    // With something waiting, the victory piece is requested first and the hub's own piece after
    // it in deferred mode; otherwise the hub's piece is requested directly.
    if (waiting)
    {
        MusicPlay(gSnd_music_fantasy_victory, false, MUSIC_MODE_FADE);
        MusicPlay(gSnd_music_bard_in_the_valley, true, MUSIC_MODE_DEFERRED);
    }
    else
        MusicPlay(gSnd_music_bard_in_the_valley, true, MUSIC_MODE_FADE);
    mTabNew[mCurrentTab] = 0;
}

// Flights are landed and brews ended before the save, so that the record is written after both. A
// drag needs no undoing, because dragging moves only the view and the item is still in its slot.
void InventoryScreen::Close()
{
    for (InventoryItem& item : mItems)
    {
        if (item.mIsFlying)
            LandFlyingItem(&item);
    }
    mDraggedSlot = mPressedSlot = -1;
    InvBrewsEnd();
    gBoard->mCandyPopAmount = 0;
    gBoard->mCandyPopTimer = 0;
    SaveCurrentPlayer();
    mVisible = 0;
}

// The count runs to the last page that holds an item, so empty pages in between are kept: items on
// pages 0 and 2 give three pages. An empty backpack still has one. The shown page is pulled back
// when the count shrinks below it.
void InventoryScreen::CountBackpackPages()
{
    int last = 0;
    for (int slot = PLAYER_SLOT_BAG_FIRST; slot <= PLAYER_SLOT_BAG_LAST; slot++)
    {
        if (sHoldsItem(slot))
            last = (slot - PLAYER_SLOT_BAG_FIRST) / INV_BACKPACK_PAGE_SLOTS;
    }
    mBackpackPageCount = last + 1;
    if (mBackpackPage >= mBackpackPageCount)
        mBackpackPage = mBackpackPageCount - 1;
}

// ---- Selection ----

int InventoryScreen::GetSelectedKnightType()
{
    // A result of 0 stands for no selected kid, and callers test for it before asking for gear
    // slots.
    return mSelectedKnightSlot < 0 ? 0 : GorbTypeToKnightType(gPlayer->mSlots[mSelectedKnightSlot].mGorbType);
}

void InventoryScreen::Deselect() { SelectSlot(GORBSLOT_NONE); }

// Choosing the selected slot again changes nothing, so its animation does not restart. The change
// is 1 when nothing was selected before and 2 when a selection is replaced or dropped;
// sUpdateTimers sets it back to 0.
void InventoryScreen::SelectSlot(int slot)
{
    if (slot == mSelectedInventorySlot)
        return;
    mSelectChange = mSelectedInventorySlot == GORBSLOT_NONE ? 1 : 2;
    mSelectTimer = INV_SELECT_FRAMES;
    mSelectedInventorySlot = slot;
}

// Opening the card overrides whatever state it was in, a turned card included. Callers that only
// move the kid, such as sSwapKids, pass false and leave the card as it is.
void InventoryScreen::SelectKnight(int slot, bool openCard)
{
    mSelectedKnightSlot = slot;
    if (openCard)
    {
        mCharSheetState = CHARSHEET_OPENING;
        mCharSheetFlipTarget = INV_CARD_KNIGHT;
        mCharSheetTimer = INV_CARD_OPEN_FRAMES;
    }
}

// Searches in slot order, not formation order. Without a kid on the team the selection becomes -1,
// which users of mSelectedKnightSlot must allow for.
bool InvSelectFirstKnight()
{
    for (int slot = PLAYER_SLOT_TEAM_FIRST; slot <= PLAYER_SLOT_TEAM_LAST; slot++)
    {
        if (GorbTypeIsKid(gPlayer->mSlots[slot].mGorbType))
        {
            gInvScreen->mSelectedKnightSlot = slot;
            return true;
        }
    }
    gInvScreen->mSelectedKnightSlot = -1;
    return false;
}

// Outside the tavern, up to two bench kids that have a gear slot for the selected item are offered
// beside the team. While a bench kid is selected the candidates stay as they are, or the selected
// kid could vanish from the list. Call it after any change of tab, kid or item.
void InventoryScreen::RefreshBenchCandidates()
{
    if (mCurrentTab == TAB_TAVERN)
        mBenchCandidates[0] = mBenchCandidates[1] = -1;
    else if (!SlotIsBench(mSelectedKnightSlot))
    {
        mBenchCandidates[0] = mBenchCandidates[1] = -1;
        InventoryItem* pSelected =
            mSelectedInventorySlot == GORBSLOT_NONE ? nullptr : GetItemInSlot(mSelectedInventorySlot);
        int found = 0;
        for (int slot = PLAYER_SLOT_BENCH_FIRST; slot <= PLAYER_SLOT_BENCH_LAST && found < 2; slot++)
        {
            if (ItemExists(pSelected) && InvKnightGetGorbSlotForType(slot, pSelected->mGorbItem->mGorbType) != GORBSLOT_NONE)
                mBenchCandidates[found++] = slot;
        }
    }
    // A changed list also moves the kids that stay in it, so the whole bench is placed again
    // except for views in flight or under the cursor.
    for (int slot = PLAYER_SLOT_BENCH_FIRST; slot <= PLAYER_SLOT_BENCH_LAST; slot++)
    {
        InventoryItem* pItem = GetItemInSlot(slot);
        if (slot != mDraggedSlot && !pItem->mIsFlying && ItemExists(pItem))
            PlaceItemAtSlot(pItem);
    }
}

// Finds the item for the card below the kid. If the selection is the kid's own gear, that is the
// item; otherwise it is whatever fills the slot the selected item would go to, so the two can be
// compared. That slot may be empty, so check the result with ItemExists.
InventoryItem* InventoryScreen::GetCharsheetItem()
{
    int knightType = GetSelectedKnightType();
    if (mSelectedInventorySlot == GORBSLOT_NONE || knightType == 0)
        return nullptr;
    for (int kind = GORB_SLOT_KIND_WEAPON; kind <= GORB_SLOT_KIND_THIRD; kind++)
    {
        if (KnightGetGorbSlotType(knightType, kind) == mSelectedInventorySlot)
            return GetItemInSlot(mSelectedInventorySlot);
    }
    const GorbItem* pSelected = &gPlayer->mSlots[mSelectedInventorySlot];
    if (pSelected->mGorbType == GORB_NONE)
        return nullptr;
    int slot = InvKnightGetGorbSlotForType(mSelectedKnightSlot, pSelected->mGorbType);
    return slot == GORBSLOT_NONE ? nullptr : GetItemInSlot(slot);
}

// The counterpart of GetCharsheetItem: the selected item when it is not the selected kid's gear.
// The assertions demand that a selected slot is filled and is not another kid's gear, so whoever
// changes the kid or empties a slot must also mend the selection, as sPressKnight does.
InventoryItem* InventoryScreen::GetSelectedNonCharsheetItem()
{
    if (mSelectedInventorySlot == GORBSLOT_NONE)
        return nullptr;
    int knightType = GetSelectedKnightType();
    for (int kind = GORB_SLOT_KIND_WEAPON; knightType != 0 && kind <= GORB_SLOT_KIND_THIRD; kind++)
    {
        if (KnightGetGorbSlotType(knightType, kind) == mSelectedInventorySlot)
            return nullptr;
    }
    InventoryItem* pItem = GetItemInSlot(mSelectedInventorySlot);
    XASSERT(ItemExists(pItem) && "gInvScreen->ItemExists(aItem)");
    XASSERT(!SlotIsOnKnight(pItem->mGorbSlotType) && "!SlotIsOnKnight(aItem->mGorbSlotType)");
    return pItem;
}

void InventoryScreen::SetTab(int tab)
{
    if (tab == mCurrentTab)
        return;
    // Brews are ended while the potions tab is still the current one.
    if (mCurrentTab == TAB_POTIONS)
        InvBrewsEnd();
    mCurrentTab = tab;
    mTabTimer = INV_SELECT_FRAMES;
    mTabNew[tab] = 0;
    // The tavern moves the kid's cards over the place of the selected item's card: an item the
    // tavern does not show is no longer selected there, or the two cards would lie on each other.
    if (tab == TAB_TAVERN && mSelectedInventorySlot != GORBSLOT_NONE && !IsSlotShown(mSelectedInventorySlot))
        mSelectedInventorySlot = GORBSLOT_NONE;
    // Bench kids are all shown only in the tavern, so on leaving it the selection goes back to the
    // team, and the card opens for the new kid.
    if (SlotIsBench(mSelectedKnightSlot) && tab != TAB_TAVERN)
    {
        InvSelectFirstKnight();
        SelectKnight(mSelectedKnightSlot, true);
    }
    // Comes last because the candidates depend on the new tab, kid and item.
    RefreshBenchCandidates();
}

// ---- Hit test ----

bool InventoryScreen::IsSlotShown(int slot)
{
    // Only the current page counts as shown; items on other pages share its rectangles and would
    // otherwise be hit through them.
    if (SlotIsBackpack(slot))
        return mCurrentTab == TAB_BACKPACK && (slot - PLAYER_SLOT_BAG_FIRST) / INV_BACKPACK_PAGE_SLOTS == mBackpackPage;
    if (SlotIsShop(slot))
        return mCurrentTab == TAB_SHOP;
    if (SlotIsTeam(slot))
        return true;
    if (SlotIsBench(slot))
        return mCurrentTab == TAB_TAVERN || sIsInVisibleList(slot);
    // Gear shows only for the selected kid; the gear of the others has no place on screen.
    if (SlotIsOnKnight(slot))
    {
        int knightType = GetSelectedKnightType();
        for (int kind = GORB_SLOT_KIND_WEAPON; knightType != 0 && kind <= GORB_SLOT_KIND_THIRD; kind++)
        {
            if (KnightGetGorbSlotType(knightType, kind) == slot)
                return true;
        }
    }
    return false;
}

static RectF sKnightCardRect()
{
    return sRectAt(INV_KNIGHT_CARD_ORIGIN.x + sTavernShift(), INV_KNIGHT_CARD_ORIGIN.y, INV_KNIGHT_CARD_SIZE.x,
                   INV_KNIGHT_CARD_SIZE.y);
}

static bool sAnyButtonHovered(InventoryScreen& screen)
{
    const UIButton* buttons[] = {&screen.mEquipButton, &screen.mBuyButton, &screen.mSellButton,
                                 &screen.mSellAllButton, &screen.mOkButton, &screen.mGoButton,
                                 &screen.mMenuButton, &screen.mQuestsButton};
    for (const UIButton* pButton : buttons)
    {
        if (!pButton->mHidden && pButton->mHover)
            return true;
    }
    return false;
}

static void sSetHover(int32_t hover[2], int kind, int value)
{
    hover[0] = kind;
    hover[1] = value;
}

// Rules 4 to 7 of the test: a drag looks only for drop targets.
bool sHitDropTarget(InventoryScreen& screen, Vec2 point, int32_t hover[2])
{
    // The whole card of the selected kid takes an item that fits one of its gear slots, so the
    // player need not aim at the small square. Dragging the selected kid itself is left out.
    if (screen.mDraggedSlot != screen.mSelectedKnightSlot && screen.mSelectedKnightSlot >= 0)
    {
        int gear = InvKnightGetGorbSlotForType(screen.mSelectedKnightSlot,
                                               gPlayer->mSlots[screen.mDraggedSlot].mGorbType);
        if (gear != GORBSLOT_NONE && gear != screen.mDraggedSlot && screen.IsValidDropTarget(gear) &&
            sContains(sKnightCardRect(), point))
        {
            sSetHover(hover, INV_HOVER_SLOT, gear);
            return true;
        }
    }
    // There is no return here: a valid slot under the same point, found by the loop below,
    // replaces this result.
    if (screen.IsValidDropTarget(GORBSLOT_SELL_FOR_CANDY) &&
        sContains(screen.GetSlotRect(GORBSLOT_SELL_FOR_CANDY), point))
        sSetHover(hover, INV_HOVER_SLOT, GORBSLOT_SELL_FOR_CANDY);
    for (int slot = 0; slot < NUM_CHARACTER_SLOTS; slot++)
    {
        const InventoryItem& item = screen.mItems[slot];
        // Unlike the plain hover test, this one lets empty slots through, since an item may be
        // dropped into them.
        if (!screen.IsSlotShown(slot) || item.mIsFlying || item.mLocked || !screen.IsValidDropTarget(slot))
            continue;
        RectF rect = screen.GetSlotRect(slot);
        // Kid rectangles grow from 76 by 109 to 96 by 129 for easier drops. Neighbours are 87
        // apart, so the grown ones overlap, and the lower slot number wins there.
        if (SlotHoldsKnights(slot))
            rect = RectF{rect.x0 - INV_DRAG_KNIGHT_GROWTH, rect.y0 - INV_DRAG_KNIGHT_GROWTH,
                         rect.x1 + INV_DRAG_KNIGHT_GROWTH, rect.y1 + INV_DRAG_KNIGHT_GROWTH};
        if (sContains(rect, point))
        {
            sSetHover(hover, SlotHoldsKnights(slot) ? INV_HOVER_KNIGHT : INV_HOVER_SLOT, slot);
            return true;
        }
    }
    return true;
}

// Cards can be hit only while the kid's card lies still and unturned, which LeftMouseDown relies
// on when it starts a turn.
static bool sHitCards(InventoryScreen& screen, Vec2 point, int32_t hover[2])
{
    if (screen.mCharSheetState != CHARSHEET_NORMAL)
        return false;
    RectF charsheetCard = sRectAt(INV_CHARSHEET_ITEM_CARD.x + sTavernShift(), INV_CHARSHEET_ITEM_CARD.y,
                                  INV_ITEM_CARD_SIZE.x, INV_ITEM_CARD_SIZE.y);
    RectF selectedCard = sRectAt(INV_SELECTED_ITEM_CARD.x, INV_SELECTED_ITEM_CARD.y, INV_ITEM_CARD_SIZE.x,
                                 INV_ITEM_CARD_SIZE.y);
    if (screen.mSelectedKnightSlot >= 0 && sContains(sKnightCardRect(), point))
        sSetHover(hover, INV_HOVER_CARD, INV_CARD_KNIGHT);
    else if (screen.ItemExists(screen.GetCharsheetItem()) && sContains(charsheetCard, point))
        sSetHover(hover, INV_HOVER_CARD, INV_CARD_CHARSHEET_ITEM);
    else if (screen.GetSelectedNonCharsheetItem() != nullptr && sContains(selectedCard, point))
        sSetHover(hover, INV_HOVER_CARD, INV_CARD_SELECTED_ITEM);
    else
        return false;
    return true;
}

// Writes a kind and its value (a slot, a tab or a card) and stops at the first match, so the order
// is the priority. Buttons win over everything; a chest dialog then blocks the rest, a turned card
// takes the whole screen, and a drag sees drop targets only. It reads mDraggedSlot, so the answer
// depends on when it is called.
void InventoryScreen::HitTest(Vec2 point, int32_t hover[2])
{
    sSetHover(hover, INV_HOVER_NONE, 0);
    if (sAnyButtonHovered(*this))
        return sSetHover(hover, INV_HOVER_BUTTON, 0);
    if (mChestState != 0)
        return;
    if (mCharSheetState == CHARSHEET_FLIPPED)
        return sSetHover(hover, INV_HOVER_FLIPPED_CARD, 0);
    if (mDraggedSlot != -1)
    {
        sHitDropTarget(*this, point, hover);
        return;
    }
    for (int slot = 0; slot < NUM_CHARACTER_SLOTS; slot++)
    {
        const InventoryItem& item = mItems[slot];
        if (!IsSlotShown(slot) || item.mIsFlying || item.mLocked || !ItemExists(&item))
            continue;
        if (sContains(GetSlotRect(slot), point))
            return sSetHover(hover, SlotHoldsKnights(slot) ? INV_HOVER_KNIGHT : INV_HOVER_SLOT, slot);
    }
    if (sHitCards(*this, point, hover))
        return;
    for (int tab = 0; tab <= TAB_TAVERN; tab++)
    {
        if (sContains(GetTabRect(tab), point))
            return sSetHover(hover, INV_HOVER_TAB, tab);
    }
    // An arrow reacts only when there is a page to go to: none to the left of page 0, none to the
    // right of the last.
    if (mCurrentTab == TAB_BACKPACK && mBackpackPageCount > 1)
    {
        if (mBackpackPage > 0 && sContains(INV_PAGE_LEFT, point))
            return sSetHover(hover, INV_HOVER_PAGE_LEFT, 0);
        if (mBackpackPage < mBackpackPageCount - 1 && sContains(INV_PAGE_RIGHT, point))
            return sSetHover(hover, INV_HOVER_PAGE_RIGHT, 0);
    }
}

// ---- Drop targets ----

static int sTeamKidCount()
{
    int count = 0;
    for (int slot = PLAYER_SLOT_TEAM_FIRST; slot <= PLAYER_SLOT_TEAM_LAST; slot++)
        count += sHoldsItem(slot);
    return count;
}

static bool sIsBenchBesideTeam(int slot)
{
    return SlotIsBench(slot) && gInvScreen->mCurrentTab != TAB_TAVERN &&
           (gInvScreen->mBenchCandidates[0] == slot || gInvScreen->mBenchCandidates[1] == slot);
}

// Whether the item in slot `from` may go into `to`, and the item there back into `from`.
static bool sSlotTakes(int to, int itemType)
{
    // An empty slot counts as fitting everywhere, which makes a move into it the same as a swap.
    if (itemType == GORB_NONE || SlotIsBackpack(to))
        return true;
    if (SlotIsOnKnight(to))
        return InvGearSlotAccepts(to, itemType);
    return false;
}

// Answers for the item now being dragged, in three cases: kids change places with kid slots,
// backpack items may go to the sale slot, and other items must fit both ways, since the item
// already there takes the dragged one's place.
bool InventoryScreen::IsValidDropTarget(int slot)
{
    int dragged = mDraggedSlot;
    if (dragged == -1 || slot == dragged)
        return false;
    int type = gPlayer->mSlots[dragged].mGorbType;
    if (GorbTypeIsKid(type) && SlotHoldsKnights(dragged))
    {
        // Slots 10, 11 and 12 form the left column of the formation and take no dropped kid,
        // though a kid may be dragged out of them.
        if (!SlotHoldsKnights(slot) || slot == 10 || slot == 11 || slot == 12)
            return false;
        if (sIsBenchBesideTeam(slot) && sIsBenchBesideTeam(dragged))
            return false;
        // The last kid on the team may change places within the team but not go to the bench, even
        // when that bench slot holds a kid who would come back.
        return !(SlotIsTeam(dragged) && !SlotIsTeam(slot) && sTeamKidCount() == 1);
    }
    if (slot == GORBSLOT_SELL_FOR_CANDY)
        return SlotIsBackpack(dragged) && InvItemMaySell(dragged);
    // A kid card lying in the backpack moves only between backpack slots.
    if (GorbTypeIsKid(type))
        return SlotIsBackpack(slot);
    // A drop on a kid really aims at that kid's gear slot for the item type. It is refused when
    // there is no such slot, or when the item already lies in it.
    int aimed = slot;
    if (SlotHoldsKnights(slot))
    {
        aimed = InvKnightGetGorbSlotForType(slot, type);
        if (aimed == GORBSLOT_NONE || aimed == dragged)
            return false;
    }
    else if (!sSlotTakes(slot, type))
        return false;
    return sSlotTakes(dragged, gPlayer->mSlots[aimed].mGorbType);
}

// ---- Per frame ----

// Under the Board's dialog, which alone takes input, every button still shows its state (the hub
// may have opened under it), none of them hovered or pressed; so do "Menu" and "Quests" under the
// dimming of a turning card and under the chest dialog.
static void sUpdateButtons(InventoryScreen& screen, bool underDialog)
{
    screen.mSkipButton.mHidden = !gBoard->mSkipToGorbRun;
    // The three item buttons start hidden and come back by the kind of the selected slot, so with
    // nothing selected, or with gear selected, none of them shows.
    screen.mEquipButton.mHidden = screen.mBuyButton.mHidden = screen.mSellButton.mHidden = true;
    int selected = screen.mSelectedInventorySlot;
    if (selected != GORBSLOT_NONE && !SlotIsOnKnight(selected) && screen.ItemExists(screen.GetItemInSlot(selected)))
    {
        int type = gPlayer->mSlots[selected].mGorbType;
        if (SlotIsBackpack(selected))
        {
            screen.mSellButton.mHidden = false;
            screen.mEquipButton.mHidden =
                screen.mSelectedKnightSlot < 0 || !KnightSlotCanUseGorbType(screen.mSelectedKnightSlot, type);
        }
        else if (SlotIsRecipe(selected))
            screen.mBuyButton.mHidden = false;
        else if (SlotIsShop(selected))
            screen.mBuyButton.mHidden = !ShopItemInStock(screen.GetItemInSlot(selected));
    }
    screen.mSellAllButton.mHidden = screen.mCurrentTab != TAB_BACKPACK;
    screen.mSellAllButton.mDisabled = !screen.CanSellAll();
    UIButton* const always[] = {&screen.mMenuButton, &screen.mQuestsButton};
    // Visibility is settled above because the button update follows from it. These two stay usable
    // while the card merely opens; the action buttons below wait until it is fully at rest.
    UIButtonsUpdate(always, 2, underDialog || FlipDimShown() || screen.mChestState != 0);
    bool inert = underDialog || screen.mChestState != 0 || screen.mCharSheetState != CHARSHEET_NORMAL;
    UIButton* const actions[] = {&screen.mEquipButton, &screen.mBuyButton, &screen.mSellButton,
                                 &screen.mSellAllButton, &screen.mGoButton,  &screen.mSkipButton};
    UIButtonsUpdate(actions, 6, inert);
}

static void sUpdateTimers(InventoryScreen& screen)
{
    // The decrement sits in the condition, so the state changes once, in the frame the timer
    // reaches 0. A turned card has no running timer and stays until a click or space turns it
    // back; its flip target is kept until then, as the turn back still needs it.
    if (screen.mCharSheetTimer > 0 && --screen.mCharSheetTimer == 0)
    {
        if (screen.mCharSheetState == CHARSHEET_TURNING)
            screen.mCharSheetState = CHARSHEET_FLIPPED;
        else if (screen.mCharSheetState == CHARSHEET_OPENING || screen.mCharSheetState == CHARSHEET_TURNING_BACK)
        {
            screen.mCharSheetState = CHARSHEET_NORMAL;
            screen.mCharSheetFlipTarget = 0;
        }
    }
    if (screen.mSelectTimer > 0 && --screen.mSelectTimer == 0)
        screen.mSelectChange = 0;
    if (screen.mTabTimer > 0)
        screen.mTabTimer--;
}

static void sActOnButtons(InventoryScreen& screen)
{
    if (screen.mMenuButton.mClicked)
    {
        screen.Close();
        // Stays on screen until the title takes over.
        screen.mVisible = 1;
        SaveCurrentPlayer();
        gGameApp->requestedMode = GAME_MODE_TITLE;
        return;
    }
    if (screen.mQuestsButton.mClicked)
        return QuestsScreenOpen(*gBoard->mQuestsScreen);
    int selected = screen.mSelectedInventorySlot;
    // The item buttons wait while the selected item is in flight, which prevents a second action
    // on an item still on its way.
    bool steady = selected != GORBSLOT_NONE && !screen.GetItemInSlot(selected)->mIsFlying;
    // At most one action runs in a frame. The buy button serves both recipes and shop items, so
    // the recipe test must come before the general one.
    if (steady && screen.mEquipButton.mClicked)
        screen.EquipButtonClicked();
    else if (steady && screen.mBuyButton.mClicked && SlotIsRecipe(selected))
        PotionRecipieBrewButtonClicked();
    else if (steady && screen.mBuyButton.mClicked)
        screen.BuyButtonClicked();
    else if (steady && screen.mSellButton.mClicked)
        screen.RightSellButtonClicked();
    else if (screen.mGoButton.mClicked || screen.mSkipButton.mClicked)
        screen.StartAdventure();
    else if (screen.mSellAllButton.mClicked)
        screen.SellAll();
}

void InventoryScreen::Update()
{
    // Starts outside the screen, so that nothing is hovered if no position is written.
    Vec2 cursor = {-1.0f, -1.0f};
    XGetMousePosition(&cursor);
    UpdateAt(cursor);
}

void InventoryScreen::UpdateAt(Vec2 cursor)
{
    // Time is counted before the dialog check and so runs on under a dialog. The mask keeps the
    // index in range only while NUM_RUN_TYPES is a power of two: with 4, type 5 would count as 1.
    gPlayer->mHubFrames[gBoard->mRunType & (NUM_RUN_TYPES - 1)]++;
    // While the dialog takes the step, the hub stands still, its frame counter included, so the
    // time for a double click does not run out either.
    if (gBoard->mGameDialog->GameDialogTakeStep())
    {
        sUpdateButtons(*this, true);
        mHover[0] = mHover[1] = INV_HOVER_NONE;
        return;
    }
    mFrame++;
    ChestStateUpdate();
    // An item a double click sent flying is not dragged after it.
    if (mPressedSlot != -1 && mDraggedSlot == -1 && Dist(cursor, mPressPos) > INV_DRAG_START_DISTANCE &&
        !GetItemInSlot(mPressedSlot)->mIsFlying)
        mDraggedSlot = mPressedSlot;
    // The view's centre follows the cursor; the item stays in its slot until LeftMouseUp.
    if (mDraggedSlot != -1)
        GetItemInSlot(mDraggedSlot)->mPos = cursor;
    AdvanceFlyingItems();
    // The Board's step, which runs them otherwise, waits while the hub is open.
    InteractionsUpdate();
    // From here the order matters: the button update sets the hover and click states, HitTest
    // needs the hover and the finished card state, and the clicks are acted on last, since they
    // may close the hub or change its selection.
    sUpdateButtons(*this, false);
    sUpdateTimers(*this);
    HitTest(cursor, mHover);
    sActOnButtons(*this);
    static const int kHandKinds[] = {INV_HOVER_SLOT, INV_HOVER_BUTTON, INV_HOVER_PAGE_LEFT, INV_HOVER_PAGE_RIGHT,
                                     INV_HOVER_TAB, INV_HOVER_KNIGHT, INV_HOVER_CARD};
    int cursorShape = XCURSOR_ARROW;
    // Empty ground and a turned card are not in the list and keep the arrow.
    for (int kind : kHandKinds)
        cursorShape = mHover[0] == kind ? XCURSOR_HAND : cursorShape;
    XSetCursor(cursorShape);
}

// ---- Input ----

static void sClickSound() { SoundPlay(gSnd_sound_new_button_click); }

static void sPressTab(InventoryScreen& screen, int tab)
{
    sClickSound();
    screen.Deselect();
    screen.SetTab(tab);
}

static void sPressKnight(InventoryScreen& screen, int slot, Vec2 point)
{
    sClickSound();
    // Noted before the early return, so the kid already selected can be dragged as well. The drag
    // itself starts in UpdateAt, once the cursor has moved far enough from this point.
    screen.mPressedSlot = slot;
    screen.mPressPos = point;
    if (slot == screen.mSelectedKnightSlot)
        return;
    int previousGear = screen.mSelectedInventorySlot;
    screen.SelectKnight(slot, true);
    // A selected gear item follows to the new kid's slot of its kind, when that one holds an item.
    if (previousGear != GORBSLOT_NONE && SlotIsOnKnight(previousGear))
    {
        int gear = InvKnightGetGorbSlotForType(slot, gPlayer->mSlots[previousGear].mGorbType);
        if (gear != GORBSLOT_NONE && sHoldsItem(gear))
        {
            // Cleared first so that SelectSlot sees a fresh selection and plays the change from
            // nothing rather than a replacement.
            screen.mSelectedInventorySlot = GORBSLOT_NONE;
            screen.SelectSlot(gear);
        }
        else
            screen.Deselect();
    }
    screen.RefreshBenchCandidates();
}

static void sPressItem(InventoryScreen& screen, int slot, Vec2 point, bool doubleClick)
{
    sClickSound();
    // Two presses on different items are no double click.
    if (slot != screen.mSelectedInventorySlot)
        doubleClick = false;
    screen.SelectSlot(slot);
    gPlayer->mSlots[slot].mIsNew = 0;
    // Only presses on the backpack tab are noted, so items can be dragged there and nowhere else.
    if (screen.mCurrentTab == TAB_BACKPACK)
    {
        screen.mPressedSlot = slot;
        screen.mPressPos = point;
    }
    int type = gPlayer->mSlots[slot].mGorbType;
    // If the selected kid cannot use a backpack item, the first visible kid that can is selected
    // instead. A bench kid gives way to the team first, which also lets RefreshBenchCandidates
    // choose anew below. If nobody can use it, the kid in place at that point stays.
    if (SlotIsBackpack(slot) && !(screen.mSelectedKnightSlot >= 0 && KnightSlotCanUseGorbType(screen.mSelectedKnightSlot, type)))
    {
        if (SlotIsBench(screen.mSelectedKnightSlot))
            InvSelectFirstKnight();
        int list[MAX_KNIGHT_BUTTONS];
        int count = KnightsGetVisibleButtonList(list);
        for (int i = 0; i < count; i++)
        {
            if (KnightSlotCanUseGorbType(list[i], type))
            {
                screen.SelectKnight(list[i], true);
                break;
            }
        }
    }
    screen.RefreshBenchCandidates();
    if (!doubleClick)
        return;
    // A double click is a shortcut for the button: equip from the backpack if the selected kid has
    // a slot for the item, buy from the shop.
    if (SlotIsBackpack(slot) && screen.mSelectedKnightSlot >= 0 &&
        InvKnightGetGorbSlotForType(screen.mSelectedKnightSlot, type) != GORBSLOT_NONE)
        screen.EquipButtonClicked();
    else if (SlotIsShop(slot))
        screen.BuyButtonClicked();
}

void InventoryScreen::LeftMouseDown(Vec2 point)
{
    int32_t hover[2];
    // Tests the point of the event itself, because mHover belongs to the last update and the
    // cursor may have moved since.
    HitTest(point, hover);
    bool doubleClick = false;
    // The first press stores its frame and a second one soon enough completes the pair. Storing 0
    // then means that a third quick press starts a new pair instead of being another double click.
    if (mLastClickFrame == 0 || mFrame - mLastClickFrame > INV_DOUBLE_CLICK_FRAMES)
        mLastClickFrame = mFrame;
    else
    {
        doubleClick = true;
        mLastClickFrame = 0;
    }
    // Presses during a card movement do nothing further, though they have already counted for the
    // double click.
    if (mCharSheetState == CHARSHEET_OPENING || mCharSheetState == CHARSHEET_TURNING ||
        mCharSheetState == CHARSHEET_TURNING_BACK)
        return;
    mPressedSlot = -1;
    // A drag still open at a new press has had no release, so it is finished here.
    if (mDraggedSlot != -1)
        LeftMouseUp(point);
    switch (hover[0])
    {
    case INV_HOVER_TAB:
        return sPressTab(*this, hover[1]);
    case INV_HOVER_CARD:
        XASSERT(mCharSheetState == CHARSHEET_NORMAL && "mCharSheetState == CHARSHEET_NORMAL");
        mCharSheetState = CHARSHEET_TURNING;
        mCharSheetTimer = INV_CARD_FLIP_FRAMES;
        mCharSheetFlipTarget = hover[1];
        return;
    case INV_HOVER_FLIPPED_CARD:
        mCharSheetState = CHARSHEET_TURNING_BACK;
        mCharSheetTimer = INV_CARD_FLIP_FRAMES;
        return;
    case INV_HOVER_KNIGHT:
        return sPressKnight(*this, hover[1], point);
    case INV_HOVER_SLOT:
        return sPressItem(*this, hover[1], point, doubleClick);
    case INV_HOVER_PAGE_LEFT:
    case INV_HOVER_PAGE_RIGHT:
        if (mCurrentTab != TAB_BACKPACK)
            return;
        // The selected item may lie on the page being left, so the selection is dropped before the
        // page changes.
        Deselect();
        mBackpackPage += hover[0] == INV_HOVER_PAGE_LEFT ? -1 : 1;
        mBackpackPage = mBackpackPage < 0 ? 0 : (mBackpackPage >= mBackpackPageCount ? mBackpackPageCount - 1 : mBackpackPage);
        return;
    case INV_HOVER_NONE:
        Deselect();
        RefreshBenchCandidates();
        return;
    default:
        return;
    }
}

// Exchanges the two records; the views stay with their slots and only their positions change. The
// target may be empty, and then nothing flies back. The caller must have had the pair accepted by
// IsValidDropTarget, which HitTest does during a drag.
static void sSwapKids(InventoryScreen& screen, int source, int target)
{
    sClickSound();
    if (SlotIsTeam(target))
        gPlayer->mTeamPlaced = 1;
    GorbItem held = gPlayer->mSlots[source];
    gPlayer->mSlots[source] = gPlayer->mSlots[target];
    gPlayer->mSlots[target] = held;
    InventoryItem* pTarget = screen.GetItemInSlot(target);
    InventoryItem* pSource = screen.GetItemInSlot(source);
    pTarget->mIsFlying = 0;
    screen.PlaceItemAtSlot(pTarget);
    if (screen.ItemExists(pSource))
    {
        pSource->mIsFlying = 0;
        // The displaced kid now belongs to the source slot but starts from where it stood, so it
        // is seen flying across.
        pSource->mPos = pTarget->mPos;
        screen.FlyItem(pSource, source);
    }
    screen.SelectKnight(target, false);
}

void InventoryScreen::LeftMouseUp(Vec2 point)
{
    mPressedSlot = -1;
    if (mDraggedSlot == -1)
        return;
    int source = mDraggedSlot;
    int32_t hover[2];
    // Must run before mDraggedSlot is cleared: with a drag in progress it reports valid drop
    // targets only, so no further check is needed below. A release anywhere else sends the item
    // back to its own slot.
    HitTest(point, hover);
    mDraggedSlot = -1;
    InventoryItem* pSource = GetItemInSlot(source);
    bool onTarget = hover[0] == INV_HOVER_SLOT || hover[0] == INV_HOVER_KNIGHT;
    if (onTarget && GorbTypeIsKid(pSource->mGorbItem->mGorbType) && SlotHoldsKnights(source))
        sSwapKids(*this, source, hover[1]);
    else if (onTarget)
        ItemDragComplete(source, hover[1], point);
    else
        FlyItem(pSource, source);
}

// Returns true only for space and escape, which are used up here. Mouse events and debug keys are
// acted on but still passed along.
bool InventoryScreen::HandleInput(const InputData& event)
{
    if (!mVisible)
        return false;
    // The button events stay in the queue: the hub's buttons take them in its next update.
    switch (event.mType)
    {
    case INPUT_LBUTTON_DOWN:
        LeftMouseDown(event.mPos);
        return false;
    case INPUT_LBUTTON_UP:
        LeftMouseUp(event.mPos);
        return false;
    case INPUT_CHAR:
        break;
    default:
        return false;
    }
    // Space does whatever comes next: it closes the chest dialog, turns a card back or starts the
    // adventure. With an unready team it does nothing, where the button would explain why in a
    // dialog; it is used up either way.
    if (event.mKey == SCREEN_KEY_SPACE)
    {
        if (mChestState != 0)
            CloseChestDialog();
        else if (mCharSheetState == CHARSHEET_FLIPPED)
        {
            mCharSheetState = CHARSHEET_TURNING_BACK;
            mCharSheetTimer = INV_CARD_FLIP_FRAMES;
        }
        else if (mCharSheetState == CHARSHEET_NORMAL || mCharSheetState == CHARSHEET_OPENING)
        {
            if (InvTeamIsArmed() && gPlayer->mTeamPlaced)
                StartAdventure();
        }
        return true;
    }
    if (event.mKey == SCREEN_KEY_ESC)
    {
        SaveCurrentPlayer();
        gGameApp->requestedMode = GAME_MODE_TITLE;
        return true;
    }
    if (gGameApp->debug)
        InvDebugKey(*this, event.mKey);
    return false;
}

// Both checks come before Close, so a refusal leaves the hub open under its message. Placing a kid
// is checked first, and that refusal also switches to the tavern, where the bench is shown.
void InventoryScreen::StartAdventure()
{
    GameDialog* pDialog = gBoard->mGameDialog;
    if (!gPlayer->mTeamPlaced)
    {
        SetTab(TAB_TAVERN);
        pDialog->GameDialogShow(GAME_DIALOG_INFO, "Oh!", "You should drag Pedro to your team first.", "Ok", "", 1);
        return;
    }
    if (!InvTeamIsArmed())
    {
        pDialog->GameDialogShow(GAME_DIALOG_INFO, "Weapons Required!", "Each kids needs to carry a weapon.", "Ok", "",
                                1);
        return;
    }
    // Lands flying items and saves before the next screen takes over.
    Close();
    if (gBoard->mLeagueMode)
        StartLeagueQuestAdventure();
    else
        gBoard->mWorldScreen->Open();
}

// Drawn with the hub's drawing.
void InventoryScreen::Draw()
{
    if (!mVisible)
        return;
    DrawInventoryScreen();
    // Comes after the hub, so that the chest dialog lies on top of it.
    ChestStateDraw();
}
