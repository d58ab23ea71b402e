/*
 * Exercises the network layer through its public calls and its message queue, with raw sockets, a
 * second location or a local pair as the other end. Most tests open a connection, take the opening
 * events off the queue, send something and then compare the messages that come out after some
 * updates. The opening events have to be taken first, or they would be counted among the messages
 * under test. The cases cover framing, the events of each role, host parsing, broken headers, UDP
 * filtering and a full pool of locations.
 */
#include "net/Network.h"

#include "NetFixture.h"
#include "net/NetBuffer.h"
#include "net/NetDefMap.h"
#include "net/NetFrame.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

class NetworkTest : public NetworkFixture
{
protected:
    // A client of the test's own connected to a listen of the layer: the accepted end's id.
    DataId AcceptRawClient(RawSocket* pClient)
    {
        // The listen stays open when this returns, so a test that calls it repeatedly gets a
        // further listen each time.
        int port = FreePort(true);
        EXPECT_NE(NetListenStart(port), DATAID_NULL);
        pClient->Connect(port);
        std::vector<TakenMessage> accepted = UpdateAndTake(1);
        EXPECT_EQ(TypesOf(accepted), std::vector<int>{NETMSG_ACCEPTED});
        // A failed accept gives the null id instead of reading an empty vector. The expectation
        // above has already recorded the failure.
        return accepted.empty() ? DATAID_NULL : accepted[0].mLocId;
    }
};

std::string Payload(size_t length)
{
    std::string payload(length, 0);
    // The bytes run 1, 8, 15 and so on, so a shifted or lost byte shows up in a comparison. Longer
    // payloads also contain zero bytes: index 73 gives 512, which is cut to 0.
    for (size_t i = 0; i < length; i++)
        payload[i] = (char)(i * 7 + 1);
    return payload;
}

TEST_F(NetworkTest, FrameSplitAtEveryByteArrivesOnlyWhenWhole)
{
    RawSocket client;
    DataId id = AcceptRawClient(&client);
    const std::string frame = Frame(5000, Payload(20));
    // Both parts are always non-empty, and the split falls inside the header as well as inside the
    // payload. All rounds share one connection, so bytes left over from one frame would spoil the
    // next.
    for (size_t split = 1; split < frame.size(); split++)
    {
        SCOPED_TRACE(split);
        client.SendAll(frame.substr(0, split));
        UpdateSome(2);
        // After two passes with only the first part sent, nothing may be queued yet.
        EXPECT_EQ(NetworkMessageQueue()->GetCount(), 0);
        client.SendAll(frame.substr(split));
        std::vector<TakenMessage> messages = UpdateAndTake(1);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].mLocId, id);
        EXPECT_EQ(messages[0].mType, 5000);
        EXPECT_EQ(messages[0].mData, Payload(20));
    }
}

TEST_F(NetworkTest, FramesOfEveryLengthArriveInOrderFromOneRead)
{
    RawSocket client;
    AcceptRawClient(&client);
    // Lengths 0 and 4048 are the ends of the range; 4048 bytes span two receive buffers.
    const size_t lengths[] = {0, 1, 3988, 4048, 0};
    std::string stream;
    // The type carries the length, so 3988 bytes travel as type 5988 and a mixed-up order is
    // noticed even between the two empty frames and the others.
    for (size_t length : lengths)
        stream += Frame(2000 + (int)length, Payload(length));
    client.SendAll(stream);
    std::vector<TakenMessage> messages = UpdateAndTake(5);
    ASSERT_EQ(messages.size(), 5u);
    for (size_t i = 0; i < messages.size(); i++)
    {
        EXPECT_EQ(messages[i].mType, 2000 + (int)lengths[i]);
        EXPECT_EQ(messages[i].mData, Payload(lengths[i]));
    }
}

