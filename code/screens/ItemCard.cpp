/*
 * Builds the texts of an item card and draws its front, or its almanac back, under a card matrix.
 * DrawItemCard takes the matrix from the hub's flip state, or from a fixed place for the new kid's
 * card, and hands over to DrawItemCardBack while the back is showing. The texts come from tables
 * keyed by item type, with the item's affixes appended, and carry {tag} markup that the style list
 * resolves at draw time. The front's text is measured with scaled copies of those styles before it
 * is drawn, so measuring and drawing must go through the same scaling.
 */
#include "ItemCard.h"

#include "InventoryActions.h"
#include "InventoryDraw.h"
#include "InventoryScreen.h"
#include "KnightCard.h"

#include "code/GameAssets.h"
#include "code/Gorb.h"
#include "code/KidButtons.h"
#include "core/XAssert.h"
#include "render/Font.h"
#include "render/Sprite.h"
#include "render/Texture.h"
#include "render/TextWrap.h"

#include <cmath>
#include <cstring>

static const Vec2 ITEM_CARD_NEW_KID_AT = {512.0f, 260.0f};
// The text boxes are left, top, left + width, top + height, measured from the card's centre: this
// one is 168 wide and 112 high.
static const RectF ITEM_CARD_TEXT = {-33.0f, -35.0f, -33.0f + 168.0f, -35.0f + 112.0f};
// The card buttons cover the text box from 57 below the centre: the text stays above them.
static const float ITEM_CARD_TEXT_CLEAR = 57.0f + 35.0f;
static const float ITEM_CARD_TEXT_SHRINK_STEP = 0.05f;
// Room in the local style copies. One entry is kept for the terminator, so at most 31 styles are
// taken over.
static const int ITEM_CARD_STYLE_COUNT = 32;
static const RectF ITEM_CARD_BACK_TEXT = {-210.0f, -130.0f, -210.0f + 430.0f, -130.0f + 300.0f};
static const RectF ITEM_CARD_BACK_PRICE = {-210.0f, 125.0f, -210.0f + 435.0f, 125.0f + 300.0f};
static const Vec2 ITEM_CARD_ICON = {-131.0f + 36.0f, -19.0f + 36.0f};
// The front's top-left corner seen from its centre. The recipe drawing also counts its offsets
// from here.
static const Vec2 ITEM_CARD_FRONT = {-155.0f, -100.0f};
static const ColorRgbaI ITEM_CARD_FORMULA = {101, 61, 51, 255};

// True does not promise a text: full shield charges are inside the range, yet GetBuffText has no
// case for them and returns an empty string.
bool GorbTypeIsShopBuff(int itemType)
{
    return itemType == GORB_HEALING_HEARTS || (itemType >= GORB_WEAPON_POWERUPS && itemType <= GORB_FULL_SHIELD_CHARGES) ||
           itemType == GORB_DIAMOND_CANDIES;
}

XString GetBuffText(int itemType)
{
    switch (itemType)
    {
    case GORB_HEALING_HEARTS:
        return "Foes have a chance to drop Healing Hearts!\rBuy up to 6 times to increase drops.";
    case GORB_WEAPON_POWERUPS:
        return "Foes have a chance to drop Weapon Power-Ups!\rBuy up to 6 times to increase drops.";
    case GORB_SHIELD_CHARGES:
        return "Foes have a chance to drop Shield Charges!\rBuy up to 6 times to increase drops.";
    case GORB_DIAMOND_CANDIES:
        return "Foes have a chance to drop Diamond Candies!\rBuy up to 6 times to increase drops.";
    default:
        // The super buffs (10, 12) may sit in a slot of an edited file: no text rather than a stop.
        return XString();
    }
}

// Heart and shield values count in 24ths of a whole, so a quarter is 6 and a half is 12.
static const int TOOLTIP_WHOLE = 24;     // a whole heart or shield
static const int TOOLTIP_QUARTER = 6;
// Shown as a single quarter heart: 8 / 24 gives no whole, and 8 / 6 rounds down to one quarter.
static const int BOW_CARD_DAMAGE = 8;

