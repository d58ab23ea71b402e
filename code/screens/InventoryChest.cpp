// The chest dialog: an item waiting in slot 214 (a new kid, a quest reward) is shown over the hub
// until the player takes it, then flies to where it belongs.
#include "InventoryScreen.h"

#include "InventoryActions.h"
#include "InventoryDraw.h"
#include "ItemCard.h"
#include "KnightCard.h"
#include "Player.h"

#include "code/Board.h"
#include "code/GameApp.h"
#include "code/GameAssets.h"
#include "code/Gorb.h"
#include "code/GorbPower.h"
#include "app/Input.h"
#include "core/XLog.h"
#include "render/Font.h"
#include "render/Sprite.h"

static const int INV_CHEST_REVEAL_FRAMES = 70;
static const Vec2 INV_CHEST_PANEL_SIZE = {430.0f, 530.0f};
static const Vec2 INV_CHEST_KID_FROM = {500.0f, 400.0f};
static const Vec2 INV_CHEST_ITEM_FROM = {416.0f, 224.0f};

static bool sHolds(int slot) { return gPlayer->mSlots[slot].mGorbType != GORB_NONE; }

static int sFreeBenchSlot()
{
    for (int slot = PLAYER_SLOT_BENCH_FIRST; slot <= PLAYER_SLOT_BENCH_LAST; slot++)
    {
        if (!sHolds(slot))
            return slot;
    }
    return GORBSLOT_NONE;
}

bool InventoryScreen::HandOverBackpackKid()
{
    if (sHolds(PLAYER_SLOT_WAITING) || GetItemInSlot(PLAYER_SLOT_WAITING)->mIsFlying)
        return false;
    for (int slot = PLAYER_SLOT_BAG_FIRST; slot <= PLAYER_SLOT_BAG_LAST; slot++)
    {
        InventoryItem* pView = GetItemInSlot(slot);
        if (!GorbTypeIsKid(gPlayer->mSlots[slot].mGorbType) || pView->mIsFlying || slot == mDraggedSlot)
            continue;
        if (slot == mSelectedInventorySlot)
            Deselect();
        gPlayer->mSlots[PLAYER_SLOT_WAITING] = gPlayer->mSlots[slot];
        gPlayer->mSlots[slot] = GorbItem{};
        RefreshItemView(slot);
        RefreshItemView(PLAYER_SLOT_WAITING);
        CountBackpackPages();
        return true;
    }
    return false;
}

void InventoryScreen::OpenChestDialog()
{
    mChestState = 3;
    mChestReady = 0;
    mChestTimer = 0;
    if (GorbTypeIsKid(gPlayer->mSlots[PLAYER_SLOT_WAITING].mGorbType))
        SetTab(TAB_TAVERN);
}

void InventoryScreen::ChestStateUpdate()
{
    if (mChestState == 0)
    {
        // A kid card a run left in the backpack comes to the dialog once the slot is free again.
        if (HandOverBackpackKid())
            OpenChestDialog();
        return;
    }
    if (mChestTimer > 0)
        mChestTimer--;
    mOkButton.mHidden = true;
    switch (mChestState)
    {
    case 1:
        if (!InputIsMouseButtonDown(0))
            mChestReady = 1;
        else if (mChestReady)
        {
            mChestState = 2;
            mChestTimer = INV_CHEST_REVEAL_FRAMES;
        }
        break;
    case 2:
        if (mChestTimer <= 0)
            mChestState = 3;
        break;
    default:
        mOkButton.mHidden = false;
        mOkButton.Update();
        if (mOkButton.mClicked)
            CloseChestDialog();
        break;
    }
}

void InventoryScreen::CloseChestDialog()
{
    mChestState = 0;
    mOkButton.mHidden = true;
    InventoryItem* pView = GetItemInSlot(PLAYER_SLOT_WAITING);
    if (!ItemExists(pView) || pView->mIsFlying)
        return;
    int type = pView->mGorbItem->mGorbType;
    if (GorbTypeIsKid(type))
    {
        SetTab(TAB_TAVERN);
        mTabNew[TAB_TAVERN] = 0;
        RefreshBenchCandidates();
        int bench = sFreeBenchSlot();
        if (bench == GORBSLOT_NONE)
        {
            // Only an edited file fills the bench: the kid waits for a free place.
            XLogPrintf("Inventory: no free bench slot for the new kid\n");
            return;
        }
        pView->mPos = INV_CHEST_KID_FROM;
        FlyItem(pView, bench);
        return;
    }
    int target = GetEquipSlotForGorbType(type);
    if (target == GORBSLOT_NONE)
        target = InvFreeBackpackSlot();
    if (target == GORBSLOT_NONE)
    {
        XLogPrintf("Inventory: no place for the waiting item of type %d\n", type);
        return;
    }
    // The candy bank and the herb bag consume what lands there; only player slots may be taken.
    if (target < NUM_CHARACTER_SLOTS && sHolds(target))
    {
        // What the slot holds goes to the backpack first, at once in the record so the new item
        // lands in an empty slot; its view flies there from the slot it left.
        int free = InvFreeBackpackSlot();
        if (free == GORBSLOT_NONE)
        {
            XLogPrintf("Inventory: the backpack is full, the waiting item stays\n");
            return;
        }
        InventoryItem* pOld = GetItemInSlot(target);
        if (pOld->mIsFlying)
            LandFlyingItem(pOld);
        Vec2 from = pOld->mPos;
        gPlayer->mSlots[free] = gPlayer->mSlots[target];
        gPlayer->mSlots[target] = GorbItem{};
        RefreshItemView(target);
        RefreshItemView(free);
        InventoryItem* pMoved = GetItemInSlot(free);
        pMoved->mPos = from;
        FlyItem(pMoved, free);
        CountBackpackPages();
    }
    pView->mPos = INV_CHEST_ITEM_FROM;
    FlyItem(pView, target);
}

void InventoryScreen::ChestStateDraw()
{
    if (mChestState == 0)
        return;
    RectF screen = {0.0f, 0.0f, gGameApp->screenSize.x, gGameApp->screenSize.y};
    SpriteFillRect(screen, ColorRgbaI{0, 0, 0, 127});
    Vec2 centre = RectCenter(screen);
    RectF panel = RectFromCenterSize(centre, INV_CHEST_PANEL_SIZE);
    DrawNineSliceRect(gTex_ui_panel_box, panel);
    InventoryItem* pView = GetItemInSlot(PLAYER_SLOT_WAITING);
    if (ItemExists(pView) && !pView->mIsFlying)
    {
        int type = pView->mGorbItem->mGorbType;
        if (GorbTypeIsKid(type))
        {
            DrawString("You made a new friend!", centre.x, panel.y0 + 50.0f, gFnt_font_manatee22,
                       ColorRgbaI{255, 255, 255, 255}, 5);
            Mat3 card;
            Mat3FromTranslation(&card, centre.x, panel.y0 + 260.0f);
            KnightCardDraw(card, type, true, false);
        }
        else
            DrawItemCard(pView, ITEM_CARD_NEW_KID);
    }
    mOkButton.Draw();
}
