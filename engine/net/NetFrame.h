// The wire frame: a 12-byte header {magic, payload length, type}, little-endian, then the payload.
// Sending queues frames on a location; receiving cuts whole frames out of its received bytes.
#pragma once

#include "core/DataArray.h"

#include <cstdint>

struct NetDefMap;
struct NetLoc;

constexpr uint32_t NETWORK_MAGIC_NUMBER = 0xFEEDFACE;

struct NetPacketHeader
{
    uint32_t magicNumber;   // NETWORK_MAGIC_NUMBER
    int32_t messageLength;  // payload bytes, 0 to MAX_NET_MESSAGE_SIZE
    int32_t messageType;    // at least NETMSG_MIN_VALUE
};
constexpr int NET_HEADER_SIZE = 12;

void NetPacketHeaderWrite(const NetPacketHeader& header, uint8_t* pBytes);   // NET_HEADER_SIZE bytes
NetPacketHeader NetPacketHeaderRead(const uint8_t* pBytes);
// Null when the header may stand on the wire, else what is wrong with it.
const char* NetPacketHeaderCheck(const NetPacketHeader& header);

// The location must exist; bytes wait in its send buffers until the connection is open.
void NetBufferStartMessage(NetLoc* pLoc, int length, int type);
void NetSendMessage(DataId id, int type, int length, const void* pData);
void NetSendSimpleMessage(DataId id, int type);
void NetSendMessage2(DataId id, int type, int length1, const void* pData1, int length2, const void* pData2);
// The definition as a binary blob under the map's message type; the blob must fit one send buffer.
void NetSendDef(DataId id, const NetDefMap* pNetDefMap, const void* pDefinition);

// Queues every whole frame received; a definition message's blob is relocated in its payload. A
// frame that breaks the rules or a blob that does not relocate closes the connection: the stream
// cannot be resynchronised.
void EnqueueWholeReceivedNetworkMessages(NetLoc* pLoc);
