#include "Windows/WindowsApp.h"

#include "app/App.h"
#include "app/GameState.h"
#include "app/Input.h"
#include "core/XPlatform.h"
#include "render/GraphicsInterface.h"
#include "support/ChildRun.h"
#include "support/ScratchFolder.h"
#include "support/TestShell.h"
#include "support/TestGraphics.h"

#include "WinMain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace
{

// A window without SDL carries no device: the recording back end takes the entry's place before
// the window is made.
class HeadlessApp : public RecordingApp
{
public:
    void UpcallInitForApp() override
    {
        gGraphicsInterface->GraphicsInterfaceDispose();
        mpGraphics = new TestGraphics();
        gGraphicsInterface = mpGraphics;
        RecordingApp::UpcallInitForApp();
    }

    TestGraphics* mpGraphics = nullptr;
};

// The whole shell on a window without SDL: the test feeds the window procedure itself.
class WindowsAppHeadless : public testing::Test
{
protected:
    void SetUp() override
    {
        PlatformSetHeadlessWindows(true);
        ASSERT_TRUE(TestShellStart(&mApp, {"gorb"}));
        mGraphics = mApp.mpGraphics;
        AppSetActive(true);
        AppUpdate();
        ASSERT_TRUE(GameIsInitialized());
    }

    void TearDown() override
    {
        TestShellStop();
        PlatformSetHeadlessWindows(false);
    }

    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam)
    {
        return GameWindowProc(gMainWindow, message, wParam, lParam);
    }

    // The events the application was offered by the next step.
    std::vector<InputData> TakeEvents()
    {
        mApp.mInputs.clear();
        TestAppRunSteps(1);
        return mApp.mInputs;
    }

    HeadlessApp mApp;
    TestGraphics* mGraphics = nullptr;
};

struct KeyCase
{
    const char* mLabel;
    std::vector<int> mKeysHeld;
    UINT mMessage;
    WPARAM mWParam;
    LPARAM mLParam;
    int mExpectedCount;
    int mExpectedType;
    int mExpectedModifiers;
};

TEST_F(WindowsAppHeadless, KeyMessagesBecomeOneEventPerRepeat)
{
    const KeyCase cases[] = {
        {"key-down", {}, WM_KEYDOWN, 'A', 1, 1, INPUT_KEY_DOWN, 0},
        {"repeat count 3 gives three events", {}, WM_KEYDOWN, 'A', 3, 3, INPUT_KEY_DOWN, 0},
        {"key already down is an autorepeat", {}, WM_KEYDOWN, 'A', 1 | KF_REPEAT_BIT, 1, INPUT_KEY_DOWN, 0x20},
        {"key-up never carries the repeat bit", {}, WM_KEYUP, 'A', 1 | KF_REPEAT_BIT | KF_UP_BIT, 1, INPUT_KEY_UP, 0},
        {"repeat count 0 posts nothing", {}, WM_KEYDOWN, 'A', 0, 0, INPUT_KEY_DOWN, 0},
        {"modifiers come from the key state", {VK_SHIFT, VK_CONTROL}, WM_KEYDOWN, 'S', 1, 1, INPUT_KEY_DOWN, 0x03},
        {"system key-down with Alt", {VK_MENU}, WM_SYSKEYDOWN, 'X', 1 | KF_ALTDOWN_BIT, 1, INPUT_KEY_DOWN, 0x04},
        {"system key-up", {}, WM_SYSKEYUP, VK_MENU, 1 | KF_REPEAT_BIT | KF_UP_BIT, 1, INPUT_KEY_UP, 0},
        {"character", {}, WM_CHAR, u'\u00E9', 1, 1, INPUT_CHAR, 0},
        {"system character", {VK_MENU}, WM_SYSCHAR, 'x', 1, 1, INPUT_CHAR, 0x04},
        {"Alt+Enter's carriage return is the window's", {VK_MENU}, WM_SYSCHAR, '\r', 1, 0, INPUT_CHAR, 0x04},
        {"so is Alt+Esc's escape", {VK_MENU}, WM_SYSCHAR, 0x1B, 1, 0, INPUT_CHAR, 0x04},
    };
    for (const KeyCase& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        for (int key : c.mKeysHeld)
            PlatformSetKeyDown(key, true);
        EXPECT_EQ(Send(c.mMessage, c.mWParam, c.mLParam), 0);
        for (int key : c.mKeysHeld)
            PlatformSetKeyDown(key, false);
        std::vector<InputData> events = TakeEvents();
        ASSERT_EQ((int)events.size(), c.mExpectedCount);
        for (const InputData& event : events)
        {
            EXPECT_EQ(event.mType, c.mExpectedType);
            EXPECT_EQ(event.mKey, (int)c.mWParam);
            EXPECT_EQ(event.mModifiers, c.mExpectedModifiers);
        }
    }
}

