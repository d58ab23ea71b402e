// The program as a user starts it, on the display, in a scratch copy of the game's content
// (compiling mode: the working folder holds its log, settings and profiles): a named pipe where one
// of those files should be never holds the start. It says one line naming the pipe and goes on as
// without the file, to its first title frame; so does one whose pack's path holds no regular file.
#include "support/ChildRun.h"
#include "support/NamedPipe.h"
#include "support/NotRegularFile.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// A stall would hold the start until this limit; a start takes seconds, some more on a busy machine.
constexpr int PROGRAM_START_LIMIT_SECONDS = 300;

int CountOf(const std::string& text, const std::string& line)
{
    int count = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + line.size()))
        count++;
    return count;
}

class ProgramStartTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs a display";
        const fs::path repository = fs::path(TEST_DATA_DIR).parent_path().parent_path().parent_path();
        for (const char* folder : {"res", "sys"})
            fs::copy(repository / folder, mTree.Path() / folder, fs::copy_options::recursive);
    }

    // The program started to its first title frame; its exit code and what it wrote.
    ChildProgramEnd StartToTheTitle()
    {
        return ChildRunProgramIn(mTree.Path(), {TEST_PROGRAM, "-quit_at_title"},
                                 {"XDG_DATA_HOME=" + (mTree.Path() / "data").string()}, PROGRAM_START_LIMIT_SECONDS);
    }

    // The player data a start leaves, so that each start finds none but what its case puts there.
    void RemovePlayerData()
    {
        for (const fs::directory_entry& entry : fs::directory_iterator(mTree.Path()))
        {
            std::string name = entry.path().filename().string();
            if (name != "res" && name != "sys" && name != "xbin")
                fs::remove_all(entry.path());
        }
    }

    ScratchFolder mTree{"programstart"};
};

TEST_F(ProgramStartTest, ANamedPipeAtAPlayerFileIsNamedAndTheStartGoesOn)
{
    const std::string logPath = (fs::canonical(mTree.Path()) / "log.txt").string();
    struct Case
    {
        const char* mLabel;
        const char* mPipe;
        std::string mLine;
        bool mLogged;
    } cases[] = {
        {"the settings", "gamesettings.xml", NamedPipeRefusal("gamesettings.xml"), true},
        {"a profile", "player0.sav", NamedPipeRefusal("player0.sav"), true},
        {"the log", "log.txt", "'" + logPath + "' is not a regular file; the program goes on without a log file\n",
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        RemovePlayerData();
        // A profile cut short, whose refusal is logged: every start writes to its log.
        std::ofstream(mTree.File("player5.sav")) << "cut";
        ASSERT_TRUE(NamedPipeMake(mTree.File(c.mPipe)));
        ChildProgramEnd end = StartToTheTitle();
        EXPECT_EQ(end.mExitCode, 0) << end.mOutput;
        EXPECT_EQ(CountOf(end.mOutput, c.mLine), 1) << end.mOutput;
        if (c.mLogged)
        {
            EXPECT_EQ(CountOf(mTree.Read("log.txt"), c.mLine), 1) << mTree.Read("log.txt");
        }
        EXPECT_TRUE(fs::is_fifo(mTree.Path() / c.mPipe)) << "the pipe stays as it was";
        // A new profile, under the number after every one the folder holds.
        EXPECT_TRUE(fs::is_regular_file(mTree.Path() / "player6.sav"));
    }
}

// What is no regular file at the pack's path is no pack: the start names it in one line and goes on
// in compiling mode with the working folder's player data, its profile read and its log written,
// and leaves the per-user folder alone.
TEST_F(ProgramStartTest, WhatIsNoRegularFileAtThePacksPathIsNamedAndThePlayerDataStaysInTheWorkingFolder)
{
    const std::string line = NamedPipeRefusal("Gorb.xpack");
    const fs::path pack = mTree.Path() / "Gorb.xpack";
    for (const NotRegularFileKind& kind : NotRegularFileKinds())
    {
        SCOPED_TRACE(kind.mLabel);
        RemovePlayerData();
        std::ofstream(mTree.File("player5.sav")) << "cut";
        ASSERT_TRUE(kind.mMake(pack.string()));
        const fs::file_type type = fs::symlink_status(pack).type();
        ChildProgramEnd end = StartToTheTitle();
        EXPECT_EQ(end.mExitCode, 0) << end.mOutput;
        EXPECT_EQ(CountOf(end.mOutput, line), 1) << end.mOutput;
        EXPECT_EQ(CountOf(mTree.Read("log.txt"), line), 1) << mTree.Read("log.txt");
        // The profile cut short was read there: refused, and a new one made under the number after it.
        EXPECT_EQ(mTree.Read("player5.sav"), "cut");
        EXPECT_TRUE(fs::is_regular_file(mTree.Path() / "player6.sav"));
        EXPECT_FALSE(fs::exists(mTree.Path() / "data")) << "the per-user folder was made";
        EXPECT_EQ(fs::symlink_status(pack).type(), type) << "what is at the pack's path stays as it was";
    }
}

} // namespace
