/*
 * Keeps connections, listens and the message queue in one gNetwork record and reaches sockets
 * through gNetworkInterface. Each update accepts waiting connections, then takes the locations one
 * by one: advance the connect, receive, send, and cut received bytes into messages. A table
 * indexed by location type supplies the steps that differ, while the role picks which event is
 * queued. The interface must be set before NetworkInitForApp, and the other functions except
 * NetworkUpdate and NetworkDisposeForApp need the layer to exist.
 */
#include "Network.h"

#include "Http.h"
#include "NetAddress.h"
#include "NetBuffer.h"
#include "NetFrame.h"

#include "core/XAlloc.h"
#include "core/XAssert.h"
#include "core/XLog.h"

#include <new>

NetworkInterface* gNetworkInterface = nullptr;
NetworkData* gNetwork = nullptr;

// Events by role (none, accepted, client, HTTP); 0: none.
static const int kClosedEvents[] = {0, NETMSG_ACCEPTED_CLOSED, NETMSG_CLOSED, NETMSG_HTTP_CLOSED};
// Unlike the closed events, a location without a role gets an event here too.
static const int kConnectFailedEvents[] = {NETMSG_CONNECT_FAILED, NETMSG_CONNECT_FAILED, NETMSG_CONNECT_FAILED,
                                           NETMSG_HTTP_CONNECT_FAILED};

static void sQueueRoleEvent(NetLoc* pLoc, const int* pEvents)
{
    XASSERT(pLoc->role >= 0 && pLoc->role <= NETLOC_ROLE_HTTP);
    if (pEvents[pLoc->role] != 0)
        MessageQueueAppendSimpleMessage(pLoc, pEvents[pLoc->role]);
}

void NetworkInitForApp()
{
    // Without an interface gNetwork stays null, and NetworkUpdate and NetworkDisposeForApp then do
    // nothing.
    if (gNetworkInterface == nullptr)
        return;
    XASSERT(gNetwork == NULL);
    gNetwork = new (XAllocZero((int)sizeof(NetworkData))) NetworkData();
    DataArrayInitialize(&gNetwork->mListens, NET_LISTEN_COUNT, "NetListens");
    DataArrayInitialize(&gNetwork->mLocs, NET_LOC_COUNT, "NetLocs");
    gNetworkInterface->NetworkInterfaceInitForApp();
}

void NetworkDisposeForApp()
{
    if (gNetwork == nullptr)
        return;
    // Listens and locations go first, because closing their sockets needs the interface and
    // freeing their buffers needs the free list. The id moves on inside the call that returns the
    // item, before that item is freed.
    DataId id = DataArrayFirstId(&gNetwork->mListens);
    while (id != DATAID_NULL)
        NetListenClose(NetListenGetId(DataArrayNextItemById(&gNetwork->mListens, &id)));
    id = DataArrayFirstId(&gNetwork->mLocs);
    while (id != DATAID_NULL)
        NetLocFree(DataArrayNextItemById(&gNetwork->mLocs, &id));
    NetworkClearMessageQueue();
    gNetworkInterface->NetworkInterfaceDisposeForApp();
    gNetworkInterface = nullptr;

    // Emptied last: the steps above put their buffers and messages on these lists, and freeing the
    // lists earlier would leave those records behind.
    while (!gNetwork->mFreeBuffers.IsEmpty())
        XAllocFree(gNetwork->mFreeBuffers.RemoveTail(), (int)sizeof(NetBuffer));
    while (!gNetwork->mFreeMessages.IsEmpty())
        XAllocFree(gNetwork->mFreeMessages.RemoveTail(), (int)sizeof(NetworkMessage));
    // The record was built by placement new, so its destructor is called by hand before the memory
    // is released.
    gNetwork->~NetworkData();
    XAllocFree(gNetwork, (int)sizeof(NetworkData));
    gNetwork = nullptr;
}

NetLoc* NetLocAlloc()
{
    if (gNetwork->mLocs.mUsedCount == gNetwork->mLocs.mMaxSize)
    {
        XDebugPrintf("every network location is taken");
        return nullptr;
    }
    NetLoc* pLoc = DataArrayAlloc(&gNetwork->mLocs);
    // A location starts without a socket, and INVALID_SOCKET marks that for sCloseSocket and the
    // connect step. The caller still sets type, status and role.
    pLoc->socket = INVALID_SOCKET;
    return pLoc;
}

