/*
 * Describes the animation structs to the definitions code as static field tables and maps, and
 * registers the maps before main. Maps name their nested types by string, so Animation reaches
 * DefAnimImportData, and that reaches DefAnimBoneName, through text that must match the registered
 * names.
 */
#include "AnimSchema.h"

#include "AssetType.h"
#include "DefMap.h"
#include "math/RigidTransform.h"

#include <cstddef>

static DefField sDefAnimBoneNameFields[] = {
    DEF_HASHED_NAME(DefAnimBoneName, boneName, boneNameHash, ""),
};
// structBoneIndex is marked as run-time data by offset and size, so changing its type means
// changing the size here too.
static DefMap sDefAnimBoneNameDefMap =
    DefMapRunTime(DefMapMake("DefAnimBoneName", sizeof(DefAnimBoneName), sDefAnimBoneNameFields),
                  offsetof(DefAnimBoneName, structBoneIndex), sizeof(int32_t));
DefMap* gpDefAnimBoneNameDefMap = RegisterDefMapBeforeMain(&sDefAnimBoneNameDefMap);

static DefField sDefAnimImportDataFields[] = {
    DEF_INT(DefAnimImportData, frameCount, 0),
    DEF_ARRAY(DefAnimImportData, pBoneNames, boneNameCount, "DefAnimBoneName"),
    DEF_ARRAY(DefAnimImportData, pBoneTransforms, boneTransformCount, "BoneTransform"),
};
static DefMap sDefAnimImportDataDefMap = DefMapMake("DefAnimImportData", sizeof(DefAnimImportData),
                                                    sDefAnimImportDataFields);
DefMap* gpDefAnimImportDataDefMap = RegisterDefMapBeforeMain(&sDefAnimImportDataDefMap);

static DefField sAnimationFields[] = {
    DEF_FLOAT(Animation, framesPerSecond, 30.0f),
    DefFlags(DEF_SUBDEF(Animation, pAnimImportData, "DefAnimImportData", nullptr), DEF_FLAG_NO_TEXT),
};
// The marked range covers the runTimeData pointer itself, not what it points to.
static DefMap sAnimationDefMap = DefMapRunTime(DefMapMake("Animation", sizeof(Animation), sAnimationFields, 0, ASSET_TYPE_ANIM),
                                               offsetof(Animation, runTimeData), sizeof(void*));
DefMap* gpAnimationDefMap = RegisterDefMapBeforeMain(&sAnimationDefMap);
