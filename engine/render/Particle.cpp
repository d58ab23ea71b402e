#include "Particle.h"

#include "ParameterTrack.h"
#include "ParticleDef.h"
#include "ParticleLocal.h"

#include "app/GameState.h"
#include "core/XAlloc.h"
#include "core/XAssert.h"
#include "core/XLog.h"
#include "core/XString.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "math/Rand.h"
#include "math/Scalar.h"
#include "math/XCurve.h"
#include "render/Color.h"

#include <algorithm>
#include <cmath>
#include <new>

typedef XList<ParticleEmitter>::Node ParticleEmitterNode;

static void sParticleEmitterInit(ParticleEmitter* pEmitter);
static bool sParticleEmitterUpdate(ParticleEmitter* pEmitter);

// ---- The pool ----

void ParticleInitForGame()
{
    GameData* pGameData = GetGameData();
    XASSERT(pGameData->mParticles == nullptr);
    DataArray<ParticleSystem>* pPool =
        new (XAllocZero((int)sizeof(DataArray<ParticleSystem>))) DataArray<ParticleSystem>();
    DataArrayInitialize(pPool, PARTICLE_POOL_SIZE, "Particles");
    pGameData->mParticles = pPool;
}

void ParticleDisposeForGame()
{
    DataArray<ParticleSystem>* pPool = ParticleGetDataArray();
    ParticleSystem* pSystem = nullptr;
    while (IterateNext(pPool, &pSystem))
        ParticleDestroy(pSystem);
    pPool->~DataArray<ParticleSystem>();
    XAllocFree(pPool, (int)sizeof(DataArray<ParticleSystem>));
    GetGameData()->mParticles = nullptr;
}

DataArray<ParticleSystem>* ParticleGetDataArray()
{
    return (DataArray<ParticleSystem>*)GetGameData()->mParticles;
}

ParticleSystem* ParticleGet(DataId id)
{
    return DataArrayGet(ParticleGetDataArray(), id);
}

ParticleSystem* ParticleTryToGet(DataId id)
{
    return DataArrayTryToGet(ParticleGetDataArray(), id);
}

DataId ParticleGetId(const ParticleSystem* pSystem)
{
    return DataArrayGetId(pSystem);
}

bool ParticleIterateNextActive(ParticleSystem** ppCursor)
{
    while (IterateNext(ParticleGetDataArray(), ppCursor))
    {
        if (!(*ppCursor)->mDone)
            return true;
    }
    return false;
}

void ParticleRemoveFinished()
{
    DataArray<ParticleSystem>* pPool = ParticleGetDataArray();
    DataId id = DataArrayFirstId(pPool);
    while (id != DATAID_NULL)
    {
        ParticleSystem* pSystem = DataArrayNextItemById(pPool, &id);
        if (pSystem->mDone)
            ParticleDestroy(pSystem);
    }
}

// ---- Definitions by index ----

static int sParticleDefIndent(const Particle* pParticleDef, int emitterIndex)
{
    return AttribMapGetInt(&gParticleAttribTable, &pParticleDef->emitter[emitterIndex].mEmitterAttribs,
                           PARTICLE_ATTRIB_INDENT);
}

// ---- Creation and destruction ----

// One instance of each top-level emitter definition.
static void sParticleSystemStartEmitters(ParticleSystem* pSystem)
{
    const Particle* pParticleDef = ParticleGetDef(pSystem->mAsset);
    for (int i = 0; i < pParticleDef->mEmitterCount; i++)
    {
        if (sParticleDefIndent(pParticleDef, i) != 0)
            continue;
        ParticleEmitter& emitter = pSystem->mEmitterList.AddTail();
        emitter.mEmitterIndex = i;
        emitter.mpSystem = pSystem;
        sParticleEmitterInit(&emitter);
    }
}

