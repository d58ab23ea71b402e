/*
 * Hands out message types from a running counter and finds a definition map again by its offset
 * from the base, so the types depend on registration order.
 */
#include "NetDefMap.h"

#include "core/XAssert.h"

int gNumNetDefMaps = BASE_NETDEF_MESSAGE_ID;
static NetDefMap* gNetDefMaps[MAX_NETDEF_MAPS];   // filled before start-up, read only afterwards

void RegisterNetDefMapBeforeMain(NetDefMap* pNetDefMap)
{
    XASSERT_CHECK(gNumNetDefMaps < MAX_NETDEF_MAPS + BASE_NETDEF_MESSAGE_ID,
                  "gNumNetDefMaps < MAX_NETDEF_MAPS + BASE_NETDEF_MESSAGE_ID", "");
    // The third map registered gets 100002 and sits in slot 2.
    pNetDefMap->messageId = gNumNetDefMaps;
    gNetDefMaps[gNumNetDefMaps - BASE_NETDEF_MESSAGE_ID] = pNetDefMap;
    gNumNetDefMaps++;
}

NetDefMap* NetDefMapLookup(int messageType)
{
    if (messageType < BASE_NETDEF_MESSAGE_ID || messageType >= gNumNetDefMaps)
        return nullptr;
    return gNetDefMaps[messageType - BASE_NETDEF_MESSAGE_ID];
}
