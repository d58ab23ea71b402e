/*
 * Shows how a run ended and sends the player on to the inventory screen. Show starts the panel and
 * chooses music by the run's result; Update and HandleInput then wait for a click or key, and both
 * leave through Close. Drawing has two stages: a layout function turns the state of gBoard and
 * gPlayer into a ResultsLayout of texts and item positions, and sDrawLayout paints that. The
 * layout is rebuilt on each draw and not kept, so it follows the current board and player.
 * gBoard->mSkipToGorbRun decides which of the two bodies is built.
 */
#include "AdventureCompleteScreen.h"

#include "GameDialog.h"
#include "InventoryScreen.h"
#include "Player.h"
#include "ScreenKeys.h"

#include "code/Board.h"
#include "code/GameApp.h"
#include "code/GameAssets.h"
#include "code/Gorb.h"
#include "code/GorbImage.h"
#include "code/Music.h"
#include "core/XAssert.h"
#include "core/XCursor.h"
#include "math/Random.h"
#include "render/Font.h"
#include "render/Sprite.h"
#include "render/Texture.h"
#include "render/TextWrap.h"

#include <cstdio>

static const ColorRgbaI RESULTS_BAND_COLOR = {0, 0, 0, 64};
static const ColorRgbaI RESULTS_TITLE_COLOR = {251, 195, 0, 255};
static const ColorRgbaI RESULTS_WHITE = {255, 255, 255, 255};
static const int RESULTS_ALIGN_TOP_CENTRE = 2;
static const int RESULTS_ALIGN_CENTRE = 5;
static const int RESULTS_NUM_VARIANTS = 5;
// After a defeat the "Gorb:" row and its items start this much lower, at y 211 in place of 202.
static const float RESULTS_LOST_SHIFT = 9.0f;
static const float RESULTS_TREASURE_Y = 202.0f;
static const Vec2 RESULTS_BAR = {236.0f, 186.0f};
static const float RESULTS_BAR_HEIGHT = 58.0f;
static const float RESULTS_ZONE_LINE_Y = 191.0f;
static const float RESULTS_ZONE_CENTRE = 30.0f;    // from the zone's left edge and the bar's top
static const int RESULTS_BOSS_LEVEL = 10;

// The skip-to-treasure body's own table: its coin sits 3 pixels down, not 5.
static const FancyStyle kSkipToGorbStyles[] = {
    {"normal", &gFnt_font_manatee18nooutline, nullptr, 0, 1, {0, 0, 0, 255}, 1.0f},
    {"right", &gFnt_font_manatee18nooutline, nullptr, 0, 3, {0, 0, 0, 255}, 1.0f},
    {"nocoins", &gFnt_font_manatee18nooutline, nullptr, 0, 5, {0, 0, 0, 255}, 1.0f},
    {"horse", &gFnt_font_manatee12nooutline, nullptr, 5, 5, {0, 0, 0, 255}, 1.0f},
    {"coin", nullptr, &gTex_gohome_mini_coin, 3, 0, {255, 255, 255, 255}, 1.0f},
    {nullptr, nullptr, nullptr, 0, 0, {0, 0, 0, 0}, 0.0f},
};

AdventureCompleteScreen::AdventureCompleteScreen() {}
AdventureCompleteScreen::~AdventureCompleteScreen() {}

void AdventureCompleteScreen::AdventureCompleteScreenInit()
{
    GameButtonSetup(&mContinueButton, GAME_BUTTON_STYLE_GOLD, "Continue", 400.0f, 700.0f, 224.0f, 60.0f);
}

void AdventureCompleteScreen::AdventureCompleteScreenShow()
{
    mVisible = 1;
    mFrame = 0;
    mContinueButton.Reveal();
    mVariant = RandomInt(&gRandom, RESULTS_NUM_VARIANTS);
    // A defeat, and a run left or still running, each cut to their own short piece and then
    // request the market music in deferred mode. A completed run makes no music call here, so this
    // screen leaves the music as it is.
    switch (gBoard->mRunResult)
    {
    case RUN_RESULT_DEFEAT:
        MusicPlay(gSnd_music_in_the_halls_of_the_dead_short, false, MUSIC_MODE_CUT);
        MusicPlay(gSnd_music_kings_market_at_noon, true, MUSIC_MODE_DEFERRED);
        break;
    case RUN_RESULT_RUNNING:
    case RUN_RESULT_LEFT:
        MusicPlay(gSnd_music_abandoned_village_short, false, MUSIC_MODE_CUT);
        MusicPlay(gSnd_music_kings_market_at_noon, true, MUSIC_MODE_DEFERRED);
        break;
    case RUN_RESULT_COMPLETED:
        break;
    default:
        XASSERT(!"a run result the results screen shows");
    }
}

