// The usage service as a player sets it up: the settings file of the save folder names a server on
// this machine, and the title's "Game Launched" event reaches it when the title opens; without the
// host and the event id the title opens and nothing is sent anywhere. A host named by a name the
// resolver keeps never slows a frame or the quit, nor keeps the program from ending.
#include "RealGame.h"

#include "support/ChildRun.h"
#include "support/TestShell.h"

#include "code/GameApp.h"
#include "net/Network.h"

#include "WinSock.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{

constexpr int STEPS_PER_FRAME = 2;
// Far above any frame or quit of a busy machine, far below a lookup the resolver keeps.
constexpr auto FRAME_BOUND = std::chrono::seconds(20);
const char kHeldName[] = "usage.test";
const char kEndedLine[] = "the game has ended";

// A resolver that keeps kHeldName until the test lets it go and then answers 127.0.0.1; a limit,
// when set, lets it go by itself, so a lookup made on the game's own thread cannot hang a run.
std::atomic<bool> gLetGo{false};
std::atomic<int> gLookups{0};
std::atomic<int> gHoldSeconds{0};   // 0: no limit

int HeldResolver(const char* pName, uint32_t* pAddresses, int)
{
    if (strcmp(pName, kHeldName) != 0)
        return 0;
    gLookups++;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(gHoldSeconds);
    while (!gLetGo && (gHoldSeconds == 0 || std::chrono::steady_clock::now() < end))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    pAddresses[0] = htonl(INADDR_LOOPBACK);
    return 1;
}

// A server listening on 127.0.0.1 at a port the system picks, through the sockets the game uses;
// nothing it does blocks.
class LoopbackServer
{
public:
    LoopbackServer()
    {
        WSADATA data;
        mStarted = WSAStartup(MAKEWORD(2, 2), &data) == 0;
        mListener = WSASocketA(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, 0);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = inet_addr("127.0.0.1");
        int length = sizeof(address);
        ULONG nonBlocking = 1;
        if (mListener != INVALID_SOCKET && ioctlsocket(mListener, FIONBIO, &nonBlocking) == 0 &&
            bind(mListener, (sockaddr*)&address, length) == 0 && listen(mListener, 4) == 0 &&
            getsockname(mListener, (sockaddr*)&address, &length) == 0)
            mPort = ntohs(address.sin_port);
    }
    ~LoopbackServer()
    {
        for (SOCKET s : {mPeer, mListener})
        {
            if (s != INVALID_SOCKET)
                closesocket(s);
        }
        if (mStarted)
            WSACleanup();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int Port() const { return mPort; }
    bool Connected() const { return mPeer != INVALID_SOCKET; }
    const std::string& Request() const { return mRequest; }

    // Takes a waiting connection and what it has sent so far; true once a whole request is in.
    bool Poll()
    {
        // An accepted socket keeps the listener's non-blocking mode.
        if (mPeer == INVALID_SOCKET)
            mPeer = accept(mListener, nullptr, nullptr);
        if (mPeer == INVALID_SOCKET)
            return false;
        char buffer[4096];
        int got;
        while ((got = recv(mPeer, buffer, sizeof(buffer), 0)) > 0)
            mRequest.append(buffer, (size_t)got);
        size_t headersEnd = mRequest.find("\r\n\r\n");
        if (headersEnd == std::string::npos)
            return false;
        size_t lengthAt = mRequest.find("Content-Length: ");
        size_t length = lengthAt < headersEnd ? strtoul(mRequest.c_str() + lengthAt + 16, nullptr, 10) : 0;
        return mRequest.size() >= headersEnd + 4 + length;
    }

private:
    bool mStarted = false;
    SOCKET mListener = INVALID_SOCKET;
    SOCKET mPeer = INVALID_SOCKET;
    int mPort = 0;
    std::string mRequest;
};

class UsageEventsPlay : public RealGameTest
{
protected:
    UsageEventsPlay() : RealGameTest("usage-events", STEPS_PER_FRAME) {}

