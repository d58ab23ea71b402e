/*
 * Turns messages into framed bytes and back. The send functions look up a location, queue a header
 * on its send buffers and append the payload behind it; the actual sending happens elsewhere. On
 * the receiving side, headers are peeked and checked, and a frame is consumed once all its bytes
 * are there, then copied into a message record that joins the queue in gNetwork. Definition
 * payloads take the same path but are serialised straight into a buffer and relocated on arrival.
 */
#include "NetFrame.h"

#include "NetBuffer.h"
#include "NetDefMap.h"
#include "Network.h"

#include "core/XAssert.h"
#include "data/DefBin.h"

// Shifts make the byte order independent of the machine: 0xFEEDFACE goes out as CE FA ED FE.
static void sPutLe32(uint8_t* pBytes, uint32_t value)
{
    for (int i = 0; i < 4; i++)
        pBytes[i] = (uint8_t)(value >> (8 * i));
}

static uint32_t sGetLe32(const uint8_t* pBytes)
{
    return (uint32_t)pBytes[0] | (uint32_t)pBytes[1] << 8 | (uint32_t)pBytes[2] << 16 | (uint32_t)pBytes[3] << 24;
}

void NetPacketHeaderWrite(const NetPacketHeader& header, uint8_t* pBytes)
{
    sPutLe32(pBytes, header.magicNumber);
    sPutLe32(pBytes + 4, (uint32_t)header.messageLength);
    sPutLe32(pBytes + 8, (uint32_t)header.messageType);
}

NetPacketHeader NetPacketHeaderRead(const uint8_t* pBytes)
{
    // A length or type with its top bit set turns negative in the cast, and NetPacketHeaderCheck
    // then refuses it.
    return {sGetLe32(pBytes), (int32_t)sGetLe32(pBytes + 4), (int32_t)sGetLe32(pBytes + 8)};
}

const char* NetPacketHeaderCheck(const NetPacketHeader& header)
{
    if (header.magicNumber != NETWORK_MAGIC_NUMBER)
        return "bad frame magic";
    if (header.messageLength < 0 || header.messageLength > MAX_NET_MESSAGE_SIZE)
        return "bad frame length";
    if (header.messageType < NETMSG_MIN_VALUE)
        return "bad frame type";
    // Blocks 1001 to 1008, so a peer cannot fake a connection event; 1000 and 1009 pass.
    if (header.messageType >= NETMSG_ACCEPTED && header.messageType <= NETMSG_HTTP_CLOSED)
        return "local event type on the wire";
    if (header.messageType >= BASE_NETDEF_MESSAGE_ID && NetDefMapLookup(header.messageType) == nullptr)
        return "unassigned definition message type";
    return nullptr;
}

// Queues the header alone. The caller must append exactly length payload bytes next, or the
// receiver would read the following header from the wrong place.
void NetBufferStartMessage(NetLoc* pLoc, int length, int type)
{
    XASSERT_CHECK(type >= NETMSG_MIN_VALUE, "messageId >= NETMSG_MIN_VALUE", "");
    XASSERT_CHECK(length <= MAX_NET_MESSAGE_SIZE, "length <= MAX_NET_MESSAGE_SIZE", "");
    XASSERT(length >= 0);
    uint8_t bytes[NET_HEADER_SIZE];
    NetPacketHeaderWrite({NETWORK_MAGIC_NUMBER, length, type}, bytes);
    NetBufferListAppendData(&pLoc->sendBuffers, NET_HEADER_SIZE, bytes);
}

static void sAppend(NetLoc* pLoc, int length, const void* pData)
{
    if (length > 0)
        NetBufferListAppendData(&pLoc->sendBuffers, length, pData);
}

void NetSendMessage(DataId id, int type, int length, const void* pData)
{
    NetSendMessage2(id, type, length, pData, 0, nullptr);
}

void NetSendSimpleMessage(DataId id, int type)
{
    NetSendMessage2(id, type, 0, nullptr, 0, nullptr);
}

