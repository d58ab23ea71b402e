// Particle systems: a particle asset played at a placement. A system owns one instance of each
// top-level emitter definition; every instance launches instances of the definitions nested one
// level below it (its particles), which may launch their own. One record serves emitters and
// particles alike. Systems live in the game's pool "Particles", stepped once per simulation step
// and drawn through the sprite batcher.
#pragma once

#include "core/DataArray.h"
#include "core/XList.h"
#include "math/Mat4.h"
#include "math/Vector.h"
#include "render/Color.h"

#include <cstdint>

struct XAsset;
struct ParticleSystem;

// Owner modes of a system: who updates and draws it.
constexpr int32_t PARTICLE_OWNER_CREATOR = 0;
constexpr int32_t PARTICLE_OWNER_BOARD = 1;        // drawn in the Board's sorted list by mSortKey
constexpr int32_t PARTICLE_OWNER_ATTACHMENT = 3;

// mGroundDrawMask bits.
constexpr int32_t PARTICLE_GROUND_HIDE_GROUNDED = 1;
constexpr int32_t PARTICLE_GROUND_HIDE_AIRBORNE = 2;

constexpr int PARTICLE_POOL_SIZE = 1024;
constexpr int PARTICLE_MAX_LIVE_INSTANCES = 10001;  // per system; launches beyond it are refused
constexpr int PARTICLE_MAX_PREROLL = 300;           // steps; a longer "Preroll" runs this many
constexpr int PARTICLE_MAX_GRID = 4096;             // rows or columns of an image grid

// One entry of a weighted colour list.
struct ParticleColor
{
    float mHue;                 // 0..1
    float mSaturation;          // 0..1
    float mLightness;           // lightness byte / 127: 1.0 a middle lightness, 2.0 white
    int32_t mWeight;            // relative chance
};

// An emitter or a particle.
struct ParticleEmitter
{
    Mat4 mMatrix;               // relative to its launcher (or the system); "SpaceScale" on the diagonal
    Vec3 mVelocity;             // per step
    float mSpin;                // radians
    float mFlip;                // flip phase, radians
    int32_t mSeed;              // [0, 0x7FFFFFFF): every per-attribute random number comes from it
    int32_t mImageRow;
    int32_t mImageCol;
    int32_t mColorIndex;        // into the system's colour list
    bool mOnGround;             // reached "GroundHeight"; stays set
    float mSpawnAccumulator;    // fractional launches carried between steps
    int32_t mLaunchedCount;
    XList<ParticleEmitter> mChildren;   // newest first
    int32_t mEmitterIndex;      // its definition in the asset's emitter list
    ParticleEmitter* mpParent;  // its launcher; null for the system's own emitters
    ParticleSystem* mpSystem;
    float mTime;                // life 0..1
    float mStep;                // life added per step
    float mPrevTime;
    int32_t mLoopCount;
};

struct ParticleSystem
{
    XAsset* mAsset;
    bool mDone;                 // finished; destroyed at the end of the simulation step
    int32_t mSortKey;
    XList<ParticleEmitter> mEmitterList;   // the top-level instances
    int32_t mLiveCount;         // instances alive in the whole tree
    XAsset* mImageOverride;     // replaces every particle's image when set
    int32_t mOwnerMode;
    const ParticleColor* mpColors;         // not owned; null for none
    int32_t mColorCount;
    Mat4 mMatrix;               // placement
    int32_t mFadeLength;        // 0: no fade
    int32_t mFadeLeft;
    int32_t mTickCount;         // steps run
    int32_t mGroundDrawMask;    // PARTICLE_GROUND_HIDE_* bits
    float mAlpha;
};

void ParticleInitForGame();
void ParticleDisposeForGame();
DataArray<ParticleSystem>* ParticleGetDataArray();

// Null when the pool is full.
ParticleSystem* ParticleCreateMatrix(XAsset* pParticle, const Mat4& matrix);
ParticleSystem* ParticleCreateAtVec3(XAsset* pParticle, Vec3 position);
ParticleSystem* ParticleCreateAtVec2(XAsset* pParticle, Vec2 position);
ParticleSystem* ParticleGet(DataId id);             // the id must be live
ParticleSystem* ParticleTryToGet(DataId id);        // null for a stale id
DataId ParticleGetId(const ParticleSystem* pSystem);
void ParticleDestroy(ParticleSystem* pSystem);
// Every live system of the asset starts its emitters afresh from the definition as it is now,
// keeping its place, id and owner: an editor changed the emitter list under it.
void ParticleRestartAsset(XAsset* pParticle);
void ParticleRemoveFinished();                      // once per simulation step
bool ParticleIterateNextActive(ParticleSystem** ppCursor);   // null starts; skips finished systems

void ParticleUpdate(ParticleSystem* pSystem);       // one simulation step
void ParticleDrawMatrix(ParticleSystem* pSystem, const Mat4& parent);
void ParticleDraw(ParticleSystem* pSystem);

// What an instance is drawn in: its colour factors, tinted by its colour-list entry or its own
// hue, faded, brightened.
ColorRgbaI ParticleComputeColor(const ParticleEmitter* pParticle);
ColorRgba ParticleColorFromHsl(float hue, float saturation, float lightness);   // each 0..1, alpha 1

// The instance's placement: under its launcher's (the system's for its own emitters), or where
// it was launched with "DontFollow".
Mat4 EmitterGetWorldMatrix(const ParticleEmitter* pEmitter);

void ParticleSetPosition(ParticleSystem* pSystem, Vec2 position);
Vec2 ParticleGetPosition(const ParticleSystem* pSystem);
// The list is borrowed for the system's life; particles keep their entry index, clamped to it.
void ParticleSetColorArray(ParticleSystem* pSystem, const ParticleColor* pColors, int count);
ParticleColor ParticleColorFromRgb(int r, int g, int b, int weight);
int ParticlePickColorFromArray(const ParticleColor* pColors, int count);   // one draw from gRandom
// Particles fade out linearly over the steps (or, with "FadesSpawning", stop launching), then the
// system ends. Nothing happens while a fade runs.
void ParticleFadeOut(ParticleSystem* pSystem, int steps);
XAsset* ParticleAssetFromName(const char* name);    // "res/x" gives "res/x.particle"
// False, with a debug line, when the system is at its live limit and nothing was launched.
bool ParticleEmitOneByIndex(ParticleEmitter* pEmitter, int emitterIndex);
