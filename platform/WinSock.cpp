#include "WinSock.h"

#include "WinSockPosix.h"

#include <bit>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

constexpr int WSAENOPROTOOPT = 10042;
constexpr int HOST_ADDRESS_MAX = 8;

static thread_local int tLastError = 0;
static int gStartupCount = 0;   // WSAStartup calls not yet matched by WSACleanup

static const struct
{
    int mErrno;
    int mWinsock;
} kErrorMap[] = {
    {EINTR, WSAEINTR},
    {EBADF, WSAENOTSOCK},
    {ENOTSOCK, WSAENOTSOCK},
    {EACCES, WSAEACCES},
    {EPERM, WSAEACCES},
    {EFAULT, WSAEFAULT},
    {EINVAL, WSAEINVAL},
    {EMFILE, WSAEMFILE},
    {ENFILE, WSAEMFILE},
    {EAGAIN, WSAEWOULDBLOCK},
    // Winsock reports a non-blocking connect under way as would-block.
    {EINPROGRESS, WSAEWOULDBLOCK},
    {EALREADY, WSAEALREADY},
    {EMSGSIZE, WSAEMSGSIZE},
    {EAFNOSUPPORT, WSAEAFNOSUPPORT},
    {EADDRINUSE, WSAEADDRINUSE},
    {EADDRNOTAVAIL, WSAEADDRNOTAVAIL},
    {ENETDOWN, WSAENETDOWN},
    {ENETUNREACH, WSAENETUNREACH},
    {ECONNABORTED, WSAECONNABORTED},
    {ECONNRESET, WSAECONNRESET},
    // Sending after the peer reset the connection: Winsock says reset too.
    {EPIPE, WSAECONNRESET},
    {ENOBUFS, WSAENOBUFS},
    {ENOMEM, WSAENOBUFS},
    {EISCONN, WSAEISCONN},
    {ENOTCONN, WSAENOTCONN},
    {ESHUTDOWN, WSAESHUTDOWN},
    {ETIMEDOUT, WSAETIMEDOUT},
    {ECONNREFUSED, WSAECONNREFUSED},
    {EHOSTUNREACH, WSAEHOSTUNREACH},
    {ENOPROTOOPT, WSAENOPROTOOPT},
};

static int sFail(int winsockError)
{
    tLastError = winsockError;
    return SOCKET_ERROR;
}

static int sWinsockError(int error)
{
    for (const auto& entry : kErrorMap)
    {
        if (entry.mErrno == error)
            return entry.mWinsock;
    }
    return WSAEINVAL;
}

// A system result: -1 records errno as the last error.
static int sResult(long result)
{
    return result < 0 ? sFail(sWinsockError(errno)) : (int)result;
}

// A descriptor 0 to 2 left closed by the parent would be handed to the next socket.
static void sKeepStandardDescriptorsOpen()
{
    for (int fd = 0; fd <= 2; fd++)
    {
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF)
            open("/dev/null", O_RDWR | O_CLOEXEC);
    }
}

int WSAStartup(WORD versionRequested, WSADATA* pData)
{
    if (pData == nullptr)
        return WSAEFAULT;
    pData->wHighVersion = MAKEWORD(2, 2);
    if ((versionRequested & 0xFF) < 2)
        return WSAVERNOTSUPPORTED;
    pData->wVersion = MAKEWORD(2, 2);
    sKeepStandardDescriptorsOpen();
    gStartupCount++;
    return 0;
}

int WSACleanup()
{
    if (gStartupCount == 0)
        return sFail(WSANOTINITIALISED);
    gStartupCount--;
    return 0;
}

int WSAGetLastError()
{
    return tLastError;
}

SOCKET WSASocketA(int family, int type, int protocol, void*, unsigned, DWORD)
{
    if (gStartupCount == 0)
        return sFail(WSANOTINITIALISED);
    if (family != AF_INET)
        return sFail(WSAEAFNOSUPPORT);
    bool stream = type == SOCK_STREAM && (protocol == IPPROTO_TCP || protocol == 0);
    bool datagram = type == SOCK_DGRAM && (protocol == IPPROTO_UDP || protocol == 0);
    if (!stream && !datagram)
        return sFail(WSAEINVAL);
    return sResult(PosixSocketOpen(stream));
}

