// The inventory hub between runs: a view per player slot, the tabs (backpack, shop, tavern), the
// selected kid and item, drag and drop, and the buttons that equip, sell and start the next run.
// The player record changes only through the actions of InventoryActions.
#pragma once

#include "app/Interaction.h"
#include "app/UIButton.h"
#include "math/Rect.h"
#include "math/Vector.h"

#include <cstdint>

struct GorbItem;
struct InputData;

constexpr int INV_NUM_SLOTS = 247;
constexpr int INV_NUM_TABS = 7;
constexpr int TAB_BACKPACK = 0;
constexpr int TAB_SHOP = 1;
constexpr int TAB_TAVERN = 2;
constexpr int TAB_POTIONS = 5;
constexpr int INV_BACKPACK_PAGE_SLOTS = 12;
constexpr int MAX_KNIGHT_BUTTONS = 32;
constexpr int INV_MAX_BREWS = 32;
constexpr int INV_DRAG_START_DISTANCE = 7;      // pixels the cursor moves before a press drags
constexpr int INV_DOUBLE_CLICK_FRAMES = 49;     // a second press this many frames later still counts
constexpr int INV_CARD_OPEN_FRAMES = 20;
constexpr int INV_CARD_FLIP_FRAMES = 50;
constexpr int INV_SELECT_FRAMES = 10;

// The card's states (mCharSheetState).
constexpr int CHARSHEET_NORMAL = 0;
constexpr int CHARSHEET_OPENING = 1;
constexpr int CHARSHEET_TURNING = 2;
constexpr int CHARSHEET_FLIPPED = 3;
constexpr int CHARSHEET_TURNING_BACK = 4;

// What the cursor is over (mHover[0]); the value names the slot, tab or card.
constexpr int INV_HOVER_NONE = 0;
constexpr int INV_HOVER_SLOT = 15;
constexpr int INV_HOVER_BUTTON = 17;
constexpr int INV_HOVER_PAGE_LEFT = 23;
constexpr int INV_HOVER_PAGE_RIGHT = 24;
constexpr int INV_HOVER_TAB = 27;
constexpr int INV_HOVER_KNIGHT = 28;
constexpr int INV_HOVER_CARD = 29;
constexpr int INV_HOVER_FLIPPED_CARD = 30;

// Cards the hub shows (mCharSheetFlipTarget, the value of INV_HOVER_CARD).
constexpr int INV_CARD_KNIGHT = 1;
constexpr int INV_CARD_CHARSHEET_ITEM = 2;
constexpr int INV_CARD_SELECTED_ITEM = 3;

// The view of one player slot.
struct InventoryItem
{
    Vec2 mPos;                  // the centre of its slot unless flying or dragged
    int32_t mGorbSlotType;      // its slot
    int32_t mFlyTargetSlot;
    Vec2 mFlyFrom;
    Vec2 mFlyTo;
    uint8_t mIsFlying;
    int32_t mFlyDuration;       // frames
    int32_t mFlyFramesLeft;
    GorbItem* mGorbItem;        // in gPlayer
    uint8_t mLocked;            // not hit by the cursor; on shop views the coming-soon mark
    uint8_t mSwapping;          // one of an exchange still flying
};

struct InventoryScreen
{
    InventoryScreen();
    ~InventoryScreen();

    void Init();                                    // once, with the Board
    void Open();
    void Close();                                   // lands every flight, saves, hides
    void Update();
    // The step's work with the cursor at that point (Update reads it from the window).
    void UpdateAt(Vec2 cursor);
    bool HandleInput(const InputData& event);
    void LeftMouseDown(Vec2 point);
    void LeftMouseUp(Vec2 point);
    void Draw();
    void DrawArmorOverlay(Vec2 pos, const InventoryItem* pItem);
    void RefreshItemView(int slot);                 // the player's item in the slot changed

    InventoryItem* GetItemInSlot(int slot);         // never null
    InventoryItem* ActuallyCreateItem(int slot);    // an empty slot's view, reset for the caller
    bool ItemExists(const InventoryItem* pItem) const;
    RectF GetSlotRect(int slot);
    void PlaceItemAtSlot(InventoryItem* pItem);

