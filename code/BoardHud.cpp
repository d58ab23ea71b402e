/*
 * Draws the Board's HUD: the mana, candy and penny banks with their pop-ups, and the hints and
 * banners at the top of the screen. It also answers questions about scroll slots and newly found
 * bag items. The pop-ups work from an amount and a timer held by the Board; drawing only reads
 * them, and the timer's value alone sets height, size and opacity. The top of the screen is
 * painted in layers, so the order of the steps in DrawTopHud decides what covers what.
 */
#include "Board.h"

#include "GameAssets.h"
#include "GorbImage.h"
#include "Minimap.h"
#include "code/screens/GameDialog.h"
#include "code/screens/Player.h"
#include "code/screens/WorldQuest.h"
#include "core/XAssert.h"
#include "core/XLog.h"
#include "math/XCurve.h"
#include "render/Font.h"
#include "render/Sprite.h"
#include "render/TextWrap.h"
#include "sound/Sound.h"

#include <cmath>

constexpr int HUD_POP_STEPS = 120;
constexpr int HUD_POP_FADE_STEPS = 10;
constexpr float HUD_POP_RISE = -17.0f;
constexpr int HUD_POP_GROW_END = 110;       // the pop-up grows to 1.2 until here, then shrinks back
constexpr int HUD_POP_SHRINK_END = 95;
constexpr float HUD_POP_BIG_SCALE = 1.2f;
constexpr float HUD_POP_SCALE = 0.8f;
constexpr Vec2 HUD_BANK_TEXT_OFFSET = {92.0f, 8.0f};
constexpr float HUD_POP_Y_OFFSET = 5.0f;
constexpr Vec2 MANA_BANK_POS = {3.0f, 707.0f};
constexpr Vec2 BAG_FLY_OFFSET = {90.0f, 65.0f};
constexpr RectF HINT_BAND = {0.0f, 55.0f, 1024.0f, 155.0f};
constexpr RectF BANNER_BAND = {0.0f, 27.0f, 1024.0f, 120.0f};
constexpr Vec2 LEVEL_LINE_AT = {512.0f, 5.0f};
constexpr float BANNER_TITLE_DROP = 15.0f;
constexpr float BANNER_SUBTITLE_DROP = 35.0f;
constexpr ColorRgbaI HINT_COLOR = {218, 11, 20, 255};
constexpr ColorRgbaI BANNER_COLOR = {231, 176, 28, 255};
constexpr ColorRgbaI BAND_COLOR = {0, 0, 0, 128};
constexpr ColorRgbaI BLACK = {0, 0, 0, 255};
constexpr int BOSS_BANNER_AFTER = 50;       // the countdown's steps above which the boss is named
constexpr int ALIGN_TOP_CENTRE = 2;
constexpr int ALIGN_CENTRE = 5;

// ---- Scrolls ----

int Board::ScrollTypeInSlot(int scrollSlot)
{
    XASSERT_CHECK(scrollSlot >= 0 && scrollSlot < NUM_SCROLL_SLOTS, "aScrollSlot >= 0 && aScrollSlot < NUM_SCROLL_SLOTS",
                  "");
    return gPlayer->mSlots[PLAYER_SLOT_SCROLL_FIRST + scrollSlot].mGorbType;
}

// Answers the first slot holding the type. The type is expected to be there: a miss fails an
// assertion and then answers 0, which a caller cannot tell from a find in the first slot.
int Board::ScrollFindSlotByType(int itemType)
{
    for (int slot = 0; slot < NUM_SCROLL_SLOTS; slot++)
    {
        if (ScrollTypeInSlot(slot) == itemType)
            return slot;
    }
    XASSERTFAIL("");
    return 0;
}

// ---- Banks ----

Vec2 Board::GetManaBankPos() { return MANA_BANK_POS; }

static void sDrawCount(const char* text, Vec2 at)
{
    // The position is the bank picture's corner, so the mana bank at (3, 707) has its number at
    // (95, 715).
    DrawString(text, at.x + HUD_BANK_TEXT_OFFSET.x, at.y + HUD_BANK_TEXT_OFFSET.y, gFnt_font_manatee22nooutline, BLACK,
               ALIGN_TOP_CENTRE);
}

void Board::DrawManaBank()
{
    if (mRunType == RUN_TYPE_TOWN)
        return;
    Vec2 at = GetManaBankPos();
    SpriteDraw(gTex_ui_mana_bank, at.x, at.y);
    char text[16];
    XSnprintf(text, sizeof(text), "%d", mMana);
    sDrawCount(text, at);
}

