#include "support/TestDisplay.h"

#include "support/ChildRun.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>
// X11 last: its macros (None, Bool, Status) would break the headers above.
#include <X11/Xlib.h>
#include <X11/Xatom.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

// Files through which this program and a second copy of it take turns.
const char kHandshakeVariable[] = "GORB_TEST_DISPLAY_HANDSHAKE";
const char kReadyFile[] = "ready";   // the copy holds its pointer and focus: its DISPLAY (or process)
const char kMovedFile[] = "moved";   // this program has taken its own (or read the copy's server)

// Bounds that only a hang outlasts.
constexpr auto kAwaitLimit = std::chrono::seconds(120);

bool AwaitPath(const fs::path& path)
{
    const auto end = std::chrono::steady_clock::now() + kAwaitLimit;
    while (!fs::exists(path))
    {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Written whole under its name, so the reader never sees it half written.
void WriteText(const fs::path& path, const std::string& text)
{
    fs::path partial = path.string() + ".partial";
    std::ofstream(partial) << text;
    fs::rename(partial, path);
}

// A window of the test's own connection, mapped and holding the keyboard focus, and the pointer
// put at a point of the screen.
class HeldWindow
{
public:
    HeldWindow() : mpDisplay(XOpenDisplay(nullptr)) {}
    ~HeldWindow()
    {
        if (mpDisplay != nullptr)
            XCloseDisplay(mpDisplay);
    }
    HeldWindow(const HeldWindow&) = delete;
    HeldWindow& operator=(const HeldWindow&) = delete;

    bool Hold(int x, int y)
    {
        if (mpDisplay == nullptr)
            return false;
        Window root = DefaultRootWindow(mpDisplay);
        mWindow = XCreateSimpleWindow(mpDisplay, root, 0, 0, 400, 300, 0, 0, 0);
        XSelectInput(mpDisplay, mWindow, StructureNotifyMask);
        XMapWindow(mpDisplay, mWindow);
        if (!AwaitMapped())
            return false;
        XSetInputFocus(mpDisplay, mWindow, RevertToParent, CurrentTime);
        XWarpPointer(mpDisplay, 0, root, 0, 0, 0, 0, x, y);
        XSync(mpDisplay, False);
        return Holds(x, y);
    }

    // The focus still on the window and the pointer still at the point.
    bool Holds(int x, int y)
    {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(mpDisplay, &focus, &revert);
        Window rootBack = 0;
        Window child = 0;
        int rootX = -1;
        int rootY = -1;
        int windowX = 0;
        int windowY = 0;
        unsigned int buttons = 0;
        XQueryPointer(mpDisplay, DefaultRootWindow(mpDisplay), &rootBack, &child, &rootX, &rootY, &windowX, &windowY,
                      &buttons);
        return focus == mWindow && rootX == x && rootY == y;
    }

private:
    bool AwaitMapped()
    {
        const auto end = std::chrono::steady_clock::now() + kAwaitLimit;
        XEvent event;
        while (!XCheckTypedWindowEvent(mpDisplay, mWindow, MapNotify, &event))
        {
            if (std::chrono::steady_clock::now() >= end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    Display* mpDisplay;
    Window mWindow = 0;
};

constexpr int kCopyX = 100;
constexpr int kCopyY = 120;

// Run by the tests below in a second copy of this program, which starts a display of its own too.
// It takes its pointer and focus, says which display it is on, and waits for the first copy to
// move its own; ending then, it finds its own where it left them.
TEST(TestDisplay, DISABLED_HoldsItsPointerAndFocus)
{
    const char* pFolder = getenv(kHandshakeVariable);
    ASSERT_NE(pFolder, nullptr);
    HeldWindow held;
    ASSERT_TRUE(held.Hold(kCopyX, kCopyY));
    WriteText(fs::path(pFolder) / kReadyFile, getenv("DISPLAY"));
    ASSERT_TRUE(AwaitPath(fs::path(pFolder) / kMovedFile));
    EXPECT_TRUE(held.Holds(kCopyX, kCopyY)) << "another program moved the pointer or took the focus";
}

// As above, then dies at once when told: no exit code, no clean-up of its own.
TEST(TestDisplay, DISABLED_HoldsItsPointerAndDies)
{
    const char* pFolder = getenv(kHandshakeVariable);
    ASSERT_NE(pFolder, nullptr);
    HeldWindow held;
    ASSERT_TRUE(held.Hold(kCopyX, kCopyY));
    WriteText(fs::path(pFolder) / kReadyFile, std::to_string(getpid()));
    ASSERT_TRUE(AwaitPath(fs::path(pFolder) / kMovedFile));
    raise(SIGKILL);
}

// A second copy of this program running the test named, taking turns through the folder.
ChildProgram CopyRunning(const char* test, const ScratchFolder& folder)
{
    ChildProgram program;
    program.mArguments = {"/proc/self/exe", "--gtest_also_run_disabled_tests",
                          std::string("--gtest_filter=TestDisplay.") + test};
    program.mEnvironment = {std::string(kHandshakeVariable) + "=" + folder.Path().string()};
    return program;
}

// The X server a program started: its child running Xvfb; 0 when there is none.
pid_t ServerOf(pid_t program)
{
    for (const auto& entry : fs::directory_iterator("/proc"))
    {
        // "pid (comm) state ppid ..."
        std::string stat = ReadText(entry.path() / "stat");
        size_t close = stat.rfind(')');
        if (close == std::string::npos || stat.find("(Xvfb)") == std::string::npos)
            continue;
        if (atoi(stat.c_str() + close + 4) == program)
            return (pid_t)atoi(stat.c_str());
    }
    return 0;
}

// Gone, or ended and waiting to be reaped by whoever took it over.
bool ProcessEnded(pid_t process)
{
    std::string status = ReadText("/proc/" + std::to_string(process) + "/stat");
    size_t close = status.rfind(')');
    return close == std::string::npos || status.compare(close, 4, ") Z ") == 0;
}

bool AwaitEnd(pid_t process)
{
    const auto end = std::chrono::steady_clock::now() + kAwaitLimit;
    while (!ProcessEnded(process))
    {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Two display programs side by side, as the test run has them: each has a display of its own, and
// one moving its pointer and taking the focus leaves the other's where they were.
TEST(TestDisplay, ProgramsSideBySideKeepTheirOwnPointerAndFocus)
{
    ASSERT_NE(getenv("DISPLAY"), nullptr) << "a display test program starts a display of its own";
    ScratchFolder folder("display");
    ChildBeside copy(CopyRunning("DISABLED_HoldsItsPointerAndFocus", folder));
    ASSERT_TRUE(copy.Started());
    ASSERT_TRUE(AwaitPath(folder.Path() / kReadyFile)) << "the copy never held its pointer";
    EXPECT_NE(ReadText(folder.Path() / kReadyFile), getenv("DISPLAY"));

    HeldWindow mine;
    ASSERT_TRUE(mine.Hold(kCopyX + 400, kCopyY + 300));
    WriteText(folder.Path() / kMovedFile, "");
    ChildEnd end = copy.Wait();
    EXPECT_TRUE(end.mInTime && WIFEXITED(end.mStatus) && WEXITSTATUS(end.mStatus) == 0)
        << "the copy found its pointer or focus moved";
    EXPECT_TRUE(mine.Holds(kCopyX + 400, kCopyY + 300));
}

// A program killed outright leaves no server behind.
TEST(TestDisplay, TheServerEndsWithAProgramThatDies)
{
    ScratchFolder folder("display");
    ChildBeside copy(CopyRunning("DISABLED_HoldsItsPointerAndDies", folder));
    ASSERT_TRUE(copy.Started());
    ASSERT_TRUE(AwaitPath(folder.Path() / kReadyFile)) << "the copy never held its pointer";
    pid_t program = (pid_t)atoi(ReadText(folder.Path() / kReadyFile).c_str());
    // Dying, it cannot remove its save folder (tests/support/TestMain.cpp names it).
    struct SaveFolderRemover
    {
        fs::path mFolder;
        ~SaveFolderRemover()
        {
            std::error_code ignored;
            fs::remove_all(mFolder, ignored);
        }
    } saveFolder{fs::temp_directory_path() / ("gorb-test-" + std::to_string(program))};
    pid_t server = ServerOf(program);
    ASSERT_GT(server, 0);
    WriteText(folder.Path() / kMovedFile, "");
    // Before the copy is waited for: that kills its whole process group, the server with it.
    EXPECT_TRUE(AwaitEnd(server)) << "the server outlived its program";
    ChildEnd end = copy.Wait();
    EXPECT_TRUE(end.mInTime && WIFSIGNALED(end.mStatus) && WTERMSIG(end.mStatus) == SIGKILL);
}

// Run by the next test in a second copy of this program, whose display no other client holds: a
// mark set on the root window by one client is there for each next one, each the only client in
// its turn. A server that reset when its last client left would have dropped the mark, and would
// turn away a client connecting meanwhile (the game just after a test's probe of the display).
TEST(TestDisplay, DISABLED_KeepsAMarkWhenItsLastClientLeaves)
{
    Display* pDisplay = XOpenDisplay(nullptr);
    ASSERT_NE(pDisplay, nullptr);
    Atom mark = XInternAtom(pDisplay, "GORB_MARK", False);
    const unsigned char kept[] = "kept";
    XChangeProperty(pDisplay, DefaultRootWindow(pDisplay), mark, XA_STRING, 8, PropModeReplace, kept, 4);
    XSync(pDisplay, False);
    XCloseDisplay(pDisplay);
    // Each turn's client leaves last again, so a resetting server meets one turn after its reset.
    for (int turn = 0; turn < 10; turn++)
    {
        SCOPED_TRACE(turn);
        pDisplay = XOpenDisplay(nullptr);
        ASSERT_NE(pDisplay, nullptr) << "the display turned a client away";
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* pValue = nullptr;
        bool read = XGetWindowProperty(pDisplay, DefaultRootWindow(pDisplay), XInternAtom(pDisplay, "GORB_MARK", True),
                                       0, 16, False, XA_STRING, &type, &format, &items, &after, &pValue) == Success;
        std::string value = read && pValue != nullptr ? std::string((const char*)pValue, items) : "";
        if (pValue != nullptr)
            XFree(pValue);
        XCloseDisplay(pDisplay);
        ASSERT_EQ(value, "kept") << "the display reset when its last client left";
    }
}

TEST(TestDisplay, TheDisplayStaysAsItIsWhenItsLastClientLeaves)
{
    ScratchFolder folder("display");
    ChildBeside copy(CopyRunning("DISABLED_KeepsAMarkWhenItsLastClientLeaves", folder));
    ASSERT_TRUE(copy.Started());
    ChildEnd end = copy.Wait();
    EXPECT_TRUE(end.mInTime && WIFEXITED(end.mStatus) && WEXITSTATUS(end.mStatus) == 0)
        << "the copy's display dropped its mark or turned a client away (its output above says which)";
}

// Where the server cannot be had, the program runs no test on a display it was handed: it stops,
// naming the server and its package.
TEST(TestDisplay, WithoutTheServerTheProgramStopsSayingWhy)
{
    ScratchFolder folder("display");
    ChildProgram copy = CopyRunning("DISABLED_HoldsItsPointerAndFocus", folder);
    ChildProgramEnd end = ChildRunProgramIn(folder.Path(), copy.mArguments, {"PATH=" + folder.Path().string()});
    EXPECT_EQ(end.mExitCode, 1) << end.mOutput;
    EXPECT_NE(end.mOutput.find("the virtual display server (Xvfb, from the package xvfb) did not start"),
              std::string::npos)
        << end.mOutput;
    EXPECT_EQ(end.mOutput.find("[ RUN"), std::string::npos) << end.mOutput;
}

}   // namespace
