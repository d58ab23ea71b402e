/*
 * Tests the binary form of a definition: a single blob in which pointers are stored as offsets
 * from its start, and DefBinReadFixup, which turns them back into pointers in place. Small
 * structures and their field tables are registered before main; one record among them covers the
 * many field kinds. The tests serialize a definition, look at or damage slots of the blob, then
 * relocate it and check the result or the refusal. Relocating rewrites the bytes, so a blob that
 * is needed again is copied first.
 */
#include "data/DefBin.h"

#include "DataFixture.h"
#include "core/EnumTable.h"
#include "core/XCrc.h"
#include "core/XMemory.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/AttribMap.h"
#include "data/DefValueType.h"
#include "data/FontSchema.h"
#include "data/LightSchema.h"
#include "data/ParticleSchema.h"
#include "math/Rect.h"
#include "math/Vector.h"
#include "render/Color.h"
#include "support/DebugOutputCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{

// Holds no pointers, and its fields leave no gaps, so its blob can be compared with the structure
// itself.
struct BinFlat
{
    int32_t mInt;
    float mFloat;
    Vec2 mVec;
    uint64_t mTime;
};

// Has one text and one counted array, the least that shows how data behind the record is placed.
// Two field tables describe it, one of them with both fields transient.
struct BinSmall
{
    const char* mText;
    int32_t* pNumbers;
    int32_t mNumberCount;
};

// Serves as an embedded structure, an array element and a separately allocated sub-record, so the
// same fields are relocated by three routes.
struct BinInner
{
    int32_t mNumber;
    const char* mLabel;
    XAsset* mAsset;                          // a texture
};

// 48 bytes: a count just past 2^32 / 48 makes a 32-bit count × size wrap to a small number.
struct BinWide
{
    // The smallest such count is 89478486: times 48 it makes 4294967328, of which 32 bits keep 32,
    // a size that would fit in nearly any blob.
    int32_t mValues[12];
};

// The tests find slots in a blob with offsetof, because a blob begins with the record in its
// memory layout. Adding or moving members is fine as long as the field table below follows.
struct BinRecord
{
    int32_t mInt;
    uint8_t mByte;
    bool mFlag;                              // two bytes of padding follow
    float mFloat;
    uint64_t mTime;
    int32_t mKind;                           // a row of sBinKindTable
    int32_t mTag;                            // a Light attribute tag
    const char* mText;
    XAsset* mTexture;
    XAsset* mAnyAsset;                       // of the type its extension names
    Vec3 mVec;
    RectF mRect;
    Vec2* pPoints;
    int32_t mPointCount;
    BinInner mInner;
    BinInner* pItems;
    int32_t mItemCount;
    int32_t* pNumbers;
    int32_t mNumberCount;
    XAsset** pSounds;
    int32_t mSoundCount;
    const char* mNames[2];
    BinInner* pSub;
    const char* mBone;
    // Has to be the hash of mBone's text; relocation refuses a pair that doesn't agree.
    // DefinitionSetHashedName sets both together.
    uint32_t mBoneHash;
    AttribMap mLight;
    AttribMap mEmitter;
    BinWide* pWides;
    int32_t mWideCount;
    int32_t mRunTime[3];                     // no field: state the owner fills at run time
    uint8_t* pBytes;                         // hardware buffer
    int32_t mByteCount;
};

DefField sBinFlatFields[] = {
    DEF_INT(BinFlat, mInt, 0),
    DEF_FLOAT(BinFlat, mFloat, 0.0f),
    DEF_STRUCT(BinFlat, mVec, Vec2, nullptr),
    DEF_UINT64(BinFlat, mTime),
};
DefMap sBinFlatDefMap = DefMapMake("BinFlat", sizeof(BinFlat), sBinFlatFields);
// Registers the map by name during static initialization. Tables further down refer to other types
// by name, as "BinInner" does, and tests run after main has begun, when the names are known.
DefMap* gpBinFlatDefMap = RegisterDefMapBeforeMain(&sBinFlatDefMap);

DefField sBinSmallFields[] = {
    DEF_STRING(BinSmall, mText, ""),
    DEF_ARRAY(BinSmall, pNumbers, mNumberCount, "int"),
};
DefMap sBinSmallDefMap = DefMapMake("BinSmall", sizeof(BinSmall), sBinSmallFields);
DefMap* gpBinSmallDefMap = RegisterDefMapBeforeMain(&sBinSmallDefMap);

// Describes the same structure as the table above, so one BinSmall can be serialized both ways and
// the difference is due to the flag alone.
DefField sBinTransientFields[] = {
    DefFlags(DEF_STRING(BinSmall, mText, ""), DEF_FLAG_TRANSIENT),
    DefFlags(DEF_ARRAY(BinSmall, pNumbers, mNumberCount, "int"), DEF_FLAG_TRANSIENT),
};
DefMap sBinTransientDefMap = DefMapMake("BinTransient", sizeof(BinSmall), sBinTransientFields);
DefMap* gpBinTransientDefMap = RegisterDefMapBeforeMain(&sBinTransientDefMap);

DefField sBinInnerFields[] = {
    DEF_INT(BinInner, mNumber, 3),
    DEF_STRING(BinInner, mLabel, "inner"),
    DEF_ASSET(BinInner, mAsset, ASSET_TYPE_TEXTURE, ""),
};
DefMap sBinInnerDefMap = DefMapMake("BinInner", sizeof(BinInner), sBinInnerFields);
DefMap* gpBinInnerDefMap = RegisterDefMapBeforeMain(&sBinInnerDefMap);