int closesocket(SOCKET socket)
{
    return sResult(close(socket));
}

int ioctlsocket(SOCKET socket, long command, ULONG* pArgument)
{
    if (command != FIONBIO || pArgument == nullptr)
        return sFail(WSAEINVAL);
    int flags = fcntl(socket, F_GETFL);
    if (flags == -1)
        return sResult(-1);
    flags = *pArgument != 0 ? flags | O_NONBLOCK : flags & ~O_NONBLOCK;
    return sResult(fcntl(socket, F_SETFL, flags));
}

// Winsock takes a BOOL, a DWORD or a single byte for the on/off options.
static bool sReadOptionValue(const char* pValue, int length, int* pValueOut)
{
    if (pValue == nullptr || length < 1)
        return false;
    if (length >= (int)sizeof(int))
        memcpy(pValueOut, pValue, sizeof(int));
    else
        *pValueOut = (unsigned char)pValue[0];
    return true;
}

int setsockopt(SOCKET socket, int level, int name, const char* pValue, int length)
{
    int value = 0;
    if (!sReadOptionValue(pValue, length, &value))
        return sFail(WSAEFAULT);
    if (level == IPPROTO_TCP && name == TCP_NODELAY)
        return sResult(PosixSocketSetOption(socket, POSIX_SOCKET_NO_DELAY, value));
    if (level == SOL_SOCKET && name == SO_REUSEADDR)
        return sResult(PosixSocketSetOption(socket, POSIX_SOCKET_REUSE_ADDRESS, value));
    return sFail(WSAENOPROTOOPT);
}

// A Winsock address to the system's; 0, or the error for the caller to report.
static int sAddressIn(const sockaddr* pAddress, int length, PosixIPv4* pOut)
{
    if (pAddress == nullptr || length < (int)sizeof(sockaddr_in))
        return WSAEFAULT;
    const sockaddr_in* pIn = (const sockaddr_in*)pAddress;
    if (pIn->sin_family != AF_INET)
        return WSAEAFNOSUPPORT;
    pOut->mAddress = pIn->sin_addr.s_addr;
    pOut->mPort = pIn->sin_port;
    return 0;
}

// Fills a caller's address when it gave room for one; Winsock wants room for the whole address.
static bool sAddressOut(const PosixIPv4& address, sockaddr* pAddress, int* pLength)
{
    if (pAddress == nullptr)
        return true;
    if (pLength == nullptr || *pLength < (int)sizeof(sockaddr_in))
        return false;
    sockaddr_in out = {};
    out.sin_family = AF_INET;
    out.sin_port = address.mPort;
    out.sin_addr.s_addr = address.mAddress;
    memcpy(pAddress, &out, sizeof(out));
    *pLength = (int)sizeof(out);
    return true;
}

int bind(SOCKET socket, const sockaddr* pAddress, int length)
{
    PosixIPv4 address = {};
    int error = sAddressIn(pAddress, length, &address);
    return error != 0 ? sFail(error) : sResult(PosixSocketBind(socket, address));
}

int listen(SOCKET socket, int backlog)
{
    return sResult(PosixSocketListen(socket, backlog));
}

SOCKET accept(SOCKET socket, sockaddr* pAddress, int* pLength)
{
    if (pAddress != nullptr && (pLength == nullptr || *pLength < (int)sizeof(sockaddr_in)))
        return sFail(WSAEFAULT);
    int flags = fcntl(socket, F_GETFL);
    if (flags == -1)
        return sResult(-1);
    PosixIPv4 peer = {};
    int accepted = PosixSocketAccept(socket, (flags & O_NONBLOCK) != 0, &peer);
    if (accepted < 0)
        return sResult(-1);
    sAddressOut(peer, pAddress, pLength);
    return accepted;
}

int connect(SOCKET socket, const sockaddr* pAddress, int length)
{
    PosixIPv4 address = {};
    int error = sAddressIn(pAddress, length, &address);
    return error != 0 ? sFail(error) : sResult(PosixSocketConnect(socket, address));
}

