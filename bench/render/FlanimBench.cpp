// Sampling the shipped wizard: every layer's quad at 1,000 random times of its animation.
//   FlanimSample1000/CompiledTracks_vs_FlatArrays: from the compiled definition, whose tracks hold
//     runs where a value repeats;
//   FlanimSample1000/FlatArrays: from the same definition with every track decoded into a flat
//     per-frame array beforehand, so that a value is read by its frame alone.
// Both sides go through the same sampling (frame pairs, shapes, lerp and the winding snap) and
// must give the same quads before timing. Items are layer samples.
#include "RenderBenchShell.h"

#include "BenchFamily.h"

#include "data/AssetCatalog.h"
#include "data/AssetSource.h"
#include "data/AssetType.h"
#include "data/AssetUtil.h"
#include "math/Random.h"
#include "render/FlanimDef.h"
#include "render/FlanimSample.h"
#include "render/FlanimTrack.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <vector>

namespace
{

constexpr int SAMPLE_TIMES = 1000;

const Flanim* gpWizard = nullptr;   // while the family runs

// The wizard compiled from its export, copied into the benchmarks' asset tree.
bool StartWizard()
{
    std::filesystem::path source = GORB_SOURCE_DIR;
    RenderBenchDataStart();
    std::filesystem::path folder = std::filesystem::path(AssetSourceGetWorkingDirectory()) / "res/monster/wizard";
    std::filesystem::create_directories(folder.parent_path());
    std::filesystem::copy(source / "res/monster/wizard", folder,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    gpWizard = FlanimGetDef(AssetPtrFromPath("res/monster/wizard/wizard.flanim", ASSET_TYPE_FLANIM));
    return true;
}

void StopWizard()
{
    gpWizard = nullptr;
    RenderBenchDataStop();
}

const BenchFamily kWizardFamily = {StartWizard, StopWizard};

// The definition with each track re-encoded as one value per frame; it shares everything else.
struct FlatFlanim
{
    Flanim mDef;
    std::vector<DefFlanimVertexList> mVertices;
    std::vector<std::vector<uint8_t>> mBytes;
};

void Flatten(const Flanim& def, FlatFlanim* pOut)
{
    pOut->mDef = def;
    pOut->mVertices.resize((size_t)def.mVertexCount);
    for (int v = 0; v < def.mVertexCount; v++)
    {
        for (int track = 0; track < FLANIM_TRACK_COUNT; track++)
        {
            bool vec2 = track < FLANIM_VEC2_TRACK_COUNT;
            std::vector<uint8_t> bytes((size_t)def.mFrameCount * (vec2 ? FLANIM_VEC2_BYTES : FLANIM_INT_BYTES));
            for (int frame = 0; frame < def.mFrameCount; frame++)
            {
                if (vec2)
                    FlanimTrackPutVec2(&bytes[(size_t)frame * FLANIM_VEC2_BYTES],
                                       FlanimGetUncompressedParamVec2(&def.mVertices[v], track, frame));
                else
                    FlanimTrackPutU32(&bytes[(size_t)frame * FLANIM_INT_BYTES],
                                      (uint32_t)FlanimGetUncompressedParamInt(&def.mVertices[v], track, frame));
            }
            pOut->mBytes.push_back(std::move(bytes));
            DefFlanimCompressedData& data = pOut->mVertices[(size_t)v].mCompressedData[track];
            data.mCompressedData = pOut->mBytes.back().data();
            data.mCompressedDataCount = (int32_t)pOut->mBytes.back().size();
            data.mCompressionType = vec2 ? FLANIM_ENCODING_VEC2_FRAMES : FLANIM_ENCODING_INT_FRAMES;
        }
    }
    pOut->mDef.mVertices = pOut->mVertices.data();
}

// The same random times of the whole animation for both sides.
std::vector<FlanimFrameTime> SampleTimes(const Flanim& def)
{
    Random random;
    RandomSeed(&random, 23);
    std::vector<FlanimFrameTime> times(SAMPLE_TIMES);
    for (FlanimFrameTime& time : times)
        FlanimCalcFrameTime(0, def.mFrameCount, RandomFloat01(&random), &time);
    return times;
}

void SampleAll(const Flanim& def, const std::vector<FlanimFrameTime>& times, std::vector<DefFlanimTransform>* pOut)
{
    size_t at = 0;
    for (const FlanimFrameTime& time : times)
        for (int layer = 0; layer < def.mLayerCount; layer++)
            FlanimGetTransformAtFrameTime(&def, layer, time, &(*pOut)[at++]);
}

bool SameSample(const DefFlanimTransform& a, const DefFlanimTransform& b)
{
    return memcmp(a.mVertex, b.mVertex, sizeof(a.mVertex)) == 0 &&
           memcmp(&a.mSpriteColor, &b.mSpriteColor, sizeof(SpriteColor)) == 0 && a.mImage == b.mImage &&
           a.mFlags == b.mFlags;
}

bool SameSamples(const std::vector<DefFlanimTransform>& a, const std::vector<DefFlanimTransform>& b)
{
    for (size_t i = 0; i < a.size(); i++)
        if (!SameSample(a[i], b[i]))
            return false;
    return a.size() == b.size();
}

template <bool kFlat>
void Sample(benchmark::State& state)
{
    BenchFamilyEnter(kWizardFamily);
    const Flanim* pWizard = gpWizard;
    if (pWizard->mLayerCount == 0)
    {
        state.SkipWithError("the wizard did not compile");
        return;
    }
    FlatFlanim flat;
    Flatten(*pWizard, &flat);
    std::vector<FlanimFrameTime> times = SampleTimes(*pWizard);
    size_t count = times.size() * (size_t)pWizard->mLayerCount;
    std::vector<DefFlanimTransform> ours(count), baseline(count);
    SampleAll(*pWizard, times, &ours);
    SampleAll(flat.mDef, times, &baseline);
    if (!SameSamples(ours, baseline))
    {
        state.SkipWithError("the flat arrays sample other quads");
        return;
    }
    const Flanim& def = kFlat ? flat.mDef : *pWizard;
    std::vector<DefFlanimTransform>& out = kFlat ? baseline : ours;
    for (auto _ : state)
    {
        SampleAll(def, times, &out);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed((int64_t)state.iterations() * (int64_t)count);
}

} // namespace

BENCHMARK_TEMPLATE(Sample, false)->Name("FlanimSample1000/CompiledTracks_vs_FlatArrays");
BENCHMARK_TEMPLATE(Sample, true)->Name("FlanimSample1000/FlatArrays");
