// The socket back end over Winsock 2.2: non-blocking IPv4 TCP and UDP sockets.
#pragma once

#include "net/NetworkInterface.h"

class WinsockNetworkInterface : public NetworkInterface
{
public:
    void NetworkInterfaceInitForApp() override;
    void NetworkInterfaceDisposeForApp() override;
    SOCKET UDPOpen() override;
    void UDPClose(SOCKET socket) override;
    int UDPSend(SOCKET socket, const sockaddr_in* pAddress, const void* pData, int length) override;
    int UDPReceive(SOCKET socket, sockaddr_in* pSender, void* pBuffer, int size) override;
    SOCKET TCPConnect(const sockaddr_in* pAddress) override;
    int TCPIsConnected(SOCKET socket) override;
    SOCKET TCPListenStart(uint16_t port) override;
    SOCKET TCPListenAccept(SOCKET listenSocket, sockaddr_in* pPeer) override;
    void TCPListenClose(SOCKET listenSocket) override;
    int TCPSend(SOCKET socket, const void* pData, int length) override;
    int TCPReceive(SOCKET socket, void* pBuffer, int size) override;
    void TCPClose(SOCKET socket) override;
};

// Allocates the back end and makes it gNetworkInterface; it frees itself in its dispose.
void NetworkInterfaceCreate();
// A TCP or UDP socket in non-blocking mode (TCP without send coalescing), or -1.
SOCKET SocketCreate(bool tcp);
