/*
 * Stores byte streams as lists of fixed-size buffers: writers fill the tail and readers drain the
 * head. Buffers come from the free list in gNetwork, sit in a location's send or receive list, and
 * go back to the free list once drained or when the list is freed. The network layer must
 * therefore exist while these functions allocate or free. Stored bytes are not shifted; reading
 * moves mStart forward instead.
 */
#include "NetBuffer.h"

#include "Network.h"

#include "core/XAlloc.h"
#include "core/XAssert.h"

#include <cstring>

NetBuffer* NetBufferAlloc()
{
    XASSERT(gNetwork);
    NetBuffer* pBuffer = gNetwork->mFreeBuffers.IsEmpty() ? (NetBuffer*)XAlloc((int)sizeof(NetBuffer))
                                                          : gNetwork->mFreeBuffers.RemoveTail();
    // A recycled buffer still holds its last position and a new one is not set up, so both fields
    // are reset here; mData is left as it is.
    pBuffer->mStart = 0;
    pBuffer->mDataSize = 0;
    return pBuffer;
}

void NetBufferFree(NetBuffer* pBuffer)
{
    gNetwork->mFreeBuffers.AddTail(pBuffer);
}

int NetBufferFreeSpace(const NetBuffer* pBuffer)
{
    // Room behind the stored bytes only; consumed bytes at the front are not reclaimed. With
    // mStart 100 and mDataSize 3000, 900 bytes are left.
    return NETWORK_BUFFER_SIZE - pBuffer->mStart - pBuffer->mDataSize;
}

void NetBufferMakeRoom(XList<NetBuffer*>* pList, int roomNeeded)
{
    XASSERT_CHECK(roomNeeded <= NETWORK_BUFFER_SIZE, "roomNeeded <= NETWORK_BUFFER_SIZE", "");
    if (pList->IsEmpty() || NetBufferFreeSpace(pList->GetTail()) < roomNeeded)
        pList->AddTail(NetBufferAlloc());
}

int NetBufferListAppendData(XList<NetBuffer*>* pList, int length, const void* pData)
{
    XASSERT_CHECK(length > 0, "length > 0", "");
    const uint8_t* pBytes = (const uint8_t*)pData;
    // Guarantees a tail with at least one free byte, so the first pass makes progress. Appending
    // 5000 bytes to an empty list copies 4000, adds a buffer, copies 1000 and returns 1000.
    NetBufferMakeRoom(pList, 1);
    for (;;)
    {
        NetBuffer* pBuffer = pList->GetTail();
        int chunk = NetBufferFreeSpace(pBuffer) < length ? NetBufferFreeSpace(pBuffer) : length;
        memcpy(pBuffer->mData + pBuffer->mStart + pBuffer->mDataSize, pBytes, (size_t)chunk);
        pBuffer->mDataSize += chunk;
        pBytes += chunk;
        length -= chunk;
        if (length == 0)
            return pBuffer->mDataSize;
        pList->AddTail(NetBufferAlloc());
    }
}

void NetBufferListFree(XList<NetBuffer*>* pList)
{
    while (!pList->IsEmpty())
        NetBufferFree(pList->RemoveHead());
}

static int sTotalSize(const XList<NetBuffer*>& list)
{
    int total = 0;
    for (XListNode<NetBuffer*>* pNode = list.mpHead; pNode != nullptr; pNode = pNode->mpNext)
        total += pNode->mValue->mDataSize;
    return total;
}

int NetBufferTotalReceivedSize(const NetLoc* pLoc)
{
    return sTotalSize(pLoc->receiveBuffers);
}

int NetBufferTotalSendSize(const NetLoc* pLoc)
{
    return sTotalSize(pLoc->sendBuffers);
}

void NetBufferGetReceiveData(NetLoc* pLoc, void* pDestination, int size, bool consume)
{
    uint8_t* pOut = (uint8_t*)pDestination;
    XListNode<NetBuffer*>* pNode = pLoc->receiveBuffers.mpHead;
    while (size > 0)
    {
        XASSERT_CHECK(pNode != NULL, "pNode != NULL", "fewer bytes received than asked for");
        NetBuffer* pBuffer = pNode->mValue;
        int chunk = pBuffer->mDataSize < size ? pBuffer->mDataSize : size;
        memcpy(pOut, pBuffer->mData + pBuffer->mStart, (size_t)chunk);
        pOut += chunk;
        size -= chunk;
        // Step on before the release below, because RemoveHead takes this node off the list.
        pNode = pNode->mpNext;
        if (!consume)
            continue;
        // The buffer being consumed is the list's head, since the ones before it were emptied and
        // removed. Taking 12 bytes from buffers of 10 and 20 frees the first and leaves the second
        // with mStart 2 higher and 18 bytes.
        pBuffer->mStart += chunk;
        pBuffer->mDataSize -= chunk;
        if (pBuffer->mDataSize == 0)
            NetBufferFree(pLoc->receiveBuffers.RemoveHead());
    }
}