// Spells a value as a row of icon tags, rounding down to quarters. With hearts, 42 is one whole
// with 18 left, which makes three quarters: "{8H}{4H}{2H}". The word "zero" is kept for exactly 0;
// values 1 to 5 give an empty string.
static XString sQuarters(int value, const char* whole, const char* half, const char* quarter)
{
    if (value == 0)
        return "zero";
    XString text;
    for (int i = 0; i < value / TOOLTIP_WHOLE; i++)
        text += whole;
    // The remainder in quarters, 0 to 3 for a positive value. There is no icon for three, so 3
    // takes both the half and the quarter below.
    int rest = (value % TOOLTIP_WHOLE) / TOOLTIP_QUARTER;
    if (rest >= 2)
        text += half;
    if (rest == 1 || rest == 3)
        text += quarter;
    return text;
}

XString ToolTipDamageString(int value) { return sQuarters(value, "{8H}", "{4H}", "{2H}"); }

// The extra flag changes the whole shields alone; halves and quarters look the same. With extra
// set, 30 becomes "{8X}{2S}".
XString ToolTipArmorString(int value, bool extra) { return sQuarters(value, extra ? "{8X}" : "{8S}", "{4S}", "{2S}"); }

struct TypeText
{
    int mType;
    const char* mText;
};

// Searched from the top by type number, so the order of the rows is free but a second row for the
// same type would never be found. A text that ends in \r lets the first bonus line start on a line
// of its own.
static const TypeText kDescriptions[] = {
    {28, "You rescued the Sword Kid\r"},
    {29, "You rescued the Dagger Kid\r"},
    {30, "You rescued the Shield Kid\r"},
    {31, "You rescued the Hammer Kid\r"},
    {32, "You rescued the Healer Kid\r"},
    {34, "25% extra fire damage\r"},
    {35, "25% more health\r"},
    {36, "Double damage!\r"},
    {38, "Dragon damages foes in center row\r"},
    {39, "Target falls asleep until woken by damage or movement\r"},
    {40, "Heals you\r"},
    {41, "Foes fall asleep until woken by damage or movement\r"},
    {42, "Turns all your mana into gold\r"},
    {43, "Blocks all attacks\r"},
    {44, "Reflects all attacks\r"},
    {45, "Gain health relative to damage dealt\r"},
    {46, "Foes drop shields\r"},
    {47, "Dragon shoots a fireball that hits all foes and sets them on fire\r"},
    {48, "+1 to your mana capacity\r"},
    {49, "+1 to all fire damage until end of run (stacks)\r"},
    {50, "Dragon spits fire at a foe\r"},
    {14, "Oh My! It's full of Candy!"},
    {15, "Gives you an Extra Heart!\r"},
    {16, "Gives you an 2 Extra Hearts!\r"},
    {17, "Allows you to pick up herbs and make potions!\r"},
    {52, "Start each dungeon with 2 fireberries.\r"},
    {51, "Drink to fully Heal!\r"},
    {56, "Opens a Blue Gate!\r"},
};

// The types whose text is computed are handled before the table, so a row in kDescriptions for one
// of them would have no effect. A type found nowhere gets an empty string, which is a normal
// result and not an error.
static XString sDescription(const GorbItem* pItem)
{
    int type = pItem->mGorbType;
    if (type == GORB_BAG_OF_CANDY)
        return XStringFormat("It has %d Candy!\r", GorbGetCandyValue(pItem));
    // Returns even when the buff has no text; the table is not asked as a second chance.
    if (GorbTypeIsShopBuff(type))
        return GetBuffText(type);
    if (type == GORB_BOW)
        return XStringFormat("Damage: %s\r", ToolTipDamageString(BOW_CARD_DAMAGE).CStr());
    for (const TypeText& row : kDescriptions)
    {
        if (row.mType == type)
            return row.mText;
    }
    return XString();
}

