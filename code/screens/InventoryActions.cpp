/*
 * Carries out what the player does with items: buying, selling, equipping and dropping them. Each
 * view on the screen belongs to a slot and points at item data; moving an item exchanges the data
 * while the views stay with their slots. Equipping and selling start a flight and change the data
 * when it lands, whereas a drop exchanges the data at once and flies the views only for show.
 * Until a landing the old slot stays filled and the new one empty, so the searches for free slots
 * and the last-weapon test also look at flights under way.
 */
#include "InventoryActions.h"

#include "InventoryBrew.h"
#include "InventoryScreen.h"
#include "Player.h"

#include "code/Board.h"
#include "code/GameAssets.h"
#include "code/Gorb.h"
#include "code/GorbPower.h"
#include "core/XAssert.h"
#include "core/XLog.h"
#include "math/XCurve.h"
#include "GameDialog.h"
#include "sound/Sound.h"

#include <cstring>

struct ShopStockEntry
{
    int32_t mGorbType;
    int32_t mPrice;             // candy
    // Index into the player's mSlots, where the item on display is kept.
    int32_t mSlot;
};

static const ShopStockEntry sShopStartingStock[] = {
    {GORB_HEART_CONTAINER, 100, 215},
    {GORB_DIAMOND_CANDIES, 200, 216},
    {GORB_HERB_BAG, 400, 217},
    {GORB_HEALING_HEARTS, 600, 218},
};

// The flight's ease, the curve the position follows too.
static const int INV_FLY_CURVE = 2;
// Where an item flies when its backpack slot is on a page that is not shown.
static const Vec2 INV_OTHER_PAGE_POINT = {750.0f, 40.0f};
static const int INV_WEAPON_SELL_VALUE = 5;
// An item landing on this slot is used up and adds one heart container.
static const int INV_HEART_CONTAINER_SLOT = 192;
static const int INV_SHIELD_KNIGHT_TYPE = 5;

// A shop item lives in two places: the record with price and purchases, and the displayed item in
// the slot. The two are matched by type, so a type should be added once; GetShopItemForGorbType
// would never reach a second record.
void PlayerAddShopItem(Player* pPlayer, int type, int price, int slot)
{
    XASSERT(pPlayer->mNumShopItems < MAX_SHOP_ITEMS);
    pPlayer->mShopItems[pPlayer->mNumShopItems++] = ShopItem{type, slot, price, 1, 0, 0};
    GorbItemInit(type, 1, 0, nullptr, &pPlayer->mSlots[slot]);
}

// Appends without clearing, so a second call on the same player would list the stock twice.
void PlayerInitShopStock(Player* pPlayer)
{
    for (const ShopStockEntry& entry : sShopStartingStock)
        PlayerAddShopItem(pPlayer, entry.mGorbType, entry.mPrice, entry.mSlot);
}

// ---- Shop and item queries ----

static int sShopCount()
{
    int count = gPlayer->mNumShopItems;
    // Clamped to the array's bounds, so the loops below stay inside mShopItems whatever count the
    // player holds.
    return count < 0 ? 0 : (count > MAX_SHOP_ITEMS ? MAX_SHOP_ITEMS : count);
}

// Returns the player's own record, not a copy, so that BuyButtonClicked can count the purchase in
// it. Null means the shop does not list the type.
ShopItem* GetShopItemForGorbType(int itemType)
{
    for (int i = 0; i < sShopCount(); i++)
    {
        if (gPlayer->mShopItems[i].mGorbType == itemType)
            return &gPlayer->mShopItems[i];
    }
    return nullptr;
}

ShopItem* GetShopItemInSlot(int slot)
{
    for (int i = 0; i < sShopCount(); i++)
    {
        if (gPlayer->mShopItems[i].mSlot == slot)
            return &gPlayer->mShopItems[i];
    }
    return nullptr;
}

