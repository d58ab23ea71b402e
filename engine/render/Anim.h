// Skeletal animation: the animation asset's keys sampled, blended per bone and turned through the
// bone hierarchy into model-space bone transforms and one skin matrix per bone, every fixed step.
#pragma once

#include "core/XList.h"
#include "math/Mat4.h"
#include "math/RigidTransform.h"

#include <cstdint>

struct Animation;
struct DefAnimImportData;
struct DefStructureImportData;
struct XAsset;

// Bones of one structure at most: the per-step pose lives on the stack.
constexpr int ANIM_MAX_STRUCTURE_BONES = 256;

// One animation played in a set. Its bone binding belongs to the pair (these keys, this structure's
// bones), so structures of different bone orders can share one animation; it is made again when
// either is reloaded.
struct AnimInstance
{
    XAsset* assetAnimation;
    float weight;                            // stored; every instance weighs 1
    const DefAnimImportData* pBoundAnim;
    const DefStructureImportData* pBoundStructure;
    int32_t* pStructBoneIndex;               // per animation bone: the structure bone of its name, or -1
    int32_t boundCount;
};

struct AnimSet
{
    XList<AnimInstance> instances;
    float rate;                              // cycles per second
    float time;                              // 0..1 through the cycle
};

struct StructureAnim
{
    XAsset* assetStructure;
    XList<AnimSet*> animSets;
    int32_t boneCount;                       // of the structure's import data at creation
    BoneTransform* pBoneTransforms;          // model space, the current pose
    Mat43* pBoneMatrices;                    // skin matrices: model-space transform × inverse bind pose
};

void AnimInitForGame();
void AnimDisposeForGame();

// The animation type's attach: logs an asset without keys, and refuses keys that do not fit.
void AnimLoad(const char* assetPath, void* pDefinition);
// The keys when they can be played (frames at least 1, a finite positive rate, frames × bones
// keys); null otherwise. Checked once per loaded definition.
const DefAnimImportData* AnimGetImportData(const Animation* pDefAnimation, const char* name);

// Null when the structure's import data has no bones.
StructureAnim* StructureAnimCreate(XAsset* assetStructure);
void StructureAnimFree(StructureAnim* pStructureAnim);
// Replaces whatever was playing with the animation, looped.
void StructureAnimPlay(StructureAnim* pStructureAnim, XAsset* assetAnimation);
void StructureAnimUpdate(StructureAnim* pStructureAnim, int ms);

// Shared with the importer.
void AnimBindBones(const DefStructureImportData* pStructure, const DefAnimImportData* pAnim, int32_t* pStructBoneIndex);
// t in 0..1; the key pair around it interpolated.
void AnimGetCurrentBonePositionAtTime(const DefAnimImportData* pAnim, float t, int animBone, BoneTransform* pOut);
// Adds every bound bone's sample, weighted by its share of the bone's total, into the pose.
void AnimAccumAnimation(const DefAnimImportData* pAnim, const int32_t* pStructBoneIndex, float t, float weight,
                        BoneTransform* pPose, const float* pBoneWeightTotal, int boneCount);
// From local poses (rotations normalised here) to model-space transforms and skin matrices.
void AnimComputeBoneMatrices(const DefStructureImportData* pStructure, BoneTransform* pPose,
                             BoneTransform* pBoneTransforms, Mat43* pBoneMatrices);
void BoneTransformSetIdentity(BoneTransform* pOut);
void BoneTransformInterpolate(BoneTransform* pOut, const BoneTransform& first, const BoneTransform& second, float f);
void BoneTransformCompose(BoneTransform* pOut, const BoneTransform& child, const BoneTransform& parent);

// A 44-byte skinned vertex's position: over its four bone bytes (tenth word) and weight bytes
// (eleventh word), the bone matrix applied to the position times weight / 255. Bone bytes must be
// below the matrix count.
Vec3 SkinVertexPosition(const uint8_t* pVertex, const Mat43* pBoneMatrices);