TEST_F(NetworkTest, ClientAndAcceptedEndsTalkBothWays)
{
    int port = FreePort(true);
    ASSERT_NE(NetListenStart(port), DATAID_NULL);
    DataId client = NetTcpConnect(LoopbackHost(port).c_str(), 1);
    ASSERT_NE(client, DATAID_NULL);
    std::vector<TakenMessage> opened = UpdateAndTake(2);
    ASSERT_EQ(opened.size(), 2u);
    // The accepted and the connected event may come in either order, so the accepted end is picked
    // by its type.
    DataId accepted = opened[0].mType == NETMSG_ACCEPTED ? opened[0].mLocId : opened[1].mLocId;
    EXPECT_TRUE(NetLocIsAccepted(accepted));
    EXPECT_FALSE(NetLocIsAccepted(client));

    // The pieces are given as pairs of length and pointer and arrive joined as one payload: 3
    // bytes and 2 bytes become "abcde".
    NetSendMessage2(client, 3000, 3, "abc", 2, "de");
    NetSendSimpleMessage(accepted, 3001);
    std::vector<TakenMessage> messages = UpdateAndTake(2);
    ASSERT_EQ(messages.size(), 2u);
    for (const TakenMessage& message : messages)
    {
        // A message names the location that received it, so the one the client sent is found under
        // the accepted id.
        bool toAccepted = message.mLocId == accepted;
        EXPECT_EQ(message.mType, toAccepted ? 3000 : 3001);
        EXPECT_EQ(message.mData, toAccepted ? "abcde" : "");
    }
}

TEST_F(NetworkTest, LocalPairCarriesMessagesBothWays)
{
    DataId a = DATAID_NULL;
    DataId b = DATAID_NULL;
    NetCreateLocalPair(&a, &b);
    // A local pair is open as soon as it is created, so both events are queued without any update:
    // a takes the accepted role and b the connected one.
    std::vector<TakenMessage> opened = TakeMessages();
    ASSERT_EQ(TypesOf(opened), (std::vector<int>{NETMSG_ACCEPTED, NETMSG_CONNECTED}));
    EXPECT_EQ(opened[0].mLocId, a);
    EXPECT_EQ(opened[1].mLocId, b);

    NetSendMessage(a, 4000, 4048, Payload(4048).data());
    NetSendMessage(b, 4001, 2, "hi");
    // No sockets are involved, so a single update carries both messages across, even one of the
    // largest size.
    NetworkUpdate();
    std::vector<TakenMessage> messages = TakeMessages();
    ASSERT_EQ(messages.size(), 2u);
    // The message for a is queued first although a was the first to send.
    EXPECT_EQ(messages[0].mLocId, a);
    EXPECT_EQ(messages[0].mData, "hi");
    EXPECT_EQ(messages[1].mLocId, b);
    EXPECT_EQ(messages[1].mType, 4000);
    EXPECT_EQ(messages[1].mData, Payload(4048));
}

TEST_F(NetworkTest, PeerCloseGivesTheClosedEventOfTheRoleOnce)
{
    RawSocket listener;
    int port = listener.Listen();
    DataId client = NetTcpConnect(LoopbackHost(port).c_str(), 1);
    RawSocket clientPeer = listener.AcceptUpdating();
    EXPECT_EQ(TypesOf(UpdateAndTake(1)), std::vector<int>{NETMSG_CONNECTED});
    RawSocket acceptedPeer;
    DataId accepted = AcceptRawClient(&acceptedPeer);

    clientPeer.Close();
    acceptedPeer.Close();
    std::vector<TakenMessage> closed = UpdateAndTake(2);
    // Further passes give a repeated closed event the chance to appear before the queue is checked
    // to be empty.
    UpdateSome();
    ASSERT_EQ(closed.size(), 2u);
    EXPECT_EQ(NetworkMessageQueue()->GetCount(), 0);
    // The two closes may be reported in either order, so the expected type follows from the id:
    // the connecting end gets NETMSG_CLOSED and the accepted end NETMSG_ACCEPTED_CLOSED.
    for (const TakenMessage& message : closed)
        EXPECT_EQ(message.mType, message.mLocId == client ? NETMSG_CLOSED : NETMSG_ACCEPTED_CLOSED);
    // A closed location is still found by its id, with the failed status.
    EXPECT_EQ(NetLocFind(client)->connectStatus, NETWORK_CONNECT_FAILED);
    EXPECT_EQ(NetLocFind(accepted)->connectStatus, NETWORK_CONNECT_FAILED);
}

