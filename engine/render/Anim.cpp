/*
 * Plays keyed bone animations on structures. StructureAnimPlay puts one looping set on a structure
 * animation; StructureAnimUpdate then advances its time, totals the weights per bone in a first
 * pass over the instances, adds weighted samples into a pose on the stack in a second, and turns
 * that pose into matrices. The weight pass has to come first, because each sample is divided by
 * its bone's total. Keys reach playback through AnimGetImportData, which stores its verdict on
 * them in the definition. Structure animations and sets come from two allocators that exist
 * between AnimInitForGame and AnimDisposeForGame.
 */
#include "Anim.h"

#include "Structure.h"

#include "core/XAssert.h"
#include "core/XLog.h"
#include "core/XMemory.h"
#include "core/XTypedAllocator.h"
#include "data/AnimSchema.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/DefAutoLock.h"
#include "data/StructureSchema.h"
#include "import/AnimImport.h"
#include "math/Scalar.h"

#include <cmath>
#include <cstring>

constexpr int ANIM_ALLOCATOR_GROW = 64;

struct AnimGameData
{
    XTypedAllocator<StructureAnim> structureAnimAllocator;
    XTypedAllocator<AnimSet> animSetAllocator;
};

static AnimGameData* gpAnimGameData = nullptr;   // from AnimInitForGame to AnimDisposeForGame

// What an animation definition's run-time word holds once its keys were looked at.
static char sKeysAccepted;
// Only the addresses of these two serve, as markers; a null word means the keys are still to be
// checked.
static char sKeysRefused;

// The lambda runs at static initialisation, so the type's load and import functions are registered
// without an explicit call; the bool exists to trigger it.
static const bool sAnimRegistered = [] {
    AssetRegistrySetOperations(ASSET_TYPE_ANIM, AssetTypeOps{AnimLoad, nullptr, AnimImportFromSource, nullptr});
    return true;
}();

void AnimInitForGame()
{
    XASSERT(gpAnimGameData == nullptr);
    gpAnimGameData = new (XMallocZero((int)sizeof(AnimGameData))) AnimGameData();
    gpAnimGameData->structureAnimAllocator.Initialize(ANIM_ALLOCATOR_GROW);
    gpAnimGameData->animSetAllocator.Initialize(ANIM_ALLOCATOR_GROW);
}

void AnimDisposeForGame()
{
    gpAnimGameData->structureAnimAllocator.Dispose();
    gpAnimGameData->animSetAllocator.Dispose();
    // Built by placement new on XMallocZero memory, so the destructor is called by hand before the
    // memory is freed.
    gpAnimGameData->~AnimGameData();
    XFree(gpAnimGameData);
    gpAnimGameData = nullptr;
}

// ---- The asset's keys ----

// A rate that is not finite and positive would never let the play position wrap.
static bool sAnimKeysFit(const Animation* pDef)
{
    const DefAnimImportData* pData = pDef->pAnimImportData;
    // The rate test is a negated comparison so that NaN is refused too: a comparison with NaN is
    // false.
    if (pData->frameCount < 1 || !(pDef->framesPerSecond > 0.0f) || pData->boneNameCount < 0)
        return false;
    // Cycles per second: 30 frames per second over 60 frames gives 0.5. An infinite
    // framesPerSecond passes the test above and is caught below, as is one so small that the
    // quotient underflows to 0.
    float rate = pDef->framesPerSecond / (float)pData->frameCount;
    if (!std::isfinite(rate) || !(rate > 0.0f))
        return false;
    // Widened before multiplying: 65536 frames of 65536 bones could wrap to 0 in 32 bits and then
    // match an empty key array.
    int64_t keys = (int64_t)pData->frameCount * pData->boneNameCount;
    return keys == pData->boneTransformCount && (keys == 0 || pData->pBoneTransforms != nullptr) &&
           (pData->boneNameCount == 0 || pData->pBoneNames != nullptr);
}

