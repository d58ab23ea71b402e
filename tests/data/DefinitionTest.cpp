/*
 * Checks the life of a definition that is described by a table of fields: filling it with
 * defaults, deep copying, hashing names, visiting its asset handles and freeing. TestRecord has a
 * field of nearly every kind and WalkRecord has handles in every kind of container; their tables
 * are registered before main so that fields can refer to element types by name. Much rests on who
 * owns a text: a new definition shares static defaults, while a copy owns all its texts, so the
 * tests compare pointers as well as contents. The fixture installs a resolver that gives one
 * handle for any asset path and records the calls.
 */
#include "data/Definition.h"

#include "DataFixture.h"
#include "core/XCrc.h"
#include "core/XMemory.h"
#include "data/AttribMap.h"
#include "data/FlanimSchema.h"
#include "data/ParticleSchema.h"
#include "data/FontSchema.h"
#include "data/SoundSchema.h"
#include "data/TextureSchema.h"
#include "math/Vector.h"
#include "support/AssertCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

// Small, but it holds a text, so a shallow copy of an embedded, array or sub-definition element
// shows up as a shared pointer.
struct TestInner
{
    int32_t mNumber;
    const char* mText;
};

// The fields come in pairs where a kind has two cases: an asset with and without a default path, a
// struct with and without a default block, a sub-definition with and without one.
struct TestRecord
{
    int32_t mInt;
    int16_t mShort;
    uint8_t mByte;
    bool mFlag;
    float mFloat;
    uint64_t mTime;
    const char* mText;
    XAsset* mAsset;
    XAsset* mNoAsset;
    Vec2 mPlain;
    TestInner mInner;
    TestInner* pItems;
    // Belongs to pItems and has no entry of its own in the table. A count of zero goes with a null
    // pointer.
    int32_t mItemCount;
    const char* mNames[2];
    TestInner* pSub;
    TestInner* pNoSub;
    const char* mBone;
    // Derived from mBone and must follow it whenever the name changes.
    uint32_t mBoneHash;
};

// Named constants, because the tests compare addresses to tell a shared default from a copy with
// the same letters.
const char* const TEXT_DEFAULT = "text default";
const char* const NAME_DEFAULT = "name default";
// Differs from the defaults in the field table of TestInner, which are 3 and an empty text. A 7 in
// a new record therefore shows that the block given by the outer field wins.
const TestInner INNER_DEFAULT = {7, "inner default"};
const TestInner SUB_DEFAULT = {9, "sub default"};

DefField sTestInnerFields[] = {
    DEF_INT(TestInner, mNumber, 3),
    DEF_STRING(TestInner, mText, ""),
};
DefMap sTestInnerDefMap = DefMapMake("TestInner", sizeof(TestInner), sTestInnerFields);
DefMap* gpTestInnerDefMap = RegisterDefMapBeforeMain(&sTestInnerDefMap);

// The defaults for mShort and mByte are too wide on purpose: 0x12345 keeps 0x2345 and 0x1FF keeps
// 0xFF. The entry for mNames is spelled out to give its elements a default text; its sizes, 16
// bytes for two elements of 8, assume 64-bit pointers and must change with the length of the
// array.
DefField sTestRecordFields[] = {
    DEF_INT(TestRecord, mInt, -5),
    DEF_SHORT(TestRecord, mShort, 0x12345),
    DEF_UINT8(TestRecord, mByte, 0x1FF),
    DEF_BOOL(TestRecord, mFlag, true),
    DEF_FLOAT(TestRecord, mFloat, 2.5f),
    DEF_UINT64(TestRecord, mTime),
    DEF_STRING(TestRecord, mText, TEXT_DEFAULT),
    DEF_ASSET(TestRecord, mAsset, 3, "sys/test.texture"),
    DEF_ASSET(TestRecord, mNoAsset, 3, ""),
    DEF_STRUCT(TestRecord, mPlain, Vec2, nullptr),
    DEF_STRUCT(TestRecord, mInner, TestInner, &INNER_DEFAULT),
    DEF_ARRAY(TestRecord, pItems, mItemCount, "TestInner"),
    DefField{.offset = (int32_t)offsetof(TestRecord, mNames), .fieldName = "mNames", .typeName = "fixedarray",
             .subTypeName = "string", .itemInfo = {.count = 2}, .defaultValue = {.pText = NAME_DEFAULT},
             .fieldSize = 16, .elementSize = 8},
    DEF_SUBDEF(TestRecord, pSub, "TestInner", &SUB_DEFAULT),
    DEF_SUBDEF(TestRecord, pNoSub, "TestInner", nullptr),
    DEF_HASHED_NAME(TestRecord, mBone, mBoneHash, "Bone"),
};
DefMap sTestRecordDefMap = DefMapMake("TestRecord", sizeof(TestRecord), sTestRecordFields);
// Runs during static initialization, so the type is known by name before the first test starts.
DefMap* gpTestRecordDefMap = RegisterDefMapBeforeMain(&sTestRecordDefMap);