// The listed types can be bought six times, any other type once.
int ShopItemMaxPurchases(int itemType)
{
    return itemType == GORB_HEALING_HEARTS || itemType == GORB_WEAPON_POWERUPS || itemType == GORB_SHIELD_CHARGES ||
                   itemType == GORB_HEART_CONTAINER || itemType == GORB_DIAMOND_CANDIES
               ? 6
               : 1;
}

// Each purchase adds half the base price: at 100 the item costs 100, then 150, and 350 the sixth
// time. Multiplying before halving loses less to rounding: a price of 5 after two purchases gives
// 5 + 10 / 2 = 10, where halving first would give 9.
int ShopItemPrice(const ShopItem* pShopItem)
{
    if (ShopItemMaxPurchases(pShopItem->mGorbType) < 2)
        return pShopItem->mPrice;
    return pShopItem->mPrice + pShopItem->mPrice * pShopItem->mTimesBought / 2;
}

// Accepts a null, locked or empty view and answers false, so callers need not test the selection
// first.
bool ShopItemInStock(const InventoryItem* pView)
{
    if (pView == nullptr || pView->mLocked || pView->mGorbItem == nullptr)
        return false;
    const ShopItem* pShopItem = GetShopItemForGorbType(pView->mGorbItem->mGorbType);
    return pShopItem != nullptr && pShopItem->mTimesBought < ShopItemMaxPurchases(pShopItem->mGorbType);
}

int GorbGetSellValue(const GorbItem* pItem)
{
    if (pItem->mGorbType == GORB_BAG_OF_CANDY)
        return GorbGetCandyValue(pItem);
    // The range test relies on the weapon and armor types lying next to each other in the
    // enumeration; a type inserted between them would gain this value too.
    return pItem->mGorbType >= GORB_BAT && pItem->mGorbType <= GORB_SCIENCE_ARMOR ? INV_WEAPON_SELL_VALUE : 0;
}

// Distances up to 10 take the shortest time and those from 400 the longest; the curve is evaluated
// only in between, so the result never leaves those limits.
int InvFlightFrames(float distance)
{
    if (distance <= 10.0f)
        return INV_FLY_MIN_FRAMES;
    if (distance >= 400.0f)
        return INV_FLY_MAX_FRAMES;
    return (int)XCurveEvalFloatTimeF(10.0f, 400.0f, distance, (float)INV_FLY_MIN_FRAMES, (float)INV_FLY_MAX_FRAMES,
                                     INV_FLY_CURVE);
}

// ---- Kids and their gear ----

static int sKnightTypeInSlot(int knightSlot)
{
    // A slot outside the character slots, such as the -1 used for no kid, gives 0, which the
    // callers take as "no kid here".
    if (knightSlot < 0 || knightSlot >= NUM_CHARACTER_SLOTS)
        return 0;
    return GorbTypeToKnightType(gPlayer->mSlots[knightSlot].mGorbType);
}

// The gear slot itself tells which kid it belongs to. Its armor slot takes only that kid's default
// armor; the other slots take an item whose own equip slot is exactly this one.
bool InvGearSlotAccepts(int gearSlot, int itemType)
{
    int knightType = KnightGetTypeFromSlotType(gearSlot);
    if (knightType == 0 || itemType == GORB_NONE)
        return false;
    if (GorbTypeIsArmor(itemType))
        return gearSlot == KnightGetGorbSlotType(knightType, GORB_SLOT_KIND_ARMOR) &&
               itemType == PlayerGetDefaultArmorType(knightType);
    return gearSlot != KnightGetGorbSlotType(knightType, GORB_SLOT_KIND_ARMOR) &&
           GetEquipSlotForGorbType(itemType) == gearSlot;
}

// Tries the kid's gear slots from weapon to third and returns the first that accepts the item.
// Without a kid in knightSlot the loop does not run and the result is GORBSLOT_NONE.
int InvKnightGetGorbSlotForType(int knightSlot, int itemType)
{
    int knightType = sKnightTypeInSlot(knightSlot);
    for (int kind = GORB_SLOT_KIND_WEAPON; knightType != 0 && kind <= GORB_SLOT_KIND_THIRD; kind++)
    {
        int gear = KnightGetGorbSlotType(knightType, kind);
        if (InvGearSlotAccepts(gear, itemType))
            return gear;
    }
    return GORBSLOT_NONE;
}

