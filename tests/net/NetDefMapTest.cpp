/*
 * Checks that definitions travel as messages: registration gives a NetDefMap its message type,
 * NetSendDef puts the serialized blob on the wire, and the receiving end turns the blob's offsets
 * into pointers inside the message. The fixture resolves the schemas, makes a connected pair and
 * takes the messages of that connection away, so a test starts with an empty queue. Bad blobs are
 * written into the send buffer by hand.
 */
#include "net/NetDefMap.h"

#include "NetFixture.h"
#include "data/DataSystem.h"
#include "data/DefBin.h"
#include "data/DefMap.h"
#include "net/NetBuffer.h"
#include "net/NetFrame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

struct NetTestDef
{
    int32_t number;
    const char* name;
    int32_t* values;
    int32_t valueCount;
};

DefField sNetTestDefFields[] = {
    DEF_INT(NetTestDef, number, 0),
    DEF_STRING(NetTestDef, name, ""),
    DEF_ARRAY(NetTestDef, values, valueCount, "int"),
};
DefMap sNetTestDefMap = DefMapMake("NetTestDef", sizeof(NetTestDef), sNetTestDefFields);
DefMap* gpNetTestDefMap = RegisterDefMapBeforeMain(&sNetTestDefMap);

// The 0 is a placeholder: registration writes the message type here, and the first test finds
// BASE_NETDEF_MESSAGE_ID in it.
NetDefMap sNetTestNetDef = {&sNetTestDefMap, 0};
// The comma expression runs the registration while this constant is initialized and then yields
// true.
const bool kNetTestNetDefRegistered = (RegisterNetDefMapBeforeMain(&sNetTestNetDef), true);

// Definition messages need the schemas resolved as well as the network.
class NetDefMapTest : public NetworkFixture
{
protected:
    void SetUp() override
    {
        NetworkFixture::SetUp();
        DataSystemInitForApp();
        NetCreateLocalPair(&mA, &mB);
        TakeMessages();
    }

    void TearDown() override
    {
        // The network goes down while the schemas are still there; the base's own tear-down comes
        // last.
        NetworkDisposeForApp();
        DataSystemDisposeForApp();
        NetworkFixture::TearDown();
    }

    // The blob of a definition exactly as NetSendDef puts it on the wire.
    static std::string Blob(const NetTestDef& definition)
    {
        int32_t size = 0;
        // Two passes: the first yields the size, the second writes into a buffer of just that many
        // bytes.
        DefBinSerializeGetSize(&definition, &sNetTestDefMap, &size, nullptr);
        std::string blob((size_t)size, 0);
        DefBinSerializeToBuffer(&definition, &sNetTestDefMap, blob.data(), 0);
        return blob;
    }

    DataId mA = DATAID_NULL;
    DataId mB = DATAID_NULL;
};

TEST_F(NetDefMapTest, RegistrationAssignsTypesFromTheBase)
{
    EXPECT_TRUE(kNetTestNetDefRegistered);
    EXPECT_EQ(sNetTestNetDef.messageId, BASE_NETDEF_MESSAGE_ID);
    EXPECT_EQ(NetDefMapLookup(BASE_NETDEF_MESSAGE_ID), &sNetTestNetDef);
    EXPECT_EQ(NetDefMapLookup(BASE_NETDEF_MESSAGE_ID - 1), nullptr);
    EXPECT_EQ(NetDefMapLookup(gNumNetDefMaps), nullptr);
}

TEST_F(NetDefMapTest, DefinitionArrivesRelocatedInItsMessage)
{
    int32_t values[] = {7, 8, 9};
    NetTestDef sent = {42, "knight", values, 3};
    // This message goes ahead so that the definition is second in the stream and has to be found
    // behind another frame; below it is the queue's second entry.
    NetSendSimpleMessage(mA, 2000);
    NetSendDef(mA, &sNetTestNetDef, &sent);
    NetworkUpdate();
    XList<NetworkMessage*>* pQueue = NetworkMessageQueue();
    ASSERT_EQ(pQueue->GetCount(), 2);
    NetworkMessage* pMessage = pQueue->mpHead->mpNext->mValue;
    EXPECT_EQ(pMessage->messageType, BASE_NETDEF_MESSAGE_ID);
    EXPECT_EQ(pMessage->messageLength, (int)Blob(sent).size());
    const NetTestDef* pReceived = (const NetTestDef*)pMessage->data;
    EXPECT_EQ(pReceived->number, 42);
    EXPECT_STREQ(pReceived->name, "knight");
    ASSERT_EQ(pReceived->valueCount, 3);
    EXPECT_EQ(pReceived->values[2], 9);
    // The text lies inside the message's own data, so pointers in a received definition hold no
    // longer than the message does.
    EXPECT_GE((const uint8_t*)pReceived->name, pMessage->data);
    EXPECT_LT((const uint8_t*)pReceived->name, pMessage->data + pMessage->messageLength);
    TakeMessages();
}

// A peer's blob is relocated only when every offset stays inside it; otherwise the connection closes.
TEST_F(NetDefMapTest, BlobThatDoesNotRelocateClosesTheConnection)
{
    int32_t values[] = {1, 2};
    std::string blob = Blob({5, "ok", values, 2});
    std::string outside = blob;
    // In a blob a pointer field holds an offset. 100000 lies far past the end of this small one,
    // and a count of 1000 makes an array of 4000 bytes that the blob does not have.
    uint64_t farOffset = 100000;
    memcpy(outside.data() + offsetof(NetTestDef, name), &farOffset, sizeof(farOffset));
    std::string huge = blob;
    int32_t hugeCount = 1000;
    memcpy(huge.data() + offsetof(NetTestDef, valueCount), &hugeCount, sizeof(hugeCount));
    const struct
    {
        const char* mLabel;
        std::string mPayload;
    } cases[] = {
        {"shorter than the record", blob.substr(0, sizeof(NetTestDef) - 1)},
        {"empty", ""},
        {"text outside the blob", outside},
        {"array longer than the blob", huge},
        {"text without its end", blob.substr(0, blob.size() - 1)},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.mLabel);
        DataId a = DATAID_NULL;
        DataId b = DATAID_NULL;
        NetCreateLocalPair(&a, &b);
        TakeMessages();
        // Appended to the send buffer directly, since NetSendDef serializes a real definition and
        // would not yield these payloads. The sound message in front shows that what came before
        // the bad one is still delivered.
        std::string bytes = Frame(2000, "x") + Frame(BASE_NETDEF_MESSAGE_ID, entry.mPayload);
        NetBufferListAppendData(&NetLocFind(a)->sendBuffers, (int)bytes.size(), bytes.data());
        NetworkUpdate();
        // Both ends report the close, after the message that was in order.
        EXPECT_EQ(TypesOf(TakeMessages()), (std::vector<int>{2000, NETMSG_CLOSED, NETMSG_ACCEPTED_CLOSED}));
        EXPECT_NE(DebugText().find("bad definition message"), std::string::npos);
        // The closed locations are still held by their ids, so they are freed before the next case
        // makes a new pair.
        NetLocFreeById(a);
        NetLocFreeById(b);
    }
}

}  // namespace