const DefAnimImportData* AnimGetImportData(const Animation* pDef, const char* name)
{
    if (pDef->pAnimImportData == nullptr)
        return nullptr;
    // The verdict is kept with the definition, so the per-step calls cost one comparison and a
    // refusal is logged once, not at every update.
    if (pDef->runTimeData == nullptr)
    {
        bool fits = sAnimKeysFit(pDef);
        if (!fits)
            XDebugLogPrintf("Animation refused: %d frames at %g per second, %d keys for %d bones: %s",
                            pDef->pAnimImportData->frameCount, pDef->framesPerSecond,
                            pDef->pAnimImportData->boneTransformCount, pDef->pAnimImportData->boneNameCount, name);
        const_cast<Animation*>(pDef)->runTimeData = fits ? &sKeysAccepted : &sKeysRefused;
    }
    return pDef->runTimeData == &sKeysAccepted ? pDef->pAnimImportData : nullptr;
}

// Checking already at load puts the refusal in the log with the asset's path; later calls find the
// verdict stored.
void AnimLoad(const char* assetPath, void* pDefinition)
{
    const Animation* pDef = (const Animation*)pDefinition;
    if (pDef->pAnimImportData == nullptr)
        XDebugPrintf("Animation missing import data: %s\n", assetPath);
    else
        AnimGetImportData(pDef, assetPath);
}

// ---- Bone transforms ----

void BoneTransformSetIdentity(BoneTransform* pOut)
{
    *pOut = BoneTransform{QUAT_IDENTITY, Vec3{0.0f, 0.0f, 0.0f}, Vec3{1.0f, 1.0f, 1.0f}};
}

// q and -q are the same rotation. Taking the sign nearer the reference makes a blend go the short
// way round and keeps the two from cancelling.
static Quat sQuatSameHemisphere(Quat reference, Quat q)
{
    return Dot(reference, q) < 0.0f ? Quat{-q.x, -q.y, -q.z, -q.w} : q;
}

// Rotations are mixed component by component and not brought back to unit length: halfway between
// (0,0,0,1) and (1,0,0,0) is (0.5,0,0,0.5), of length about 0.71. Whoever uses the result as a
// rotation has to normalise it, as AnimComputeBoneMatrices does.
void BoneTransformInterpolate(BoneTransform* pOut, const BoneTransform& first, const BoneTransform& second, float f)
{
    Quat a = first.r;
    Quat b = sQuatSameHemisphere(a, second.r);
    pOut->r = Quat{a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f, a.w + (b.w - a.w) * f};
    pOut->t = Lerp(first.t, second.t, f);
    pOut->s = Lerp(first.s, second.s, f);
}

// The child's offset is turned by the parent's rotation, then scaled by the parent's scale along
// each axis, then moved by the parent's translation: offset (1,0,0) under an unrotated parent at
// (10,0,0) with scale 2 lands at (12,0,0). The result is built in a local, so pOut may be the
// child or the parent itself.
void BoneTransformCompose(BoneTransform* pOut, const BoneTransform& child, const BoneTransform& parent)
{
    Vec3 moved;
    QuatRotateVec3(&moved, parent.r, child.t);
    BoneTransform result;
    QuatMultiply(&result.r, child.r, parent.r);
    result.t = parent.t + Vec3{parent.s.x * moved.x, parent.s.y * moved.y, parent.s.z * moved.z};
    result.s = Vec3{child.s.x * parent.s.x, child.s.y * parent.s.y, child.s.z * parent.s.z};
    *pOut = result;
}

// The pose starts zeroed. Its dot product with the first sample is 0, so that sample keeps its
// sign, and later ones are flipped to agree with the sum so far.
static void sBoneTransformAccumulate(BoneTransform* pPose, const BoneTransform& weighted)
{
    Quat q = sQuatSameHemisphere(pPose->r, weighted.r);
    pPose->r = Quat{pPose->r.x + q.x, pPose->r.y + q.y, pPose->r.z + q.z, pPose->r.w + q.w};
    pPose->t = pPose->t + weighted.t;
    pPose->s = pPose->s + weighted.s;
}

// ---- Sampling and blending ----

void AnimBindBones(const DefStructureImportData* pStructure, const DefAnimImportData* pAnim, int32_t* pStructBoneIndex)
{
    for (int b = 0; b < pAnim->boneNameCount; b++)
    {
        // A bone whose name hash the structure lacks keeps -1, and both passes skip it. With equal
        // hashes in the structure the first bone wins.
        pStructBoneIndex[b] = -1;
        for (int i = 0; i < pStructure->boneCount; i++)
        {
            if (pStructure->pBoneArray[i].boneNameHash == pAnim->pBoneNames[b].boneNameHash)
            {
                pStructBoneIndex[b] = i;
                break;
            }
        }
    }
}

