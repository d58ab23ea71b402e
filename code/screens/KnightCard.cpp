/*
 * Draws the kids' cards, large in the hub and small in the kid slots, and works out the placement,
 * the visible side and the background dimming of the hub's flipping cards. The flip is driven by
 * the state, timer and flip target in gInvScreen: FlipCardGetMatrix turns them into a matrix and
 * FlipCardShowsBack picks the side, so a caller must use both on the same state. Things on a card
 * are placed from its centre, and KnightCardGetGorbPos supplies the gear positions for drawing and
 * for the screen rectangles alike. The small cards pass through one shared render target that is
 * filled anew for each kid.
 */
#include "KnightCard.h"

#include "InventoryDraw.h"
#include "InventoryScreen.h"
#include "Player.h"

#include "code/Board.h"
#include "code/GameAssets.h"
#include "code/Gorb.h"
#include "code/GorbImage.h"
#include "code/GorbPower.h"
#include "core/XAssert.h"
#include "core/XLog.h"
#include "core/XString.h"
#include "math/XCurve.h"
#include "render/Font.h"
#include "render/GraphicsInterface.h"
#include "render/Sprite.h"
#include "render/Texture.h"
#include "render/TextureFormat.h"
#include "render/TextWrap.h"

#include <cmath>

static const Vec2 KNIGHT_CARD_HUB_ORIGIN = {262.0f, 108.0f};
static const Vec2 KNIGHT_CARD_CENTRE = {137.0f, 188.0f};     // from the card's top-left origin
static const Vec2 KNIGHT_CARD_FRONT = {274.0f, 367.0f};
// The picture begins 12 further left than the gear origin below, so the two corners cannot be
// swapped for one another.
static const Vec2 KNIGHT_CARD_PICTURE = {-149.0f, -188.0f};
static const Vec2 KNIGHT_CARD_GEAR_ORIGIN = {-137.0f, -188.0f};
// The centres named FLIPPED_AT are where a card comes to rest once its back is showing.
static const Vec2 KNIGHT_CARD_FLIPPED_AT = {512.0f, 360.0f};
static const Vec2 ITEM_CARD_CENTRE = {155.0f, 100.0f};
static const Vec2 CHARSHEET_ITEM_CARD_ORIGIN = {245.0f, 491.0f};
// DrawItemCard subtracts this same point to carry the buttons along with the card.
static const Vec2 SELECTED_ITEM_CARD_CENTRE = {778.0f, 591.0f};
static const Vec2 CHARSHEET_ITEM_CARD_FLIPPED_AT = {450.0f, 500.0f};
static const Vec2 SELECTED_ITEM_CARD_FLIPPED_AT = {630.0f, 500.0f};
static const float KNIGHT_CARD_TAVERN_SHIFT = 440.0f;
static const float KNIGHT_CARD_GEAR_SIZE = 60.0f;
// The two scales multiply: a small card appears at 0.6 * 0.5 = 0.3 of full size, so 274 by 367
// becomes about 82 by 110.
static const float SMALL_CARD_DRAW_SCALE = 0.6f;
static const float SMALL_CARD_SHOW_SCALE = 0.5f;
// The point of the turn where the card is seen edge-on and its picture can change sides unnoticed.
static const int FLIP_HALF_WAY = INV_CARD_FLIP_FRAMES / 2;
static const int FLIP_DIM_ALPHA = 192;

