#include "core/XLog.h"

#include "app/AppInterface.h"
#include "core/XPlatform.h"
#include "support/ChildCheck.h"
#include "support/DebugOutputCapture.h"
#include "support/ScratchFolder.h"
#include "support/SmallDisk.h"

#include "WinSignal.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

std::string FormatNewline(int size, const char* format, ...) XPRINTF_FORMAT(2, 3);

std::string FormatNewline(int size, const char* format, ...)
{
    std::string buffer((size_t)size, '\xCC');
    va_list args;
    va_start(args, format);
    XVsnprintfNewline(buffer.data(), size, format, args);
    va_end(args);
    return std::string(buffer.c_str());
}

struct NewlineCase
{
    const char* mLabel;
    std::string mText;
    std::string mExpected;
};

TEST(XLog, NewlineRuleAtTheBufferEdge)
{
    const std::string a1022(1022, 'a');
    const std::string a1023(1023, 'a');
    const NewlineCase cases[] = {
        {"1022 characters get a newline appended", a1022, a1022 + "\n"},
        {"1023 characters lose the last one to the newline", a1023, std::string(1022, 'a') + "\n"},
        {"a text cut at the buffer ends in a newline", std::string(5000, 'b'), std::string(1022, 'b') + "\n"},
        {"an ending newline is kept, not doubled", "line\n", "line\n"},
        {"an empty text becomes one newline", "", "\n"},
        {"a plain text gets its newline", "slow frame 81 ms", "slow frame 81 ms\n"},
    };
    for (const NewlineCase& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        DebugOutputCapture capture;
        XDebugPrintf("%s", c.mText.c_str());
        EXPECT_EQ(capture.Text(), c.mExpected);
        EXPECT_EQ(FormatNewline(XLOG_MESSAGE_SIZE, "%s", c.mText.c_str()), c.mExpected);
    }
}

TEST(XLog, NewlineRuleInSmallBuffers)
{
    EXPECT_EQ(FormatNewline(8, "%s", "1234567"), "123456\n");
    EXPECT_EQ(FormatNewline(8, "%s", "123456"), "123456\n");
    EXPECT_EQ(FormatNewline(2, "%s", "xyz"), "\n");
    EXPECT_EQ(FormatNewline(1, "%s", "xyz"), "");
}

TEST(XLog, FormattingIsClampedToTheBuffer)
{
    char buffer[4];
    EXPECT_EQ(XSnprintf(buffer, sizeof(buffer), "%s", "abcdef"), 3);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(XSnprintf(buffer, sizeof(buffer), "%d", 42), 2);
    EXPECT_STREQ(buffer, "42");
}

TEST(XLog, FormattingErrorGivesAnEmptyText)
{
    // In the C locale a wide character above 0xFF cannot be converted: the library reports an error.
    const wchar_t unconvertible[] = {0x263A, 0};
    char buffer[16] = "untouched";
    EXPECT_EQ(XSnprintf(buffer, sizeof(buffer), "%ls", unconvertible), 0);
    EXPECT_STREQ(buffer, "");
}

TEST(XLog, LogFileIsAbsoluteAndAppendsEachMessage)
{
    // Compiling mode: the log sits in the working folder, and stays there when the folder moves.
    ScratchFolder folder("log");
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    ASSERT_TRUE(gCompilingMode);
    XLogInitForApp();
    std::filesystem::current_path(previous);

    EXPECT_EQ(std::string(XLogGetPath()), folder.File("log.txt"));
    XLogPrintf("first %d", 1);
    XLogWrite("raw");
    XDebugLogPrintf("second");
    EXPECT_EQ(folder.Read("log.txt"), "first 1\nrawsecond\n");
}

TEST(XLog, LogOutsideCompilingModeCreatesTheSaveFolder)
{
    // The save folder is asked for once per process: use the name the platform tests expect.
    AppInterface app;
    app.mAppName = "SaveTest";
    AppSetInterface(&app);
    gCompilingMode = false;
    XLogInitForApp();
    gCompilingMode = true;
    AppSetInterface(nullptr);

    std::string path = XLogGetPath();
    std::string dataHome = getenv("XDG_DATA_HOME");
    EXPECT_EQ(path.rfind(dataHome + "/Brindlecove/", 0), 0u) << path;
    EXPECT_EQ(path.substr(path.size() - 8), "/log.txt");
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(path).parent_path()));
    XLogPrintf("kept");
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "kept\n");
}

// The rest of the disk taken, a kilobyte at a time until no more goes.
bool FillDisk(const std::string& path)
{
    std::ofstream filler(path, std::ios::binary);
    const std::string kilobyte(1024, 'f');
    for (int i = 0; i < 4096 && filler.write(kilobyte.data(), (std::streamsize)kilobyte.size()).flush(); i++)
    {
    }
    return true;
}

