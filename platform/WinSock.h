// Winsock 2.2 as the network back end uses it: IPv4 TCP and UDP sockets, non-blocking mode, readiness
// checks with a zero timeout, name resolution (at once, or asynchronously and polled) and the
// last-error codes.
#pragma once

#include "WinFile.h"   // OVERLAPPED
#include "WinTypes.h"

// A socket is a descriptor. Start-up keeps descriptors 0 to 2 open, so no socket is ever 0, which the
// back end's calls use for "none".
typedef int SOCKET;
constexpr SOCKET INVALID_SOCKET = -1;
constexpr int SOCKET_ERROR = -1;

constexpr WORD MAKEWORD(BYTE low, BYTE high)
{
    return (WORD)(low | high << 8);
}

struct WSADATA
{
    WORD wVersion;       // the version granted
    WORD wHighVersion;   // the highest version offered
};

// Winsock's own numbering; WSAGetLastError maps the system's errors onto it.
constexpr int WSAEINTR = 10004;
constexpr int WSAEBADF = 10009;
constexpr int WSAEACCES = 10013;
constexpr int WSAEFAULT = 10014;
constexpr int WSAEINVAL = 10022;
constexpr int WSAEMFILE = 10024;
constexpr int WSAEWOULDBLOCK = 10035;
constexpr int WSAEINPROGRESS = 10036;
constexpr int WSAEALREADY = 10037;
constexpr int WSAENOTSOCK = 10038;
constexpr int WSAEMSGSIZE = 10040;
constexpr int WSAEAFNOSUPPORT = 10047;
constexpr int WSAEADDRINUSE = 10048;
constexpr int WSAEADDRNOTAVAIL = 10049;
constexpr int WSAENETDOWN = 10050;
constexpr int WSAENETUNREACH = 10051;
constexpr int WSAECONNABORTED = 10053;
constexpr int WSAECONNRESET = 10054;
constexpr int WSAENOBUFS = 10055;
constexpr int WSAEISCONN = 10056;
constexpr int WSAENOTCONN = 10057;
constexpr int WSAESHUTDOWN = 10058;
constexpr int WSAETIMEDOUT = 10060;
constexpr int WSAECONNREFUSED = 10061;
constexpr int WSAEHOSTUNREACH = 10065;
constexpr int WSAVERNOTSUPPORTED = 10092;
constexpr int WSANOTINITIALISED = 10093;
constexpr int WSA_E_CANCELLED = 10111;
constexpr int WSAHOST_NOT_FOUND = 11001;
constexpr int WSA_IO_PENDING = 997;
constexpr int WSA_INVALID_HANDLE = 6;

constexpr int AF_INET = 2;
constexpr int SOCK_STREAM = 1;
constexpr int SOCK_DGRAM = 2;
constexpr int IPPROTO_TCP = 6;
constexpr int IPPROTO_UDP = 17;
constexpr int SOL_SOCKET = 0xFFFF;
constexpr int SO_REUSEADDR = 0x0004;
constexpr int TCP_NODELAY = 0x0001;
constexpr long FIONBIO = (long)0x8004667E;
constexpr DWORD WSA_FLAG_OVERLAPPED = 0x01;
constexpr ULONG INADDR_ANY = 0;
constexpr ULONG INADDR_LOOPBACK = 0x7F000001;   // host order
constexpr ULONG INADDR_NONE = 0xFFFFFFFF;

struct in_addr
{
    ULONG s_addr;   // network order
};

struct sockaddr
{
    USHORT sa_family;
    char sa_data[14];
};

struct sockaddr_in
{
    short sin_family;
    USHORT sin_port;   // network order
    in_addr sin_addr;
    char sin_zero[8];
};
static_assert(sizeof(sockaddr_in) == 16, "addresses travel as 16 bytes");

struct hostent
{
    char* h_name;
    char** h_aliases;
    short h_addrtype;
    short h_length;
    char** h_addr_list;   // null-terminated; each entry h_length bytes in network order
};

struct TIMEVAL
{
    LONG tv_sec;
    LONG tv_usec;
};

int WSAStartup(WORD versionRequested, WSADATA* pData);   // 0, or an error code (no last error)
int WSACleanup();
int WSAGetLastError();                                    // of the calling thread's last failed call