// Keys lie frame by frame, with one transform per animation bone in each. For 11 frames, 20 bones,
// t 0.25 and bone 4, frameFloat is 2.5, so keys 44 (frame 2) and 64 (frame 3) are mixed half and
// half.
void AnimGetCurrentBonePositionAtTime(const DefAnimImportData* pAnim, float t, int animBone, BoneTransform* pOut)
{
    int k = pAnim->boneNameCount;
    float frameFloat = (float)(pAnim->frameCount - 1) * t;
    int frame = 0;
    float fraction = 0.0f;
    // A negative or NaN position fails this test and stays on frame 0, so no negative index is
    // formed.
    if (frameFloat >= 0.0f)
    {
        frame = (int)frameFloat;
        fraction = frameFloat - (float)frame;
    }
    // The last frame has no successor to mix with; t of 1.0 and one-frame animations end up here.
    // The last key is not blended back into the first, so a smooth loop needs its end frames to
    // match.
    if (frame >= pAnim->frameCount - 1)
    {
        int transformIndex = animBone + (pAnim->frameCount - 1) * k;
        XASSERT(transformIndex < pAnim->boneTransformCount);
        *pOut = pAnim->pBoneTransforms[transformIndex];
        return;
    }
    int transformIndex1 = animBone + frame * k;
    int transformIndex2 = animBone + (frame + 1) * k;
    XASSERT(transformIndex2 < pAnim->boneTransformCount);
    BoneTransformInterpolate(pOut, pAnim->pBoneTransforms[transformIndex1], pAnim->pBoneTransforms[transformIndex2],
                             fraction);
}

static void sAnimBoneAccumPosition(float weight, int structBoneIndex, const BoneTransform& animatedBone,
                                   BoneTransform* pPose, const float* pBoneWeightTotal, int boneCount)
{
    XASSERT(structBoneIndex >= 0 && structBoneIndex < boneCount);
    if (weight <= EPSILON)
        return;
    // The weight pass must have counted this bone already, or the division below would have
    // nothing to divide by.
    XASSERT(pBoneWeightTotal[structBoneIndex] > EPSILON);
    // The sample's share of the bone: two instances of weight 1 get 0.5 each, which makes the
    // summed translations and scales an average.
    float w = weight / pBoneWeightTotal[structBoneIndex];
    BoneTransform weighted = {Quat{animatedBone.r.x * w, animatedBone.r.y * w, animatedBone.r.z * w, animatedBone.r.w * w},
                              animatedBone.t * w, animatedBone.s * w};
    sBoneTransformAccumulate(&pPose[structBoneIndex], weighted);
}

void AnimAccumAnimation(const DefAnimImportData* pAnim, const int32_t* pStructBoneIndex, float t, float weight,
                        BoneTransform* pPose, const float* pBoneWeightTotal, int boneCount)
{
    for (int b = 0; b < pAnim->boneNameCount; b++)
    {
        if (pStructBoneIndex[b] == -1)
            continue;
        BoneTransform animatedBone;
        AnimGetCurrentBonePositionAtTime(pAnim, t, b, &animatedBone);
        sAnimBoneAccumPosition(weight, pStructBoneIndex[b], animatedBone, pPose, pBoneWeightTotal, boneCount);
    }
}

