// Definition messages: each registered definition type gets a message type from 100000 on.
#pragma once

#include <cstdint>

struct DefMap;

constexpr int BASE_NETDEF_MESSAGE_ID = 100000;
constexpr int MAX_NETDEF_MAPS = 128;

struct NetDefMap
{
    DefMap* pDefMap;
    int32_t messageId;   // assigned at registration
};

extern int gNumNetDefMaps;   // the next message type to assign

// From static initialisers only, before start-up.
void RegisterNetDefMapBeforeMain(NetDefMap* pNetDefMap);
// Null for a type that no registration was assigned.
NetDefMap* NetDefMapLookup(int messageType);
