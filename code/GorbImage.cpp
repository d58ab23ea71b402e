/*
 * Turns an item into its picture: a table row per item type gives the texture, an optional outline
 * and a small transform, and the draw calls place these under the caller's matrices.
 * DrawGorbItemAt and DrawGorbItem end in DrawGorbItemTransformColor, which first checks the item,
 * then gets its icon from GetGorbImage and draws it as a sprite or as a knight card. The outline's
 * colour comes from the item's quality. Apart from constant tables, what is kept between calls is
 * the last faulty item that was logged.
 */
#include "GorbImage.h"

#include "Gorb.h"
#include "GameAssets.h"
#include "code/screens/KnightCard.h"
#include "core/XAssert.h"
#include "core/XLog.h"
#include "render/Sprite.h"

#include <cstring>

// These are the lowest qualities of the blue, green and orange tints; 10 is also the highest
// quality the assert in sQualityTint accepts.
constexpr int QUALITY_BLUE_FIRST = 4;
constexpr int QUALITY_GREEN_FIRST = 6;
constexpr int QUALITY_ORANGE = 10;

GorbImage GorbImageMake(XAsset* pImage, XAsset* pImage2, float offsetX, float offsetY, float rotation, float scale)
{
    return GorbImage{pImage, pImage2, offsetX, offsetY, rotation, scale};
}

GorbImage GorbImageFromImage(XAsset* pImage) { return GorbImageMake(pImage, nullptr, 0.0f, 0.0f, 0.0f, 1.0f); }

GorbImage GorbImageFromImages(XAsset* pImage, XAsset* pImage2)
{
    return GorbImageMake(pImage, pImage2, 0.0f, 0.0f, 0.0f, 1.0f);
}

// The rows hold addresses of the texture variables, not the textures, so the table can be built
// before anything is loaded and each lookup reads the current value. A row's position is its item
// type, so rows must not be moved or inserted without the types.
struct IconRow
{
    XAsset** ppImage;
    XAsset** ppImage2;          // null: none
    float offsetY;
    float rotation;
    float scale;
};

