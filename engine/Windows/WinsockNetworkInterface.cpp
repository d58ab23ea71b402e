/*
 * Gives the game IPv4 sockets that never make it wait: SocketCreate puts each one in non-blocking
 * mode, so callers poll. NetworkInterfaceCreate builds the object, the init call starts Winsock
 * before any socket is opened, and the dispose call ends both. A client goes from TCPConnect
 * through repeated TCPIsConnected to TCPSend and TCPReceive; a server goes from TCPListenStart to
 * repeated TCPListenAccept. Failure is -1 when opening, connecting, sending or receiving, but 0
 * from the two listen calls.
 */
#include "WinsockNetworkInterface.h"

#include "core/XAlloc.h"
#include "core/XAssert.h"
#include "core/XLog.h"

#include <new>

constexpr int LISTEN_BACKLOG = 16;

static WinsockNetworkInterface* gpWinsockNetwork = nullptr;   // from NetworkInterfaceCreate to its dispose

void NetworkInterfaceCreate()
{
    XASSERT(gpWinsockNetwork == NULL);
    void* pMemory = XAllocZero((int)sizeof(WinsockNetworkInterface));
    // Zeroed memory alone is no object: the placement new sets up the virtual table that calls
    // through gNetworkInterface need.
    gpWinsockNetwork = new (pMemory) WinsockNetworkInterface();
    gNetworkInterface = gpWinsockNetwork;
}

void WinsockNetworkInterface::NetworkInterfaceInitForApp()
{
    WSADATA data;
    int result = WSAStartup(MAKEWORD(2, 2), &data);
    // WSAStartup returns its error code directly; WSAGetLastError can't be used until it has
    // succeeded.
    XASSERTMSG(result == 0, "WSAStartup failed");
}

void WinsockNetworkInterface::NetworkInterfaceDisposeForApp()
{
    WSACleanup();
    // The object frees itself here, so no member may be touched after the destructor call. The
    // size given to XAllocFree matches the one given to XAllocZero.
    WinsockNetworkInterface* pSelf = gpWinsockNetwork;
    gpWinsockNetwork = nullptr;
    pSelf->~WinsockNetworkInterface();
    XAllocFree(pSelf, (int)sizeof(WinsockNetworkInterface));
}

SOCKET SocketCreate(bool tcp)
{
    SOCKET s = WSASocketA(AF_INET, tcp ? SOCK_STREAM : SOCK_DGRAM, tcp ? IPPROTO_TCP : IPPROTO_UDP, nullptr, 0,
                          WSA_FLAG_OVERLAPPED);
    if (s == INVALID_SOCKET)
        return -1;
    if (tcp)
    {
        // Small writes leave at once instead of waiting for earlier data to be acknowledged.
        int noDelay = 1;
        int result = setsockopt(s, IPPROTO_TCP, TCP_NODELAY, (const char*)&noDelay, (int)sizeof(noDelay));
        XASSERT(result == 0);
    }
    // The would-block handling in the send, receive and connect methods rests on this mode;
    // without it those calls would stall the frame.
    ULONG nonBlocking = 1;
    int result = ioctlsocket(s, FIONBIO, &nonBlocking);
    XASSERT(result == 0);
    return s;
}

static sockaddr_in sAnyAddress(uint16_t port)
{
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    // Port and address are stored in network byte order: port 80 (0x0050) becomes 0x5000 on a
    // little-endian machine.
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    return address;
}

SOCKET WinsockNetworkInterface::UDPOpen()
{
    SOCKET s = SocketCreate(false);
    if (s == INVALID_SOCKET)
        return -1;
    // Port 0 lets the system pick a free one. Binding now means UDPReceive can be called before
    // anything has been sent.
    sockaddr_in address = sAnyAddress(0);
    if (bind(s, (const sockaddr*)&address, (int)sizeof(address)) == SOCKET_ERROR)
    {
        closesocket(s);
        return -1;
    }
    return s;
}

void WinsockNetworkInterface::UDPClose(SOCKET socket)
{
    closesocket(socket);
}

int WinsockNetworkInterface::UDPSend(SOCKET socket, const sockaddr_in* pAddress, const void* pData, int length)
{
    // A send that would block also comes back as -1 here, unlike in TCPSend, which returns 0 for
    // it.
    return sendto(socket, (const char*)pData, length, 0, (const sockaddr*)pAddress, (int)sizeof(sockaddr_in));
}

int WinsockNetworkInterface::UDPReceive(SOCKET socket, sockaddr_in* pSender, void* pBuffer, int size)
{
    int length = (int)sizeof(sockaddr_in);
    // Takes one datagram per call. One larger than the buffer fails and yields -1; an empty one
    // returns 0, just like no datagram waiting.
    int received = recvfrom(socket, (char*)pBuffer, size, 0, (sockaddr*)pSender, &length);
    if (received != SOCKET_ERROR)
        return received;
    return WSAGetLastError() == WSAEWOULDBLOCK ? 0 : -1;
}