TEST_F(WindowsAppHeadless, ButtonMessagesBecomeTheirTypesAtVirtualPositions)
{
    const struct
    {
        UINT mMessage;
        int mType;
    } cases[] = {
        {WM_LBUTTONDOWN, INPUT_LBUTTON_DOWN}, {WM_LBUTTONUP, INPUT_LBUTTON_UP}, {WM_LBUTTONDBLCLK, INPUT_LBUTTON_DOWN},
        {WM_RBUTTONDOWN, INPUT_RBUTTON_DOWN}, {WM_RBUTTONUP, INPUT_RBUTTON_UP}, {WM_RBUTTONDBLCLK, INPUT_RBUTTON_DOWN},
        {WM_MBUTTONDOWN, INPUT_MBUTTON_DOWN}, {WM_MBUTTONUP, INPUT_MBUTTON_UP}, {WM_MBUTTONDBLCLK, INPUT_MBUTTON_DOWN},
    };
    // A client area twice the virtual screen halves every position.
    RECT outer = {0, 0, 2048, 1536};
    AdjustWindowRect(&outer, WS_OVERLAPPEDWINDOW, FALSE);
    MoveWindow(gMainWindow, 0, 0, outer.right - outer.left, outer.bottom - outer.top, FALSE);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mMessage);
        Send(c.mMessage, 0, MAKELPARAM(1000, 700));
        std::vector<InputData> events = TakeEvents();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].mType, c.mType);
        EXPECT_FLOAT_EQ(events[0].mPos.x, 500.0f);
        EXPECT_FLOAT_EQ(events[0].mPos.y, 350.0f);
    }
    POINT back = VirtualToWindowPoint(500.0f, 350.0f);
    EXPECT_EQ(back.x, 1000);
    EXPECT_EQ(back.y, 700);
}

TEST_F(WindowsAppHeadless, WheelCarriesTheSignedDelta)
{
    for (int delta : {120, -240})
    {
        SCOPED_TRACE(delta);
        Send(WM_MOUSEWHEEL, (WPARAM)(WORD)(short)delta << 16, MAKELPARAM(10, 20));
        std::vector<InputData> events = TakeEvents();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].mType, INPUT_WHEEL);
        EXPECT_EQ(events[0].mWheelDelta, delta);
        EXPECT_FLOAT_EQ(events[0].mPos.x, 10.0f);
    }
}

struct SizingCase
{
    const char* mLabel;
    WPARAM mEdge;
    int mProposedWidth;   // client pixels
    int mProposedHeight;
    int mExpectedWidth;
    int mExpectedHeight;
};

