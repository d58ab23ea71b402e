// The per-step pose of a skeleton of M bones (a binary tree) playing one looped animation of 30
// keys at 30 a second, stepped 10 ms at a time: StructureAnimUpdate against Cal3D's CalMixer
// (updateAnimation then updateSkeleton). Both sample the keys around the time, blend them into
// the bones, walk the hierarchy and make each bone's skin transform; both get the same bind pose
// and the same keys, and their skin transforms are checked equal before timing. Items are bones
// posed. Without Cal3D the program holds no cases of this file.
#include "RenderBenchShell.h"

#include "BenchFamily.h"

#include "core/XMemory.h"
#include "data/AnimSchema.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/DefHeader.h"
#include "data/Definition.h"
#include "data/StructureSchema.h"
#include "math/Mat4.h"
#include "render/Anim.h"

#include <benchmark/benchmark.h>

#if GORB_HAVE_CAL3D
#include <cal3d/cal3d.h>
#include <cal3d/corekeyframe.h>
#include <cal3d/coretrack.h>

#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{

// Builds one random skeleton and animation per bone count in both libraries' forms, and times a
// single step of each. PoseDataFor makes a size the first time it is asked for and keeps it in
// gpPoses, so both benchmarks of a pair share one PoseData. Before it is handed out, SamePoses
// steps both sides together and stores its verdict in samePoses, which each benchmark reads before
// its timed loop. StartPoses must have run before gpPoses is touched, which BenchFamilyEnter sees
// to, and StopPoses takes everything down again.
constexpr int ANIM_FRAMES = 30;
constexpr float ANIM_FPS = 30.0f;
constexpr int STEP_MS = 10;
constexpr int CHECK_STEPS = 47;              // past the first wrap, between two keys

struct PoseData
{
    std::unique_ptr<CalCoreModel> pCoreModel;
    // Declared after pCoreModel so that it is destroyed first: the model is built on a plain
    // pointer to the core model.
    std::unique_ptr<CalModel> pModel;
    XAsset* pStructure = nullptr;
    XAsset* pAnimation = nullptr;
    // A plain pointer that this struct's destruction does not free; StopPoses hands it to
    // StructureAnimFree before the map goes.
    StructureAnim* pOurs = nullptr;
    int boneCount = 0;
    bool samePoses = false;                  // after the same steps, checked once at creation
};

// Cal3D turns vectors by the conjugate of what its quaternions hold for us.
Quat OurQuat(const CalQuaternion& q)
{
    return Quat{-q.x, -q.y, -q.z, q.w};
}

// Starts from the identity's w of 1 and adds up to spread on each other axis, so spread bounds the
// angle: 0.5 gives at most about 82 degrees, 0.05 about 10. The length before division is at least
// 1, so it cannot divide by zero.
CalQuaternion RandomRotation(std::mt19937* pRandom, float spread)
{
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    CalQuaternion q(unit(*pRandom) * spread, unit(*pRandom) * spread, unit(*pRandom) * spread, 1.0f);
    float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return CalQuaternion(q.x / length, q.y / length, q.z / length, q.w / length);
}

int ParentOf(int bone)
{
    // Numbered as a heap: bones 3 and 4 hang from bone 1, and bone 0 is the root with parent -1. A
    // parent's index is always below its child's, and the loops that build bones in rising order
    // rely on this.
    return bone == 0 ? -1 : (bone - 1) / 2;
}