static XString sBonusLines(const GorbItem* pItem)
{
    XString text;
    // Bounded by the array size as well as by the item's own count, so a count that is too large
    // cannot lead to an index past the last affix.
    for (int i = 0; i < pItem->mNumAffixes && i < MAX_GORB_AFFIXES; i++)
        text += XStringFormat("{bonus}%s\r", ItemAffixGetDescription(pItem, i).CStr());
    return text;
}

// Empty when the type has no description and the item has no bonuses; DrawItemCard then leaves out
// the text box.
XString ItemCardFrontText(const GorbItem* pItem)
{
    XString text = sDescription(pItem);
    text += sBonusLines(pItem);
    return text;
}

// The weapon texts name the mana cost of the kid's special: the action of each weapon type.
static const struct
{
    int mType;
    // Passed to KidActionGetManaCostByType, so the card shows the current cost instead of one
    // written into the text.
    int mAction;
    // Must contain one %s for the cost, because sFill relies on finding it.
    const char* mText;
} kWeaponAlmanac[] = {
    {20, 3,
     "{almanac}Swing: Free attack that hit a foe for {8H} damage.\r{bonus}Slash: {almanac}Bobby swings in wide arc, "
     "hitting each of the front 3 foes for {8H} damage. Costs %s.\r"},
    {23, 2,
     "{almanac}Swing: Free attack that hit a foe for {8H} damage.\r{bonus}Block: {almanac}Pedro hides behind his "
     "shield, blocking all damage to himself and his neighbors. Costs %s.\r"},
    {24, 5,
     "{almanac}Swing: Free attack that hit a foe for {8H} damage.\r{bonus}Heal: {almanac}Hugo heals all his "
     "neighbors for {8H}. Costs %s\r"},
    {21, 4,
     "{almanac}Swing: Free attack that hit a foe for {8H} damage.\r{bonus}Slam: {almanac}Priti does a giant hammer "
     "slam that hits for {8h} and knocks up foes. It can hit the 6 foes in front of her. Costs %s.\r"},
    {22, 1,
     "{almanac}Swing: Free attack that hit a foe for {8H} damage.\r{bonus}Punch: {almanac}Breona does a 1-2 punch "
     "attack. Each punch hits for {8H}. Costs %s.\r"},
};

// ItemCardBackText decides by type whether a row is filled in: armour rows must contain a %s for
// the item's name, and other rows are copied as they stand.
static const TypeText kAlmanac[] = {
    {26, "{almanac}%s is worn by sports kids going into battle.\rDifferent kids wear difference types of armor."},
    {27, "{almanac}%s is worn by science kids going into battle.\rDifferent kids wear difference types of armor."},
    {9, "{almanac}Foes have a chance to drop Weapon Power-Ups. Picking up a Weapon Power-Up gives extra Weapon "
        "Charges.\rBuy up to 6 times to increase drops. After you purchase this 4 times, foes also have a chance to "
        "drop Super Weapon Power-ups."},
    {11, "{almanac}Foes have a chance to drop Shield Power-Ups. Picking up a Shield Power-Up gives Pedro another "
         "Shield Charge.\rBuy up to 6 times to increase drops. After you purchase this 4 times, foes also have a "
         "chance to drop Super Shield Power-ups."},
    {55, "{almanac}Foes have a chance to drop Diamond Candies. Diamond Candies are worth 100 Candy.\rBuy up to 6 "
         "times to increase drops."},
    {17, "{almanac}The Herb Bag allows you to pick up herbs. Someday it will also open up Potion crafting!"},
    {6, "{almanac}Foes have a chance to drop Healing Hearts. Picking up a Healing Heart will restore a {8H} to "
        "everyone on your team.\rBuy up to 6 times to increase drops. After you purchase this 4 times, foes also have "
        "a chance to drop Super Healing Hearts."},
};