TEST_F(WindowsAppHeadless, SizingKeepsTheAspectAndSnapsNearTheDescribedSize)
{
    const SizingCase cases[] = {
        {"wide corner drag: the height drives", WMSZ_BOTTOMRIGHT, 1200, 800, 1067, 800},
        {"tall corner drag: the width drives", WMSZ_BOTTOMRIGHT, 900, 900, 900, 675},
        {"top-left corner", WMSZ_TOPLEFT, 900, 900, 900, 675},
        {"right edge: the width drives", WMSZ_RIGHT, 1600, 500, 1600, 1200},
        {"left edge", WMSZ_LEFT, 800, 100, 800, 600},
        {"bottom edge: the height drives", WMSZ_BOTTOM, 100, 600, 800, 600},
        {"top edge", WMSZ_TOP, 2000, 300, 400, 300},
        {"within 10 pixels snaps exactly", WMSZ_BOTTOMRIGHT, 1030, 780, 1024, 768},
        {"snap from below", WMSZ_RIGHT, 1015, 10, 1024, 768},
        {"10 pixels away keeps its size", WMSZ_RIGHT, 1034, 10, 1034, 776},
        {"an empty proposal stays empty", WMSZ_BOTTOMRIGHT, 500, 0, 0, 0},
    };
    RECT frame = {0, 0, 0, 0};
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    int frameWidth = frame.right - frame.left;
    int frameHeight = frame.bottom - frame.top;
    for (const SizingCase& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        const RECT start = {100, 50, 100 + c.mProposedWidth + frameWidth, 50 + c.mProposedHeight + frameHeight};
        RECT rect = start;
        EXPECT_EQ(Send(WM_SIZING, c.mEdge, (LPARAM)&rect), TRUE);
        EXPECT_EQ(rect.right - rect.left - frameWidth, c.mExpectedWidth);
        EXPECT_EQ(rect.bottom - rect.top - frameHeight, c.mExpectedHeight);
        bool movesLeft = c.mEdge == WMSZ_LEFT || c.mEdge == WMSZ_TOPLEFT || c.mEdge == WMSZ_BOTTOMLEFT;
        bool movesTop = c.mEdge == WMSZ_TOP || c.mEdge == WMSZ_TOPLEFT || c.mEdge == WMSZ_TOPRIGHT;
        EXPECT_EQ(movesLeft ? rect.right : rect.left, movesLeft ? start.right : start.left);
        EXPECT_EQ(movesTop ? rect.bottom : rect.top, movesTop ? start.bottom : start.top);
    }
}

TEST_F(WindowsAppHeadless, EmptyClientAreaMapsEveryPointToTheOrigin)
{
    ShowWindow(gMainWindow, SW_MINIMIZE);
    Vec2 point = WindowToVirtualPoint(300, 200);
    EXPECT_EQ(point.x, 0.0f);
    EXPECT_EQ(point.y, 0.0f);
    POINT back = VirtualToWindowPoint(300.0f, 200.0f);
    EXPECT_EQ(back.x, 0);
    EXPECT_EQ(back.y, 0);

    ShowWindow(gMainWindow, SW_RESTORE);
    EXPECT_FLOAT_EQ(WindowToVirtualPoint(300, 200).x, 300.0f);
}

TEST_F(WindowsAppHeadless, ActivationFollowsTheMessageAndGivesTheFocus)
{
    Send(WM_ACTIVATEAPP, 0, 0);
    EXPECT_FALSE(AppIsActive());
    EXPECT_EQ(mGraphics->mSetFocusCalls, 1);
    Send(WM_ACTIVATEAPP, 1, 0);
    EXPECT_TRUE(AppIsActive());
    EXPECT_EQ(mGraphics->mSetFocusCalls, 2);
}

TEST_F(WindowsAppHeadless, CloseEndsTheLoopAndShutsDown)
{
    PostMessageW(gMainWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(WindowsAppRunMessageLoop(), 0);
    EXPECT_EQ(gMainWindow, nullptr);
    EXPECT_EQ(gpAppData, nullptr);
}

TEST_F(WindowsAppHeadless, QuitClosesTheWindowOrPostsTheQuitWithoutOne)
{
    XQuitApp();
    EXPECT_EQ(gMainWindow, nullptr);
    MSG msg = {};
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, (UINT)WM_QUIT);
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    // Without a window the quit message is posted directly.
    XQuitApp();
    EXPECT_EQ(WindowsAppRunMessageLoop(), 0);
}

