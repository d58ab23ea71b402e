/*
 * Checks how XML text becomes a definition record: the text is read into a parse tree, and the
 * tree's items are matched to the schema's fields by name. ReadRecord does both steps for a
 * TextRecord and leaves the result in mpRecord, which the fixture deletes at the end. Around that
 * the tests look at defaults, arrays, repeated items, attribute maps, asset references and values
 * that do not convert. Messages are compared through a debug output capture, so a test sees both
 * the resulting record and what was said about it.
 */
#include "data/DefParseRead.h"

#include "TextDefFixture.h"
#include "core/XCrc.h"
#include "data/AssetSource.h"
#include "data/DefParse.h"
#include "data/DefParseWrite.h"
#include "data/DefValueType.h"
#include "data/DefXML.h"
#include "data/Definition.h"
#include "data/LightSchema.h"
#include "data/ParticleSchema.h"
#include "support/DebugOutputCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

class DefParseReadTest : public TextDefFixture
{
protected:
    // Deletes the record of the last read; tests that read more than once delete the earlier ones
    // themselves.
    void TearDown() override
    {
        if (mpRecord)
            DefinitionDelete(mpRecord, gpTextRecordDefMap);
        TextDefFixture::TearDown();
    }

    // Reads a record from the items of a TextRecord element.
    TextRecord* ReadRecord(const std::string& items)
    {
        std::string text = "<TextRecord>" + items + "</TextRecord>";
        DefParseTree* pParseTree = DefXMLReadParseTreeFromMemory(gpTextRecordDefMap, text.c_str());
        EXPECT_NE(pParseTree, nullptr) << text;
        mpRecord = (TextRecord*)DefinitionNewFromParseTree(pParseTree, gpTextRecordDefMap);
        // The tree goes before the record is used, so the record must hold its own copies of texts
        // and arrays.
        DefParseTreeDestroy(pParseTree);
        return mpRecord;
    }

    // Owned by the fixture. ReadRecord overwrites it without deleting what it held, so a test must
    // delete the old record first, and set this to null if no further read follows.
    TextRecord* mpRecord = nullptr;
};

TEST_F(DefParseReadTest, MissingItemsKeepTheirDefaultsAndNamesIgnoreCase)
{
    for (const char* text : {"<TestSettings><MuteMusic>1</MuteMusic></TestSettings>",
                             "<TestSettings><mutemusic>1</mutemusic></TestSettings>"})
    {
        SCOPED_TRACE(text);
        DefParseTree* pParseTree = DefXMLReadParseTreeFromMemory(gpTextSettingsDefMap, text);
        ASSERT_NE(pParseTree, nullptr);
        TextSettings* pSettings = (TextSettings*)DefinitionNewFromParseTree(pParseTree, gpTextSettingsDefMap);
        EXPECT_TRUE(pSettings->MuteMusic);
        EXPECT_FALSE(pSettings->MuteSound);
        // Building the record also ties the tree to the schema: the tree gets its map, and the
        // item gets the field it was matched to, here the first one.
        EXPECT_EQ(pParseTree->pDefMap, gpTextSettingsDefMap);
        EXPECT_EQ(pParseTree->itemList.GetHead()->pField, &gpTextSettingsDefMap->pFields[0]);
        DefinitionDelete(pSettings, gpTextSettingsDefMap);
        DefParseTreeDestroy(pParseTree);
    }
}

