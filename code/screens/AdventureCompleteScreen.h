// The results screen shown over the scene when a run ends: the candy won or lost and the treasure
// found, or a skip-to-treasure run's progress bar with its items by zone. "Continue", Space,
// Enter or Esc close it and open the hub.
#pragma once

#include "app/UIButton.h"
#include "math/Rect.h"
#include "math/Vector.h"

#include <cstdint>

struct FancyStyle;
struct InputData;

constexpr int RESULTS_ZONE_WIDTH = 56;          // bar pixels per room moved on
constexpr int RESULTS_NUM_ZONES = 10;
constexpr int RESULTS_MAX_TEXTS = 4;
// The run body lists the backpack (128), the bench (8) and the new-kid slot.
constexpr int RESULTS_MAX_ITEMS = 137;

struct ResultsText
{
    char mText[48];
    RectF mRect;
    const FancyStyle* mpStyles;
};

struct ResultsItem
{
    int32_t mSlot;              // in the player's mSlots
    Vec2 mPos;
    float mScale;
};

// What a body draws, worked out apart from the drawing.
struct ResultsLayout
{
    int32_t mNumTexts;
    ResultsText mTexts[RESULTS_MAX_TEXTS];
    int32_t mNumItems;
    ResultsItem mItems[RESULTS_MAX_ITEMS];
    int32_t mBarRooms;          // skip-to-treasure body: rooms moved on, 0 or more
    bool mBossBattle;           // skip-to-treasure body: "Boss Battle!" instead of the zone lines
};

struct AdventureCompleteScreen
{
    AdventureCompleteScreen();
    ~AdventureCompleteScreen();

    void AdventureCompleteScreenInit();
    void AdventureCompleteScreenShow();
    void AdventureCompleteScreenUpdate();
    bool AdventureCompleteScreenHandleInput(const InputData& event);
    void AdventureCompleteScreenClose();            // a second close does nothing
    void AdventureCompleteScreenDraw();
    void DrawRunResults();
    void DrawSkipToGorbResults();

    // Over the player's last-run list, bounded by its 20 entries.
    int CountLastRunItemsInZone(int zone);
    int CountLastRunItemsInZoneBefore(int entry);

    int32_t mVisible = 0;
    UIButton mContinueButton;
    int32_t mVariant = 0;                           // 0..4, drawn when shown; nothing reads it
    int32_t mFrame = 0;                             // steps since shown
};

// The bodies of the current Board and player.
void ResultsLayoutRun(ResultsLayout* pOut);
void ResultsLayoutSkipToGorb(AdventureCompleteScreen& screen, ResultsLayout* pOut);
// Pixels of the bar's front shown for the rooms: never beyond the picture's width.
float ResultsBarFillWidth(int rooms, float pictureWidth);