ParticleSystem* ParticleCreateMatrix(XAsset* pParticle, const Mat4& matrix)
{
    DataArray<ParticleSystem>* pPool = ParticleGetDataArray();
    // The pool asserts when full; a full pool is a normal answer here.
    if (pPool->mUsedCount >= pPool->mMaxSize)
        return nullptr;
    ParticleSystem* pSystem = DataArrayAlloc(pPool);
    pSystem->mMatrix = matrix;
    pSystem->mAsset = pParticle;
    pSystem->mAlpha = 1.0f;
    sParticleSystemStartEmitters(pSystem);
    return pSystem;
}

ParticleSystem* ParticleCreateAtVec3(XAsset* pParticle, Vec3 position)
{
    Mat4 matrix;
    return ParticleCreateMatrix(pParticle, *Mat4FromTranslation(&matrix, position));
}

ParticleSystem* ParticleCreateAtVec2(XAsset* pParticle, Vec2 position)
{
    return ParticleCreateAtVec3(pParticle, Vec3FromVec2(position));
}

// Each instance removed takes itself off the system's live count.
static void sParticleEmitterDestroyChildren(ParticleEmitter* pEmitter)
{
    for (ParticleEmitterNode* pNode = pEmitter->mChildren.mpHead; pNode != nullptr; pNode = pNode->mpNext)
        sParticleEmitterDestroyChildren(&pNode->mValue);
    pEmitter->mChildren.RemoveAll();
    pEmitter->mpSystem->mLiveCount--;
}

static void sParticleSystemClearEmitters(ParticleSystem* pSystem)
{
    XList<ParticleEmitter>& list = pSystem->mEmitterList;
    while (!list.IsEmpty())
    {
        sParticleEmitterDestroyChildren(&list.GetHead());
        list.RemoveAt(list.mpHead);
    }
}

void ParticleDestroy(ParticleSystem* pSystem)
{
    sParticleSystemClearEmitters(pSystem);
    DataArrayFree(ParticleGetDataArray(), pSystem);
}

void ParticleRestartAsset(XAsset* pParticle)
{
    ParticleSystem* pSystem = nullptr;
    while (ParticleIterateNextActive(&pSystem))
    {
        if (pSystem->mAsset != pParticle)
            continue;
        sParticleSystemClearEmitters(pSystem);
        pSystem->mTickCount = 0;
        sParticleSystemStartEmitters(pSystem);
    }
}

// ---- Placement, colours, fading ----

void ParticleSetPosition(ParticleSystem* pSystem, Vec2 position)
{
    Mat4FromTranslation(&pSystem->mMatrix, Vec3FromVec2(position));
}

Vec2 ParticleGetPosition(const ParticleSystem* pSystem)
{
    return Vec2{pSystem->mMatrix.m14, pSystem->mMatrix.m24};
}

void ParticleSetColorArray(ParticleSystem* pSystem, const ParticleColor* pColors, int count)
{
    pSystem->mpColors = pColors;
    pSystem->mColorCount = count;
}

bool ParticleHasColorList(const ParticleSystem* pSystem)
{
    return pSystem->mpColors != nullptr && pSystem->mColorCount > 0;
}

ParticleColor ParticleColorFromRgb(int r, int g, int b, int weight)
{
    ColorHsl hsl;
    ColorRgbToHsl(&hsl, ColorRgbI{(uint8_t)r, (uint8_t)g, (uint8_t)b});
    return ParticleColor{(float)hsl.h / 255.0f, (float)hsl.s / 255.0f, (float)hsl.l / 127.0f, weight};
}

int ParticlePickColorFromArray(const ParticleColor* pColors, int count)
{
    int totalWeight = 0;
    for (int i = 0; i < count; i++)
        totalWeight += pColors[i].mWeight;
    XASSERT_CHECK(totalWeight > 0, "totalWeight > 0", "");
    int pick = RandInt(totalWeight);
    int sum = 0;
    for (int i = 0; i < count; i++)
    {
        sum += pColors[i].mWeight;
        if (sum > pick)
            return i;
    }
    return count - 1;
}