// The bind pose: bone b has a random local rotation and offset; its bone space is the inverse of
// where the pose puts it.
void MakeSkeletons(PoseData* pData, std::mt19937* pRandom, std::vector<BoneTransform>* pBind)
{
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    CalCoreSkeleton* pSkeleton = new CalCoreSkeleton();
    pData->pCoreModel->setCoreSkeleton(pSkeleton);
    for (int b = 0; b < pData->boneCount; b++)
    {
        CalCoreBone* pBone = new CalCoreBone("bone" + std::to_string(b));
        pBone->setCoreSkeleton(pSkeleton);
        pBone->setParentId(ParentOf(b));
        pBone->setRotation(RandomRotation(pRandom, 0.5f));
        pBone->setTranslation(CalVector(unit(*pRandom), 1.0f + unit(*pRandom), unit(*pRandom)));
        // Bones are added in index order so that a bone's id equals b; the parent ids, the tracks'
        // bone ids and the comparison in SamePoses all use that number.
        pSkeleton->addCoreBone(pBone);
        if (b > 0)
            pSkeleton->getCoreBone(ParentOf(b))->addChildId(b);
        // Records the same local pose for our structure, with a scale of one because the Cal3D
        // bones are given only a rotation and a translation.
        pBind->push_back(BoneTransform{OurQuat(pBone->getRotation()),
                                       Vec3{pBone->getTranslation().x, pBone->getTranslation().y, pBone->getTranslation().z},
                                       Vec3{1.0f, 1.0f, 1.0f}});
    }
    // Works out the absolute transforms from the local ones, so it has to come after all the
    // parent and child links and before the loop below reads them.
    pSkeleton->calculateState();
    for (CalCoreBone* pBone : pSkeleton->getVectorCoreBone())
    {
        CalQuaternion rotation = pBone->getRotationAbsolute();
        rotation.conjugate();
        // The inverse of "rotate by R, then move by T" is to rotate by R's conjugate and move by
        // -T turned by that conjugate. An unrotated bone at (0, 2, 0) thus gets the translation
        // (0, -2, 0), which brings its own bind position to the origin.
        CalVector translation = CalVector(0, 0, 0) - pBone->getTranslationAbsolute();
        translation *= rotation;
        pBone->setRotationBoneSpace(rotation);
        pBone->setTranslationBoneSpace(translation);
    }
}

XAsset* NewOurStructure(const PoseData& data, const std::vector<BoneTransform>& bind)
{
    DefHeader* pHeader = DefHeaderNew(gpStructureDefMap);
    DefStructure* pDef = (DefStructure*)pHeader->pDefinition;
    DefStructureImportData* pImport = (DefStructureImportData*)DefinitionNew(gpDefStructureImportDataDefMap);
    pImport->boneCount = data.boneCount;
    pImport->pBoneArray = (DefStructureBone*)XMallocZeroOrNull(data.boneCount * (int)sizeof(DefStructureBone));
    std::vector<BoneTransform> absolute(bind.size());
    for (int b = 0; b < data.boneCount; b++)
    {
        DefStructureBone& bone = pImport->pBoneArray[b];
        DefinitionFillBlockWithDefaults(&bone, gpDefStructureBoneDefMap);
        // MakeAnimations gives its keys the same "bone" plus index names, so name and hash agree
        // between the structure and the animation.
        DefinitionSetHashedName(&bone.boneName, &bone.boneNameHash, ("bone" + std::to_string(b)).c_str());
        bone.parentBoneIndex = ParentOf(b);
        bone.boneTransform = bind[b];
        if (ParentOf(b) < 0)
            absolute[b] = bind[b];
        else
            BoneTransformCompose(&absolute[b], bind[b], absolute[ParentOf(b)]);
        Mat4 basePose;
        Mat4FromBoneTransform(&basePose, absolute[b]);
        Mat4Inverse(&bone.inverseBasePose, basePose);
    }
    pDef->pStructureImportData = pImport;
    // The bone count is part of the path, as in res/bench/pose32.structure, so each size gets an
    // asset of its own.
    return AssetCatalogNewAsset(("res/bench/pose" + std::to_string(data.boneCount) + ".structure").c_str(),
                                ASSET_TYPE_STRUCTURE, pHeader);
}