// Handles in every place a definition can hold one, beside values that hold none.
struct WalkItem
{
    XAsset* mAsset;
    Vec3 mPlace;
};

// The field that may not be looked through is pBytes: it is flagged as a hardware buffer, and its
// pointer need not be an address that can be read.
struct WalkRecord
{
    XAsset* mDirect;
    WalkItem* pItems;
    int32_t mItemCount;
    XAsset* mFixed[2];
    WalkItem* pSub;
    AttribMap mParams;
    int32_t* pNumbers;
    int32_t mNumberCount;
    uint8_t* pBytes;
    int32_t mByteCount;
};

DefField sWalkItemFields[] = {
    DEF_ASSET(WalkItem, mAsset, 3, ""),
    DEF_STRUCT(WalkItem, mPlace, Vec3, nullptr),
};
DefMap sWalkItemDefMap = DefMapMake("WalkItem", sizeof(WalkItem), sWalkItemFields);
DefMap* gpWalkItemDefMap = RegisterDefMapBeforeMain(&sWalkItemDefMap);

// The order of these entries is the order in which handles are visited, so moving one changes the
// list that the visiting test expects.
DefField sWalkRecordFields[] = {
    DEF_ASSET(WalkRecord, mDirect, 3, ""),
    DEF_ARRAY(WalkRecord, pItems, mItemCount, "WalkItem"),
    DEF_FIXED_ARRAY(WalkRecord, mFixed, "AssetPtr"),
    DEF_SUBDEF(WalkRecord, pSub, "WalkItem", nullptr),
    DEF_ATTRIB_MAP(WalkRecord, mParams, &gParticleAttribTable),
    DEF_ARRAY(WalkRecord, pNumbers, mNumberCount, "int"),
    DefFlags(DEF_ARRAY(WalkRecord, pBytes, mByteCount, "uint8"), DEF_FLAG_HW_BUFFER),
};
DefMap sWalkRecordDefMap = DefMapMake("WalkRecord", sizeof(WalkRecord), sWalkRecordFields);
DefMap* gpWalkRecordDefMap = RegisterDefMapBeforeMain(&sWalkRecordDefMap);

// The context is the vector of the test. Repeated handles are added again, so the list shows both
// order and number of visits.
void NoteVisit(XAsset* pAsset, void* pContext)
{
    ((std::vector<XAsset*>*)pContext)->push_back(pAsset);
}

// Stands in for the asset catalog: every default path gets the same handle, and the calls are kept.
char sFakeAsset;
// Lives as long as the program, so SetUp has to empty it before each test.
std::vector<std::pair<std::string, int>> sResolved;

// The handle is the address of a single byte. It serves for comparing and must not be read as an
// asset.
XAsset* FakeResolver(const char* path, int32_t assetType)
{
    sResolved.emplace_back(path, assetType);
    return (XAsset*)&sFakeAsset;
}

class DefinitionTest : public DataFixture
{
protected:
    // The resolver is global and one test sets it to null, so it is installed again for each test.
    void SetUp() override
    {
        DataFixture::SetUp();
        sResolved.clear();
        DefinitionSetAssetResolver(FakeResolver);
    }