void AnimComputeBoneMatrices(const DefStructureImportData* pStructure, BoneTransform* pPose,
                             BoneTransform* pBoneTransforms, Mat43* pBoneMatrices)
{
    memset((void*)pBoneTransforms, 0, sizeof(BoneTransform) * (size_t)pStructure->boneCount);
    for (int i = 0; i < pStructure->boneCount; i++)
    {
        const DefStructureBone& bone = pStructure->pBoneArray[i];
        // Sums of weighted rotations are usually shorter than unit length. A zero rotation cannot
        // be normalised, so bones that got no sample must hold the identity before this call.
        pPose[i].r = pPose[i].r / Len(pPose[i].r);
        // Parents precede their children: the load checks refuse any other order.
        if (bone.parentBoneIndex < 0)
            pBoneTransforms[i] = pPose[i];
        else
            BoneTransformCompose(&pBoneTransforms[i], pPose[i], pBoneTransforms[bone.parentBoneIndex]);
        // The inverse base pose takes a vertex from model space into the bone's own space, and the
        // bone matrix takes it out again at the current pose. A bone standing in its bind pose
        // therefore leaves its vertices where they were.
        Mat4 boneMatrix;
        Mat4FromBoneTransform(&boneMatrix, pBoneTransforms[i]);
        Mat43FromMat4Product(&pBoneMatrices[i], boneMatrix, bone.inverseBasePose);
    }
}

Vec3 SkinVertexPosition(const uint8_t* pVertex, const Mat43* pBoneMatrices)
{
    float p[3];
    // Copied out because a byte pointer into a vertex buffer need not be aligned for floats.
    memcpy(p, pVertex, sizeof(p));
    const uint8_t* pBones = pVertex + 36;
    const uint8_t* pWeights = pVertex + 40;
    Vec3 sum = {0.0f, 0.0f, 0.0f};
    for (int k = 0; k < 4; k++)
    {
        // An unused slot is passed over before its bone byte picks a matrix.
        if (pWeights[k] == 0)
            continue;
        const Mat43& m = pBoneMatrices[pBones[k]];
        // Weights are fractions of 255: 128 and 127 together make exactly 1. Bytes that add up to
        // less would pull the vertex towards the origin, since the sum is not divided by their
        // total.
        float w = (float)pWeights[k] / 255.0f;
        sum.x += (m.m11 * p[0] + m.m12 * p[1] + m.m13 * p[2] + m.m14) * w;
        sum.y += (m.m21 * p[0] + m.m22 * p[1] + m.m23 * p[2] + m.m24) * w;
        sum.z += (m.m31 * p[0] + m.m32 * p[1] + m.m33 * p[2] + m.m34) * w;
    }
    return sum;
}

// ---- Structure animations ----

static void sStructureAnimSize(StructureAnim* pStructureAnim, int boneCount)
{
    // The old contents are not carried over: StructureAnimUpdate refills both arrays right after
    // it resizes them.
    XFree(pStructureAnim->pBoneTransforms);
    XFree(pStructureAnim->pBoneMatrices);
    pStructureAnim->boneCount = boneCount;
    pStructureAnim->pBoneTransforms = (BoneTransform*)XMallocZero(boneCount * (int)sizeof(BoneTransform));
    pStructureAnim->pBoneMatrices = (Mat43*)XMallocZero(boneCount * (int)sizeof(Mat43));
}

StructureAnim* StructureAnimCreate(XAsset* assetStructure)
{
    DefStructure* pDef = nullptr;
    DefAutoLock autolock(assetStructure, ASSET_TYPE_STRUCTURE, (void**)&pDef);
    const DefStructureImportData* pData = StructureGetImportData(assetStructure, pDef);
    if (pData == nullptr || pData->boneCount <= 0)
        return nullptr;
    StructureAnim* pStructureAnim = gpAnimGameData->structureAnimAllocator.AllocZero();
    // The asset is kept and not its definition, because each update fetches the import data afresh
    // and a reload may have changed it.
    pStructureAnim->assetStructure = assetStructure;
    // Both arrays are all zero until the first StructureAnimUpdate; matrices used before that
    // would collapse the mesh into the origin.
    sStructureAnimSize(pStructureAnim, pData->boneCount);
    return pStructureAnim;
}

static void sAnimSetFree(AnimSet* pSet)
{
    // AnimInstance has no destructor to free its binding, so the bindings go here, while the nodes
    // can still be walked.
    for (auto* pNode = pSet->instances.GetHeadIter(); pNode != nullptr; pNode = pNode->mpNext)
        XFree(pNode->mValue.pStructBoneIndex);
    gpAnimGameData->animSetAllocator.Free(pSet);
}

static void sStructureAnimFreeSets(StructureAnim* pStructureAnim)
{
    // Each set is unlinked before it is freed, so the list holds no freed pointer.
    while (!pStructureAnim->animSets.IsEmpty())
        sAnimSetFree(pStructureAnim->animSets.RemoveHead());
}

