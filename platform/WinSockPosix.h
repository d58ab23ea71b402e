// The system calls behind the Winsock stand-in, in plain types: the system's headers and the
// stand-in's both declare sockaddr_in, AF_INET and the rest, so no unit may see both.
#pragma once

#include <cstddef>
#include <cstdint>

struct PosixIPv4
{
    uint32_t mAddress;   // network order
    uint16_t mPort;      // network order
};

enum PosixSocketOption
{
    POSIX_SOCKET_NO_DELAY,
    POSIX_SOCKET_REUSE_ADDRESS,
};

// Each gives -1 on failure with errno set, as the system calls do.
int PosixSocketOpen(bool stream);   // IPv4, blocking, closed on exec
int PosixSocketSetOption(int fd, PosixSocketOption option, int value);
int PosixSocketBind(int fd, PosixIPv4 address);
int PosixSocketListen(int fd, int backlog);
int PosixSocketAccept(int fd, bool nonBlocking, PosixIPv4* pPeer);
int PosixSocketConnect(int fd, PosixIPv4 address);
int PosixSocketGetName(int fd, PosixIPv4* pAddress);
int PosixSocketTakeError(int fd);   // the pending error (an errno value, 0 for none), which it clears
long PosixSocketSend(int fd, const void* pData, size_t length);
long PosixSocketSendTo(int fd, const void* pData, size_t length, PosixIPv4 to);
long PosixSocketReceive(int fd, void* pBuffer, size_t size);
// The datagram's full length, which may exceed size when the rest was cut off.
long PosixSocketReceiveFrom(int fd, void* pBuffer, size_t size, PosixIPv4* pFrom);

bool PosixParseIPv4(const char* pText, uint32_t* pAddress);
// Up to maxCount IPv4 addresses of a name (network order); how many.
int PosixResolveIPv4(const char* pName, uint32_t* pAddresses, int maxCount);

// Runs run(argument) on a thread of its own that nobody joins and that takes no signal; false when
// none could be made. The process ends without waiting for it.
bool PosixStartDetachedThread(void (*run)(void* pArgument), void* pArgument);