int getsockname(SOCKET socket, sockaddr* pAddress, int* pLength)
{
    PosixIPv4 address = {};
    if (PosixSocketGetName(socket, &address) != 0)
        return sResult(-1);
    return sAddressOut(address, pAddress, pLength) && pAddress != nullptr ? 0 : sFail(WSAEFAULT);
}

int send(SOCKET socket, const char* pData, int length, int)
{
    if (length < 0 || (pData == nullptr && length > 0))
        return sFail(WSAEFAULT);
    return sResult(PosixSocketSend(socket, pData, (size_t)length));
}

int recv(SOCKET socket, char* pBuffer, int length, int)
{
    if (length < 0 || (pBuffer == nullptr && length > 0))
        return sFail(WSAEFAULT);
    return sResult(PosixSocketReceive(socket, pBuffer, (size_t)length));
}

int sendto(SOCKET socket, const char* pData, int length, int, const sockaddr* pTo, int toLength)
{
    PosixIPv4 to = {};
    int error = sAddressIn(pTo, toLength, &to);
    if (error == 0 && (length < 0 || (pData == nullptr && length > 0)))
        error = WSAEFAULT;
    return error != 0 ? sFail(error) : sResult(PosixSocketSendTo(socket, pData, (size_t)length, to));
}

int recvfrom(SOCKET socket, char* pBuffer, int length, int, sockaddr* pFrom, int* pFromLength)
{
    if (length < 0 || (pBuffer == nullptr && length > 0))
        return sFail(WSAEFAULT);
    if (pFrom != nullptr && (pFromLength == nullptr || *pFromLength < (int)sizeof(sockaddr_in)))
        return sFail(WSAEFAULT);
    PosixIPv4 from = {};
    long received = PosixSocketReceiveFrom(socket, pBuffer, (size_t)length, &from);
    if (received < 0)
        return sResult(-1);
    sAddressOut(from, pFrom, pFromLength);
    return received > length ? sFail(WSAEMSGSIZE) : (int)received;
}

void FdSetZero(SOCKET_SET* pSet)
{
    pSet->fd_count = 0;
}

void FdSetAdd(SOCKET socket, SOCKET_SET* pSet)
{
    if (FdSetHas(socket, pSet) || pSet->fd_count >= (UINT)FD_SETSIZE_WINSOCK)
        return;
    pSet->fd_array[pSet->fd_count++] = socket;
}

bool FdSetHas(SOCKET socket, const SOCKET_SET* pSet)
{
    for (UINT i = 0; i < pSet->fd_count; i++)
    {
        if (pSet->fd_array[i] == socket)
            return true;
    }
    return false;
}

// One poll entry per socket named in any set, with what poll said and whether a connect failed.
struct SelectEntry
{
    pollfd mPoll;
    bool mConnectFailed;
};

struct SelectState
{
    SelectEntry mEntries[3 * FD_SETSIZE_WINSOCK];
    int mCount;
};

static SelectEntry* sSelectEntry(SelectState* pState, SOCKET socket)
{
    for (int i = 0; i < pState->mCount; i++)
    {
        if (pState->mEntries[i].mPoll.fd == socket)
            return &pState->mEntries[i];
    }
    SelectEntry* pEntry = &pState->mEntries[pState->mCount++];
    *pEntry = {{socket, 0, 0}, false};
    return pEntry;
}

static void sSelectAsk(SelectState* pState, const SOCKET_SET* pSet, short events)
{
    for (UINT i = 0; pSet != nullptr && i < pSet->fd_count; i++)
        sSelectEntry(pState, pSet->fd_array[i])->mPoll.events |= events;
}

static int sTimeoutMs(const TIMEVAL* pTimeout)
{
    if (pTimeout == nullptr)
        return -1;
    long long ms = (long long)pTimeout->tv_sec * 1000 + (pTimeout->tv_usec + 999) / 1000;
    return ms < 0 ? 0 : ms > 0x7FFFFFFF ? 0x7FFFFFFF : (int)ms;
}

