/*
 * Supports network tests that run the real layer over loopback while a hand-driven socket plays
 * the remote end. Nothing runs in the background here: the layer moves forward only when
 * NetworkUpdate is called, so the helpers that wait do so by looping over update passes. Incoming
 * messages collect in the layer's queue until TakeMessages copies them out and frees them. The
 * frame builders produce the bytes that a raw socket sends, including headers that break the
 * rules.
 */
#include "NetFixture.h"

#include "Windows/WinsockNetworkInterface.h"
#include "net/NetFrame.h"

#include <gtest/gtest.h>

void NetworkFixture::SetUp()
{
    MemoryFixture::SetUp();
    mDebugOutput = std::make_unique<DebugOutputCapture>();
    NetworkInterfaceCreate();
    NetworkInitForApp();
}

void NetworkFixture::TearDown()
{
    NetworkDisposeForApp();
    // Disposing the layer must also take down the back end that SetUp created, and the cleared
    // global shows it.
    EXPECT_EQ(gNetworkInterface, nullptr);
    mDebugOutput.reset();
    MemoryFixture::TearDown();
}

void WaitOneMillisecond()
{
    // The fields are seconds and microseconds, so 1000 here is one millisecond.
    TIMEVAL oneMs = {0, 1000};
    SocketSelect(0, nullptr, nullptr, nullptr, &oneMs);
}

bool UpdateUntil(const std::function<bool()>& condition, int maxPasses)
{
    for (int pass = 0; pass < maxPasses; pass++)
    {
        NetworkUpdate();
        // The condition is tested after an update and once a pass, so it may have side effects
        // such as accepting a socket or appending received bytes.
        if (condition())
            return true;
        WaitOneMillisecond();
    }
    return false;
}

void UpdateSome(int passes)
{
    for (int pass = 0; pass < passes; pass++)
    {
        NetworkUpdate();
        WaitOneMillisecond();
    }
}

std::vector<TakenMessage> TakeMessages()
{
    std::vector<TakenMessage> messages;
    XList<NetworkMessage*>* pQueue = NetworkMessageQueue();
    while (!pQueue->IsEmpty())
    {
        NetworkMessage* pMessage = pQueue->RemoveHead();
        // The explicit length keeps zero bytes inside the payload, and the copy must be made
        // before the message is freed.
        std::string data((const char*)pMessage->data, (size_t)pMessage->messageLength);
        messages.push_back({pMessage->locId, pMessage->messageType, data, pMessage->httpStatus});
        NetMessageFree(pMessage);
    }
    return messages;
}

std::vector<int> TypesOf(const std::vector<TakenMessage>& messages)
{
    std::vector<int> types;
    for (const TakenMessage& message : messages)
        types.push_back(message.mType);
    return types;
}

std::vector<TakenMessage> UpdateAndTake(size_t count)
{
    // A timeout is not reported here. The caller gets whatever is queued, which can be fewer or
    // more than count, so tests check the size themselves.
    UpdateUntil([&] { return (size_t)NetworkMessageQueue()->GetCount() >= count; });
    return TakeMessages();
}

