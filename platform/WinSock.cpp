/*
 * Answers the Winsock calls with Linux ones. Arguments are checked here, addresses travel as
 * PosixIPv4 to the wrappers in WinSockPosix, and a failed system call comes back through sResult,
 * which turns errno into the Winsock code that WSAGetLastError gives. WSAStartup has to come
 * before WSASocketA and GetAddrInfoExW, which refuse to work while the start-up count is zero.
 * SocketSelect merges its three sets into one poll call and sorts the answers back into them. An
 * asynchronous lookup runs on a detached thread and shares one record with its caller under
 * gLookupLock.
 */
#include "WinSock.h"

#include "WinSockPosix.h"
#include "WinString.h"

#include <atomic>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <unistd.h>

constexpr int WSAENOPROTOOPT = 10042;
// The most addresses one lookup keeps, at once or asynchronous; it sizes every address array below
// and is the maxCount handed to the resolver.
constexpr int HOST_ADDRESS_MAX = 8;
constexpr int HOST_NAME_SIZE = 256;   // UTF-8 bytes of a name looked up, terminator included

// Kept per thread, so a failure on one thread never replaces the code another is about to read. A
// call that succeeds leaves it as it was.
static thread_local int tLastError = 0;
static int gStartupCount = 0;   // WSAStartup calls not yet matched by WSACleanup

// Searched from the top by sWinsockError. Several system errors may share one Winsock code (EMFILE
// and ENFILE both give WSAEMFILE), so the map cannot be read backwards.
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

// Records the code and gives back SOCKET_ERROR, so a caller can fail in one return. The value is
// -1, the same as INVALID_SOCKET, so calls that return a SOCKET use it too.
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
    // An error the table does not list is reported as an invalid argument, so a failure always has
    // a nonzero code.
    return WSAEINVAL;
}

// A system result: -1 records errno as the last error.
static int sResult(long result)
{
    // errno is read only on failure, and it must still be that of the failed call: nothing that
    // could change it may run between the two.
    return result < 0 ? sFail(sWinsockError(errno)) : (int)result;
}

// A descriptor 0 to 2 left closed by the parent would be handed to the next socket.
static void sKeepStandardDescriptorsOpen()
{
    // open takes the lowest free descriptor, so going upward each one opened lands on the very
    // number found closed. With 0 open and 1 closed, the call at fd 1 returns 1. The descriptor is
    // kept open on purpose.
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
    // The low byte is the major version: a request for 1.1 (0x0101) gives 1 and is refused, with
    // the highest version already filled in. Any major version from 2 up is granted 2.2.
    if ((versionRequested & 0xFF) < 2)
        return WSAVERNOTSUPPORTED;
    pData->wVersion = MAKEWORD(2, 2);
    sKeepStandardDescriptorsOpen();
    gStartupCount++;
    return 0;
}

// Only takes back one start-up. Sockets stay open and running lookups go on, even when the count
// reaches zero.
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
    // Protocol 0 means the usual one for the type. A mismatched pair, such as SOCK_STREAM with
    // IPPROTO_UDP, fits neither test and is refused.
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
    // The present flags are read first because F_SETFL replaces them all; only O_NONBLOCK may
    // change here.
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
    // Four bytes or more are read as an int, by memcpy because the pointer may be unaligned. With
    // one to three bytes only the first counts, taken unsigned, so a byte of 0xFF gives 255 and
    // not -1.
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
    // The level and name are Winsock's numbers, which need not be the system's (SOL_SOCKET is
    // 0xFFFF here), so they are matched here and passed on as a PosixSocketOption.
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
    // Both sides hold the address and port in network order, so they are copied without swapping
    // bytes.
    pOut->mAddress = pIn->sin_addr.s_addr;
    pOut->mPort = pIn->sin_port;
    return 0;
}