// Written and read back, every kind of field holds what it held: floats to the last bit, texts
// with markup characters, arrays in order, nested and inline records, attribute maps, assets.
TEST_F(DefParseReadTest, EveryFieldKindSurvivesAWriteAndARead)
{
    TextRecord* pWritten = NewFilledTextRecord();
    std::string path = ScratchPath("record.xml");
    ASSERT_TRUE(DefinitionSaveToXMLFile(pWritten, gpTextRecordDefMap, path.c_str()));
    // Opened only after the save, so that the empty text below speaks for the load alone.
    DebugOutputCapture capture;
    mpRecord = (TextRecord*)DefinitionLoadFromXMLFile(gpTextRecordDefMap, path.c_str());
    ASSERT_NE(mpRecord, nullptr);
    EXPECT_EQ(capture.Text(), "");

    // Both records are turned into trees and compared as text, which covers each field the tree
    // holds. A field lost in making the tree would be missing from both sides, so the checks below
    // look at the values themselves.
    DefParseTree* pBefore = DefParseTreeNewFromDefinition(pWritten, gpTextRecordDefMap);
    DefParseTree* pAfter = DefParseTreeNewFromDefinition(mpRecord, gpTextRecordDefMap);
    EXPECT_EQ(DescribeParseTree(pAfter), DescribeParseTree(pBefore));
    DefParseTreeDestroy(pBefore);
    DefParseTreeDestroy(pAfter);

    EXPECT_EQ(mpRecord->mFloat, 1.2345678f);
    EXPECT_EQ(mpRecord->mTime, 0x0123456789ABCDEFull);
    EXPECT_STREQ(mpRecord->mText, "a & b < c > \"d\"");
    EXPECT_EQ(mpRecord->mKind, TEXT_KIND_FIVE);
    EXPECT_EQ(mpRecord->mTag, LIGHT_ATTRIB_ATTENUATION);
    EXPECT_EQ(mpRecord->mAsset, TextAsset("res/ui/panel.texture"));
    // 16777216 is 2 to the 24th, the point up to which a float holds every whole number. The z
    // beside it is a negative zero, which compares equal to zero, so its sign bit has to be asked
    // for.
    EXPECT_EQ(mpRecord->mVec3.y, 16777216.0f);
    EXPECT_TRUE(std::signbit(mpRecord->mVec3.z));
    EXPECT_EQ(mpRecord->mVec8.v[7], 1.0f / 3.0f);
    EXPECT_EQ(mpRecord->mVec4I.x, INT32_MIN);
    EXPECT_EQ(mpRecord->mColorI.g, 128);
    EXPECT_EQ(mpRecord->mQuat.w, 1.0f);
    EXPECT_STREQ(mpRecord->mInner.mLabel, "inner one");
    EXPECT_EQ(mpRecord->mFlat.mNumber, 8);
    ASSERT_EQ(mpRecord->mItemCount, 3);
    // An empty text inside an array must keep its place, as must the null asset reference further
    // down; dropping either would shift the elements behind it.
    EXPECT_STREQ(mpRecord->pItems[1].mLabel, "");
    ASSERT_EQ(mpRecord->mAssetCount, 2);
    EXPECT_EQ(mpRecord->pAssets[0], TextAsset("res/sfx/hit.sound"));
    EXPECT_EQ(mpRecord->pAssets[1], nullptr);
    EXPECT_STREQ(mpRecord->mNames[1], "n1 & n2");
    EXPECT_EQ(mpRecord->mPair[1].mNumber, 12);
    ASSERT_NE(mpRecord->pSub, nullptr);
    EXPECT_EQ(mpRecord->pSub->mNumber, 9);
    // The hash is derived from the bone's name and has to be right after a read, although the text
    // gives only the name.
    EXPECT_EQ(mpRecord->mBoneHash, strcrc32("Spine"));
    EXPECT_EQ(mpRecord->mLight.tagValueCount, 3);
    EXPECT_EQ(AttribMapGetFloat(&gLightAttribTable, &mpRecord->mLight, LIGHT_ATTRIB_RANGE), 3.5f);
    EXPECT_EQ(mpRecord->mEmitter.tagValueCount, 4);
    EXPECT_STREQ(AttribMapGetString(&gParticleAttribTable, &mpRecord->mEmitter, PARTICLE_ATTRIB_NAME), "Sparks & co");
    const DefScalarTrack* pTrack = (const DefScalarTrack*)AttribMapGetDef(
        &gParticleAttribTable, &mpRecord->mEmitter, gpDefScalarTrackDefMap, PARTICLE_ATTRIB_PARTICLE_DURATION);
    ASSERT_EQ(pTrack->pCount, 2);
    EXPECT_EQ(pTrack->p[0].curve, 6) << "FastInOut, after a gap in the curve table";
    EXPECT_EQ(pTrack->p[1].t, 0.5f);
    EXPECT_TRUE(pTrack->playOnceAndHold);
    // Only the written record is deleted here; the one read back belongs to the fixture.
    DefinitionDelete(pWritten, gpTextRecordDefMap);
}