// Looks at armor and the weapon slot only. An item for another gear slot gives false here even
// where InvKnightGetGorbSlotForType finds a place for it.
bool KnightSlotCanUseGorbType(int slot, int itemType)
{
    int knightType = sKnightTypeInSlot(slot);
    if (knightType == 0 || itemType == GORB_NONE)
        return false;
    if (GorbTypeIsArmor(itemType))
        return itemType == PlayerGetDefaultArmorType(knightType);
    return GetEquipSlotForGorbType(itemType) == KnightGetGorbSlotType(knightType, GORB_SLOT_KIND_WEAPON);
}

// Team positions without a kid are skipped, so an empty team counts as armed.
bool InvTeamIsArmed()
{
    for (int slot = PLAYER_SLOT_TEAM_FIRST; slot <= PLAYER_SLOT_TEAM_LAST; slot++)
    {
        int knightType = sKnightTypeInSlot(slot);
        if (knightType != 0 &&
            gPlayer->mSlots[KnightGetGorbSlotType(knightType, GORB_SLOT_KIND_WEAPON)].mGorbType == GORB_NONE)
            return false;
    }
    return true;
}

// Exactly one of its weapon type on the kids and in the backpack together.
static bool sIsLastWeapon(int slot)
{
    int type = gPlayer->mSlots[slot].mGorbType;
    if (!GorbTypeIsWeapon(type))
        return false;
    int count = 0;
    for (int s = 0; s < NUM_CHARACTER_SLOTS; s++)
    {
        // A copy flying to the sale still fills its slot until it lands. Leaving it out of the
        // count means that of two bats, once the first is on its way, the second is already the
        // last.
        if ((SlotIsOnKnight(s) || SlotIsBackpack(s)) && gPlayer->mSlots[s].mGorbType == type &&
            gInvScreen->GetItemInSlot(s)->mFlyTargetSlot != GORBSLOT_SELL_FOR_CANDY)
            count++;
    }
    return count <= 1;
}

// The value plays no part: an item worth 0 may still be sold.
bool InvItemMaySell(int slot)
{
    int type = gPlayer->mSlots[slot].mGorbType;
    return type != GORB_NONE && !GorbTypeIsKid(type) && !sIsLastWeapon(slot);
}

static bool sIsFlightTarget(int slot)
{
    for (const InventoryItem& item : gInvScreen->mItems)
    {
        // The flying flag must be tested too, because a view at rest also holds a target: landing
        // sets it to the view's own slot.
        if (item.mIsFlying && item.mFlyTargetSlot == slot)
            return true;
    }
    return false;
}

int InvFreeBackpackSlot()
{
    for (int slot = PLAYER_SLOT_BAG_FIRST; slot <= PLAYER_SLOT_BAG_LAST; slot++)
    {
        // A slot awaiting a flight still looks empty. Handing it out again would make the second
        // arrival swap the first one out.
        if (gPlayer->mSlots[slot].mGorbType == GORB_NONE && !sIsFlightTarget(slot))
            return slot;
    }
    return GORBSLOT_NONE;
}

// ---- Flights ----

static Vec2 sSlotCentre(int slot)
{
    RectF rect = gInvScreen->GetSlotRect(slot);
    return Vec2{(rect.x0 + rect.x1) / 2, (rect.y0 + rect.y1) / 2};
}

// Gear slots belong to a kid's type, not to a team position, so the button is found by comparing
// types. Gives -1 when no visible button has that kid.
static int sVisibleKnightWithGear(int gearSlot)
{
    int list[MAX_KNIGHT_BUTTONS];
    int count = KnightsGetVisibleButtonList(list);
    int knightType = KnightGetTypeFromSlotType(gearSlot);
    for (int i = 0; i < count; i++)
    {
        if (sKnightTypeInSlot(list[i]) == knightType)
            return list[i];
    }
    return -1;
}

