// Item cards of the hub: the front with the item's name, icon, description and bonuses, and the
// almanac back with its sell price.
#pragma once

#include "core/XString.h"
#include "math/Mat3.h"

struct GorbItem;
struct InventoryItem;

constexpr int ITEM_CARD_NEW_KID = 0;     // the card of the new kid, which never flips

void DrawItemCard(const InventoryItem* pView, int kind);
void DrawItemCardBack(const Mat3& card, const InventoryItem* pView);
// The front's text: the type's description and the bonuses.
XString ItemCardFrontText(const GorbItem* pItem);
XString ItemCardBackText(const GorbItem* pItem);
XString ItemCardPriceText(const GorbItem* pItem);     // empty for an item that sells for nothing
float ItemCardNameScale(int itemType);               // the name's scale on the front
// The front's text is drawn at a scale from 1 down to this, the largest that keeps it above the
// card buttons.
constexpr float ITEM_CARD_TEXT_MIN_SCALE = 0.8f;
float ItemCardFrontTextScale(const char* text);
float ItemCardFrontTextHeight(const char* text, float scale);   // laid out at that scale
// Quarters of hearts ({8H}, {4H}, {2H}) for a damage value; "zero" for 0.
XString ToolTipDamageString(int value);
// The same in shields ({8S} or, for extra armour, {8X}, then {4S}, {2S}).
XString ToolTipArmorString(int value, bool extra);
XString GetBuffText(int itemType);
bool GorbTypeIsShopBuff(int itemType);