// The table's one "%s" replaced by the value.
static XString sFill(const char* text, const char* value)
{
    // The marker must be present, as the result is used without a null test. The table text is
    // never used as a format itself, so other percent signs in it would be harmless.
    const char* at = strstr(text, "%s");
    XString out;
    // Prints the part before the marker by length, then the value, then what follows the two
    // marker characters. "Costs %s." with "3{manacost}" has 6 characters in front and becomes
    // "Costs 3{manacost}."
    out.AppendFormat("%.*s%s%s", (int)(at - text), text, value, at + 2);
    return out;
}

// Looks in both tables without stopping at a hit, so a type listed in both would end up with the
// kAlmanac text. A type in neither table leaves just the bonus part, or an empty string if the
// item has no affixes.
XString ItemCardBackText(const GorbItem* pItem)
{
    int type = pItem->mGorbType;
    XString text;
    for (const auto& row : kWeaponAlmanac)
    {
        if (row.mType == type)
        {
            XString cost = XStringFormat("%d{manacost}", KidActionGetManaCostByType(row.mAction));
            text = sFill(row.mText, cost.CStr());
        }
    }
    for (const TypeText& row : kAlmanac)
    {
        if (row.mType == type)
            text = GorbTypeIsArmor(type) ? sFill(row.mText, GorbGetName(pItem).CStr()) : XString(row.mText);
    }
    if (pItem->mNumAffixes > 0)
        text += "\r\r{bonus_title}{bonus_flare_left}  Bonuses  {bonus_flare_right}\r\r";
    for (int i = 0; i < pItem->mNumAffixes && i < MAX_GORB_AFFIXES; i++)
    {
        // Both the definition and its long text may be missing. An empty string then stands in, so
        // the format below does not receive a null pointer.
        const GorbAffixDef* pDef = InvItemAffixDef(pItem, i);
        const char* extra = pDef != nullptr && pDef->mLongText != nullptr ? pDef->mLongText : "";
        text += XStringFormat("{bonus}%s: {almanac}%s\r", ItemAffixGetDescription(pItem, i).CStr(), extra);
    }
    return text;
}

// The hub's styles with every text and image scaled.
static void sScaledStyles(FancyStyle (&styles)[ITEM_CARD_STYLE_COUNT], float scale)
{
    int i = 0;
    // Stops at the nameless entry that ends the hub's list, or one short of the array's end so
    // that the terminator still fits.
    for (; gInvTextStyles[i].mName != nullptr && i < ITEM_CARD_STYLE_COUNT - 1; i++)
    {
        styles[i] = gInvTextStyles[i];
        // A style with neither a scale nor an image does not set a size and stays that way. An
        // image with scale 0 counts as 1: at 0.9 it becomes 0.9, while a text style of 0.5 becomes
        // 0.45.
        bool keeps = styles[i].mScale == 0.0f && styles[i].mImage == nullptr;
        if (!keeps)
            styles[i].mScale = (styles[i].mScale == 0.0f ? 1.0f : styles[i].mScale) * scale;
    }
    // The empty entry ends the copy, just as a null name ends gInvTextStyles.
    styles[i] = FancyStyle{};
}

// Tries 1, 0.95, 0.9 and so on, and keeps the first scale that fits. If none does, the minimum is
// returned although the text may still be too tall.
float ItemCardFrontTextScale(const char* text)
{
    FancyStyle styles[ITEM_CARD_STYLE_COUNT];
    float scale = 1.0f;
    for (; scale > ITEM_CARD_TEXT_MIN_SCALE; scale -= ITEM_CARD_TEXT_SHRINK_STEP)
    {
        sScaledStyles(styles, scale);
        // Measured afresh at each step, because smaller text also wraps into fewer lines: the
        // height does not simply follow the scale.
        if (MeasureFancyHeight(text, RectWidth(ITEM_CARD_TEXT), styles) <= ITEM_CARD_TEXT_CLEAR)
            break;
    }
    // Repeated subtraction of 0.05 is not exact in floating point and may step below the minimum,
    // so the result is clamped.
    return std::fmax(scale, ITEM_CARD_TEXT_MIN_SCALE);
}

