/*
 * Resolves a host name to an IPv4 address without blocking. Starting splits the text, settles
 * dotted addresses at once and hands names to the system's asynchronous lookup. Polling then asks
 * for the result, copies the address out and frees the system's list. The status field drives it
 * all: polling does work only while it is PENDING.
 */
#include "NetLookup.h"

#include "NetAddress.h"

#include "core/XAssert.h"

#include "WinString.h"

void NetLookupStart(NetLookup* pLookup, const char* pHostText, int defaultPort)
{
    XASSERT(pLookup->status == NET_LOOKUP_NONE);
    *pLookup = {};
    // Set first, so the early returns below leave the record FAILED.
    pLookup->status = NET_LOOKUP_FAILED;
    char host[NET_HOST_TEXT_SIZE];
    int port = 0;
    if (!NetAddressSplit(pHostText, defaultPort, host, &port))
        return;
    // The port is fixed here; sTakeAddress later replaces the IP address alone.
    pLookup->address = NetAddressMake(INADDR_ANY, port);
    ULONG address = inet_addr(host);
    // inet_addr gives INADDR_NONE for text that is not a dotted address, which is then treated as
    // a name.
    if (address != INADDR_NONE)
    {
        pLookup->address.sin_addr.s_addr = address;
        pLookup->status = NET_LOOKUP_DONE;
        return;
    }
    WCHAR name[NET_HOST_TEXT_SIZE];
    if (MultiByteToWideChar(CP_UTF8, 0, host, -1, name, NET_HOST_TEXT_SIZE) == 0)
        return;
    ADDRINFOEXW hints = {};
    hints.ai_family = AF_INET;
    int result = GetAddrInfoExW(name, nullptr, NS_DNS, nullptr, &hints, &pLookup->pResult, nullptr,
                                &pLookup->overlapped, nullptr, &pLookup->cancelHandle);
    if (result == WSA_IO_PENDING)
        pLookup->status = NET_LOOKUP_PENDING;
}

// The first IPv4 address of the answer.
static bool sTakeAddress(NetLookup* pLookup)
{
    for (const ADDRINFOEXW* pEntry = pLookup->pResult; pEntry != nullptr; pEntry = pEntry->ai_next)
    {
        if (pEntry->ai_family == AF_INET && pEntry->ai_addr != nullptr && pEntry->ai_addrlen >= sizeof(sockaddr_in))
        {
            pLookup->address.sin_addr = ((const sockaddr_in*)pEntry->ai_addr)->sin_addr;
            return true;
        }
    }
    return false;
}

NetLookupStatus NetLookupUpdate(NetLookup* pLookup)
{
    if (pLookup->status != NET_LOOKUP_PENDING)
        return (NetLookupStatus)pLookup->status;
    int result = GetAddrInfoExOverlappedResult(&pLookup->overlapped);
    if (result == WSAEINPROGRESS)
        return NET_LOOKUP_PENDING;
    // The address is copied into the record before the result list it points into is freed.
    bool found = result == 0 && sTakeAddress(pLookup);
    if (pLookup->pResult != nullptr)
        FreeAddrInfoExW(pLookup->pResult);
    pLookup->pResult = nullptr;
    pLookup->cancelHandle = nullptr;
    pLookup->status = found ? NET_LOOKUP_DONE : NET_LOOKUP_FAILED;
    return (NetLookupStatus)pLookup->status;
}

void NetLookupCancel(NetLookup* pLookup)
{
    if (pLookup->status == NET_LOOKUP_PENDING)
        GetAddrInfoExCancel(&pLookup->cancelHandle);
    *pLookup = {};
}
