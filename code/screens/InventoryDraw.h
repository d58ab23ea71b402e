// How the inventory hub looks each frame: background, candy bank, team, the current tab's panel,
// tabs, item tiles and their labels, cards, buttons and flying items. Reads the hub's state and the
// player record and changes neither.
#pragma once

#include "math/Mat3.h"
#include "math/Rect.h"
#include "math/Vector.h"
#include "render/Color.h"

struct FancyStyle;
struct GorbItem;
struct InventoryItem;
struct XAsset;

extern const FancyStyle gInvTextStyles[];   // the hub's text tags

void DrawInventoryScreen();
void DrawRightSide(RectF right);
void DrawTabs();
void DrawTabsButton(int tab);

// A whole tile (back, icon, frame) centred at the point under the matrix.
void DrawItemTile(const GorbItem* pItem, const Mat3& parent, Vec2 centre, SpriteColor color);
// The tile of a view at its position, tinted while hovered, with the selection frame when selected.
void DrawItemViewTile(const InventoryItem* pView, const Mat3& parent);
// The icon alone; noDim drops the hover tint, shadow asks for the quality-1 shadow (never on kids).
void DrawItemViewIcon(const InventoryItem* pView, const Mat3& parent, Vec2 centre, bool noDim, bool shadow);
// Stack counts and shop prices in the tile rectangle.
void DrawItemLabels(const InventoryItem* pView, RectF tile);
// The dashed frame of an empty team or bench slot.
void DrawEmptyKnightSlot(int slot);
void DrawNineSliceRect(XAsset* pImage, RectF rect);

bool ShopItemAffordable(const InventoryItem* pView);
bool TabNeedsAttention(int tab);
RectF RectRound(RectF r);   // each edge to the nearest whole pixel
// n rectangles across r's width, rectangle i from r.y0 + ys[i] to r.y0 + ys[i + 1].
void RectSliceVert(RectF* pOut, RectF r, const float* ys, int n);
