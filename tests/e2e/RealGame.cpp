/*
 * Drives the real program through its window for the end-to-end tests and reads back what it
 * shows. SetUp copies the repository's content into a scratch folder and starts the program there,
 * and TearDown stops it and returns to the old folder. Clicks, keys and waits all advance the
 * program through Frame, which also counts the steps that RunUntil's limits are measured in. Taps
 * ask the Board's own hover for a point that reaches the object before clicking there. The free
 * functions compare pictures, search the debug output and look through the Board's objects, so
 * they need a running Board only where they read gBoard.
 */
#include "RealGame.h"

#include "support/KidButtonDriver.h"
#include "support/Shots.h"
#include "support/TestShell.h"

#include "code/Board.h"
#include "code/BoardHover.h"
#include "code/GameApp.h"
#include "code/Gorb.h"
#include "code/TestEncounters.h"
#include "code/objects/GameObject.h"
#include "code/objects/ItemPickups.h"
#include "math/Mat3.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace fs = std::filesystem;

// Where the title's pick list takes its clicks, in virtual pixels.
const Vec2 kPickMonsterButton = {910.0f, 400.0f};
constexpr float PICK_FIRST_ROW_MIDDLE = 109.0f;
constexpr float PICK_ROW_HEIGHT = 18.0f;

// The match is exact, case included. PickTestEncounter uses the index as the row number in the
// title's list.
int FindTestEncounter(const char* name)
{
    for (int index = 0; index < TEST_ENCOUNTER_COUNT; index++)
    {
        if (strcmp(gTestEncounters[index].name, name) == 0)
            return index;
    }
    return -1;
}

const fs::path& RepositoryFolder()
{
    // Each parent_path only cuts the last name off the text, so the data folder need not exist:
    // "/r/tests/e2e/data" gives "/r".
    static const fs::path kRepository = fs::path(TEST_DATA_DIR).parent_path().parent_path().parent_path();
    return kRepository;
}

std::string FailedLoads(const std::string& output, const std::vector<const char*>& prefixes)
{
    std::string failed;
    for (size_t at = output.find("Can't load asset"); at != std::string::npos;
         at = output.find("Can't load asset", at + 1))
    {
        // On a last line without a newline, find gives npos, and substr cuts the huge length down
        // to what is left.
        std::string line = output.substr(at, output.find('\n', at) - at);
        for (const char* prefix : prefixes)
        {
            // The quote ties the prefix to the start of the quoted path, so "res" doesn't match in
            // the middle of one. A line that fits two prefixes is added twice.
            if (line.find(std::string("'") + prefix) != std::string::npos)
                failed += line + "\n";
        }
    }
    return failed;
}

// Both pictures must hold the whole rectangle, as nothing here checks the bounds. With alpha 92 a
// plain channel of 200 becomes 200 * 163 / 255 = 127, so 125 to 129 pass; one channel outside its
// range rules the pixel out.
int PixelsDimmedFrom(const std::vector<uint8_t>& dimmed, const std::vector<uint8_t>& plain, RectF r, int alpha)
{
    constexpr int kTolerance = 2;
    int count = 0;
    for (int y = (int)r.y0; y < (int)r.y1; y++)
    {
        for (int x = (int)r.x0; x < (int)r.x1; x++)
        {
            size_t at = ((size_t)y * 1024 + (size_t)x) * 3;
            bool dim = true;
            for (size_t c = 0; c < 3; c++)
                dim = dim && abs(dimmed[at + c] - plain[at + c] * (255 - alpha) / 255) <= kTolerance;
            count += dim ? 1 : 0;
        }
    }
    return count;
}

void ExpectDimmedFrom(const std::vector<uint8_t>& dimmed, const std::vector<uint8_t>& plain, const char* name, RectF r,
                      int alpha)
{
    SCOPED_TRACE(name);
    // A button of 150 by 60 has 9,000 pixels, of which 8,910 must be dimmed.
    int pixels = (int)(RectWidth(r) * RectHeight(r));
    EXPECT_GE(PixelsDimmedFrom(dimmed, plain, r, alpha), pixels * 99 / 100);
}