void ParticleFadeOut(ParticleSystem* pSystem, int steps)
{
    if (pSystem->mFadeLength != 0)
        return;
    pSystem->mFadeLength = steps;
    pSystem->mFadeLeft = steps;
}

XAsset* ParticleAssetFromName(const char* name)
{
    XString path(name);
    path += ".particle";
    return AssetPtrFromPath(path.CStr(), ASSET_TYPE_PARTICLE);
}

// ---- Positions and matrices ----

static float Mat4::*const sMat4Translation[3] = {&Mat4::m14, &Mat4::m24, &Mat4::m34};
static float Mat4::*const sMat4Diagonal[3] = {&Mat4::m11, &Mat4::m22, &Mat4::m33};
static float Vec3::*const sVec3Axes[3] = {&Vec3::x, &Vec3::y, &Vec3::z};

static void sEmitterMove(ParticleEmitter* pEmitter, Vec3 offset)
{
    pEmitter->mMatrix.m14 += offset.x;
    pEmitter->mMatrix.m24 += offset.y;
    pEmitter->mMatrix.m34 += offset.z;
}

Mat4 EmitterGetWorldMatrix(const ParticleEmitter* pEmitter)
{
    if (EmitterGetBool(pEmitter, PARTICLE_ATTRIB_DONT_FOLLOW))
        return pEmitter->mMatrix;
    Mat4 parent = pEmitter->mpParent != nullptr ? EmitterGetWorldMatrix(pEmitter->mpParent) : pEmitter->mpSystem->mMatrix;
    Mat4 world;
    Mat4Multiply(&world, parent, pEmitter->mMatrix);
    return world;
}

// ---- Per-attribute steps ----

// An instance on the ground with "OnGroundStopSpin" keeps its rotation, flip and wobble.
static bool sParticleIsGrounded(const ParticleEmitter* pParticle)
{
    return pParticle->mOnGround && EmitterGetBool(pParticle, PARTICLE_ATTRIB_ON_GROUND_STOP_SPIN);
}

struct ParticleTagRow;
typedef void (*ParticleTagStep)(ParticleEmitter* pParticle, const ParticleTagRow& row);

// What an attribute does at launch and at each step; the map's order is the order they run in.
struct ParticleTagRow
{
    int mTag;
    int mAxis;                      // 0, 1, 2 for x, y, z
    ParticleTagStep mLaunch;        // null: nothing at launch
    ParticleTagStep mStep;          // null: nothing per step
};

static void sLaunchPosition(ParticleEmitter* p, const ParticleTagRow& row)
{
    p->mMatrix.*sMat4Translation[row.mAxis] += ParticleEvalTrack(p, row.mTag);
}

static void sLaunchVelocity(ParticleEmitter* p, const ParticleTagRow& row)
{
    p->mVelocity.*sVec3Axes[row.mAxis] += ParticleEvalTrack(p, row.mTag);
}

static void sLaunchSpin(ParticleEmitter* p, const ParticleTagRow& row)
{
    p->mSpin += DegToRad(EmitterEvalInheritedSum(p, row.mTag));
}

static void sStepPosition(ParticleEmitter* p, const ParticleTagRow& row)
{
    p->mMatrix.*sMat4Translation[row.mAxis] += ParticleEvalTrackDelta(p, row.mTag);
}

static void sStepVelocity(ParticleEmitter* p, const ParticleTagRow& row)
{
    p->mVelocity.*sVec3Axes[row.mAxis] += ParticleEvalTrackDelta(p, row.mTag);
}

static void sStepAcceleration(ParticleEmitter* p, const ParticleTagRow& row)
{
    p->mVelocity.*sVec3Axes[row.mAxis] += ParticleEvalTrack(p, row.mTag) * 0.01f;
}

static void sStepSpaceScale(ParticleEmitter* p, const ParticleTagRow& row)
{
    p->mMatrix.*sMat4Diagonal[row.mAxis] = ParticleEvalTrack(p, row.mTag);
}