    // A record whose every owning slot owns something.
    TestRecord* NewFilledRecord()
    {
        TestRecord* pRecord = (TestRecord*)DefinitionNew(gpTestRecordDefMap);
        // The slot held the shared static default, so replacing it loses nothing that would have
        // to be freed.
        DefDeepCopyString(&pRecord->mText, "owned text");
        pRecord->mItemCount = 2;
        // XMalloc'd memory has no defined contents, so the loop sets both fields of each element.
        // The array and its texts then belong to the record and go with it in DefinitionDelete.
        pRecord->pItems = (TestInner*)XMalloc(2 * sizeof(TestInner));
        for (int i = 0; i < 2; i++)
        {
            pRecord->pItems[i].mNumber = i;
            DefDeepCopyString(&pRecord->pItems[i].mText, i == 0 ? "first" : "second");
        }
        // Element 0 keeps the shared default, so the same array holds one owned and one shared
        // text, and freeing must tell them apart.
        DefDeepCopyString(&pRecord->mNames[1], "second name");
        return pRecord;
    }
};

TEST_F(DefinitionTest, NewDefinitionTakesEachKindOfDefault)
{
    TestRecord* pRecord = (TestRecord*)DefinitionNew(gpTestRecordDefMap);
    EXPECT_EQ(pRecord->mInt, -5);
    EXPECT_EQ(pRecord->mShort, 0x2345) << "the low 16 bits";
    EXPECT_EQ(pRecord->mByte, 0xFF) << "the low 8 bits";
    EXPECT_TRUE(pRecord->mFlag);
    EXPECT_EQ(pRecord->mFloat, 2.5f);
    EXPECT_EQ(pRecord->mTime, 0u);
    // EXPECT_EQ on a char pointer compares addresses. Where only the letters matter the test uses
    // EXPECT_STREQ.
    EXPECT_EQ(pRecord->mText, TEXT_DEFAULT) << "strings share the static default";
    EXPECT_EQ(pRecord->mAsset, (XAsset*)&sFakeAsset);
    EXPECT_EQ(pRecord->mNoAsset, nullptr) << "an empty default path gives no asset";
    // One call for two asset fields: the empty path is settled without asking the resolver.
    ASSERT_EQ(sResolved.size(), 1u);
    EXPECT_EQ(sResolved[0], std::make_pair(std::string("sys/test.texture"), 3));
    EXPECT_EQ(pRecord->mPlain.x, 0.0f);
    EXPECT_EQ(pRecord->mInner.mNumber, 7) << "a default block is copied";
    EXPECT_STREQ(pRecord->mInner.mText, "inner default");
    EXPECT_NE(pRecord->mInner.mText, INNER_DEFAULT.mText) << "and its text owned";
    EXPECT_EQ(pRecord->pItems, nullptr);
    EXPECT_EQ(pRecord->mItemCount, 0);
    EXPECT_EQ(pRecord->mNames[0], NAME_DEFAULT) << "string elements share the array field's default";
    EXPECT_EQ(pRecord->mNames[1], NAME_DEFAULT);
    ASSERT_NE(pRecord->pSub, nullptr);
    EXPECT_NE(pRecord->pSub, &SUB_DEFAULT) << "a sub-definition default is duplicated";
    EXPECT_EQ(pRecord->pSub->mNumber, 9);
    EXPECT_STREQ(pRecord->pSub->mText, "sub default");
    EXPECT_EQ(pRecord->pNoSub, nullptr);
    EXPECT_STREQ(pRecord->mBone, "Bone");
    // The hash is taken from the lower-case name, so "Bone" and "bone" give the same value.
    EXPECT_EQ(pRecord->mBoneHash, strcrc32("bone"));
    DefinitionDelete(pRecord, gpTestRecordDefMap);
}

TEST_F(DefinitionTest, AssetDefaultsNeedTheCatalog)
{
    // A map with the asset field alone, so no other field can fail first. It is not registered,
    // and its fields are initialized by hand before use.
    DefField assetOnly[] = {DEF_ASSET(TestRecord, mAsset, 3, "sys/test.texture")};
    DefMap assetOnlyDefMap = DefMapMake("AssetOnly", sizeof(TestRecord), assetOnly);
    DefTypeInitializeFields(&assetOnlyDefMap);
    TestRecord record;
    // Stays null until the next SetUp, so nothing later in this test may need an asset default.
    DefinitionSetAssetResolver(nullptr);
    EXPECT_XASSERT(DefinitionFillBlockWithDefaults(&record, &assetOnlyDefMap), "gDefAssetResolver");
}

