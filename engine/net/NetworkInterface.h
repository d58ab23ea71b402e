// The socket back end behind one interface; the Windows entry creates the object. Every operation
// is non-blocking and answers at once.
#pragma once

#include "WinSock.h"

// A location's connection state; TCPIsConnected answers with the middle three.
enum NetworkConnectStatus
{
    NETWORK_CONNECT_NONE = 0,      // an address only
    NETWORK_CONNECT_START = 1,     // opens at the next update
    NETWORK_CONNECT_PENDING = 2,
    NETWORK_CONNECT_OPEN = 3,
    NETWORK_CONNECT_FAILED = 4,    // failed or closed
};

class NetworkInterface
{
public:
    virtual ~NetworkInterface() = default;

    virtual void NetworkInterfaceInitForApp() = 0;
    // Frees the back end itself: the network layer makes no further call.
    virtual void NetworkInterfaceDisposeForApp() = 0;
    virtual SOCKET UDPOpen() = 0;                           // bound to any port; -1 on failure
    virtual void UDPClose(SOCKET socket) = 0;
    virtual int UDPSend(SOCKET socket, const sockaddr_in* pAddress, const void* pData, int length) = 0;   // -1 on error
    // Bytes of the next datagram, 0 when none waits, -1 on any other error.
    virtual int UDPReceive(SOCKET socket, sockaddr_in* pSender, void* pBuffer, int size) = 0;
    virtual SOCKET TCPConnect(const sockaddr_in* pAddress) = 0;   // connecting socket, or -1
    virtual int TCPIsConnected(SOCKET socket) = 0;                // PENDING, OPEN or FAILED
    virtual SOCKET TCPListenStart(uint16_t port) = 0;             // 0 on failure
    virtual SOCKET TCPListenAccept(SOCKET listenSocket, sockaddr_in* pPeer) = 0;   // 0 when none waits
    virtual void TCPListenClose(SOCKET listenSocket) = 0;
    virtual int TCPSend(SOCKET socket, const void* pData, int length) = 0;   // 0 would block, -1 gone
    virtual int TCPReceive(SOCKET socket, void* pBuffer, int size) = 0;      // 0 nothing waits, -1 gone
    virtual void TCPClose(SOCKET socket) = 0;
};

// Set by the Windows entry; the network layer exists only while it is set.
extern NetworkInterface* gNetworkInterface;
