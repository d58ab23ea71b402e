/*
 * Drives the usage reporting against a loopback listener that plays the usage service, and checks
 * the request texts, the wait for a host's name and the settings that are refused. SetUp makes the
 * listener and its host text; a test passes a host to AnalyticsSetService and reports hits, and
 * ServeOne accepts a connection and reads its request while the network goes on being updated.
 * Tests of the name lookup put in a resolver that spins until sLetGo is set, so they can look at
 * the state before and after the answer. The settings and the resolver outlive a test, so TearDown
 * resets both.
 */
#include "net/Analytics.h"

#include "NetFixture.h"
#include "app/AppInterface.h"
#include "net/Http.h"
#include "net/NetAddress.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace
{

class AnalyticsTest : public NetworkFixture
{
protected:
    void SetUp() override
    {
        NetworkFixture::SetUp();
        // The title and the version turn up in the hits as ec and el, so kEventHit depends on
        // these exact texts: "Gorb Wubbet" becomes Gorb%20Wubbet and "1.2" begins 1.2%20Linux.
        mApp.mTitle = "Gorb Wubbet";
        mApp.mVersion = "1.2";
        // Passed by address while mApp dies with the fixture, so TearDown has to set the interface
        // back to null.
        AppSetInterface(&mApp);
        mListener = RawSocket(true);
        mHost = LoopbackHost(mListener.Listen());
    }

    void TearDown() override
    {
        EXPECT_TRUE(AnalyticsSetService("", "", ""));
        PlatformSetResolverForTest(nullptr);
        // Comes before the base's tear-down, so that a lookup still spinning in HeldResolver ends
        // at its next check, some 5 ms later, and does not run out its half minute.
        sLetGo = true;
        AppSetInterface(nullptr);
        NetworkFixture::TearDown();
    }

    // Takes the next request at the server: its whole text, the body included.
    std::string ServeOne(RawSocket* pServer)
    {
        *pServer = mListener.AcceptUpdating();
        std::string request;
        UpdateUntil([&] {
            request += pServer->Receive();
            size_t headersEnd = request.find("\r\n\r\n");
            if (headersEnd == std::string::npos)
                return pServer->PeerClosed();
            size_t lengthAt = request.find("Content-Length: ");
            // The 16 is the length of "Content-Length: ". A match behind the headers' end would be
            // body text and does not count; npos is larger than headersEnd too, so a request
            // without the field gets length 0.
            size_t length = lengthAt < headersEnd ? std::stoul(request.substr(lengthAt + 16)) : 0;
            // The 4 stands for the blank line's "\r\n\r\n": with headersEnd at 100 and a length of
            // 5, reading goes on until 109 bytes are in. A peer that closes early ends the wait as
            // well, and the text returned is then cut short.
            return request.size() >= headersEnd + 4 + length || pServer->PeerClosed();
        });
        return request;
    }

    // A resolver that answers 127.0.0.1 for "usage.test" once the test lets it go (or after half a
    // minute, so a lookup made on the test's own thread cannot hang the run), and nothing for others.
    static int HeldResolver(const char* pName, uint32_t* pAddresses, int)
    {
        // Counted on entry, before the wait: sLookups tells that a lookup has begun, not that its
        // answer is in.
        sLookups++;
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (strcmp(pName, "usage.test") == 0 && !sLetGo && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Filled in for other names too; the count returned, 1 or 0, is what says whether the
        // address holds.
        pAddresses[0] = htonl(INADDR_LOOPBACK);
        return strcmp(pName, "usage.test") == 0 ? 1 : 0;
    }

    // To be called before the first hit is reported. The flag and the counter are reset before the
    // resolver is put in, so a lookup cannot find sLetGo still true and answer at once.
    void HoldTheResolver()
    {
        sLetGo = false;
        sLookups = 0;
        PlatformSetResolverForTest(HeldResolver);
    }

    // Puts the listener's port behind the name that HeldResolver answers for: an mHost ending in
    // ":5000" gives "usage.test:5000".
    std::string NamedHost() const { return "usage.test:" + mHost.substr(mHost.find(':') + 1); }

    // Static because the resolver is a plain function that gets no fixture, and atomic because a
    // lookup may run on another thread than the test that changes them.
    static inline std::atomic<bool> sLetGo{true};
    static inline std::atomic<int> sLookups{0};
    AppInterface mApp;
    RawSocket mListener{INVALID_SOCKET};   // made once the sockets are started
    std::string mHost;
};

const char kEventHit[] = "v=1&tid=UA-1&cid=555&t=event&ec=Gorb%20Wubbet&ea=Game%20Launched&el=1.2%20Linux&ev=1";

// Events carry the first tracking id, screen views the second. In the second event the & and = of
// the name become %26 and %3D, so they cannot split the field, and the negative value keeps its
// sign.
TEST_F(AnalyticsTest, HitsListTheirKeysInOrder)
{
    ASSERT_TRUE(AnalyticsSetService(mHost.c_str(), "UA-1", "UA-2"));
    EXPECT_STREQ(AnalyticsEventHit("Game Launched", 1).CStr(), kEventHit);
    EXPECT_STREQ(AnalyticsEventHit("a&b=c", -3).CStr(),
                 "v=1&tid=UA-1&cid=555&t=event&ec=Gorb%20Wubbet&ea=a%26b%3Dc&el=1.2%20Linux&ev=-3");
    EXPECT_STREQ(AnalyticsScreenViewHit().CStr(), "v=1&tid=UA-2&cid=555&t=screenview&an=AppName2&av=1.2&aid=AppID2"
                                                  "&aiid=AppInstaller2&cd=Gorb%20Wubbet");
}

TEST_F(AnalyticsTest, EventIsPostedToCollect)
{
    ASSERT_TRUE(AnalyticsSetService(mHost.c_str(), "UA-1", "UA-2"));
    AnalyticsReportEvent("Game Launched", 1);
    RawSocket server;
    // The body's length is sizeof(kEventHit) - 1 because sizeof counts the closing NUL, which is
    // not sent.
    EXPECT_EQ(ServeOne(&server), "POST /collect HTTP/1.1\r\nHost: " + mHost +
                                     "\r\nConnection: close\r\nContent-Type: application/x-www-form-urlencoded"
                                     "\r\nContent-Length: " +
                                     std::to_string(sizeof(kEventHit) - 1) + "\r\n\r\n" + kEventHit);
}

// The service is fire and forget: while the resolver keeps the host's name, reporting and updating
// come back at once and the events wait; once it answers, they go to its address, named as the
// settings name it. The name is looked up once for every event.
TEST_F(AnalyticsTest, EventsWaitForTheHostsNameWithoutHoldingTheUpdate)
{
    HoldTheResolver();
    ASSERT_TRUE(AnalyticsSetService(NamedHost().c_str(), "UA-1", "UA-2"));
    auto start = std::chrono::steady_clock::now();
    AnalyticsReportEvent("Game Launched", 1);
    AnalyticsReportEvent("Second", 2);
    UpdateSome();
    for (int i = 0; i < 20; i++)
        AnalyticsUpdate();
    // Twenty seconds lie below the thirty after which HeldResolver gives up, so a lookup made on
    // this thread ends the test with a failure instead of slipping through.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20)) << "a report waited for the name";
    // With the name still held no connection may have begun, seen both from the locations in use
    // and from the listener.
    EXPECT_EQ(gNetwork->mLocs.mUsedCount, 0);
    EXPECT_EQ(accept(mListener.Socket(), nullptr, nullptr), INVALID_SOCKET);

    sLetGo = true;
    // AnalyticsUpdate belongs in the loop: it is what sends the waiting events after the answer.
    // Two locations in use mean one connection for each event.
    ASSERT_TRUE(UpdateUntil([] {
        AnalyticsUpdate();
        return gNetwork->mLocs.mUsedCount == 2;
    }));
    RawSocket first;
    RawSocket second;
    // The two calls may be evaluated in either order, and the connections may arrive in either
    // order, so the requests are searched as one text.
    std::string requests = ServeOne(&first) + ServeOne(&second);
    EXPECT_NE(requests.find("Host: " + NamedHost() + "\r\n"), std::string::npos) << requests;
    EXPECT_NE(requests.find(kEventHit), std::string::npos) << requests;
    EXPECT_NE(requests.find("ea=Second&"), std::string::npos) << requests;
    EXPECT_EQ(sLookups, 1);
}

// Settings changed while hits wait for the host's name: a hit whose tracking id is now empty is
// not sent, as it would not be when reported now; the other goes.
TEST_F(AnalyticsTest, AWaitingHitWhoseTrackingIdWasEmptiedIsDropped)
{
    HoldTheResolver();
    ASSERT_TRUE(AnalyticsSetService(NamedHost().c_str(), "UA-1", "UA-2"));
    AnalyticsReportEvent("Game Launched", 1);
    AnalyticsReportScreenView();
    AnalyticsUpdate();
    // The host stays the same, so the lookup under way serves the new settings too; the wait below
    // counts on a single one.
    ASSERT_TRUE(AnalyticsSetService(NamedHost().c_str(), "", "UA-2"));
    sLetGo = true;
    ASSERT_TRUE(UpdateUntil([] {
        AnalyticsUpdate();
        return sLookups == 1 && gNetwork->mLocs.mUsedCount > 0;
    }));
    // More rounds give a second hit time to show up; without them a count of 1 might just be the
    // first of two to connect.
    UpdateSome();
    AnalyticsUpdate();
    EXPECT_EQ(gNetwork->mLocs.mUsedCount, 1);
    RawSocket server;
    std::string request = ServeOne(&server);
    EXPECT_NE(request.find("tid=UA-2&"), std::string::npos) << request;
    EXPECT_EQ(request.find("t=event"), std::string::npos) << request;
}

// The README promises eight: reported while the name is looked up, the first eight wait and go
// once it is known; the rest are dropped.
TEST_F(AnalyticsTest, EightEventsWaitForTheHostsNameAndTheRestAreDropped)
{
    // With four more reported than can wait, events 0 to 7 are to arrive and 8 to 11 are not.
    constexpr int kWaiting = 8;
    constexpr int kReported = kWaiting + 4;
    HoldTheResolver();
    ASSERT_TRUE(AnalyticsSetService(NamedHost().c_str(), "UA-1", "UA-2"));
    for (int i = 0; i < kReported; i++)
        AnalyticsReportEvent(("Waiting " + std::to_string(i)).c_str(), i);
    AnalyticsUpdate();
    EXPECT_EQ(gNetwork->mLocs.mUsedCount, 0);

    sLetGo = true;
    ASSERT_TRUE(UpdateUntil([] {
        AnalyticsUpdate();
        return gNetwork->mLocs.mUsedCount >= kWaiting;
    }));
    // The wait above ends at eight or more; these rounds would bring out a ninth connection before
    // the exact count is checked.
    UpdateSome();
    AnalyticsUpdate();
    EXPECT_EQ(gNetwork->mLocs.mUsedCount, kWaiting);
    std::string requests;
    for (int i = 0; i < kWaiting; i++)
    {
        RawSocket server;
        requests += ServeOne(&server);
    }
    for (int i = 0; i < kReported; i++)
    {
        SCOPED_TRACE(i);
        // The closing & matters: without it "Waiting 1" would also be found in "Waiting 10" and
        // "Waiting 11".
        bool sent = requests.find("&ea=Waiting%20" + std::to_string(i) + "&") != std::string::npos;
        EXPECT_EQ(sent, i < kWaiting);
    }
}

// No new descriptor can be had while it lives (the soft limit is put at the lowest free one).
class NoFreeDescriptors
{
public:
    NoFreeDescriptors()
    {
        getrlimit(RLIMIT_NOFILE, &mSaved);
        // open gives the lowest free number, so all below it are taken. The soft limit is one more
        // than the highest number allowed: with 0 to 9 in use, lowest is 10, and a limit of 10
        // leaves nothing to hand out.
        int lowest = open("/dev/null", O_RDONLY | O_CLOEXEC);
        close(lowest);
        // The hard limit stays as it was, since an ordinary process could not raise it again when
        // the destructor restores the old values.
        rlimit tight = {(rlim_t)lowest, mSaved.rlim_max};
        // A failed open leaves lowest at -1; testing that first keeps the cast value above from
        // being set as a limit. Callers ask Tight() before they rely on the shortage.
        mTight = lowest >= 0 && setrlimit(RLIMIT_NOFILE, &tight) == 0;
    }
    ~NoFreeDescriptors() { setrlimit(RLIMIT_NOFILE, &mSaved); }
    bool Tight() const { return mTight; }

private:
    rlimit mSaved;
    bool mTight;
};

// A hit that gets no connection is dropped with one line that says so and names neither the
// service nor its ids: the connection refused (nobody listens on the port), or no socket made.
TEST_F(AnalyticsTest, AFailedConnectionIsLoggedAsSuchWithoutTheSettings)
{
    const std::string kLine = "Analytics: no connection to the usage service; the hit is dropped";
    const std::string host = LoopbackHost(FreePort(true));
    ASSERT_TRUE(AnalyticsSetService(host.c_str(), "UA-1", "UA-2"));
    for (bool socketless : {false, true})
    {
        SCOPED_TRACE(socketless ? "no socket" : "refused");
        // The line logged in the first round would otherwise satisfy the second round's wait.
        DebugClear();
        {
            // Built in the second round alone, and gone at the end of this block, so the waiting
            // below has its descriptors back. The report and one update run inside, so the socket
            // is asked for while none can be had.
            std::optional<NoFreeDescriptors> starved;
            if (socketless)
            {
                ASSERT_TRUE(starved.emplace().Tight());
            }
            AnalyticsReportEvent("Game Launched", 1);
            NetworkUpdate();
        }
        ASSERT_TRUE(UpdateUntil([&] {
            AnalyticsUpdate();
            return DebugText().find(kLine) != std::string::npos;
        })) << DebugText();
        UpdateSome();
        AnalyticsUpdate();
        const std::string& text = DebugText();
        // The first and the last match are at the same place when the line was logged once.
        EXPECT_EQ(text.find(kLine), text.rfind(kLine)) << text;
        EXPECT_EQ(text.find("unknown message type"), std::string::npos) << text;
        for (const std::string& setting : {std::string("UA-1"), std::string("UA-2"), host})
            EXPECT_EQ(text.find(setting), std::string::npos) << setting << " in\n" << text;
        EXPECT_EQ(NetworkMessageQueue()->GetCount(), 0);
    }
}

TEST_F(AnalyticsTest, EventsForAHostThatDoesNotResolveAreDropped)
{
    HoldTheResolver();
    ASSERT_TRUE(AnalyticsSetService("nowhere.test", "UA-1", "UA-2"));
    AnalyticsReportEvent("Game Launched", 1);
    // HeldResolver does not hold this name, so it answers with no address at once although sLetGo
    // is false. The count rises before the answer is back, hence the further updates after this
    // wait.
    ASSERT_TRUE(UpdateUntil([] {
        AnalyticsUpdate();
        return sLookups == 1;
    }));
    UpdateSome();
    AnalyticsUpdate();
    // Reported after the failed answer: the lookup count stays at 1, so the failure is kept and
    // the name is not asked for again.
    AnalyticsReportEvent("Game Launched", 1);
    UpdateSome();
    AnalyticsUpdate();
    EXPECT_EQ(gNetwork->mLocs.mUsedCount, 0);
    EXPECT_EQ(sLookups, 1);
}

// Each round runs a whole exchange and waits until no location is in use, so a location or a
// message left behind by one event would show in that round or in the queue at the end.
TEST_F(AnalyticsTest, TwoHundredEventsDoNotExhaustThePool)
{
    ASSERT_TRUE(AnalyticsSetService(mHost.c_str(), "UA-1", "UA-2"));
    for (int i = 0; i < 200; i++)
    {
        SCOPED_TRACE(i);
        AnalyticsReportEvent("Game Launched", 1);
        RawSocket server;
        ASSERT_NE(ServeOne(&server).find(kEventHit), std::string::npos);
        server.SendAll("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
        server.Close();
        ASSERT_TRUE(UpdateUntil([] { return gNetwork->mLocs.mUsedCount == 0; }));
        AnalyticsUpdate();
    }
    EXPECT_EQ(NetworkMessageQueue()->GetCount(), 0);
    EXPECT_EQ(DebugText().find("Analytics unknown message type"), std::string::npos);
}

TEST_F(AnalyticsTest, NothingIsSentWhileASettingIsEmpty)
{
    // Nothing set, no host, and no ids. Empty settings are accepted as valid, and the reports then
    // do nothing.
    const char* settings[][3] = {{"", "", ""}, {"", "UA-1", "UA-2"}, {mHost.c_str(), "", ""}};
    for (const auto& setting : settings)
    {
        ASSERT_TRUE(AnalyticsSetService(setting[0], setting[1], setting[2]));
        AnalyticsReportEvent("Game Launched", 1);
        AnalyticsReportScreenView();
        UpdateSome();
        EXPECT_EQ(gNetwork->mLocs.mUsedCount, 0);
        EXPECT_EQ(accept(mListener.Socket(), nullptr, nullptr), INVALID_SOCKET);
    }
}

TEST_F(AnalyticsTest, SettingsThatDoNotFitChangeNothing)
{
    ASSERT_TRUE(AnalyticsSetService(mHost.c_str(), "UA-1", "UA-2"));
    // This many characters leave no room for the closing NUL in a buffer of that size.
    std::string tooLong(ANALYTICS_SETTING_SIZE, 'h');
    EXPECT_FALSE(AnalyticsSetService(tooLong.c_str(), "UA-1", "UA-2"));
    EXPECT_STREQ(AnalyticsEventHit("x", 0).CStr(), "v=1&tid=UA-1&cid=555&t=event&ec=Gorb%20Wubbet&ea=x&el=1.2%20Linux&ev=0");
}

// The host goes into the request's line and its Host field: only a host and a port are taken.
TEST_F(AnalyticsTest, HostMustBeANameOrAddressWithAnOptionalPort)
{
    struct Case
    {
        const char* label;
        std::string host;
        bool taken;
    } cases[] = {
        {"none", "", true},
        {"a name", "analytics.example.org", true},
        {"an address and port", "127.0.0.1:8080", true},
        {"the highest port", "localhost:65535", true},
        {"a path", "example.org/collect?x=1", false},
        {"a space", "example org", false},
        {"a line break and a field", "example.org\r\nX-Injected: 1", false},
        {"a scheme", "http://example.org", false},
        {"user information", "user@example.org", false},
        {"port 0", "example.org:0", false},
        {"a port too high", "example.org:65536", false},
        {"an empty port", "example.org:", false},
        {"a port alone", ":8080", false},
        {"a host too long", std::string(NET_HOST_TEXT_SIZE, 'h'), false},
        {"a host over two lines", "example\n.org", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // Known settings before each case make the next hit tell what happened: it carries UA-3 if
        // the new ones were taken and UA-1 if they were refused. The empty host is taken too, and
        // the hit's text can be built without one.
        ASSERT_TRUE(AnalyticsSetService(mHost.c_str(), "UA-1", "UA-2"));
        EXPECT_EQ(AnalyticsSetService(c.host.c_str(), "UA-3", "UA-4"), c.taken);
        EXPECT_NE(std::string(AnalyticsEventHit("x", 0).CStr()).find(c.taken ? "tid=UA-3" : "tid=UA-1"), std::string::npos);
    }
}

// A tracking id goes into a form field as it is: blanks or control bytes in one are refused.
TEST_F(AnalyticsTest, TrackingIdsWithBlanksAreRefused)
{
    // In the last case the literal is split because a hex escape takes in all hex digits that
    // follow: "\x013" would be one character.
    struct Case
    {
        const char* label;
        const char* eventId;
        const char* screenViewId;
        bool taken;
    } cases[] = {
        {"plain", "UA-3", "UA-4", true},
        {"empty", "", "", true},
        {"a space inside", "UA 3", "UA-4", false},
        {"a line break around", "\n  UA-3\n", "UA-4", false},
        {"a tab in the screen-view id", "UA-3", "UA-\t4", false},
        {"a control byte", "UA-\x01" "3", "UA-4", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(AnalyticsSetService(mHost.c_str(), "UA-1", "UA-2"));
        EXPECT_EQ(AnalyticsSetService(mHost.c_str(), c.eventId, c.screenViewId), c.taken);
        std::string hit = AnalyticsEventHit("x", 0).CStr();
        // A refusal covers the whole call: a bad screen-view id leaves the old event id in place
        // as well. With the empty id the text looked for is "tid=&".
        EXPECT_NE(hit.find(std::string("tid=") + (c.taken ? c.eventId : "UA-1") + "&"), std::string::npos) << hit;
    }
}

// Making a local pair puts messages on the queue that no hit caused. AnalyticsUpdate has to take
// them off all the same, naming type 1001 in the log but not type 1003.
TEST_F(AnalyticsTest, UpdateDrainsTheQueueAndNamesStrangeMessages)
{
    DataId a = DATAID_NULL;
    DataId b = DATAID_NULL;
    NetCreateLocalPair(&a, &b);
    AnalyticsUpdate();
    EXPECT_EQ(NetworkMessageQueue()->GetCount(), 0);
    EXPECT_NE(DebugText().find("Analytics unknown message type 1001"), std::string::npos);
    EXPECT_EQ(DebugText().find("Analytics unknown message type 1003"), std::string::npos);
}

}  // namespace
