// What the hub does to the player record, and the item and shop queries others use.
#pragma once

#include "core/XString.h"

struct GorbItem;
struct ShopItem;

ShopItem* GetShopItemForGorbType(int itemType);     // null when the shop never stocked it
bool KnightSlotCanUseGorbType(int slot, int itemType);   // the kid in a team or bench slot
XString GorbGetName(const GorbItem* pItem);
XString ItemAffixGetDescription(const GorbItem* pItem, int affixIndex);
