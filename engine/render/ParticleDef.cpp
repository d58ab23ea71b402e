/*
 * Turns an emitter instance and an attribute tag into a value. A lookup goes from the instance
 * through its system's asset to the emitter definition at mEmitterIndex, then into that emitter's
 * attribute map, and falls back to the attribute table's default. Track values also need a random
 * input, hashed from the instance's seed and the tag, and the life time and loop count. The
 * inheriting evaluations repeat this up the mpParent chain. Loading is handled here too: attaching
 * a definition mends unknown track codes before tracks are evaluated, and a failed asset gets a
 * small built-in definition.
 */
#include "ParticleDef.h"

#include "ParameterTrack.h"
#include "Particle.h"

#include "core/XAssert.h"
#include "core/XLog.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/AttribMap.h"
#include "data/DefHeader.h"
#include "data/DefParse.h"
#include "data/DefParseRead.h"
#include "data/DefXML.h"
#include "data/Definition.h"
#include "math/Rand.h"
#include "math/Scalar.h"
#include "math/XCurve.h"

#include <cstring>

// The bool exists only so that its initializer runs during static initialization and registers the
// operations without an explicit call.
static const bool sParticleTypeRegistered = [] {
    AssetRegistrySetOperations(ASSET_TYPE_PARTICLE,
                               AssetTypeOps{ParticleAssetAttach, nullptr, nullptr, ParticleMakeDatalessFailureAsset});
    return true;
}();

// Five particles of the placeholder image, turning.
static const char sParticleFailureText[] =
    "<Particle><emitter><Image>SYS/DUMMY_PARTICLE_IMAGE</Image>"
    "<SpawnMin><p><min>5</min><max>5</max><t>0</t></p></SpawnMin>"
    "<SpinSpeed><p><min>100</min><max>100</max><t>0</t></p></SpinSpeed></emitter></Particle>";

Particle* ParticleGetDef(XAsset* pAsset)
{
    XASSERT_CHECK(pAsset->assetType == ASSET_TYPE_PARTICLE, "assetPtr->assetType == ASSET_TYPE_PARTICLE", "");
    return (Particle*)AssetGetPtr(pAsset);
}

// The instance must have its system set, and mEmitterIndex must lie within the definition's
// emitters. The result points into the definition, so it is not the caller's to free.
const DefEmitter* EmitterGetDef(const ParticleEmitter* pEmitter)
{
    const Particle* pParticleDef = ParticleGetDef(pEmitter->mpSystem->mAsset);
    XASSERT_CHECK(pEmitter->mEmitterIndex >= 0 && pEmitter->mEmitterIndex < pParticleDef->mEmitterCount,
                  "pEmitter->mEmitterIndex >= 0 && pEmitter->mEmitterIndex < pParticleDef->mEmitterCount", "");
    return &pParticleDef->emitter[pEmitter->mEmitterIndex];
}

static const AttribMap* sEmitterAttribs(const ParticleEmitter* pEmitter)
{
    return &EmitterGetDef(pEmitter)->mEmitterAttribs;
}

// The cast is unchecked: tag must be one whose default is stored as a scalar track.
static const DefScalarTrack* sTrackDefault(int tag)
{
    return (const DefScalarTrack*)AttribTagGetDefault(&gParticleAttribTable, tag).pBlock;
}

// A stored track without keys (from a file) has no value of its own.
static bool sTrackIsUsable(const DefScalarTrack* pTrack)
{
    return pTrack != nullptr && pTrack->pCount > 0;
}

// Callers such as EmitterEvalTrack dereference the result without a test, so a tag passed here
// needs a default track in the table.
const DefScalarTrack* EmitterGetTrack(const ParticleEmitter* pEmitter, int tag)
{
    const DefScalarTrack* pTrack = (const DefScalarTrack*)AttribMapGetDef(
        &gParticleAttribTable, sEmitterAttribs(pEmitter), gpDefScalarTrackDefMap, tag);
    return sTrackIsUsable(pTrack) ? pTrack : sTrackDefault(tag);
}

