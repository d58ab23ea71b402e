// Loading every record of a pack of 2,000 mixed assets (particle effects, textures, fonts and
// sounds of varied sizes) against one plain sequential read of the same file. Both read every byte
// of the file: the records are loaded whole, hardware tails included, so the ratio is the cost of
// the catalog check, an open, an allocation and a relocation walk per record.
#include "data/DefBinPack.h"

#include "BenchDataSystem.h"
#include "BenchPackRead.h"
#include "core/XMemory.h"
#include "data/AssetCatalog.h"
#include "data/AssetSource.h"
#include "data/AssetType.h"
#include "data/AttribMap.h"
#include "data/DefHeader.h"
#include "data/FontSchema.h"
#include "data/ParticleSchema.h"
#include "data/SoundSchema.h"
#include "data/TextureSchema.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

constexpr int ASSET_COUNT = 2000;

// Zeroed memory, so fields the builders below leave unset are 0 or null when the pack is written.
template <typename T>
T* NewArray(int count)
{
    return (T*)XMallocZero(count * (int)sizeof(T));
}

XAsset* NewParticle(int index)
{
    DefHeader* pDefHeader = DefHeaderNew(gpParticleDefMap);
    Particle* pParticle = (Particle*)pDefHeader->pDefinition;
    pParticle->mEmitterCount = 1 + index % 4;
    pParticle->emitter = NewArray<DefEmitter>(pParticle->mEmitterCount);
    // Six zeroed keys are enough for every track below: the key count is 2 plus a remainder of at
    // most 4. Index 4 with emitter 0 gives 2 + 4 % 5 = 6, the full array.
    ParamRange keys[6] = {};
    for (int e = 0; e < pParticle->mEmitterCount; e++)
    {
        AttribMap* pAttribs = &pParticle->emitter[e].mEmitterAttribs;
        DefScalarTrack track = {keys, 2 + (index + e) % 5, 0, 0.5f, false, false};
        AttribMapSetString(&gParticleAttribTable, pAttribs, PARTICLE_ATTRIB_NAME, "emitter");
        AttribMapSetDef(&gParticleAttribTable, pAttribs, PARTICLE_ATTRIB_SPAWN_RATE, &track);
        AttribMapSetDef(&gParticleAttribTable, pAttribs, PARTICLE_ATTRIB_LAUNCH_SPEED, &track);
        // A reference to a texture the pack does not hold: the packed textures are named
        // res/ui/image and a number.
        AttribMapSetAssetPtr(&gParticleAttribTable, pAttribs, PARTICLE_ATTRIB_IMAGE,
                             AssetPtrFromPath("res/fx/spark.texture", ASSET_TYPE_TEXTURE));
    }
    // The index in the path gives each asset a name of its own in the catalog.
    std::string path = "res/fx/effect" + std::to_string(index) + ".particle";
    return AssetCatalogNewAsset(path.c_str(), ASSET_TYPE_PARTICLE, pDefHeader);
}

XAsset* NewTexture(int index)
{
    DefHeader* pDefHeader = DefHeaderNew(gpTextureDefMap);
    // The import data is a definition of its own with its own schema, so it comes from
    // DefinitionNew and is hung on the texture once filled.
    DefTextureImportData* pData = (DefTextureImportData*)DefinitionNew(gpDefTextureImportDataDefMap);
    pData->width = 16 << (index % 4);
    pData->height = 16;
    pData->imageCount = 1;
    pData->pImages = NewArray<DefTextureImage>(1);
    // Four bytes a pixel. The size must match the block allocated on the next line, since the two
    // describe the same pixels. Index 1 gives 32 x 16 x 4 = 2048 bytes.
    pData->pImages[0].imageSize = pData->width * pData->height * 4;
    pData->pImages[0].pImage = NewArray<uint8_t>(pData->pImages[0].imageSize);
    ((Texture*)pDefHeader->pDefinition)->pTextureImportData = pData;
    std::string path = "res/ui/image" + std::to_string(index) + ".texture";
    return AssetCatalogNewAsset(path.c_str(), ASSET_TYPE_TEXTURE, pDefHeader);
}

XAsset* NewFont(int index)
{
    DefHeader* pDefHeader = DefHeaderNew(gpFontDefMap);
    Font* pFont = (Font*)pDefHeader->pDefinition;
    pFont->layerCount = 1 + index % 2;
    pFont->pLayers = NewArray<DefFontLayer>(pFont->layerCount);
    for (int l = 0; l < pFont->layerCount; l++)
    {
        // Each layer refers to the same texture path, which is not itself among the packed assets.
        pFont->pLayers[l].assetTexture = AssetPtrFromPath("res/ui/font.texture", ASSET_TYPE_TEXTURE);
        // The count must be set before the array, which is sized from it; index 2 gives 32 + 2 =
        // 34 glyphs.
        pFont->pLayers[l].glyphCount = 32 + index % 64;
        pFont->pLayers[l].pGlyphs = NewArray<DefFontGlyph>(pFont->pLayers[l].glyphCount);
    }
    pFont->kerningPairCount = index % 16;
    // No pairs means a null array rather than an allocation of size zero.
    pFont->pKerningPairs = pFont->kerningPairCount > 0 ? NewArray<DefFontKerningPair>(pFont->kerningPairCount) : nullptr;
    std::string path = "res/ui/font" + std::to_string(index) + ".font";
    return AssetCatalogNewAsset(path.c_str(), ASSET_TYPE_FONT, pDefHeader);
}

