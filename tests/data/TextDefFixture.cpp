/*
 * Supplies test records with many kinds of definition field, and a small asset catalog that
 * replaces the real one while a test runs. The maps are registered before main, and SetUp then
 * connects the catalog to the definition code through a table of path functions and a resolver.
 * Both work on sFakeAssets, which TearDown empties, so an asset pointer is good for one test only.
 * NewFilledTextRecord builds a record with telling values, and DescribeParseTree turns a parse
 * tree into one line that is easy to compare.
 */
#include "TextDefFixture.h"

#include "core/XCrc.h"
#include "core/XMemory.h"
#include "data/AssetSource.h"
#include "data/DefParse.h"
#include "data/Definition.h"
#include "data/AssetType.h"
#include "data/DefAssetRef.h"
#include "data/DefMap.h"
#include "data/LightSchema.h"
#include "data/ParticleSchema.h"
#include "core/EnumTable.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace
{

const EnumTableEntry sTextKindTable[] = {
    {TEXT_KIND_ZERO, "Zero"},
    {TEXT_KIND_ONE, "One"},
    {TEXT_KIND_FIVE, "Five"},
    {0, nullptr},
};

DefField sTextInnerFields[] = {
    DEF_INT(TextInner, mNumber, 3),
    DEF_STRING(TextInner, mLabel, "inner"),
};
DefMap sTextInnerDefMap = DefMapMake("TextInner", sizeof(TextInner), sTextInnerFields);

// Many defaults here differ from zero, such as -5, true, 2.5 and "text", so a field that took its
// default can be told from memory that was merely cleared. Entries spelled out as DefField set
// members by hand: the offset, the element size and, for a counted array, the offset of its count
// must all match TextRecord.
DefField sTextRecordFields[] = {
    DEF_INT(TextRecord, mInt, -5),
    DEF_SHORT(TextRecord, mShort, 0),
    DEF_UINT8(TextRecord, mByte, 0),
    DEF_BOOL(TextRecord, mFlag, true),
    DEF_FLOAT(TextRecord, mFloat, 2.5f),
    DEF_UINT64(TextRecord, mTime),
    DEF_STRING(TextRecord, mText, "text"),
    DEF_ENUM(TextRecord, mKind, TEXT_KIND_ONE, sTextKindTable),
    DefField{.offset = DEF_OFFSET(TextRecord, mTag, int32_t), .fieldName = "mTag", .typeName = "int",
             .itemInfo = {.pAttribTable = &gLightAttribTable}, .flags = DEF_FLAG_ATTRIB_TAG, .fieldSize = 4},
    DEF_ASSET(TextRecord, mAsset, ASSET_TYPE_TEXTURE, ""),
    DEF_STRUCT(TextRecord, mRectI, RectI, nullptr),
    DEF_STRUCT(TextRecord, mRectF, RectF, nullptr),
    DEF_STRUCT(TextRecord, mVec2, Vec2, nullptr),
    DEF_STRUCT(TextRecord, mVec3, Vec3, nullptr),
    DEF_STRUCT(TextRecord, mVec4, Vec4, nullptr),
    DEF_STRUCT(TextRecord, mVec6, Vec6, nullptr),
    DEF_STRUCT(TextRecord, mVec8, Vec8, nullptr),
    DEF_STRUCT(TextRecord, mVec2I, Vec2I, nullptr),
    DEF_STRUCT(TextRecord, mVec3I, Vec3I, nullptr),
    DEF_STRUCT(TextRecord, mVec4I, Vec4I, nullptr),
    DEF_STRUCT(TextRecord, mRotation, EulerRotation, nullptr),
    DEF_STRUCT(TextRecord, mColor, ColorRgba, nullptr),
    DEF_STRUCT(TextRecord, mColorI, ColorRgbaI, nullptr),
    DEF_STRUCT(TextRecord, mColorRgb, ColorRgb, nullptr),
    DEF_STRUCT(TextRecord, mColorRgbI, ColorRgbI, nullptr),
    DEF_STRUCT(TextRecord, mQuat, Quat, nullptr),
    DEF_STRUCT(TextRecord, mInner, TextInner, nullptr),
    DefFlags(DEF_STRUCT(TextRecord, mFlat, TextInner, nullptr), DEF_FLAG_INLINE),
    DEF_ARRAY(TextRecord, pItems, mItemCount, "TextInner"),
    DEF_ARRAY(TextRecord, pNumbers, mNumberCount, "int"),
    DefField{.offset = DEF_OFFSET(TextRecord, pAssets, XAsset**), .fieldName = "pAssets", .typeName = "variablearray",
             .countOffset = DEF_OFFSET(TextRecord, mAssetCount, int32_t), .subTypeName = "AssetPtr",
             .fieldAssetType = ASSET_TYPE_SOUND, .elementSize = (int32_t)sizeof(XAsset*)},
    DefField{.offset = DEF_OFFSET(TextRecord, mNames, const char* [3]), .fieldName = "mNames", .typeName = "fixedarray",
             .subTypeName = "string", .itemInfo = {.count = 3}, .defaultValue = {.pText = "name"},
             .fieldSize = DEF_SIZE(TextRecord, mNames), .elementSize = (int32_t)sizeof(const char*)},
    DEF_FIXED_ARRAY(TextRecord, mPair, "TextInner"),
    DEF_SUBDEF(TextRecord, pSub, "TextInner", nullptr),
    DEF_HASHED_NAME(TextRecord, mBone, mBoneHash, "Bone"),
    DEF_ATTRIB_MAP(TextRecord, mLight, &gLightAttribTable),
    DefFlags(DEF_ATTRIB_MAP(TextRecord, mEmitter, &gParticleAttribTable), DEF_FLAG_INLINE),
};
DefMap sTextRecordDefMap = DefMapMake("TextRecord", sizeof(TextRecord), sTextRecordFields);

DefField sTextSettingsFields[] = {
    DEF_BOOL(TextSettings, MuteMusic, false),
    DEF_BOOL(TextSettings, MuteSound, false),
};
// The map is called "TestSettings" although the struct is TextSettings, so text and lookups by
// name have to use the former.
DefMap sTextSettingsDefMap = DefMapMake("TestSettings", sizeof(TextSettings), sTextSettingsFields);

// ---- The stand-in asset catalog ----

struct FakeAsset
{
    // Lower case with forward slashes, the same form as the key in sFakeAssets.
    std::string mPath;
    int32_t mType;
};

// Owns the assets. The map holds pointers, so an asset keeps its address while others are added,
// and the XAsset pointers handed out stay valid until the map is cleared.
std::map<std::string, std::unique_ptr<FakeAsset>> sFakeAssets;

struct FakeAssetType
{
    int32_t mType;
    const char* mExtension;
    const char* mSourceExtension;
};

// Links each type to its asset extension and to the extension of the source file it is made from.
// Both are in lower case because they are compared with lowered text.
const FakeAssetType sFakeAssetTypes[] = {
    {ASSET_TYPE_TEXTURE, "texture", "png"},
    {ASSET_TYPE_SOUND, "sound", "wav"},
};

// Gives a path its one comparable form: "Res\UI\A.PNG" becomes "res/ui/a.png". The cast to
// unsigned char is needed because tolower is undefined for negative values other than EOF, which a
// plain char may hold.
std::string Lower(std::string text)
{
    for (char& c : text)
        c = (c == '\\') ? '/' : (char)tolower((unsigned char)c);
    return text;
}

// Takes what follows the last dot, in lower case. A path without a dot gives an empty string,
// which matches no entry of the type table.
std::string Extension(const char* path)
{
    const char* dot = strrchr(path, '.');
    return dot ? Lower(dot + 1) : "";
}

// Knows only asset extensions: "a/b.texture" has a type, while the source file "a/b.png" gives 0,
// the answer for no type.
int32_t FakeTypeFromPath(const char* path)
{
    for (const FakeAssetType& type : sFakeAssetTypes)
    {
        if (Extension(path) == type.mExtension)
            return type.mType;
    }
    return 0;
}

bool HasSeparator(const char* path)
{
    return strchr(path, '/') != nullptr || strchr(path, '\\') != nullptr;
}

// An empty path is valid. Any other needs a separator, a known asset extension and no "./" in it,
// which rules out "../" too because it contains the same two characters. So "res/ui/panel.texture"
// passes and "panel.texture" does not.
bool FakePathIsValid(const char* path)
{
    return path[0] == 0 || (HasSeparator(path) && strstr(path, "./") == nullptr && strstr(path, ".\\") == nullptr &&
                            FakeTypeFromPath(path) != 0);
}

// A name is a path without its asset extension: "res/ui/panel" passes and "res/ui/panel.texture"
// fails. The empty name is valid here too.
bool FakeNameIsValid(const char* name)
{
    return name[0] == 0 || (HasSeparator(name) && FakeTypeFromPath(name) == 0);
}

// Appends the extension of the type and lowers the result: "Res/Hit" as a sound gives
// "res/hit.sound". A type that is not in the table gives an empty string.
XString FakePathFromName(const char* name, int32_t assetType)
{
    for (const FakeAssetType& type : sFakeAssetTypes)
    {
        if (type.mType == assetType)
            return XString(Lower(std::string(name) + "." + type.mExtension).c_str());
    }
    return XString();
}

// Swaps the source extension for the asset one, so "res/ui/Panel.png" gives
// "res/ui/panel.texture". The test for a null dot comes first because the text before the dot is
// built from the range between the two pointers.
XString FakePathFromSourceFile(const char* path)
{
    const char* dot = strrchr(path, '.');
    for (const FakeAssetType& type : sFakeAssetTypes)
    {
        if (dot != nullptr && Extension(path) == type.mSourceExtension)
            return XString(Lower(std::string(path, dot) + "." + type.mExtension).c_str());
    }
    return XString();
}

XString FakePathOfAsset(const XAsset* pAsset)
{
    return XString(((const FakeAsset*)pAsset)->mPath.c_str());
}

// Creates the asset on first request and returns the same pointer for every later spelling of the
// path, so tests can compare assets by address. The type given first stays, since a later call
// does not update it.
XAsset* FakeAssetFromPath(const char* path, int32_t assetType)
{
    std::unique_ptr<FakeAsset>& pAsset = sFakeAssets[Lower(path)];
    if (!pAsset)
        pAsset.reset(new FakeAsset{Lower(path), assetType});
    return (XAsset*)pAsset.get();
}

// The functions are listed by position, so their order must follow the members of DefAssetPathOps.
const DefAssetPathOps sFakeOps = {FakePathIsValid, FakeNameIsValid, FakePathFromName,
                                  FakeTypeFromPath, FakePathFromSourceFile, FakePathOfAsset};

} // namespace

