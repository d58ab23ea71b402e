// Text-definition tests: a schema with every kind of field, a stand-in for the asset catalog and
// a scratch folder for written files.
#pragma once

#include "DataFixture.h"
#include "support/ScratchFolder.h"
#include "data/AttribMap.h"
#include "math/Quat.h"
#include "math/Rect.h"
#include "math/Vector.h"
#include "render/Color.h"

#include <cstdint>
#include <string>

struct XAsset;
struct DefMap;
struct DefParseTree;

enum TextKind
{
    TEXT_KIND_ZERO = 0,
    TEXT_KIND_ONE = 1,
    TEXT_KIND_FIVE = 5,
};

struct TextInner
{
    int32_t mNumber;                         // default 3
    const char* mLabel;                      // default "inner"
};

struct TextRecord
{
    int32_t mInt;                            // default -5
    int16_t mShort;
    uint8_t mByte;
    bool mFlag;                              // default true
    float mFloat;                            // default 2.5
    uint64_t mTime;
    const char* mText;                       // default "text"
    int32_t mKind;                           // by name: Zero, One, Five; default One
    int32_t mTag;                            // a Light attribute tag, by name
    XAsset* mAsset;                          // a texture
    RectI mRectI;
    RectF mRectF;
    Vec2 mVec2;
    Vec3 mVec3;
    Vec4 mVec4;
    Vec6 mVec6;
    Vec8 mVec8;
    Vec2I mVec2I;
    Vec3I mVec3I;
    Vec4I mVec4I;
    EulerRotation mRotation;
    ColorRgba mColor;
    ColorRgbaI mColorI;
    ColorRgb mColorRgb;
    ColorRgbI mColorRgbI;
    Quat mQuat;                              // a structure: one item per member
    TextInner mInner;
    TextInner mFlat;                         // inline: its members stand among the record's items
    TextInner* pItems;
    int32_t mItemCount;
    int32_t* pNumbers;
    int32_t mNumberCount;
    XAsset** pAssets;                        // sounds
    int32_t mAssetCount;
    const char* mNames[3];                   // default "name"
    TextInner mPair[2];
    TextInner* pSub;
    const char* mBone;                       // a hashed name, default "Bone"
    uint32_t mBoneHash;
    AttribMap mLight;                        // over gLightAttribTable
    AttribMap mEmitter;                      // over gParticleAttribTable, inline
};

extern DefMap* gpTextInnerDefMap;
extern DefMap* gpTextRecordDefMap;
extern DefMap* gpTextSettingsDefMap;         // "TestSettings": MuteMusic and MuteSound

struct TextSettings
{
    bool MuteMusic;
    bool MuteSound;
};

// A record whose every field holds something other than its default; DefinitionDelete frees it.
TextRecord* NewFilledTextRecord();
// "name=value" items, sub-trees in brackets: "a=1 b[c=2]".
std::string DescribeParseTree(const DefParseTree* pParseTree);

// The stand-in catalog knows textures ("texture", source ".png") and sounds ("sound", ".wav").
XAsset* TextAsset(const char* path);         // the handle of a path, made on first use
std::string TextAssetPath(const XAsset* pAsset);

class TextDefFixture : public DataFixture
{
protected:
    void SetUp() override;
    void TearDown() override;
    std::string ScratchPath(const char* name) const;   // in a folder removed after the test
    static std::string ReadFile(const std::string& path);
    static void WriteFile(const std::string& path, const std::string& text);

    ScratchFolder mScratch{"text"};
};
