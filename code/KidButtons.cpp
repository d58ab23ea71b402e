/*
 * Lays out, draws and carries out the acting knight's four combat actions, and the vacuum button
 * that takes their place in chest-room runs. No state is kept here: the knight comes from
 * gBoard->mActingKnightId, and the board's state and combat phase decide, with the knight's own
 * tests, what is allowed. A test function has to pass before the matching use function is called,
 * since that one acts on the board without repeating the test. Drawing starts at
 * Board::DrawActionArea.
 */
#include "KidButtons.h"

#include "Board.h"
#include "GameAssets.h"
#include "GorbImage.h"
#include "GorbPower.h"
#include "code/objects/KnightSpecials.h"
#include "code/objects/Knights.h"
#include "app/UIButton.h"
#include "core/XAssert.h"
#include "core/XLog.h"
#include "math/XCurve.h"
#include "render/Font.h"
#include "render/Sprite.h"
#include "render/Texture.h"
#include "sound/Sound.h"

#include <algorithm>

constexpr Vec2 KID_SLOT_SIZE = {160.0f, 140.0f};
constexpr float KID_SLOT_X = 385.0f;
constexpr float KID_SLOT_Y = 628.0f;
// Pass stands outside the row's spacing: at the 160 pitch slot 3 would start at 385 + 3 * 160 =
// 865 instead of 736.
constexpr float KID_PASS_SLOT_X = 736.0f;
constexpr Vec2 KID_FACE_OFFSET = {40.0f, 42.0f};
constexpr Vec2 MOVE_PAD_POS = {181.0f, 653.0f};
constexpr float MOVE_ARROW_SIZE = 32.0f;
constexpr int MOVE_ARROW_COLUMNS = 4;
constexpr int MOVE_ARROW_ROWS = 3;
constexpr int MOVE_ROW_NORMAL = 0;
constexpr int MOVE_ROW_HOVERED = 1;
constexpr int MOVE_ROW_UNUSABLE = 2;
constexpr int MOVE_ROWS_OF_COMBAT = 3;      // a move must stay on rows 0..2
constexpr Vec2 CHARGE_ARROW_OFFSET = {61.0f, 30.0f};
constexpr float WEAPON_ICON_SCALE = 0.7f;
constexpr Vec2 COST_BADGE_OFFSET = {2.0f, 63.0f};
constexpr Vec2 COST_TEXT_OFFSET = {42.0f, 62.0f};
constexpr float LABEL_DROP = 2.0f;
constexpr int AFFIX_CHEAPER_SPECIAL = 10;
constexpr Vec2 CENTRE_BUTTON_POS = {452.0f, 623.0f};
constexpr int VACUUM_STEPS = 300;
constexpr float VACUUM_VEIL_TOP = 5.0f;
constexpr int ALIGN_TOP_CENTRE = 2;
constexpr int ALIGN_CENTRE = 5;
constexpr ColorRgbaI LABEL_COLOR = {0, 0, 0, 255};

struct SpecialButton
{
    // Address of the global texture pointer, not its value, so the table can be built before the
    // texture is loaded; the icon is looked up at each draw.
    XAsset** ppIcon;
    float scale;
    const char* label;
    int32_t manaCost;
};

// By the kid's object type 1..5: dagger, shield, sword, hammer, healer.
static const SpecialButton kSpecials[] = {
    {&gTex_gorb_dagger, 1.0f, "Punch", 2},
    {&gTex_ui_shield_icon, 1.0f, "Block", 3},
    {&gTex_ui_slash_icon, 1.0f, "Slash", 3},
    {&gTex_ui_hammer_icon, 1.0f, "Slam", 4},
    {&gTex_gorb_ankh, 0.8f, "Heal", 3},
};

// The table is indexed by type minus GO_KNIGHT_DAGGER, so its rows must keep the order of the
// object types.
static const SpecialButton& sSpecialOf(int kidObjectType)
{
    XASSERT_CHECK(kidObjectType >= GO_KNIGHT_DAGGER && kidObjectType <= GO_KNIGHT_HEAL, "", "");
    return kSpecials[kidObjectType - GO_KNIGHT_DAGGER];
}