float ItemCardFrontTextHeight(const char* text, float scale)
{
    FancyStyle styles[ITEM_CARD_STYLE_COUNT];
    sScaledStyles(styles, scale);
    return MeasureFancyHeight(text, RectWidth(ITEM_CARD_TEXT), styles);
}

XString ItemCardPriceText(const GorbItem* pItem)
{
    int value = GorbGetSellValue(pItem);
    return value > 0 ? XStringFormat("{sell}Sells for %d {candy}", value) : XString();
}

// Expects the matrix of a flipped or turning card, not a plain placement: its mirroring is
// cancelled here so that the back's text reads the right way round.
void DrawItemCardBack(const Mat3& card, const InventoryItem* pView)
{
    Vec2 size = TextureGetSize(gTex_inventory_item_card_flipped);
    Vec2 front = TextureGetSize(gTex_inventory_item_card);
    // The inverse of the back-to-front height ratio in FlipCardGetMatrix. With a front of 200 and
    // a back of 400 the card is scaled by (-2, 2), this gives (-0.5, 0.5), and the back is drawn
    // at its own size.
    float r = front.y > 0.0f && size.y > 0.0f ? front.y / size.y : 1.0f;
    // The flip mirrors the card and sizes it to the back: undo both.
    Mat3 unflip;
    Mat3 back;
    Mat3FromTranslationScale(&unflip, 0.0f, 0.0f, -r, r);
    Mat3Multiply(&back, card, unflip);
    // Rounding down keeps the corner on a whole pixel for odd sizes: a width of 401 starts at
    // -201.
    SpriteDrawParented(gTex_inventory_item_card_flipped, back, std::floor(-size.x / 2), std::floor(-size.y / 2),
                       gSpriteColorDefault);
    DrawParentedStringFancy(ItemCardBackText(pView->mGorbItem).CStr(), back, ITEM_CARD_BACK_TEXT, gInvTextStyles);
    XString price = ItemCardPriceText(pView->mGorbItem);
    if (!price.IsEmpty())
        DrawParentedStringFancy(price.CStr(), back, ITEM_CARD_BACK_PRICE, gInvTextStyles);
}

float ItemCardNameScale(int itemType)
{
    return itemType == GORB_HAMMER || GorbTypeIsPotion(itemType) ? 0.8f : 1.0f;
}

// The recipes show how they are brewed: a flower and a mushroom make the drink.
static void sDrawFormula(const Mat3& card, int type)
{
    // The mana recipe sits 10 lower than the healing one, and the symbols and the sentence below
    // move with it.
    float dy = type == GORB_RECIPE_HEALING_POTION ? 0.0f : 10.0f;
    Vec2 o = ITEM_CARD_FRONT;
    SpriteDrawParented(gTex_clutter_flower, card, o.x + 110.0f, o.y + 43.0f + dy, gSpriteColorDefault);
    SpriteDrawParented(gTex_clutter_mushroom, card, o.x + 185.0f, o.y + 48.0f + dy, gSpriteColorDefault);
    DrawParentedString("=", card, o.x + 100.0f, o.y + 55.0f + dy, gFnt_font_manatee22nooutline, ITEM_CARD_FORMULA, 2,
                       1.0f);
    DrawParentedString("+", card, o.x + 170.0f, o.y + 55.0f + dy, gFnt_font_manatee22nooutline, ITEM_CARD_FORMULA, 2,
                       1.0f);
    bool healing = type == GORB_RECIPE_HEALING_POTION;
    // The sentence is placed at the middle of this box and at its top edge: x -8.5, y 3 for
    // healing and x 26.5, y 13 for mana.
    RectF text = healing ? RectF{o.x + 23.0f, o.y + 103.0f, o.x + 270.0f, o.y + 130.0f}
                         : RectF{o.x + 93.0f, o.y + 113.0f, o.x + 270.0f, o.y + 130.0f};
    DrawParentedString(healing ? "Drink to fully heal" : "Drink to double your mana", card, (text.x0 + text.x1) / 2,
                       text.y0, gFnt_font_franklin16, ITEM_CARD_FORMULA, 2, 1.0f);
}