NetLoc* NetLocCreate(const char* pHostText, int defaultPort)
{
    sockaddr_in address;
    // The name is resolved before a location is taken, so a bad name uses up no slot.
    if (!NetAddressFromString(&address, pHostText, defaultPort))
        return nullptr;
    NetLoc* pLoc = NetLocAlloc();
    if (pLoc != nullptr)
        pLoc->address = address;
    return pLoc;
}

DataId NetTcpConnect(const char* pHostText, int defaultPort)
{
    NetLoc* pLoc = NetLocCreate(pHostText, defaultPort);
    if (pLoc == nullptr)
        return DATAID_NULL;
    pLoc->locType = NETLOC_TCP;
    // No socket is opened here. The next NetworkUpdate starts the connect, and its outcome arrives
    // later as an event.
    pLoc->connectStatus = NETWORK_CONNECT_START;
    pLoc->role = NETLOC_ROLE_CLIENT;
    return NetLocGetId(pLoc);
}

// Does not test for a full pool; NetCreateLocalPair makes sure of two free locations first.
static NetLoc* sLocalEnd(int role)
{
    NetLoc* pLoc = NetLocAlloc();
    pLoc->locType = NETLOC_LOCAL;
    pLoc->connectStatus = NETWORK_CONNECT_OPEN;
    pLoc->role = role;
    return pLoc;
}

void NetCreateLocalPair(DataId* pIdA, DataId* pIdB)
{
    *pIdA = *pIdB = DATAID_NULL;
    // Checked for both ends at once, so a pair is never left half made.
    if (gNetwork->mLocs.mMaxSize - gNetwork->mLocs.mUsedCount < 2)
    {
        XDebugPrintf("every network location is taken");
        return;
    }
    NetLoc* pA = sLocalEnd(NETLOC_ROLE_ACCEPTED);
    NetLoc* pB = sLocalEnd(NETLOC_ROLE_CLIENT);
    *pIdA = NetLocGetId(pA);
    *pIdB = NetLocGetId(pB);
    // With no real socket, each end keeps the other's id in this field; sLocalPeer turns it back
    // into a location. Both ends are open from the start, so their connect events are queued right
    // away.
    pA->socket = (SOCKET)*pIdB;
    pB->socket = (SOCKET)*pIdA;
    MessageQueueAppendSimpleMessage(pA, NETMSG_ACCEPTED);
    MessageQueueAppendSimpleMessage(pB, NETMSG_CONNECTED);
}

DataId NetListenStart(int port)
{
    SOCKET s = gNetworkInterface->TCPListenStart((uint16_t)port);
    if (s == 0)
        return DATAID_NULL;
    // The socket is already listening at this point, so a full pool must close it again before
    // failing.
    if (gNetwork->mListens.mUsedCount == gNetwork->mListens.mMaxSize)
    {
        XDebugPrintf("every network listen is taken");
        gNetworkInterface->TCPListenClose(s);
        return DATAID_NULL;
    }
    NetListen* pListen = DataArrayAlloc(&gNetwork->mListens);
    pListen->port = port;
    pListen->socket = s;
    return NetListenGetId(pListen);
}

void NetListenClose(DataId id)
{
    NetListen* pListen = DataArrayGet(&gNetwork->mListens, id);
    gNetworkInterface->TCPListenClose(pListen->socket);
    DataArrayFree(&gNetwork->mListens, pListen);
}

static void sCloseSocket(NetLoc* pLoc)
{
    // A local end's socket field holds an id, which must not reach the interface. Setting
    // INVALID_SOCKET afterwards makes a second close do nothing.
    if (pLoc->socket == INVALID_SOCKET || pLoc->locType == NETLOC_LOCAL)
        return;
    if (pLoc->locType == NETLOC_UDP)
        gNetworkInterface->UDPClose(pLoc->socket);
    else
        gNetworkInterface->TCPClose(pLoc->socket);
    pLoc->socket = INVALID_SOCKET;
}

// Queues no event. Messages already queued keep the freed id, for which NetLocFind returns null,
// so readers of the queue should look the location up that way.
void NetLocFree(NetLoc* pLoc)
{
    sCloseSocket(pLoc);
    NetBufferListFree(&pLoc->sendBuffers);
    NetBufferListFree(&pLoc->receiveBuffers);
    DataArrayFree(&gNetwork->mLocs, pLoc);
}

void NetLocFreeById(DataId id)
{
    NetLocFree(DataArrayGet(&gNetwork->mLocs, id));
}

NetLoc* NetLocFind(DataId id)
{
    return DataArrayTryToGet(&gNetwork->mLocs, id);
}

bool NetLocIsAccepted(DataId id)
{
    return DataArrayGet(&gNetwork->mLocs, id)->role == NETLOC_ROLE_ACCEPTED;
}