// Each move's offset from the pad and its step on the grid.
static const Vec2 kMoveOffsets[NUM_MOVE_BUTTONS] = {{8.0f, 40.0f}, {74.0f, 40.0f}, {40.0f, 9.0f}, {40.0f, 73.0f}};
// Index 0 steps back a column, 1 forward, 2 and 3 change the row by +1 and -1. The same index
// picks the pad offset and the column in the arrow strip, so all three must keep one order.
static const Vec3I kMoveSteps[NUM_MOVE_BUTTONS] = {{-1, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, -1}};

// ---- Layout and rules ----

GameObject* KidGet() { return GameObjectTryToGet(gBoard->mActingKnightId); }

int KidGetActionButtonCount(const GameObject*) { return NUM_KID_ACTION_SLOTS; }

// Slot 0 is attack, 1 special, 2 the move pad and 3 pass; renumbering the enum reorders the slots.
int KidGetActionsType(int slot)
{
    XASSERT_CHECK(slot >= 0 && slot < NUM_KID_ACTION_SLOTS, "", "");
    return slot + 1;
}

RectF GetKidActionSlotRect(int slot)
{
    int type = KidGetActionsType(slot);
    XASSERT_CHECK(type != KID_ACTION_MOVE, "", "");
    float x = type == KID_ACTION_PASS ? KID_PASS_SLOT_X : KID_SLOT_X + KID_SLOT_SIZE.x * (float)slot;
    return RectSetXYWH(x, KID_SLOT_Y, KID_SLOT_SIZE.x, KID_SLOT_SIZE.y);
}

static RectF sFaceRect(int slot)
{
    RectF slotRect = GetKidActionSlotRect(slot);
    return RectSetXYWH(slotRect.x0 + KID_FACE_OFFSET.x, slotRect.y0 + KID_FACE_OFFSET.y, gKidActionButtonSize.x,
                       gKidActionButtonSize.y);
}

static void sCheckMoveIndex(int moveIndex)
{
    XASSERT_CHECK(moveIndex >= 0 && moveIndex < NUM_MOVE_BUTTONS,
                  "moveButtonIndex >=0 && moveButtonIndex < NUM_MOVE_BUTTONS", "");
}

RectF MoveButtonGetRect(int moveIndex)
{
    sCheckMoveIndex(moveIndex);
    Vec2 at = MOVE_PAD_POS + kMoveOffsets[moveIndex];
    return RectSetXYWH(at.x, at.y, MOVE_ARROW_SIZE, MOVE_ARROW_SIZE);
}

// Only adds the step to the acting knight's place, and there must be such a knight. The result can
// lie off the grid or on another knight, which MoveButtonCanUse and UseMoveButton deal with.
CombatPlace MoveButtonDestCombatPlace(int moveIndex)
{
    sCheckMoveIndex(moveIndex);
    CombatPlace from = GameObjectGetCombatPlace(KidGet());
    return CombatPlace{from.mCoord + kMoveSteps[moveIndex]};
}

int KidActionGetManaCostByType(int kidObjectType) { return sSpecialOf(kidObjectType).manaCost; }

// A sword knight's special costs 3, or 2 with the affix. The floor of 1 keeps a special from
// becoming free.
int KidActionGetManaCost(const GameObject* pKid)
{
    int cost = KidActionGetManaCostByType(pKid->mObjectType);
    if (KnightHasAffix(pKid, AFFIX_CHEAPER_SPECIAL))
        cost = std::max(cost - 1, 1);
    return cost;
}

GorbItem KidGetWeapon(const GameObject* pKid)
{
    KnightType knightType = KnightGetType(pKid);
    XASSERT_CHECK(knightType != KNIGHTTYPE_NONE, "knightType != KNIGHTTYPE_NONE", "");
    const GorbItem* pWeapon = KnightGetGorbItem(knightType, GORB_SLOT_KIND_WEAPON);
    return pWeapon != nullptr ? *pWeapon : GorbItem{};
}

// Live monsters at or left of the column block it, whatever their row: for column 3 one at 1 or 3
// gives false, one at 4 does not. With no live monsters every column is clear.
bool IsColumnClearOfMonsters(int column)
{
    GameObject* pObject = nullptr;
    while (gBoard->IterateNextObject(&pObject))
    {
        if (pObject->IsLiveMonster() && GameObjectGetCombatPlace(pObject).mCoord.x <= column)
            return false;
    }
    return true;
}