int CountLiveObjects(bool (*pick)(const GameObject* pObject))
{
    int count = 0;
    GameObject* pObject = nullptr;
    while (gBoard->IterateNextObject(&pObject))
        count += pick(pObject) ? 1 : 0;
    return count;
}

GameObject* FirstLiveObject(bool (*pick)(const GameObject* pObject))
{
    GameObject* pObject = nullptr;
    while (gBoard->IterateNextObject(&pObject))
    {
        if (pick(pObject))
            return pObject;
    }
    return nullptr;
}

bool IsLyingItem(const GameObject* pObject)
{
    return pObject->mObjectType == GO_GORB && pObject->mHeldInBoxId == DATAID_NULL &&
           (pObject->mState == GORB_STATE_LAUNCHED || pObject->mState == GORB_STATE_WAITING) &&
           pObject->IsClickable();
}

// A point of the object, inside the window, where the Board's hover finds it.
bool TapPointOf(const GameObject* pObject, Vec2* pPoint)
{
    // The exact rectangle first: the hover takes what holds the point there before the grown ones.
    RectF pick = pObject->mPickRect;
    // An object without a usable stored rectangle is asked for one instead.
    if (!RectIsNormalized(pick))
        pObject->GetPickRect(&pick);
    Mat3 toScreen;
    pObject->GetObjectToScreenMatrix(&toScreen);
    const RectF window = {0.0f, 0.0f, gGameApp->screenSize.x - 1.0f, gGameApp->screenSize.y - 1.0f};
    // The middle first, then towards the corners: a knight or a monster may stand over part of it.
    static constexpr Vec2 kFractions[] = {{0.5f, 0.5f}, {0.5f, 0.25f}, {0.5f, 0.75f}, {0.25f, 0.5f}, {0.75f, 0.5f},
                                          {0.25f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}};
    for (Vec2 f : kFractions)
    {
        Vec2 local = {pick.x0 + (pick.x1 - pick.x0) * f.x, pick.y0 + (pick.y1 - pick.y0) * f.y};
        Vec2 point = Mat3TransformPoint2D(toScreen, local);
        HoverTarget hover;
        // Finding some object isn't enough: one standing in front would take the click, so the
        // hover must name this very object.
        if (RectContains(window, point) && gBoard->UpdateHover(point, &hover) && hover.kind == HOVER_OBJECT &&
            hover.object == pObject)
        {
            *pPoint = point;
            return true;
        }
    }
    return false;
}