void DrawItemCard(const InventoryItem* pView, int kind)
{
    InventoryScreen* pHub = gInvScreen;
    const GorbItem* pItem = pView->mGorbItem;
    int type = pItem->mGorbType;
    Mat3 card;
    // This kind must stay away from the flip functions, since FlipCardGetMatrix asserts on kinds
    // other than the knight card and the two item cards.
    if (kind == ITEM_CARD_NEW_KID)
        Mat3FromTranslation(&card, ITEM_CARD_NEW_KID_AT.x, ITEM_CARD_NEW_KID_AT.y);
    else
    {
        card = FlipCardGetMatrix(kind);
        // The back replaces the whole front, so the flip corner and the buttons are not drawn
        // while it shows.
        if (FlipCardShowsBack(kind))
        {
            DrawItemCardBack(card, pView);
            return;
        }
    }
    bool weapon = GorbTypeIsWeapon(type);
    ColorRgbaI nameColor = weapon ? ColorRgbaI{255, 237, 73, 255} : ColorRgbaI{75, 204, 255, 255};
    SpriteDrawParented(weapon ? gTex_inventory_item_card_weapon : gTex_inventory_item_card, card, ITEM_CARD_FRONT.x - 10.0f,
                       ITEM_CARD_FRONT.y, gSpriteColorDefault);
    if (kind != ITEM_CARD_NEW_KID)
    {
        // mHover[0] tells what sort of thing is under the pointer and mHover[1] which one, so both
        // have to match.
        bool over = pHub->mHover[0] == INV_HOVER_CARD && pHub->mHover[1] == kind;
        SpriteDrawParented(over ? gTex_inventory_character_card_flip_highlight : gTex_inventory_character_card_flip,
                           card, ITEM_CARD_FRONT.x, ITEM_CARD_FRONT.y, gSpriteColorDefault);
    }
    DrawParentedString(GorbGetName(pItem).CStr(), card, 0.0f, -68.0f, gFnt_font_empireofdirt36nooutline, nameColor, 5,
                       ItemCardNameScale(type));
    if (GorbTypeIsPotion(type))
        sDrawFormula(card, type);
    // The mana recipe is complete with its formula and sentence, and gets neither a description
    // nor an icon.
    if (type != GORB_RECIPE_MANA_POTION)
    {
        XString text = ItemCardFrontText(pItem);
        if (!text.IsEmpty())
        {
            // A long text (two bonuses) shrinks to stay clear of the card buttons.
            FancyStyle styles[ITEM_CARD_STYLE_COUNT];
            // Uses the same scaling as the measurement, so the text takes up the height that was
            // tested.
            sScaledStyles(styles, ItemCardFrontTextScale(text.CStr()));
            DrawParentedStringFancy(text.CStr(), card, ITEM_CARD_TEXT, styles);
        }
        DrawItemViewIcon(pView, card, ITEM_CARD_ICON, true, true);
    }
    if (kind == INV_CARD_SELECTED_ITEM)
    {
        Mat3 follow;
        Mat3 shift;
        // The buttons are placed in screen coordinates for a card resting at (778, 591), the
        // SELECTED_ITEM_CARD_CENTRE of KnightCard.cpp; the two must change together. Moving that
        // point to the origin lets the buttons follow the card. At a card scale of 0.8, a button
        // point at (800, 650) becomes (22, 59) and lands at (795.6, 638.2).
        Mat3FromTranslation(&shift, -778.0f, -591.0f);
        Mat3Multiply(&follow, card, shift);
        pHub->mEquipButton.DrawMatrix(follow);
        pHub->mBuyButton.DrawMatrix(follow);
        pHub->mSellButton.DrawMatrix(follow);
    }
}
