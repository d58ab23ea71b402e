// Writes the seed inputs of the blob and pack fuzz targets with the project's own writer:
//
//     DefBinSeeds <corpus folder>
//
// fills <corpus>/DefBin/ (a type byte, then one blob) and <corpus>/DefBinPack/ (a pack of every
// asset type, and a compiled file of one asset). Run it again when a schema changes.
#include "core/XMemory.h"
#include "data/AssetCatalog.h"
#include "data/AssetSource.h"
#include "data/AssetType.h"
#include "data/AttribMap.h"
#include "data/DataSystem.h"
#include "data/DefBin.h"
#include "data/DefBinPack.h"
#include "data/DefHeader.h"
#include "data/FontSchema.h"
#include "data/ParticleSchema.h"
#include "data/SoundSchema.h"
#include "data/TextureSchema.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{

template <typename T>
T* NewArray(int count)
{
    // The memory comes zeroed, so a filler sets just the fields it wants and the rest stay 0 or
    // null.
    return (T*)XMallocZero(count * (int)sizeof(T));
}

// Two mip images in the hardware tail.
void FillTexture(void* pDefinition)
{
    Texture* pTexture = (Texture*)pDefinition;
    DefTextureImportData* pData = (DefTextureImportData*)DefinitionNew(gpDefTextureImportDataDefMap);
    pData->width = 2;
    pData->height = 2;
    pData->imageCount = 2;
    pData->pImages = NewArray<DefTextureImage>(2);
    for (int i = 0; i < 2; i++)
    {
        // Four bytes a pixel: 16 for the 2x2 image, then 16 >> 2 = 4 for the 1x1 one. The
        // allocation below repeats the shift, and the two must stay equal.
        pData->pImages[i].imageSize = 16 >> (2 * i);
        pData->pImages[i].pImage = NewArray<uint8_t>(16 >> (2 * i));
    }
    pData->atlasTexture = AssetPtrFromPath("res/seed/atlas.texture", ASSET_TYPE_TEXTURE);
    pTexture->pTextureImportData = pData;
}

void FillParticle(void* pDefinition)
{
    Particle* pParticle = (Particle*)pDefinition;
    pParticle->mEmitterCount = 1;
    pParticle->emitter = NewArray<DefEmitter>(1);
    AttribMap* pAttribs = &pParticle->emitter->mEmitterAttribs;
    // Static, so the keys outlive this call even if the attribute map keeps the track's pointer to
    // them. The 2 in the track below is the length of this array and changes with it.
    static ParamRange keys[] = {{0.0f, 1.0f, 0.0f, 1}, {2.0f, 3.0f, 1.0f, 2}};
    DefScalarTrack track = {keys, 2, 0, 0.5f, true, false};
    AttribMapSetString(&gParticleAttribTable, pAttribs, PARTICLE_ATTRIB_NAME, "seed");
    AttribMapSetDef(&gParticleAttribTable, pAttribs, PARTICLE_ATTRIB_SPAWN_RATE, &track);
    AttribMapSetAssetPtr(&gParticleAttribTable, pAttribs, PARTICLE_ATTRIB_IMAGE,
                         AssetPtrFromPath("res/seed/spark.texture", ASSET_TYPE_TEXTURE));
}

void FillFont(void* pDefinition)
{
    Font* pFont = (Font*)pDefinition;
    pFont->layerCount = 1;
    pFont->pLayers = NewArray<DefFontLayer>(1);
    pFont->pLayers[0].assetTexture = AssetPtrFromPath("res/seed/font.texture", ASSET_TYPE_TEXTURE);
    pFont->pLayers[0].glyphCount = 2;
    pFont->pLayers[0].pGlyphs = NewArray<DefFontGlyph>(2);
    pFont->kerningPairCount = 1;
    pFont->pKerningPairs = NewArray<DefFontKerningPair>(1);
}

void FillSound(void* pDefinition)
{
    Sound* pSound = (Sound*)pDefinition;
    pSound->permutationCount = 1;
    pSound->permutation = NewArray<DefSoundPermutation>(1);
    pSound->permutation[0].soundasset = AssetPtrFromPath("res/seed/other.sound", ASSET_TYPE_SOUND);
    pSound->pSoundImportData = (DefSoundImportData*)DefinitionNew(gpDefSoundImportDataDefMap);
    // The count must match the allocation below. The payload is five zero bytes, not encoded
    // sound.
    pSound->pSoundImportData->bitsCount = 5;
    pSound->pSoundImportData->bits = NewArray<uint8_t>(5);
}

// Pairs an asset type with the function that fills its definition. The function casts the untyped
// pointer to its own struct, so a wrong pairing would write through the wrong layout.
struct SeedFiller
{
    int32_t assetType;
    void (*fill)(void* pDefinition);
};

// A type without a row here is still written, with its defaults alone.
const SeedFiller sSeedFillers[] = {
    {ASSET_TYPE_TEXTURE, FillTexture},
    {ASSET_TYPE_PARTICLE, FillParticle},
    {ASSET_TYPE_FONT, FillFont},
    {ASSET_TYPE_SOUND, FillSound},
};