// The next column must be clear as well as the knight's own: a knight at column 2 is stopped by a
// monster at 3 but not by one at 4.
bool KidCanCharge(const GameObject* pKid)
{
    return gBoard->mState == BOARD_STATE_COMBAT && gBoard->mCombatPhase == COMBAT_PHASE_CHOOSE &&
           IsColumnClearOfMonsters(GameObjectGetCombatPlace(pKid).mCoord.x + 1) && KnightCanCharge(pKid);
}

bool MoveButtonCanUse(int moveIndex)
{
    // The backward arrow is never usable.
    if (gBoard->mState != BOARD_STATE_COMBAT || gBoard->mCombatPhase != COMBAT_PHASE_CHOOSE || moveIndex == 0 ||
        KidGet() == nullptr)
        return false;
    CombatPlace to = MoveButtonDestCombatPlace(moveIndex);
    // From row 2 a step of +1 gives 3, and from row 0 a step of -1 gives -1; both are refused. A
    // knight already on the place is no obstacle, as UseMoveButton swaps the two.
    return IsColumnClearOfMonsters(to.mCoord.x) && to.mCoord.z >= 0 && to.mCoord.z < MOVE_ROWS_OF_COMBAT;
}

// In COMBAT_PHASE_MOVED attack, special and pass can still be open but another move cannot, and
// the attack is then a swing because KidCanCharge wants COMBAT_PHASE_CHOOSE. An open move slot
// says nothing about single arrows; each has MoveButtonCanUse.
bool CanUseKidActionButton(int slot)
{
    Board* pBoard = gBoard;
    GameObject* pKid = KidGet();
    bool phaseAllows = pBoard->mCombatPhase == COMBAT_PHASE_CHOOSE || pBoard->mCombatPhase == COMBAT_PHASE_MOVED;
    if (pBoard->mWaitForIdle || !phaseAllows || pKid == nullptr)
        return false;
    switch (KidGetActionsType(slot))
    {
    case KID_ACTION_ATTACK:
        return KnightCanAct(pKid) && (KnightCanSwing(pKid) || KidCanCharge(pKid));
    case KID_ACTION_SPECIAL:
        return KnightCanUseSpecial(pKid);
    case KID_ACTION_MOVE:
        return KnightCanAct(pKid) && pBoard->mCombatPhase == COMBAT_PHASE_CHOOSE;
    default:
        return KnightCanAct(pKid);
    }
}

void UseKidActionButton(int slot)
{
    Board* pBoard = gBoard;
    GameObject* pKid = KidGet();
    XASSERT_CHECK(pKid != nullptr, "kid", "");
    switch (KidGetActionsType(slot))
    {
    case KID_ACTION_ATTACK:
        // Charge wins when both are possible. The choice has to be made before the phase changes,
        // since KidCanCharge is false once it is COMBAT_PHASE_ACTION.
        if (KidCanCharge(pKid))
            KnightChargeStart(pKid);
        else
            KnightSwingStart(pKid);
        pBoard->mCombatPhase = COMBAT_PHASE_ACTION;
        break;
    case KID_ACTION_SPECIAL:
        pBoard->mMana = std::max(pBoard->mMana - KidActionGetManaCost(pKid), 0);
        DefaultKnightStartSpecial(pKid);
        pBoard->mCombatPhase = COMBAT_PHASE_ACTION;
        break;
    case KID_ACTION_PASS:
        pBoard->NextTurn();
        break;
    default:
        XASSERTFAIL("");
        break;
    }
}

// MoveButtonCanUse must have held for this arrow. Both places and the other knight are read before
// any walk starts, so a swap sends the other knight to where the first one stood.
void UseMoveButton(int moveIndex)
{
    GameObject* pKid = KidGet();
    gBoard->mCombatPhase = COMBAT_PHASE_MOVING;
    CombatPlace from = GameObjectGetCombatPlace(pKid);
    CombatPlace to = MoveButtonDestCombatPlace(moveIndex);
    GameObject* pOther = gBoard->FindObjectAtPlace(to, SIDE_KNIGHTS);
    DefaultKnightWalk(pKid, to);
    if (pOther != nullptr && pOther != pKid)
        DefaultKnightWalk(pOther, from);
}