// Being set depends on the map holding the tag, not on the track having keys: a stored track
// without keys gives true together with the default track. On false *ppTrack is left as it was.
bool EmitterGetTrackIfSet(const ParticleEmitter* pEmitter, int tag, const DefScalarTrack** ppTrack)
{
    if (!AttribMapHasTag(sEmitterAttribs(pEmitter), tag))
        return false;
    *ppTrack = EmitterGetTrack(pEmitter, tag);
    return true;
}

bool EmitterGetBool(const ParticleEmitter* pEmitter, int tag)
{
    return AttribMapGetBool(&gParticleAttribTable, sEmitterAttribs(pEmitter), tag);
}

int EmitterGetInt(const ParticleEmitter* pEmitter, int tag)
{
    return AttribMapGetInt(&gParticleAttribTable, sEmitterAttribs(pEmitter), tag);
}

XAsset* EmitterGetImage(const ParticleEmitter* pEmitter)
{
    return AttribMapGetAssetPtr(&gParticleAttribTable, sEmitterAttribs(pEmitter), PARTICLE_ATTRIB_IMAGE);
}

// ---- The asset type ----

void ParticleMakeDatalessFailureAsset(DefHeader* pDefHeader)
{
    // The header owns both the tree and the definition, so what a failed load left behind is
    // released before the replacements are stored.
    if (pDefHeader->pParseTree != nullptr)
        DefParseTreeFree(pDefHeader->pParseTree);
    DefinitionDelete(pDefHeader->pDefinition, pDefHeader->pDefMap);
    DefParseTree* pParseTree = DefXMLReadParseTreeFromMemory(pDefHeader->pDefMap, sParticleFailureText);
    XASSERT(pParseTree);
    pDefHeader->pParseTree = pParseTree;
    pDefHeader->pDefinition = DefinitionNewFromParseTree(pParseTree, pDefHeader->pDefMap);
}

// Codes are mended in place: pack data is writable, though its blocks cannot be reallocated.
static int sParticleMendTrackCodes(DefScalarTrack* pTrack)
{
    int mended = 0;
    // The result counts codes, not tracks: a bad distribution and two bad curves give 3.
    if (!TrackDistributionIsValid(pTrack->distribution))
    {
        pTrack->distribution = TRACK_DISTRIBUTION_UNIFORM;
        mended++;
    }
    for (int i = 0; i < pTrack->pCount; i++)
    {
        if (!XCurveTypeIsValid(pTrack->p[i].curve))
        {
            pTrack->p[i].curve = XCURVE_LINEAR;
            mended++;
        }
    }
    return mended;
}

static int sParticleMendEmitter(DefEmitter* pEmitter)
{
    int mended = 0;
    const AttribMap* pMap = &pEmitter->mEmitterAttribs;
    for (int i = 0; i < pMap->tagValueCount; i++)
    {
        // The table's type for the tag decides whether pBlock may be cast to a track. The pair is
        // const, but the block it points to is not, which lets the codes be changed.
        const AttribTagValuePair& pair = pMap->tagValues[i];
        if (AttribTagGetDefMap(&gParticleAttribTable, pair.tag) == gpDefScalarTrackDefMap && pair.value.pBlock)
            mended += sParticleMendTrackCodes((DefScalarTrack*)pair.value.pBlock);
    }
    return mended;
}

// Counts are summed over all emitters so that one asset logs at most one line.
void ParticleAssetAttach(const char* assetPath, void* pDefinition)
{
    Particle* pParticle = (Particle*)pDefinition;
    int mended = 0;
    for (int i = 0; i < pParticle->mEmitterCount; i++)
        mended += sParticleMendEmitter(&pParticle->emitter[i]);
    if (mended > 0)
        XDebugPrintf("Particle %s: %d unknown curve or distribution codes read as Linear or Uniform", assetPath,
                     mended);
}

// ---- Random inputs ----

float ParticleRandomAt(uint32_t key, float x)
{
    // The float's bit pattern is hashed, not its rounded value, so the slightest change of x gives
    // an unrelated number. Since 0.0f has all bits clear, x = 0 hashes the key alone.
    uint32_t bits;
    memcpy(&bits, &x, sizeof(bits));
    return ParticleRandomUnit(ParticleRandomHash(key + bits));
}

