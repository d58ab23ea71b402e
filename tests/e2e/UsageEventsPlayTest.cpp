// The usage service as a player sets it up: the settings file of the save folder names a server on
// this machine, and the title's "Game Launched" event reaches it when the title opens; without the
// host and the event id the title opens and nothing is sent anywhere.
#include "RealGame.h"

#include "code/GameApp.h"
#include "net/Network.h"

#include "WinSock.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace
{

constexpr int STEPS_PER_FRAME = 2;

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

    std::string Host() const { return "127.0.0.1:" + std::to_string(mServer.Port()); }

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

}   // namespace