// ---- Drawing ----

void DrawNineSliceAligned(XAsset* pImage, RectF rect, Vec2 size, int alignment)
{
    RectF at = RectAlign(rect, size, alignment);
    DrawNineSlice(pImage, at.x0, at.y0, size.x, size.y, gSpriteColorDefault);
}

// The helpers here are layers: the face first, then icon and text, then the gloss over them, and
// the veil last so that it covers the whole button.
static void sDrawFace(RectF face) { DrawNineSliceAligned(gTex_ui_yellow_button_normal, face, gKidActionButtonSize, ALIGN_CENTRE); }

static void sDrawGloss(RectF face)
{
    DrawNineSliceAligned(gTex_ui_yellow_button_shine, face, gKidActionButtonSize, ALIGN_CENTRE);
}

static void sDrawVeilUnless(RectF face, bool usable)
{
    if (!usable)
        DrawNineSliceAligned(gTex_ui_yellow_button_refresh, face, gKidActionButtonSize, ALIGN_CENTRE);
}

static void sDrawLabel(RectF face, const char* label)
{
    DrawStringInRect(label, gFnt_font_manatee12nooutline, RectOffset(face, Vec2{0.0f, LABEL_DROP}), LABEL_COLOR,
                     ALIGN_TOP_CENTRE);
}

// The strip lookup gives the cell as fractions of the texture, while the draw call takes pixels,
// hence the scaling by texture size: column 1 of 4 starts a quarter of the way across.
static void sDrawMoveArrow(int column, int row, float x, float y)
{
    RectF uv;
    SpriteUVFromStrip(&uv, column, row, MOVE_ARROW_COLUMNS, MOVE_ARROW_ROWS);
    Vec2 size = TextureGetSize(gTex_ui_move_arrows);
    RectF source = {uv.x0 * size.x, uv.y0 * size.y, uv.x1 * size.x, uv.y1 * size.y};
    SpriteDrawSubRect(gTex_ui_move_arrows, x, y, source);
}

void DrawKidAttackButton(RectF face, GameObject* pKid)
{
    bool usable = KnightCanAct(pKid);
    sDrawFace(face);
    GorbItem weapon = KidGetWeapon(pKid);
    if (weapon.mGorbType != GORB_NONE)
    {
        Transform2D placement;
        Transform2DFromPosAngleScale(&placement, RectCenter(face), 0.0f, WEAPON_ICON_SCALE);
        DrawGorbItem(&weapon, placement);
    }
    if (KidCanCharge(pKid))
    {
        // Column 1 is the forward arrow of the move pad, laid over the weapon.
        sDrawMoveArrow(1, MOVE_ROW_NORMAL, face.x0 + CHARGE_ARROW_OFFSET.x, face.y0 + CHARGE_ARROW_OFFSET.y);
        sDrawLabel(face, "Charge");
    }
    else
    {
        usable = usable && KnightCanSwing(pKid);
        sDrawLabel(face, "Swing");
    }
    sDrawGloss(face);
    sDrawVeilUnless(face, usable);
}

void DrawKidActionSpecialButton(RectF face, GameObject* pKid)
{
    const SpecialButton& special = sSpecialOf(pKid->mObjectType);
    bool usable = KnightCanUseSpecial(pKid);
    sDrawFace(face);
    SpriteDrawAlignedScaled(*special.ppIcon, face, ALIGN_CENTRE, special.scale);
    sDrawLabel(face, special.label);
    sDrawGloss(face);
    SpriteDraw(gTex_ui_yellow_button_cost, face.x0 + COST_BADGE_OFFSET.x, face.y0 + COST_BADGE_OFFSET.y);
    char cost[16];
    XSnprintf(cost, sizeof(cost), "%d", KidActionGetManaCost(pKid));
    DrawString(cost, face.x0 + COST_TEXT_OFFSET.x, face.y0 + COST_TEXT_OFFSET.y, gFnt_font_manatee12nooutline,
               LABEL_COLOR, ALIGN_TOP_CENTRE);
    sDrawVeilUnless(face, usable);
}