// A refused or broken connect shows on Linux as writable with an error pending; Winsock puts it in
// the exception set instead.
static void sSelectNoteFailures(SelectState* pState)
{
    for (int i = 0; i < pState->mCount; i++)
    {
        SelectEntry& entry = pState->mEntries[i];
        if ((entry.mPoll.revents & POLLERR) != 0 && (entry.mPoll.events & (POLLOUT | POLLPRI)) != 0)
            entry.mConnectFailed = PosixSocketTakeError(entry.mPoll.fd) != 0;
    }
}

typedef bool (*SelectTest)(const SelectEntry& entry);

static bool sIsReadable(const SelectEntry& entry)
{
    return (entry.mPoll.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

static bool sIsWritable(const SelectEntry& entry)
{
    return (entry.mPoll.revents & POLLOUT) != 0 && !entry.mConnectFailed;
}

static bool sIsExceptional(const SelectEntry& entry)
{
    return entry.mConnectFailed || (entry.mPoll.revents & POLLPRI) != 0;
}

// Keeps in the set only the sockets that pass; how many.
static int sSelectKeep(SelectState* pState, SOCKET_SET* pSet, SelectTest test)
{
    if (pSet == nullptr)
        return 0;
    UINT kept = 0;
    for (UINT i = 0; i < pSet->fd_count; i++)
    {
        if (test(*sSelectEntry(pState, pSet->fd_array[i])))
            pSet->fd_array[kept++] = pSet->fd_array[i];
    }
    pSet->fd_count = kept;
    return (int)kept;
}

int SocketSelect(int, SOCKET_SET* pRead, SOCKET_SET* pWrite, SOCKET_SET* pExcept, const TIMEVAL* pTimeout)
{
    static thread_local SelectState tState;
    SelectState* pState = &tState;
    pState->mCount = 0;
    sSelectAsk(pState, pRead, POLLIN);
    sSelectAsk(pState, pWrite, POLLOUT);
    sSelectAsk(pState, pExcept, POLLPRI);
    pollfd polls[3 * FD_SETSIZE_WINSOCK];
    for (int i = 0; i < pState->mCount; i++)
        polls[i] = pState->mEntries[i].mPoll;
    int result;
    do
        result = poll(polls, (nfds_t)pState->mCount, sTimeoutMs(pTimeout));
    while (result < 0 && errno == EINTR);
    if (result < 0)
        return sResult(-1);
    for (int i = 0; i < pState->mCount; i++)
    {
        if ((polls[i].revents & POLLNVAL) != 0)
            return sFail(WSAENOTSOCK);
        pState->mEntries[i].mPoll.revents = polls[i].revents;
    }
    sSelectNoteFailures(pState);
    return sSelectKeep(pState, pRead, sIsReadable) + sSelectKeep(pState, pWrite, sIsWritable) +
           sSelectKeep(pState, pExcept, sIsExceptional);
}

ULONG inet_addr(const char* pText)
{
    uint32_t address = 0;
    return pText != nullptr && PosixParseIPv4(pText, &address) ? address : INADDR_NONE;
}

hostent* gethostbyname(const char* pName)
{
    static uint32_t sAddresses[HOST_ADDRESS_MAX];
    static char* sAddressList[HOST_ADDRESS_MAX + 1];
    static char* sNoAliases[1] = {nullptr};
    static char sEmptyName[1] = {0};
    static hostent sHost;
    int count = pName != nullptr ? PosixResolveIPv4(pName, sAddresses, HOST_ADDRESS_MAX) : 0;
    if (count == 0)
    {
        sFail(pName != nullptr ? WSAHOST_NOT_FOUND : WSAEFAULT);
        return nullptr;
    }
    for (int i = 0; i < count; i++)
        sAddressList[i] = (char*)&sAddresses[i];
    sAddressList[count] = nullptr;
    sHost = {sEmptyName, sNoAliases, (short)AF_INET, (short)sizeof(uint32_t), sAddressList};
    return &sHost;
}

USHORT htons(USHORT value)
{
    return std::endian::native == std::endian::little ? __builtin_bswap16(value) : value;
}

USHORT ntohs(USHORT value)
{
    return htons(value);
}

ULONG htonl(ULONG value)
{
    return std::endian::native == std::endian::little ? __builtin_bswap32(value) : value;
}

ULONG ntohl(ULONG value)
{
    return htonl(value);
}