// Fills a caller's address when it gave room for one; Winsock wants room for the whole address.
static bool sAddressOut(const PosixIPv4& address, sockaddr* pAddress, int* pLength)
{
    // A null address means the caller does not want it, which counts as success; getsockname,
    // which has nothing else to give, tests for null itself.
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
    // Checked before the connection is taken: once accepted, it would have to be closed again if
    // its address could not be handed over.
    if (pAddress != nullptr && (pLength == nullptr || *pLength < (int)sizeof(sockaddr_in)))
        return sFail(WSAEFAULT);
    // Linux does not pass O_NONBLOCK on to an accepted socket, so the listening socket's mode is
    // read here and asked for explicitly.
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
    // On a non-blocking socket a connect under way fails with WSAEWOULDBLOCK; SocketSelect then
    // shows the outcome, in the write set for success or the exception set for failure.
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
    // A null buffer is accepted only with length 0. The length must not be negative, since the
    // cast to size_t would turn -1 into a huge count.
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
    // A bad address is reported ahead of a bad buffer, and nothing is sent in either case.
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
    // The wrapper returns the datagram's full length, even past the buffer's end: 1500 bytes
    // arriving for a 512-byte buffer give 1500 and so WSAEMSGSIZE. The sender's address has been
    // filled in by then.
    return received > length ? sFail(WSAEMSGSIZE) : (int)received;
}

void FdSetZero(SOCKET_SET* pSet)
{
    pSet->fd_count = 0;
}

void FdSetAdd(SOCKET socket, SOCKET_SET* pSet)
{
    // A socket already in the set is not added twice, and one that finds the set full is left out
    // without any sign to the caller.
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
    // Room for three full sets that share no socket, so sSelectEntry can append without a bounds
    // check.
    SelectEntry mEntries[3 * FD_SETSIZE_WINSOCK];
    int mCount;
};

// Finds the socket's entry or appends an empty one. A socket named in several sets thus has a
// single entry, whose events sSelectAsk combines.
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
    // Microseconds round up, so a short wait does not become no wait: 1 microsecond gives (1 +
    // 999) / 1000 = 1 ms, while 0 stays 0 and only checks. The sum is made in 64 bits and then
    // held to what poll's int can take.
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
        // Taking the error also clears it, so it is taken only for sockets asked about for writing
        // or exceptions. One that is only read keeps its error for the next recv to report.
        if ((entry.mPoll.revents & POLLERR) != 0 && (entry.mPoll.events & (POLLOUT | POLLPRI)) != 0)
            entry.mConnectFailed = PosixSocketTakeError(entry.mPoll.fd) != 0;
    }
}

typedef bool (*SelectTest)(const SelectEntry& entry);

static bool sIsReadable(const SelectEntry& entry)
{
    // poll reports POLLHUP and POLLERR even when not asked. They count as readable so that the
    // caller goes on to recv and learns of the close or the error there.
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
        // Compacts the array in place: kept never passes i, so no socket is overwritten before it
        // is tested. The entry is found, not added, because sSelectAsk made one for each socket in
        // the set.
        if (test(*sSelectEntry(pState, pSet->fd_array[i])))
            pSet->fd_array[kept++] = pSet->fd_array[i];
    }
    pSet->fd_count = kept;
    return (int)kept;
}

int SocketSelect(int, SOCKET_SET* pRead, SOCKET_SET* pWrite, SOCKET_SET* pExcept, const TIMEVAL* pTimeout)
{
    // One state per thread, used again by each call. Resetting the count is enough, since
    // sSelectEntry fills an entry afresh when it appends it.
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
        // A descriptor that is not open fails the whole call, before any of the caller's sets has
        // been changed.
        if ((polls[i].revents & POLLNVAL) != 0)
            return sFail(WSAENOTSOCK);
        pState->mEntries[i].mPoll.revents = polls[i].revents;
    }
    sSelectNoteFailures(pState);
    // A socket is counted once for each set it stays in, so one both readable and writable adds 2.
    return sSelectKeep(pState, pRead, sIsReadable) + sSelectKeep(pState, pWrite, sIsWritable) +
           sSelectKeep(pState, pExcept, sIsExceptional);
}