    void SetUp() override
    {
        ASSERT_GT(mServer.Port(), 0);
        RealGameTest::SetUp();
    }

    void TearDown() override
    {
        RealGameTest::TearDown();
        PlatformSetResolverForTest(nullptr);
    }

    std::string Host() const { return "127.0.0.1:" + std::to_string(mServer.Port()); }
    std::string HeldHost() const { return std::string(kHeldName) + ":" + std::to_string(mServer.Port()); }

    void HoldTheResolver(int seconds)
    {
        gLetGo = false;
        gLookups = 0;
        gHoldSeconds = seconds;
        PlatformSetResolverForTest(HeldResolver);
    }

    // Runs to the title with the usage host named by the held name, and idles there; each frame
    // must be smooth, whatever the resolver does.
    void OpenTheTitleWhileTheHostIsLookedUp()
    {
        StartWithSettings("<AnalyticsHost>" + HeldHost() + "</AnalyticsHost><AnalyticsEventId>UA-7</AnalyticsEventId>");
        auto slowest = std::chrono::steady_clock::duration::zero();
        auto timedFrames = [&](int maxSteps, const std::function<bool()>& done) {
            return RunUntil(maxSteps, [&] {
                auto now = std::chrono::steady_clock::now();
                slowest = std::max(slowest, now - mFrameStart);
                mFrameStart = now;
                return done();
            });
        };
        mFrameStart = std::chrono::steady_clock::now();
        ASSERT_TRUE(timedFrames(200, [] { return gGameApp->mode == GAME_MODE_TITLE; }));
        timedFrames(100, [] { return false; });
        EXPECT_LT(slowest, FRAME_BOUND) << "a frame waited for the name";
        EXPECT_EQ(gLookups, 1);
        EXPECT_FALSE(mServer.Connected());
    }

    std::chrono::steady_clock::time_point mFrameStart;

    // The program started again with a settings file of these fields (in compiling mode the save
    // folder is the working one); none: no file.
    void StartWithSettings(const std::string& fields)
    {
        std::filesystem::remove(mTree.Path() / "gamesettings.xml");
        if (!fields.empty())
            std::ofstream(mTree.Path() / "gamesettings.xml") << "<GameSettings>" << fields << "</GameSettings>";
        Restart({"gorb"});
    }