TEST_F(DefinitionTest, DeepCopyOwnsEverythingItsSourceOwns)
{
    TestRecord* pSource = NewFilledRecord();
    // The copy is checked while the source is alive, since equal addresses are the sign of
    // sharing. That covers a plain text, an embedded struct, array elements, a fixed array, a
    // sub-definition and a hashed name.
    TestRecord* pCopy = (TestRecord*)DefinitionDuplicate(pSource, gpTestRecordDefMap);

    EXPECT_STREQ(pCopy->mText, "owned text");
    EXPECT_NE(pCopy->mText, pSource->mText);
    EXPECT_NE(pCopy->mInner.mText, pSource->mInner.mText);
    ASSERT_NE(pCopy->pItems, pSource->pItems);
    EXPECT_STREQ(pCopy->pItems[1].mText, "second");
    EXPECT_NE(pCopy->pItems[1].mText, pSource->pItems[1].mText);
    EXPECT_NE(pCopy->mNames[0], NAME_DEFAULT) << "a copy owns even texts that were defaults";
    EXPECT_STREQ(pCopy->mNames[1], "second name");
    EXPECT_NE(pCopy->pSub, pSource->pSub);
    EXPECT_NE(pCopy->mBone, pSource->mBone);
    EXPECT_EQ(pCopy->mBoneHash, pSource->mBoneHash);
    EXPECT_EQ(pCopy->mAsset, pSource->mAsset) << "asset handles are shared";

    // Freeing the source first leaves the copy whole.
    DefinitionDelete(pSource, gpTestRecordDefMap);
    // These texts would be freed memory by now if the copy had shared them.
    EXPECT_STREQ(pCopy->pItems[0].mText, "first");
    EXPECT_STREQ(pCopy->pSub->mText, "sub default");
    DefinitionDelete(pCopy, gpTestRecordDefMap);
}

TEST_F(DefinitionTest, EmptyArraysCopyAsNull)
{
    // A new Sound has no permutations and no import data; the copy must have null there too, not a
    // block of zero bytes.
    Sound* pSound = (Sound*)DefinitionNew(gpSoundDefMap);
    Sound* pCopy = (Sound*)DefinitionDuplicate(pSound, gpSoundDefMap);
    EXPECT_EQ(pCopy->permutation, nullptr);
    EXPECT_EQ(pCopy->permutationCount, 0);
    EXPECT_EQ(pCopy->pSoundImportData, nullptr);
    DefinitionDelete(pSound, gpSoundDefMap);
    DefinitionDelete(pCopy, gpSoundDefMap);
}

TEST_F(DefinitionTest, FreeingChecksWhatItIsGiven)
{
    EXPECT_XASSERT(DefinitionDeleteString(nullptr, ""), "pString");
    // The slot to fill is valid; it is the missing source text that is refused.
    const char* pSlot = nullptr;
    EXPECT_XASSERT(DefDeepCopyString(&pSlot, nullptr), "pExistingString");

    DefField itemsOnly[] = {DEF_ARRAY(TestRecord, pItems, mItemCount, "TestInner")};
    DefMap itemsOnlyDefMap = DefMapMake("ItemsOnly", sizeof(TestRecord), itemsOnly);
    DefTypeInitializeFields(&itemsOnlyDefMap);
    TestRecord record = {};
    // The count is still 0, which breaks the rule that an empty array has a null pointer. The
    // address only has to be non-null.
    record.pItems = (TestInner*)&record;   // a pointer without elements
    EXPECT_XASSERT(DefinitionDeleteBlockContents(&record, &itemsOnlyDefMap, nullptr), "pArrayStart == NULL");
}