TEST_F(WindowsAppHeadless, AltF4ClosesTheWindowButF4AloneDoesNot)
{
    Send(WM_SYSKEYDOWN, VK_F4, 1);
    EXPECT_NE(gMainWindow, nullptr);
    Send(WM_SYSKEYDOWN, VK_F4, 1 | KF_ALTDOWN_BIT);
    EXPECT_EQ(gMainWindow, nullptr);
}

TEST_F(WindowsAppHeadless, LoopTranslatesKeysAndSamplesButtonsAsMessagesAreTaken)
{
    PostMessageW(gMainWindow, WM_KEYDOWN, VK_CONTROL, 1);
    PostMessageW(gMainWindow, WM_KEYDOWN, 'C', 1);
    PostMessageW(gMainWindow, WM_KEYUP, VK_CONTROL, 1 | KF_REPEAT_BIT | KF_UP_BIT);
    PostMessageW(gMainWindow, WM_KEYDOWN, VK_BACK, 1);
    PostMessageW(gMainWindow, WM_LBUTTONDOWN, 0, MAKELPARAM(4, 4));
    MSG msg = {};
    for (int i = 0; i < 7; i++)
        WindowsAppLoopStep(&msg);
    EXPECT_TRUE(InputIsMouseButtonDown(0));

    std::vector<InputData> events = TakeEvents();
    std::vector<std::pair<int, int>> seen;
    for (const InputData& event : events)
        seen.push_back({event.mType, event.mKey});
    const std::vector<std::pair<int, int>> expected = {
        {INPUT_KEY_DOWN, VK_CONTROL}, {INPUT_KEY_DOWN, 'C'}, {INPUT_CHAR, 3},           {INPUT_KEY_UP, VK_CONTROL},
        {INPUT_KEY_DOWN, VK_BACK},    {INPUT_CHAR, 8},       {INPUT_LBUTTON_DOWN, 0},
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(events[1].mModifiers, INPUT_MOD_CTRL);
    EXPECT_EQ(events[4].mModifiers, 0);
}

struct ArgumentCase
{
    const char* mLabel;
    std::vector<const char16_t*> mArguments;
    bool mExpected;
};

TEST(WindowsApp, CommandLineArgumentsMatchExactlyAfterTheProgramName)
{
    const ArgumentCase cases[] = {
        {"present", {u"gorb", u"x", u"-opengl"}, true},
        {"capitals differ", {u"gorb", u"-OPENGL"}, false},
        {"a longer argument differs", {u"gorb", u"-opengl2"}, false},
        {"the program name is not an argument", {u"-opengl"}, false},
    };
    for (const ArgumentCase& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        EXPECT_EQ(HasCommandLineArg((WCHAR**)c.mArguments.data(), (int)c.mArguments.size(), u"-opengl"), c.mExpected);
    }
    EXPECT_FALSE(HasCommandLineArg(nullptr, 3, u"-opengl"));
}

TEST(WindowsApp, BatchBuildThatFailsPrintsNoDoneAndExitsWithFailure)
{
    // An atlas maker file that cannot be read fails the batch (exit code 1).
    ScratchFolder tree("webbatch");
    std::filesystem::create_directories(tree.Path() / "res/atlas");
    std::filesystem::create_directories(tree.Path() / "sys");
    std::ofstream(tree.Path() / "res/atlas/broken.atlasmaker") << "<DefAtlasMaker><pAtlasPages>";
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(tree.Path());
    RecordingApp app;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(TestShellStart(&app, {"gorb", "build_emscripten_assets"}));
    std::filesystem::current_path(previous);
    std::string out = testing::internal::GetCapturedStdout();
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "building emscripten assets...\n");
    EXPECT_NE(errors.find("Failed to build emscripten assets"), std::string::npos);
    EXPECT_TRUE(gTargetWeb);
    EXPECT_EQ(gMainWindow, nullptr);
    gTargetWeb = false;
    TestShellStop();
}