TEST_F(NetworkTest, RefusedConnectReportsFailure)
{
    // FreePort has closed its probe again, so nobody listens on this port and loopback refuses the
    // connection.
    DataId client = NetTcpConnect(LoopbackHost(FreePort(true)).c_str(), 1);
    std::vector<TakenMessage> messages = UpdateAndTake(1);
    EXPECT_EQ(TypesOf(messages), std::vector<int>{NETMSG_CONNECT_FAILED});
    EXPECT_EQ(NetLocFind(client)->connectStatus, NETWORK_CONNECT_FAILED);
    EXPECT_NE(DebugText().find("connection failed"), std::string::npos);
}

TEST_F(NetworkTest, HostTextGivesAddressAndPort)
{
    // The default port 77 is used only when the text has no colon. A colon must be followed by a
    // whole number from 1 to 65535, so an empty port or trailing letters fail instead of falling
    // back to 77. The .invalid domain is reserved and never resolves.
    const struct
    {
        const char* mText;
        bool mResolves;
        int mPort;
    } cases[] = {
        {"127.0.0.1:5000", true, 5000},
        {"127.0.0.1", true, 77},
        {"localhost:65535", true, 65535},
        {"127.0.0.1:0", false, 0},
        {"127.0.0.1:65536", false, 0},
        {"127.0.0.1:12ab", false, 0},
        {"127.0.0.1:", false, 0},
        {":80", false, 0},
        {"no-such-host.invalid", false, 0},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.mText);
        NetLoc* pLoc = NetLocCreate(entry.mText, 77);
        ASSERT_EQ(pLoc != nullptr, entry.mResolves);
        if (pLoc == nullptr)
            continue;
        EXPECT_EQ(ntohs(pLoc->address.sin_port), entry.mPort);
        EXPECT_EQ(pLoc->address.sin_addr.s_addr, htonl(INADDR_LOOPBACK));
        EXPECT_EQ(pLoc->connectStatus, NETWORK_CONNECT_NONE);
        NetLocFree(pLoc);
    }
}

// Every rule of the frame header, broken by a peer: the connection closes, nothing is queued but
// the closed event, and the peer sees its end closed.
TEST_F(NetworkTest, BrokenFrameHeaderClosesTheConnection)
{
    // Each entry breaks one rule and keeps the other fields valid, so the logged reason shows
    // which check refused it.
    const struct
    {
        const char* mLabel;
        std::string mBytes;
        const char* mReason;
    } cases[] = {
        {"magic", RawHeader(0xFACEFEED, 0, 2000), "bad frame magic"},
        {"negative length", RawHeader(NETWORK_MAGIC_NUMBER, -1, 2000), "bad frame length"},
        {"length one over", RawHeader(NETWORK_MAGIC_NUMBER, MAX_NET_MESSAGE_SIZE + 1, 2000), "bad frame length"},
        {"huge length", RawHeader(NETWORK_MAGIC_NUMBER, 0x7FFFFFFF, 2000), "bad frame length"},
        {"type below 1000", RawHeader(NETWORK_MAGIC_NUMBER, 0, 999), "bad frame type"},
        {"local event type", RawHeader(NETWORK_MAGIC_NUMBER, 0, NETMSG_CLOSED), "local event type on the wire"},
        {"unassigned definition type", RawHeader(NETWORK_MAGIC_NUMBER, 0, gNumNetDefMaps), "unassigned definition"},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.mLabel);
        // Without clearing, a reason logged by an earlier case could satisfy the search below;
        // three of the cases share the same text.
        DebugClear();
        RawSocket client;
        DataId id = AcceptRawClient(&client);
        // The good frame in front must still be delivered, while the good frame behind the broken
        // one must not be.
        client.SendAll(Frame(2000, "ok") + entry.mBytes + Frame(2001, "never"));
        std::vector<TakenMessage> messages = UpdateAndTake(2);
        EXPECT_EQ(TypesOf(messages), (std::vector<int>{2000, NETMSG_ACCEPTED_CLOSED}));
        EXPECT_EQ(NetLocFind(id)->connectStatus, NETWORK_CONNECT_FAILED);
        EXPECT_EQ(NetLocFind(id)->socket, INVALID_SOCKET);
        EXPECT_NE(DebugText().find(entry.mReason), std::string::npos) << DebugText();
        // The text never arrives, so this loop ends when the peer's close is seen or when the
        // passes run out.
        client.ReceiveUntil("never comes");
        EXPECT_TRUE(client.PeerClosed());
        UpdateSome(3);
        EXPECT_EQ(NetworkMessageQueue()->GetCount(), 0);
        NetLocFreeById(id);
    }
}

