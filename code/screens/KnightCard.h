// Knight cards of the kids: the big card of the selected kid on the hub with its flip to the back,
// the small cards of team and bench slots and of kid-card items, and where their gear sits.
#pragma once

#include "math/Mat3.h"
#include "math/Rect.h"
#include "math/Vector.h"
#include "render/Color.h"

struct XAsset;

constexpr int NUM_KNIGHT_ITEM_SLOT_TYPES = 3;
constexpr int KNIGHT_CARD_TARGET_SIZE = 256;

// One of the five kids.
struct KidDef
{
    int mKnightType;
    int mWeaponType;
    int mArmorType;
    XAsset** mCardPicture;
    const char* mFullName;
    const char* mShortName;
    const char* mBiography;
    const char* mSpecialName;
    const char* mSpecialDescription;
    const char* mQuote;             // in its own quote marks; null when the kid has none
};

const KidDef* KidDefGet(int knightType);

// The front in card space (origin at the card's centre); inHub draws the hub's gear views.
void KnightCardDraw(const Mat3& card, int kidItemType, bool inHub, bool interactive);
void KnightCardBackDraw(const Mat3& card, int kidItemType);
void DrawSelectedKnightCard();
// A kid's small card (kid item type 28..32) centred at the position under the matrix.
void DrawKnightCardTransformColor(int kidItemType, const Mat3& parent, Vec2 center, SpriteColor color);
// The render target of the small cards, made on first use; the hub releases it when it goes,
// before the graphics interface.
XAsset* KnightCardGetTarget();
void KnightCardReleaseTarget();
void DrawKnightSlot(int slot);
// A gear slot's place from the card's top-left corner, by its kind among its kid's three.
Vec2 KnightCardGetGorbPos(int slot);
// The 60 × 60 rectangle of a gear slot on the hub's big card.
RectF InvCharSheetGetGorbRect(int slot);
int KnightTypeFromGorbSlot(int slot);

// The flip of a hub card (INV_CARD_*): where it stands and whether its back shows.
Mat3 FlipCardGetMatrix(int kind);
bool FlipCardShowsBack(int kind);
// While a card turns or shows its back the hub behind it is dimmed.
bool FlipDimShown();
void DrawFlipDim();
const char* ArmorTypeString(int itemType);
const char* WeaponTypeString(int itemType);
