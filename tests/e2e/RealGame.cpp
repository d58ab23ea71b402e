#include "RealGame.h"

#include "support/TestShell.h"

#include "code/GameApp.h"

#include <cstdlib>

namespace fs = std::filesystem;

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

void RealGameTest::Click(Vec2 point)
{
    EXPECT_TRUE(TestShellClick((int)point.x, (int)point.y));
    Frame();
}
