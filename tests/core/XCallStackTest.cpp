#include "core/XCallStack.h"

#include "core/XLog.h"
#include "support/ChildCheck.h"
#include "support/DebugOutputCapture.h"
#include "support/ScratchFolder.h"

#include "DbgHelp.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <dlfcn.h>
#include <link.h>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

extern "C" void _start();   // the program's entry, from the C runtime's start file: no line table

namespace
{

const int kHandedFrameTargetLine = __LINE__ + 1;
__attribute__((noinline)) int HandedFrameTarget(int value) { return value * 7 + 1; }

// The copy of the program as the crash path starts it, run in this process on a log of the test's.
class XCallStackHandedTest : public testing::Test
{
protected:
    void SetUp() override { PlatformNoteModules(); }

    // A frame as the crash path hands it: the module's file and the hexadecimal offset within it.
    static std::vector<std::string> Frame(const void* address)
    {
        DWORD64 offset = 0;
        const char* module = PlatformModuleOfAddress(address, &offset);
        EXPECT_NE(module, nullptr);
        char hex[20];
        snprintf(hex, sizeof(hex), "%llx", (unsigned long long)offset);
        return {module != nullptr ? module : "", hex};
    }

    int Run(std::vector<std::string> frames) const
    {
        frames.insert(frames.begin(), mFolder.File("log.txt"));
        std::vector<const char*> arguments;
        for (const std::string& argument : frames)
            arguments.push_back(argument.c_str());
        return XCallStackLogHandedFrames((int)arguments.size(), arguments.data());
    }

    std::string Log() const { return mFolder.Read("log.txt"); }

    ScratchFolder mFolder{"handed"};
};

TEST_F(XCallStackHandedTest, FramesOfTwoModulesAreNamedWithFileAndLine)
{
    std::vector<std::string> frames = Frame((const void*)&HandedFrameTarget);
    std::vector<std::string> library = Frame((const void*)&getpid);
    frames.insert(frames.end(), library.begin(), library.end());
    ASSERT_EQ(Run(frames), 0);

    std::string log = Log();
    std::string first = log.substr(0, log.find('\n'));
    std::string expected = "XCallStackTest.cpp(" + std::to_string(kHandedFrameTargetLine) + "): ";
    EXPECT_EQ(first.rfind("  ", 0), 0u) << log;
    EXPECT_NE(first.find(expected + "(anonymous namespace)::HandedFrameTarget(int)"), std::string::npos) << log;
    // The C library, placed beside the program, names its symbol (a line only with its debug files).
    std::string second = log.substr(first.size() + 1);
    EXPECT_TRUE(second.find("getpid\n") != std::string::npos || second == "  unknown file\n") << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
}

// A library loaded after the note (as the drivers are, once the window is up) is named from the
// next note on, at its offset from its load bias.
TEST_F(XCallStackHandedTest, ALibraryLoadedLaterIsKnownFromTheNextNote)
{
    void* library = dlopen("libanl.so.1", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    link_map* map = nullptr;
    ASSERT_EQ(dlinfo(library, RTLD_DI_LINKMAP, &map), 0);
    DWORD64 offset = 0;
    EXPECT_EQ(PlatformModuleOfAddress(map->l_ld, &offset), nullptr);
    PlatformNoteModules();
    const char* module = PlatformModuleOfAddress(map->l_ld, &offset);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(std::string(module), std::string(map->l_name));
    EXPECT_EQ(offset, (DWORD64)((uintptr_t)map->l_ld - map->l_addr));
    dlclose(library);
}

TEST_F(XCallStackHandedTest, FramesThatCannotBeNamedGetTheUnknownLines)
{
    ScratchFolder files("handed-files");
    std::ofstream(files.File("garbage.so")) << "not an ELF file at all";
    ASSERT_EQ(mkfifo(files.File("pipe").c_str(), 0600), 0);
    std::vector<std::string> entry = Frame((const void*)&_start);
    std::vector<std::string> program = Frame((const void*)&HandedFrameTarget);
    struct Case
    {
        const char* mLabel;
        std::vector<std::string> mFrame;
        std::string mLine;
    } cases[] = {
        {"symbol without a line", entry, "  unknown file\n"},
        {"address in no module", {"", "0"}, "  unknown symbol " + std::to_string(EINVAL) + "\n"},
        {"missing file", {files.File("missing.so"), "10"}, "  unknown symbol " + std::to_string(ENOENT) + "\n"},
        {"file that is no ELF", {files.File("garbage.so"), "10"}, "  unknown symbol " + std::to_string(ENOEXEC) + "\n"},
        {"folder", {files.Path().string(), "10"}, "  unknown symbol " + std::to_string(ENOEXEC) + "\n"},
        {"pipe, which would block the read", {files.File("pipe"), "10"}, "  unknown symbol " + std::to_string(ENOEXEC) + "\n"},
        {"offset at no symbol", {program[0], "0"}, "  unknown symbol " + std::to_string(EFAULT) + "\n"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mLabel);
        std::filesystem::remove(mFolder.File("log.txt"));
        // In a bounded child: an opening of the pipe would wait for a writer for ever.
        ChildCheckResult result = ChildCheckRun([] { return true; }, [&] { return Run(test.mFrame) == 0; });
        EXPECT_EQ(result, CHILD_CHECK_PASSED);
        EXPECT_EQ(Log(), test.mLine);
    }
}

// A copy whose lines do not reach the log says so, and the crashed process then writes its own.
TEST_F(XCallStackHandedTest, ALogThatCannotBeWrittenFailsTheCopy)
{
    std::vector<std::string> frame = Frame((const void*)&HandedFrameTarget);
    std::vector<const char*> arguments = {nullptr, frame[0].c_str(), frame[1].c_str()};
    const std::string inNoFolder = mFolder.File("missing/log.txt");
    arguments[0] = inNoFolder.c_str();
    DebugOutputCapture capture;
    EXPECT_EQ(XCallStackLogHandedFrames((int)arguments.size(), arguments.data()), 1);
    EXPECT_EQ(capture.Text(), "Can't open the log file '" + inNoFolder + "': No such file or directory\n");
}

// The copy's input comes from a command line anyone can type: what the crash path never hands is
// refused whole, and nothing reaches the log.
TEST_F(XCallStackHandedTest, MalformedHandingIsRefusedAndLogsNothing)
{
    std::vector<std::string> good = Frame((const void*)&HandedFrameTarget);
    std::vector<std::string> nine;
    for (int i = 0; i < 9; i++)
        nine.insert(nine.end(), good.begin(), good.end());
    struct Case
    {
        const char* mLabel;
        std::vector<std::string> mFrames;
    } cases[] = {
        {"module without an offset", {good[0]}},
        {"more than eight frames", nine},
        {"empty offset", {good[0], ""}},
        {"offset with a prefix", {good[0], "0x10"}},
        {"upper-case offset", {good[0], "1A"}},
        {"offset with a sign", {good[0], "-1"}},
        {"offset beyond any module", {good[0], "10000000000"}},
        {"offset of many digits", {good[0], "1000000000000000000000000000000"}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mLabel);
        DebugOutputCapture capture;
        EXPECT_EQ(Run(test.mFrames), 1);
        EXPECT_EQ(Log(), "");
        EXPECT_EQ(capture.Text(), "-crash_stack needs a log file and up to 8 pairs of a module file and a hexadecimal offset\n");
    }
    const char* noLog[] = {""};
    EXPECT_EQ(XCallStackLogHandedFrames(1, noLog), 1);
    EXPECT_EQ(XCallStackLogHandedFrames(0, nullptr), 1);
}

} // namespace
