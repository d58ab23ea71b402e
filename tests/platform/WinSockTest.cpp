/*
 * Exercises the Winsock-style calls on real loopback sockets, and name lookup both blocking and
 * polled. The fixture brackets each of its tests with WSAStartup and WSACleanup and offers helpers
 * that make sockets and find ports. The lookup fixture builds on it and also puts back the
 * replaceable resolver and the globals that steer it. A lookup is started, polled until it answers
 * or cancelled, and its result list is freed by the caller. The last test uses no fixture, because
 * it needs the state before any start-up.
 */
#include "WinSock.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace
{

// TearDown expects its WSACleanup to succeed, so a test that calls start-up or clean-up itself
// must leave the two balanced: one test nests a second pair, another cleans up and starts again.
class WinSockTest : public testing::Test
{
protected:
    void SetUp() override
    {
        WSADATA data;
        ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
        EXPECT_EQ(data.wVersion, MAKEWORD(2, 2));
    }
    void TearDown() override { EXPECT_EQ(WSACleanup(), 0); }

    static SOCKET Tcp(bool nonBlocking)
    {
        SOCKET s = WSASocketA(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_OVERLAPPED);
        ULONG mode = nonBlocking ? 1 : 0;
        EXPECT_EQ(ioctlsocket(s, FIONBIO, &mode), 0);
        return s;
    }

    // The port is given in host order; port 0 lets the system choose a free one when the address
    // is bound.
    static sockaddr_in Loopback(int port)
    {
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_port = htons((USHORT)port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }

    // A listening socket on a loopback port; the port.
    static int Listen(SOCKET s)
    {
        sockaddr_in address = Loopback(0);
        EXPECT_EQ(bind(s, (const sockaddr*)&address, (int)sizeof(address)), 0);
        EXPECT_EQ(listen(s, 4), 0);
        // The bind was to port 0, so getsockname has to overwrite the address with the port really
        // chosen.
        int length = (int)sizeof(address);
        EXPECT_EQ(getsockname(s, (sockaddr*)&address, &length), 0);
        return ntohs(address.sin_port);
    }

    // Listening and closing again yields a port that was free a moment ago and has no listener, so
    // a connect to it is refused.
    static int ClosedPort()
    {
        SOCKET s = Tcp(false);
        int port = Listen(s);
        closesocket(s);
        return port;
    }

    // Works because a SOCKET here is a plain file descriptor, which fcntl accepts.
    static bool IsNonBlocking(SOCKET s) { return (fcntl(s, F_GETFL) & O_NONBLOCK) != 0; }
};

// POSIX reports a failed connect as writable, while Winsock reports it in the exception set alone.
// A caller that takes writable for connected depends on that difference.
TEST_F(WinSockTest, RefusedConnectShowsInTheExceptionSetOnly)
{
    SOCKET s = Tcp(true);
    sockaddr_in address = Loopback(ClosedPort());
    EXPECT_EQ(connect(s, (const sockaddr*)&address, (int)sizeof(address)), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
    SOCKET_SET writeSet;
    SOCKET_SET exceptSet;
    FdSetZero(&writeSet);
    FdSetZero(&exceptSet);
    FdSetAdd(s, &writeSet);
    FdSetAdd(s, &exceptSet);
    // The null timeout waits for as long as it takes. The count is 1 because the socket remains in
    // one of the two sets.
    EXPECT_EQ(SocketSelect(0, nullptr, &writeSet, &exceptSet, nullptr), 1);
    EXPECT_FALSE(FdSetHas(s, &writeSet));
    EXPECT_TRUE(FdSetHas(s, &exceptSet));
    closesocket(s);

    // A blocking connect has no later step to report through, so the refusal is its own error.
    SOCKET blocking = Tcp(false);
    EXPECT_EQ(connect(blocking, (const sockaddr*)&address, (int)sizeof(address)), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAECONNREFUSED);
    closesocket(blocking);
}

// On Linux an accepted socket does not inherit O_NONBLOCK from its listener, so the mode has to be
// carried over; both modes are tried.
TEST_F(WinSockTest, AcceptedSocketsKeepTheListenersMode)
{
    for (bool nonBlocking : {true, false})
    {
        SCOPED_TRACE(nonBlocking);
        SOCKET listener = Tcp(nonBlocking);
        sockaddr_in address = Loopback(Listen(listener));
        SOCKET client = Tcp(false);
        ASSERT_EQ(connect(client, (const sockaddr*)&address, (int)sizeof(address)), 0);
        SOCKET_SET readSet;
        FdSetZero(&readSet);
        FdSetAdd(listener, &readSet);
        // Waiting for the listener to become readable keeps the non-blocking accept from finding
        // no connection yet.
        EXPECT_EQ(SocketSelect(0, &readSet, nullptr, nullptr, nullptr), 1);
        sockaddr_in peer = {};
        int length = (int)sizeof(peer);
        SOCKET accepted = accept(listener, (sockaddr*)&peer, &length);
        ASSERT_NE(accepted, INVALID_SOCKET);
        EXPECT_EQ(length, (int)sizeof(sockaddr_in));
        EXPECT_EQ(IsNonBlocking(accepted), nonBlocking);
        closesocket(accepted);
        closesocket(client);
        closesocket(listener);
    }
}

// Writing to a closed connection raises SIGPIPE on POSIX unless it is suppressed, and that would
// end the whole test run instead of failing one call.
TEST_F(WinSockTest, SendingToAClosedPeerFailsWithoutASignal)
{
    SOCKET listener = Tcp(false);
    sockaddr_in address = Loopback(Listen(listener));
    SOCKET client = Tcp(false);
    ASSERT_EQ(connect(client, (const sockaddr*)&address, (int)sizeof(address)), 0);
    closesocket(accept(listener, nullptr, nullptr));
    char buffer[8];
    // A result of 0 is the peer's orderly close, so this also waits until the close has arrived
    // before anything is sent.
    EXPECT_EQ(recv(client, buffer, sizeof(buffer), 0), 0);
    int result = 0;
    // The first send can still succeed, since the peer's reset comes only in answer to it; the
    // loop goes on until a later one fails, for at most 100 tries.
    for (int i = 0; i < 100 && result != SOCKET_ERROR; i++)
        result = send(client, "x", 1, 0);
    EXPECT_EQ(result, SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAECONNRESET);
    closesocket(client);
    closesocket(listener);
}

// POSIX would cut the datagram silently and report success. Here the ten bytes do not fit the
// buffer of four, so the call fails, and the rest is lost: the next receive gives "abc", not
// "4567".
TEST_F(WinSockTest, DatagramLongerThanTheBufferIsDropped)
{
    SOCKET receiver = WSASocketA(AF_INET, SOCK_DGRAM, IPPROTO_UDP, nullptr, 0, 0);
    sockaddr_in address = Loopback(0);
    ASSERT_EQ(bind(receiver, (const sockaddr*)&address, (int)sizeof(address)), 0);
    int length = (int)sizeof(address);
    ASSERT_EQ(getsockname(receiver, (sockaddr*)&address, &length), 0);
    SOCKET sender = WSASocketA(AF_INET, SOCK_DGRAM, 0, nullptr, 0, 0);
    ASSERT_EQ(sendto(sender, "0123456789", 10, 0, (const sockaddr*)&address, (int)sizeof(address)), 10);
    ASSERT_EQ(sendto(sender, "abc", 3, 0, (const sockaddr*)&address, (int)sizeof(address)), 3);
    char buffer[4];
    sockaddr_in from = {};
    int fromLength = (int)sizeof(from);
    EXPECT_EQ(recvfrom(receiver, buffer, sizeof(buffer), 0, (sockaddr*)&from, &fromLength), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEMSGSIZE);
    EXPECT_EQ(recvfrom(receiver, buffer, sizeof(buffer), 0, (sockaddr*)&from, &fromLength), 3);
    EXPECT_EQ(std::string(buffer, 3), "abc");
    EXPECT_EQ(from.sin_addr.s_addr, htonl(INADDR_LOOPBACK));
    closesocket(sender);
    closesocket(receiver);
}

// POSIX hands out the lowest free descriptor, so with standard input closed the next socket could
// be 0. Start-up has to fill that place first.
TEST_F(WinSockTest, StartUpKeepsDescriptorZeroFromSockets)
{
    // Keeps the real standard input open under another number, so it can be put back at the end.
    int savedInput = dup(0);
    ASSERT_GE(savedInput, 0);
    close(0);
    WSADATA data;
    ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
    SOCKET s = Tcp(true);
    EXPECT_GT(s, 2);
    // F_GETFD succeeds only on an open descriptor, so this shows that 0 is occupied again.
    EXPECT_NE(fcntl(0, F_GETFD), -1);
    closesocket(s);
    EXPECT_EQ(WSACleanup(), 0);
    // dup2 closes whatever start-up left on 0 and puts the saved input there.
    dup2(savedInput, 0);
    close(savedInput);
}

TEST_F(WinSockTest, NamesAndAddressesResolve)
{
    EXPECT_EQ(inet_addr("127.0.0.1"), htonl(INADDR_LOOPBACK));
    EXPECT_EQ(inet_addr("1.2.3"), INADDR_NONE);
    EXPECT_EQ(inet_addr("localhost"), INADDR_NONE);
    hostent* pHost = gethostbyname("localhost");
    ASSERT_NE(pHost, nullptr);
    EXPECT_EQ(pHost->h_addrtype, AF_INET);
    EXPECT_EQ(pHost->h_length, 4);
    ASSERT_NE(pHost->h_addr_list[0], nullptr);
    // Only the first byte is checked, since the whole 127 block is loopback and a system may map
    // the name to another address in it.
    EXPECT_EQ((uint8_t)pHost->h_addr_list[0][0], 127);
    // The .invalid domain is reserved and never resolves, so the failure does not depend on the
    // network.
    EXPECT_EQ(gethostbyname("no-such-host.invalid"), nullptr);
    EXPECT_EQ(WSAGetLastError(), WSAHOST_NOT_FOUND);
}

// A resolver that answers only when the test lets it (or after a minute, so a fault cannot hang
// the run); it gives 10.1.2.3.
std::atomic<bool> gResolverLetGo{false};
// Counted on entry to the resolver, so a test can tell that the lookup has reached it; atomic
// because the lookup runs on a thread of its own.
std::atomic<int> gResolverCalls{0};

int HeldResolver(const char*, uint32_t* pAddresses, int)
{
    gResolverCalls++;
    auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!gResolverLetGo && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    pAddresses[0] = htonl(0x0A010203);
    return 1;
}

// Linux lists one entry for each thread of the process in this folder.
int ThreadCount()
{
    int count = 0;
    DIR* pTasks = opendir("/proc/self/task");
    while (pTasks != nullptr && readdir(pTasks) != nullptr)
        count++;
    if (pTasks != nullptr)
        closedir(pTasks);
    return count - 2;   // "." and ".."
}

// Polls the way the network layer does, for at most a minute; the last answer.
int PollLookup(OVERLAPPED* pOverlapped)
{
    // Starting from "in progress" makes the loop poll at least once.
    int result = WSAEINPROGRESS;
    for (int pass = 0; pass < 60000 && result == WSAEINPROGRESS; pass++)
    {
        result = GetAddrInfoExOverlappedResult(pOverlapped);
        if (result == WSAEINPROGRESS)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return result;
}

class WinSockLookupTest : public WinSockTest
{
protected:
    // The globals outlive a test, so they are put back here; a gate left open would let the next
    // held lookup answer at once.
    void TearDown() override
    {
        PlatformSetResolverForTest(nullptr);
        gResolverLetGo = false;
        gResolverCalls = 0;
        WinSockTest::TearDown();
    }

    // Starts an IPv4 lookup with no timeout and no completion routine, so polling the overlapped
    // record is how the caller learns the answer.
    int Start(const char16_t* pName, OVERLAPPED* pOverlapped, ADDRINFOEXW** ppResult, HANDLE* pCancel)
    {
        ADDRINFOEXW hints = {};
        hints.ai_family = AF_INET;
        return GetAddrInfoExW((const WCHAR*)pName, nullptr, NS_DNS, nullptr, &hints, ppResult, nullptr, pOverlapped,
                              nullptr, pCancel);
    }
};

TEST_F(WinSockLookupTest, AsynchronousLookupAnswersWhenPolled)
{
    const struct
    {
        const char* mLabel;
        const char16_t* mName;
        int mResult;
    } cases[] = {
        {"localhost", u"localhost", 0},
        {"no such host", u"no-such-host.invalid", WSAHOST_NOT_FOUND},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.mLabel);
        OVERLAPPED overlapped = {};
        ADDRINFOEXW* pResult = nullptr;
        HANDLE cancel = nullptr;
        ASSERT_EQ(Start(entry.mName, &overlapped, &pResult, &cancel), WSA_IO_PENDING);
        EXPECT_EQ(PollLookup(&overlapped), entry.mResult);
        // Polling does not use the answer up: asking again gives the same one.
        EXPECT_EQ(GetAddrInfoExOverlappedResult(&overlapped), entry.mResult) << "asked again";
        EXPECT_EQ(GetAddrInfoExCancel(&cancel), WSA_INVALID_HANDLE) << "a lookup that has answered";
        // A failed lookup has no list to check or free.
        if (entry.mResult != 0)
            continue;
        ASSERT_NE(pResult, nullptr);
        EXPECT_EQ(pResult->ai_family, AF_INET);
        ASSERT_EQ(pResult->ai_addrlen, sizeof(sockaddr_in));
        // In host order the first part of the address is the top byte: 0x7F000001 >> 24 is 127.
        EXPECT_EQ(ntohl(((const sockaddr_in*)pResult->ai_addr)->sin_addr.s_addr) >> 24, 127u);
        FreeAddrInfoExW(pResult);
    }
}

// Each of these calls returns its error directly instead of WSA_IO_PENDING, so there is nothing to
// poll or cancel: an empty name, a timeout, no overlapped record, another address family, and no
// start-up.
TEST_F(WinSockLookupTest, LookupsThatCannotStartSayWhyAtOnce)
{
    OVERLAPPED overlapped = {};
    ADDRINFOEXW* pResult = nullptr;
    HANDLE cancel = nullptr;
    TIMEVAL timeout = {1, 0};
    ADDRINFOEXW ipv6 = {};
    ipv6.ai_family = 23;
    const WCHAR* pName = (const WCHAR*)u"localhost";
    EXPECT_EQ(GetAddrInfoExW((const WCHAR*)u"", nullptr, NS_DNS, nullptr, nullptr, &pResult, nullptr, &overlapped, nullptr,
                             &cancel),
              WSAHOST_NOT_FOUND);
    EXPECT_EQ(GetAddrInfoExW(pName, nullptr, NS_DNS, nullptr, nullptr, &pResult, &timeout, &overlapped, nullptr, &cancel),
              WSAEINVAL);
    EXPECT_EQ(GetAddrInfoExW(pName, nullptr, NS_DNS, nullptr, nullptr, &pResult, nullptr, nullptr, nullptr, &cancel),
              WSAEINVAL);
    EXPECT_EQ(GetAddrInfoExW(pName, nullptr, NS_DNS, nullptr, &ipv6, &pResult, nullptr, &overlapped, nullptr, &cancel),
              WSAEAFNOSUPPORT);
    // Undoes the fixture's start-up for the one call that needs it gone; the start-up below
    // restores the balance for TearDown.
    EXPECT_EQ(WSACleanup(), 0);
    EXPECT_EQ(Start(u"localhost", &overlapped, &pResult, &cancel), WSANOTINITIALISED);
    WSADATA data;
    EXPECT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
}

// A resolver that does not answer: polling says so at once, a cancel ends the lookup at once, and
// the answer that comes after the caller's records are gone touches none of them (the address
// sanitizer would see it) before the lookup's thread ends.
TEST_F(WinSockLookupTest, CancelledLookupLeavesTheCallersRecordsAlone)
{
    PlatformSetResolverForTest(HeldResolver);
    int threadsBefore = ThreadCount();
    // On the heap, so that they can be freed while the lookup's thread is still inside the
    // resolver.
    auto pOverlapped = std::make_unique<OVERLAPPED>();
    auto ppResult = std::make_unique<ADDRINFOEXW*>(nullptr);
    HANDLE cancel = nullptr;
    ASSERT_EQ(Start(u"held.test", pOverlapped.get(), ppResult.get(), &cancel), WSA_IO_PENDING);
    // Without this wait the cancel could come before the resolver was entered, and the late answer
    // would go untested.
    for (int pass = 0; pass < 60000 && gResolverCalls == 0; pass++)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(gResolverCalls, 1);
    EXPECT_EQ(GetAddrInfoExOverlappedResult(pOverlapped.get()), WSAEINPROGRESS);
    EXPECT_EQ(GetAddrInfoExCancel(&cancel), 0);
    EXPECT_EQ(GetAddrInfoExOverlappedResult(pOverlapped.get()), WSA_E_CANCELLED);
    // The first cancel ended the lookup, so a second finds nothing to cancel.
    EXPECT_EQ(GetAddrInfoExCancel(&cancel), WSA_INVALID_HANDLE);
    EXPECT_EQ(*ppResult, nullptr);
    pOverlapped.reset();
    ppResult.reset();
    // The gate opens only after both records are freed; in the other order a late write would hit
    // live memory and go unnoticed.
    gResolverLetGo = true;
    for (int pass = 0; pass < 60000 && ThreadCount() > threadsBefore; pass++)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(ThreadCount(), threadsBefore) << "the lookup's thread never ended";
}

// Has no fixture, so nothing is started up, provided the tests before it left their calls
// balanced. The refused version 1.1 starts nothing either, so no WSACleanup follows.
TEST(WinSock, CallsBeforeStartUpFail)
{
    EXPECT_EQ(WSASocketA(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, 0), INVALID_SOCKET);
    EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
    EXPECT_EQ(WSACleanup(), SOCKET_ERROR);
    WSADATA data;
    EXPECT_EQ(WSAStartup(MAKEWORD(1, 1), &data), WSAVERNOTSUPPORTED);
}

}  // namespace