static void sStepFriction(ParticleEmitter* p, const ParticleTagRow& row)
{
    p->mVelocity.*sVec3Axes[row.mAxis] *= 1.0f - ParticleEvalTrack(p, row.mTag);
}

// Speed-squared drag; it takes at most the whole speed, so it never turns the motion round.
static void sStepDrag(ParticleEmitter* p, const ParticleTagRow& row)
{
    float speed = Len(p->mVelocity);
    if (speed == 0.0f)
        return;
    float k = MinFloat(1.0f, speed * speed * ParticleEvalTrack(p, row.mTag) * 0.01f);
    if (k >= speed)
        p->mVelocity = Vec3{0.0f, 0.0f, 0.0f};
    else
        p->mVelocity -= p->mVelocity * (k / speed);
}

static void sStepSpinPosition(ParticleEmitter* p, const ParticleTagRow& row)
{
    if (!sParticleIsGrounded(p))
        p->mSpin += DegToRad(EmitterEvalInheritedDelta(p, row.mTag));
}

static void sStepSpinSpeed(ParticleEmitter* p, const ParticleTagRow& row)
{
    if (!sParticleIsGrounded(p))
        p->mSpin += DegToRad(EmitterEvalInheritedSum(p, row.mTag)) * 0.01f;
}

static void sStepFlip(ParticleEmitter* p, const ParticleTagRow& row)
{
    if (!sParticleIsGrounded(p))
        p->mFlip += ParticleEvalTrack(p, row.mTag);
}

// Smooth value noise over the system's clock: one random value per unit of ticks × rate / 100
// and axis, eased into the next. Keys in unsigned arithmetic, where the products wrap.
static Vec3 sParticleWobbleNoise(const ParticleEmitter* p, float rate, int ticks)
{
    static const uint32_t salts[3] = {55, 56, 57};
    float x = (float)ticks * rate * 0.01f;
    // Rates from a file may make x too large for an int (or NaN): the noise then stands still.
    if (!(std::fabs(x) < 2.0e9f))
        x = 0.0f;
    uint32_t k = (uint32_t)(int)std::floor(x);
    float f = std::fmod(x, 1.0f);
    Vec3 noise;
    for (int axis = 0; axis < 3; axis++)
    {
        uint32_t seedSalt = (uint32_t)p->mSeed * salts[axis];
        float a = ParticleRandomUnit(ParticleRandomHash((k - 1u) * seedSalt));
        float b = ParticleRandomUnit(ParticleRandomHash(k * seedSalt));
        noise.*sVec3Axes[axis] = XCurveEvalFloatTimeF(0.0f, 1.0f, f, a, b, XCURVE_EASE_IN_OUT);
    }
    return noise;
}

// The wobble tracks give the amplitude range; the noise picks the place in it, now and one step ago.
static void sStepWobble(ParticleEmitter* p, const ParticleTagRow& row)
{
    if (sParticleIsGrounded(p))
        return;
    int ticks = p->mpSystem->mTickCount;
    Vec3 now = sParticleWobbleNoise(p, EmitterEvalTrack(p, row.mTag), ticks);
    Vec3 before = sParticleWobbleNoise(p, EmitterEvalTrackPrev(p, row.mTag), ticks - 1);
    for (int axis = 0; axis < 3; axis++)
    {
        int tag = PARTICLE_ATTRIB_WOBBLE_X + axis;
        p->mMatrix.*sMat4Translation[axis] += EmitterEvalTrackWithRandom(p, tag, now.*sVec3Axes[axis]) -
                                              EmitterEvalTrackPrevWithRandom(p, tag, before.*sVec3Axes[axis]);
    }
}