// Starts the movement only; the item data changes in LandFlyingItem. The path begins at the view's
// current position, so a caller can set mPos first to choose the start. The item must not be
// flying already.
void InventoryScreen::FlyItem(InventoryItem* pItem, int slot)
{
    XASSERT(!pItem->mIsFlying && "!aItem->mIsFlying");
    pItem->mIsFlying = 1;
    pItem->mFlyTargetSlot = slot;
    pItem->mFlyFrom = pItem->mPos;
    pItem->mFlyTo = sSlotCentre(slot);
    if (SlotIsOnKnight(slot))
    {
        // Gear for a kid other than the selected one flies to that kid's button. Only the end
        // point changes; the target stays the gear slot, where the landing puts the item.
        int knightSlot = sVisibleKnightWithGear(slot);
        if (knightSlot != -1 && knightSlot != mSelectedKnightSlot)
            pItem->mFlyTo = sSlotCentre(knightSlot);
    }
    // The time is taken before the end point may move to the other-page point below, so it follows
    // the distance to the slot.
    pItem->mFlyDuration = pItem->mFlyFramesLeft = InvFlightFrames(Dist(pItem->mFlyFrom, pItem->mFlyTo));
    if (SlotIsBackpack(slot) && (slot - PLAYER_SLOT_BAG_FIRST) / INV_BACKPACK_PAGE_SLOTS != mBackpackPage)
        pItem->mFlyTo = INV_OTHER_PAGE_POINT;
}

static void sBankCandy(int amount)
{
    gPlayer->mCandy += amount;
    SoundPlay(gSnd_sound_new_coin_bank);
    // Sales that land while the amount is still showing add up: two of 5 show 10, and each
    // restarts the timer.
    gBoard->mCandyPopAmount = gBoard->mCandyPopTimer > 0 ? gBoard->mCandyPopAmount + amount : amount;
    gBoard->mCandyPopTimer = INV_CANDY_POP_FRAMES;
}

// Ends a flight by its target: a sale, the herb bag and the heart container use the item up, a
// flight to the view's own slot just settles it, and any other slot exchanges contents.
void InventoryScreen::LandFlyingItem(InventoryItem* pItem)
{
    XASSERT(pItem->mIsFlying && "item.mIsFlying");
    pItem->mIsFlying = 0;
    pItem->mSwapping = 0;
    if (mPendingKnightSlot != -1)
    {
        mSelectedKnightSlot = mPendingKnightSlot;
        mPendingKnightSlot = -1;
    }
    int target = pItem->mFlyTargetSlot;
    // The target was read into a local first, because at rest the field points back at the view's
    // own slot.
    pItem->mFlyTargetSlot = pItem->mGorbSlotType;
    if (target == GORBSLOT_SELL_FOR_CANDY)
    {
        // The value has to be read before the next line empties the item.
        sBankCandy(GorbGetSellValue(pItem->mGorbItem));
        *pItem->mGorbItem = GorbItem{};
        return;
    }
    if (target == GORBSLOT_HERB_BAG)
    {
        SetTab(TAB_POTIONS);
        RefreshBenchCandidates();
        InvOpenHerbBag();
        *pItem->mGorbItem = GorbItem{};
        return;
    }
    if (target == INV_HEART_CONTAINER_SLOT)
    {
        gPlayer->mHeartContainers++;
        *pItem->mGorbItem = GorbItem{};
        return;
    }
    // A flight home, or to a target that is no character slot, changes no data; the view is put
    // back in its slot.
    if (target == pItem->mGorbSlotType || target < 0 || target >= NUM_CHARACTER_SLOTS)
    {
        PlaceItemAtSlot(pItem);
        return;
    }
    InventoryItem* pTarget = GetItemInSlot(target);
    // In a swap both items fly, each to the other's slot. The first landing exchanges both, so the
    // other flight must stop here; if it landed as well, it would swap them back.
    pTarget->mIsFlying = 0;
    pTarget->mSwapping = 0;
    pTarget->mFlyTargetSlot = target;
    GorbItem held = *pItem->mGorbItem;
    *pItem->mGorbItem = *pTarget->mGorbItem;
    *pTarget->mGorbItem = held;
    PlaceItemAtSlot(pItem);
    PlaceItemAtSlot(pTarget);
}