DefField sBinWideFields[] = {DEF_FIXED_ARRAY(BinWide, mValues, "int")};
DefMap sBinWideDefMap = DefMapMake("BinWide", sizeof(BinWide), sBinWideFields);
DefMap* gpBinWideDefMap = RegisterDefMapBeforeMain(&sBinWideDefMap);

// The values have a hole: 1 lies between two rows but names none, so a range check alone would let
// it through. The row with a null name ends the table.
const EnumTableEntry sBinKindTable[] = {{0, "Zero"}, {2, "Two"}, {0, nullptr}};

// mRunTime has no entry here, which is what keeps it out of the blob. Entries written out by hand
// cover kinds such as the tag field, the array of assets and the fixed array of texts. pBytes
// alone carries the hardware flag.
DefField sBinRecordFields[] = {
    DEF_INT(BinRecord, mInt, 0),
    DEF_UINT8(BinRecord, mByte, 0),
    DEF_BOOL(BinRecord, mFlag, false),
    DEF_FLOAT(BinRecord, mFloat, 0.0f),
    DEF_UINT64(BinRecord, mTime),
    DEF_ENUM(BinRecord, mKind, 0, sBinKindTable),
    DefField{.offset = DEF_OFFSET(BinRecord, mTag, int32_t), .fieldName = "mTag", .typeName = "int",
             .itemInfo = {.pAttribTable = &gLightAttribTable}, .flags = DEF_FLAG_ATTRIB_TAG, .fieldSize = 4},
    DEF_STRING(BinRecord, mText, ""),
    DEF_ASSET(BinRecord, mTexture, ASSET_TYPE_TEXTURE, ""),
    DEF_ASSET(BinRecord, mAnyAsset, 0, ""),
    DEF_STRUCT(BinRecord, mVec, Vec3, nullptr),
    DEF_STRUCT(BinRecord, mRect, RectF, nullptr),
    DEF_ARRAY(BinRecord, pPoints, mPointCount, "Vec2"),
    DEF_STRUCT(BinRecord, mInner, BinInner, nullptr),
    DEF_ARRAY(BinRecord, pItems, mItemCount, "BinInner"),
    DEF_ARRAY(BinRecord, pNumbers, mNumberCount, "int"),
    DefField{.offset = DEF_OFFSET(BinRecord, pSounds, XAsset**), .fieldName = "pSounds", .typeName = "variablearray",
             .countOffset = DEF_OFFSET(BinRecord, mSoundCount, int32_t), .subTypeName = "AssetPtr",
             .fieldAssetType = ASSET_TYPE_SOUND, .elementSize = (int32_t)sizeof(XAsset*)},
    DefField{.offset = DEF_OFFSET(BinRecord, mNames, const char* [2]), .fieldName = "mNames", .typeName = "fixedarray",
             .subTypeName = "string", .itemInfo = {.count = 2}, .defaultValue = {.pText = ""},
             .fieldSize = DEF_SIZE(BinRecord, mNames), .elementSize = (int32_t)sizeof(const char*)},
    DEF_SUBDEF(BinRecord, pSub, "BinInner", nullptr),
    DEF_HASHED_NAME(BinRecord, mBone, mBoneHash, ""),
    DEF_ATTRIB_MAP(BinRecord, mLight, &gLightAttribTable),
    DEF_ATTRIB_MAP(BinRecord, mEmitter, &gParticleAttribTable),
    DEF_ARRAY(BinRecord, pWides, mWideCount, "BinWide"),
    DefFlags(DEF_ARRAY(BinRecord, pBytes, mByteCount, "uint8"), DEF_FLAG_HW_BUFFER),
};
DefMap sBinRecordDefMap = DefMapMake("BinRecord", sizeof(BinRecord), sBinRecordFields);
DefMap* gpBinRecordDefMap = RegisterDefMapBeforeMain(&sBinRecordDefMap);

typedef std::vector<uint8_t> Blob;

// The elements come zeroed, so whatever a test doesn't set is 0 or null. The tests rely on this
// for pNumbers[1] and pSounds[1].
template <typename T>
T* NewArray(int count)
{
    return (T*)XMallocZero(count * (int)sizeof(T));
}

// Gives the definition its own copy: DefinitionDelete frees the texts, which it couldn't do with a
// literal.
void SetText(const char** pSlot, const char* text)
{
    DefDeepCopyString(pSlot, text);
}