void StructureAnimFree(StructureAnim* pStructureAnim)
{
    if (pStructureAnim == nullptr)
        return;
    // The sets go first, as this object's list is the way to reach them.
    sStructureAnimFreeSets(pStructureAnim);
    XFree(pStructureAnim->pBoneTransforms);
    XFree(pStructureAnim->pBoneMatrices);
    gpAnimGameData->structureAnimAllocator.Free(pStructureAnim);
}

void StructureAnimPlay(StructureAnim* pStructureAnim, XAsset* assetAnimation)
{
    // Done before the new keys are checked, so an animation that is refused leaves nothing
    // playing, and the next update puts every bone at the identity.
    sStructureAnimFreeSets(pStructureAnim);
    Animation* pDefAnimation = nullptr;
    DefAutoLock autolock(assetAnimation, ASSET_TYPE_ANIM, (void**)&pDefAnimation);
    const DefAnimImportData* pData = AnimGetImportData(pDefAnimation, AssetGetPath(assetAnimation).CStr());
    if (pData == nullptr)
        return;
    AnimSet* pSet = gpAnimGameData->animSetAllocator.AllocZero();
    // Seconds per cycle: 45 frames at 30 per second last 1.5, a rate of about 0.67 cycles per
    // second.
    float duration = (float)pData->frameCount / pDefAnimation->framesPerSecond;
    pSet->rate = 1.0f / duration;
    pSet->time = 0.0f;
    AnimInstance& instance = pSet->instances.AddTail();
    // The null bound pointers match no real keys, so the first pass of the next update makes the
    // binding.
    instance = AnimInstance{assetAnimation, 1.0f, nullptr, nullptr, nullptr, 0};
    pStructureAnim->animSets.AddTail(pSet);
}

// The binding of an instance to the structure's bones, made when its keys or the bones changed.
static const int32_t* sAnimInstanceBind(AnimInstance* pInstance, const DefStructureImportData* pStructure,
                                        const DefAnimImportData* pAnim)
{
    // The name search runs only when either address differs from the last one; in steady play this
    // is just the comparison.
    if (pInstance->pBoundAnim != pAnim || pInstance->pBoundStructure != pStructure)
    {
        XFree(pInstance->pStructBoneIndex);
        pInstance->pStructBoneIndex = (int32_t*)XMallocOrNull(pAnim->boneNameCount * (int)sizeof(int32_t));
        AnimBindBones(pStructure, pAnim, pInstance->pStructBoneIndex);
        pInstance->pBoundAnim = pAnim;
        pInstance->pBoundStructure = pStructure;
        pInstance->boundCount = pAnim->boneNameCount;
    }
    return pInstance->pStructBoneIndex;
}

// Whole cycles are dropped at once (a long step or a fast rate), keeping 1.0 for an exact end.
static float sAnimWrapTime(float time)
{
    // Times up to and including 1.0 pass unchanged. The negated test lets NaN through as well,
    // which the sampler takes as frame 0.
    if (!(time > 1.0f))
        return time;
    // 2.25 becomes 0.25; 3.0 would become 0 and is returned as 1.0, the last frame.
    float wrapped = time - std::floor(time);
    return wrapped > 0.0f ? wrapped : 1.0f;
}

// One signature for both passes, so that a single walk does the locking, key check and binding for
// each. The weight pass ignores the set and the pose.
typedef void (*AnimInstanceFunc)(const DefAnimImportData* pAnim, const int32_t* pStructBoneIndex, const AnimSet* pSet,
                                 BoneTransform* pPose, float* pBoneWeightTotal, int boneCount);

