// Peer addresses from text: "host" or "host:port", the host a dotted IPv4 address or a name.
#pragma once

#include "WinSock.h"

constexpr int NET_HOST_TEXT_SIZE = 256;   // host part, terminator included

// False for a host that does not resolve to IPv4, a port that is not a decimal 1 to 65535, or a
// host part too long; the default port serves when the text has no colon.
bool NetAddressFromString(sockaddr_in* pAddress, const char* pText, int defaultPort);
// The same form checked without resolving: a host of letters, digits, dots and hyphens (a name or
// a dotted IPv4 address) that fits, then an optional ":port".
bool NetAddressIsHostText(const char* pText);
bool NetAddressEqual(const sockaddr_in& a, const sockaddr_in& b);   // family, port and address