// Rows are found by their knight type, not by position: type 5 stands before type 4. The picture
// is stored as the address of the texture variable and read when drawing, so the table does not
// depend on the texture being loaded when it is built.
static const KidDef kKids[] = {
    {1, GORB_BAT, GORB_SPORT_ARMOR, &gTex_inventory_character_card_bat_kid, "Batter Bobby", "Bobby",
     "For most of his life, Bobby has gotten by on his good looks.  But Bobby didn't like being objectified, so he "
     "turned to sports where the rules of the game gave no advantages to a dashing mug.  He still can't escape side "
     "effects like extra coach attention and occasional umpire bias, but it's the best he can do.",
     "Slash", "Bobby swings in a wide arc, damaging the front 3 foes.",
     "\"I'm really into wooden bats these days.  It might be because I'm almost a teenager.\""},
    {2, GORB_BOXING_GLOVES, GORB_SPORT_ARMOR, &gTex_inventory_character_card_dagger_kid, "Boxer Breona", "Breona",
     "Raised by Wolves, Breona has been boxing since she was fighting over scraps of carrion her wolf parents "
     "provided for her and her broodmates.  Recently Breona took 3rd place at the tri-county box-off for ebola "
     "awareness.  She helped raise 32 dollars for this worthy cause.",
     "Punch", "Breona does a 1-2 punch attack.",
     "\"Dance like a butterfly, sting like thousands of carpenter ants after skydiving and your parachute and backup "
     "parachute both fail and you impact the ant's mound at 130 mph.\""},
    {3, GORB_HAMMER, GORB_SPORT_ARMOR, &gTex_inventory_character_card_hammer_kid, "Pounding Priti", "Priti",
     "Priti has a hard time controlling her foul language.  As a compensating technique she's adopted using 'hug' "
     "as a replacement explicative.  People often mistake she's British.",
     "Slam", "Priti does a giant hammer slam that damages and knocks up foes. It can hit the 6 foes in front of her.",
     "\"I'm going to hug any huggers that hug with me,\r\nhug-brained huggering hug-huggers.\""},
    {5, GORB_SHIELD, GORB_SPORT_ARMOR, &gTex_inventory_character_card_shield_kid, "Protector Pedro", "Pedro",
     "When Pedro was very little, he had a pet ant.  Pedro and his ant would go everywhere together, play together, "
     "do everything together.  They were best friends.  Then one day a stranger accidentally stepped on Pedro's "
     "ant.  Pedro vowed that would never happen again.",
     "Block", "Pedro hides behind his shield, blocking a hit to himself and his neighbors.",
     "\"I look out for the little guy.\""},
    {4, GORB_ANKH, GORB_SCIENCE_ARMOR, &gTex_inventory_character_card_healer_kid, "Dr. Hugo", "Hugo",
     "Hugo had a prenatal heart condition that required a transplant when he was very young.  He was in the "
     "hospital for the first two years of his life and in and out of doctors' offices ever since.  It's not "
     "surprising he idolizes those that work in medicine.",
     "Heal", "Hugo heals all his neighbors for {8H}.",
     "\"The latest JAMA study on the long term health effects of sugar shows a shocking proportionate mortality.\r\n"
     "But I do like smashing wubbets...\""},
};

// Returns a pointer into the static table, which the caller must not free. An unknown type asserts
// and then gives null, so the drawing functions test for it and draw nothing.
const KidDef* KidDefGet(int knightType)
{
    for (const KidDef& kid : kKids)
    {
        if (kid.mKnightType == knightType)
            return &kid;
    }
    XASSERTFAIL("a knight type of the five kids");
    return nullptr;
}

static float sTavernShift()
{
    // Small cards can be drawn without a hub, hence the null test; the shift is then zero.
    return gInvScreen != nullptr && gInvScreen->mCurrentTab == TAB_TAVERN ? KNIGHT_CARD_TAVERN_SHIFT : 0.0f;
}

// Comes to (399, 296), or (839, 296) in the tavern.
static Vec2 sKnightCardRestCentre() { return KNIGHT_CARD_HUB_ORIGIN + KNIGHT_CARD_CENTRE + Vec2{sTavernShift(), 0.0f}; }

// ---- Gear positions ----