void RealGameTest::SetUp()
{
    if (getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs a display";
    for (const char* folder : {"res", "sys"})
        fs::copy(RepositoryFolder() / folder, mTree.Path() / folder, fs::copy_options::recursive);
    // Kept before the change of folder; it stays empty when the test is skipped, which tells
    // TearDown there is nothing to go back to.
    mPreviousFolder = fs::current_path();
    fs::current_path(mTree.Path());
    ASSERT_TRUE(TestShellStartApp(GameAppRegisterAppInterface, {"gorb"}));
}

void RealGameTest::TearDown()
{
    TestShellStop();
    if (!mPreviousFolder.empty())
        fs::current_path(mPreviousFolder);
}

void RealGameTest::Frame()
{
    TestShellRunSteps(mStepsPerFrame);
    mSteps += mStepsPerFrame;
}

// The condition is tested only after a frame, never before the first. Whole frames are run, so a
// limit of 100 with 30 steps a frame runs up to 120. An override of Frame must still advance
// mSteps, or this loop doesn't end.
bool RealGameTest::RunUntil(int maxSteps, const std::function<bool()>& done)
{
    for (int end = mSteps + maxSteps; mSteps < end;)
    {
        Frame();
        if (done())
            return true;
    }
    return false;
}

void RealGameTest::Idle(int steps)
{
    RunUntil(steps, [] { return false; });
}

std::vector<uint8_t> RealGameTest::ReadWindow()
{
    Idle(4 * mStepsPerFrame);
    std::vector<uint8_t> rgb;
    int width = 0, height = 0;
    EXPECT_TRUE(TestReadWindow(&rgb, &width, &height));
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
    // Callers index rows of 1,024 pixels, so a picture of another size is emptied for them to test
    // for.
    if (width != 1024 || height != 768)
        rgb.clear();
    return rgb;
}

void RealGameTest::Click(Vec2 point)
{
    EXPECT_TRUE(TestShellClick((int)point.x, (int)point.y));
    Frame();
}

void RealGameTest::PlayKidTurn(KidButtonDriver* pDriver)
{
    int slot = pDriver->Choose();
    // No button means no click and no frame either, so the caller has to advance the clock itself.
    if (slot < 0)
        return;
    pDriver->Record(slot);
    Click(KidButtonDriver::PointOf(slot));
}

void RealGameTest::Restart(std::vector<const char*> arguments)
{
    TestShellStop();
    ASSERT_TRUE(TestShellStartApp(GameAppRegisterAppInterface, arguments));
}

void RealGameTest::RunToTheTitle()
{
    ASSERT_TRUE(RunUntil(200, [] { return gGameApp->mode == GAME_MODE_TITLE; }));
}

void RealGameTest::Key(int character)
{
    // The key code is the upper-case letter and the character stays as given: 'k' sends 'K' and
    // 'k', while space and 13 are the same in both.
    TestShellPressKey(toupper(character), character);
    Frame();
}

void RealGameTest::PickTestEncounter(const char* name)
{
    Click(kPickMonsterButton);
    int index = FindTestEncounter(name);
    if (index < 0)
    {
        ADD_FAILURE() << "no test encounter " << name;
        // The failure is recorded without ending the test, so the first row stands in to keep the
        // index valid.
        index = 0;
    }
    // Index 3 lies at 109 + 18 * 3 = 163.
    Vec2 row = {512.0f, PICK_FIRST_ROW_MIDDLE + PICK_ROW_HEIGHT * (float)index};
    Click(row);
    Click(row);
    ASSERT_TRUE(RunUntil(200, [] { return gGameApp->mode == GAME_MODE_BOARD && gBoard != nullptr; }));
}

// True means only that the click was made, not that the object took it.
bool RealGameTest::TapObject(GameObject* pObject)
{
    Vec2 point;
    if (!TapPointOf(pObject, &point))
        return false;
    Click(point);
    return true;
}

bool RealGameTest::TapOneDrop()
{
    GameObject* pObject = nullptr;
    while (gBoard->IterateNextObject(&pObject))
    {
        if (!IsLyingItem(pObject))
            continue;
        // Copied before the tap, because the click runs a frame in which the object may go away.
        // The id then tells whether it is still there.
        GorbItem item = pObject->mItem;
        DataId id = GameObjectGetId(pObject);
        if (!TapObject(pObject))
            continue;
        const GameObject* pAfter = GameObjectTryToGet(id);
        // Nothing is counted here although the result is true, so a caller that repeats until
        // false needs a limit of its own.
        if (pAfter != nullptr && IsLyingItem(pAfter))
            return true;    // refused: it stays where it lies
        mTappedItems++;
        if (item.mGorbType == GORB_CANDY || item.mGorbType == GORB_DIAMOND)
            mTappedCandy += GorbGetCandyValue(&item);
        mTappedHearts += item.mGorbType == GORB_HEALING_HEARTS ? 1 : 0;
        // One tap a call: a frame has run since the walk over the objects began, so it isn't
        // continued.
        return true;
    }
    return false;
}