// Every field kind holds something; freed by DefinitionDelete.
BinRecord* NewFilledBinRecord(int byteCount)
{
    BinRecord* pRecord = (BinRecord*)DefinitionNew(gpBinRecordDefMap);
    pRecord->mInt = -123456;
    pRecord->mByte = 200;
    pRecord->mFlag = true;
    pRecord->mFloat = 1.5f;
    pRecord->mTime = 0x0123456789ABCDEFull;
    // The one row of the kind table that isn't 0, so a value that got lost would be noticed.
    pRecord->mKind = 2;
    pRecord->mTag = LIGHT_ATTRIB_RANGE;
    SetText(&pRecord->mText, "hello");
    pRecord->mTexture = AssetPtrFromPath("res/ui/panel.texture", ASSET_TYPE_TEXTURE);
    pRecord->mAnyAsset = AssetPtrFromPath("res/sfx/hit.sound", ASSET_TYPE_SOUND);
    pRecord->mVec = Vec3{1.0f, 2.0f, 3.0f};
    pRecord->mRect = RectF{-1.0f, -2.0f, 3.0f, 4.0f};
    pRecord->mPointCount = 2;
    pRecord->pPoints = NewArray<Vec2>(2);
    pRecord->pPoints[1] = Vec2{0.5f, -0.5f};
    pRecord->mInner.mNumber = 7;
    SetText(&pRecord->mInner.mLabel, "inner one");
    pRecord->mItemCount = 2;
    pRecord->pItems = NewArray<BinInner>(2);
    for (int i = 0; i < 2; i++)
    {
        pRecord->pItems[i].mNumber = 10 + i;
        SetText(&pRecord->pItems[i].mLabel, i == 0 ? "first" : "");
    }
    pRecord->pItems[1].mAsset = AssetPtrFromPath("res/fx/spark.texture", ASSET_TYPE_TEXTURE);
    pRecord->mNumberCount = 3;
    pRecord->pNumbers = NewArray<int32_t>(3);
    pRecord->pNumbers[0] = -1;
    pRecord->pNumbers[2] = INT32_MAX;
    pRecord->mSoundCount = 2;
    pRecord->pSounds = NewArray<XAsset*>(2);
    // The second element stays null, to check that an empty asset slot comes back as null.
    pRecord->pSounds[0] = AssetPtrFromPath("res/sfx/boom.sound", ASSET_TYPE_SOUND);
    SetText(&pRecord->mNames[1], "second name");
    pRecord->pSub = (BinInner*)DefinitionNew(gpBinInnerDefMap);
    pRecord->pSub->mNumber = 9;
    DefinitionSetHashedName(&pRecord->mBone, &pRecord->mBoneHash, "Spine");
    // Three attributes are set in the order type, colour, range. Tests address their pairs in the
    // blob by that order, so a new attribute belongs behind them.
    AttribMapSetInt(&gLightAttribTable, &pRecord->mLight, LIGHT_ATTRIB_TYPE, 2);
    ColorRgba color = {0.5f, 0.25f, 1.0f, 1.0f};
    AttribMapSetDef(&gLightAttribTable, &pRecord->mLight, LIGHT_ATTRIB_COLOR, &color);
    AttribMapSetFloat(&gLightAttribTable, &pRecord->mLight, LIGHT_ATTRIB_RANGE, 3.5f);
    // Two tests search the blob for the bytes of the first key, {1, 2, 0, 6}. Changing it here
    // means changing it there, and no other data may contain the same bytes earlier.
    static ParamRange keys[] = {{1.0f, 2.0f, 0.0f, 6}, {3.0f, 4.0f, 0.5f, 2}};
    DefScalarTrack track = {keys, 2, 1, 0.25f, false, true};
    AttribMapSetString(&gParticleAttribTable, &pRecord->mEmitter, PARTICLE_ATTRIB_NAME, "Sparks");
    AttribMapSetDef(&gParticleAttribTable, &pRecord->mEmitter, PARTICLE_ATTRIB_PARTICLE_DURATION, &track);
    AttribMapSetAssetPtr(&gParticleAttribTable, &pRecord->mEmitter, PARTICLE_ATTRIB_IMAGE,
                         AssetPtrFromPath("res/fx/spark.texture", ASSET_TYPE_TEXTURE));
    pRecord->mWideCount = 1;
    pRecord->pWides = NewArray<BinWide>(1);
    pRecord->pWides[0].mValues[11] = 11;
    // Not zero on purpose of the check that follows: a blob showing zeros here proves the member
    // was skipped.
    pRecord->mRunTime[0] = 0x5EEDBEEF;
    pRecord->mByteCount = byteCount;
    // A count of 0 goes with a null pointer, not with an empty block.
    pRecord->pBytes = byteCount > 0 ? NewArray<uint8_t>(byteCount) : nullptr;
    // Byte i holds i + 1, so none of the first 255 is zero and the fifth is 5.
    for (int i = 0; i < byteCount; i++)
        pRecord->pBytes[i] = (uint8_t)(i + 1);
    return pRecord;
}

// Asks for the size first and then fills a buffer of exactly that many bytes. The optional result
// is the size before the hardware tail, 0 when the definition has no such field.
Blob Serialize(const void* pDefinition, const DefMap* pDefMap, int32_t* pSizeWithoutHW = nullptr)
{
    int32_t size = 0;
    DefBinSerializeGetSize(pDefinition, pDefMap, &size, pSizeWithoutHW);
    Blob blob((size_t)size);
    DefBinSerializeToBuffer(pDefinition, pDefMap, blob.data(), size);
    return blob;
}

// Reads a pointer's slot before relocation: 64 bits holding an offset from the start of the blob,
// with 0 for null. After relocation the same slot holds an address.
uint64_t ReadSlot(const Blob& blob, size_t offset)
{
    return DefSlotRead<uint64_t>(blob.data() + offset);
}

void WriteSlot(Blob& blob, size_t offset, uint64_t value)
{
    DefSlotWrite<uint64_t>(blob.data() + offset, value);
}

// For the 32-bit members, such as counts, tags, enumeration values and hashes. The 64-bit writer
// would also overwrite the four bytes behind them.
void WriteInt(Blob& blob, size_t offset, int32_t value)
{
    DefSlotWrite<int32_t>(blob.data() + offset, value);
}