TEST_F(DefParseReadTest, FixedArraysTakeTheirItemsInOrderUpToTheirCount)
{
    // Items of other fields may stand between those of an array; each mNames item takes the next
    // slot. With c in the last one, d and e are dropped.
    ReadRecord("<mNames>a</mNames><mInt>1</mInt><mNames>b</mNames><mNames>c</mNames><mNames>d</mNames>"
               "<mNames>e</mNames><mPair><mNumber>4</mNumber></mPair>");
    EXPECT_STREQ(mpRecord->mNames[0], "a");
    EXPECT_STREQ(mpRecord->mNames[2], "c");
    EXPECT_EQ(mpRecord->mPair[0].mNumber, 4);
    // The first pair gave only a number, so its label is the default. The second pair had no item
    // and keeps both defaults.
    EXPECT_STREQ(mpRecord->mPair[0].mLabel, "inner");
    EXPECT_EQ(mpRecord->mPair[1].mNumber, 3);
    DefinitionDelete(mpRecord, gpTextRecordDefMap);

    ReadRecord("<mNames>a</mNames><mNames>b</mNames>");
    EXPECT_STREQ(mpRecord->mNames[1], "b");
    EXPECT_STREQ(mpRecord->mNames[2], "name") << "missing elements keep their default";
}

TEST_F(DefParseReadTest, VariableArraysTakeOneElementPerItemInDocumentOrder)
{
    // The four pNumbers items are spread among other fields but are gathered in the order they
    // stand. The x does not convert, yet it keeps its place as a 0, giving 1, 3, 0, 5.
    ReadRecord("<pNumbers>1</pNumbers><mInt>2</mInt><pItems><mNumber>10</mNumber></pItems><pNumbers>3</pNumbers>"
               "<pNumbers>x</pNumbers><pItems></pItems><pNumbers>5</pNumbers><pAssets>res/a.wav</pAssets>");
    ASSERT_EQ(mpRecord->mNumberCount, 4);
    EXPECT_EQ(std::vector<int32_t>(mpRecord->pNumbers, mpRecord->pNumbers + 4), (std::vector<int32_t>{1, 3, 0, 5}));
    ASSERT_EQ(mpRecord->mItemCount, 2);
    EXPECT_EQ(mpRecord->pItems[0].mNumber, 10);
    EXPECT_EQ(mpRecord->pItems[1].mNumber, 3) << "an element without items holds its defaults";
    ASSERT_EQ(mpRecord->mAssetCount, 1);
    // The .wav ending is replaced by the one of the field's asset type.
    EXPECT_EQ(mpRecord->pAssets[0], TextAsset("res/a.sound"));
}

