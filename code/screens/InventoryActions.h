// What the hub does to the player record: flights that exchange slot contents when they land,
// equipping, buying, selling, drag completion, and the item and shop queries others use.
#pragma once

#include "core/XString.h"

struct GorbAffixDef;
struct GorbItem;
struct InventoryItem;
struct Player;
struct ShopItem;

constexpr int INV_FLY_MIN_FRAMES = 5;           // at 10 pixels or less
constexpr int INV_FLY_MAX_FRAMES = 40;          // at 400 pixels or more
constexpr int INV_CANDY_POP_FRAMES = 120;

// A new shop entry {type, slot, price, stock 1} with its display item (quality 1) in the slot.
void PlayerAddShopItem(Player* pPlayer, int type, int price, int slot);
void PlayerInitShopStock(Player* pPlayer);          // the four entries of a new game

ShopItem* GetShopItemForGorbType(int itemType);     // null when the shop never stocked it
ShopItem* GetShopItemInSlot(int slot);
int ShopItemMaxPurchases(int itemType);
int ShopItemPrice(const ShopItem* pShopItem);
bool ShopItemInStock(const InventoryItem* pView);   // null entries and coming-soon views are not
int GorbGetSellValue(const GorbItem* pItem);
int InvFlightFrames(float distance);

bool KnightSlotCanUseGorbType(int slot, int itemType);   // the kid in a team or bench slot
// The gear slot of the kid in a team or bench slot that takes the item type; GORBSLOT_NONE when
// none does or the slot holds no kid.
int InvKnightGetGorbSlotForType(int knightSlot, int itemType);
bool InvGearSlotAccepts(int gearSlot, int itemType);
// A backpack item may be sold unless it is a kid card or the last weapon.
bool InvItemMaySell(int slot);
bool InvTeamIsArmed();                              // every team kid holds a weapon
int InvFreeBackpackSlot();                          // GORBSLOT_NONE when full

XString GorbGetName(const GorbItem* pItem);
// "{bonus}name: {normal}text" of the item's affix, the kid's special named in the text.
XString ItemAffixGetDescription(const GorbItem* pItem, int affixIndex);
// The definition of the item's affix; null for an id outside the table (an edited file).
const GorbAffixDef* InvItemAffixDef(const GorbItem* pItem, int affixIndex);