// By item type 1..56; row 0 stands for no type.
static const IconRow kIcons[MAX_GORB_TYPE + 1] = {
    {nullptr, nullptr, 0.0f, 0.0f, 1.0f},
    {&gTex_gorb_penny, nullptr, 0.0f, 0.0f, 1.0f},
    {&gTex_coin_gold, nullptr, 0.0f, 0.0f, 1.0f},
    {&gTex_diamond, nullptr, 0.0f, 0.0f, 1.0f},
    {&gTex_mana_blueberry, nullptr, 0.0f, 0.0f, 1.0f},
    {&gTex_mana_blueberry_3x, nullptr, 0.0f, 0.0f, 1.0f},
    {&gTex_heart_token, nullptr, 0.0f, 0.0f, 1.0f},
    {&gTex_heart_full_token, nullptr, 0.0f, 0.0f, 1.0f},
    {&gTex_poison_potion, nullptr, 0.0f, 0.0f, 1.0f},
    {&gTex_slash_charge_token, nullptr, 0.0f, 0.0f, 1.0f},
    {&gTex_slash_charge_full_token, nullptr, 0.0f, 0.0f, 1.0f},
    {&gTex_shield_charge_token, nullptr, 0.0f, 0.0f, 1.0f},
    {&gTex_shield_charge_full_token, nullptr, 0.0f, 0.0f, 1.0f},
    {&gTex_gorb_gold_bag, nullptr, 0.0f, 0.0f, 1.0f},
    {&gTex_chest_gold, nullptr, 0.0f, 0.0f, 1.0f},
    {&gTex_heart_container, nullptr, 0.0f, 0.0f, 1.0f},
    {&gTex_heart_container_double, nullptr, 0.0f, 0.0f, 1.0f},
    {&gTex_herb_bag, nullptr, 0.0f, 0.0f, 1.0f},
    {&gTex_clutter_flower, nullptr, 0.0f, 0.0f, 1.0f},
    {&gTex_clutter_mushroom, nullptr, 0.0f, 0.0f, 1.0f},
    {&gTex_knight_sword_knight_hero1_weapon1_bat1, &gTex_knight_sword_knight_hero1_weapon1_bat1_outline, -4.0f, 0.4f, 0.9f},
    {&gTex_knight_hammer_knight_hero3_hammer, &gTex_knight_hammer_knight_hero3_hammer_magic_outline, 0.0f, -0.4f, 0.9f},
    {&gTex_gorb_dagger, &gTex_gorb_dagger_magic_outline, 0.0f, 0.0f, 1.0f},
    {&gTex_knight_shield_knight_hero2_weapon1_shield1, &gTex_knight_shield_knight_hero2_weapon1_shield1_outline, 0.0f,
     0.0f, 1.0f},
    {&gTex_gorb_ankh, &gTex_gorb_ankh_magic_outline, 0.0f, 0.0f, 1.0f},
    {&gTex_gorb_bow, nullptr, 0.0f, 0.0f, 1.0f},
    {&gTex_gorb_gorb_armor_catchervest, &gTex_gorb_gorb_armor_catchervest_glow, 0.0f, 0.0f, 1.0f},
    {&gTex_gorb_gorb_armor_labcoat, &gTex_gorb_gorb_armor_labcoat_glow, 0.0f, 0.0f, 1.0f},
    {&gTex_inventory_character_icon_bat_kid, nullptr, 0.0f, 0.0f, 1.0f},
    {&gTex_inventory_character_icon_dagger_kid, nullptr, 0.0f, 0.0f, 1.0f},
    {&gTex_inventory_character_icon_shield_kid, nullptr, 0.0f, 0.0f, 1.0f},
    {&gTex_inventory_character_icon_hammer_kid, nullptr, 0.0f, 0.0f, 1.0f},
    {&gTex_inventory_character_icon_healer_kid, nullptr, 0.0f, 0.0f, 1.0f},
    {&gTex_ui_map_tent, nullptr, 0.0f, 0.0f, 1.0f},
    {&gTex_gorb_ring, nullptr, 0.0f, 0.0f, 1.0f},
    {&gTex_gorb_ring, nullptr, 0.0f, 0.0f, 1.0f},
    {&gTex_gorb_ring2, nullptr, 0.0f, 0.0f, 1.0f},
    {&gTex_ui_scroll_fireball, nullptr, 0.0f, 0.0f, 1.0f},
    {&gTex_ui_scroll_charge, nullptr, 0.0f, 0.0f, 1.0f},
    {&gTex_ui_scroll_back, nullptr, 0.0f, 0.0f, 1.0f},
    {&gTex_ui_scroll_heal, nullptr, 0.0f, 0.0f, 1.0f},
    {&gTex_ui_scroll_sleeping, nullptr, 0.0f, 0.0f, 1.0f},
    {&gTex_ui_scroll_conjure_gold, nullptr, 0.0f, 0.0f, 1.0f},
    {&gTex_ui_scroll_back, nullptr, 0.0f, 0.0f, 1.0f},
    {&gTex_ui_scroll_back, nullptr, 0.0f, 0.0f, 1.0f},
    {&gTex_ui_scroll_life_steal, nullptr, 0.0f, 0.0f, 1.0f},
    {&gTex_ui_scroll_back, nullptr, 0.0f, 0.0f, 1.0f},
    {&gTex_ui_scroll_back, nullptr, 0.0f, 0.0f, 1.0f},
    {&gTex_ui_scroll_back, nullptr, 0.0f, 0.0f, 1.0f},
    {&gTex_ui_scroll_back, nullptr, 0.0f, 0.0f, 1.0f},
    {&gTex_ui_scroll_back, nullptr, 0.0f, 0.0f, 1.0f},
    {&gTex_healing_potion, nullptr, 0.0f, 0.0f, 1.0f},
    {&gTex_fireberry, nullptr, 0.0f, 0.0f, 1.0f},
    {&gTex_recipie_healing_potion, nullptr, 0.0f, 0.0f, 1.0f},
    {&gTex_mana_potion, nullptr, 0.0f, 0.0f, 1.0f},
    {&gTex_diamond, nullptr, 0.0f, 0.0f, 1.0f},
    {&gTex_map_blue_key, nullptr, 0.0f, 0.0f, 1.0f},
};

GorbImage GetGorbImage(const GorbItem* pItem)
{
    int type = pItem->mGorbType;
    // Row 0 has no image address to follow, so type 0 must be kept out before this point;
    // sItemDrawable does that for the draw calls.
    XASSERT_CHECK(type >= 1 && type <= MAX_GORB_TYPE, "", "");
    const IconRow& row = kIcons[type];
    return GorbImageMake(*row.ppImage, row.ppImage2 != nullptr ? *row.ppImage2 : nullptr, 0.0f, row.offsetY,
                         row.rotation, row.scale);
}

