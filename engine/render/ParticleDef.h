// Particle definitions: the particle asset type, and how one emitter instance reads its
// attributes: per-instance random inputs derived from its seed and the tag, track values now and
// one step ago, and values inherited from the instance that launched it.
#pragma once

#include "data/ParticleSchema.h"

#include <cstdint>

struct DefHeader;
struct ParticleEmitter;
struct XAsset;

Particle* ParticleGetDef(XAsset* pAsset);          // loads on demand
const DefEmitter* EmitterGetDef(const ParticleEmitter* pEmitter);

// The map's value, or the attribute's default (also for a stored track without keys).
const DefScalarTrack* EmitterGetTrack(const ParticleEmitter* pEmitter, int tag);
bool EmitterGetTrackIfSet(const ParticleEmitter* pEmitter, int tag, const DefScalarTrack** ppTrack);
bool EmitterGetBool(const ParticleEmitter* pEmitter, int tag);
int EmitterGetInt(const ParticleEmitter* pEmitter, int tag);
XAsset* EmitterGetImage(const ParticleEmitter* pEmitter);   // null when none

// The type's failure asset: one spinning emitter of the placeholder image.
void ParticleMakeDatalessFailureAsset(DefHeader* pDefHeader);
// A loaded definition's track codes are checked once; unknown ones read as Linear and Uniform.
void ParticleAssetAttach(const char* assetPath, void* pDefinition);

// Random inputs in [0, 1): the same for the same seed, tag and time. wobbleFactor 0 gives one
// number for the particle's whole life, 1 a new one at every life time.
float ParticleRandomAt(uint32_t key, float x);
float ParticleRandomWobbled(uint32_t key, float wobbleFactor, float time);
float ParticleRandomForTag(int32_t seed, int tag, float wobbleFactor, float time);
float EmitterRandomForTag(const ParticleEmitter* pEmitter, int tag, float wobbleFactor, float time);

// Track values at the instance's life time (or the previous one), with its own random input or a
// given one.
float EmitterEvalTrack(const ParticleEmitter* pEmitter, int tag);
float EmitterEvalTrackPrev(const ParticleEmitter* pEmitter, int tag);
float EmitterEvalTrackWithRandom(const ParticleEmitter* pEmitter, int tag, float x);
float EmitterEvalTrackPrevWithRandom(const ParticleEmitter* pEmitter, int tag, float x);
bool EmitterEvalTrackIfSet(const ParticleEmitter* pEmitter, int tag, float* pValue);
// Rounded, halves away from zero; beyond the int range the nearest end, NaN 0.
int EmitterEvalInt(const ParticleEmitter* pEmitter, int tag);
bool EmitterEvalIntIfSet(const ParticleEmitter* pEmitter, int tag, int* pValue);
float ParticleEvalTrack(const ParticleEmitter* pParticle, int tag);
float ParticleEvalTrackDelta(const ParticleEmitter* pParticle, int tag);   // the change over the last step

// The launcher's track at the launcher's life time, with a fresh random input from gRandom
// (drawn only when the launcher sets the tag). False without a launcher or without the tag.
bool EmitterEvalParentTrackIfSet(const ParticleEmitter* pEmitter, int tag, float* pValue);

// Inheritance walks up the launchers while each level's track (or default) says "inherit".
bool EmitterTrackInherits(const ParticleEmitter* pEmitter, int tag);
bool EmitterEvalProduct(const ParticleEmitter* pEmitter, int tag, float* pValue);   // false: nobody sets it
float EmitterEvalProductOrTrack(const ParticleEmitter* pEmitter, int tag);
bool EmitterEvalSum(const ParticleEmitter* pEmitter, int tag, float* pValue);       // false: nobody sets it
float EmitterEvalInheritedSum(const ParticleEmitter* pEmitter, int tag);
float EmitterEvalInheritedDelta(const ParticleEmitter* pEmitter, int tag);