class DefBinTest : public DataFixture
{
protected:
    // The record goes before the base fixture is torn down. Tests that never filled one leave the
    // pointer null.
    void TearDown() override
    {
        if (mpRecord != nullptr)
            DefinitionDelete(mpRecord, gpBinRecordDefMap);
        DataFixture::TearDown();
    }

    // The filled record's blob.
    Blob FilledBlob(int byteCount = 5, int32_t* pSizeWithoutHW = nullptr)
    {
        // The fixture keeps a single record, so this is called once per test; a second call would
        // lose the first record. Tests that need variants change the record or copy the blob.
        mpRecord = NewFilledBinRecord(byteCount);
        return Serialize(mpRecord, gpBinRecordDefMap, pSizeWithoutHW);
    }

    BinRecord* mpRecord = nullptr;
};

TEST_F(DefBinTest, PointerFreeRecordIsExactlyItsBytes)
{
    BinFlat flat = {-7, 0.5f, Vec2{1.0f, -2.0f}, 0xFEDCBA9876543210ull};
    // Starts at -1 so that the 0 checked below must have been written by the serializer.
    int32_t sizeWithoutHW = -1;
    Blob blob = Serialize(&flat, gpBinFlatDefMap, &sizeWithoutHW);
    ASSERT_EQ(blob.size(), sizeof(BinFlat));
    EXPECT_EQ(memcmp(blob.data(), &flat, sizeof(flat)), 0);
    EXPECT_EQ(sizeWithoutHW, 0);
    // With no pointers to turn, relocation succeeds and leaves the bytes as they were.
    EXPECT_TRUE(DefBinReadFixup(blob.data(), gpBinFlatDefMap, (int64_t)blob.size(), (int64_t)blob.size()));
    EXPECT_EQ(memcmp(blob.data(), &flat, sizeof(flat)), 0);
}

// A text directly behind the record keeps no alignment; the next array starts on the boundary
// and the gap keeps the fill.
TEST_F(DefBinTest, TextUnalignedArrayAlignedGapFilled)
{
    int32_t numbers[2] = {5, 6};
    BinSmall small = {"abc", numbers, 2};
    Blob blob = Serialize(&small, gpBinSmallDefMap);
    const size_t textAt = sizeof(BinSmall);
    // Rounds the end of the text up to the boundary. On a 64-bit platform the record takes 24
    // bytes and "abc" with its zero 4, so the text ends at 28; an alignment of 8 or 16 puts the
    // array at 32, with four gap bytes.
    const size_t arrayAt = (textAt + 4 + DEF_BIN_ALIGNMENT - 1) / DEF_BIN_ALIGNMENT * DEF_BIN_ALIGNMENT;
    ASSERT_EQ(blob.size(), arrayAt + sizeof(numbers));
    EXPECT_EQ(ReadSlot(blob, offsetof(BinSmall, mText)), textAt);
    EXPECT_STREQ((const char*)blob.data() + textAt, "abc");
    EXPECT_EQ(ReadSlot(blob, offsetof(BinSmall, pNumbers)), arrayAt);
    for (size_t i = textAt + 4; i < arrayAt; i++)
        EXPECT_EQ(blob[i], DEF_BIN_FILL) << "gap byte " << i;
    EXPECT_EQ(memcmp(blob.data() + arrayAt, numbers, sizeof(numbers)), 0);
}

TEST_F(DefBinTest, TransientFieldsAreStoredEmpty)
{
    int32_t numbers[2] = {5, 6};
    BinSmall small = {"abc", numbers, 2};
    Blob blob = Serialize(&small, gpBinTransientDefMap);
    // The one byte behind the record is the closing zero of an empty text. The array takes no
    // bytes, and its count is stored as 0 although the source holds 2.
    ASSERT_EQ(blob.size(), sizeof(BinSmall) + 1);
    EXPECT_EQ(ReadSlot(blob, offsetof(BinSmall, pNumbers)), 0u);
    ASSERT_TRUE(DefBinReadFixup(blob.data(), gpBinTransientDefMap, (int64_t)blob.size(), (int64_t)blob.size()));
    const BinSmall* pLoaded = (const BinSmall*)blob.data();
    EXPECT_STREQ(pLoaded->mText, "");
    EXPECT_EQ(pLoaded->mNumberCount, 0);
    EXPECT_EQ(pLoaded->pNumbers, nullptr);
}

// Padding and run-time state reach no file: the same definition always gives the same bytes.
TEST_F(DefBinTest, BytesNoFieldCoversAreZero)
{
    Blob blob = FilledBlob();
    // mFlag is byte 5 and mFloat starts at 8, so the padding is bytes 6 and 7.
    for (size_t i = offsetof(BinRecord, mFlag) + 1; i < offsetof(BinRecord, mFloat); i++)
        EXPECT_EQ(blob[i], 0) << "padding byte " << i;
    for (size_t i = offsetof(BinRecord, mRunTime); i < offsetof(BinRecord, pBytes); i++)
        EXPECT_EQ(blob[i], 0) << "run-time byte " << i;
    // Changes in the source what no field covers, the run-time state and both padding bytes, and
    // expects the very same blob.
    mpRecord->mRunTime[1] = -1;
    memset((uint8_t*)mpRecord + offsetof(BinRecord, mFlag) + 1, 0xCC, 2);
    EXPECT_EQ(Serialize(mpRecord, gpBinRecordDefMap), blob);
}