Vec2 KnightCardGetGorbPos(int slot)
{
    // Works backwards from the slot: finds its knight, then tries each gear kind of that knight
    // until one leads to the same slot. A slot that belongs to no knight skips the loop and leaves
    // -1 for the assert.
    int knightType = KnightGetTypeFromSlotType(slot);
    int index = -1;
    for (int kind = GORB_SLOT_KIND_WEAPON; knightType != 0 && kind <= GORB_SLOT_KIND_THIRD; kind++)
    {
        if (KnightGetGorbSlotType(knightType, kind) == slot)
            index = kind - GORB_SLOT_KIND_WEAPON;
    }
    XASSERT(index >= 0 && index < NUM_KNIGHT_ITEM_SLOT_TYPES && "index >= 0 && index < NUM_KNIGHT_ITEM_SLOT_TYPES");
    // Counted from the card's top-left corner. The tiles stand 78 apart at x 59, 137 and 215,
    // which puts the middle one on the card's centre line.
    return Vec2{59.0f + 78.0f * (float)index, 279.0f};
}

// The screen rectangle of a gear tile while the card is at rest; it does not follow the card when
// it turns or opens. For the first tile outside the tavern the centre is (321, 387), giving x 291
// to 351 and y 357 to 417.
RectF InvCharSheetGetGorbRect(int slot)
{
    Vec2 c = KNIGHT_CARD_HUB_ORIGIN + KnightCardGetGorbPos(slot);
    c.x += sTavernShift();
    const float half = KNIGHT_CARD_GEAR_SIZE / 2;
    return RectF{c.x - half, c.y - half, c.x + half, c.y + half};
}

// The slot must be one that holds knights, not one of their gear slots. The type is read from the
// player's data and not from the hub's views.
int KnightTypeFromGorbSlot(int slot)
{
    XASSERT(SlotHoldsKnights(slot) && "SlotHoldsKnights(slotType)");
    return GorbTypeToKnightType(gPlayer->mSlots[slot].mGorbType);
}

const char* ArmorTypeString(int itemType)
{
    if (itemType == GORB_SPORT_ARMOR)
        return "Sport Armor";
    XASSERT(itemType == GORB_SCIENCE_ARMOR && "an armour type");
    return "Science Armor";
}

const char* WeaponTypeString(int itemType)
{
    // In the order of the item types from GORB_BAT to GORB_ANKH, because the type minus GORB_BAT
    // is the index: GORB_BAT + 2 gives "Gloves". A type added in between needs its name at the
    // same place.
    static const char* const kNames[] = {"Bats", "Hammers", "Gloves", "Shields", "Ankhs"};
    XASSERT(itemType >= GORB_BAT && itemType <= GORB_ANKH && "a kid's weapon type");
    // The range is tested again so that a wrong type gives an empty name even where asserts are
    // compiled out.
    return itemType >= GORB_BAT && itemType <= GORB_ANKH ? kNames[itemType - GORB_BAT] : "";
}

// ---- Front and back ----

static void sDrawHubGear(const Mat3& card, int knightType)
{
    InventoryScreen* pHub = gInvScreen;
    // The views sit at their slots' screen places: the card's rest centre maps them into card space.
    Vec2 rest = sKnightCardRestCentre();
    Mat3 shift;
    Mat3 viewParent;
    // A view resting at (321, 387) outside the tavern becomes (-78, 91) from the centre, the same
    // place that the gear origin plus KnightCardGetGorbPos gives. The views then move, turn and
    // scale with the card.
    Mat3FromTranslation(&shift, -rest.x, -rest.y);
    Mat3Multiply(&viewParent, card, shift);
    // Held back until after the loop, so the selected tile lies over its neighbours.
    InventoryItem* pSelectedGear = nullptr;
    for (int kind = GORB_SLOT_KIND_WEAPON; kind <= GORB_SLOT_KIND_THIRD; kind++)
    {
        int slot = KnightGetGorbSlotType(knightType, kind);
        InventoryItem* pView = pHub->GetItemInSlot(slot);
        Vec2 gear = KNIGHT_CARD_GEAR_ORIGIN + KnightCardGetGorbPos(slot);
        if (!pHub->ItemExists(pView))
        {
            // An empty slot is marked as a drop target just while something is being dragged over
            // it.
            if (pHub->mDraggedSlot != -1 && pHub->mHover[0] == INV_HOVER_SLOT && pHub->mHover[1] == slot)
                SpriteDrawParented(gTex_inventory_backpack_selection, card, gear.x - 36.0f, gear.y - 37.0f,
                                   gSpriteColorDefault);
            continue;
        }
        // An item in flight or under the pointer is away from its slot, so the card leaves it out.
        if (pView->mIsFlying || slot == pHub->mDraggedSlot)
            continue;
        if (slot == pHub->mSelectedInventorySlot)
        {
            pSelectedGear = pView;
            continue;
        }
        DrawItemViewTile(pView, viewParent);
        // The labels use a screen rectangle that ignores the card's matrix, so they are shown only
        // while the card is in its normal state; on a moving card they would stay behind.
        if (pHub->mCharSheetState == CHARSHEET_NORMAL)
            DrawItemLabels(pView, InvCharSheetGetGorbRect(slot));
    }
    if (pSelectedGear != nullptr)
        DrawItemViewTile(pSelectedGear, viewParent);
}

