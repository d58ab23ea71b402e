// Shared ground of the network tests: the real socket back end on loopback, a fresh network layer
// per test, raw sockets to play the other end, and update loops bounded by a count of passes.
#pragma once

#include "net/Network.h"
#include "support/DebugOutputCapture.h"
#include "support/MemoryFixture.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

constexpr int NET_TEST_MAX_PASSES = 5000;   // each pass waits at most 1 ms for the sockets

// Starts the back end and the layer; every location, buffer and message must be gone at the end.
class NetworkFixture : public MemoryFixture
{
protected:
    void SetUp() override;
    void TearDown() override;
    const std::string& DebugText() const { return mDebugOutput->Text(); }
    void DebugClear() { mDebugOutput->Clear(); }

private:
    // Made after the memory fixture's own capture, which ends capturing when it goes.
    std::unique_ptr<DebugOutputCapture> mDebugOutput;
};

// Runs NetworkUpdate until the condition holds; false when it never did.
bool UpdateUntil(const std::function<bool()>& condition, int maxPasses = NET_TEST_MAX_PASSES);
// Lets the sockets settle for a few passes whatever happens (for checks that nothing arrives).
void UpdateSome(int passes = 20);
void WaitOneMillisecond();

// A copy of every queued message, in order; the queue is emptied.
struct TakenMessage
{
    DataId mLocId;
    int mType;
    std::string mData;
    int mHttpStatus;
};
std::vector<TakenMessage> TakeMessages();
std::vector<int> TypesOf(const std::vector<TakenMessage>& messages);
// Updates until count messages wait, then takes them (fewer when they never came).
std::vector<TakenMessage> UpdateAndTake(size_t count);

// A loopback port free a moment ago.
int FreePort(bool tcp);
std::string LoopbackHost(int port);   // "127.0.0.1:port"
sockaddr_in LoopbackAddress(int port);

// The frame bytes as a peer puts them on the wire.
std::string Frame(int type, const std::string& payload);
std::string RawHeader(uint32_t magic, int32_t length, int32_t type);

// A non-blocking socket that the test drives by hand, closed when it goes.
class RawSocket
{
public:
    explicit RawSocket(bool tcp = true);
    explicit RawSocket(SOCKET s) : mSocket(s) {}
    ~RawSocket();
    RawSocket(RawSocket&& other) noexcept : mSocket(other.mSocket), mPeerClosed(other.mPeerClosed) { other.mSocket = INVALID_SOCKET; }
    RawSocket& operator=(RawSocket&& other) noexcept;
    RawSocket(const RawSocket&) = delete;
    RawSocket& operator=(const RawSocket&) = delete;

    SOCKET Socket() const { return mSocket; }
    int BindLoopback(int port = 0);          // the bound port
    int Listen();                            // listens on a loopback port; the port
    RawSocket AcceptUpdating();              // updates the layer until a connection comes
    void Connect(int port);                  // completes while the layer updates
    void SendAll(const std::string& bytes);  // updates the layer while the socket is full
    void SendTo(int port, const std::string& datagram);
    std::string Receive();                   // what waits now; sets PeerClosed at the end of the stream or a reset
    // Updates the layer until the text holds `until` (and length bytes behind it when given).
    std::string ReceiveUntil(const std::string& until, int bytesBehind = 0);
    bool PeerClosed() const { return mPeerClosed; }
    void Close();

private:
    SOCKET mSocket;
    bool mPeerClosed = false;
};