// Sends two pieces as one payload, so a caller need not join them first; the header carries the
// sum of both lengths. Either piece may be empty.
void NetSendMessage2(DataId id, int type, int length1, const void* pData1, int length2, const void* pData2)
{
    NetLoc* pLoc = DataArrayGet(&gNetwork->mLocs, id);
    XASSERT(length1 >= 0 && length2 >= 0);
    NetBufferStartMessage(pLoc, length1 + length2, type);
    sAppend(pLoc, length1, pData1);
    sAppend(pLoc, length2, pData2);
}

void NetSendDef(DataId id, const NetDefMap* pNetDefMap, const void* pDefinition)
{
    NetLoc* pLoc = DataArrayGet(&gNetwork->mLocs, id);
    int32_t size = 0;
    // The blob is measured first because its length goes into the header, which is queued ahead of
    // it.
    DefBinSerializeGetSize(pDefinition, pNetDefMap->pDefMap, &size, nullptr);
    NetBufferStartMessage(pLoc, size, pNetDefMap->messageId);
    // The serialiser writes to one continuous block, so the blob may not be split over two
    // buffers. This limits it to 4000 bytes, below the 4048 a frame may carry.
    NetBufferMakeRoom(&pLoc->sendBuffers, size);
    NetBuffer* pBuffer = pLoc->sendBuffers.GetTail();
    DefBinSerializeToBuffer(pDefinition, pNetDefMap->pDefMap, pBuffer->mData + pBuffer->mStart + pBuffer->mDataSize, 0);
    // The blob was written behind the buffer's back, so the bytes are counted here.
    pBuffer->mDataSize += size;
}

// Takes one whole frame whose checked header was peeked; false when its definition blob does not
// relocate, and then nothing is queued.
static bool sTakeFrame(NetLoc* pLoc, const NetPacketHeader& header)
{
    uint8_t bytes[NET_HEADER_SIZE];
    NetBufferGetReceiveData(pLoc, bytes, NET_HEADER_SIZE, true);
    NetworkMessage* pMessage = NetMessageAlloc();
    pMessage->locId = NetLocGetId(pLoc);
    pMessage->messageType = header.messageType;
    pMessage->messageLength = header.messageLength;
    pMessage->httpStatus = 0;
    if (header.messageLength > 0)
        NetBufferGetReceiveData(pLoc, pMessage->data, header.messageLength, true);
    NetDefMap* pNetDefMap = NetDefMapLookup(header.messageType);
    // Relocation works in the message's own data, so the record can be queued without another
    // copy. On failure the frame's bytes are already consumed and the record goes back to the free
    // list.
    if (pNetDefMap != nullptr &&
        !DefBinReadFixup(pMessage->data, pNetDefMap->pDefMap, header.messageLength, header.messageLength))
    {
        NetMessageFree(pMessage);
        return false;
    }
    gNetwork->mMessageQueue.AddTail(pMessage);
    return true;
}

void EnqueueWholeReceivedNetworkMessages(NetLoc* pLoc)
{
    int receiveSize = NetBufferTotalReceivedSize(pLoc);
    while (receiveSize >= NET_HEADER_SIZE)
    {
        uint8_t bytes[NET_HEADER_SIZE];
        // Peeked, not consumed: if the payload is incomplete, the header must still be there at
        // the next call.
        NetBufferGetReceiveData(pLoc, bytes, NET_HEADER_SIZE, false);
        NetPacketHeader header = NetPacketHeaderRead(bytes);
        const char* pProblem = NetPacketHeaderCheck(header);
        if (pProblem != nullptr)
        {
            NetLocReject(pLoc, pProblem);
            return;
        }
        // A header with length 100 needs 112 bytes in all; with 111 the frame waits for a later
        // update.
        if (receiveSize < NET_HEADER_SIZE + header.messageLength)
            return;
        if (!sTakeFrame(pLoc, header))
        {
            // Messages queued from earlier frames stay in the queue; only the unread bytes are
            // dropped.
            NetLocReject(pLoc, "bad definition message");
            return;
        }
        // Kept as a running count, so the buffer list is not summed again for the loop test; the
        // check below confirms that both agree.
        receiveSize -= NET_HEADER_SIZE + header.messageLength;
        XASSERT_CHECK(receiveSize == NetBufferTotalReceivedSize(pLoc),
                      "receiveSize == NetBufferTotalReceivedSize(loc)", "");
    }
}