// With inHub set, the gear comes from the hub's views, with selection and dragging, and the hub
// must exist and be visible. Without it, the gear is read from the player's slots, so the card can
// be drawn with no hub at all. The interactive flag adds the flip corner, and has an effect only
// together with inHub.
void KnightCardDraw(const Mat3& card, int kidItemType, bool inHub, bool interactive)
{
    XASSERT((!inHub || gInvScreen->mVisible) && "gInvScreen->mVisible");
    int knightType = GorbTypeToKnightType(kidItemType);
    const KidDef* pKid = KidDefGet(knightType);
    if (pKid == nullptr)
        return;
    SpriteDrawParented(*pKid->mCardPicture, card, KNIGHT_CARD_PICTURE.x, KNIGHT_CARD_PICTURE.y, gSpriteColorDefault);
    if (inHub && interactive)
    {
        bool over = gInvScreen->mHover[0] == INV_HOVER_CARD && gInvScreen->mHover[1] == INV_CARD_KNIGHT;
        SpriteDrawParented(over ? gTex_inventory_character_card_flip_highlight : gTex_inventory_character_card_flip,
                           card, KNIGHT_CARD_GEAR_ORIGIN.x, KNIGHT_CARD_GEAR_ORIGIN.y, gSpriteColorDefault);
    }
    DrawParentedString(pKid->mFullName, card, 0.0f, 161.0f, gFnt_font_empireofdirt44nooutline, ColorRgbaI{0, 0, 0, 255},
                       5, 1.0f);
    if (inHub)
    {
        sDrawHubGear(card, knightType);
        return;
    }
    for (int kind = GORB_SLOT_KIND_WEAPON; kind <= GORB_SLOT_KIND_THIRD; kind++)
    {
        int slot = KnightGetGorbSlotType(knightType, kind);
        const GorbItem* pItem = &gPlayer->mSlots[slot];
        if (pItem->mGorbType != GORB_NONE)
            DrawItemTile(pItem, card, KNIGHT_CARD_GEAR_ORIGIN + KnightCardGetGorbPos(slot), gSpriteColorDefault);
    }
}