// With a fixed number of 0.8, a number of 0.4 for this time and a factor of 0.25, the result is
// 0.7.
float ParticleRandomWobbled(uint32_t key, float wobbleFactor, float time)
{
    float fixed = ParticleRandomAt(key, 0.0f);
    // The blend with factor 0 is exactly the fixed number; the second hash is not needed.
    if (wobbleFactor == 0.0f)
        return fixed;
    return Lerp(fixed, ParticleRandomAt(key, time), wobbleFactor);
}

// In unsigned arithmetic: tag × (seed + tag) overflows an int for most seeds.
float ParticleRandomForTag(int32_t seed, int tag, float wobbleFactor, float time)
{
    // Seed 10 and tag 3 give 3 × 13 = 39; seed -1 and tag 3 wrap to 3 × 2 = 6.
    uint32_t key = (uint32_t)tag * ((uint32_t)seed + (uint32_t)tag);
    return ParticleRandomWobbled(key, wobbleFactor, time);
}

float EmitterRandomForTag(const ParticleEmitter* pEmitter, int tag, float wobbleFactor, float time)
{
    return ParticleRandomForTag(pEmitter->mSeed, tag, wobbleFactor, time);
}

// ---- Track values ----

// The life wrapped during the last step when the time went back.
static int sEmitterPrevLoopCount(const ParticleEmitter* pEmitter)
{
    // With a previous time of 0.95, a time of 0.05 and a loop count of 3, the previous step
    // belonged to loop 2.
    return pEmitter->mTime < pEmitter->mPrevTime ? pEmitter->mLoopCount - 1 : pEmitter->mLoopCount;
}

// The given x replaces the one derived from the seed and tag, so the track's wobbleFactor plays no
// part.
float EmitterEvalTrackWithRandom(const ParticleEmitter* pEmitter, int tag, float x)
{
    return EvalScalarTrack(EmitterGetTrack(pEmitter, tag), pEmitter->mTime, pEmitter->mLoopCount, x);
}

float EmitterEvalTrackPrevWithRandom(const ParticleEmitter* pEmitter, int tag, float x)
{
    return EvalScalarTrack(EmitterGetTrack(pEmitter, tag), pEmitter->mPrevTime, sEmitterPrevLoopCount(pEmitter), x);
}

float EmitterEvalTrack(const ParticleEmitter* pEmitter, int tag)
{
    const DefScalarTrack* pTrack = EmitterGetTrack(pEmitter, tag);
    float x = EmitterRandomForTag(pEmitter, tag, pTrack->wobbleFactor, pEmitter->mTime);
    return EvalScalarTrack(pTrack, pEmitter->mTime, pEmitter->mLoopCount, x);
}

// The random input is taken at mPrevTime as well. With wobbleFactor 0 it equals the one
// EmitterEvalTrack uses, so the two differ only through the time and loop count.
float EmitterEvalTrackPrev(const ParticleEmitter* pEmitter, int tag)
{
    const DefScalarTrack* pTrack = EmitterGetTrack(pEmitter, tag);
    float x = EmitterRandomForTag(pEmitter, tag, pTrack->wobbleFactor, pEmitter->mPrevTime);
    return EvalScalarTrack(pTrack, pEmitter->mPrevTime, sEmitterPrevLoopCount(pEmitter), x);
}

// On false *pValue is untouched, which lets EmitterEvalProduct and EmitterEvalSum preload their
// neutral values.
bool EmitterEvalTrackIfSet(const ParticleEmitter* pEmitter, int tag, float* pValue)
{
    if (!AttribMapHasTag(sEmitterAttribs(pEmitter), tag))
        return false;
    *pValue = EmitterEvalTrack(pEmitter, tag);
    return true;
}

// A file may give any float: beyond the int range it saturates, and NaN reads as 0.
static int sTrackValueToInt(float value)
{
    // Just inside the int range, so that RoundToInt never gets a value it cannot hold. Floats here
    // lie 128 apart: 2147482880 is still rounded, while the next one, 2147483008, saturates.
    constexpr double limit = 2147483000.0;
    // Only NaN differs from itself. It has to be caught first, since both range tests below are
    // false for it.
    if (!(value == value))
        return 0;
    if ((double)value >= limit)
        return INT32_MAX;
    if ((double)value <= -limit)
        return INT32_MIN;
    return RoundToInt(value);
}

int EmitterEvalInt(const ParticleEmitter* pEmitter, int tag)
{
    return sTrackValueToInt(EmitterEvalTrack(pEmitter, tag));
}