TEST_F(DefBinTest, HardwareTailComesLastAndFixesSizeWithoutIt)
{
    int32_t sizeWithoutHW = 0;
    Blob blob = FilledBlob(5, &sizeWithoutHW);
    uint64_t bytesAt = ReadSlot(blob, offsetof(BinRecord, pBytes));
    // The tail starts at the first boundary at or after the size without it, so the distance is
    // less than one alignment step.
    EXPECT_GE(bytesAt, (uint64_t)sizeWithoutHW);
    EXPECT_LT(bytesAt, (uint64_t)sizeWithoutHW + DEF_BIN_ALIGNMENT);
    EXPECT_EQ(blob.size(), bytesAt + 5);

    // An empty hardware array still marks where the tail would begin.
    int32_t emptySizeWithoutHW = 0;
    // Count, block and pointer change together: a count left at 5 would make the serializer read
    // freed memory, and a pointer left in place would be freed again in TearDown.
    mpRecord->mByteCount = 0;
    XFree(mpRecord->pBytes);
    mpRecord->pBytes = nullptr;
    Blob empty = Serialize(mpRecord, gpBinRecordDefMap, &emptySizeWithoutHW);
    EXPECT_EQ(emptySizeWithoutHW, sizeWithoutHW);
    // With nothing in the tail, no alignment bytes are added for it and the blob ends where the
    // ordinary data does.
    EXPECT_EQ(empty.size(), (size_t)sizeWithoutHW);
}

TEST_F(DefBinTest, SerializeFixupSerializeIsByteIdentical)
{
    Blob blob = FilledBlob();
    // Relocation writes addresses into these bytes, and they point into this vector. The copy
    // keeps the offsets for the comparison, and loaded must not be resized or copied from here on.
    Blob loaded = blob;
    ASSERT_TRUE(DefBinReadFixup(loaded.data(), gpBinRecordDefMap, (int64_t)loaded.size(), (int64_t)loaded.size()));
    // Serializing the relocated record must give the first blob again, gaps included, so a pack
    // built from loaded data equals one built from the source.
    EXPECT_EQ(Serialize(loaded.data(), gpBinRecordDefMap), blob);

    const BinRecord* pLoaded = (const BinRecord*)loaded.data();
    EXPECT_STREQ(pLoaded->mText, "hello");
    EXPECT_EQ(pLoaded->mKind, 2);
    EXPECT_EQ(pLoaded->mTag, LIGHT_ATTRIB_RANGE);
    // A blob stores an asset as its path. The same path leads to the same catalog entry, so the
    // pointers themselves can be compared.
    EXPECT_EQ(pLoaded->mTexture, mpRecord->mTexture);
    EXPECT_EQ(pLoaded->mAnyAsset, mpRecord->mAnyAsset);
    EXPECT_STREQ(pLoaded->mInner.mLabel, "inner one");
    EXPECT_EQ(pLoaded->pItems[1].mAsset, mpRecord->pItems[1].mAsset);
    EXPECT_EQ(pLoaded->pNumbers[2], INT32_MAX);
    EXPECT_EQ(pLoaded->pSounds[0], mpRecord->pSounds[0]);
    EXPECT_EQ(pLoaded->pSounds[1], nullptr);
    EXPECT_STREQ(pLoaded->mNames[1], "second name");
    EXPECT_EQ(pLoaded->pSub->mNumber, 9);
    EXPECT_EQ(pLoaded->mBoneHash, strcrc32("Spine"));
    EXPECT_FLOAT_EQ(AttribMapGetFloat(&gLightAttribTable, &pLoaded->mLight, LIGHT_ATTRIB_RANGE), 3.5f);
    const ColorRgba* pColor =
        (const ColorRgba*)AttribMapGetDef(&gLightAttribTable, &pLoaded->mLight, gpColorRgbaDefMap, LIGHT_ATTRIB_COLOR);
    EXPECT_FLOAT_EQ(pColor->g, 0.25f);
    EXPECT_STREQ(AttribMapGetString(&gParticleAttribTable, &pLoaded->mEmitter, PARTICLE_ATTRIB_NAME), "Sparks");
    const DefScalarTrack* pTrack = (const DefScalarTrack*)AttribMapGetDef(
        &gParticleAttribTable, &pLoaded->mEmitter, gpDefScalarTrackDefMap, PARTICLE_ATTRIB_PARTICLE_DURATION);
    EXPECT_FLOAT_EQ(pTrack->p[1].t, 0.5f);
    // The image was set from the same path as the second item's asset, so both must end in one
    // entry.
    EXPECT_EQ(AttribMapGetAssetPtr(&gParticleAttribTable, &pLoaded->mEmitter, PARTICLE_ATTRIB_IMAGE),
              mpRecord->pItems[1].mAsset);
    EXPECT_EQ(pLoaded->pBytes[4], 5);
}