// Takes the mirrored matrix of a turning or flipped card and cancels the mirroring before it draws
// the text.
void KnightCardBackDraw(const Mat3& card, int kidItemType)
{
    const KidDef* pKid = KidDefGet(GorbTypeToKnightType(kidItemType));
    if (pKid == nullptr)
        return;
    Vec2 size = TextureGetSize(gTex_inventory_character_flipped_back);
    // Undoes the enlargement from FlipCardGetMatrix, which divides the same two heights the other
    // way round. With a back twice as tall as the front the matrix holds 2 and this is 0.5, so the
    // flipped back is drawn at its own size.
    float r = size.y > 0.0f ? KNIGHT_CARD_FRONT.y / size.y : 1.0f;
    Mat3 unflip;
    Mat3 back;
    Mat3FromTranslationScale(&unflip, 0.0f, 0.0f, -r, r);
    Mat3Multiply(&back, card, unflip);
    Vec2 corner = {std::floor(-size.x / 2), std::floor(-size.y / 2)};
    SpriteDrawParented(gTex_inventory_character_flipped_back, back, corner.x, corner.y, gSpriteColorDefault);
    RectF area = RectRound(RectF{corner.x + 25.0f, corner.y + 5.0f, corner.x + size.x - 25.0f, corner.y + size.y - 5.0f});
    // Nine edges for eight rows: the biography, for one, has the row from 70 to 200. The last edge
    // depends on the texture, which must be taller than 520 for the quote's row to have any
    // height.
    const float ys[] = {0.0f, 70.0f, 200.0f, 220.0f, 300.0f, 320.0f, 400.0f, 500.0f, size.y - 20.0f};
    RectF rows[8];
    RectSliceVert(rows, area, ys, 8);
    const ColorRgbaI black = {0, 0, 0, 255};
    auto text = [&](const char* s, RectF row, XAsset* pFont, int alignment) {
        DrawParentedStringWrapped(s, back, row, pFont, black, alignment, 1.0f);
    };
    text(pKid->mFullName, rows[0], gFnt_font_empireofdirt44nooutline, 8);
    text(pKid->mBiography, rows[1], gFnt_font_manatee12nooutline, 1);
    char line[256];
    XSnprintf(line, sizeof(line), "%s uses %s", pKid->mShortName, ArmorTypeString(pKid->mArmorType));
    text(line, rows[2], gFnt_font_manatee12nooutline, 2);
    // Zeroed apart from the type, so the icon is that of a plain item without affixes. The same
    // item serves for the weapon further down.
    GorbItem icon = {};
    icon.mGorbType = pKid->mArmorType;
    Transform2D placement;
    placement.scale = Vec2{0.7f, 0.7f};
    placement.position = RectCenter(RectGrowXY(rows[3], Vec2{-80.0f, 0.0f}));
    DrawGorbItemTransformColor(&icon, back, placement, gSpriteColorDefault);
    XSnprintf(line, sizeof(line), "%s uses %s", pKid->mShortName, WeaponTypeString(pKid->mWeaponType));
    text(line, rows[4], gFnt_font_manatee12nooutline, 2);
    icon.mGorbType = pKid->mWeaponType;
    placement.position = RectCenter(RectGrowXY(rows[5], Vec2{-80.0f, 0.0f}));
    DrawGorbItemTransformColor(&icon, back, placement, gSpriteColorDefault);
    // Goes through the fancy drawing because a description may hold tags itself, such as the {8H}
    // in Hugo's. The line begins "{bonus_title}Heal:{normal} Hugo heals".
    XSnprintf(line, sizeof(line), "%s%s:{normal} %s", "{bonus_title}", pKid->mSpecialName, pKid->mSpecialDescription);
    DrawParentedStringFancy(line, back, rows[6], gInvTextStyles);
    if (pKid->mQuote != nullptr)
    {
        // The quote and the speaker's name share the last row and are kept apart by their
        // alignment.
        text(pKid->mQuote, rows[7], gFnt_font_flavor, 2);
        text(pKid->mFullName, rows[7], gFnt_font_manatee12nooutline, 9);
    }
}

void DrawSelectedKnightCard()
{
    InventoryScreen* pHub = gInvScreen;
    // A negative slot means that no kid is selected, and must be caught before it is used as an
    // index.
    if (pHub->mSelectedKnightSlot < 0)
        return;
    int kidType = gPlayer->mSlots[pHub->mSelectedKnightSlot].mGorbType;
    // The selected slot may have been emptied or hold something that is not a kid, for which there
    // is no card.
    if (!GorbTypeIsKid(kidType))
        return;
    // Once turned, the matrix is mirrored. KnightCardBackDraw expects that and cancels it, while
    // KnightCardDraw takes the matrix as it is.
    Mat3 card = FlipCardGetMatrix(INV_CARD_KNIGHT);
    if (FlipCardShowsBack(INV_CARD_KNIGHT))
        KnightCardBackDraw(card, kidType);
    else
        KnightCardDraw(card, kidType, true, true);
}