TEST_F(NetworkTest, BrokenFrameOnALocalPairClosesBothEnds)
{
    DataId a = DATAID_NULL;
    DataId b = DATAID_NULL;
    NetCreateLocalPair(&a, &b);
    TakeMessages();
    std::string bad = RawHeader(NETWORK_MAGIC_NUMBER, -5, 2000);
    // The bytes go straight into the send buffers of a, because a normal send would write a
    // correct header of its own.
    NetBufferListAppendData(&NetLocFind(a)->sendBuffers, (int)bad.size(), bad.data());
    NetworkUpdate();
    std::vector<TakenMessage> messages = TakeMessages();
    // The end that reads the bad frame is b, and its event comes first; a follows with the event
    // of the accepted role.
    EXPECT_EQ(TypesOf(messages), (std::vector<int>{NETMSG_CLOSED, NETMSG_ACCEPTED_CLOSED}));
    EXPECT_EQ(NetLocFind(a)->connectStatus, NETWORK_CONNECT_FAILED);
    EXPECT_EQ(NetLocFind(b)->connectStatus, NETWORK_CONNECT_FAILED);
}

TEST_F(NetworkTest, UdpTakesDatagramsOnlyFromItsPeer)
{
    RawSocket peer(false);
    int peerPort = peer.BindLoopback();
    RawSocket stranger(false);
    stranger.BindLoopback();
    NetLoc* pLoc = NetLocCreate(LoopbackHost(peerPort).c_str(), 1);
    ASSERT_NE(pLoc, nullptr);
    // The location is started by hand, and one update is enough to open its UDP socket.
    pLoc->connectStatus = NETWORK_CONNECT_START;
    DataId id = NetLocGetId(pLoc);
    NetworkUpdate();
    ASSERT_EQ(pLoc->connectStatus, NETWORK_CONNECT_OPEN);
    sockaddr_in own = {};
    int length = (int)sizeof(own);
    // The system chose the local port, so the test asks the socket where the datagrams have to go.
    ASSERT_EQ(getsockname(pLoc->socket, (sockaddr*)&own, &length), 0);
    int ownPort = ntohs(own.sin_port);

    // The forged datagram is sent ahead of the real one, so a layer that took it would most likely
    // queue it first.
    stranger.SendTo(ownPort, Frame(2000, "forged"));
    peer.SendTo(ownPort, Frame(2001, "real"));
    std::vector<TakenMessage> messages = UpdateAndTake(1);
    // The extra passes catch a forged message that comes late. Both batches are joined, and
    // exactly one message may be in them.
    UpdateSome();
    std::vector<TakenMessage> later = TakeMessages();
    messages.insert(messages.end(), later.begin(), later.end());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].mLocId, id);
    EXPECT_EQ(messages[0].mType, 2001);
    EXPECT_EQ(messages[0].mData, "real");

    NetSendMessage(id, 2002, 4, "back");
    std::string received;
    // A datagram arrives whole or not at all, so the first bytes received are the complete frame.
    UpdateUntil([&] { return !(received += peer.Receive()).empty(); });
    EXPECT_EQ(received, Frame(2002, "back"));
}

TEST_F(NetworkTest, FullPoolRefusesNewLocations)
{
    std::vector<DataId> ids;
    // Each pair takes two locations, so half the count of pairs fills the pool.
    for (int i = 0; i < NET_LOC_COUNT / 2; i++)
    {
        DataId a = DATAID_NULL;
        DataId b = DATAID_NULL;
        NetCreateLocalPair(&a, &b);
        ASSERT_NE(b, DATAID_NULL);
    }
    TakeMessages();
    // Starting from 1 proves that the failing call itself sets both ids to null.
    DataId a = 1;
    DataId b = 1;
    NetCreateLocalPair(&a, &b);
    EXPECT_EQ(a, DATAID_NULL);
    EXPECT_EQ(b, DATAID_NULL);
    EXPECT_EQ(NetTcpConnect("127.0.0.1:1", 1), DATAID_NULL);
    EXPECT_NE(DebugText().find("every network location is taken"), std::string::npos);
}

}  // namespace