void AdventureCompleteScreen::AdventureCompleteScreenClose()
{
    // A click and a key can both ask to close. Without this test the later one would open the
    // inventory screen a second time.
    if (!mVisible)
        return;
    mVisible = 0;
    gBoard->mInventoryScreen->Open();
}

// The Board's dialog may come up over the results, and alone takes input there: "Continue" under it
// is neither hovered nor clicked.
void AdventureCompleteScreen::AdventureCompleteScreenUpdate()
{
    mFrame++;
    UIButton* const buttons[] = {&mContinueButton};
    UIButtonsUpdate(buttons, 1, gBoard->IsDialogShown());
    if (mContinueButton.mClicked)
        AdventureCompleteScreenClose();
    XSetCursor(XCURSOR_ARROW);
}

bool AdventureCompleteScreen::AdventureCompleteScreenHandleInput(const InputData& event)
{
    // Esc moves on like Space and Enter: there is nothing to cancel here.
    if (!mVisible || !ScreenIsGoChar(event))
        return false;
    AdventureCompleteScreenClose();
    return true;
}

// The run body lists the backpack, the bench and the new-kid slot, nothing else.
static bool sIsResultsSlot(int slot)
{
    return (slot >= PLAYER_SLOT_BAG_FIRST && slot <= PLAYER_SLOT_BAG_LAST) ||
           (slot >= PLAYER_SLOT_BENCH_FIRST && slot <= PLAYER_SLOT_BENCH_LAST) || slot == PLAYER_SLOT_WAITING;
}

// The text is copied, cut to 47 characters if longer, so callers can reuse one local buffer for
// several lines. The style table is kept only as a pointer and has to outlive the layout.
static void sAddText(ResultsLayout* pOut, const char* text, RectF rect, const FancyStyle* pStyles)
{
    XASSERT(pOut->mNumTexts < RESULTS_MAX_TEXTS);
    ResultsText& line = pOut->mTexts[pOut->mNumTexts++];
    snprintf(line.mText, sizeof(line.mText), "%s", text);
    line.mRect = rect;
    line.mpStyles = pStyles;
}

// RESULTS_MAX_ITEMS equals the number of slots that sIsResultsSlot lets through, 128 + 8 + 1, and
// ResultsLayoutRun visits each slot once. Letting more slots through means raising that limit too.
static void sAddItem(ResultsLayout* pOut, int slot, Vec2 pos, float scale)
{
    XASSERT(pOut->mNumItems < RESULTS_MAX_ITEMS);
    pOut->mItems[pOut->mNumItems++] = ResultsItem{slot, pos, scale};
}

// Fills at most four texts, the whole of RESULTS_MAX_TEXTS: candy label, amount, "Gorb:" and "
// None!". A defeat replaces the first two with one message. A further line needs a larger limit.
void ResultsLayoutRun(ResultsLayout* pOut)
{
    *pOut = {};
    float y = RESULTS_TREASURE_Y;
    char text[48];
    if (gBoard->mRunResult == RUN_RESULT_DEFEAT)
    {
        sAddText(pOut, "{nocoins}Oh No! You lost all your candy!", RectF{0.0f, 122.0f, 1024.0f, 500.0f},
                 gGameDialogTextStyles);
        y += RESULTS_LOST_SHIFT;
    }
    else
    {
        // The label's box ends at x 512 and the amount's box begins there, so the two meet at one
        // line; the space that opens the amount's text keeps them apart.
        sAddText(pOut, "{right}Candy:", RectF{0.0f, 145.0f, 512.0f, 500.0f}, gGameDialogTextStyles);
        snprintf(text, sizeof(text), " +%d{coin}", gBoard->mRunCandy);
        sAddText(pOut, text, RectF{512.0f, 145.0f, 1024.0f, 500.0f}, gGameDialogTextStyles);
    }
    sAddText(pOut, "{right}Gorb:", RectF{0.0f, y, 512.0f, 500.0f}, gGameDialogTextStyles);

    // One unwrapped row; armour and shields and kid cards take more room.
    float x = 0.0f;
    for (int slot = 0; slot < NUM_CHARACTER_SLOTS; slot++)
    {
        const GorbItem& item = gPlayer->mSlots[slot];
        // Items the player already owned before the run are left out by mFoundThisRun, and skipped
        // slots take no room in the row.
        if (!sIsResultsSlot(slot) || item.mGorbType == GORB_NONE || !item.mFoundThisRun)
            continue;
        bool kid = GorbTypeIsKid(item.mGorbType);
        if (item.mGorbType == GORB_SPORT_ARMOR || item.mGorbType == GORB_SHIELD)
            x += 10.0f;
        else if (kid)
            x += 20.0f;
        // x is the running offset of the row. Two plain items land at 530 and 570. A kid first
        // moves to 550 and then adds 60, so the item after it stands at 610; armour first stands
        // at 540 and the next item at 580.
        sAddItem(pOut, slot, Vec2{x + 530.0f, y + 21.0f}, 0.7f);
        x += kid ? 60.0f : 40.0f;
    }
    if (pOut->mNumItems == 0)
        sAddText(pOut, " None!", RectF{512.0f, y, 1024.0f, 500.0f}, gGameDialogTextStyles);
}

