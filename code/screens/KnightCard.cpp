#include "KnightCard.h"

#include "InventoryScreen.h"

#include "code/GorbPower.h"
#include "core/XAssert.h"

static const Vec2 KNIGHT_CARD_HUB_ORIGIN = {262.0f, 108.0f};
static const float KNIGHT_CARD_TAVERN_SHIFT = 440.0f;
static const float KNIGHT_CARD_GEAR_SIZE = 60.0f;

// Knight cards are not drawn yet.
void DrawKnightCardTransformColor(int, const Mat3&, Vec2, SpriteColor) {}

Vec2 KnightCardGetGorbPos(int slot)
{
    int knightType = KnightGetTypeFromSlotType(slot);
    int index = -1;
    for (int kind = GORB_SLOT_KIND_WEAPON; knightType != 0 && kind <= GORB_SLOT_KIND_THIRD; kind++)
    {
        if (KnightGetGorbSlotType(knightType, kind) == slot)
            index = kind - GORB_SLOT_KIND_WEAPON;
    }
    XASSERT(index >= 0 && index < NUM_KNIGHT_ITEM_SLOT_TYPES && "index >= 0 && index < NUM_KNIGHT_ITEM_SLOT_TYPES");
    return Vec2{59.0f + 78.0f * (float)index, 279.0f};
}

RectF InvCharSheetGetGorbRect(int slot)
{
    float shift = gInvScreen != nullptr && gInvScreen->mCurrentTab == TAB_TAVERN ? KNIGHT_CARD_TAVERN_SHIFT : 0.0f;
    Vec2 c = KNIGHT_CARD_HUB_ORIGIN + KnightCardGetGorbPos(slot);
    c.x += shift;
    const float half = KNIGHT_CARD_GEAR_SIZE / 2;
    return RectF{c.x - half, c.y - half, c.x + half, c.y + half};
}