// Keys wobble around the bind pose; Cal3D's keys sit where ours fall: frame f of F at
// f / (F - 1) of a cycle lasting F / fps seconds.
void MakeAnimations(PoseData* pData, std::mt19937* pRandom)
{
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    CalCoreAnimation* pCal = new CalCoreAnimation();
    float duration = (float)ANIM_FRAMES / ANIM_FPS;
    pCal->setDuration(duration);
    DefHeader* pHeader = DefHeaderNew(gpAnimationDefMap);
    Animation* pDef = (Animation*)pHeader->pDefinition;
    pDef->framesPerSecond = ANIM_FPS;
    DefAnimImportData* pKeys = (DefAnimImportData*)DefinitionNew(gpDefAnimImportDataDefMap);
    int n = pData->boneCount;
    pKeys->frameCount = ANIM_FRAMES;
    pKeys->boneNameCount = n;
    pKeys->pBoneNames = (DefAnimBoneName*)XMallocZeroOrNull(n * (int)sizeof(DefAnimBoneName));
    pKeys->boneTransformCount = n * ANIM_FRAMES;
    pKeys->pBoneTransforms = (BoneTransform*)XMallocZeroOrNull(pKeys->boneTransformCount * (int)sizeof(BoneTransform));
    CalCoreSkeleton* pSkeleton = pData->pCoreModel->getCoreSkeleton();
    for (int b = 0; b < n; b++)
    {
        DefinitionSetHashedName(&pKeys->pBoneNames[b].boneName, &pKeys->pBoneNames[b].boneNameHash,
                                ("bone" + std::to_string(b)).c_str());
        CalCoreTrack* pTrack = new CalCoreTrack();
        pTrack->create();
        pTrack->setCoreBoneId(b);
        CalCoreBone* pBone = pSkeleton->getCoreBone(b);
        for (int f = 0; f < ANIM_FRAMES; f++)
        {
            // A copy, so the wobble applied next leaves the bone's bind rotation as it was.
            CalQuaternion rotation = pBone->getRotation();
            rotation *= RandomRotation(pRandom, 0.05f);
            CalVector translation = pBone->getTranslation() + CalVector(unit(*pRandom), unit(*pRandom), unit(*pRandom)) * 0.1f;
            CalCoreKeyframe* pKey = new CalCoreKeyframe();
            pKey->create();
            // With 30 keys over 1 second, key 1 falls at 1/29 s, about 0.034, and key 29 exactly
            // at the end of the cycle.
            pKey->setTime(duration * (float)f / (float)(ANIM_FRAMES - 1));
            pKey->setRotation(rotation);
            pKey->setTranslation(translation);
            pTrack->addCoreKeyframe(pKey);
            // Transforms are stored frame by frame, with all bones of a frame side by side: with
            // 32 bones, frame 2 of bone 5 is at 2 * 32 + 5 = 69.
            pKeys->pBoneTransforms[f * n + b] =
                BoneTransform{OurQuat(rotation), Vec3{translation.x, translation.y, translation.z}, Vec3{1.0f, 1.0f, 1.0f}};
        }
        pCal->addCoreTrack(pTrack);
    }
    int id = pData->pCoreModel->addCoreAnimation(pCal);
    pDef->pAnimImportData = pKeys;
    pData->pAnimation = AssetCatalogNewAsset(("res/bench/pose" + std::to_string(n) + ".anim").c_str(), ASSET_TYPE_ANIM,
                                             pHeader);
    // The model is made once the core model holds both skeleton and animation, so that its mixer
    // can find the animation by id.
    pData->pModel = std::make_unique<CalModel>(pData->pCoreModel.get());
    pData->pModel->getMixer()->blendCycle(id, 1.0f, 0.0f);
    // The mixer takes the cycle's weight on its first update, before which its clock stands still.
    pData->pModel->getMixer()->updateAnimation(0.0f);
}

bool SamePoses(PoseData& data);

// One per bone count while the family runs: both sides of a pair time the same data.
std::map<int, std::unique_ptr<PoseData>>* gpPoses = nullptr;

bool StartPoses()
{
    RenderBenchDataStart();
    AnimInitForGame();
    gpPoses = new std::map<int, std::unique_ptr<PoseData>>();
    return true;
}

void StopPoses()
{
    // The instances go first, while the animation system and the asset data they were made from
    // are still up; the rest is undone in the reverse order of StartPoses.
    for (auto& [boneCount, pData] : *gpPoses)
        StructureAnimFree(pData->pOurs);
    delete gpPoses;
    gpPoses = nullptr;
    AnimDisposeForGame();
    RenderBenchDataStop();
}

const BenchFamily kPoseFamily = {StartPoses, StopPoses};