GorbImage GetGorbImageForType(int itemType)
{
    GorbItem item;
    // GetGorbImage reads nothing but the type, so the other fields may stay zero.
    memset(&item, 0, sizeof(item));
    item.mGorbType = itemType;
    return GetGorbImage(&item);
}

// Blue, green and orange by quality; a quality below 4 shows no outline (null).
static const SpriteColor* sQualityTint(int quality)
{
    static const SpriteColor kBlue = SpriteColorSet(1, 175, 212, 255);
    static const SpriteColor kGreen = SpriteColorSet(154, 217, 96, 255);
    static const SpriteColor kOrange = SpriteColorSet(240, 156, 37, 255);
    XASSERT_CHECK(quality >= 0 && quality <= QUALITY_ORANGE, "", "");
    // The tests run from the top down: 10 gives orange, 6 to 9 green, 4 and 5 blue, and lower ones
    // null. The colours are static, so the returned pointer stays valid after the call.
    if (quality >= QUALITY_ORANGE)
        return &kOrange;
    if (quality >= QUALITY_GREEN_FIRST)
        return &kGreen;
    return quality >= QUALITY_BLUE_FIRST ? &kBlue : nullptr;
}

// A stored item comes from a save: one that fails its check draws nothing, and each new fault is
// logged once rather than every frame.
static bool sItemDrawable(const GorbItem* pItem)
{
    // Holds just the latest item reported. It starts out all zero, so an all-zero item matches it
    // from the start and gives no log line until some other item has been reported.
    static GorbItem sLastReported;
    const char* pFault = pItem->mGorbType == 0 ? "no item type" : GorbItemCheck(pItem);
    if (pFault == nullptr)
        return true;
    // The whole struct is compared, so a faulty item that changes in any field is logged again.
    if (memcmp(&sLastReported, pItem, sizeof(GorbItem)) != 0)
    {
        XDebugLogPrintf("DrawGorbItemTransformColor: item of type %d, quality %d not drawn: %s", pItem->mGorbType,
                   pItem->mQuality, pFault);
        sLastReported = *pItem;
    }
    return false;
}

void DrawGorbItemTransformColor(const GorbItem* pItem, const Mat3& parent, const Transform2D& placement,
                                SpriteColor color)
{
    // This must come before GetGorbImage, which asserts on a type out of range but does not refuse
    // it.
    if (!sItemDrawable(pItem))
        return;
    GorbImage icon = GetGorbImage(pItem);
    Mat3 p;
    Mat3 l;
    Mat3 m;
    Mat3FromTransform2D(&p, placement);
    Mat3FromTranslationAngleScale(&l, icon.mOffsetX, icon.mOffsetY, icon.mRotation, icon.mScale, icon.mScale);
    // The icon's own transform is applied first and the placement after it, so the offset moves
    // along with the placement.
    Mat3Multiply(&m, p, l);
    if (GorbTypeIsKid(pItem->mGorbType))
    {
        Mat3 card;
        // The card call takes a single matrix, so the parent is multiplied in here, while the
        // sprite calls below take the parent separately.
        DrawKnightCardTransformColor(pItem->mGorbType, *Mat3Multiply(&card, parent, m), Vec2{0.0f, 0.0f}, color);
        return;
    }
    static const RectF kUnitUV = {0.0f, 0.0f, 1.0f, 1.0f};
    SpriteDrawParentedMatrix(icon.mImage, parent, m, kUnitUV, color);
    if (icon.mImage2 == nullptr)
        return;
    // The outline takes the quality tint alone: the caller's colour, alpha included, acts on the
    // first image and not on this one.
    if (const SpriteColor* pTint = sQualityTint(pItem->mQuality))
        SpriteDrawParentedMatrix(icon.mImage2, parent, m, kUnitUV, *pTint);
}

void DrawGorbItem(const GorbItem* pItem, const Transform2D& placement)
{
    // With an identity parent and the default colour, the placement alone decides where the icon
    // goes.
    DrawGorbItemTransformColor(pItem, MAT3_IDENTITY, placement, gSpriteColorDefault);
}

void DrawGorbItemAt(const GorbItem* pItem, Vec2 position)
{
    Transform2D placement;
    placement.position = position;
    DrawGorbItem(pItem, placement);
}