ULONG inet_addr(const char* pText)
{
    uint32_t address = 0;
    return pText != nullptr && PosixParseIPv4(pText, &address) ? address : INADDR_NONE;
}

// Atomic because lookup threads read it while another thread may set it.
static std::atomic<PlatformResolver> gResolverForTest{nullptr};   // set and cleared by tests

void PlatformSetResolverForTest(PlatformResolver resolver)
{
    gResolverForTest = resolver;
}

static int sResolve(const char* pName, uint32_t* pAddresses, int maxCount)
{
    // Read once into a local, so the test for null and the call use the same pointer even if it is
    // changed in between.
    PlatformResolver resolver = gResolverForTest;
    return resolver != nullptr ? resolver(pName, pAddresses, maxCount) : PosixResolveIPv4(pName, pAddresses, maxCount);
}

hostent* gethostbyname(const char* pName)
{
    static uint32_t sAddresses[HOST_ADDRESS_MAX];
    // One slot more than the addresses, for the null that ends the list.
    static char* sAddressList[HOST_ADDRESS_MAX + 1];
    static char* sNoAliases[1] = {nullptr};
    static char sEmptyName[1] = {0};
    static hostent sHost;
    int count = pName != nullptr ? sResolve(pName, sAddresses, HOST_ADDRESS_MAX) : 0;
    if (count == 0)
    {
        sFail(pName != nullptr ? WSAHOST_NOT_FOUND : WSAEFAULT);
        return nullptr;
    }
    // Each list entry points into sAddresses, whose values are already in network order, as
    // hostent wants them.
    for (int i = 0; i < count; i++)
        sAddressList[i] = (char*)&sAddresses[i];
    sAddressList[count] = nullptr;
    sHost = {sEmptyName, sNoAliases, (short)AF_INET, (short)sizeof(uint32_t), sAddressList};
    return &sHost;
}

// One asynchronous lookup, shared by its caller and the thread that resolves. It is freed by whichever
// of the two lets go last: the thread when it has answered, the caller when it has taken the answer
// or cancelled. A thread the resolver never lets go keeps its record to the end of the process.
struct AsyncLookup
{
    char mName[HOST_NAME_SIZE];           // set before the thread starts, then only read
    uint32_t mAddresses[HOST_ADDRESS_MAX];
    // Addresses found; 0 once answered means the name has none.
    int mCount;
    bool mAnswered;                       // by the thread
    bool mCallerGone;                     // the answer was taken, or the lookup cancelled
    OVERLAPPED* mpOverlapped;             // the caller's, touched only inside the caller's calls
    ADDRINFOEXW** mppResult;
    AsyncLookup* mpNext;
};

// Guards the records' shared fields and the list. The list holds every record not yet freed, so a
// lookup still running at exit is neither lost to the leak check nor freed under its thread.
static std::mutex gLookupLock;
// Newest first. GetAddrInfoExCancel also searches it to tell a live handle from a spent one.
static AsyncLookup* gpLookups = nullptr;

// Called with the lock held, once both sides have let go.
static void sLookupFree(AsyncLookup* pLookup)
{
    // Walks the links themselves, so removing the first record needs no case of its own. The
    // record must be in the list, as the loop has no other end.
    AsyncLookup** ppLink = &gpLookups;
    while (*ppLink != pLookup)
        ppLink = &(*ppLink)->mpNext;
    *ppLink = pLookup->mpNext;
    delete pLookup;
}