DataId NetLocGetId(const NetLoc* pLoc)
{
    return DataArrayGetId(pLoc);
}

DataId NetListenGetId(const NetListen* pListen)
{
    return DataArrayGetId(pListen);
}

// Must be called on an open connection; moving to FAILED means the end is reported once. The
// socket and buffers are kept until the location is rejected or freed.
void NetConnectionClosed(NetLoc* pLoc)
{
    XASSERT_CHECK(pLoc->connectStatus == NETWORK_CONNECT_OPEN, "loc.connectStatus == NETWORK_CONNECT_OPEN", "");
    pLoc->connectStatus = NETWORK_CONNECT_FAILED;
    sQueueRoleEvent(pLoc, kClosedEvents);
}

static NetLoc* sLocalPeer(const NetLoc* pLoc)
{
    // Looking up by id rather than keeping a pointer gives null once the peer was freed.
    return NetLocFind((DataId)(uint32_t)pLoc->socket);
}

void NetLocReject(NetLoc* pLoc, const char* pReason)
{
    XDebugPrintf("%s: closing the connection", pReason);
    // The connection may have ended earlier in the same update, while receiving or sending, and
    // its closed event is then already queued.
    if (pLoc->connectStatus == NETWORK_CONNECT_OPEN)
        NetConnectionClosed(pLoc);
    // Dropping the rest keeps the broken bytes from being parsed again.
    NetBufferListFree(&pLoc->receiveBuffers);
    if (pLoc->locType != NETLOC_LOCAL)
    {
        sCloseSocket(pLoc);
        return;
    }
    NetLoc* pPeer = sLocalPeer(pLoc);
    if (pPeer != nullptr && pPeer->connectStatus == NETWORK_CONNECT_OPEN)
        NetConnectionClosed(pPeer);
}

XList<NetworkMessage*>* NetworkMessageQueue()
{
    XASSERT(gNetwork);
    return &gNetwork->mMessageQueue;
}

// A recycled record still has its old contents, so the caller must set the fields that readers
// use.
NetworkMessage* NetMessageAlloc()
{
    XASSERT(gNetwork);
    if (gNetwork->mFreeMessages.IsEmpty())
        return (NetworkMessage*)XAlloc((int)sizeof(NetworkMessage));
    return gNetwork->mFreeMessages.RemoveTail();
}

void NetMessageFree(NetworkMessage* pMessage)
{
    gNetwork->mFreeMessages.AddTail(pMessage);
}

void NetworkClearMessageQueue()
{
    while (!gNetwork->mMessageQueue.IsEmpty())
        NetMessageFree(gNetwork->mMessageQueue.RemoveHead());
}

void MessageQueueAppendSimpleMessage(NetLoc* pLoc, int type)
{
    XASSERT(type >= NETMSG_MIN_VALUE);
    NetworkMessage* pMessage = NetMessageAlloc();
    pMessage->locId = NetLocGetId(pLoc);
    pMessage->messageType = type;
    pMessage->messageLength = 0;
    // Cleared because a recycled record may carry the status of an earlier HTTP reply.
    pMessage->httpStatus = 0;
    gNetwork->mMessageQueue.AddTail(pMessage);
}

// ---- Per-update work ----

static void sListenAcceptAll(NetListen* pListen)
{
    sockaddr_in peer = {};
    SOCKET s;
    while ((s = gNetworkInterface->TCPListenAccept(pListen->socket, &peer)) != 0)
    {
        NetLoc* pLoc = NetLocAlloc();
        if (pLoc == nullptr)
        {
            // With the pool full the connection is closed, but the loop goes on, so the listen's
            // backlog is still emptied.
            gNetworkInterface->TCPClose(s);
            continue;
        }
        pLoc->address = peer;
        pLoc->socket = s;
        pLoc->locType = NETLOC_TCP;
        pLoc->connectStatus = NETWORK_CONNECT_OPEN;
        pLoc->role = NETLOC_ROLE_ACCEPTED;
        MessageQueueAppendSimpleMessage(pLoc, NETMSG_ACCEPTED);
    }
}