// ---- Small cards ----

static XAsset* sSmallCardTarget = nullptr;

// Creates the target at first use and returns the same one afterwards, so its picture is valid
// only until the next small card is drawn. The format has an alpha channel, which the transparent
// clear needs.
XAsset* KnightCardGetTarget()
{
    if (sSmallCardTarget == nullptr)
        sSmallCardTarget = TextureCreateRenderTarget(KNIGHT_CARD_TARGET_SIZE, KNIGHT_CARD_TARGET_SIZE,
                                                     TEXTUREFORMAT_ARGB8888);
    return sSmallCardTarget;
}

// Forgets the pointer after releasing the buffer, so a later KnightCardGetTarget creates a new
// target. A second call finds null and does nothing.
void KnightCardReleaseTarget()
{
    if (sSmallCardTarget != nullptr)
        TextureReleaseTextureBuffer(TextureGetDef(sSmallCardTarget));
    // The catalog frees its assets when it goes: the next hub makes a target of its own.
    sSmallCardTarget = nullptr;
}

// Draws the card into the target first and then shows the target as one sprite, so the color
// affects picture, name and gear together.
void DrawKnightCardTransformColor(int kidItemType, const Mat3& parent, Vec2 center, SpriteColor color)
{
    XAsset* pTarget = KnightCardGetTarget();
    // The back end draws what is batched before it switches, so the previous kid's quad is drawn
    // with the previous kid still in the target.
    gGraphicsInterface->GraphicsSetRenderTarget(pTarget);
    // Clearing to transparent removes the previous kid and leaves the area around the card
    // see-through.
    gGraphicsInterface->GraphicsClearRenderTarget(ColorRgbaI{0, 0, 0, 0});
    Mat3 card;
    const float mid = KNIGHT_CARD_TARGET_SIZE / 2;
    // The card's origin is its centre, so it is moved to the middle of the target. At 0.6 it takes
    // up about 164 by 220, which the target has to hold.
    Mat3FromTranslationScale(&card, mid, mid, SMALL_CARD_DRAW_SCALE, SMALL_CARD_DRAW_SCALE);
    KnightCardDraw(card, kidItemType, false, false);
    // Must come before the sprite below, which reads from the target and has to land on the screen
    // instead of in the target itself.
    gGraphicsInterface->GraphicsRestoreRenderTarget();
    SpriteDrawParentedRotated(pTarget, parent, center.x, center.y, 0.0f, SMALL_CARD_SHOW_SCALE, SMALL_CARD_SHOW_SCALE,
                              color);
}

void DrawKnightSlot(int slot)
{
    InventoryScreen* pHub = gInvScreen;
    InventoryItem* pView = pHub->GetItemInSlot(slot);
    if (!pHub->ItemExists(pView))
    {
        DrawEmptyKnightSlot(slot);
        return;
    }
    bool hovered = pHub->mHover[0] == INV_HOVER_KNIGHT && pHub->mHover[1] == slot;
    SpriteColor color = hovered ? SpriteColorSetAdditive(0, 0, 0, 64) : gSpriteColorDefault;
    DrawKnightCardTransformColor(pView->mGorbItem->mGorbType, MAT3_IDENTITY, pView->mPos, color);
    // Drawn after the card so that the border lies on top of it.
    if (slot == pHub->mSelectedKnightSlot)
        SpriteDrawParentedRotated(gTex_inventory_selector_selection_border, MAT3_IDENTITY, pView->mPos.x,
                                  pView->mPos.y, 0.0f, 1.0f, 1.0f, gSpriteColorDefault);
    // What follows applies only while an item is selected; without this return, the marker for no
    // slot would be used as an index.
    if (pHub->mSelectedInventorySlot == GORBSLOT_NONE)
        return;
    int selectedType = gPlayer->mSlots[pHub->mSelectedInventorySlot].mGorbType;
    if (selectedType != GORB_SPORT_ARMOR && selectedType != GORB_SCIENCE_ARMOR)
        return;
    // When a piece of armour is selected, each kid's card also shows the armour that kid is
    // wearing, for comparison. The armour slot belongs to the kid's type, not to the position of
    // the card.
    int armorSlot = KnightGetGorbSlotType(KnightTypeFromGorbSlot(slot), GORB_SLOT_KIND_ARMOR);
    InventoryItem* pArmor = pHub->GetItemInSlot(armorSlot);
    // On the picture, by the armour's tile: the kid's name below it stays whole.
    if (pHub->ItemExists(pArmor))
        pHub->DrawArmorOverlay(pView->mPos + Vec2{0.0f, 10.0f}, pArmor);
}