static const ParticleTagRow sParticleTagRows[] = {
    {PARTICLE_ATTRIB_POSITION_X, 0, sLaunchPosition, sStepPosition},
    {PARTICLE_ATTRIB_POSITION_Y, 1, sLaunchPosition, sStepPosition},
    {PARTICLE_ATTRIB_POSITION_Z, 2, sLaunchPosition, sStepPosition},
    {PARTICLE_ATTRIB_VELOCITY_X, 0, sLaunchVelocity, sStepVelocity},
    {PARTICLE_ATTRIB_VELOCITY_Y, 1, sLaunchVelocity, sStepVelocity},
    {PARTICLE_ATTRIB_VELOCITY_Z, 2, sLaunchVelocity, sStepVelocity},
    {PARTICLE_ATTRIB_ACCELERATION_X, 0, nullptr, sStepAcceleration},
    {PARTICLE_ATTRIB_ACCELERATION_Y, 1, nullptr, sStepAcceleration},
    {PARTICLE_ATTRIB_ACCELERATION_Z, 2, nullptr, sStepAcceleration},
    {PARTICLE_ATTRIB_SPACE_SCALE_X, 0, nullptr, sStepSpaceScale},
    {PARTICLE_ATTRIB_SPACE_SCALE_Y, 1, nullptr, sStepSpaceScale},
    {PARTICLE_ATTRIB_SPACE_SCALE_Z, 2, nullptr, sStepSpaceScale},
    {PARTICLE_ATTRIB_FRICTION_X, 0, nullptr, sStepFriction},
    {PARTICLE_ATTRIB_FRICTION_Y, 1, nullptr, sStepFriction},
    {PARTICLE_ATTRIB_FRICTION_Z, 2, nullptr, sStepFriction},
    {PARTICLE_ATTRIB_DRAG, 0, nullptr, sStepDrag},
    {PARTICLE_ATTRIB_SPIN_POSITION, 0, sLaunchSpin, sStepSpinPosition},
    {PARTICLE_ATTRIB_SPIN_SPEED, 0, nullptr, sStepSpinSpeed},
    {PARTICLE_ATTRIB_FLIP_SPEED, 0, nullptr, sStepFlip},
    {PARTICLE_ATTRIB_WOBBLE_RATE, 0, nullptr, sStepWobble},
};

constexpr int PARTICLE_TAG_LIMIT = PARTICLE_ATTRIB_DROP_SHADOW_ON_GROUND + 1;

// Indexed by tag; null for attributes without steps.
static const ParticleTagRow* const* sParticleTagLookup()
{
    static const ParticleTagRow* lookup[PARTICLE_TAG_LIMIT] = {};
    static const bool built = [] {
        for (const ParticleTagRow& row : sParticleTagRows)
            lookup[row.mTag] = &row;
        return true;
    }();
    (void)built;
    return lookup;
}

static const ParticleTagRow* sParticleTagRow(int tag)
{
    return tag >= 0 && tag < PARTICLE_TAG_LIMIT ? sParticleTagLookup()[tag] : nullptr;
}

// The instance's own attributes in the map's order: at launch (launch steps) or per step.
static void sParticleRunTagSteps(ParticleEmitter* pParticle, bool launch)
{
    const AttribMap* pMap = &EmitterGetDef(pParticle)->mEmitterAttribs;
    for (int i = 0; i < pMap->tagValueCount; i++)
    {
        const ParticleTagRow* pRow = sParticleTagRow(pMap->tagValues[i].tag);
        ParticleTagStep step = pRow == nullptr ? nullptr : (launch ? pRow->mLaunch : pRow->mStep);
        if (step != nullptr)
            step(pParticle, *pRow);
    }
}

// ---- Launch ----