    // Selection and the cards.
    void Deselect();
    void SelectSlot(int slot);
    void SelectKnight(int slot, bool openCard);
    void RefreshBenchCandidates();
    bool IsSlotShown(int slot);
    void HitTest(Vec2 point, int32_t hover[2]);
    bool IsValidDropTarget(int slot);
    InventoryItem* GetSelectedNonCharsheetItem();
    InventoryItem* GetCharsheetItem();
    int GetSelectedKnightType();
    void SetTab(int tab);
    void CountBackpackPages();
    void StartAdventure();

    // The chest dialog (InventoryChest.cpp).
    void OpenChestDialog();
    void ChestStateUpdate();
    void CloseChestDialog();
    void ChestStateDraw();
    // A kid card left in the backpack moves to the waiting slot when it is free; true when one did.
    bool HandOverBackpackKid();

    // Actions (InventoryActions.cpp).
    void FlyItem(InventoryItem* pItem, int slot);
    void LandFlyingItem(InventoryItem* pItem);
    void AdvanceFlyingItems();
    void EquipButtonClicked();
    void EquipToSlot(int slot);
    void BuyButtonClicked();
    void RightSellButtonClicked();
    void SellAll();
    bool CanSellAll();
    void ItemDragComplete(int source, int target, Vec2 dropPoint);

    uint8_t mVisible = 0;
    int32_t mHover[2] = {};                         // {kind, value}
    UIButton mEquipButton;
    UIButton mBuyButton;
    UIButton mSellButton;
    UIButton mSellAllButton;
    UIButton mOkButton;
    InventoryItem mItems[INV_NUM_SLOTS] = {};
    int32_t mFrame = 0;                             // frames since opened
    int32_t mBackpackPage = 0;
    int32_t mBackpackPageCount = 1;
    uint8_t mDebugOverlay = 0;
    int32_t mCharSheetTimer = 0;
    int32_t mCharSheetState = CHARSHEET_NORMAL;
    int32_t mCharSheetFlipTarget = 0;
    int32_t mSelectTimer = 0;
    int32_t mSelectChange = 0;                      // 1 first selection, 2 a change; the card's pulse
    int32_t mTabTimer = 0;
    uint8_t mTabNew[INV_NUM_TABS] = {};
    UIButton mGoButton;
    UIButton mSkipButton;
    UIButton mMenuButton;
    UIButton mQuestsButton;
    int32_t mCurrentTab = TAB_BACKPACK;
    int32_t mChestState = 0;                        // 0 none, 1 waiting, 2 revealing, 3 showing
    int32_t mChestTimer = 0;
    uint8_t mChestReady = 0;
    InteractionHandle mBrews[INV_MAX_BREWS] = {};   // running brew animations
    int32_t mSelectedKnightSlot = -1;               // team or bench slot; -1 no kid in the team
    int32_t mPendingKnightSlot = -1;                // selected when the next flight lands
    int32_t mPressedSlot = -1;
    int32_t mDraggedSlot = -1;
    int32_t mBenchCandidates[2] = {-1, -1};
    Vec2 mPressPos = {};
    int32_t mLastClickFrame = 0;
    int32_t mSelectedInventorySlot = -1;            // GORBSLOT_NONE: nothing selected
};

extern InventoryScreen* gInvScreen;   // set by InventoryScreen::Init, cleared by the Board's destructor

// Slot groups of the hub.
bool SlotIsOnKnight(int slot);                      // 0..5 and 237..246: gear on a kid
bool SlotIsTeam(int slot);                          // 7..12
bool SlotIsBench(int slot);                         // 229..236
bool SlotHoldsKnights(int slot);                    // team or bench
bool SlotIsBackpack(int slot);                      // 34..161
bool SlotIsShop(int slot);                          // 215..226
bool SlotIsRecipe(int slot);                        // 194..201
// Whether the slot has a place in the hub's layout: the rest are never placed or shown.
bool InvSlotHasRect(int slot);

RectF GetTabRect(int tab);                          // tabs 0..2
RectF InvKnightGetSlotRect(int slot);
int InvFormationIndex(int slot);                    // of a team slot in 11, 8, 10, 7, 12, 9
int KnightsGetVisibleButtonList(int list[MAX_KNIGHT_BUTTONS]);
int OtherKnightsGetIndex(int slot);
bool InvSelectFirstKnight();
// The developer keys (InventoryKeys.cpp), while the game's developer flag is on.
void InvDebugKey(InventoryScreen& screen, int key);                        // false when the team holds no kid
