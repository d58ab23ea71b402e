// The whole program under the test display, played through its window on the test clock. Every
// library is real; the content is the repository's own, compiled on first use in a scratch copy.
#pragma once

#include "support/ScratchFolder.h"

#include "math/Rect.h"
#include "math/Vector.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class KidButtonDriver;
struct GameObject;

// The area has no data of its own: the repository is three levels above where it would be.
const std::filesystem::path& RepositoryFolder();
// The index of the developer's test encounter of that name; -1 when there is none.
int FindTestEncounter(const char* name);
// The debug output's "Can't load asset" lines for paths under one of the prefixes, one a line.
std::string FailedLoads(const std::string& output, const std::vector<const char*>& prefixes);

constexpr int GAME_DIALOG_DIM_ALPHA = 92;   // the game dialog's black over the screen
constexpr int HUB_FLIP_DIM_ALPHA = 192;     // the black behind a hub card that shows its back
constexpr int HUB_CHEST_DIM_ALPHA = 127;    // the black behind the hub's chest dialog

// Pixels of the rectangle (of pictures 1,024 pixels wide, rows of r, g, b from the top) whose
// every channel in dimmed is the channel in plain under black of that alpha.
int PixelsDimmedFrom(const std::vector<uint8_t>& dimmed, const std::vector<uint8_t>& plain, RectF r, int alpha);
// Expects all but 1 % of the named rectangle's pixels dimmed so (rounded corners may show what
// moves behind).
void ExpectDimmedFrom(const std::vector<uint8_t>& dimmed, const std::vector<uint8_t>& plain, const char* name, RectF r,
                      int alpha);

// The Board's live objects the pick holds for.
int CountLiveObjects(bool (*pick)(const GameObject* pObject));
GameObject* FirstLiveObject(bool (*pick)(const GameObject* pObject));   // null when none
// An item the player can tap where it lies or falls.
bool IsLyingItem(const GameObject* pObject);
// A point of the window where the Board's hover finds the object; false when none is free of what
// stands in front.
bool TapPointOf(const GameObject* pObject, Vec2* pPoint);

class RealGameTest : public testing::Test
{
protected:
    RealGameTest(const char* scratchTag, int stepsPerFrame) : mTree(scratchTag), mStepsPerFrame(stepsPerFrame) {}

    void SetUp() override;
    void TearDown() override;

    // One drawn frame after mStepsPerFrame steps.
    virtual void Frame();
    // Frames until done() holds after one, for at most maxSteps steps; whether it held.
    bool RunUntil(int maxSteps, const std::function<bool()>& done);
    void Idle(int steps);
    // A click through the window, taken at the next frame.
    void Click(Vec2 point);
    // Presses the button the driver picks, when it picks one.
    void PlayKidTurn(KidButtonDriver* pDriver);
    // The program started again in the same tree with these arguments (the program name first).
    void Restart(std::vector<const char*> arguments);
    // Frames until the title shows.
    void RunToTheTitle();
    // The window as the display shows it after a few more frames: rows of r, g, b from the top,
    // empty unless it has the game's size.
    std::vector<uint8_t> ReadWindow();
    // A typed key through the window, taken at the next frame.
    void Key(int character);
    // From the title: its "Pick Monster" list, the named encounter's row clicked twice, until its
    // run is on the Board.
    void PickTestEncounter(const char* name);
    // A click on the object at a point where the Board's hover finds it; false when none of its
    // points is free of what stands in front.
    bool TapObject(GameObject* pObject);
    // Taps one lying item, if one can be tapped; whether it did.
    bool TapOneDrop();

    ScratchFolder mTree;
    std::filesystem::path mPreviousFolder;
    int mSteps = 0;
    int mStepsPerFrame;
    // What the taps collected: items, the candy they carried, heart tokens among them.
    int mTappedItems = 0;
    int mTappedCandy = 0;
    int mTappedHearts = 0;
};