bool EmitterEvalIntIfSet(const ParticleEmitter* pEmitter, int tag, int* pValue)
{
    float value;
    if (!EmitterEvalTrackIfSet(pEmitter, tag, &value))
        return false;
    *pValue = sTrackValueToInt(value);
    return true;
}

float ParticleEvalTrack(const ParticleEmitter* pParticle, int tag)
{
    return EmitterEvalTrack(pParticle, tag);
}

// A track that reads 4 now and 3 a step ago gives 1.
float ParticleEvalTrackDelta(const ParticleEmitter* pParticle, int tag)
{
    return EmitterEvalTrack(pParticle, tag) - EmitterEvalTrackPrev(pParticle, tag);
}

// Unlike the seeded evaluations, two calls at the same moment can differ. The loop count passed is
// 0, not the launcher's own.
bool EmitterEvalParentTrackIfSet(const ParticleEmitter* pEmitter, int tag, float* pValue)
{
    const ParticleEmitter* pParent = pEmitter->mpParent;
    const DefScalarTrack* pTrack;
    if (pParent == nullptr || !EmitterGetTrackIfSet(pParent, tag, &pTrack))
        return false;
    *pValue = EvalScalarTrack(pTrack, pParent->mTime, 0, RandFloat01());
    return true;
}

// ---- Inheritance ----

bool EmitterTrackInherits(const ParticleEmitter* pEmitter, int tag)
{
    // The flag is read from the instance's own track, so the launched particle decides whether its
    // launcher counts. If it doesn't set the tag, the default track's flag decides.
    return pEmitter->mpParent != nullptr && EmitterGetTrack(pEmitter, tag)->inherit;
}

// A particle at 0.5 that inherits from a launcher at 2 gets 1. A level that doesn't set the tag
// contributes a factor of 1, and the walk ends at the first level that has no launcher or doesn't
// inherit.
bool EmitterEvalProduct(const ParticleEmitter* pEmitter, int tag, float* pValue)
{
    float own = 1.0f;
    float inherited = 1.0f;
    bool ownSet = EmitterEvalTrackIfSet(pEmitter, tag, &own);
    bool inheritedSet = EmitterTrackInherits(pEmitter, tag) && EmitterEvalProduct(pEmitter->mpParent, tag, &inherited);
    if (!ownSet && !inheritedSet)
        return false;
    *pValue = own * inherited;
    return true;
}

float EmitterEvalProductOrTrack(const ParticleEmitter* pEmitter, int tag)
{
    float value;
    // When no level reached sets the tag, the instance's default track supplies the value.
    return EmitterEvalProduct(pEmitter, tag, &value) ? value : EmitterEvalTrack(pEmitter, tag);
}

// Works as EmitterEvalProduct does, with 0 as the neutral value: 3 of its own and 4 inherited give
// 7.
bool EmitterEvalSum(const ParticleEmitter* pEmitter, int tag, float* pValue)
{
    float own = 0.0f;
    float inherited = 0.0f;
    bool ownSet = EmitterEvalTrackIfSet(pEmitter, tag, &own);
    bool inheritedSet = EmitterTrackInherits(pEmitter, tag) && EmitterEvalSum(pEmitter->mpParent, tag, &inherited);
    if (!ownSet && !inheritedSet)
        return false;
    *pValue = own + inherited;
    return true;
}

// Defaults count at each level here, so there is always a result. A level that leaves the tag
// unset adds its default's value, where EmitterEvalSum would add 0.
float EmitterEvalInheritedSum(const ParticleEmitter* pEmitter, int tag)
{
    float value = EmitterEvalTrack(pEmitter, tag);
    if (EmitterTrackInherits(pEmitter, tag))
        value += EmitterEvalInheritedSum(pEmitter->mpParent, tag);
    return value;
}

// Each level's change is measured between that level's own mPrevTime and mTime.
float EmitterEvalInheritedDelta(const ParticleEmitter* pEmitter, int tag)
{
    float value = ParticleEvalTrackDelta(pEmitter, tag);
    if (EmitterTrackInherits(pEmitter, tag))
        value += EmitterEvalInheritedDelta(pEmitter->mpParent, tag);
    return value;
}