// The type's defaults, with content where a filler has some.
DefHeader* NewSeedHeader(int32_t assetType)
{
    DefHeader* pDefHeader = DefHeaderNew(AssetTypeGetDefMap(assetType));
    for (const SeedFiller& filler : sSeedFillers)
    {
        if (filler.assetType == assetType)
            filler.fill(pDefHeader->pDefinition);
    }
    return pDefHeader;
}

// Measures the blob first, then serializes it into a buffer of just that size behind the type
// byte. The header is only read and stays the caller's.
void WriteBlobSeed(const fs::path& folder, int32_t assetType, const DefHeader* pDefHeader, const char* name)
{
    int32_t size = 0;
    DefBinSerializeGetSize(pDefHeader->pDefinition, pDefHeader->pDefMap, &size, nullptr);
    // One byte more than the blob: a blob of 100 bytes gives a seed of 101, with the type at index
    // 0 and the blob from index 1.
    std::vector<uint8_t> seed((size_t)size + 1);
    seed[0] = (uint8_t)assetType;
    DefBinSerializeToBuffer(pDefHeader->pDefinition, pDefHeader->pDefMap, seed.data() + 1, size);
    // The temporary stream closes at the end of this statement, so the seed is written out before
    // the function returns.
    std::ofstream(folder / (std::string(name) + ".blob"), std::ios::binary)
        .write((const char*)seed.data(), (std::streamsize)seed.size());
}

// A particle whose emitter names itself twice: the relocation must refuse it, as the map's own
// setters can never make it.
void WriteRepeatedTagSeed(const fs::path& folder)
{
    DefHeader* pDefHeader = NewSeedHeader(ASSET_TYPE_PARTICLE);
    AttribMap* pAttribs = &((Particle*)pDefHeader->pDefinition)->emitter->mEmitterAttribs;
    // The header's own pairs are set aside here and put back before it is freed. Otherwise the
    // free would be given the array on this stack and its string literals, and the real pairs
    // would be lost.
    const AttribMap kept = *pAttribs;
    AttribTagValuePair pairs[2] = {{PARTICLE_ATTRIB_NAME, {}}, {PARTICLE_ATTRIB_NAME, {}}};
    pairs[0].value.pText = "first";
    pairs[1].value.pText = "second";
    *pAttribs = {2, pairs};
    WriteBlobSeed(folder, ASSET_TYPE_PARTICLE, pDefHeader, "ParticleRepeatedName");
    *pAttribs = kept;
    DefHeaderFree(pDefHeader);
}

// Every registered type: a blob seed each, and one asset each for the packs.
void WriteSeeds(const fs::path& corpus)
{
    // The folders have to exist first, as opening an output stream does not create them.
    fs::create_directories(corpus / "DefBin");
    fs::create_directories(corpus / "DefBinPack");
    XList<XAsset*> assets;
    XList<XAsset*> one;
    for (int32_t type = 0; type < ASSET_TYPE_COUNT; type++)
    {
        if (AssetTypeGetDefMap(type) == nullptr)
            continue;
        DefHeader* pDefHeader = NewSeedHeader(type);
        WriteBlobSeed(corpus / "DefBin", type, pDefHeader, pDefHeader->pDefMap->name);
        // Without an extension there is no path to register the asset under, so such a type gets
        // its blob seed but no place in the packs, and its header is freed here. The other headers
        // go to the catalog with their new assets.
        if (AssetTypeGetExtension(type)[0] == 0)
        {
            DefHeaderFree(pDefHeader);
            continue;
        }
        std::string path = std::string("res/seed/seed.") + AssetTypeGetExtension(type);
        assets.AddTail(AssetCatalogNewAsset(path.c_str(), type, pDefHeader));
    }
    WriteRepeatedTagSeed(corpus / "DefBin");
    // Finds the asset the loop above registered, so this has to come after it and the path must
    // match the one built there.
    one.AddTail(AssetPtrFromPath("res/seed/seed.particle", ASSET_TYPE_PARTICLE));
    if (!DefBinWritePack(assets, (corpus / "DefBinPack/every-type.xpack").c_str()) ||
        !DefBinWritePack(one, (corpus / "DefBinPack/particle.xbin").c_str()))
        fprintf(stderr, "DefBinSeeds: a pack could not be written\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "usage: DefBinSeeds <corpus folder>\n");
        return 2;
    }
    // Made absolute before the current folder changes below; a relative argument would otherwise
    // end up inside the temporary folder.
    fs::path corpus = fs::absolute(argv[1]);
    // Compiling mode finds its asset folders from the current folder.
    fs::path work = fs::temp_directory_path() / "gorb-defbin-seeds";
    fs::create_directories(work / "res");
    fs::create_directories(work / "sys");
    fs::current_path(work);
    DataSystemInitForApp();
    AssetSourceInitForApp();
    // Needs both systems running: it looks up definition maps and registers assets. They are then
    // shut down in the reverse order of their start.
    WriteSeeds(corpus);
    AssetSourceDisposeForApp();
    DataSystemDisposeForApp();
    fs::remove_all(work);
    return 0;
}