// Direction and speed, radius and box offsets come from the launcher's tracks; without a launch
// angle the direction is random.
static void sParticleLaunchMotion(ParticleEmitter* pEmitter)
{
    float angle;
    if (EmitterEvalParentTrackIfSet(pEmitter, PARTICLE_ATTRIB_LAUNCH_ANGLE, &angle))
        angle = DegToRad(angle);
    else
        angle = RandFloatRange(0.0f, TWO_PI);
    float elevation = 0.0f;
    if (EmitterEvalParentTrackIfSet(pEmitter, PARTICLE_ATTRIB_LAUNCH_ANGLE_Z, &elevation))
        elevation = DegToRad(elevation);
    Vec3 direction = {std::sin(angle) * std::cos(elevation), std::cos(angle) * std::cos(elevation),
                      std::sin(elevation)};
    float speed;
    if (EmitterEvalParentTrackIfSet(pEmitter, PARTICLE_ATTRIB_LAUNCH_SPEED, &speed))
        pEmitter->mVelocity += direction * speed * 0.01f;
    float radius;
    if (EmitterEvalParentTrackIfSet(pEmitter, PARTICLE_ATTRIB_LAUNCH_RADIUS, &radius))
        sEmitterMove(pEmitter, direction * radius);
    for (int axis = 0; axis < 3; axis++)
    {
        float offset;
        if (EmitterEvalParentTrackIfSet(pEmitter, PARTICLE_ATTRIB_LAUNCH_BOX_X + axis, &offset))
            pEmitter->mMatrix.*sMat4Translation[axis] += offset;
    }
}

// A random cell of the image grid, unless the grid is played as frames.
static int sParticleLaunchCell(const ParticleEmitter* pEmitter, int tag)
{
    int count;
    bool set = EmitterEvalIntIfSet(pEmitter, tag, &count);
    if (!set || count < 1 || EmitterGetBool(pEmitter, PARTICLE_ATTRIB_STRIP_ANIMATE))
        return 0;
    return RandInt(count);
}

// A duration below one step (0, negative or NaN from a file) would never end the life: one step.
static float sParticleLifeStep(const ParticleEmitter* pEmitter)
{
    float duration;
    if (!EmitterEvalTrackIfSet(pEmitter, PARTICLE_ATTRIB_PARTICLE_DURATION, &duration))
        return 0.01f;
    return duration >= 1.0f ? 1.0f / duration : 1.0f;
}

// Draws from gRandom in a fixed order: seed, colour, spin, direction and launcher values, cells.
static void sParticleLaunch(ParticleEmitter* pEmitter)
{
    const ParticleEmitter* pLauncher = pEmitter->mpParent;
    ParticleSystem* pSystem = pEmitter->mpSystem;
    pEmitter->mSeed = RandInt(0x7FFFFFFF);
    if (pLauncher != nullptr && EmitterGetBool(pEmitter, PARTICLE_ATTRIB_DONT_FOLLOW))
        pEmitter->mMatrix = EmitterGetWorldMatrix(pLauncher);
    else
        pEmitter->mMatrix = MAT4_IDENTITY;
    if (ParticleHasColorList(pSystem))
        pEmitter->mColorIndex = ParticlePickColorFromArray(pSystem->mpColors, pSystem->mColorCount);
    pEmitter->mStep = sParticleLifeStep(pEmitter);
    if (EmitterGetBool(pEmitter, PARTICLE_ATTRIB_RANDOM_LAUNCH_SPIN))
        pEmitter->mSpin = RandFloatRange(0.0f, TWO_PI);
    sParticleLaunchMotion(pEmitter);
    pEmitter->mImageRow = sParticleLaunchCell(pEmitter, PARTICLE_ATTRIB_IMAGE_ROWS);
    pEmitter->mImageCol = sParticleLaunchCell(pEmitter, PARTICLE_ATTRIB_IMAGE_COLS);
    sParticleRunTagSteps(pEmitter, true);
}

static void sParticleEmitterInit(ParticleEmitter* pEmitter)
{
    pEmitter->mpSystem->mLiveCount++;
    sParticleLaunch(pEmitter);
    int preroll = MinInt(EmitterGetInt(pEmitter, PARTICLE_ATTRIB_PREROLL), PARTICLE_MAX_PREROLL);
    for (int i = 0; i < preroll; i++)
        sParticleEmitterUpdate(pEmitter);
}