PoseData* PoseDataFor(int boneCount)
{
    BenchFamilyEnter(kPoseFamily);
    // Looking up a new size inserts a null entry, which is filled only when the data is complete.
    // The reference stays good because a std::map does not move its entries.
    std::unique_ptr<PoseData>& made = (*gpPoses)[boneCount];
    if (made != nullptr)
        return made.get();
    // A fixed seed gives each size the same data on every run of a build. The skeleton and then
    // the keys draw from this one generator, so changing the order or number of draws changes the
    // poses.
    std::mt19937 random(23);
    auto data = std::make_unique<PoseData>();
    data->boneCount = boneCount;
    data->pCoreModel = std::make_unique<CalCoreModel>("pose");
    std::vector<BoneTransform> bind;
    MakeSkeletons(data.get(), &random, &bind);
    data->pStructure = NewOurStructure(*data, bind);
    MakeAnimations(data.get(), &random);
    data->pOurs = StructureAnimCreate(data->pStructure);
    StructureAnimPlay(data->pOurs, data->pAnimation);
    // This moves both clocks on by CHECK_STEPS steps, so timing starts from there and not from the
    // first key.
    data->samePoses = SamePoses(*data);
    made = std::move(data);
    return made.get();
}

void StepOurs(PoseData& data)
{
    StructureAnimUpdate(data.pOurs, STEP_MS);
}

void StepCal3D(PoseData& data)
{
    // Cal3D takes seconds, so the 10 ms step becomes 0.01.
    data.pModel->getMixer()->updateAnimation((float)STEP_MS / 1000.0f);
    data.pModel->getMixer()->updateSkeleton();
}

bool Near(float a, float b)
{
    // The tolerance is absolute near zero and grows with the value: 0.002 around 0, 0.02 around 9.
    // A NaN on either side fails the comparison and so counts as a difference.
    return std::fabs(a - b) <= 0.002f * (1.0f + std::fabs(b));
}

bool SamePoses(PoseData& data)
{
    for (int step = 0; step < CHECK_STEPS; step++)
    {
        StepOurs(data);
        StepCal3D(data);
    }
    const std::vector<CalBone*>& bones = data.pModel->getSkeleton()->getVectorBone();
    for (int b = 0; b < data.boneCount; b++)
    {
        const CalMatrix& m = bones[b]->getTransformMatrix();
        const CalVector& t = bones[b]->getTranslationBoneSpace();
        const Mat43& ours = data.pOurs->pBoneMatrices[b];
        // Puts Cal3D's separate rotation and translation in the order of our three rows of four,
        // with the translation as each row's last entry.
        const float theirs[12] = {m.dxdx, m.dxdy, m.dxdz, t.x, m.dydx, m.dydy, m.dydz, t.y, m.dzdx, m.dzdy, m.dzdz, t.z};
        const float mine[12] = {ours.m11, ours.m12, ours.m13, ours.m14, ours.m21, ours.m22,
                                ours.m23, ours.m24, ours.m31, ours.m32, ours.m33, ours.m34};
        for (int i = 0; i < 12; i++)
        {
            if (!Near(mine[i], theirs[i]))
                return false;
        }
    }
    return true;
}

void PoseOurs(benchmark::State& state)
{
    PoseData* data = PoseDataFor((int)state.range(0));
    if (!data->samePoses)
    {
        state.SkipWithError("poses differ from Cal3D's");
        return;
    }
    // Each step carries on from the pose the last one left, and the looped animation allows any
    // number of them. Building and checking the data stay outside the timed loop.
    for (auto _ : state)
    {
        StepOurs(*data);
        benchmark::DoNotOptimize(data->pOurs->pBoneMatrices);
    }
    state.SetItemsProcessed(state.iterations() * data->boneCount);
}

void PoseCal3D(benchmark::State& state)
{
    PoseData* data = PoseDataFor((int)state.range(0));
    // The same flag stops both benchmarks of a pair, so neither gives a time for work that does
    // not match.
    if (!data->samePoses)
    {
        state.SkipWithError("poses differ from ours");
        return;
    }
    CalSkeleton* pSkeleton = data->pModel->getSkeleton();
    for (auto _ : state)
    {
        StepCal3D(*data);
        benchmark::DoNotOptimize(pSkeleton);
    }
    state.SetItemsProcessed(state.iterations() * data->boneCount);
}

} // namespace

// The argument is the bone count and the key into gpPoses, so both lines need the same list to
// share data. The trees reach 1, 5 and 7 levels below the root.
BENCHMARK(PoseOurs)->Name("AnimPose/StructureAnimUpdate_vs_CalMixer")->Arg(2)->Arg(32)->Arg(128);
BENCHMARK(PoseCal3D)->Name("AnimPose/CalMixer")->Arg(2)->Arg(32)->Arg(128);

#endif