void InventoryScreen::AdvanceFlyingItems()
{
    for (InventoryItem& item : mItems)
    {
        // The dragged item is left alone, or this loop would pull it back to its slot.
        if (item.mGorbSlotType == mDraggedSlot)
            continue;
        if (!item.mIsFlying)
        {
            // Resting items are placed again on each pass, so they follow their slots when those
            // move on the screen.
            if (ItemExists(&item) && InvSlotHasRect(item.mGorbSlotType) && item.mGorbSlotType != PLAYER_SLOT_WAITING)
                PlaceItemAtSlot(&item);
            continue;
        }
        // Runs from 0 to one less than the duration: a flight of 20 frames is drawn at 0 to 19,
        // and the landing takes the place of step 20. That landing may also stop a flight later in
        // the list, which this same pass then treats as a resting item.
        int elapsed = item.mFlyDuration - item.mFlyFramesLeft;
        item.mPos = XCurveEvalVec2(0, item.mFlyDuration, elapsed, item.mFlyFrom, item.mFlyTo, INV_FLY_CURVE);
        if (--item.mFlyFramesLeft <= 0)
            LandFlyingItem(&item);
    }
}

// ---- Equip, sell, drop ----

void InventoryScreen::EquipButtonClicked()
{
    XASSERT(mSelectedInventorySlot != GORBSLOT_NONE && "mSelectedInventorySlot != GORBSLOT_NONE");
    GorbItem* pItem = &gPlayer->mSlots[mSelectedInventorySlot];
    // The star goes when the item is equipped. SellAll passes over starred items, so once back in
    // the backpack this one no longer has that protection.
    pItem->mStarred = 0;
    int target = InvKnightGetGorbSlotForType(mSelectedKnightSlot, pItem->mGorbType);
    XASSERT(target != GORBSLOT_NONE && "aSlotType != GORBSLOT_NONE");
    // Tested again after the assert, so that an item no gear slot accepts stays where it is.
    if (target != GORBSLOT_NONE)
        EquipToSlot(target);
}

void InventoryScreen::EquipToSlot(int slot)
{
    // Read before SelectSlot below, which may change the selection.
    int source = mSelectedInventorySlot;
    InventoryItem* pSource = GetItemInSlot(source);
    InventoryItem* pTarget = GetItemInSlot(slot);
    bool targetHeld = ItemExists(pTarget);
    // The selection follows the item to its new slot, except in a swap out of the backpack: there
    // it stays on the source slot, where the replaced item will arrive.
    if (!SlotIsBackpack(source) || !targetHeld)
        SelectSlot(slot);
    if (targetHeld)
    {
        // The replaced item flies back to the source while the new one flies in; whichever lands
        // first completes the exchange for both.
        pTarget->mSwapping = 1;
        FlyItem(pTarget, source);
    }
    pSource->mSwapping = 1;
    FlyItem(pSource, slot);
}

static void sInfo(const char* title, const char* text)
{
    gBoard->mGameDialog->GameDialogShow(GAME_DIALOG_INFO, title, text, "Ok", "", 1);
}

static void sSell(InventoryScreen& screen, int slot)
{
    // A refusal starts no flight and keeps the selection; ItemDragComplete relies on that to
    // notice it.
    if (sIsLastWeapon(slot))
        return sInfo("Hold on!", "You can't sell your last weapon.");
    // A kid card waiting in the backpack is never sold.
    if (GorbTypeIsKid(gPlayer->mSlots[slot].mGorbType))
        return;
    screen.FlyItem(screen.GetItemInSlot(slot), GORBSLOT_SELL_FOR_CANDY);
    screen.Deselect();
}