// Only the bytes before the hardware tail loaded: the tail's slot keeps its blob offset.
TEST_F(DefBinTest, PartialLoadKeepsHardwareOffsets)
{
    int32_t sizeWithoutHW = 0;
    Blob blob = FilledBlob(5, &sizeWithoutHW);
    uint64_t bytesAt = ReadSlot(blob, offsetof(BinRecord, pBytes));
    Blob partial(blob.begin(), blob.begin() + sizeWithoutHW);
    // The first size is what is in memory and the second what the whole blob holds. The tail's
    // range is checked against the second, because its bytes are not here.
    ASSERT_TRUE(DefBinReadFixup(partial.data(), gpBinRecordDefMap, sizeWithoutHW, (int64_t)blob.size()));
    EXPECT_EQ(ReadSlot(partial, offsetof(BinRecord, pBytes)), bytesAt);
    EXPECT_STREQ(((const BinRecord*)partial.data())->mText, "hello");

    // With everything loaded, the same slot becomes an address inside the blob.
    ASSERT_TRUE(DefBinReadFixup(blob.data(), gpBinRecordDefMap, (int64_t)blob.size(), (int64_t)blob.size()));
    EXPECT_EQ(((const BinRecord*)blob.data())->pBytes, blob.data() + bytesAt);
}

TEST_F(DefBinTest, CountLimitIsInclusive)
{
    int32_t sizeWithoutHW = 0;
    Blob blob = FilledBlob(5, &sizeWithoutHW);
    // The blob ends 5 bytes after the tail's start, so this claimed size leaves room for
    // DEF_BIN_MAX_COUNT + 5 bytes. One element over the limit would still fit, and the count limit
    // alone refuses it. The bytes need not exist, as the tail isn't loaded.
    const int64_t hugeBlob = (int64_t)blob.size() + DEF_BIN_MAX_COUNT;
    struct Case
    {
        int32_t count;
        bool ok;
    } cases[] = {{DEF_BIN_MAX_COUNT, true}, {DEF_BIN_MAX_COUNT + 1, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.count);
        Blob partial(blob.begin(), blob.begin() + sizeWithoutHW);
        WriteInt(partial, offsetof(BinRecord, mByteCount), c.count);
        DebugOutputCapture output;
        EXPECT_EQ(DefBinReadFixup(partial.data(), gpBinRecordDefMap, sizeWithoutHW, hugeBlob), c.ok);
    }
}

// Each damage stands for a fault a pack or a network message could carry; the relocation fails
// with a message, never an assertion or a read outside the blob.
TEST_F(DefBinTest, CorruptBlobsFailCleanly)
{
    int32_t sizeWithoutHW = 0;
    const Blob good = FilledBlob(5, &sizeWithoutHW);
    const uint64_t itemsAt = ReadSlot(good, offsetof(BinRecord, pItems));
    const uint64_t numbersAt = ReadSlot(good, offsetof(BinRecord, pNumbers));
    // The map is embedded in the record, so its slot lies at the sum of the two offsets; the slot
    // leads to the pairs, of which the first is the light's type and the second its colour.
    const uint64_t pairsAt = ReadSlot(good, offsetof(BinRecord, mLight) + offsetof(AttribMap, tagValues));
    const uint64_t texturePathAt = ReadSlot(good, offsetof(BinRecord, mTexture));
    const uint64_t anyPathAt = ReadSlot(good, offsetof(BinRecord, mAnyAsset));
    const size_t colorPair = pairsAt + sizeof(AttribTagValuePair);
    const int64_t size = (int64_t)good.size();
    // The first key of the emitter's track, whose fields no schema walk but the check's reaches.
    const ParamRange firstKey = {1.0f, 2.0f, 0.0f, 6};
    // Finds the key by its bytes, since no chain of slots is followed to it here. A failed search
    // gives the blob's size, which the check below catches before a case writes past the end.
    const size_t firstKeyAt = (size_t)(std::search(good.begin(), good.end(), (const uint8_t*)&firstKey,
                                                   (const uint8_t*)(&firstKey + 1)) - good.begin());
    ASSERT_LT(firstKeyAt, good.size());
    struct Case
    {
        const char* label;
        std::function<void(Blob&)> damage;
        int64_t loaded;                      // 0: the whole blob
    };
    // A row damages a slot or loads another number of bytes. Three bytes behind the record can't
    // hold the six of "hello". The offsets past the end are cut to a multiple of 8. The path edits
    // overwrite in place: 12 bytes turn "res/ui/panel" into "res/../panel" and leave the
    // extension, while 19 include the closing zero of a shorter path. Six hardware bytes are one
    // more than the blob has.
    const Case cases[] = {
        {"text offset 0", [](Blob& b) { WriteSlot(b, offsetof(BinRecord, mText), 0); }, 0},
        {"text past the end", [&](Blob& b) { WriteSlot(b, offsetof(BinRecord, mText), size); }, 0},
        {"text inside the record", [](Blob& b) { WriteSlot(b, offsetof(BinRecord, mText), 8); }, 0},
        {"text without its end", [](Blob&) {}, (int64_t)sizeof(BinRecord) + 3},
        {"negative count", [](Blob& b) { WriteInt(b, offsetof(BinRecord, mItemCount), -1); }, 0},
        {"count past the limit",
         [](Blob& b) { WriteInt(b, offsetof(BinRecord, mNumberCount), DEF_BIN_MAX_COUNT + 1); }, 0},
        {"count × size wrapping in 32 bits",
         [](Blob& b) { WriteInt(b, offsetof(BinRecord, mWideCount), (int32_t)(UINT32_MAX / sizeof(BinWide) + 1)); },
         0},
        {"array offset 0", [](Blob& b) { WriteSlot(b, offsetof(BinRecord, pNumbers), 0); }, 0},
        {"array unaligned", [&](Blob& b) { WriteSlot(b, offsetof(BinRecord, pNumbers), numbersAt + 4); }, 0},
        {"array inside the record", [](Blob& b) { WriteSlot(b, offsetof(BinRecord, pItems), 8); }, 0},
        {"array sharing an earlier one", [&](Blob& b) { WriteSlot(b, offsetof(BinRecord, pNumbers), itemsAt); }, 0},
        {"sub-record past the end",
         [&](Blob& b) { WriteSlot(b, offsetof(BinRecord, pSub), (size + 2 * DEF_BIN_ALIGNMENT) & ~7ll); }, 0},
        {"hashed name whose hash is not its text's",
         [](Blob& b) { WriteInt(b, offsetof(BinRecord, mBoneHash), (int32_t)strcrc32("Spin")); }, 0},
        {"tag outside its table", [&](Blob& b) { WriteInt(b, pairsAt + offsetof(AttribTagValuePair, tag), 999); }, 0},
        {"tag repeated in its map",
         [&](Blob& b) { WriteInt(b, colorPair + sizeof(AttribTagValuePair), LIGHT_ATTRIB_TYPE); }, 0},
        {"tag value past the end",
         [&](Blob& b) { WriteSlot(b, colorPair + offsetof(AttribTagValuePair, value), (size + 8) & ~7ll); }, 0},
        {"enumeration naming no row", [](Blob& b) { WriteInt(b, offsetof(BinRecord, mKind), 1); }, 0},
        {"enumeration past its table", [](Blob& b) { WriteInt(b, offsetof(BinRecord, mKind), 99); }, 0},
        {"attribute tag field naming no attribute", [](Blob& b) { WriteInt(b, offsetof(BinRecord, mTag), 999); }, 0},
        {"attribute tag field of none", [](Blob& b) { WriteInt(b, offsetof(BinRecord, mTag), -1); }, 0},
        {"enumeration attribute naming no row",
         [&](Blob& b) { WriteInt(b, pairsAt + offsetof(AttribTagValuePair, value), 9); }, 0},
        {"enumeration in an array element naming no row",
         [&](Blob& b) { WriteInt(b, firstKeyAt + offsetof(ParamRange, curve), 5); }, 0},
        {"asset path with ..", [&](Blob& b) { memcpy(b.data() + texturePathAt, "res/../panel", 12); }, 0},
        {"asset path of an unknown type", [&](Blob& b) { memcpy(b.data() + anyPathAt, "res/sfx/hit.sounx", 17); }, 0},
        {"asset path of another type", [&](Blob& b) { memcpy(b.data() + texturePathAt, "res/ui/panel.sound", 19); }, 0},
        {"hardware array past the whole blob",
         [](Blob& b) { WriteInt(b, offsetof(BinRecord, mByteCount), 6); }, sizeWithoutHW},
        {"blob shorter than its record", [](Blob&) {}, (int64_t)sizeof(BinRecord) - 1},
        {"more loaded than the blob holds", [](Blob& b) { b.resize(b.size() + 8); }, size + 8},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        Blob blob = good;
        c.damage(blob);
        DebugOutputCapture output;
        // The blob's full size stays the original one in each row; the number loaded is what
        // varies, and 0 in the table stands for all of it.
        EXPECT_FALSE(DefBinReadFixup(blob.data(), gpBinRecordDefMap, c.loaded ? c.loaded : size, size));
        EXPECT_NE(output.Text(), "");
    }
}