TEST_F(DefinitionTest, HashedNamesKeepTheirHash)
{
    TestRecord* pRecord = (TestRecord*)DefinitionNew(gpTestRecordDefMap);
    // The name set by DefinitionNew is released before the slot is given a new one. The default is
    // passed along with it, as for any text that may still be the shared one.
    DefinitionDeleteString(pRecord->mBone, "Bone");
    DefinitionSetHashedName(&pRecord->mBone, &pRecord->mBoneHash, "Spine\\Neck");
    // Besides lower-casing, hashing turns backslashes into slashes, so both spellings of a path
    // give one hash.
    EXPECT_EQ(pRecord->mBoneHash, strcrc32("spine/neck"));
    // Cleared so that the next call has to work the hash out again from the stored name.
    pRecord->mBoneHash = 0;
    DefinitionSetHashFromName(pRecord, DefFindField(gpTestRecordDefMap, (int32_t)offsetof(TestRecord, mBone)));
    EXPECT_EQ(pRecord->mBoneHash, strcrc32("spine/neck"));
    DefinitionDelete(pRecord, gpTestRecordDefMap);
}

TEST_F(DefinitionTest, NestedFixedArraysTakeTheirElementsDefaults)
{
    DefFlanimTransform* pTransform = (DefFlanimTransform*)DefinitionNew(gpDefFlanimTransformDefMap);
    // Two levels deep: the vertices are elements of a fixed array, and each has fields with
    // defaults of their own.
    for (const DefFlanimVertex& vertex : pTransform->mVertex)
        EXPECT_TRUE(vertex.mPoint == Vec2Make(0.0f, 0.0f) && vertex.mUV == Vec2Make(0.0f, 0.0f));
    // Compared as raw bytes against the shared default block, so all color components are covered
    // at once.
    EXPECT_EQ(memcmp(&pTransform->mSpriteColor, &gSpriteColorDefault, sizeof(SpriteColor)), 0);
    EXPECT_EQ(pTransform->mSpriteColor.mColorAdditive.a, 0);
    EXPECT_EQ(pTransform->mImage, nullptr);
    DefinitionDelete(pTransform, gpDefFlanimTransformDefMap);
}

// Run-time bytes (a font's glyph lookup, a texture's device buffer) are the owning module's:
// a duplicate that shared them would release them a second time.
TEST_F(DefinitionTest, DuplicateStartsWithRunTimeBytesZeroed)
{
    Font* pFont = (Font*)DefinitionNew(gpFontDefMap);
    EXPECT_EQ(pFont->glyphMap, nullptr);
    // Any non-null address will do. It is still set when the font is deleted below, so deleting a
    // definition must leave such a pointer alone.
    pFont->glyphMap = (XMap<int, int>*)pFont;
    memset(pFont->asciiGlyphs, 0x7F, sizeof(pFont->asciiGlyphs));
    pFont->fontHeight = 12;
    Font* pFontCopy = (Font*)DefinitionDuplicate(pFont, gpFontDefMap);
    EXPECT_EQ(pFontCopy->fontHeight, 12);
    EXPECT_EQ(pFontCopy->glyphMap, nullptr);
    EXPECT_EQ(pFontCopy->asciiGlyphs[0], 0);
    // Index 0 alone could be zero by chance of a partial clear; a high index shows that the
    // clearing reaches further.
    EXPECT_EQ(pFontCopy->asciiGlyphs[127], 0);
    DefinitionDelete(pFont, gpFontDefMap);
    DefinitionDelete(pFontCopy, gpFontDefMap);

    Texture* pTexture = (Texture*)DefinitionNew(gpTextureDefMap);
    pTexture->textureBuffer = 42;
    // Points at the texture itself, so freeing it along with the definition would release the same
    // block twice.
    pTexture->rgbaBits = pTexture;
    Texture* pTextureCopy = (Texture*)DefinitionDuplicate(pTexture, gpTextureDefMap);
    EXPECT_EQ(pTextureCopy->textureBuffer, 0);
    EXPECT_EQ(pTextureCopy->rgbaBits, nullptr);
    DefinitionDelete(pTexture, gpTextureDefMap);
    DefinitionDelete(pTextureCopy, gpTextureDefMap);
}