static void sUpdateTcpConnectStatus(NetLoc* pLoc)
{
    // START opens the socket and returns, so the first look at the result comes an update later.
    // PENDING is then polled until it is open or failed; any other answer leaves it waiting.
    if (pLoc->connectStatus == NETWORK_CONNECT_START)
    {
        XASSERT_CHECK(pLoc->socket == INVALID_SOCKET, "loc.socket == INVALID_SOCKET", "");
        pLoc->socket = gNetworkInterface->TCPConnect(&pLoc->address);
        pLoc->connectStatus = pLoc->socket != INVALID_SOCKET ? NETWORK_CONNECT_PENDING : NETWORK_CONNECT_FAILED;
        if (pLoc->socket == INVALID_SOCKET)
            MessageQueueAppendSimpleMessage(pLoc, NETMSG_CONNECT_FAILED);
        return;
    }
    if (pLoc->connectStatus != NETWORK_CONNECT_PENDING)
        return;
    int status = gNetworkInterface->TCPIsConnected(pLoc->socket);
    if (status == NETWORK_CONNECT_OPEN)
    {
        pLoc->connectStatus = NETWORK_CONNECT_OPEN;
        MessageQueueAppendSimpleMessage(pLoc, NETMSG_CONNECTED);
    }
    else if (status == NETWORK_CONNECT_FAILED)
    {
        XDebugPrintf("connection failed");
        pLoc->connectStatus = NETWORK_CONNECT_FAILED;
        sQueueRoleEvent(pLoc, kConnectFailedEvents);
    }
}

static void sUpdateUdpConnectStatus(NetLoc* pLoc)
{
    if (pLoc->connectStatus != NETWORK_CONNECT_START)
        return;
    // UDP has no handshake, so the location is open as soon as it has a socket, and no event is
    // queued either way.
    pLoc->socket = gNetworkInterface->UDPOpen();
    pLoc->connectStatus = pLoc->socket != INVALID_SOCKET ? NETWORK_CONNECT_OPEN : NETWORK_CONNECT_FAILED;
}

// Reads until nothing waits; a read that fills the last buffer exactly may have left more behind.
static void sReceiveTcp(NetLoc* pLoc)
{
    // A tail without room would make the first read ask for zero bytes.
    NetBufferMakeRoom(&pLoc->receiveBuffers, 1);
    for (;;)
    {
        NetBuffer* pBuffer = pLoc->receiveBuffers.GetTail();
        int room = NetBufferFreeSpace(pBuffer);
        uint8_t* pEnd = pBuffer->mData + pBuffer->mStart + pBuffer->mDataSize;
        int received = gNetworkInterface->TCPReceive(pLoc->socket, pEnd, room);
        // Negative means the connection is gone; zero only means that nothing is waiting. A tail
        // holding 1500 bytes offers 2500: if the read fills it, a fresh buffer is added and read
        // into.
        if (received < 0)
        {
            NetConnectionClosed(pLoc);
            break;
        }
        pBuffer->mDataSize += received;
        if (received < room)
            break;
        pLoc->receiveBuffers.AddTail(NetBufferAlloc());
    }
    // Gives back a buffer that got no bytes, so a quiet connection holds none.
    if (pLoc->receiveBuffers.GetTail()->mDataSize == 0)
        NetBufferFree(pLoc->receiveBuffers.RemoveTail());
}

// Whole datagrams, and only from the location's peer: anyone may send to an open UDP port.
static void sReceiveUdp(NetLoc* pLoc)
{
    // Big enough for the largest frame, 12 + 4048 bytes, which is more than one buffer holds; the
    // append then splits it.
    uint8_t datagram[NET_HEADER_SIZE + MAX_NET_MESSAGE_SIZE];
    for (;;)
    {
        sockaddr_in sender = {};
        int received = gNetworkInterface->UDPReceive(pLoc->socket, &sender, datagram, (int)sizeof(datagram));
        if (received <= 0)
            return;
        // Datagrams from other senders are read and dropped, so they do not hold up the ones
        // behind them.
        if (NetAddressEqual(sender, pLoc->address))
            NetBufferListAppendData(&pLoc->receiveBuffers, received, datagram);
    }
}

// A local location takes over its peer's pending output: whole buffers, nothing copied.
static void sLocalTransfer(NetLoc* pLoc)
{
    // The peer may already be freed, and then there is nothing to take. Ownership of the buffers
    // moves with them, so this location now frees them.
    NetLoc* pPeer = sLocalPeer(pLoc);
    while (pPeer != nullptr && !pPeer->sendBuffers.IsEmpty())
        pLoc->receiveBuffers.AddTail(pPeer->sendBuffers.RemoveHead());
}

// Bytes sent; -1 when the connection is gone.
static int sSendTcp(NetLoc* pLoc, const NetBuffer* pBuffer)
{
    return gNetworkInterface->TCPSend(pLoc->socket, pBuffer->mData + pBuffer->mStart, pBuffer->mDataSize);
}