void InventoryScreen::RightSellButtonClicked() { sSell(*this, mSelectedInventorySlot); }

// Only items the player can see on the current page are taken, and starred, new or already flying
// ones are passed over.
static bool sQualifiesForSellAll(InventoryScreen& screen, int slot)
{
    const InventoryItem* pItem = screen.GetItemInSlot(slot);
    const GorbItem* pGorb = pItem->mGorbItem;
    return SlotIsBackpack(slot) && screen.IsSlotShown(slot) && screen.ItemExists(pItem) && !pItem->mIsFlying &&
           !pGorb->mStarred && !pGorb->mIsNew && InvItemMaySell(slot);
}

// Uses the same test as SellAll, so true means that SellAll would send off at least one item.
bool InventoryScreen::CanSellAll()
{
    for (int slot = PLAYER_SLOT_BAG_FIRST; slot <= PLAYER_SLOT_BAG_LAST; slot++)
    {
        if (sQualifiesForSellAll(*this, slot))
            return true;
    }
    return false;
}

void InventoryScreen::SellAll()
{
    // Each flight counts at once, so the second copy of a weapon type stays as the last one.
    for (int slot = PLAYER_SLOT_BAG_FIRST; slot <= PLAYER_SLOT_BAG_LAST; slot++)
    {
        if (sQualifiesForSellAll(*this, slot))
            FlyItem(GetItemInSlot(slot), GORBSLOT_SELL_FOR_CANDY);
    }
    Deselect();
}

void InventoryScreen::ItemDragComplete(int source, int target, Vec2 dropPoint)
{
    InventoryItem* pSource = GetItemInSlot(source);
    if (target == GORBSLOT_SELL_FOR_CANDY)
    {
        sSell(*this, source);
        // The sale was refused, so the item flies from where it was dropped back to its own slot.
        if (!pSource->mIsFlying)
            FlyItem(pSource, source);
        return;
    }
    bool onKid = SlotHoldsKnights(target);
    // A drop on a kid becomes a drop on whichever of the kid's gear slots accepts the item; if
    // none does, the item flies home.
    if (onKid)
    {
        SelectKnight(target, false);
        target = InvKnightGetGorbSlotForType(target, pSource->mGorbItem->mGorbType);
        XASSERT(target != GORBSLOT_NONE && "itemDestSlot != GORBSLOT_NONE");
        if (target == GORBSLOT_NONE)
            return FlyItem(pSource, source);
    }
    InventoryItem* pTarget = GetItemInSlot(target);
    // The data changes hands now, so from here the target's view shows the dragged item and the
    // source's view the replaced one.
    GorbItem held = *pSource->mGorbItem;
    *pSource->mGorbItem = *pTarget->mGorbItem;
    *pTarget->mGorbItem = held;
    pTarget->mIsFlying = 0;
    // Starting at the drop point and flying to its own slot, the view continues the drag smoothly.
    // The landing finds the target equal to its own slot and swaps nothing.
    pTarget->mPos = dropPoint;
    FlyItem(pTarget, target);
    bool displaced = ItemExists(pSource);
    if (displaced)
    {
        pSource->mIsFlying = 0;
        pSource->mSwapping = pTarget->mSwapping = 1;
        // The replaced item is now shown by the source's view, so it must start from the target's
        // place to seem to leave it. The flying flag is cleared first because FlyItem asserts on
        // it.
        pSource->mPos = sSlotCentre(target);
        FlyItem(pSource, source);
    }
    if (!displaced || onKid)
        SelectSlot(target);
}

// ---- Buying ----

static int sFirstEmptySlot(int first, int last)
{
    // The same rule as for the backpack, over any range with both ends included.
    for (int slot = first; slot <= last; slot++)
    {
        if (gPlayer->mSlots[slot].mGorbType == GORB_NONE && !sIsFlightTarget(slot))
            return slot;
    }
    return GORBSLOT_NONE;
}

