// A particle effect's text definition, played: whatever values a file holds, a system of it is
// made, stepped and coloured without an assertion, a hang or undefined arithmetic, and a same
// seed plays it the same way twice.
#include "FuzzSupport.h"

#include "app/GameState.h"
#include "core/XAlloc.h"
#include "core/XString.h"
#include "data/AssetCatalog.h"
#include "data/AssetSource.h"
#include "data/AssetType.h"
#include "data/DefHeader.h"
#include "data/DefParseRead.h"
#include "data/DefXML.h"
#include "data/Definition.h"
#include "data/ParticleSchema.h"
#include "math/Random.h"
#include "render/Particle.h"
#include "render/ParticleDef.h"

#include <cstring>
#include <vector>

constexpr int FUZZ_STEPS = 20;

// Every instance's place and colour, in tree order.
static void sFuzzVisit(const XList<ParticleEmitter>& list, std::vector<float>* pOut)
{
    for (const XList<ParticleEmitter>::Node* pNode = list.mpHead; pNode != nullptr; pNode = pNode->mpNext)
    {
        const ParticleEmitter* p = &pNode->mValue;
        Mat4 world = EmitterGetWorldMatrix(p);
        ColorRgbaI color = ParticleComputeColor(p);
        uint32_t packed;
        memcpy(&packed, &color, sizeof(packed));
        pOut->insert(pOut->end(), {world.m14, world.m24, p->mSpin, (float)packed});
        sFuzzVisit(p->mChildren, pOut);
    }
}

static std::vector<float> sFuzzPlay(XAsset* pAsset)
{
    RandomSeed(&gRandom, 7);
    std::vector<float> trace;
    ParticleSystem* pSystem = ParticleCreateAtVec2(pAsset, Vec2{100.0f, 100.0f});
    if (pSystem == nullptr)
        FuzzFail("an empty pool refused a system");
    for (int step = 0; step < FUZZ_STEPS && !pSystem->mDone; step++)
    {
        ParticleUpdate(pSystem);
        sFuzzVisit(pSystem->mEmitterList, &trace);
    }
    ParticleDestroy(pSystem);
    return trace;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzStartDataSystem();
    static GameData sGameData;
    if (gpGameData == nullptr)
    {
        gpGameData = &sGameData;
        ParticleInitForGame();
    }
    FuzzText input(data, size);
    AssetSourceSetRelativeDir("res/fx/");
    DefParseTree* pTree = DefXMLReadParseTreeFromMemory(gpParticleDefMap, input.Text());
    if (pTree == nullptr)
        return 0;
    DefHeader* pHeader = (DefHeader*)XMallocZero((int)sizeof(DefHeader));
    pHeader->pDefMap = gpParticleDefMap;
    pHeader->pParseTree = pTree;
    pHeader->pDefinition = DefinitionNewFromParseTree(pTree, gpParticleDefMap);
    XAsset* pAsset = AssetCatalogNewMemoryAsset(ASSET_TYPE_PARTICLE, pHeader);
    // As a load attaches it: codes no curve or distribution has are mended.
    ParticleAssetAttach(AssetGetPath(pAsset).CStr(), pHeader->pDefinition);
    std::vector<float> first = sFuzzPlay(pAsset);
    std::vector<float> second = sFuzzPlay(pAsset);
    // Bytes, not values: a NaN played twice is still the same play. Nothing played compares equal
    // without handing memcmp the null data of an empty vector.
    if (first.size() != second.size() ||
        (!first.empty() && memcmp(first.data(), second.data(), first.size() * sizeof(float)) != 0))
        FuzzFail("the same seed played the effect two ways");
    AssetCatalogPurgeAsset(pAsset);
    return 0;
}
