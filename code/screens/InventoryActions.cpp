#include "InventoryActions.h"

// The hub's actions are not built yet: no shop record, no kid can use an item, no names.
ShopItem* GetShopItemForGorbType(int) { return nullptr; }
bool KnightSlotCanUseGorbType(int, int) { return false; }
XString GorbGetName(const GorbItem*) { return XString(); }
XString ItemAffixGetDescription(const GorbItem*, int) { return XString(); }