// A font of one layer of two glyphs, as the font maker writes it; freed by DefinitionDelete.
Font* NewFont()
{
    // The first glyph stays zeroed and the second gets an offset, so the glyph array holds plain
    // numbers and no pointers.
    Font* pFont = (Font*)DefinitionNew(gpFontDefMap);
    pFont->layerCount = 1;
    pFont->pLayers = NewArray<DefFontLayer>(1);
    pFont->pLayers[0].glyphCount = 2;
    pFont->pLayers[0].pGlyphs = NewArray<DefFontGlyph>(2);
    pFont->pLayers[0].pGlyphs[1].nOffsetY = -3.0f;
    return pFont;
}

// A float that is not finite has no text: the text written from such a definition would read back
// as another. Wherever it lies (a float, a vector's or a rectangle's component, a colour or a float
// of an attribute map, an element of an array that holds nothing else to relocate, such as a font's
// glyphs), the blob is refused with a message naming the field and the value, as a text definition
// holding "nan" is.
TEST_F(DefBinTest, NonFiniteFloatsAreRefusedNamingTheFieldAndTheValue)
{
    const Blob record = FilledBlob();
    const uint64_t pairsAt = ReadSlot(record, offsetof(BinRecord, mLight) + offsetof(AttribMap, tagValues));
    const size_t colorPair = pairsAt + sizeof(AttribTagValuePair);
    const uint64_t colorAt = ReadSlot(record, colorPair + offsetof(AttribTagValuePair, value));
    // A float lies in the pair's value slot itself, while the colour's slot holds an offset to its
    // bytes. So this is a place in the third pair and colorAt the result of a read.
    const size_t rangeAt = colorPair + sizeof(AttribTagValuePair) + offsetof(AttribTagValuePair, value);
    const uint64_t pointsAt = ReadSlot(record, offsetof(BinRecord, pPoints));
    const ParamRange firstKey = {1.0f, 2.0f, 0.0f, 6};
    const size_t firstKeyAt = (size_t)(std::search(record.begin(), record.end(), (const uint8_t*)&firstKey,
                                                   (const uint8_t*)(&firstKey + 1)) - record.begin());
    ASSERT_LT(firstKeyAt, record.size());
    Font* pFont = NewFont();
    const Blob font = Serialize(pFont, gpFontDefMap);
    // The blob is independent of the font, so the font can go before the cases run.
    DefinitionDelete(pFont, gpFontDefMap);
    // Two steps: the font's slot gives the offset of its layers, and the slot in the first layer
    // gives the offset of its glyphs.
    const uint64_t glyphsAt = ReadSlot(font, ReadSlot(font, offsetof(Font, pLayers)) + offsetof(DefFontLayer, pGlyphs));
    struct Case
    {
        const char* label;
        const Blob& blob;
        const DefMap* pDefMap;
        size_t at;
        // Written as a bit pattern so that the exact value arrives. 0x7F800000 is infinity; any
        // other fraction bits under a full exponent make a nan, and the top bit is the sign, which
        // the message shows too.
        uint32_t bits;
        const char* said;                    // the field and the value
    };
    const Case cases[] = {
        {"a float holding nan", record, gpBinRecordDefMap, offsetof(BinRecord, mFloat), 0x7FC00000,
         "'mFloat' holds nan"},
        {"a float of all ones", record, gpBinRecordDefMap, offsetof(BinRecord, mFloat), 0xFFFFFFFF,
         "'mFloat' holds -nan"},
        {"a vector's component", record, gpBinRecordDefMap, offsetof(BinRecord, mVec) + offsetof(Vec3, y), 0x7F800000,
         "'mVec.y' holds inf"},
        {"a rectangle's component", record, gpBinRecordDefMap, offsetof(BinRecord, mRect) + offsetof(RectF, x1),
         0xFF800000, "'mRect.x1' holds -inf"},
        {"a colour in an attribute map", record, gpBinRecordDefMap, colorAt + offsetof(ColorRgba, g), 0x7FC00001,
         "'Color.g' holds nan"},
        {"a float in an attribute map", record, gpBinRecordDefMap, rangeAt, 0x7F800000, "'Range' holds inf"},
        {"a key of a track in an attribute map", record, gpBinRecordDefMap, firstKeyAt + offsetof(ParamRange, max),
         0xFFC00000, "'max' holds -nan"},
        {"a vector in an array", record, gpBinRecordDefMap, pointsAt + sizeof(Vec2) + offsetof(Vec2, x), 0xFF800000,
         "'pPoints.x' holds -inf"},
        {"a font glyph's offset", font, gpFontDefMap,
         glyphsAt + sizeof(DefFontGlyph) + offsetof(DefFontGlyph, nOffsetY), 0xFFFFFFFF, "'nOffsetY' holds -nan"},
        {"a font glyph's rectangle", font, gpFontDefMap, glyphsAt + offsetof(DefFontGlyph, rectGlyph), 0x7F800000,
         "'rectGlyph.x0' holds inf"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        Blob blob = c.blob;
        // The undamaged blob must pass first, so that the refusal below can be due to the changed
        // float alone. Relocating has altered the bytes, hence the fresh copy after it.
        EXPECT_TRUE(DefBinReadFixup(blob.data(), c.pDefMap, (int64_t)blob.size(), (int64_t)blob.size()));
        blob = c.blob;
        DefSlotWrite<uint32_t>(blob.data() + c.at, c.bits);
        DebugOutputCapture output;
        EXPECT_FALSE(DefBinReadFixup(blob.data(), c.pDefMap, (int64_t)blob.size(), (int64_t)blob.size()));
        // The name has the path through embedded structures, as in 'mVec.y', and the attribute's
        // name for a value in a map. An array element is named without its index.
        EXPECT_NE(output.Text().find(std::string(c.said) + ", which is not a finite number"), std::string::npos)
            << output.Text();
    }
}

// The largest finite floats and the smallest are values like any other.
TEST_F(DefBinTest, FiniteFloatsAtTheirLimitsRelocate)
{
    const Blob good = FilledBlob();
    // In order: the largest float, its negative, the smallest above zero and negative zero.
    // 0x7F7FFFFF is one step below infinity, so a check that is off by one would refuse it.
    const uint32_t limits[] = {0x7F7FFFFF, 0xFF7FFFFF, 0x00000001, 0x80000000};
    for (uint32_t bits : limits)
    {
        SCOPED_TRACE(bits);
        Blob blob = good;
        DefSlotWrite<uint32_t>(blob.data() + offsetof(BinRecord, mFloat), bits);
        EXPECT_TRUE(DefBinReadFixup(blob.data(), gpBinRecordDefMap, (int64_t)blob.size(), (int64_t)blob.size()));
    }
}

// A tag value needs the attribute table of its map.
TEST_F(DefBinTest, TagValueWithoutItsMapFails)
{
    AttribTagValuePair pair = {};
    pair.tag = LIGHT_ATTRIB_RANGE;
    pair.value.f = 1.0f;
    // The blob is one bare pair, taken as the whole definition. How its value is to be read
    // depends on the tag's type, which is found in the table of the map around it, and here there
    // is no map.
    Blob blob((const uint8_t*)&pair, (const uint8_t*)&pair + sizeof(pair));
    DebugOutputCapture output;
    EXPECT_FALSE(DefBinReadFixup(blob.data(), gpAttribTagValuePairDefMap, (int64_t)blob.size(), (int64_t)blob.size()));
}

} // namespace