// A later item replaces what an earlier one gave, releasing it (the leak check at the end sees it).
TEST_F(DefParseReadTest, ALaterItemReplacesAnEarlierOne)
{
    ReadRecord("<mText>one</mText><mText>two</mText>"
               "<pSub><mNumber>1</mNumber></pSub><pSub><mLabel>second</mLabel></pSub>"
               "<mBone>Arm</mBone><mBone>Leg</mBone>"
               "<mInner><mNumber>1</mNumber><mLabel>x</mLabel></mInner><mInner><mNumber>2</mNumber></mInner>"
               "<mLight><Range>2</Range></mLight><mLight><Type>Spot</Type></mLight>"
               "<mFloat>1</mFloat><mFloat>2</mFloat>");
    EXPECT_STREQ(mpRecord->mText, "two");
    ASSERT_NE(mpRecord->pSub, nullptr);
    // The second pSub names no number, so 3 is the default and not the 1 of the first: the later
    // element replaces the whole record and is not merged into it. The same goes for the label of
    // mInner and for the Range in mLight.
    EXPECT_EQ(mpRecord->pSub->mNumber, 3);
    EXPECT_STREQ(mpRecord->pSub->mLabel, "second");
    EXPECT_STREQ(mpRecord->mBone, "Leg");
    EXPECT_EQ(mpRecord->mBoneHash, strcrc32("Leg"));
    EXPECT_EQ(mpRecord->mInner.mNumber, 2);
    EXPECT_STREQ(mpRecord->mInner.mLabel, "inner");
    EXPECT_EQ(mpRecord->mLight.tagValueCount, 1);
    EXPECT_EQ(AttribMapGetInt(&gLightAttribTable, &mpRecord->mLight, LIGHT_ATTRIB_TYPE), 3);
    EXPECT_EQ(mpRecord->mFloat, 2.0f);
}

TEST_F(DefParseReadTest, InlineContentsStandAmongTheRecordsItems)
{
    // The inline fields have no element of their own. mNumber and mLabel go to mFlat while Scale
    // and Loops go to mEmitter, each found by its name alone.
    ReadRecord("<mNumber>4</mNumber><Scale><p><min>2</min></p></Scale><mLabel>flat</mLabel><Loops>1</Loops>");
    EXPECT_EQ(mpRecord->mFlat.mNumber, 4);
    EXPECT_STREQ(mpRecord->mFlat.mLabel, "flat");
    EXPECT_EQ(mpRecord->mEmitter.tagValueCount, 2);
    EXPECT_TRUE(AttribMapGetBool(&gParticleAttribTable, &mpRecord->mEmitter, PARTICLE_ATTRIB_LOOPS));
}

TEST_F(DefParseReadTest, AttributeItemsNameTagsAndALaterOneReplacesThePair)
{
    DebugOutputCapture capture;
    ReadRecord("<mLight><Range>2</Range><Glow>1</Glow><Facing>0 0 -1</Facing><range>4</range></mLight>");
    EXPECT_EQ(capture.Text(), "") << "items that name no tag are skipped quietly";
    // Unlike a repeated mLight element, a repeated tag inside one element replaces just its own
    // pair. The lower case range puts 4 in place of the 2 at index 0, Facing is kept, and Glow
    // adds nothing, which leaves two pairs.
    ASSERT_EQ(mpRecord->mLight.tagValueCount, 2);
    EXPECT_EQ(mpRecord->mLight.tagValues[0].tag, LIGHT_ATTRIB_RANGE);
    EXPECT_EQ(mpRecord->mLight.tagValues[0].value.f, 4.0f);
    const Vec3* pFacing =
        (const Vec3*)AttribMapGetDef(&gLightAttribTable, &mpRecord->mLight, gpVec3DefMap, LIGHT_ATTRIB_FACING);
    EXPECT_EQ(pFacing->z, -1.0f);
}

TEST_F(DefParseReadTest, UnknownItemsAreSkippedQuietly)
{
    DebugOutputCapture capture;
    // The mInt inside the unknown element is skipped with it and must not reach the outer field,
    // which would then hold 9.
    ReadRecord("<mUnknown>1</mUnknown><mInt>7</mInt><nested><mInt>9</mInt></nested>");
    EXPECT_EQ(mpRecord->mInt, 7);
    EXPECT_EQ(capture.Text(), "");
}