void DrawKidPassButton(RectF face, bool usable, const char* label)
{
    sDrawFace(face);
    DrawStringInRect(label, gFnt_font_manatee12nooutline, face, LABEL_COLOR, ALIGN_CENTRE);
    sDrawGloss(face);
    sDrawVeilUnless(face, usable);
}

void DrawMoveButtons()
{
    Board* pBoard = gBoard;
    SpriteColor padColor =
        pBoard->mCombatPhase != COMBAT_PHASE_CHOOSE ? SpriteColorSet(128, 128, 128, 255) : gSpriteColorDefault;
    SpriteDrawColor(gTex_ui_move_back, MOVE_PAD_POS.x, MOVE_PAD_POS.y, padColor);
    for (int i = 0; i < NUM_MOVE_BUTTONS; i++)
    {
        int row = MOVE_ROW_NORMAL;
        if (pBoard->mHover.kind == HOVER_MOVE_BUTTON && pBoard->mHover.index == i)
            row = MOVE_ROW_HOVERED;
        else if (!MoveButtonCanUse(i))
            row = MOVE_ROW_UNUSABLE;
        RectF at = MoveButtonGetRect(i);
        sDrawMoveArrow(i, row, at.x0, at.y0);
    }
}

void DrawKidActionButton(int slot, GameObject* pKid)
{
    int type = KidGetActionsType(slot);
    if (type == KID_ACTION_MOVE)
    {
        DrawMoveButtons();
        return;
    }
    RectF face = sFaceRect(slot);
    if (type == KID_ACTION_ATTACK)
        DrawKidAttackButton(face, pKid);
    else if (type == KID_ACTION_SPECIAL)
        DrawKidActionSpecialButton(face, pKid);
    else
        DrawKidPassButton(face, CanUseKidActionButton(slot), "Pass");
}

// Outside chest-room runs the buttons show just during combat with an acting knight, so the button
// functions can count on pKid not being null when called from here.
void Board::DrawActionArea()
{
    if (mRunType == RUN_TYPE_CHEST_ROOMS)
    {
        DrawCentreButton();
        return;
    }
    GameObject* pKid = KidGet();
    if (mState != BOARD_STATE_COMBAT || pKid == nullptr)
        return;
    for (int slot = 0; slot < KidGetActionButtonCount(pKid); slot++)
        DrawKidActionButton(slot, pKid);
}

// ---- The centre button of chest-room runs ----

RectF CentreButtonGetRect()
{
    Vec2 size = TextureGetSize(gTex_ui_center_button_normal);
    return RectSetXYWH(CENTRE_BUTTON_POS.x, CENTRE_BUTTON_POS.y, size.x, size.y);
}

void Board::DrawCentreButton()
{
    RectF rect = CentreButtonGetRect();
    XAsset* pFace = mHover.kind == HOVER_CENTRE_BUTTON ? gTex_ui_center_button_over : gTex_ui_center_button_normal;
    SpriteDraw(pFace, rect.x0, rect.y0);
    SpriteDrawAligned(gTex_ui_vacuum, rect, ALIGN_CENTRE);
    SpriteDraw(gTex_ui_center_button_shine, rect.x0, rect.y0);
    if (mState != BOARD_STATE_CLEARED_CENTRE)
        SpriteDrawColor(gTex_ui_center_button_refresh, rect.x0, rect.y0, SpriteColorSet(255, 255, 255, 128));
    if (mVacuumTimer == 0)
        return;
    // The veil grows from the bottom as the timer runs down.
    float height = RectHeight(rect);
    // Linear from the button's height at 300 steps to 5 at step 0. With a height of 85, timer 300
    // gives v = 85 and an empty strip, and 150 gives 45 and a strip 40 high.
    float v = XCurveEvalFloat(VACUUM_STEPS, 0, mVacuumTimer, height, VACUUM_VEIL_TOP, XCURVE_LINEAR);
    Vec2 size = TextureGetSize(gTex_ui_center_button_refresh);
    // The same v moves both the screen position and the top of the source, so the veil's picture
    // stays in line with the button while more of it shows.
    SpriteDrawSubRect(gTex_ui_center_button_refresh, rect.x0, rect.y0 + v, RectSet(0.0f, v, size.x, height));
}

void StartVacuum()
{
    SoundPlay(gSnd_sound_new_vacuum);
    gBoard->mVacuumTimer = VACUUM_STEPS;
}