static void sLookupRun(void* pArgument)
{
    AsyncLookup* pLookup = (AsyncLookup*)pArgument;
    uint32_t addresses[HOST_ADDRESS_MAX];
    // Resolved without the lock and into a local array, so the caller can poll or cancel while the
    // resolver takes its time.
    int count = sResolve(pLookup->mName, addresses, HOST_ADDRESS_MAX);
    std::lock_guard<std::mutex> lock(gLookupLock);
    memcpy(pLookup->mAddresses, addresses, sizeof(addresses));
    pLookup->mCount = count;
    pLookup->mAnswered = true;
    // Both sides set their flag under the lock, so whichever comes second sees the other's and
    // frees the record. If the caller is still there, the record waits for it to collect the
    // answer or cancel.
    if (pLookup->mCallerGone)
        sLookupFree(pLookup);
}

// Stores the final result and clears the record pointer, so that later polls return the stored
// result and never reach a record that may have been freed.
static void sOverlappedComplete(OVERLAPPED* pOverlapped, int result)
{
    pOverlapped->Internal = (uintptr_t)result;
    pOverlapped->InternalHigh = 0;
}

// The checks Winsock makes before it starts a lookup; 0 when it may start.
static int sLookupRefusal(const WCHAR* pName, const void* pNameSpaceId, DWORD nameSpace, const ADDRINFOEXW* pHints,
                          const TIMEVAL* pTimeout, const void* pCompletionRoutine)
{
    if (gStartupCount == 0)
        return WSANOTINITIALISED;
    if (pName == nullptr || pName[0] == 0)
        return WSAHOST_NOT_FOUND;
    if ((nameSpace != NS_ALL && nameSpace != NS_DNS) || pNameSpaceId != nullptr || pTimeout != nullptr ||
        pCompletionRoutine != nullptr)
        return WSAEINVAL;
    if (pHints != nullptr && pHints->ai_family != 0 && pHints->ai_family != AF_INET)
        return WSAEAFNOSUPPORT;
    return 0;
}

int GetAddrInfoExW(const WCHAR* pName, const WCHAR* pServiceName, DWORD nameSpace, const void* pNameSpaceId,
                   const ADDRINFOEXW* pHints, ADDRINFOEXW** ppResult, const TIMEVAL* pTimeout, OVERLAPPED* pOverlapped,
                   void* pCompletionRoutine, HANDLE* pCancelHandle)
{
    int refusal = sLookupRefusal(pName, pNameSpaceId, nameSpace, pHints, pTimeout, pCompletionRoutine);
    if (refusal == 0 && (pServiceName != nullptr || ppResult == nullptr || pOverlapped == nullptr || pCancelHandle == nullptr))
        refusal = WSAEINVAL;
    if (refusal != 0)
        return refusal;
    // The parentheses zero the record, so both flags start false. Until it is linked into the list
    // it belongs to this call alone, and the failure paths simply delete it.
    AsyncLookup* pLookup = new AsyncLookup();
    if (WideCharToMultiByte(CP_UTF8, 0, pName, -1, pLookup->mName, HOST_NAME_SIZE, nullptr, nullptr) == 0)
    {
        delete pLookup;
        return WSAEINVAL;
    }
    pLookup->mpOverlapped = pOverlapped;
    pLookup->mppResult = ppResult;
    // Held from before the thread starts until the return, so even an instant answer cannot be
    // stored before the record is linked and the overlapped record filled in.
    std::lock_guard<std::mutex> lock(gLookupLock);
    if (!PosixStartDetachedThread(sLookupRun, pLookup))
    {
        delete pLookup;
        return WSAENOBUFS;
    }
    pLookup->mpNext = gpLookups;
    gpLookups = pLookup;
    *pCancelHandle = (HANDLE)pLookup;
    // Internal holds the status a poll returns and InternalHigh the record to look in.
    pOverlapped->Internal = (uintptr_t)WSAEINPROGRESS;
    pOverlapped->InternalHigh = (uintptr_t)pLookup;
    return WSA_IO_PENDING;
}

// The answer as Winsock hands it over: one block that FreeAddrInfoExW gives back whole.
struct AddrInfoEntry
{
    // Must stay the first member: the pointer given to the caller is that of the first mInfo, and
    // FreeAddrInfoExW frees it as the start of the block.
    ADDRINFOEXW mInfo;
    sockaddr_in mAddress;
};