// A value that does not convert is named with its field and leaves the default; the rest of the
// record is still read.
TEST_F(DefParseReadTest, ValuesThatDoNotConvertKeepTheirDefault)
{
    // The table covers text that is no number, numbers out of range and names that are not in a
    // list. 4294967296 is 2 to the 32nd and does not fit an int32; 300 does not fit a colour byte.
    // Enum fields take names and not numbers, so 5 is refused, and infinities and nan are refused
    // for floats.
    struct Case
    {
        const char* mItems;
        const char* mMessage;
    } cases[] = {
        {"<mInt>abc</mInt>", "DefParse: failed to read 'mInt': abc\n"},
        {"<mInt>4294967296</mInt>", "DefParse: failed to read 'mInt': 4294967296\n"},
        {"<mColorI>1 2 3 300</mColorI>", "DefParse: failed to read 'mColorI': 1 2 3 300\n"},
        {"<mAsset>../x.png</mAsset>", "DefParse: failed to read 'mAsset': ../x.png\n"},
        {"<mKind>Six</mKind>", "DefParse: failed to read 'mKind': Six\n"},
        {"<mKind>5</mKind>", "DefParse: failed to read 'mKind': 5\n"},
        {"<mTag>2</mTag>", "DefParse: failed to read 'mTag': 2\n"},
        {"<pNumbers>1.5</pNumbers>", "DefParse: failed to read 'pNumbers': 1.5\n"},
        {"<mLight><Range>far</Range></mLight>", "DefParse: failed to read 'Range': far\n"},
        {"<mLight><Type>2</Type></mLight>", "DefParse: failed to read 'Type': 2\n"},
        {"<mLight><Range>inf</Range></mLight>", "DefParse: failed to read 'Range': inf\n"},
        {"<mFloat>nan</mFloat>", "DefParse: failed to read 'mFloat': nan\n"},
        {"<mVec3>1 -infinity 0</mVec3>", "DefParse: failed to read 'mVec3': 1 -infinity 0\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mItems);
        DebugOutputCapture capture;
        // The mShort item comes after the bad one and shows that reading went on.
        ReadRecord(std::string(c.mItems) + "<mShort>3</mShort>");
        EXPECT_EQ(capture.Text(), c.mMessage);
        // Each case checks all the defaults, so a bad value must not spill into another field. For
        // the colour, r stays 255 and not 1: one bad component refuses the whole value.
        EXPECT_EQ(mpRecord->mInt, -5);
        EXPECT_EQ(mpRecord->mColorI.r, 255);
        EXPECT_EQ(mpRecord->mAsset, nullptr);
        EXPECT_EQ(mpRecord->mKind, TEXT_KIND_ONE);
        EXPECT_EQ(mpRecord->mTag, 0);
        EXPECT_EQ(mpRecord->mFloat, 2.5f);
        EXPECT_EQ(mpRecord->mVec3.y, 0.0f);
        EXPECT_EQ(mpRecord->mLight.tagValueCount, 0);
        EXPECT_EQ(mpRecord->mShort, 3);
        DefinitionDelete(mpRecord, gpTextRecordDefMap);
        // Cleared so that TearDown does not delete the last record a second time.
        mpRecord = nullptr;
    }
}

// Read from a file, each value that does not convert is named with the file and the line of its
// own element, wherever it stands; read strictly, it makes the file one that does not read, else
// the record is still built.
TEST_F(DefParseReadTest, AFileHoldingAValueThatDoesNotConvertDoesNotRead)
{
    struct Case
    {
        const char* mItems;                  // from the file's second line on
        const char* mMessage;                // after "<path>"
    } cases[] = {
        {"<mInt>abc</mInt>", "(2): DefParse: failed to read 'mInt': abc\n"},
        {"<mShort>3</mShort>\n<mKind>Six</mKind>", "(3): DefParse: failed to read 'mKind': Six\n"},
        {"<pNumbers>1</pNumbers>\n<pNumbers>1.5</pNumbers>", "(3): DefParse: failed to read 'pNumbers': 1.5\n"},
        {"<pItems>\n<mNumber>x</mNumber>\n</pItems>", "(3): DefParse: failed to read 'mNumber': x\n"},
        {"<mLight>\n\n<Range>far</Range></mLight>", "(4): DefParse: failed to read 'Range': far\n"},
    };
    std::string path = ScratchPath("record.xml");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mItems);
        WriteFile(path, std::string("<TextRecord>\n") + c.mItems + "\n</TextRecord>\n");
        DefParseTree* pParseTree = DefXMLReadParseTreeFromFile(gpTextRecordDefMap, path.c_str());
        ASSERT_NE(pParseTree, nullptr);
        // The same tree is read twice, so the strict read that fails must leave it usable for the
        // second one.
        for (bool strict : {true, false})
        {
            SCOPED_TRACE(strict ? "strict" : "not strict");
            DebugOutputCapture capture;
            mpRecord = (TextRecord*)DefinitionNewFromFileTree(pParseTree, gpTextRecordDefMap, path.c_str(), strict);
            EXPECT_EQ(mpRecord == nullptr, strict);
            // The message is the same in both modes; only the result differs, null when strict and
            // a record otherwise.
            EXPECT_EQ(capture.Text(), path + c.mMessage);
            if (mpRecord != nullptr)
                DefinitionDelete(mpRecord, gpTextRecordDefMap);
            mpRecord = nullptr;
        }
        DefParseTreeDestroy(pParseTree);
    }
    // The counterpart: a strict read must accept a file whose values all convert.
    WriteFile(path, "<TextRecord>\n<mInt>7</mInt>\n</TextRecord>\n");
    DefParseTree* pParseTree = DefXMLReadParseTreeFromFile(gpTextRecordDefMap, path.c_str());
    mpRecord = (TextRecord*)DefinitionNewFromFileTree(pParseTree, gpTextRecordDefMap, path.c_str(), true);
    ASSERT_NE(mpRecord, nullptr);
    EXPECT_EQ(mpRecord->mInt, 7);
    DefParseTreeDestroy(pParseTree);
}