// These initializers run before main, and after those of the maps above, because variables of one
// source file are initialized from top to bottom. Registration is by address, so the maps have to
// be static objects.
DefMap* gpTextInnerDefMap = RegisterDefMapBeforeMain(&sTextInnerDefMap);
DefMap* gpTextRecordDefMap = RegisterDefMapBeforeMain(&sTextRecordDefMap);
DefMap* gpTextSettingsDefMap = RegisterDefMapBeforeMain(&sTextSettingsDefMap);

// Takes the type from the extension. An unknown extension still yields an asset, with type 0.
XAsset* TextAsset(const char* path)
{
    return FakeAssetFromPath(path, FakeTypeFromPath(path));
}

std::string TextAssetPath(const XAsset* pAsset)
{
    return pAsset ? ((const FakeAsset*)pAsset)->mPath : "";
}

// The base set-up goes first, so the path functions and the resolver installed here are the ones
// in force when the test body starts.
void TextDefFixture::SetUp()
{
    DataFixture::SetUp();
    AssetSourceInitForApp();
    DefAssetRefSetPathOps(&sFakeOps);
    DefinitionSetAssetResolver(FakeAssetFromPath);
}

// Undoes the set-up in reverse, with the base last. The path functions are detached before the
// assets they read are destroyed.
void TextDefFixture::TearDown()
{
    DefAssetRefSetPathOps(nullptr);
    AssetSourceDisposeForApp();
    sFakeAssets.clear();
    DataFixture::TearDown();
}

