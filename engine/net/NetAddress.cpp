/*
 * Turns "host" or "host:port" text into IPv4 socket addresses, and checks such text without
 * resolving it. NetAddressFromString splits the text, resolves the host part and assembles the
 * result. The split and the host text check can be used alone, and neither touches the network.
 */
#include "NetAddress.h"

#include <cstring>

// A port as the text gives it: digits only, 1 to 65535.
static bool sParsePort(const char* pText, int* pPort)
{
    int port = 0;
    for (const char* p = pText; *p != 0; p++)
    {
        // The range is tested before another digit is added, so port peaks at 655359 and cannot
        // overflow however long the text is. Leading zeros pass: "0080" gives 80.
        if (*p < '0' || *p > '9' || port > 65535)
            return false;
        port = port * 10 + (*p - '0');
    }
    *pPort = port;
    return *pText != 0 && port >= 1 && port <= 65535;
}

static bool sResolveHost(const char* pHost, ULONG* pAddress)
{
    ULONG address = inet_addr(pHost);
    if (address != INADDR_NONE)
    {
        *pAddress = address;
        return true;
    }
    // Reached when inet_addr does not take the text as a numeric address; this lookup can block
    // the calling thread.
    hostent* pEntry = gethostbyname(pHost);
    // Exactly four bytes are copied below, so an entry of another family or size is refused.
    if (pEntry == nullptr || pEntry->h_addrtype != AF_INET || pEntry->h_length != 4 || pEntry->h_addr_list[0] == nullptr)
        return false;
    memcpy(pAddress, pEntry->h_addr_list[0], 4);
    return true;
}

bool NetAddressSplit(const char* pText, int defaultPort, char* pHost, int* pPort)
{
    const char* pColon = strchr(pText, ':');
    size_t hostLength = pColon != nullptr ? (size_t)(pColon - pText) : strlen(pText);
    // The longest host is 255 bytes, which leaves one for the terminator.
    if (hostLength == 0 || hostLength >= (size_t)NET_HOST_TEXT_SIZE)
        return false;
    *pPort = defaultPort;
    if (pColon != nullptr && !sParsePort(pColon + 1, pPort))
        return false;
    memcpy(pHost, pText, hostLength);
    pHost[hostLength] = 0;
    return true;
}

sockaddr_in NetAddressMake(ULONG address, int port)
{
    sockaddr_in result = {};
    result.sin_family = AF_INET;
    result.sin_port = htons((USHORT)port);
    result.sin_addr.s_addr = address;
    return result;
}

bool NetAddressFromString(sockaddr_in* pAddress, const char* pText, int defaultPort)
{
    char host[NET_HOST_TEXT_SIZE];
    int port = 0;
    ULONG address = 0;
    // The split runs first, so a malformed port fails without a lookup. The caller's address is
    // written only after both succeed.
    if (!NetAddressSplit(pText, defaultPort, host, &port) || !sResolveHost(host, &address))
        return false;
    *pAddress = NetAddressMake(address, port);
    return true;
}

bool NetAddressIsHostText(const char* pText)
{
    size_t hostLength = strspn(pText, "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-");
    int port;
    if (hostLength == 0 || hostLength >= (size_t)NET_HOST_TEXT_SIZE)
        return false;
    // The span stops at the first byte outside the set, which must be the end or the colon:
    // "a.b:80" passes, "a_b" does not.
    return pText[hostLength] == 0 || (pText[hostLength] == ':' && sParsePort(pText + hostLength + 1, &port));
}

bool NetAddressEqual(const sockaddr_in& a, const sockaddr_in& b)
{
    return a.sin_family == b.sin_family && a.sin_port == b.sin_port && a.sin_addr.s_addr == b.sin_addr.s_addr;
}