// The list's length as stored is outside input: never beyond its 20 entries.
static int sLastRunCount()
{
    int count = gPlayer->mGorbLastRunCount;
    return count < 0 ? 0 : (count > MAX_GORB_LAST_RUN ? MAX_GORB_LAST_RUN : count);
}

// An entry naming no slot, an empty slot or no zone of the bar is passed over.
static bool sIsLastRunEntryUsable(const GorbLastRunEntry& entry)
{
    // The slot range is tested before mSlots is indexed, and && stops at the first failure, so a
    // bad slot number never reaches the array.
    return entry.mSlot >= 0 && entry.mSlot < NUM_CHARACTER_SLOTS && entry.mZone >= 0 &&
           entry.mZone < RESULTS_NUM_ZONES && gPlayer->mSlots[entry.mSlot].mGorbType != GORB_NONE;
}

int AdventureCompleteScreen::CountLastRunItemsInZone(int zone)
{
    int count = 0;
    for (int i = 0; i < sLastRunCount(); i++)
    {
        const GorbLastRunEntry& entry = gPlayer->mGorbLastRun[i];
        count += sIsLastRunEntryUsable(entry) && entry.mZone == zone;
    }
    return count;
}

// Gives the entry's place among the usable entries of its own zone, 0 for the first. It must apply
// the same filter as CountLastRunItemsInZone, or the fan built from the two counts would be off
// centre.
int AdventureCompleteScreen::CountLastRunItemsInZoneBefore(int entryIndex)
{
    int count = 0;
    int end = entryIndex < sLastRunCount() ? entryIndex : sLastRunCount();
    for (int i = 0; i < end; i++)
    {
        const GorbLastRunEntry& entry = gPlayer->mGorbLastRun[i];
        count += sIsLastRunEntryUsable(entry) && entry.mZone == gPlayer->mGorbLastRun[entryIndex].mZone;
    }
    return count;
}

// Needs a valid mSkipToGorbQuestIndex, since the quest's level decides between the boss label and
// the zone lines. Items come from the last-run list, not from a scan of the slots, because only
// its entries carry a zone.
void ResultsLayoutSkipToGorb(AdventureCompleteScreen& screen, ResultsLayout* pOut)
{
    *pOut = {};
    XASSERT(gBoard->mSkipToGorbQuestIndex >= 0 && gBoard->mSkipToGorbQuestIndex < MAX_WORLD_QUESTS);
    const WorldQuest& quest = gPlayer->mWorldQuests[gBoard->mSkipToGorbQuestIndex];
    char text[48];
    sAddText(pOut, "{right}Candy:", RectF{0.0f, 102.0f, 512.0f, 500.0f}, kSkipToGorbStyles);
    snprintf(text, sizeof(text), " %d{coin}", gBoard->mRunCandy);
    sAddText(pOut, text, RectF{512.0f, 102.0f, 1024.0f, 500.0f}, kSkipToGorbStyles);
    pOut->mBarRooms = gBoard->mRoomsEnteredThisRun > 0 ? gBoard->mRoomsEnteredThisRun : 0;
    pOut->mBossBattle = quest.mLevel == RESULTS_BOSS_LEVEL;

    for (int e = 0; e < sLastRunCount(); e++)
    {
        const GorbLastRunEntry& entry = gPlayer->mGorbLastRun[e];
        if (!sIsLastRunEntryUsable(entry))
            continue;
        // Zone 0 is centred at x 266 and each further zone lies 56 to the right, so zone 3 is at
        // 434. The y is 216 for every zone.
        Vec2 pos = {RESULTS_BAR.x + RESULTS_ZONE_CENTRE + (float)(entry.mZone * RESULTS_ZONE_WIDTH),
                    RESULTS_BAR.y + RESULTS_ZONE_CENTRE};
        // The items of one zone fan out 10 pixels apart around its centre.
        int inZone = screen.CountLastRunItemsInZone(entry.mZone);
        // With three items in zone 3 the first shifts by -10 and the others by 0 and 10, giving x
        // 424, 434 and 444. A single item stays on the centre.
        if (inZone > 1)
            pos.x += -5.0f * (float)(inZone - 1) + 10.0f * (float)screen.CountLastRunItemsInZoneBefore(e);
        sAddItem(pOut, entry.mSlot, pos, 0.6f);
    }
}