// The timer runs down, so the larger limit is passed first. The scale is 0.8 at 120, 0.88 at 115,
// 0.96 at 110, and back to 0.8 at 95, where it stays. Both curves give 1.2 at 110, so the size
// does not jump there.
static float sPopScale(int timer)
{
    float pop = 1.0f;
    if (timer > HUD_POP_GROW_END)
        pop = XCurveEvalFloat(HUD_POP_STEPS, HUD_POP_GROW_END, timer, 1.0f, HUD_POP_BIG_SCALE, XCURVE_LINEAR);
    else if (timer > HUD_POP_SHRINK_END)
        pop = XCurveEvalFloat(HUD_POP_GROW_END, HUD_POP_SHRINK_END, timer, HUD_POP_BIG_SCALE, 1.0f, XCURVE_LINEAR);
    return HUD_POP_SCALE * pop;
}

// The "+n" of the amounts added last, rising and fading while its timer runs down.
static void sDrawPopUp(const char* text, Vec2 at, int timer)
{
    if (timer <= 0)
        return;
    // The text moves evenly over the whole run: at timer 60 it is 8.5 pixels above its start, at
    // the end 17.
    float rise = XCurveEvalFloat(HUD_POP_STEPS, 0, timer, 0.0f, HUD_POP_RISE, XCURVE_LINEAR);
    // The fade covers the last 10 steps and runs only to 128, so the text is still half opaque
    // when the timer reaches 0 and it disappears.
    int alpha = XCurveEvalInt(HUD_POP_FADE_STEPS, 0, timer, 255, 128, XCURVE_LINEAR);
    DrawStringScaled(text, at.x + HUD_BANK_TEXT_OFFSET.x, at.y + HUD_POP_Y_OFFSET + rise, gFnt_font_copperplate20,
                     ColorRgbaISet(255, 235, 65, alpha), ALIGN_CENTRE, sPopScale(timer));
}

// The caller supplies the total, while the pop-up's amount and timer come from the Board.
void Board::DrawCandyBank(float x, float y, int count)
{
    SpriteDraw(gTex_coin_bank, x, y);
    char text[24];
    XSnprintf(text, sizeof(text), "%d", count);
    sDrawCount(text, Vec2{x, y});
    XSnprintf(text, sizeof(text), "+%d", mCandyPopAmount);
    sDrawPopUp(text, Vec2{x, y}, mCandyPopTimer);
}

void Board::DrawPennyBank(float x, float y, int count)
{
    SpriteDraw(gTex_inventory_penny_bank, x, y);
    char text[24];
    XSnprintf(text, sizeof(text), "%d\u00A2", count);
    sDrawCount(text, Vec2{x, y});
    XSnprintf(text, sizeof(text), "+%d\u00A2", mPennyPopAmount);
    sDrawPopUp(text, Vec2{x, y}, mPennyPopTimer);
}

// Adding 5 and then 3 while the pop-up is still running shows "+8", and the second call does not
// lengthen it. The player's total changes at once, whatever the pop-up shows.
void Board::AddPennies(int amount)
{
    gPlayer->mPennies += amount;
    SoundPlay(gSnd_sound_new_coin_bank);
    gPlayer->mCollectedCurrency = 1;
    // A running pop-up sums what is added and keeps its end.
    if (mPennyPopTimer == 0)
    {
        mPennyPopTimer = HUD_POP_STEPS;
        mPennyPopAmount = amount;
    }
    else
        mPennyPopAmount += amount;
}

// ---- The bag ----

Vec2 Board::GetBagFlyTarget(int) { return gBagPosition + BAG_FLY_OFFSET; }

// Only the object's type and target slot are compared, so a gorb object that carries this slot
// counts whatever its state.
bool Board::IsItemFlyingToSlot(int bagSlot)
{
    GameObject* pObject = nullptr;
    while (IterateNextObject(&pObject))
    {
        if (pObject->mObjectType == GO_GORB && pObject->mItemSlot == bagSlot)
            return true;
    }
    return false;
}

// An item already entered in its slot is not counted while its gorb object still exists. The
// object search comes last in the condition, so empty slots and items from before this run skip
// it.
int Board::CountNewBagItems()
{
    int count = 0;
    for (int slot = PLAYER_SLOT_BAG_FIRST; slot <= PLAYER_SLOT_BAG_LAST; slot++)
    {
        const GorbItem& item = gPlayer->mSlots[slot];
        if (item.mGorbType != GORB_NONE && item.mFoundThisRun && !IsItemFlyingToSlot(slot))
            count++;
    }
    return count;
}

// ---- The top of the screen ----

static RectF sDropped(RectF band, float by) { return RectF{band.x0, band.y0 + by, band.x1, band.y1}; }

// Null means no hint, and then DrawTopHud draws no hint band either. Steps 1, 3 and 4 wait for the
// tutorial timer to reach 0, and step 4 also for the last monster to be gone; step 5 shows its
// hint at once.
static const char* sTutorialHint(Board* pBoard)
{
    int step = pBoard->mTutorialStep;
    bool waited = pBoard->mTutorialTimer == 0;
    if (step == 1 && waited)
        return "CLICK THE KID TO BREAK THE BARREL FASTER";
    if (step == 5)
        return "CLICK AND HOLD FOR HAMMER SLAM";
    if (step == 4 && waited && pBoard->CountRemainingMonsters() == 0)
        return "DON'T FORGET TO PICK UP ITEMS";
    if (step == 3 && waited)
        return "CLICK CANDY TO PICK IT UP";
    return nullptr;
}