// ---- Launching children ----

// False when the system is at its limit and nothing was launched.
bool ParticleEmitOneByIndex(ParticleEmitter* pEmitter, int emitterIndex)
{
    const Particle* pParticleDef = ParticleGetDef(pEmitter->mpSystem->mAsset);
    XASSERT_CHECK(emitterIndex >= 0 && emitterIndex < pParticleDef->mEmitterCount,
                  "emitterIndex >= 0 && emitterIndex < pParticleDef->mEmitterCount", "");
    if (pEmitter->mpSystem->mLiveCount >= PARTICLE_MAX_LIVE_INSTANCES)
    {
        XDebugPrintf("Too many particles. Probably too recursive.");
        return false;
    }
    ParticleEmitter& child = pEmitter->mChildren.AddHead();
    child.mEmitterIndex = emitterIndex;
    child.mpSystem = pEmitter->mpSystem;
    child.mpParent = pEmitter;
    sParticleEmitterInit(&child);
    pEmitter->mLaunchedCount++;
    return true;
}

// One particle of each definition nested one level below the emitter's own (deeper ones belong
// to those children). False when the system refused a launch.
static bool sParticleEmitterLaunchChildren(ParticleEmitter* pEmitter)
{
    const Particle* pParticleDef = ParticleGetDef(pEmitter->mpSystem->mAsset);
    int indent = sParticleDefIndent(pParticleDef, pEmitter->mEmitterIndex);
    for (int i = pEmitter->mEmitterIndex + 1; i < pParticleDef->mEmitterCount; i++)
    {
        int childIndent = sParticleDefIndent(pParticleDef, i);
        if (childIndent <= indent)
            break;
        if (childIndent == indent + 1 && !ParticleEmitOneByIndex(pEmitter, i))
            return false;
    }
    return true;
}

// How many more a limit allows over what is already there, never below 0; 64-bit, since a limit
// from a file may be anywhere in the int range.
static int sParticleRoomUnder(const ParticleEmitter* pEmitter, int tag, int used)
{
    int limit;
    if (!EmitterEvalIntIfSet(pEmitter, tag, &limit))
        return INT32_MAX;
    return (int)std::max<int64_t>(0, (int64_t)limit - used);
}

// After the first refusal the rest of the launches are not tried: a rate or minimum from a file
// may ask for millions.
static void sParticleEmitterSpawn(ParticleEmitter* pEmitter, int count)
{
    const ParticleSystem* pSystem = pEmitter->mpSystem;
    if (pSystem->mFadeLength > 0 && EmitterGetBool(pEmitter, PARTICLE_ATTRIB_FADES_SPAWNING))
        return;
    int minimum;
    bool hasMinimum = EmitterEvalIntIfSet(pEmitter, PARTICLE_ATTRIB_SPAWN_MIN, &minimum);
    // The other limits only lower the count: without a minimum, nothing asked is nothing launched.
    if (count <= 0 && !hasMinimum)
        return;
    int live = pEmitter->mChildren.GetCount();
    if (hasMinimum)
        count = (int)std::max<int64_t>(count, (int64_t)minimum - live);
    count = MinInt(count, sParticleRoomUnder(pEmitter, PARTICLE_ATTRIB_SPAWN_MAX, live));
    count = MinInt(count, sParticleRoomUnder(pEmitter, PARTICLE_ATTRIB_SPAWN_MAX_LAUNCHED, pEmitter->mLaunchedCount));
    for (int i = 0; i < count; i++)
    {
        if (!sParticleEmitterLaunchChildren(pEmitter))
            return;
    }
}