// A datagram that could not go now (full, or any error) waits for the next update.
static int sSendUdp(NetLoc* pLoc, const NetBuffer* pBuffer)
{
    int sent = gNetworkInterface->UDPSend(pLoc->socket, &pLoc->address, pBuffer->mData + pBuffer->mStart,
                                          pBuffer->mDataSize);
    return sent > 0 ? sent : 0;
}

// The steps that differ by location type. A local end has no connect step and no send step: its
// output stays queued until the peer's own receive step collects it.
struct NetLocTypeOps
{
    void (*mUpdateConnectStatus)(NetLoc* pLoc);
    void (*mReceive)(NetLoc* pLoc);
    int (*mSend)(NetLoc* pLoc, const NetBuffer* pBuffer);   // null: the peer takes the bytes
};

// Indexed by NetLocType.
static const NetLocTypeOps kLocTypeOps[] = {
    {sUpdateUdpConnectStatus, sReceiveUdp, sSendUdp},
    {sUpdateTcpConnectStatus, sReceiveTcp, sSendTcp},
    {sUpdateTcpConnectStatus, sReceiveTcp, sSendTcp},
    {nullptr, sLocalTransfer, nullptr},
};

// Sends from the oldest buffer on until the list is empty or the socket takes no more. What is
// left waits, in order, for the next update.
static void sSend(NetLoc* pLoc, const NetLocTypeOps& ops)
{
    while (!pLoc->sendBuffers.IsEmpty())
    {
        NetBuffer* pBuffer = pLoc->sendBuffers.GetHead();
        XASSERT(pBuffer->mDataSize > 0);
        int sent = ops.mSend(pLoc, pBuffer);
        if (sent < 0)
        {
            NetConnectionClosed(pLoc);
            return;
        }
        // Taking nothing is normal for a while; the peer is dropped only when more than 5000
        // buffers have piled up as well.
        if (sent == 0 && pLoc->sendBuffers.GetCount() > NET_MAX_WAITING_SEND_BUFFERS)
        {
            XDebugPrintf("Client stopped receiving data. closing.");
            sCloseSocket(pLoc);
            NetConnectionClosed(pLoc);
            return;
        }
        if (sent < pBuffer->mDataSize)
        {
            // Part of the buffer went out: after 1500 of 4000 bytes, mStart moves on by 1500 and
            // 2500 remain, and the next update resumes there.
            pBuffer->mStart += sent;
            pBuffer->mDataSize -= sent;
            return;
        }
        NetBufferFree(pLoc->sendBuffers.RemoveHead());
    }
}

static void sSendAndReceive(NetLoc* pLoc, const NetLocTypeOps& ops)
{
    ops.mReceive(pLoc);
    // Receiving may just have closed the connection, so the status is tested again;
    // NetConnectionClosed must not run twice.
    if (ops.mSend != nullptr && pLoc->connectStatus == NETWORK_CONNECT_OPEN)
        sSend(pLoc, ops);
    // Runs even when the connection closed just above: closed locations do not come here again, so
    // this is the last chance to turn their bytes into messages.
    if (pLoc->locType == NETLOC_HTTP)
        HttpReceive(pLoc);
    else
        EnqueueWholeReceivedNetworkMessages(pLoc);
}

static void sUpdateLoc(NetLoc* pLoc)
{
    XASSERT(pLoc->locType >= NETLOC_UDP && pLoc->locType <= NETLOC_LOCAL);
    const NetLocTypeOps& ops = kLocTypeOps[pLoc->locType];
    if (ops.mUpdateConnectStatus != nullptr)
        ops.mUpdateConnectStatus(pLoc);
    // Tested after the connect step, so a connection that opens in this update already sends and
    // receives in it.
    if (pLoc->connectStatus == NETWORK_CONNECT_OPEN)
        sSendAndReceive(pLoc, ops);
    // A request is over once its reply came, its connection closed or its connect failed.
    if (pLoc->role == NETLOC_ROLE_HTTP && pLoc->connectStatus == NETWORK_CONNECT_FAILED)
        NetLocFree(pLoc);
}

void NetworkUpdate()
{
    if (gNetwork == nullptr)
        return;
    NetListen* pListen = nullptr;
    while (IterateNext(&gNetwork->mListens, &pListen))
        sListenAcceptAll(pListen);
    // Walks by id, since sUpdateLoc may free the location it is given; the id has moved on by
    // then.
    DataId id = DataArrayFirstId(&gNetwork->mLocs);
    while (id != DATAID_NULL)
        sUpdateLoc(DataArrayNextItemById(&gNetwork->mLocs, &id));
}