    LoopbackServer mServer;
};

TEST_F(UsageEventsPlay, TheTitlesLaunchEventReachesTheServerTheSettingsName)
{
    StartWithSettings("<AnalyticsHost>" + Host() + "</AnalyticsHost><AnalyticsEventId>UA-7</AnalyticsEventId>");
    RunToTheTitle();
    ASSERT_TRUE(RunUntil(400, [this] { return mServer.Poll(); })) << mServer.Request();
    const std::string& request = mServer.Request();
    EXPECT_EQ(request.rfind("POST /collect HTTP/1.1\r\nHost: " + Host() + "\r\n", 0), 0u) << request;
    EXPECT_NE(request.find("\r\n\r\nv=1&tid=UA-7&cid=555&t=event&ec=Gorb%20Wubbet&ea=Game%20Launched&"),
              std::string::npos)
        << request;
}

TEST_F(UsageEventsPlay, NothingIsSentWithoutTheHostAndTheEventId)
{
    struct Case
    {
        const char* label;
        std::string fields;   // empty: no settings file
    } cases[] = {
        {"no settings file", ""},
        {"a host without an event id", "<AnalyticsHost>" + Host() + "</AnalyticsHost>"},
        {"an event id without a host", "<AnalyticsEventId>UA-7</AnalyticsEventId>"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        StartWithSettings(c.fields);
        RunToTheTitle();
        Idle(100);
        EXPECT_FALSE(mServer.Poll());
        EXPECT_FALSE(mServer.Connected());
        EXPECT_EQ(gNetwork->mLocs.mUsedCount, 0);
    }
}

// The resolver keeps the host's name while the title opens: every frame stays smooth and the launch
// event waits; once the name is known the event goes to it, as a form under the settings' host.
TEST_F(UsageEventsPlay, ATitleOpenedWhileItsHostIsLookedUpStaysSmoothAndSendsOnceKnown)
{
    HoldTheResolver(60);
    OpenTheTitleWhileTheHostIsLookedUp();
    gLetGo = true;
    ASSERT_TRUE(RunUntil(400, [this] { return mServer.Poll(); })) << mServer.Request();
    const std::string& request = mServer.Request();
    EXPECT_EQ(request.rfind("POST /collect HTTP/1.1\r\nHost: " + HeldHost() + "\r\n", 0), 0u) << request;
    std::string headers = request.substr(0, request.find("\r\n\r\n") + 2);
    EXPECT_NE(headers.find("\r\nContent-Type: application/x-www-form-urlencoded\r\n"), std::string::npos) << request;
    EXPECT_NE(request.find("\r\n\r\nv=1&tid=UA-7&cid=555&t=event&ec=Gorb%20Wubbet&ea=Game%20Launched&"),
              std::string::npos)
        << request;
}

// Run by the next test in a program of its own: the resolver never answers; the title opens
// smoothly, Alt+F4 ends the game at once, and the program then ends with the lookup still running.
TEST_F(UsageEventsPlay, DISABLED_QuitWhileTheResolverNeverAnswers)
{
    HoldTheResolver(0);
    OpenTheTitleWhileTheHostIsLookedUp();
    auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(TestShellXKeys("alt+F4"));
    TestShellStop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, FRAME_BOUND) << "the quit waited for the name";
    printf("%s\n", kEndedLine);
    fflush(stdout);
}

// The program that quit with the lookup still running ends soon after the game did: the lookup's
// thread neither holds it up nor leaks (the leak check's failure is a failing exit), and it passed.
TEST(UsageEventsProgram, EndsAtOnceWithTheLookupStillRunning)
{
    if (getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs a display";
    int pipeEnds[2];
    ASSERT_EQ(pipe2(pipeEnds, O_CLOEXEC), 0);
    ChildProgram program;
    program.mArguments = {"/proc/self/exe", "--gtest_also_run_disabled_tests",
                          "--gtest_filter=UsageEventsPlay.DISABLED_QuitWhileTheResolverNeverAnswers"};
    program.mOutput = program.mErrors = pipeEnds[1];
    ChildBeside child(program);
    close(pipeEnds[1]);
    ASSERT_TRUE(child.Started());

    // The child's output until it closes it by ending, for at most five minutes.
    std::string output;
    auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    std::chrono::steady_clock::time_point ended = limit;
    bool closed = false;
    while (!closed && std::chrono::steady_clock::now() < limit)
    {
        pollfd entry = {pipeEnds[0], POLLIN, 0};
        if (poll(&entry, 1, 100) <= 0)
            continue;
        char buffer[4096];
        ssize_t got = read(pipeEnds[0], buffer, sizeof(buffer));
        closed = got <= 0;
        output.append(buffer, got > 0 ? (size_t)got : 0);
        if (ended == limit && output.find(kEndedLine) != std::string::npos)
            ended = std::chrono::steady_clock::now();
    }
    auto closedAt = std::chrono::steady_clock::now();
    close(pipeEnds[0]);
    ChildEnd end = closed ? child.Wait() : ChildEnd{false, child.Kill()};
    ASSERT_TRUE(closed) << "the program never ended\n" << output;
    ASSERT_NE(output.find(kEndedLine), std::string::npos) << output;
    EXPECT_LT(closedAt - ended, FRAME_BOUND) << "the program waited for the lookup\n" << output;
    EXPECT_TRUE(end.mInTime && WIFEXITED(end.mStatus) && WEXITSTATUS(end.mStatus) == 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

}   // namespace