SOCKET WinsockNetworkInterface::TCPConnect(const sockaddr_in* pAddress)
{
    SOCKET s = SocketCreate(true);
    if (s == INVALID_SOCKET)
        return -1;
    int result = connect(s, (const sockaddr*)pAddress, (int)sizeof(sockaddr_in));
    // A non-blocking connect normally reports would-block while the handshake goes on, so the
    // returned socket may not be usable until TCPIsConnected says open.
    if (result == 0 || WSAGetLastError() == WSAEWOULDBLOCK)
        return s;
    closesocket(s);
    return -1;
}

int WinsockNetworkInterface::TCPIsConnected(SOCKET socket)
{
    SOCKET_SET writeSet;
    SOCKET_SET exceptSet;
    FdSetZero(&writeSet);
    FdSetZero(&exceptSet);
    FdSetAdd(socket, &writeSet);
    FdSetAdd(socket, &exceptSet);
    // A zero timeout makes this a poll. For a connecting socket, writable means connected and the
    // exception set means refused or timed out; in neither set, it is still pending.
    TIMEVAL noWait = {0, 0};
    int result = SocketSelect(0, nullptr, &writeSet, &exceptSet, &noWait);
    XASSERT(result != SOCKET_ERROR);
    if (FdSetHas(socket, &writeSet))
        return NETWORK_CONNECT_OPEN;
    return FdSetHas(socket, &exceptSet) ? NETWORK_CONNECT_FAILED : NETWORK_CONNECT_PENDING;
}

SOCKET WinsockNetworkInterface::TCPListenStart(uint16_t port)
{
    XASSERT_CHECK(port != 0, "port != 0", "");
    SOCKET s = SocketCreate(true);
    if (s == INVALID_SOCKET)
        return 0;
    sockaddr_in address = sAnyAddress(port);
    const char* pFailure = nullptr;
    // listen is tried only on a bound socket, and both failures share the exit below that closes
    // it.
    if (bind(s, (const sockaddr*)&address, (int)sizeof(address)) == SOCKET_ERROR)
        pFailure = "tcp bind failed\n";
    else if (listen(s, LISTEN_BACKLOG) == SOCKET_ERROR)
        pFailure = "tcp listen failed\n";
    if (pFailure == nullptr)
        return s;
    XDebugPrintf("%s", pFailure);
    closesocket(s);
    return 0;
}

SOCKET WinsockNetworkInterface::TCPListenAccept(SOCKET listenSocket, sockaddr_in* pPeer)
{
    SOCKET_SET readSet;
    FdSetZero(&readSet);
    FdSetAdd(listenSocket, &readSet);
    TIMEVAL noWait = {0, 0};
    // A listening socket turns readable when a connection waits, so accept is called only then.
    // The accepted socket takes over the listener's non-blocking mode.
    int result = SocketSelect(0, &readSet, nullptr, nullptr, &noWait);
    XASSERT(result != SOCKET_ERROR);
    if (!FdSetHas(listenSocket, &readSet))
        return 0;
    int length = (int)sizeof(sockaddr_in);
    SOCKET s = accept(listenSocket, (sockaddr*)pPeer, &length);
    // A client that gave up between the two calls: nothing waits after all.
    return s == INVALID_SOCKET ? 0 : s;
}

void WinsockNetworkInterface::TCPListenClose(SOCKET listenSocket)
{
    closesocket(listenSocket);
}

// A failed send or receive: 0 when the socket would block, else -1 with the error on the debugger output.
static int sTcpFailure(const char* pOperation, const char* pResetMessage)
{
    // Read first, before another call can replace the thread's last error.
    int error = WSAGetLastError();
    if (error == WSAEWOULDBLOCK)
        return 0;
    if (error == WSAECONNRESET)
        XDebugPrintf("%s", pResetMessage);
    else
        XDebugPrintf("socket error in %s %d", pOperation, error);
    return -1;
}

int WinsockNetworkInterface::TCPSend(SOCKET socket, const void* pData, int length)
{
    // May take only part of the data: if 3000 of 5000 bytes are accepted, the caller must send the
    // other 2000 later.
    int sent = send(socket, (const char*)pData, length, 0);
    return sent != SOCKET_ERROR ? sent : sTcpFailure("TCPSend", "socket connection reset in TCPSend");
}

int WinsockNetworkInterface::TCPReceive(SOCKET socket, void* pBuffer, int size)
{
    int received = recv(socket, (char*)pBuffer, size, 0);
    // Turned into -1 so that 0 can mean "nothing yet". A size of 0 would look like a closed
    // connection too.
    if (received == 0)
        return -1;   // the peer closed its end
    return received != SOCKET_ERROR ? received : sTcpFailure("TCPReceive", "socket connection reset in TCPReceive ");
}

void WinsockNetworkInterface::TCPClose(SOCKET socket)
{
    closesocket(socket);
}
