// Network connections and framed messages: locations (peers with their sockets) and listens in
// pools, per-update accepting, connecting, sending and receiving, and one queue of whole messages
// and connection events that the application drains itself.
#pragma once

#include "NetworkInterface.h"

#include "core/DataArray.h"
#include "core/XList.h"

#include <cstdint>

struct NetBuffer;

constexpr int MAX_NET_MESSAGE_SIZE = 4048;        // payload bytes of one frame
constexpr int NETMSG_MIN_VALUE = 1000;
constexpr int NET_LOC_COUNT = 128;
constexpr int NET_LISTEN_COUNT = 32;
constexpr int NET_MAX_WAITING_SEND_BUFFERS = 5000;   // about 20 MB: beyond it a stalled peer is dropped

// The events the layer queues itself; they never travel on the wire.
enum NetMessageType
{
    NETMSG_ACCEPTED = 1001,              // also the first end of a local pair
    NETMSG_ACCEPTED_CLOSED = 1002,
    NETMSG_CONNECTED = 1003,             // a client or HTTP connection; also the second end of a local pair
    NETMSG_CONNECT_FAILED = 1004,        // no socket for a connect, or a client connect failed
    NETMSG_CLOSED = 1005,                // a client connection
    NETMSG_HTTP_RESPONSE = 1006,
    NETMSG_HTTP_CONNECT_FAILED = 1007,
    NETMSG_HTTP_CLOSED = 1008,
};

enum NetLocType
{
    NETLOC_UDP = 0,
    NETLOC_TCP = 1,
    NETLOC_HTTP = 2,
    NETLOC_LOCAL = 3,
};

// Selects the events of a location; 0 (a bare address) has none.
enum NetLocRole
{
    NETLOC_ROLE_ACCEPTED = 1,
    NETLOC_ROLE_CLIENT = 2,
    NETLOC_ROLE_HTTP = 3,
};

struct NetLoc
{
    sockaddr_in address;               // the peer
    SOCKET socket;                     // INVALID_SOCKET when none; a local pair's peer id instead
    int32_t locType;                   // NetLocType
    int32_t connectStatus;             // NetworkConnectStatus
    int32_t role;                      // NetLocRole
    XList<NetBuffer*> receiveBuffers;  // received bytes not yet taken, oldest first
    XList<NetBuffer*> sendBuffers;     // bytes not yet sent, oldest first
};

struct NetListen
{
    int port;
    SOCKET socket;
};

// Records come from a free list and only their used bytes are set. The payload is aligned so a
// definition can be relocated in place.
struct NetworkMessage
{
    DataId locId;
    int32_t messageType;
    int32_t messageLength;
    alignas(16) uint8_t data[MAX_NET_MESSAGE_SIZE];
    int32_t httpStatus;                // HTTP replies only
};

struct NetworkData
{
    DataArray<NetLoc> mLocs;
    DataArray<NetListen> mListens;
    XList<NetworkMessage*> mMessageQueue;   // arrival order
    XList<NetBuffer*> mFreeBuffers;
    XList<NetworkMessage*> mFreeMessages;
};

// From NetworkInitForApp to NetworkDisposeForApp, and only while a network interface exists.
extern NetworkData* gNetwork;

void NetworkInitForApp();
void NetworkDisposeForApp();
void NetworkUpdate();   // once per frame; nothing without the layer

// Null when the name does not resolve or every location is taken.
NetLoc* NetLocAlloc();
NetLoc* NetLocCreate(const char* pHostText, int defaultPort);
DataId NetTcpConnect(const char* pHostText, int defaultPort);   // 0 on failure
// Both ids 0 when two locations cannot be had.
void NetCreateLocalPair(DataId* pIdA, DataId* pIdB);
DataId NetListenStart(int port);   // 0 on failure
void NetListenClose(DataId id);
void NetLocFree(NetLoc* pLoc);
void NetLocFreeById(DataId id);
NetLoc* NetLocFind(DataId id);     // null for a freed location
bool NetLocIsAccepted(DataId id);
DataId NetLocGetId(const NetLoc* pLoc);
DataId NetListenGetId(const NetListen* pListen);
// An open connection ended: FAILED, and the closed event of its role.
void NetConnectionClosed(NetLoc* pLoc);
// A peer broke the protocol: the connection (both ends of a local pair) closes as if the peer had
// closed it, and what it sent is dropped.
void NetLocReject(NetLoc* pLoc, const char* pReason);

XList<NetworkMessage*>* NetworkMessageQueue();
NetworkMessage* NetMessageAlloc();
void NetMessageFree(NetworkMessage* pMessage);
void NetworkClearMessageQueue();
void MessageQueueAppendSimpleMessage(NetLoc* pLoc, int type);
