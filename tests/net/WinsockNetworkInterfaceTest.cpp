/*
 * Calls the Winsock back end directly through gNetworkInterface, with raw sockets as the other
 * end. The calls do not block, so the tests poll them between update passes until the result
 * changes. For receiving, a positive result is a byte count, 0 means that nothing waits and -1
 * that the connection has ended; a send that finds no room also gives 0.
 */
#include "Windows/WinsockNetworkInterface.h"

#include "NetFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// The back end alone, on loopback, started and ended by the network layer around each test.
class WinsockNetworkInterfaceTest : public NetworkFixture
{
};

TEST_F(WinsockNetworkInterfaceTest, ConnectToAClosedPortIsPendingThenFailed)
{
    sockaddr_in address = LoopbackAddress(FreePort(true));
    SOCKET s = gNetworkInterface->TCPConnect(&address);
    ASSERT_NE(s, INVALID_SOCKET);
    int status = NETWORK_CONNECT_PENDING;
    // A refusal is not known at once, so the status is polled until it leaves pending. It must
    // then be failed, not open.
    UpdateUntil([&] { return (status = gNetworkInterface->TCPIsConnected(s)) != NETWORK_CONNECT_PENDING; });
    EXPECT_EQ(status, NETWORK_CONNECT_FAILED);
    gNetworkInterface->TCPClose(s);
}

TEST_F(WinsockNetworkInterfaceTest, ListenAcceptsSendsReceivesAndSeesTheClose)
{
    int port = FreePort(true);
    SOCKET listenSocket = gNetworkInterface->TCPListenStart((uint16_t)port);
    // Listening and accepting report failure or nothing waiting as 0, whereas TCPConnect and
    // UDPOpen use INVALID_SOCKET.
    ASSERT_NE(listenSocket, 0);
    sockaddr_in peer = {};
    EXPECT_EQ(gNetworkInterface->TCPListenAccept(listenSocket, &peer), 0) << "nothing waits yet";

    RawSocket client;
    client.Connect(port);
    SOCKET accepted = 0;
    UpdateUntil([&] { return (accepted = gNetworkInterface->TCPListenAccept(listenSocket, &peer)) != 0; });
    ASSERT_NE(accepted, 0);
    EXPECT_EQ(peer.sin_addr.s_addr, htonl(INADDR_LOOPBACK));

    char buffer[16];
    EXPECT_EQ(gNetworkInterface->TCPReceive(accepted, buffer, sizeof(buffer)), 0) << "nothing waits yet";
    EXPECT_EQ(gNetworkInterface->TCPSend(accepted, "ping", 4), 4);
    EXPECT_EQ(client.ReceiveUntil("ping"), "ping");
    client.SendAll("pong");
    int received = 0;
    UpdateUntil([&] { return (received = gNetworkInterface->TCPReceive(accepted, buffer, sizeof(buffer))) != 0; });
    EXPECT_EQ(std::string(buffer, (size_t)received), "pong");

    client.Close();
    // Zero only means that no data waits, so polling goes on until the close turns the result into
    // -1.
    UpdateUntil([&] { return (received = gNetworkInterface->TCPReceive(accepted, buffer, sizeof(buffer))) != 0; });
    EXPECT_EQ(received, -1);
    gNetworkInterface->TCPClose(accepted);
    gNetworkInterface->TCPListenClose(listenSocket);
}

TEST_F(WinsockNetworkInterfaceTest, FullSendBufferGivesZeroNotAnError)
{
    RawSocket listener;
    int port = listener.Listen();
    sockaddr_in address = LoopbackAddress(port);
    SOCKET s = gNetworkInterface->TCPConnect(&address);
    // The accepted end must stay in scope: were it closed, sending would fail with an error
    // instead of filling up.
    RawSocket server = listener.AcceptUpdating();
    UpdateUntil([&] { return gNetworkInterface->TCPIsConnected(s) == NETWORK_CONNECT_OPEN; });
    std::string chunk(65536, 'x');
    // Starting at 1 lets the loop begin. A partial send is still positive and continues it, and
    // the count of rounds keeps it finite if the buffers never fill.
    int sent = 1;
    // The server never reads, so the socket's buffers fill up.
    for (int i = 0; i < 100000 && sent > 0; i++)
        sent = gNetworkInterface->TCPSend(s, chunk.data(), (int)chunk.size());
    EXPECT_EQ(sent, 0);
    gNetworkInterface->TCPClose(s);
}

TEST_F(WinsockNetworkInterfaceTest, ListenOnATakenPortFails)
{
    RawSocket holder;
    int port = holder.Listen();
    // The holder is still listening, so binding the same port must fail and leave a line in the
    // debug output.
    EXPECT_EQ(gNetworkInterface->TCPListenStart((uint16_t)port), 0);
    EXPECT_NE(DebugText().find("tcp bind failed"), std::string::npos);
}

TEST_F(WinsockNetworkInterfaceTest, UdpSendsAndReceivesDatagrams)
{
    SOCKET s = gNetworkInterface->UDPOpen();
    ASSERT_NE(s, INVALID_SOCKET);
    sockaddr_in sender = {};
    char buffer[32];
    // Nothing has been sent yet, so the call returns 0 at once instead of waiting.
    EXPECT_EQ(gNetworkInterface->UDPReceive(s, &sender, buffer, sizeof(buffer)), 0);

    RawSocket peer(false);
    int peerPort = peer.BindLoopback();
    sockaddr_in peerAddress = LoopbackAddress(peerPort);
    EXPECT_EQ(gNetworkInterface->UDPSend(s, &peerAddress, "datagram", 8), 8);
    std::string received;
    UpdateUntil([&] { return !(received += peer.Receive()).empty(); });
    EXPECT_EQ(received, "datagram");
    gNetworkInterface->UDPClose(s);
}

}  // namespace
