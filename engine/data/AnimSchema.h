// Animation assets: a playback rate and the imported bone transforms (binary only).
#pragma once

#include <cstdint>

struct BoneTransform;
struct DefMap;

struct DefAnimBoneName
{
    uint32_t boneNameHash;
    const char* boneName;                    // hashed name
    int32_t structBoneIndex;                 // run time, owned by the animation module: the bound bone or -1
};

struct DefAnimImportData
{
    int32_t frameCount;
    int32_t boneNameCount;
    DefAnimBoneName* pBoneNames;
    int32_t boneTransformCount;
    BoneTransform* pBoneTransforms;          // frame-major: one per animated bone per frame
};

struct Animation
{
    void* runTimeData;                       // owned by the animation module
    float framesPerSecond;
    DefAnimImportData* pAnimImportData;
};

extern DefMap* gpDefAnimBoneNameDefMap;
extern DefMap* gpDefAnimImportDataDefMap;
extern DefMap* gpAnimationDefMap;
