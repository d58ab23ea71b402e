// A host looked up away from the main thread: started once, then polled; nothing ever waits for
// the answer. The record stays put while its lookup is pending (the system holds on to it).
#pragma once

#include "WinSock.h"

#include <cstdint>

enum NetLookupStatus
{
    NET_LOOKUP_NONE,      // nothing started
    NET_LOOKUP_PENDING,
    NET_LOOKUP_DONE,      // address holds the host's first IPv4 address and the port
    NET_LOOKUP_FAILED,    // no such host, text that is no host, or no lookup could start
};

struct NetLookup
{
    int32_t status;              // NetLookupStatus
    sockaddr_in address;
    OVERLAPPED overlapped;       // the system's while pending
    ADDRINFOEXW* pResult;        // filled when the answer is taken
    HANDLE cancelHandle;         // while pending
};

// "host" or "host:port" (NetAddressFromString's form): a dotted address is done at once, a name
// starts its lookup; the sockets must be started. The record must be NONE.
void NetLookupStart(NetLookup* pLookup, const char* pHostText, int defaultPort);
NetLookupStatus NetLookupUpdate(NetLookup* pLookup);   // takes the answer once it came
void NetLookupCancel(NetLookup* pLookup);              // back to NONE; a pending lookup is let go