// Three rooms give 168 pixels. With a picture 560 wide, 12 rooms would ask for 672 and get 560; a
// negative count gives 0.
float ResultsBarFillWidth(int rooms, float pictureWidth)
{
    float width = (float)(rooms > 0 ? rooms : 0) * (float)RESULTS_ZONE_WIDTH;
    return width < pictureWidth ? width : pictureWidth;
}

// Items are drawn after the texts and so lie over them where they overlap. Each item holds a slot
// number, not a copy, so the slots must not change between layout and drawing.
static void sDrawLayout(const ResultsLayout& layout)
{
    for (int i = 0; i < layout.mNumTexts; i++)
        DrawStringFancy(layout.mTexts[i].mText, layout.mTexts[i].mRect, layout.mTexts[i].mpStyles);
    for (int i = 0; i < layout.mNumItems; i++)
    {
        const ResultsItem& item = layout.mItems[i];
        Transform2D placement;
        Transform2DFromPosRotScale(&placement, item.mPos, TRANSFORM2D_IDENTITY.rotation,
                                   Vec2{item.mScale, item.mScale});
        DrawGorbItem(&gPlayer->mSlots[item.mSlot], placement);
    }
}

void AdventureCompleteScreen::DrawRunResults()
{
    ResultsLayout layout;
    ResultsLayoutRun(&layout);
    sDrawLayout(layout);
}

void AdventureCompleteScreen::DrawSkipToGorbResults()
{
    ResultsLayout layout;
    ResultsLayoutSkipToGorb(*this, &layout);
    // The order is back to front: empty bar, filled part, label or lines, and last the layout with
    // its items on top.
    SpriteDraw(gTex_gohome_result_bar_back, RESULTS_BAR.x, RESULTS_BAR.y);
    float fill = ResultsBarFillWidth(layout.mBarRooms, TextureGetSize(gTex_gohome_result_bar_front).x);
    if (fill > 0.0f)
        SpriteDrawSubRect(gTex_gohome_result_bar_front, RESULTS_BAR.x, RESULTS_BAR.y,
                          RectF{0.0f, 0.0f, fill, RESULTS_BAR_HEIGHT});
    if (layout.mBossBattle)
        DrawString("Boss Battle!", 512.0f, 214.0f, gFnt_font_manatee18, RESULTS_WHITE, RESULTS_ALIGN_CENTRE);
    else
    {
        // Starts at 1 because only the borders between zones get a line: nine of them, from x 292
        // to x 740.
        for (int i = 1; i < RESULTS_NUM_ZONES; i++)
            SpriteDraw(gTex_gohome_result_room_line, RESULTS_BAR.x + (float)(RESULTS_ZONE_WIDTH * i),
                       RESULTS_ZONE_LINE_Y);
    }
    sDrawLayout(layout);
}

// Does not look at mVisible, so the caller decides when the panel is drawn. The band goes first
// because the title and the body are painted over it.
void AdventureCompleteScreen::AdventureCompleteScreenDraw()
{
    SpriteFillRect(RectF{0.0f, 36.0f, gBoard->mWidth, 276.0f}, RESULTS_BAND_COLOR);
    DrawStringScaled("ADVENTURE COMPLETE!", 512.0f, 48.0f, gFnt_font_manatee36, RESULTS_TITLE_COLOR,
                     RESULTS_ALIGN_TOP_CENTRE, 0.8f);
    if (gBoard->mSkipToGorbRun)
        DrawSkipToGorbResults();
    else
        DrawRunResults();
    mContinueButton.Draw();
}