// References resolve against the folder of the asset being read; a name without extension gets
// the extension of the field's asset type.
TEST_F(DefParseReadTest, AssetReferencesRelativeToTheReferenceFolder)
{
    AssetSourceSetRelativeDir("res/ui/");
    // The name panel has no extension and becomes a texture in res/ui, and ./beep.wav becomes a
    // sound there. A path starting with res/ counts from the root, so res/sfx/hit is not put under
    // res/ui. The Image item shows the same rule for an attribute.
    ReadRecord("<mAsset>panel</mAsset><pAssets>./beep.wav</pAssets><pAssets>res/sfx/hit</pAssets>"
               "<Image>spark.texture</Image>");
    EXPECT_EQ(TextAssetPath(mpRecord->mAsset), "res/ui/panel.texture");
    ASSERT_EQ(mpRecord->mAssetCount, 2);
    EXPECT_EQ(TextAssetPath(mpRecord->pAssets[0]), "res/ui/beep.sound");
    EXPECT_EQ(TextAssetPath(mpRecord->pAssets[1]), "res/sfx/hit.sound");
    EXPECT_EQ(TextAssetPath(AttribMapGetAssetPtr(&gParticleAttribTable, &mpRecord->mEmitter, PARTICLE_ATTRIB_IMAGE)),
              "res/ui/spark.texture");
}

// An array too large for memory is cut at its limit with a message, not an assertion.
struct TextHuge
{
    int32_t mNumber;
    // Together with the 4 bytes of mNumber this makes each element exactly 8 MiB, so a handful of
    // them reaches the byte limit.
    uint8_t mBytes[(8 << 20) - 4];
};

struct TextHugeList
{
    TextHuge* pHuge;
    int32_t mHugeCount;
};