static ADDRINFOEXW* sResultList(const uint32_t* pAddresses, int count)
{
    // The caller passes a count above zero. calloc leaves the port and the unused fields zero, and
    // if it fails the loop is skipped and null returned.
    AddrInfoEntry* pEntries = (AddrInfoEntry*)calloc((size_t)count, sizeof(AddrInfoEntry));
    for (int i = 0; pEntries != nullptr && i < count; i++)
    {
        pEntries[i].mAddress.sin_family = AF_INET;
        pEntries[i].mAddress.sin_addr.s_addr = pAddresses[i];
        pEntries[i].mInfo.ai_family = AF_INET;
        pEntries[i].mInfo.ai_socktype = SOCK_STREAM;
        pEntries[i].mInfo.ai_protocol = IPPROTO_TCP;
        pEntries[i].mInfo.ai_addrlen = sizeof(sockaddr_in);
        pEntries[i].mInfo.ai_addr = (sockaddr*)&pEntries[i].mAddress;
        pEntries[i].mInfo.ai_next = i + 1 < count ? &pEntries[i + 1].mInfo : nullptr;
    }
    return pEntries != nullptr ? &pEntries[0].mInfo : nullptr;
}

int GetAddrInfoExOverlappedResult(OVERLAPPED* pOverlapped)
{
    if (pOverlapped == nullptr)
        return WSAEINVAL;
    std::lock_guard<std::mutex> lock(gLookupLock);
    AsyncLookup* pLookup = (AsyncLookup*)pOverlapped->InternalHigh;
    // A null record means the lookup was already collected or cancelled, and Internal holds its
    // final result; otherwise it still holds WSAEINPROGRESS.
    if (pLookup == nullptr || !pLookup->mAnswered)
        return (int)pOverlapped->Internal;
    int result = WSAHOST_NOT_FOUND;
    // The list is built here, inside the caller's own call, and *ppResult is left alone when no
    // address was found.
    if (pLookup->mCount > 0)
    {
        *pLookup->mppResult = sResultList(pLookup->mAddresses, pLookup->mCount);
        result = *pLookup->mppResult != nullptr ? 0 : WSAENOBUFS;
    }
    sOverlappedComplete(pOverlapped, result);
    pLookup->mCallerGone = true;
    sLookupFree(pLookup);
    return result;
}

int GetAddrInfoExCancel(HANDLE* pCancelHandle)
{
    if (pCancelHandle == nullptr)
        return WSA_INVALID_HANDLE;
    std::lock_guard<std::mutex> lock(gLookupLock);
    AsyncLookup* pLookup = gpLookups;
    // The handle is only compared with the listed records, never followed, so a spent one does no
    // harm. A record whose caller has gone is passed over: it was cancelled before and only waits
    // for its thread.
    while (pLookup != nullptr && (pLookup != (AsyncLookup*)*pCancelHandle || pLookup->mCallerGone))
        pLookup = pLookup->mpNext;
    if (pLookup == nullptr)
        return WSA_INVALID_HANDLE;
    *pCancelHandle = nullptr;
    sOverlappedComplete(pLookup->mpOverlapped, WSA_E_CANCELLED);
    pLookup->mCallerGone = true;
    // An answer that came but was never collected is freed here; otherwise the record stays listed
    // until sLookupRun finishes and frees it.
    if (pLookup->mAnswered)
        sLookupFree(pLookup);
    return 0;
}

void FreeAddrInfoExW(ADDRINFOEXW* pResult)
{
    // The whole list is one block, so a single free returns it; the entries behind ai_next must
    // not be freed one by one.
    free(pResult);
}

USHORT htons(USHORT value)
{
    // Network order is big-endian, so a little-endian machine swaps: port 8080, 0x1F90, becomes
    // 0x901F. Swapping twice restores the value, which is why ntohs can call this.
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