sockaddr_in LoopbackAddress(int port)
{
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons((USHORT)port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

int FreePort(bool tcp)
{
    RawSocket probe(tcp);
    // The port number is read before the probe's destructor closes the socket and gives the port
    // back.
    return probe.BindLoopback();
}

std::string LoopbackHost(int port)
{
    return "127.0.0.1:" + std::to_string(port);
}

std::string RawHeader(uint32_t magic, int32_t length, int32_t type)
{
    uint8_t bytes[NET_HEADER_SIZE];
    // The values go in unchecked, which lets tests build headers with a wrong magic, length or
    // type.
    NetPacketHeaderWrite({magic, length, type}, bytes);
    return std::string((const char*)bytes, sizeof(bytes));
}

std::string Frame(int type, const std::string& payload)
{
    return RawHeader(NETWORK_MAGIC_NUMBER, (int32_t)payload.size(), type) + payload;
}

RawSocket::RawSocket(bool tcp) : mSocket(SocketCreate(tcp))
{
    EXPECT_NE(mSocket, INVALID_SOCKET);
}

RawSocket::~RawSocket()
{
    Close();
}

RawSocket& RawSocket::operator=(RawSocket&& other) noexcept
{
    // The socket held so far is closed first, or its handle would leak. The source then gives up
    // its handle so that its destructor does not close the moved one.
    Close();
    mSocket = other.mSocket;
    mPeerClosed = other.mPeerClosed;
    other.mSocket = INVALID_SOCKET;
    return *this;
}

void RawSocket::Close()
{
    if (mSocket != INVALID_SOCKET)
        closesocket(mSocket);
    // Clearing the handle lets the destructor run after an explicit Close without closing twice.
    mSocket = INVALID_SOCKET;
}

int RawSocket::BindLoopback(int port)
{
    sockaddr_in address = LoopbackAddress(port);
    EXPECT_EQ(bind(mSocket, (const sockaddr*)&address, (int)sizeof(address)), 0);
    int length = (int)sizeof(address);
    // Port 0 lets the system choose, so the address is read back to learn the real port.
    EXPECT_EQ(getsockname(mSocket, (sockaddr*)&address, &length), 0);
    return ntohs(address.sin_port);
}

int RawSocket::Listen()
{
    int port = BindLoopback();
    EXPECT_EQ(listen(mSocket, 16), 0);
    return port;
}

RawSocket RawSocket::AcceptUpdating()
{
    SOCKET accepted = INVALID_SOCKET;
    UpdateUntil([&] { return (accepted = accept(mSocket, nullptr, nullptr)) != INVALID_SOCKET; });
    EXPECT_NE(accepted, INVALID_SOCKET) << "no connection came";
    return RawSocket(accepted);
}

void RawSocket::Connect(int port)
{
    sockaddr_in address = LoopbackAddress(port);
    int result = connect(mSocket, (const sockaddr*)&address, (int)sizeof(address));
    // A non-blocking connect normally reports WSAEWOULDBLOCK and finishes later.
    EXPECT_TRUE(result == 0 || WSAGetLastError() == WSAEWOULDBLOCK);
}

void RawSocket::SendAll(const std::string& bytes)
{
    size_t done = 0;
    UpdateUntil([&] {
        int sent = send(mSocket, bytes.data() + done, (int)(bytes.size() - done), 0);
        if (sent > 0)
            done += (size_t)sent;
        // Sending stops when all is sent or on a real error. A full socket only means another
        // pass, in which the layer can read and make room.
        return done == bytes.size() || (sent == SOCKET_ERROR && WSAGetLastError() != WSAEWOULDBLOCK);
    });
    EXPECT_EQ(done, bytes.size()) << "the peer did not take every byte";
}

void RawSocket::SendTo(int port, const std::string& datagram)
{
    sockaddr_in address = LoopbackAddress(port);
    EXPECT_EQ(sendto(mSocket, datagram.data(), (int)datagram.size(), 0, (const sockaddr*)&address, (int)sizeof(address)),
              (int)datagram.size());
}

std::string RawSocket::Receive()
{
    std::string text;
    char buffer[4096];
    int received;
    while ((received = recv(mSocket, buffer, (int)sizeof(buffer), 0)) > 0)
        text.append(buffer, (size_t)received);
    // A reset closes the stream as well as an orderly end.
    if (received == 0 || (received == SOCKET_ERROR && WSAGetLastError() != WSAEWOULDBLOCK))
        mPeerClosed = true;
    return text;
}

std::string RawSocket::ReceiveUntil(const std::string& until, int bytesBehind)
{
    std::string text;
    UpdateUntil([&] {
        text += Receive();
        size_t at = text.find(until);
        // The search covers all text gathered so far, so a marker split between two reads is still
        // found. A 4-byte marker at index 10 with 5 bytes behind it needs 19 bytes in total.
        return mPeerClosed || (at != std::string::npos && text.size() >= at + until.size() + (size_t)bytesBehind);
    });
    return text;
}
