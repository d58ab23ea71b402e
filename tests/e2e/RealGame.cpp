#include "RealGame.h"

#include "support/KidButtonDriver.h"
#include "support/Shots.h"
#include "support/TestShell.h"

#include "code/Board.h"
#include "code/GameApp.h"
#include "code/TestEncounters.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace fs = std::filesystem;

// Where the title's pick list takes its clicks, in virtual pixels.
const Vec2 kPickMonsterButton = {910.0f, 400.0f};
constexpr float PICK_FIRST_ROW_MIDDLE = 109.0f;
constexpr float PICK_ROW_HEIGHT = 18.0f;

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
    static const fs::path kRepository = fs::path(TEST_DATA_DIR).parent_path().parent_path().parent_path();
    return kRepository;
}

std::string FailedLoads(const std::string& output, const std::vector<const char*>& prefixes)
{
    std::string failed;
    for (size_t at = output.find("Can't load asset"); at != std::string::npos;
         at = output.find("Can't load asset", at + 1))
    {
        std::string line = output.substr(at, output.find('\n', at) - at);
        for (const char* prefix : prefixes)
        {
            if (line.find(std::string("'") + prefix) != std::string::npos)
                failed += line + "\n";
        }
    }
    return failed;
}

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
    int pixels = (int)(RectWidth(r) * RectHeight(r));
    EXPECT_GE(PixelsDimmedFrom(dimmed, plain, r, alpha), pixels * 99 / 100);
}

void RealGameTest::SetUp()
{
    if (getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs a display";
    for (const char* folder : {"res", "sys"})
        fs::copy(RepositoryFolder() / folder, mTree.Path() / folder, fs::copy_options::recursive);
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
        index = 0;
    }
    Vec2 row = {512.0f, PICK_FIRST_ROW_MIDDLE + PICK_ROW_HEIGHT * (float)index};
    Click(row);
    Click(row);
    ASSERT_TRUE(RunUntil(200, [] { return gGameApp->mode == GAME_MODE_BOARD && gBoard != nullptr; }));
}