TEST(WindowsApp, WindowThatCannotBeMadeEndsWithFailure)
{
    static RecordingApp sApp;
    const char* arguments[] = {"gorb"};
    PlatformSetArguments(1, (char**)arguments);
    PlatformSetHeadlessWindows(true);
    UnregisterClassW(u"GameWindowClass", nullptr);
    int exitCode = -1;
    EXPECT_FALSE(InitInstance(nullptr, SW_SHOWNORMAL, [] { AppSetInterface(&sApp); }, &exitCode));
    EXPECT_EQ(exitCode, 1);   // rather than a silent 0
    EXPECT_EQ(gMainWindow, nullptr);
    TestShellStop();
    PlatformSetHeadlessWindows(false);
}

// ---- The program itself ----

// Every entry below the folder, by its path inside it: a file with its bytes and its time, a folder
// as itself (its path ends in '/').
std::map<std::string, std::string> FilesIn(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error))
    {
        std::string name = std::filesystem::relative(entry.path(), folder).string();
        if (entry.is_directory())
        {
            files[name + "/"] = "";
            continue;
        }
        std::ifstream file(entry.path(), std::ios::binary);
        files[name] = std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()) + "\ntime " +
                      std::to_string(entry.last_write_time().time_since_epoch().count());
    }
    return files;
}

// The log's text, its time left out.
std::string LogText(const std::string& entry)
{
    return entry.substr(0, entry.rfind("\ntime "));
}

// The files added, gone or changed between the two, one a line.
std::string Changes(const std::map<std::string, std::string>& before, const std::map<std::string, std::string>& after)
{
    std::string changes;
    for (const auto& [name, bytes] : after)
    {
        auto was = before.find(name);
        if (was == before.end())
            changes += "added " + name + "\n";
        else if (was->second != bytes)
            changes += "changed " + name + "\n";
    }
    for (const auto& [name, bytes] : before)
    {
        if (after.count(name) == 0)
            changes += "gone " + name + "\n";
    }
    return changes;
}

size_t Occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        count++;
    return count;
}

// A profile of the current version but the wrong size: a start that reads it copies it aside as
// player1.sav.bad (then .bad.2 and on) before it takes a fresh profile in its place.
const std::string kDamagedProfile = std::string("\x00\xce\xea\xac\x1e\x00\x00\x00", 8) + "too short";

// Mesa told to offer an old driver's OpenGL 3.0, without base vertices, on the test's display:
// neither back end can draw with it, and the line says what it lacks.
const std::vector<std::string> kOldOpenGL = {"SDL_VIDEODRIVER", "MESA_GL_VERSION_OVERRIDE=3.0",
                                             "MESA_EXTENSION_OVERRIDE=-GL_ARB_draw_elements_base_vertex"};
const std::string kOpenGLLacks = "The OpenGL back end cannot run on OpenGL 3.0";

const std::string kLineStart = "No display to show the window on (";

// A start that would open the window where it cannot be seen or drawn in, and the start of the one
// line that says why.
struct VideoRefusal
{
    const char* mLabel;
    std::vector<std::string> mEnvironment;
    std::string mLine;
};

