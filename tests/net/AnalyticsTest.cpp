#include "net/Analytics.h"

#include "NetFixture.h"
#include "app/AppInterface.h"
#include "net/Http.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

class AnalyticsTest : public NetworkFixture
{
protected:
    void SetUp() override
    {
        NetworkFixture::SetUp();
        mApp.mTitle = "Gorb Wubbet";
        mApp.mVersion = "1.2";
        AppSetInterface(&mApp);
        mListener = RawSocket(true);
        mHost = LoopbackHost(mListener.Listen());
    }

    void TearDown() override
    {
        EXPECT_TRUE(AnalyticsSetService("", "", ""));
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
            size_t length = lengthAt < headersEnd ? std::stoul(request.substr(lengthAt + 16)) : 0;
            return request.size() >= headersEnd + 4 + length || pServer->PeerClosed();
        });
        return request;
    }

    AppInterface mApp;
    RawSocket mListener{INVALID_SOCKET};   // made once the sockets are started
    std::string mHost;
};

const char kEventHit[] = "v=1&tid=UA-1&cid=555&t=event&ec=Gorb%20Wubbet&ea=Game%20Launched&el=1.2%20Linux&ev=1";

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
    EXPECT_EQ(ServeOne(&server), "POST /collect HTTP/1.1\r\nHost: " + mHost +
                                     "\r\nConnection: close\r\nContent-Length: " +
                                     std::to_string(sizeof(kEventHit) - 1) + "\r\n\r\n" + kEventHit);
}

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
    std::string tooLong(ANALYTICS_SETTING_SIZE, 'h');
    EXPECT_FALSE(AnalyticsSetService(tooLong.c_str(), "UA-1", "UA-2"));
    EXPECT_STREQ(AnalyticsEventHit("x", 0).CStr(), "v=1&tid=UA-1&cid=555&t=event&ec=Gorb%20Wubbet&ea=x&el=1.2%20Linux&ev=0");
}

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
