/*
 * Makes the system's socket, name-lookup and thread calls for WinSock.cpp, with the system's own
 * types and constants, whose names WinSock.h also uses for Winsock's. Addresses come and go as
 * PosixIPv4 in network order and are converted to sockaddr_in and back here. A failed socket call
 * returns -1 with errno set, for the caller to translate.
 */
#include "WinSockPosix.h"

#include <arpa/inet.h>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>

static sockaddr_in sToSystem(PosixIPv4 address)
{
    sockaddr_in system = {};
    system.sin_family = AF_INET;
    system.sin_port = address.mPort;
    system.sin_addr.s_addr = address.mAddress;
    return system;
}

static void sFromSystem(const sockaddr_in& system, PosixIPv4* pAddress)
{
    if (pAddress == nullptr)
        return;
    pAddress->mAddress = system.sin_addr.s_addr;
    pAddress->mPort = system.sin_port;
}

int PosixSocketOpen(bool stream)
{
    // SOCK_CLOEXEC keeps the socket out of programs this one starts.
    int type = (stream ? SOCK_STREAM : SOCK_DGRAM) | SOCK_CLOEXEC;
    return socket(AF_INET, type, stream ? IPPROTO_TCP : IPPROTO_UDP);
}

int PosixSocketSetOption(int fd, PosixSocketOption option, int value)
{
    if (option == POSIX_SOCKET_NO_DELAY)
        return setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &value, sizeof(value));
    // Every option other than POSIX_SOCKET_NO_DELAY ends up here, so a new one needs a branch of
    // its own above.
    return setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &value, sizeof(value));
}

int PosixSocketBind(int fd, PosixIPv4 address)
{
    sockaddr_in system = sToSystem(address);
    return bind(fd, (const sockaddr*)&system, sizeof(system));
}

int PosixSocketListen(int fd, int backlog)
{
    return listen(fd, backlog);
}

int PosixSocketAccept(int fd, bool nonBlocking, PosixIPv4* pPeer)
{
    sockaddr_in system = {};
    socklen_t length = sizeof(system);
    // accept4 sets both flags as it creates the descriptor, leaving no moment in which it is
    // inheritable or in the wrong mode.
    int flags = SOCK_CLOEXEC | (nonBlocking ? SOCK_NONBLOCK : 0);
    int accepted = accept4(fd, (sockaddr*)&system, &length, flags);
    if (accepted >= 0)
        sFromSystem(system, pPeer);
    return accepted;
}

int PosixSocketConnect(int fd, PosixIPv4 address)
{
    sockaddr_in system = sToSystem(address);
    return connect(fd, (const sockaddr*)&system, sizeof(system));
}

int PosixSocketGetName(int fd, PosixIPv4* pAddress)
{
    sockaddr_in system = {};
    socklen_t length = sizeof(system);
    int result = getsockname(fd, (sockaddr*)&system, &length);
    if (result == 0)
        sFromSystem(system, pAddress);
    return result;
}

int PosixSocketTakeError(int fd)
{
    int error = 0;
    socklen_t length = sizeof(error);
    // Reading SO_ERROR also clears it, so a second call gives 0. A failed read gives -1, which
    // sSelectNoteFailures counts as a failed connect too.
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        return -1;
    return error;
}

long PosixSocketSend(int fd, const void* pData, size_t length)
{
    // With MSG_NOSIGNAL a closed connection gives EPIPE in place of SIGPIPE, and the caller maps
    // that to WSAECONNRESET.
    return send(fd, pData, length, MSG_NOSIGNAL);
}

long PosixSocketSendTo(int fd, const void* pData, size_t length, PosixIPv4 to)
{
    sockaddr_in system = sToSystem(to);
    return sendto(fd, pData, length, MSG_NOSIGNAL, (const sockaddr*)&system, sizeof(system));
}

long PosixSocketReceive(int fd, void* pBuffer, size_t size)
{
    return recv(fd, pBuffer, size, 0);
}

long PosixSocketReceiveFrom(int fd, void* pBuffer, size_t size, PosixIPv4* pFrom)
{
    sockaddr_in system = {};
    socklen_t length = sizeof(system);
    // MSG_TRUNC makes the result the datagram's real length even when only size bytes were stored,
    // which is how the caller notices one cut short.
    long received = recvfrom(fd, pBuffer, size, MSG_TRUNC, (sockaddr*)&system, &length);
    if (received >= 0)
        sFromSystem(system, pFrom);
    return received;
}

bool PosixParseIPv4(const char* pText, uint32_t* pAddress)
{
    in_addr address = {};
    // inet_pton wants all four decimal parts, so "127.1" is refused; *pAddress is written only on
    // success.
    if (inet_pton(AF_INET, pText, &address) != 1)
        return false;
    *pAddress = address.s_addr;
    return true;
}

int PosixResolveIPv4(const char* pName, uint32_t* pAddresses, int maxCount)
{
    addrinfo hints = {};
    hints.ai_family = AF_INET;
    // Without a socket type getaddrinfo would list each address once per type, and the repeats
    // would use up the caller's few places.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* pList = nullptr;
    if (getaddrinfo(pName, nullptr, &hints, &pList) != 0)
        return 0;
    int count = 0;
    for (addrinfo* pEntry = pList; pEntry != nullptr && count < maxCount; pEntry = pEntry->ai_next)
    {
        if (pEntry->ai_family == AF_INET && pEntry->ai_addrlen >= sizeof(sockaddr_in))
            pAddresses[count++] = ((const sockaddr_in*)pEntry->ai_addr)->sin_addr.s_addr;
    }
    freeaddrinfo(pList);
    return count;
}

// Carries the function and its argument through the single pointer that pthread_create passes on.
struct DetachedThreadStart
{
    void (*mRun)(void* pArgument);
    void* mpArgument;
};

static void* sDetachedThreadMain(void* pStart)
{
    // Copied and freed before the run, so nothing is left allocated if the run never returns.
    DetachedThreadStart start = *(DetachedThreadStart*)pStart;
    delete (DetachedThreadStart*)pStart;
    start.mRun(start.mpArgument);
    return nullptr;
}

// The thread starts with every signal blocked, so an alarm or a fault report meant for the program's
// own thread never lands on it.
bool PosixStartDetachedThread(void (*run)(void* pArgument), void* pArgument)
{
    DetachedThreadStart* pStart = new DetachedThreadStart{run, pArgument};
    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    // A new thread inherits its creator's mask, so all signals are blocked around pthread_create
    // and the caller's mask is put back afterwards.
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    int result = pthread_create(&thread, &attributes, sDetachedThreadMain, pStart);
    pthread_attr_destroy(&attributes);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    // No thread took the start record, so it is freed here; pArgument remains the caller's to
    // free.
    if (result != 0)
        delete pStart;
    return result == 0;
}