static void sAnimForEachInstance(StructureAnim* pStructureAnim, const DefStructureImportData* pStructure,
                                 AnimInstanceFunc func, BoneTransform* pPose, float* pBoneWeightTotal)
{
    for (auto* pSetNode = pStructureAnim->animSets.GetHeadIter(); pSetNode != nullptr; pSetNode = pSetNode->mpNext)
    {
        AnimSet* pSet = pSetNode->mValue;
        for (auto* pNode = pSet->instances.GetHeadIter(); pNode != nullptr; pNode = pNode->mpNext)
        {
            Animation* pDefAnimation = nullptr;
            // The lock object lives for one turn of the loop, which covers both the binding and
            // func's reading of the keys.
            DefAutoLock autolock(pNode->mValue.assetAnimation, ASSET_TYPE_ANIM, (void**)&pDefAnimation);
            const DefAnimImportData* pAnim =
                AnimGetImportData(pDefAnimation, AssetGetPath(pNode->mValue.assetAnimation).CStr());
            // Refused keys are skipped in both passes alike, so the totals count exactly the
            // instances that add samples.
            if (pAnim != nullptr)
                func(pAnim, sAnimInstanceBind(&pNode->mValue, pStructure, pAnim), pSet, pPose, pBoneWeightTotal,
                     pStructure->boneCount);
        }
    }
}

static void sAnimAccumBoneWeight(const DefAnimImportData* pAnim, const int32_t* pStructBoneIndex, const AnimSet*,
                                 BoneTransform*, float* pBoneWeightTotal, int boneCount)
{
    for (int b = 0; b < pAnim->boneNameCount; b++)
    {
        int structBoneIndex = pStructBoneIndex[b];
        if (structBoneIndex == -1)
            continue;
        XASSERT(structBoneIndex >= 0 && structBoneIndex < boneCount);
        // This 1 must equal the weight sAnimAccumPose hands on; if only one of them changed, a
        // bone's shares would no longer add up to 1.
        pBoneWeightTotal[structBoneIndex] += 1.0f;
    }
}

static void sAnimAccumPose(const DefAnimImportData* pAnim, const int32_t* pStructBoneIndex, const AnimSet* pSet,
                           BoneTransform* pPose, float* pBoneWeightTotal, int boneCount)
{
    AnimAccumAnimation(pAnim, pStructBoneIndex, pSet->time, 1.0f, pPose, pBoneWeightTotal, boneCount);
}

void StructureAnimUpdate(StructureAnim* pStructureAnim, int ms)
{
    DefStructure* pDef = nullptr;
    DefAutoLock autolock(pStructureAnim->assetStructure, ASSET_TYPE_STRUCTURE, (void**)&pDef);
    const DefStructureImportData* pStructure = StructureGetImportData(pStructureAnim->assetStructure, pDef);
    if (pStructure == nullptr || pStructure->boneCount <= 0)
        return;
    // A reload can change the bone count, and the matrices are written per bone of the current
    // data.
    if (pStructure->boneCount != pStructureAnim->boneCount)
        sStructureAnimSize(pStructureAnim, pStructure->boneCount);
    int n = pStructure->boneCount;
    // Fixed arrays on the stack: the structure's bone count has to stay within
    // ANIM_MAX_STRUCTURE_BONES.
    BoneTransform pose[ANIM_MAX_STRUCTURE_BONES];
    float boneWeightTotal[ANIM_MAX_STRUCTURE_BONES];
    // Both passes add to what is there, so the pose and the totals have to start at zero.
    memset((void*)pose, 0, sizeof(BoneTransform) * (size_t)n);
    memset(boneWeightTotal, 0, sizeof(float) * (size_t)n);

    // Milliseconds times cycles per second over 1000: a 16 ms step at rate 0.5 moves the time by
    // 0.008 of a cycle.
    for (auto* pNode = pStructureAnim->animSets.GetHeadIter(); pNode != nullptr; pNode = pNode->mpNext)
        pNode->mValue->time = sAnimWrapTime(pNode->mValue->time + (float)ms * pNode->mValue->rate / 1000.0f);
    sAnimForEachInstance(pStructureAnim, pStructure, sAnimAccumBoneWeight, pose, boneWeightTotal);
    sAnimForEachInstance(pStructureAnim, pStructure, sAnimAccumPose, pose, boneWeightTotal);
    for (int i = 0; i < n; i++)
    {
        // A bone that no animation reached still has a zero rotation and scale. The identity
        // places it at its parent and gives the normalisation a usable length.
        if (boneWeightTotal[i] <= EPSILON)
            BoneTransformSetIdentity(&pose[i]);
    }
    AnimComputeBoneMatrices(pStructure, pose, pStructureAnim->pBoneTransforms, pStructureAnim->pBoneMatrices);
}