XAsset* NewSound(int index)
{
    DefHeader* pDefHeader = DefHeaderNew(gpSoundDefMap);
    Sound* pSound = (Sound*)pDefHeader->pDefinition;
    pSound->permutationCount = 1 + index % 3;
    pSound->permutation = NewArray<DefSoundPermutation>(pSound->permutationCount);
    // The first permutation alone names a sound; others keep the zeroes from NewArray.
    pSound->permutation[0].soundasset = AssetPtrFromPath("res/sfx/base.sound", ASSET_TYPE_SOUND);
    pSound->pSoundImportData = (DefSoundImportData*)DefinitionNew(gpDefSoundImportDataDefMap);
    // Despite its name the count is in bytes here, as the block below holds one uint8_t for each.
    pSound->pSoundImportData->bitsCount = 1024 << (index % 4);
    pSound->pSoundImportData->bits = NewArray<uint8_t>(pSound->pSoundImportData->bitsCount);
    std::string path = "res/sfx/sound" + std::to_string(index) + ".sound";
    return AssetCatalogNewAsset(path.c_str(), ASSET_TYPE_SOUND, pDefHeader);
}

// Picked by i % 4, so the pack holds 500 assets of each kind, interleaved in this order.
XAsset* (*const sNewAsset[])(int) = {NewParticle, NewTexture, NewFont, NewSound};

// The pack, written once for both benchmarks in a folder removed at exit.
struct BenchPack
{
    fs::path folder;
    std::string path;
    int64_t size = 0;

    BenchPack()
    {
        // The process id keeps two runs at the same time out of each other's folder.
        folder = fs::temp_directory_path() / ("gorb-bench-pack-" + std::to_string(getpid()));
        fs::create_directories(folder / "res");
        fs::create_directories(folder / "sys");
        // The working directory moves into the new folder before the data system and the asset
        // source start, and it stays there. The pack's path is built from the folder's full path,
        // so it does not depend on that move.
        fs::current_path(folder);
        BenchDataSystemStart();
        AssetSourceInitForApp();
        XList<XAsset*> assets;
        for (int i = 0; i < ASSET_COUNT; i++)
            assets.AddTail(sNewAsset[i % 4](i));
        path = (folder / "bench.xpack").string();
        if (!DefBinWritePack(assets, path.c_str()))
            fprintf(stderr, "the benchmark's pack could not be written\n");
        size = (int64_t)fs::file_size(path);
    }

    // Runs at program exit, as the one instance is a static in GetBenchPack.
    ~BenchPack() { fs::remove_all(folder); }
};

const BenchPack& GetBenchPack()
{
    // Built by whichever benchmark asks first, before its timed loop, so making the pack is never
    // part of a figure. Later calls get the same pack.
    static BenchPack pack;
    return pack;
}

void PackLoadEveryRecord(benchmark::State& state)
{
    const BenchPack& pack = GetBenchPack();
    // The whole pack must load before anything is timed: a skipped record would make loading look
    // faster than it is.
    if (BenchPackLoadEveryRecord(pack.path.c_str()) != ASSET_COUNT)
        state.SkipWithError("not every record loads");
    for (auto _ : state)
        benchmark::DoNotOptimize(BenchPackLoadEveryRecord(pack.path.c_str()));
    // Both benchmarks count the file's full size per iteration, so their bytes per second can be
    // divided directly.
    state.SetBytesProcessed(state.iterations() * pack.size);
}

void PackReadSequentially(benchmark::State& state)
{
    const BenchPack& pack = GetBenchPack();
    // A file that cannot be opened answers 0 and a broken read answers less than the size, so
    // either one stops the benchmark here.
    if (BenchPackReadSequentially(pack.path.c_str()) != pack.size)
        state.SkipWithError("the file does not read whole");
    for (auto _ : state)
        benchmark::DoNotOptimize(BenchPackReadSequentially(pack.path.c_str()));
    state.SetBytesProcessed(state.iterations() * pack.size);
}

BENCHMARK(PackLoadEveryRecord)->Name("PackLoad/EveryRecord_vs_SequentialRead")->Unit(benchmark::kMillisecond);
BENCHMARK(PackReadSequentially)->Name("PackLoad/SequentialRead")->Unit(benchmark::kMillisecond);

} // namespace