const VideoRefusal kVideoRefusals[] = {
    {"no display", {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"},
     kLineStart + "neither DISPLAY nor WAYLAND_DISPLAY names one that opens); -offscreen runs the program in an "
                  "invisible window"},
    {"SDL's dummy video named", {"SDL_VIDEODRIVER=dummy"},
     kLineStart + "SDL_VIDEODRIVER=dummy picks dummy, a video driver without a screen); -offscreen runs the program"},
    {"SDL's offscreen video named", {"SDL_VIDEODRIVER=offscreen"},
     kLineStart + "SDL_VIDEODRIVER=offscreen picks offscreen, a video driver without a screen); "
                  "-offscreen runs the program"},
    {"a video driver that does not start", {"SDL_VIDEODRIVER=no-such-driver"},
     kLineStart + "SDL's video does not start: no-such-driver not available"},
    {"a video driver that does not start, without a display", {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=bogus"},
     kLineStart + "SDL's video does not start: bogus not available"},
    {"OpenGL that lacks what the back ends call", kOldOpenGL, kOpenGLLacks},
};

// The refused start's end: exit code 1, the one line on standard error and alone in the log, and
// every other entry of the scratch folder as it was before.
void ExpectRefused(const VideoRefusal& refusal, const ChildProgramEnd& end, const std::map<std::string, std::string>& before,
                   std::map<std::string, std::string> after, const std::string& logName)
{
    EXPECT_EQ(end.mExitCode, 1) << end.mOutput;
    EXPECT_EQ(Occurrences(end.mOutput, kLineStart) + Occurrences(end.mOutput, kOpenGLLacks), 1u) << end.mOutput;
    EXPECT_EQ(Occurrences(end.mOutput, refusal.mLine), 1u) << end.mOutput;
    std::string log = LogText(after[logName]);
    EXPECT_EQ(log.rfind(refusal.mLine, 0), 0u) << log;
    EXPECT_EQ(Occurrences(log, "\n"), 1u) << log;
    after.erase(logName);
    EXPECT_EQ(Changes(before, after), "");
}

// A start refused before the window (no display, a video driver without a screen or one that does
// not start, an OpenGL that neither back end can draw with) says what failed in one line, on
// standard error and in the log, and leaves the player's save folder as it found it: no profile
// made, none copied aside, nothing but the log there. The folder is the working one in compiling
// mode and the per-user one beside a pack.
TEST(WindowsAppProgram, ARefusedStartSaysWhatFailedAndLeavesTheSaveFolderAsItWas)
{
    const struct
    {
        const char* mLabel;
        bool mPack;   // an (empty) pack in the working folder: pack mode
        std::string mSaveFolder;   // inside the scratch folder
    } modes[] = {
        {"compiling mode", false, "work"},
        {"pack mode", true, "data/Brindlecove/Gorb"},
    };
    for (const VideoRefusal& refusal : kVideoRefusals)
    {
        for (const auto& mode : modes)
        {
            for (bool damaged : {false, true})
            {
                SCOPED_TRACE(std::string(refusal.mLabel) + ", " + mode.mLabel + (damaged ? ", a damaged profile" : ""));
                ScratchFolder scratch("refusedstart");
                std::filesystem::path work = scratch.Path() / "work";
                std::filesystem::path save = scratch.Path() / mode.mSaveFolder;
                std::filesystem::create_directories(work);
                std::filesystem::create_directories(save);
                if (mode.mPack)
                    std::ofstream(work / "Gorb.xpack");
                if (damaged)
                    std::ofstream(save / "player1.sav", std::ios::binary) << kDamagedProfile;
                std::map<std::string, std::string> before = FilesIn(scratch.Path());

                std::vector<std::string> environment = refusal.mEnvironment;
                environment.push_back("XDG_DATA_HOME=" + (scratch.Path() / "data").string());
                // -quit_at_title: a start that is not refused ends by itself where it can.
                ChildProgramEnd end = ChildRunProgramIn(work, {TEST_PROGRAM, "-quit_at_title"}, environment);
                ExpectRefused(refusal, end, before, FilesIn(scratch.Path()),
                              std::filesystem::path(mode.mSaveFolder) / "log.txt");
            }
        }
    }
}

// A copy of the sources the first world, its structure and the contact sheet's list are made from,
// with the engine's own assets.
void CopySources(const std::filesystem::path& tree)
{
    const std::filesystem::path repository = std::filesystem::path(TEST_DATA_DIR) / "../../..";
    std::filesystem::copy(repository / "sys", tree / "sys", std::filesystem::copy_options::recursive);
    std::filesystem::copy_file(repository / "res/manifest.txt", tree / "res/manifest.txt");
    for (const auto& entry : std::filesystem::directory_iterator(repository / "res"))
    {
        std::string name = entry.path().filename().string();
        if (name.rfind("first.", 0) == 0 || name.rfind("skybox.", 0) == 0)
            std::filesystem::copy_file(entry.path(), tree / "res" / name);
    }
}

// Every start that opens a window, the tools' as the game's, is refused so before it reads or
// writes anything: nothing compiled, no folder made, the sources and the data folder byte for byte
// and time for time as they were, and only the one line in the log.
TEST(WindowsAppProgram, EveryStartThatOpensAWindowIsRefusedBeforeItReadsOrWritesAnything)
{
    const std::vector<std::string> kCommands[] = {
        {"-quit_at_title"},
        {"-edit", "res/first.world"},
        {"-view", "res/first.structure"},
        {"-contact_sheet", "ui", "sheet.png"},
    };
    for (const VideoRefusal& refusal : kVideoRefusals)
    {
        for (const std::vector<std::string>& command : kCommands)
        {
            SCOPED_TRACE(std::string(refusal.mLabel) + ", " + command[0]);
            ScratchFolder scratch("refusedcommand");
            std::filesystem::path tree = scratch.Path() / "tree";
            std::filesystem::create_directories(tree / "res");
            std::filesystem::create_directories(scratch.Path() / "data");
            CopySources(tree);
            std::map<std::string, std::string> before = FilesIn(scratch.Path());

            std::vector<std::string> environment = refusal.mEnvironment;
            environment.push_back("XDG_DATA_HOME=" + (scratch.Path() / "data").string());
            std::vector<std::string> arguments = command;
            arguments.insert(arguments.begin(), TEST_PROGRAM);
            ChildProgramEnd end = ChildRunProgramIn(tree, arguments, environment);
            ExpectRefused(refusal, end, before, FilesIn(scratch.Path()), "tree/log.txt");
        }
    }
}

// A tool run that opens a window is refused on such an OpenGL before it reads its source, as the
// game is: nothing compiled beside the source, only the log's line.
TEST(WindowsAppProgram, AViewerOnAnOpenGLNeitherBackEndCanUseIsRefusedBeforeItReadsItsSource)
{
    ScratchFolder scratch("refusedviewer");
    std::filesystem::path tree = scratch.Path() / "tree";
    std::filesystem::create_directories(tree / "res/fx");
    std::filesystem::create_directories(tree / "sys");
    std::ofstream(tree / "res/fx/spark.particle") << "<Particle><emitter><Name>spark</Name></emitter></Particle>\n";
    std::map<std::string, std::string> before = FilesIn(scratch.Path());

    std::vector<std::string> environment = kOldOpenGL;
    environment.push_back("XDG_DATA_HOME=" + (scratch.Path() / "data").string());
    ChildProgramEnd end = ChildRunProgramIn(tree, {TEST_PROGRAM, "-view", "res/fx/spark.particle"}, environment);

    EXPECT_EQ(end.mExitCode, 1) << end.mOutput;
    EXPECT_EQ(Occurrences(end.mOutput, kOpenGLLacks), 1u) << end.mOutput;
    std::map<std::string, std::string> after = FilesIn(scratch.Path());
    EXPECT_EQ(LogText(after["tree/log.txt"]).rfind(kOpenGLLacks, 0), 0u) << after["tree/log.txt"];
    after.erase("tree/log.txt");
    EXPECT_EQ(Changes(before, after), "");
}

} // namespace
