// The developer pick list of the title screen: a test encounter for run type 7, or a test mode,
// chosen by a double click, Space or Enter. Choosing leaves the title screen through the game
// application's requested scene mode.
#pragma once

#include <cstdint>

struct InputData;

constexpr int PICK_MODE_ENCOUNTERS = 0;
constexpr int PICK_MODE_TEST_MODES = 1;
constexpr int PICK_TEST_MODE_COUNT = 3;
constexpr int PICK_ROW_NONE = -1;
constexpr int PICK_DOUBLE_CLICK_STEPS = 500;
constexpr int PICK_ENCOUNTER_SCENE_MODE = 5;      // a run of the chosen test encounter

struct PickEncounterScreen
{
    bool mVisible;
    int32_t mStepCount;           // updates since it opened
    int32_t mDoubleClickTimer;    // steps in which a second click on the selected row chooses it
    bool mHover;
    int32_t mHoverRow;
    bool mMode;                   // PICK_MODE_*
    int32_t mSelected;
};

void PickEncounterScreenOpen(PickEncounterScreen& screen, int mode);
void PickEncounterScreenClose(PickEncounterScreen& screen);
int PickEncounterScreenNumItems(const PickEncounterScreen& screen);
const char* PickEncounterScreenItemName(const PickEncounterScreen& screen, int row);
// In the encounter mode the game settings keep the row for run type 7 (not saved).
void PickEncounterSelectIndex(PickEncounterScreen& screen, int row);
int PickEncounterScreenHitTest(const PickEncounterScreen& screen, float x, float y);   // or PICK_ROW_NONE
void PickEncounterScreenClick(PickEncounterScreen& screen, float x, float y);
void PickEncounterScreenChoose(PickEncounterScreen& screen);
void PickEncounterScreenUpdate(PickEncounterScreen& screen);   // once per step while open
void PickEncounterScreenDraw(const PickEncounterScreen& screen);   // nothing while closed
bool PickEncounterScreenHandleInput(PickEncounterScreen& screen, const InputData& event);