// ---- The flip ----

Mat3 FlipCardGetMatrix(int kind)
{
    // Works out the centre and scale of a card for the current frame. A negative x scale means
    // that the back is turned to the player. The card that is not the flip target stays at rest,
    // apart from the selection pulse.
    InventoryScreen* pHub = gInvScreen;
    Vec2 rest;
    Vec2 target;
    Vec2 front;
    Vec2 back;
    float pulse = 1.0f;
    if (kind == INV_CARD_KNIGHT)
    {
        rest = sKnightCardRestCentre();
        target = KNIGHT_CARD_FLIPPED_AT;
        front = KNIGHT_CARD_FRONT;
        back = TextureGetSize(gTex_inventory_character_flipped_back);
    }
    else
    {
        XASSERT((kind == INV_CARD_CHARSHEET_ITEM || kind == INV_CARD_SELECTED_ITEM) && "a card kind");
        bool charsheet = kind == INV_CARD_CHARSHEET_ITEM;
        rest = charsheet ? CHARSHEET_ITEM_CARD_ORIGIN + Vec2{sTavernShift(), 0.0f} + ITEM_CARD_CENTRE
                         : SELECTED_ITEM_CARD_CENTRE;
        target = charsheet ? CHARSHEET_ITEM_CARD_FLIPPED_AT : SELECTED_ITEM_CARD_FLIPPED_AT;
        front = TextureGetSize(gTex_inventory_item_card);
        back = TextureGetSize(gTex_inventory_item_card_flipped);
        // The item cards react to a change of selection, with the timer counting down from
        // INV_SELECT_FRAMES to 0: change 1 grows from 0.8 to full size, change 2 swells towards
        // 1.05. The knight card keeps a pulse of 1.
        if (pHub->mSelectChange == 1)
            pulse = XCurveEvalFloat(INV_SELECT_FRAMES, 0, pHub->mSelectTimer, 0.8f, 1.0f, XCURVE_LINEAR);
        else if (pHub->mSelectChange == 2)
            pulse = XCurveEvalFloat(INV_SELECT_FRAMES, 0, pHub->mSelectTimer, 1.0f, 1.05f, XCURVE_TRIANGLE);
    }
    Vec2 p = rest;
    float sx = pulse;
    float sy = pulse;
    if (kind == pHub->mCharSheetFlipTarget)
    {
        int t = pHub->mCharSheetTimer;
        // How much taller the back is than the front. The card grows by this while turning, so the
        // switch to the back's texture causes no jump in size; the back drawing divides it out
        // again.
        float ratio = front.y > 0.0f ? back.y / front.y : 1.0f;
        switch (pHub->mCharSheetState)
        {
        case CHARSHEET_NORMAL:
            break;
        case CHARSHEET_OPENING:
        {
            // The card grows out of the selected kid's slot, from a tenth of its size to full
            // size. This replaces the pulse set above.
            Vec2 from = RectCenter(InvKnightGetSlotRect(pHub->mSelectedKnightSlot));
            p = XCurveEvalVec2(INV_CARD_OPEN_FRAMES, 0, t, from, rest, XCURVE_LINEAR);
            sx = sy = XCurveEvalFloat(INV_CARD_OPEN_FRAMES, 0, t, 0.1f, 1.0f, XCURVE_LINEAR);
            break;
        }
        case CHARSHEET_TURNING:
        case CHARSHEET_TURNING_BACK:
        {
            // Both directions use the same curves with the ends exchanged.
            bool toBack = pHub->mCharSheetState == CHARSHEET_TURNING;
            p = XCurveEvalVec2(INV_CARD_FLIP_FRAMES, 0, t, toBack ? rest : target, toBack ? target : rest, XCURVE_LINEAR);
            float factor = XCurveEvalFloat(INV_CARD_FLIP_FRAMES, 0, t, toBack ? 1.0f : ratio, toBack ? ratio : 1.0f,
                                           XCURVE_LINEAR);
            // Runs through zero to the opposite sign, which makes the card narrow to a line and
            // open again mirrored. With a ratio of 1.5, a turn to the back starts at (1, 1) and
            // ends at (-1.5, 1.5), exactly the scale of the flipped state, so the change of state
            // is not visible.
            sx = XCurveEvalFloat(INV_CARD_FLIP_FRAMES, 0, t, toBack ? 1.0f : -1.0f, toBack ? -1.0f : 1.0f,
                                 XCURVE_EASE_IN_OUT) * factor;
            sy = factor;
            break;
        }
        case CHARSHEET_FLIPPED:
            p = target;
            sx = -ratio;
            sy = ratio;
            break;
        default:
            XASSERTFAIL("a card state");
        }
    }
    Mat3 m;
    Mat3FromTranslationScale(&m, p.x, p.y, sx, sy);
    return m;
}