// A log that cannot be opened or written says so on the debugger output, naming the file and the
// system's reason, once for each reason in a run: every later line of a long run (a pack's, a
// tool's) fails the same way and would repeat it. The failure may pass, so the log stays on and
// the next line tries again; a reason met later is said in its turn. Each runs in a child, as the
// size limit, another user or a small disk must not reach the test program; the child takes the
// limit as the program does from its start.
TEST(XLog, ALogThatFailsNamesItselfAndEachReasonOnce)
{
    ScratchFolder folder("nolog");
    const std::string log = folder.File("log.txt");
    auto reason = [](const std::string& path, const char* doing, const char* why) {
        return "Can't " + std::string(doing) + " the log file '" + path + "': " + why + "\n";
    };
    auto limitFileSize = [] {
        struct rlimit limit = {0, RLIM_INFINITY};
        PlatformTakeFileSizeLimitAsFailure();
        return setrlimit(RLIMIT_FSIZE, &limit) == 0;
    };
    typedef std::function<ChildCheckResult(const std::function<bool()>&)> Runner;
    const Runner asItself = [](const std::function<bool()>& check) {
        return ChildCheckRun([] { return true; }, check);
    };
    const Runner asAnotherUser = [&](const std::function<bool()>& check) {
        return ChildCheckRunUnprivileged(folder.Path(), check);
    };
    const Runner onAFullDisk = [&](const std::function<bool()>& check) {
        return SmallDiskRun(folder.Path() / "disk", 64, check);
    };
    struct Case
    {
        const char* mLabel;
        Runner mRun;
        std::string mPath;
        std::function<bool()> mMake;         // what lies at the path, made before the child starts
        std::function<bool()> mPrepare;      // in the child
        std::function<bool()> mThen;         // in the child, between the first lines and the last
        std::string mSaid;
    };
    const auto nothing = [] { return true; };
    const Case cases[] = {
        {"in a folder that is missing", asItself, folder.File("missing/log.txt"), nothing, nothing, nullptr,
         reason(folder.File("missing/log.txt"), "open", "No such file or directory")},
        {"in a folder that is a file", asItself, folder.File("file/log.txt"),
         [&] { return std::ofstream(folder.File("file")).good(); }, nothing, nullptr,
         reason(folder.File("file/log.txt"), "open", "Not a directory")},
        {"a loop of links", asItself, log, [&] { return symlink(log.c_str(), log.c_str()) == 0; }, nothing, nullptr,
         reason(log, "open", "Too many levels of symbolic links")},
        {"a file this user may not write", asAnotherUser, log,
         [&] { return std::ofstream(log).good() && chmod(log.c_str(), 0444) == 0; }, nothing, nullptr,
         reason(log, "open", "Permission denied")},
        {"a write past the size this process may write", asItself, log, nothing, limitFileSize, nullptr,
         reason(log, "write", "File too large")},
        {"a full disk", onAFullDisk, folder.File("disk/log.txt"), nothing,
         [&] { return FillDisk(folder.File("disk/filler.bin")); }, nullptr,
         reason(folder.File("disk/log.txt"), "write", "No space left on device")},
        {"a missing folder, then a write past the size limit", asItself, folder.File("later/log.txt"), nothing,
         nothing, [&] { return mkdir(folder.File("later").c_str(), 0755) == 0 && limitFileSize(); },
         reason(folder.File("later/log.txt"), "open", "No such file or directory") +
             reason(folder.File("later/log.txt"), "write", "File too large")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        std::filesystem::remove(log);
        ASSERT_TRUE(c.mMake());
        ChildCheckResult result = c.mRun([&] {
            DebugOutputCapture output;
            bool ready = c.mPrepare() && XLogInitForCopy(c.mPath.c_str());
            bool written = XLogWrite("lost\n");
            XLogPrintf("again");
            ready = ready && (c.mThen == nullptr || c.mThen());
            written = XLogWrite("lost\n") || written;
            XLogPrintf("and again");
            bool on = XLogGetPath()[0] != 0;
            fprintf(stderr, "ready %d, written %d, the log on %d; said: %s", ready, written, on, output.Text().c_str());
            return ready && !written && on && output.Text() == c.mSaid;
        });
        if (result == CHILD_CHECK_UNAVAILABLE)
        {
            fprintf(stderr, "%s: left out, as this machine cannot run it\n", c.mLabel);
            continue;
        }
        EXPECT_EQ(result, CHILD_CHECK_PASSED);
    }
}

// A log path that names no regular file is given up at the first message, said once on standard
// error (the debugger output), and nothing waits on it: not the sinks, not the crash report's
// writer, whether or not anyone reads the pipe. The checks run in a child that a wait on the pipe
// would see ended.
TEST(XLog, ALogThatIsNoRegularFileIsLeftAtOnceAndSaidOnce)
{
    ScratchFolder folder("pipelog");
    std::string path = folder.File("log.txt");
    int reader = -1;
    struct Case
    {
        const char* mLabel;
        std::function<bool()> mMake;
    } cases[] = {
        {"a named pipe nobody reads", [&] { return mkfifo(path.c_str(), 0600) == 0; }},
        {"a named pipe another opening reads", [&] {
             reader = mkfifo(path.c_str(), 0600) == 0 ? open(path.c_str(), O_RDONLY | O_NONBLOCK) : -1;
             return reader >= 0;
         }},
        {"a link to a device", [&] { return symlink("/dev/null", path.c_str()) == 0; }},
        {"a folder", [&] { return mkdir(path.c_str(), 0755) == 0; }},
    };
    const std::string line = "'" + path + "' is not a regular file; the program goes on without a log file\n";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        std::filesystem::remove(path);
        ASSERT_TRUE(c.mMake());
        ChildCheckResult result = ChildCheckRun([] { return true; }, [&] {
            DebugOutputCapture output;
            XLogInitForCopy(path.c_str());
            XLogWriteSignalSafe("Unhandled Exception\n");
            bool first = XLogWrite("first\n");
            XLogPrintf("second");
            XDebugLogPrintf("third");
            bool off = XLogGetPath()[0] == 0;
            fprintf(stderr, "first written %d, the log off %d; said: %s", first, off, output.Text().c_str());
            return !first && off && output.Text() == line + "third\n";
        });
        EXPECT_EQ(result, CHILD_CHECK_PASSED);
        if (reader >= 0)
        {
            char byte;
            EXPECT_LE(read(reader, &byte, 1), 0) << "a byte went into the pipe";
            close(reader);
            reader = -1;
        }
    }
}

} // namespace