// Launches per second: a hundredth per step, the fraction carried to the next.
static int sParticleEmitterAccumulateSpawnRate(ParticleEmitter* pEmitter)
{
    float rate;
    if (!EmitterEvalTrackIfSet(pEmitter, PARTICLE_ATTRIB_SPAWN_RATE, &rate))
        return 0;
    float total = rate / 100.0f + pEmitter->mSpawnAccumulator;
    float whole = std::floor(total);
    // A rate from a file may be infinite or NaN: nothing is carried, and nothing launched for NaN.
    pEmitter->mSpawnAccumulator = std::isfinite(total) ? total - whole : 0.0f;
    if (!(whole > 0.0f))
        return 0;
    // More than the live limit in one step would be refused anyway.
    return (int)MinFloat(whole, (float)PARTICLE_MAX_LIVE_INSTANCES);
}

// ---- Stepping ----

static void sParticleGroundStep(ParticleEmitter* pParticle)
{
    float ground;
    if (!EmitterEvalTrackIfSet(pParticle, PARTICLE_ATTRIB_GROUND_HEIGHT, &ground) || ground > pParticle->mMatrix.m24)
        return;
    pParticle->mMatrix.m24 = ground;
    pParticle->mOnGround = true;
    pParticle->mVelocity = Vec3{0.0f, 0.0f, 0.0f};
}

int ParticleGridSize(const ParticleEmitter* pParticle, int tag)
{
    return ClampInt(EmitterEvalInt(pParticle, tag), 1, PARTICLE_MAX_GRID);
}

static void sParticleStripStep(ParticleEmitter* pParticle)
{
    int rows = ParticleGridSize(pParticle, PARTICLE_ATTRIB_IMAGE_ROWS);
    int cols = ParticleGridSize(pParticle, PARTICLE_ATTRIB_IMAGE_COLS);
    int cells = rows * cols;
    if (cells <= 1)
        return;
    int k = MinInt(FloorToInt((float)cells * pParticle->mTime), cells - 1);
    pParticle->mImageCol = k % cols;
    pParticle->mImageRow = k / cols;
}

// One step of an instance's own life; false when it ended.
static bool sParticleUpdateLife(ParticleEmitter* pParticle)
{
    pParticle->mPrevTime = pParticle->mTime;
    pParticle->mTime += pParticle->mStep;
    if (pParticle->mTime >= 1.0f)
    {
        if (!EmitterGetBool(pParticle, PARTICLE_ATTRIB_LOOPS))
            return false;
        pParticle->mTime -= 1.0f;
        pParticle->mLoopCount++;
    }
    if (EmitterGetBool(pParticle, PARTICLE_ATTRIB_STRIP_ANIMATE))
        sParticleStripStep(pParticle);
    sParticleRunTagSteps(pParticle, false);
    sEmitterMove(pParticle, pParticle->mVelocity);
    sParticleGroundStep(pParticle);
    return true;
}

// Each instance steps; those whose life ended are removed with their particles.
static void sParticleUpdateList(XList<ParticleEmitter>* pList)
{
    ParticleEmitterNode* pNode = pList->mpHead;
    while (pNode != nullptr)
    {
        if (sParticleEmitterUpdate(&pNode->mValue))
        {
            pNode = pNode->mpNext;
            continue;
        }
        sParticleEmitterDestroyChildren(&pNode->mValue);
        pNode = pList->RemoveAt(pNode);
    }
}

// Children launched this step are at the head of the list and get their first step now.
static bool sParticleEmitterUpdate(ParticleEmitter* pEmitter)
{
    sParticleEmitterSpawn(pEmitter, sParticleEmitterAccumulateSpawnRate(pEmitter));
    sParticleUpdateList(&pEmitter->mChildren);
    return sParticleUpdateLife(pEmitter);
}

void ParticleUpdate(ParticleSystem* pSystem)
{
    pSystem->mTickCount++;
    if (pSystem->mFadeLeft > 0 && pSystem->mFadeLeft-- == 1)
        pSystem->mDone = true;
    sParticleUpdateList(&pSystem->mEmitterList);
    if (pSystem->mEmitterList.IsEmpty())
        pSystem->mDone = true;
}

