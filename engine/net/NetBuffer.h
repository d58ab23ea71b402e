// Byte chains of the network layer: fixed buffers recycled through the layer's free list.
#pragma once

#include "core/XList.h"

#include <cstdint>

struct NetLoc;

constexpr int NETWORK_BUFFER_SIZE = 4000;

// Bytes are appended at mStart + mDataSize and consumed from mStart.
struct NetBuffer
{
    uint8_t mData[NETWORK_BUFFER_SIZE];
    int32_t mStart;      // first unconsumed byte
    int32_t mDataSize;   // unconsumed bytes
};

NetBuffer* NetBufferAlloc();   // empty; from the free list when it has one
void NetBufferFree(NetBuffer* pBuffer);
int NetBufferFreeSpace(const NetBuffer* pBuffer);
// Appends a buffer unless the last one has room for n bytes (at most NETWORK_BUFFER_SIZE).
void NetBufferMakeRoom(XList<NetBuffer*>* pList, int roomNeeded);
// Chains buffers as needed; returns the last buffer's mDataSize.
int NetBufferListAppendData(XList<NetBuffer*>* pList, int length, const void* pData);
void NetBufferListFree(XList<NetBuffer*>* pList);   // every buffer back to the free list
int NetBufferTotalReceivedSize(const NetLoc* pLoc);
int NetBufferTotalSendSize(const NetLoc* pLoc);
// Copies size bytes from the front of the received bytes, which must hold them; consume removes them.
void NetBufferGetReceiveData(NetLoc* pLoc, void* pDestination, int size, bool consume);