// The big byte array is left out of the schema, so the text needs to name only the number.
DefField sTextHugeFields[] = {DEF_INT(TextHuge, mNumber, 1)};
DefMap sTextHugeDefMap = DefMapMake("TextHuge", sizeof(TextHuge), sTextHugeFields);
// The list's field names its element type as text, so TextHuge has to be in the registry to be
// found. Globals in one source file are set up from top to bottom, hence fields first, then the
// map, then the registration.
DefMap* gpTextHugeDefMap = RegisterDefMapBeforeMain(&sTextHugeDefMap);
DefField sTextHugeListFields[] = {DEF_ARRAY(TextHugeList, pHuge, mHugeCount, "TextHuge")};
DefMap sTextHugeListDefMap = DefMapMake("TextHugeList", sizeof(TextHugeList), sTextHugeListFields);
DefMap* gpTextHugeListDefMap = RegisterDefMapBeforeMain(&sTextHugeListDefMap);

TEST_F(DefParseReadTest, ArraysAreBoundedByCountAndSize)
{
    // The number of 8 MiB elements that fit within the byte limit, rounded down. The check below
    // it keeps the test from using more than about 128 MiB.
    int limit = DEF_PARSE_MAX_ARRAY_BYTES / (int)sizeof(TextHuge);
    ASSERT_LT(limit, 16);
    std::string text = "<TextHugeList>";
    // Writes three items more than fit, each holding its own index, so the last element kept can
    // be told apart from those cut off.
    for (int i = 0; i < limit + 3; i++)
        text += "<pHuge><mNumber>" + std::to_string(i) + "</mNumber></pHuge>";
    text += "</TextHugeList>";
    DefParseTree* pParseTree = DefXMLReadParseTreeFromMemory(gpTextHugeListDefMap, text.c_str());
    ASSERT_NE(pParseTree, nullptr);
    DebugOutputCapture capture;
    TextHugeList* pList = (TextHugeList*)DefinitionNewFromParseTree(pParseTree, gpTextHugeListDefMap);
    EXPECT_EQ(capture.Text(), "DefParse: too many items for 'pHuge': " + std::to_string(limit + 3) +
                                  ", only the first " + std::to_string(limit) + " are read\n");
    ASSERT_EQ(pList->mHugeCount, limit);
    // The first items are the ones kept, so the last element holds limit - 1.
    EXPECT_EQ(pList->pHuge[limit - 1].mNumber, limit - 1);
    DefinitionDelete(pList, gpTextHugeListDefMap);
    DefParseTreeDestroy(pParseTree);
}

// A schema's versioning hook can refuse a block; the record then keeps its defaults.
bool RefuseBlock(DefParseTree*)
{
    return false;
}


TEST_F(DefParseReadTest, ARefusingVersioningHookLeavesTheDefaults)
{
    // MuteSound defaults to true here while the text gives 0, so finding true afterwards proves
    // that the block was not read.
    DefField fields[] = {DEF_BOOL(TextSettings, MuteMusic, false), DEF_BOOL(TextSettings, MuteSound, true)};
    DefMap versioned = DefMapMake("TextVersioned", sizeof(TextSettings), fields);
    versioned.versioningFunc = RefuseBlock;
    // This map is local and not registered, so its fields have to be initialised by hand before it
    // is used for reading.
    DefTypeInitializeFields(&versioned);
    DefParseTree* pParseTree = DefXMLReadParseTreeFromMemory(&versioned, "<TextVersioned><MuteSound>0</MuteSound></TextVersioned>");
    ASSERT_NE(pParseTree, nullptr);
    DebugOutputCapture capture;
    TextSettings* pSettings = (TextSettings*)DefinitionNewFromParseTree(pParseTree, &versioned);
    EXPECT_EQ(capture.Text(), "Difficult versioning function failed on 'TextVersioned'\n");
    EXPECT_TRUE(pSettings->MuteSound);
    // Deleted with the same local map that built it, not with the registered map for TextSettings.
    DefinitionDelete(pSettings, &versioned);
    DefParseTreeDestroy(pParseTree);
}

} // namespace