bool FlipCardShowsBack(int kind)
{
    const InventoryScreen* pHub = gInvScreen;
    // A card that is not being flipped shows its front, whatever state the other card is in.
    if (kind != pHub->mCharSheetFlipTarget)
        return false;
    // The timer counts down, so a turn to the back shows it below the half-way mark, and a turn to
    // the front shows it above. With 20 frames, 10 still counts as the front in both directions.
    // The switch has to stay at the middle of the turn, where FlipCardGetMatrix brings the width
    // to zero.
    int t = pHub->mCharSheetTimer;
    return pHub->mCharSheetState == CHARSHEET_FLIPPED || (pHub->mCharSheetState == CHARSHEET_TURNING && t < FLIP_HALF_WAY) ||
           (pHub->mCharSheetState == CHARSHEET_TURNING_BACK && t > FLIP_HALF_WAY);
}

// The opening state is left out: a card growing from its slot does not darken the screen.
bool FlipDimShown()
{
    int state = gInvScreen->mCharSheetState;
    return state == CHARSHEET_TURNING || state == CHARSHEET_FLIPPED || state == CHARSHEET_TURNING_BACK;
}

void DrawFlipDim()
{
    const InventoryScreen* pHub = gInvScreen;
    if (!FlipDimShown())
        return;
    // Fades in along with the turn to the back and out with the turn to the front, staying at 192
    // in between; half-way through a turn the alpha is 96. The values stay within 0 to 192, so the
    // cast to a byte loses nothing.
    int state = pHub->mCharSheetState;
    int alpha = FLIP_DIM_ALPHA;
    if (state == CHARSHEET_TURNING)
        alpha = XCurveEvalInt(INV_CARD_FLIP_FRAMES, 0, pHub->mCharSheetTimer, 0, FLIP_DIM_ALPHA, XCURVE_LINEAR);
    else if (state == CHARSHEET_TURNING_BACK)
        alpha = XCurveEvalInt(INV_CARD_FLIP_FRAMES, 0, pHub->mCharSheetTimer, FLIP_DIM_ALPHA, 0, XCURVE_LINEAR);
    SpriteFillRect(RectF{0.0f, 0.0f, gBoard->mWidth, gBoard->mHeight}, ColorRgbaI{0, 0, 0, (uint8_t)alpha});
}