// Bytes that no field covers but that are data (a layer's atlas key, a texture's mip count)
// travel with the copy.
TEST_F(DefinitionTest, DuplicateKeepsUnlistedDataBytes)
{
    DefTextureImportData* pData = (DefTextureImportData*)DefinitionNew(gpDefTextureImportDataDefMap);
    // The values are non-zero so that a copy which cleared these bytes, as it does for run-time
    // bytes, would be noticed.
    pData->mipLevelCount = 5;
    pData->textureStorageEncoding = 8;
    DefTextureImportData* pCopy = (DefTextureImportData*)DefinitionDuplicate(pData, gpDefTextureImportDataDefMap);
    EXPECT_EQ(pCopy->mipLevelCount, 5);
    EXPECT_EQ(pCopy->textureStorageEncoding, 8);
    DefinitionDelete(pData, gpDefTextureImportDataDefMap);
    DefinitionDelete(pCopy, gpDefTextureImportDataDefMap);
}

// Every handle the definition holds is met once per place, in field order, wherever it is held:
// in a field, array elements, a fixed array, a sub-block and an attribute map, also beside
// attribute values that are blocks. Arrays of plain numbers are not looked through: a pack's
// hardware array holds a file offset, never an address, and walking it would fault.
TEST_F(DefinitionTest, VisitingAssetsMeetsEveryHandleWhereverItIsHeld)
{
    // Five bytes give five distinct addresses. The visit passes handles on without reading through
    // them, so nothing more is needed behind them.
    char handles[5];
    XAsset* const pHandle[5] = {(XAsset*)&handles[0], (XAsset*)&handles[1], (XAsset*)&handles[2], (XAsset*)&handles[3],
                                (XAsset*)&handles[4]};
    WalkRecord* pRecord = (WalkRecord*)DefinitionNew(gpWalkRecordDefMap);
    pRecord->mDirect = pHandle[0];
    pRecord->mItemCount = 3;
    // Zeroed, so element 1 keeps a null handle. The expected list has no entry for it: the three
    // items give handles 1 and 0 only.
    pRecord->pItems = (WalkItem*)XMallocZero(3 * (int)sizeof(WalkItem));
    pRecord->pItems[0].mAsset = pHandle[1];
    // The same handle as mDirect. It must be met twice, since visits go by place and not by
    // distinct handle.
    pRecord->pItems[2].mAsset = pHandle[0];
    // Slot 0 stays null and is passed over.
    pRecord->mFixed[1] = pHandle[2];
    pRecord->pSub = (WalkItem*)XMallocZero((int)sizeof(WalkItem));
    pRecord->pSub->mAsset = pHandle[3];
    AttribMapSetString(&gParticleAttribTable, &pRecord->mParams, PARTICLE_ATTRIB_NAME, "sparks");
    // A null block and the name text above stand beside the image handle, so the walk through the
    // map has to pick out the asset by its attribute type.
    AttribMapSetDef(&gParticleAttribTable, &pRecord->mParams, PARTICLE_ATTRIB_IMAGE_ROWS, nullptr);
    AttribMapSetAssetPtr(&gParticleAttribTable, &pRecord->mParams, PARTICLE_ATTRIB_IMAGE, pHandle[4]);
    pRecord->mNumberCount = 2;
    pRecord->pNumbers = (int32_t*)XMallocZero(2 * (int)sizeof(int32_t));
    pRecord->mByteCount = 1 << 20;
    // An address that can't be read, with a count of about a million. Looking into the array would
    // crash the test.
    pRecord->pBytes = (uint8_t*)(uintptr_t)0x40;

    std::vector<XAsset*> visited;
    DefinitionVisitAssets(pRecord, gpWalkRecordDefMap, NoteVisit, &visited);
    EXPECT_EQ(visited, (std::vector<XAsset*>{pHandle[0], pHandle[1], pHandle[0], pHandle[2], pHandle[3], pHandle[4]}));

    // Put back to an empty array before deleting, because the address did not come from the
    // allocator. Pointer and count are reset together to keep the rule that one is null when the
    // other is zero.
    pRecord->pBytes = nullptr;
    pRecord->mByteCount = 0;
    DefinitionDelete(pRecord, gpWalkRecordDefMap);
}

} // namespace
