// The frame cutter over any byte stream, delivered in pieces through a local pair: the messages
// it queues must be exactly the stream's leading whole frames, and whatever follows either waits
// (an unfinished frame) or closed the connection (a broken one). Type 100000 carries a sound's
// import data, so definition blobs are relocated on the way.
#include "FuzzSupport.h"

#include "Windows/WinsockNetworkInterface.h"
#include "data/DefMap.h"
#include "net/NetBuffer.h"
#include "net/NetDefMap.h"
#include "net/NetFrame.h"
#include "net/Network.h"

#include <cstring>
#include <string>

static void sStartNetwork()
{
    static bool sStarted = false;
    if (sStarted)
        return;
    FuzzStartDataSystem();
    static NetDefMap sImportData = {DefMapFromTypeString("DefSoundImportData"), 0};
    RegisterNetDefMapBeforeMain(&sImportData);
    NetworkInterfaceCreate();
    NetworkInitForApp();
    sStarted = true;
}

// The queued frames written back in wire form; false when an event other than closed came. A
// definition's payload was relocated in place, so its wire bytes stand in for it.
static bool sTakeFrames(DataId receiver, const FuzzText& input, std::string* pFrames, bool* pClosed)
{
    XList<NetworkMessage*>* pQueue = NetworkMessageQueue();
    bool good = true;
    while (!pQueue->IsEmpty())
    {
        NetworkMessage* pMessage = pQueue->RemoveHead();
        if (pMessage->messageType == NETMSG_CLOSED || pMessage->messageType == NETMSG_ACCEPTED_CLOSED)
            *pClosed = true;
        else if (pMessage->locId != receiver)
            good = false;
        else
        {
            uint8_t header[NET_HEADER_SIZE];
            NetPacketHeaderWrite({NETWORK_MAGIC_NUMBER, pMessage->messageLength, pMessage->messageType}, header);
            bool relocated = NetDefMapLookup(pMessage->messageType) != nullptr;
            size_t payloadAt = pFrames->size() + sizeof(header);
            pFrames->append((const char*)header, sizeof(header));
            if (relocated && payloadAt + (size_t)pMessage->messageLength <= input.Size())
                pFrames->append(input.Text() + payloadAt, (size_t)pMessage->messageLength);
            else
                pFrames->append((const char*)pMessage->data, (size_t)pMessage->messageLength);
        }
        NetMessageFree(pMessage);
    }
    return good;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sStartNetwork();
    FuzzText input(data, size);
    DataId sender = DATAID_NULL;
    DataId receiver = DATAID_NULL;
    NetCreateLocalPair(&sender, &receiver);
    NetworkClearMessageQueue();
    // The first byte picks the piece size, so frames split at every place.
    size_t piece = size > 0 ? 1 + data[0] % 64 : 1;
    std::string frames;
    bool closed = false;
    for (size_t at = 0; at < size && !closed; at += piece)
    {
        size_t length = size - at < piece ? size - at : piece;
        NetBufferListAppendData(&NetLocFind(sender)->sendBuffers, (int)length, input.Text() + at);
        NetworkUpdate();
        if (!sTakeFrames(receiver, input, &frames, &closed))
            FuzzFail("a message for the wrong location");
    }
    if (frames.size() > size || memcmp(frames.data(), input.Text(), frames.size()) != 0)
        FuzzFail("the queued frames are not the stream's leading frames");
    NetLoc* pReceiver = NetLocFind(receiver);
    if (closed != (pReceiver->connectStatus == NETWORK_CONNECT_FAILED))
        FuzzFail("a closed connection without its event, or the other way round");
    if (!closed && frames.size() + (size_t)NetBufferTotalReceivedSize(pReceiver) != size)
        FuzzFail("received bytes lost or made up");
    NetLocFreeById(sender);
    NetLocFreeById(receiver);
    return 0;
}