static bool sShowsLevelLine(const Board* pBoard) { return pBoard->mLeagueMode && pBoard->mRunType != RUN_TYPE_TOWN; }

// A band's fill. The league's line hangs over the band's top, taller in our font than the band
// leaves room for: while it shows, the fill starts below it, so the band's edge never crosses it.
static void sFillBand(const Board* pBoard, RectF band)
{
    // The fill only ever moves down: a font height of 30 would start it at 35 instead of 27, while
    // a height of 22 or less leaves it at 27. The text rectangles are not changed by this.
    if (sShowsLevelLine(pBoard))
        band.y0 = std::fmax(band.y0, LEVEL_LINE_AT.y + (float)FontGetHeight(gFnt_font_manatee22));
    SpriteFillRect(band, BAND_COLOR);
}

static void sDrawBanner(const Board* pBoard, const char* title, const char* subtitle)
{
    sFillBand(pBoard, BANNER_BAND);
    // Dropping lowers the top edge and keeps the bottom one, so the title has 42 to 120 and the
    // subtitle, dropped again from there, 77 to 120.
    RectF titleRect = sDropped(BANNER_BAND, BANNER_TITLE_DROP);
    DrawStringWrapped(title, titleRect, gFnt_font_manatee22, BANNER_COLOR, ALIGN_TOP_CENTRE);
    if (subtitle != nullptr && subtitle[0] != '\0')
        DrawStringWrapped(subtitle, sDropped(titleRect, BANNER_SUBTITLE_DROP), gFnt_font_manatee12, BANNER_COLOR,
                          ALIGN_TOP_CENTRE);
}

static void sDrawLevelLine(Board* pBoard)
{
    const Minimap2* pMap = GetCurrentMinimap2();
    // The location index is used below to read the map's array, so it must belong to the map that
    // is current now.
    XASSERT_CHECK(pBoard->mMapLocationIndex < pMap->numLocations, "locationIndex < minimap->numLocations", "");
    char text[64];
    // Both numbers are raised by one for display: room index 0 with a roomCount of 4 reads "FIGHT
    // 1 of 5".
    XSnprintf(text, sizeof(text), "LEVEL %d - FIGHT %d of %d", gPlayer->mLevel, pBoard->mRoomLayoutIndex + 1,
              pMap->locations[pBoard->mMapLocationIndex].roomCount + 1);
    DrawString(text, LEVEL_LINE_AT.x, LEVEL_LINE_AT.y, gFnt_font_manatee22, ColorRgbaISet(255, 255, 255, 255),
               ALIGN_TOP_CENTRE);
}

void Board::DrawTopHud()
{
    if (const char* pHint = sTutorialHint(this))
    {
        SpriteFillRect(HINT_BAND, BAND_COLOR);
        DrawStringWrapped(pHint, HINT_BAND, gFnt_font_manatee22, HINT_COLOR, ALIGN_CENTRE);
    }
    // A room index outside the layout gives null, which simply counts as not being a boss room.
    const RoomLayout* pRoom = mRoomLayoutIndex >= 0 && mRoomLayoutIndex < mRunLayout.numRooms
                                  ? &mRunLayout.rooms[mRoomLayoutIndex]
                                  : nullptr;
    // Only a boss room counts down; its parameter names the boss.
    bool bossRoom = pRoom != nullptr && pRoom->content == ROOM_CONTENT_BOSS;
    if (mState == BOARD_STATE_COUNTDOWN && mStateTimer > BOSS_BANNER_AFTER && bossRoom)
    {
        const RoomLayout& room = *pRoom;
        // The strings are kept in locals so that the pointers from CStr stay valid until the
        // banner is drawn.
        XString name = BossDefGetName(room.parameter, 0);
        XString title = BossDefGetTitle(room.parameter, 0);
        sDrawBanner(this, name.CStr(), title.CStr());
    }
    else if (!mTopHudText.IsEmpty())
        sDrawBanner(this, mTopHudText.CStr(), mTopHudText2.CStr());
    // GetCurrentRoomKind is asked only when there is a current room, and an open game dialog hides
    // the pit's banner.
    if (mCurrentRoomID != ROOMINSTANCEID_NONE && GetCurrentRoomKind() == ROOM_KIND_PIT && !mGameDialog->mVisible)
    {
        sFillBand(this, BANNER_BAND);
        DrawStringWrapped("Jump over the pit!", BANNER_BAND, gFnt_font_manatee36, HINT_COLOR, ALIGN_CENTRE);
    }
    // Drawn last so that the line lies over the bands. The same condition moves the fill in
    // sFillBand, so the gap and the line appear together.
    if (sShowsLevelLine(this))
        sDrawLevelLine(this);
}