struct BuyMessage
{
    int mType;
    const char* mTitle;
    const char* mText;
};

// A type without a row is bought without a message.
static const BuyMessage kBuyMessages[] = {
    {GORB_DRAGON_POWER_UPGRADE, "You got the Dragon Power Upgrade!", "Now you will start dungeons with 2 Fireberries!"},
    {GORB_RECIPE_MANA_POTION, "You got the recipe of mana potions!", "Check it out in the Potions Building."},
    {GORB_RING_OF_DAMAGE, "You got the Ring of Damage!", "Equip it to deal extra damage to your foes."},
    {GORB_RING_OF_HEALTH, "You got the Ring of Health!", "Equip it for Extra Health."},
};

static const BuyMessage* sBuyMessage(int type)
{
    for (const BuyMessage& message : kBuyMessages)
    {
        if (message.mType == type)
            return &message;
    }
    return nullptr;
}

// The slot a bought item's copy or the display item itself goes to; GORBSLOT_NONE when the item
// stays in the shop, -2 when its place is full.
static int sBuyDestination(int type)
{
    // BuyButtonClicked compares with the same -2, so the two must change together.
    const int FULL = -2;
    if (type == GORB_RING_OF_DAMAGE || type == GORB_RING_OF_HEALTH)
    {
        int slot = InvFreeBackpackSlot();
        return slot == GORBSLOT_NONE ? FULL : slot;
    }
    if (type == GORB_RECIPE_MANA_POTION)
        return GetEquipSlotForGorbType(type);
    if (GorbTypeIsScroll(type))
    {
        // Scrolls fill their own five slots first and go to the backpack only when those are
        // taken.
        int slot = sFirstEmptySlot(PLAYER_SLOT_SCROLL_FIRST, PLAYER_SLOT_SCROLL_FIRST + 4);
        slot = slot != GORBSLOT_NONE ? slot : InvFreeBackpackSlot();
        return slot == GORBSLOT_NONE ? FULL : slot;
    }
    return GORBSLOT_NONE;
}

// All refusals come before the first change, so a failed purchase costs nothing and uses up no
// stock.
void InventoryScreen::BuyButtonClicked()
{
    InventoryItem* pView = GetItemInSlot(mSelectedInventorySlot);
    ShopItem* pShopItem = ItemExists(pView) ? GetShopItemForGorbType(pView->mGorbItem->mGorbType) : nullptr;
    // A double click reaches here without the button's stock check.
    if (!ShopItemInStock(pView) || pShopItem == nullptr)
        return;
    int type = pShopItem->mGorbType;
    if (type == GORB_SHIELD_CHARGES && !PlayerHasKnightType(INV_SHIELD_KNIGHT_TYPE))
        return sInfo("Oh no!", "You need a kid that uses Shields to buy that!");
    // Must be read before mTimesBought goes up, since the price rises with it: a third purchase at
    // a base of 100 pays 200, not 250.
    int price = ShopItemPrice(pShopItem);
    if (gPlayer->mCandy < price)
        return sInfo("Oh no!", "You don't have enough candy!");
    int destination = sBuyDestination(type);
    if (destination == -2)
        return sInfo("Oh no!", "Your backpack is full!");
    gPlayer->mCandy -= price;
    pShopItem->mTimesBought++;
    if (const BuyMessage* pMessage = sBuyMessage(type))
        sInfo(pMessage->mTitle, pMessage->mText);
    // A scroll on display is itself the item sold: its landing trades contents with the empty
    // destination and leaves the shop slot empty. Rings and the recipe are copied, and the one on
    // display stays.
    if (GorbTypeIsScroll(type))
        FlyItem(pView, destination);
    else if (destination != GORBSLOT_NONE)
    {
        gPlayer->mSlots[destination] = *pView->mGorbItem;
        // The slot was written directly and not through a flight, so its view has to be brought up
        // to date here.
        RefreshItemView(destination);
    }
    if (type == GORB_HEART_CONTAINER)
        gPlayer->mHeartContainers++;
    SoundPlay(gSnd_sound_new_coin_bank);
}

