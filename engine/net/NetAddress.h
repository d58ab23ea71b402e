// Peer addresses from text: "host" or "host:port", the host a dotted IPv4 address or a name.
#pragma once

#include "WinSock.h"

constexpr int NET_HOST_TEXT_SIZE = 256;   // host part, terminator included

// False for a host that does not resolve to IPv4, a port that is not a decimal 1 to 65535, or a
// host part too long; the default port serves when the text has no colon.
bool NetAddressFromString(sockaddr_in* pAddress, const char* pText, int defaultPort);
// The same text taken apart without resolving: the host into pHost (NET_HOST_TEXT_SIZE bytes) and
// the port; false for a host part empty or too long, or a bad port.
bool NetAddressSplit(const char* pText, int defaultPort, char* pHost, int* pPort);
sockaddr_in NetAddressMake(ULONG address, int port);   // address in network order, port in host order
// The same form checked without resolving: a host of letters, digits, dots and hyphens (a name or
// a dotted IPv4 address) that fits, then an optional ":port".
bool NetAddressIsHostText(const char* pText);
bool NetAddressEqual(const sockaddr_in& a, const sockaddr_in& b);   // family, port and address
