// What the hub does to the player record, and the item and shop queries others use.
#pragma once

#include "core/XString.h"

struct GorbItem;
struct Player;
struct ShopItem;

// A new shop entry {type, slot, price, stock 1} with its display item (quality 1) in the slot.
void PlayerAddShopItem(Player* pPlayer, int type, int price, int slot);
void PlayerInitShopStock(Player* pPlayer);          // the four entries of a new game

ShopItem* GetShopItemForGorbType(int itemType);     // null when the shop never stocked it
bool KnightSlotCanUseGorbType(int slot, int itemType);   // the kid in a team or bench slot
XString GorbGetName(const GorbItem* pItem);
XString ItemAffixGetDescription(const GorbItem* pItem, int affixIndex);