// Names and texts come with the cards.
XString GorbGetName(const GorbItem* pItem)
{
    // Indexed by item type, so the order must follow the type values. The assert below catches a
    // wrong number of entries but not two that are swapped.
    static const char* const kNames[] = {
        nullptr, nullptr, nullptr, nullptr, "Mana Berries", "Super Mana Berries", "Healing Hearts", nullptr, nullptr,
        "Weapon Power-Ups", "Super Weapon Power-Ups", "Shield Charges", "Full Shield Charges", "Bag of Candy",
        "Golden Chest", "Heart Container", "Double Heart Container", "Herb Bag", "Sweetbloom", "Toadshroom", "Bat",
        "Hammer", "Boxing Gloves", "Shield", "Ankh", "Bow", "Sport Armor", "Science Armor", "Bat Kid", "Dagger Kid",
        "Shield Kid", "Hammer Kid", "Healer Kid", nullptr, "Ring of Fire", "Ring of Health", "Ring of Damage",
        "Dragon Fireball", "Dragon Charge", "Sleep Dart Scroll", "Heal Scroll", "Sleeping Scroll", "Conjure Gold",
        "Magic Shield", "Rubber Shield", "Life Steal", "Shield Drop", "Dragon Fireball", "Mana Cap Plus",
        "Fire Damage Plus", "Dragon Spit", "Healing Potion", "Dragon Power Upgrade", "Recipe: Healing Potion",
        "Recipe: Mana Potion", "Diamond Candies", "Blue Key"};
    static_assert(sizeof(kNames) / sizeof(kNames[0]) == MAX_GORB_TYPE + 1, "a name entry per item type");
    int type = pItem->mGorbType;
    // Coins, hearts, potions and the tent have no name; an edited file may still hold one in a slot.
    if (type < 0 || type > MAX_GORB_TYPE || kNames[type] == nullptr)
        return XString();
    return kNames[type];
}

// The index must be within the item's own affixes. An id outside the definition table gives null,
// which callers have to handle.
const GorbAffixDef* InvItemAffixDef(const GorbItem* pItem, int affixIndex)
{
    XASSERT(affixIndex >= 0 && affixIndex < pItem->mNumAffixes && "affixIndex >= 0 && affixIndex < item.mNumAffixes");
    int id = pItem->mAffixes[affixIndex];
    if (id < 0 || id >= NUM_GORB_AFFIX_DEFS)
        return nullptr;
    return GorbAffixDefGet(id);
}

// Replaces each {special} in the affix text with the weapon's move, so on GORB_BAT "{special}
// twice" would read "Slash twice". Any other item type keeps the tag as written.
XString ItemAffixGetDescription(const GorbItem* pItem, int affixIndex)
{
    const GorbAffixDef* pDef = InvItemAffixDef(pItem, affixIndex);
    if (pDef == nullptr)
        return XString();
    static const char* const kSpecials[] = {"Slash", "Slam", "Punch", "Block", "Heal"};
    int type = pItem->mGorbType;
    // The five moves follow the order of the types from GORB_BAT to GORB_ANKH, which must stay
    // next to each other.
    const char* special = type >= GORB_BAT && type <= GORB_ANKH ? kSpecials[type - GORB_BAT] : "{special}";
    XString text;
    const char* p = pDef->mText != nullptr ? pDef->mText : "";
    for (const char* at = strstr(p, "{special}"); at != nullptr; at = strstr(p, "{special}"))
    {
        // Copies just the part before the tag, then moves past it. The search goes on in the
        // source text, never in the replacement, so it ends even when the tag is put back
        // unchanged.
        text.AppendFormat("%.*s%s", (int)(at - p), p, special);
        p = at + strlen("{special}");
    }
    text += p;
    return XStringFormat("{bonus}%s: {normal}%s", pDef->mName, text.CStr());
}