SOCKET WSASocketA(int family, int type, int protocol, void* pProtocolInfo, unsigned group, DWORD flags);
int closesocket(SOCKET socket);
int ioctlsocket(SOCKET socket, long command, ULONG* pArgument);   // FIONBIO only
int setsockopt(SOCKET socket, int level, int name, const char* pValue, int length);
int bind(SOCKET socket, const sockaddr* pAddress, int length);
int listen(SOCKET socket, int backlog);
// The new socket keeps the listening socket's blocking mode, as Winsock's does.
SOCKET accept(SOCKET socket, sockaddr* pAddress, int* pLength);
int connect(SOCKET socket, const sockaddr* pAddress, int length);
int getsockname(SOCKET socket, sockaddr* pAddress, int* pLength);
// A closed peer gives an error, never a signal.
int send(SOCKET socket, const char* pData, int length, int flags);
int recv(SOCKET socket, char* pBuffer, int length, int flags);
int sendto(SOCKET socket, const char* pData, int length, int flags, const sockaddr* pTo, int toLength);
// A datagram longer than the buffer is dropped with WSAEMSGSIZE.
int recvfrom(SOCKET socket, char* pBuffer, int length, int flags, sockaddr* pFrom, int* pFromLength);

// Winsock's fd_set and select. glibc declares its own fd_set, select and FD_ macros in nearly every
// unit, so these go by names of their own. A set holds up to FD_SETSIZE_WINSOCK sockets of any number.
constexpr int FD_SETSIZE_WINSOCK = 64;
struct SOCKET_SET
{
    UINT fd_count;
    SOCKET fd_array[FD_SETSIZE_WINSOCK];
};
void FdSetZero(SOCKET_SET* pSet);
void FdSetAdd(SOCKET socket, SOCKET_SET* pSet);
bool FdSetHas(SOCKET socket, const SOCKET_SET* pSet);
// Leaves in each set the sockets that are ready: readable (or a connection waits, or the peer
// closed), writable (connected), or in the exception set when a connect failed; the count of
// them all, or SOCKET_ERROR. A null timeout waits without end. The first argument is ignored.
int SocketSelect(int ignored, SOCKET_SET* pRead, SOCKET_SET* pWrite, SOCKET_SET* pExcept, const TIMEVAL* pTimeout);

// Dotted IPv4 text only; INADDR_NONE otherwise.
ULONG inet_addr(const char* pText);
// The IPv4 addresses of a name, in storage that the next call reuses; null when none.
hostent* gethostbyname(const char* pName);

// GetAddrInfoExW in its asynchronous form only: the lookup runs away from the caller, who polls
// GetAddrInfoExOverlappedResult (no event is signalled and no completion routine is called) and
// may cancel it at any time. The overlapped record and the result pointer must stay put while
// the lookup is pending; they are written only inside the caller's own calls, never by the lookup.
constexpr DWORD NS_ALL = 0;
constexpr DWORD NS_DNS = 12;

struct ADDRINFOEXW
{
    int ai_flags;
    int ai_family;
    int ai_socktype;
    int ai_protocol;
    size_t ai_addrlen;
    WCHAR* ai_canonname;
    sockaddr* ai_addr;
    void* ai_blob;
    size_t ai_bloblen;
    void* ai_provider;
    ADDRINFOEXW* ai_next;
};

// WSA_IO_PENDING when the lookup started (*pCancelHandle names it); otherwise an error code and
// nothing runs. Only IPv4 results are given (hints, when given, may ask for AF_INET or any family);
// the service name, the name-space id, the timeout and the completion routine must be null.
int GetAddrInfoExW(const WCHAR* pName, const WCHAR* pServiceName, DWORD nameSpace, const void* pNameSpaceId,
                   const ADDRINFOEXW* pHints, ADDRINFOEXW** ppResult, const TIMEVAL* pTimeout, OVERLAPPED* pOverlapped,
                   void* pCompletionRoutine, HANDLE* pCancelHandle);
// WSAEINPROGRESS while the lookup runs; then 0 with *ppResult set, or the error (WSAHOST_NOT_FOUND,
// WSA_E_CANCELLED), and the same answer on every later call.
int GetAddrInfoExOverlappedResult(OVERLAPPED* pOverlapped);
// Ends a pending lookup at once: its overlapped record completes with WSA_E_CANCELLED and the
// handle is spent. The lookup itself is let go, and whatever it finds is thrown away.
// WSA_INVALID_HANDLE for a handle whose lookup has completed or was cancelled.
int GetAddrInfoExCancel(HANDLE* pCancelHandle);
void FreeAddrInfoExW(ADDRINFOEXW* pResult);

// For tests: a resolver that stands in for the system's in every lookup, at once or asynchronous;
// it gives up to maxCount IPv4 addresses (network order) and how many. Null: the system's.
typedef int (*PlatformResolver)(const char* pName, uint32_t* pAddresses, int maxCount);
void PlatformSetResolverForTest(PlatformResolver resolver);

USHORT htons(USHORT value);
USHORT ntohs(USHORT value);
ULONG htonl(ULONG value);
ULONG ntohl(ULONG value);