std::string TextDefFixture::ScratchPath(const char* name) const
{
    return mScratch.File(name);
}

// Binary mode keeps line ends as they are in the file, so tests can compare exact bytes. A file
// that cannot be opened reads as an empty string.
std::string TextDefFixture::ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Creates the missing directories first, since opening a stream does not. Earlier content of the
// file is replaced.
void TextDefFixture::WriteFile(const std::string& path, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream file(path, std::ios::binary);
    file << text;
}

// The caller owns the record and has to delete it with gpTextRecordDefMap. Members not set here
// keep the defaults from DefinitionNew, so the record mixes given and default values.
TextRecord* NewFilledTextRecord()
{
    TextRecord* pRecord = (TextRecord*)DefinitionNew(gpTextRecordDefMap);
    pRecord->mInt = 123456789;
    pRecord->mShort = -1234;
    pRecord->mByte = 250;
    pRecord->mFlag = false;
    pRecord->mFloat = 1.2345678f;
    // Needs 57 significant bits, more than the 53 of a double, so a conversion that goes through
    // floating point would change the last digits.
    pRecord->mTime = 0x0123456789ABCDEFull;
    // Contains the characters that markup text has to escape.
    DefDeepCopyString(&pRecord->mText, "a & b < c > \"d\"");
    pRecord->mKind = TEXT_KIND_FIVE;
    pRecord->mTag = LIGHT_ATTRIB_ATTENUATION;
    pRecord->mAsset = TextAsset("res/ui/panel.texture");
    pRecord->mRectI = RectI{-1, 2, 30, 40};
    pRecord->mRectF = RectF{0.1f, 0.2f, 0.3f, 0.4f};
    pRecord->mVec2 = Vec2{1e-7f, -3.0f};
    // The middle value is 2 to the 24th, up to which a float holds every whole number. The last
    // one equals 0 in a comparison, so only its sign tells whether it was kept.
    pRecord->mVec3 = Vec3{0.7f, 16777216.0f, -0.0f};
    pRecord->mVec4 = Vec4{1, 2, 3, 4.5f};
    pRecord->mVec6 = Vec6{{1, 2, 3, 4, 5, 6.25f}};
    pRecord->mVec8 = Vec8{{8, 7, 6, 5, 4, 3, 2, 1.0f / 3.0f}};
    pRecord->mVec2I = Vec2I{-7, 7};
    pRecord->mVec3I = Vec3I{1, 2, 3};
    // Both ends of the int range. The lowest value has no positive counterpart in 32 bits, which
    // matters to code that reads the digits first and the sign afterwards.
    pRecord->mVec4I = Vec4I{INT32_MIN, INT32_MAX, 0, 1};
    pRecord->mRotation = EulerRotation{0.1f, 0.2f, 3.14159265f};
    pRecord->mColor = ColorRgba{0.5f, 0.25f, 0.125f, 0.0f};
    pRecord->mColorI = ColorRgbaI{0, 128, 255, 7};
    pRecord->mColorRgb = ColorRgb{0.9f, 0.8f, 0.7f};
    pRecord->mColorRgbI = ColorRgbI{1, 2, 3};
    pRecord->mQuat = Quat{0.5f, -0.5f, 0.25f, 1.0f};
    pRecord->mInner.mNumber = 7;
    DefDeepCopyString(&pRecord->mInner.mLabel, "inner one");
    pRecord->mFlat.mNumber = 8;
    DefDeepCopyString(&pRecord->mFlat.mLabel, "flat");
    // The count and the allocated length must agree, because the schema finds the number of
    // elements through mItemCount.
    pRecord->mItemCount = 3;
    pRecord->pItems = (TextInner*)XMalloc(3 * (int)sizeof(TextInner));
    for (int i = 0; i < 3; i++)
    {
        pRecord->pItems[i].mNumber = i + 1;
        // The middle label is empty, which differs from its default "inner": a label lost on the
        // way would not come back as empty.
        DefDeepCopyString(&pRecord->pItems[i].mLabel, i == 1 ? "" : "item");
    }
    pRecord->mNumberCount = 3;
    pRecord->pNumbers = (int32_t*)XMalloc(3 * (int)sizeof(int32_t));
    pRecord->pNumbers[0] = -1;
    pRecord->pNumbers[1] = 0;
    pRecord->pNumbers[2] = INT32_MAX;
    pRecord->mAssetCount = 2;
    pRecord->pAssets = (XAsset**)XMalloc(2 * (int)sizeof(XAsset*));
    pRecord->pAssets[0] = TextAsset("res/sfx/hit.sound");
    // A null element still takes its place, so the array has to keep its length of 2.
    pRecord->pAssets[1] = nullptr;
    // Only the middle name is set. Its neighbours keep the default "name", which shows whether
    // positions are kept.
    DefDeepCopyString(&pRecord->mNames[1], "n1 & n2");
    pRecord->mPair[0].mNumber = 11;
    pRecord->mPair[1].mNumber = 12;
    pRecord->pSub = (TextInner*)DefinitionNew(gpTextInnerDefMap);
    pRecord->pSub->mNumber = 9;
    // Sets the name and its hash in one call, so the two cannot disagree.
    DefinitionSetHashedName(&pRecord->mBone, &pRecord->mBoneHash, "Spine");

    // Only three light attributes are set. The others stay out of the map, which separates an
    // attribute that is absent from one that equals its default.
    AttribMapSetInt(&gLightAttribTable, &pRecord->mLight, LIGHT_ATTRIB_TYPE, 2);
    ColorRgba color = {0.5f, 0.25f, 1.0f, 1.0f};
    AttribMapSetDef(&gLightAttribTable, &pRecord->mLight, LIGHT_ATTRIB_COLOR, &color);
    AttribMapSetFloat(&gLightAttribTable, &pRecord->mLight, LIGHT_ATTRIB_RANGE, 3.5f);

    // Static, so the pointer in the track stays valid after this function returns. The 2 in the
    // track is the number of keys and must follow this array.
    static ParamRange keys[] = {{1.0f, 2.0f, 0.0f, 6}, {3.0f, 4.0f, 0.5f, 2}};
    DefScalarTrack track = {keys, 2, 1, 0.25f, false, true};
    AttribMapSetString(&gParticleAttribTable, &pRecord->mEmitter, PARTICLE_ATTRIB_NAME, "Sparks & co");
    AttribMapSetDef(&gParticleAttribTable, &pRecord->mEmitter, PARTICLE_ATTRIB_PARTICLE_DURATION, &track);
    AttribMapSetBool(&gParticleAttribTable, &pRecord->mEmitter, PARTICLE_ATTRIB_LOOPS, true);
    AttribMapSetAssetPtr(&gParticleAttribTable, &pRecord->mEmitter, PARTICLE_ATTRIB_IMAGE,
                         TextAsset("res/fx/spark.texture"));
    return pRecord;
}

// Writes a leaf as name=value and a branch as its name with the children in brackets, separated by
// spaces and in list order. A leaf a with value 1 followed by a branch b holding c with value 2
// gives "a=1 b[c=2]". An empty tree gives an empty string.
std::string DescribeParseTree(const DefParseTree* pParseTree)
{
    std::string text;
    for (XListNode<DefParseItem*>* pNode = pParseTree->itemList.GetHeadIter(); pNode; pNode = pNode->mpNext)
    {
        const DefParseItem* pParseItem = pNode->mValue;
        text += text.empty() ? "" : " ";
        text += pParseItem->name.CStr();
        text += pParseItem->pSubTree ? "[" + DescribeParseTree(pParseItem->pSubTree) + "]"
                                     : "=" + std::string(pParseItem->value.CStr());
    }
    return text;
}
