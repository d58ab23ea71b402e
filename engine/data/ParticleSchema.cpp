/*
 * Describes particle assets as tables registered during static initialization. A Particle holds an
 * array of DefEmitter, each emitter is one attribute map, and most attributes in that map are
 * DefScalarTrack curves built from ParamRange keys. Arrays and track attributes refer to other
 * maps by type name in a string, while the emitter refers to its attribute table by address.
 * Initializers in one file run from top to bottom, so each map or table is built before a later
 * line registers its address.
 */
#include "ParticleSchema.h"

#include "AssetType.h"
#include "core/EnumTable.h"

// Curve ids are not contiguous: 5 has no name here. The row with a null name ends the table, and
// the name has to mark the end because id 0 is already taken by Constant.
static const EnumTableEntry sCurveTable[] = {
    {0, "Constant"}, {1, "Linear"}, {2, "EaseIn"}, {3, "EaseOut"}, {4, "EaseInOut"}, {6, "FastInOut"}, {0, nullptr},
};

static const EnumTableEntry sDistributionTable[] = {
    {0, "Uniform"}, {1, "Low"}, {2, "Mid"}, {3, "High"}, {4, "Low And High"}, {0, nullptr},
};

// A key is a min and max pair at position t with a curve. Left at its defaults it is the range 0
// to 0 at t 0 with curve 1, Linear, the same curve the shared keys below use. All four fields
// carry the one-line text flag.
static DefField sParamRangeFields[] = {
    DefFlags(DEF_FLOAT(ParamRange, min, 0.0f), DEF_FLAG_TEXT_ONE_LINE),
    DefFlags(DEF_FLOAT(ParamRange, max, 0.0f), DEF_FLAG_TEXT_ONE_LINE),
    DefFlags(DEF_FLOAT(ParamRange, t, 0.0f), DEF_FLAG_TEXT_ONE_LINE),
    DefFlags(DEF_ENUM(ParamRange, curve, 1, sCurveTable), DEF_FLAG_TEXT_ONE_LINE),
};
static DefMap sParamRangeDefMap = DefMapMake("ParamRange", sizeof(ParamRange), sParamRangeFields);
DefMap* gpParamRangeDefMap = RegisterDefMapBeforeMain(&sParamRangeDefMap);

// p and pCount work as one: the pointer and the number of ParamRange keys behind it. inherit is
// the one field here whose default is on, so a track that leaves it out still gets true.
static DefField sDefScalarTrackFields[] = {
    DefFlags(DEF_ARRAY(DefScalarTrack, p, pCount, "ParamRange"), DEF_FLAG_TEXT_CLOSE_SAME_LINE),
    DEF_ENUM(DefScalarTrack, distribution, 0, sDistributionTable),
    DefFlags(DEF_FLOAT(DefScalarTrack, wobbleFactor, 0.0f), DEF_FLAG_TEXT_ONE_LINE),
    DefFlags(DEF_BOOL(DefScalarTrack, inherit, true), DEF_FLAG_TEXT_ONE_LINE),
    DefFlags(DEF_BOOL(DefScalarTrack, playOnceAndHold, false), DEF_FLAG_TEXT_ONE_LINE),
};
static DefMap sDefScalarTrackDefMap = DefMapMake("DefScalarTrack", sizeof(DefScalarTrack), sDefScalarTrackFields);
DefMap* gpDefScalarTrackDefMap = RegisterDefMapBeforeMain(&sDefScalarTrackDefMap);

// Attribute defaults: constant tracks, one key holding the value at time 0. Shared and read only.
static ParamRange sTrackKeyZero = {0.0f, 0.0f, 0.0f, 1};
// min equals max, so the range has no width: 0.5 to 0.5 can give only 0.5. Lightness is the one
// attribute here that uses this key, through sTrackHalf.
static ParamRange sTrackKeyHalf = {0.5f, 0.5f, 0.0f, 1};
static ParamRange sTrackKeyOne = {1.0f, 1.0f, 0.0f, 1};
static ParamRange sTrackKey100 = {100.0f, 100.0f, 0.0f, 1};
// The initializer reads as one key, distribution 0 (Uniform), no wobble, inherit on and
// playOnceAndHold off, which repeats the field defaults of sDefScalarTrackFields. The track is
// const but the key it points to is not, so a write to that key would change the default of each
// attribute that shares it.
static const DefScalarTrack sTrackZero = {&sTrackKeyZero, 1, 0, 0.0f, true, false};
static const DefScalarTrack sTrackHalf = {&sTrackKeyHalf, 1, 0, 0.0f, true, false};
static const DefScalarTrack sTrackOne = {&sTrackKeyOne, 1, 0, 0.0f, true, false};
static const DefScalarTrack sTrack100 = {&sTrackKey100, 1, 0, 0.0f, true, false};

// Each row ties a tag constant to its text name, its kind and its default. The scales, image rows
// and columns, and red, green, blue and alpha start from one; positions, velocities and frictions
// start from zero. OnGroundStopSpin is the only flag that starts true. The Image row takes an
// asset type in place of a default.
static AttribField sParticleAttribFields[] = {
    ATTRIB_STRING(PARTICLE_ATTRIB_NAME, "Name", nullptr),
    ATTRIB_INT(PARTICLE_ATTRIB_INDENT, "Indent", 0),
    ATTRIB_INT(PARTICLE_ATTRIB_PREROLL, "Preroll", 0),
    ATTRIB_ASSET(PARTICLE_ATTRIB_IMAGE, "Image", ASSET_TYPE_TEXTURE),
    ATTRIB_DEF(PARTICLE_ATTRIB_IMAGE_ROWS, "ImageRows", "DefScalarTrack", &sTrackOne),
    ATTRIB_DEF(PARTICLE_ATTRIB_IMAGE_COLS, "ImageCols", "DefScalarTrack", &sTrackOne),
    ATTRIB_DEF(PARTICLE_ATTRIB_SPAWN_MIN, "SpawnMin", "DefScalarTrack", &sTrackZero),
    ATTRIB_DEF(PARTICLE_ATTRIB_SPAWN_MAX, "SpawnMax", "DefScalarTrack", &sTrackZero),
    ATTRIB_DEF(PARTICLE_ATTRIB_SPAWN_RATE, "SpawnRate", "DefScalarTrack", &sTrackZero),
    ATTRIB_DEF(PARTICLE_ATTRIB_SPAWN_MAX_LAUNCHED, "SpawnMaxLaunched", "DefScalarTrack", &sTrackZero),
    ATTRIB_DEF(PARTICLE_ATTRIB_PARTICLE_DURATION, "ParticleDuration", "DefScalarTrack", &sTrack100),
    ATTRIB_DEF(PARTICLE_ATTRIB_LAUNCH_RADIUS, "LaunchRadius", "DefScalarTrack", &sTrackZero),
    ATTRIB_DEF(PARTICLE_ATTRIB_LAUNCH_SPEED, "LaunchSpeed", "DefScalarTrack", &sTrackZero),
    ATTRIB_DEF(PARTICLE_ATTRIB_LAUNCH_ANGLE, "LaunchAngle", "DefScalarTrack", &sTrackZero),
    ATTRIB_DEF(PARTICLE_ATTRIB_LAUNCH_ANGLE_Z, "LaunchAngleZ", "DefScalarTrack", &sTrackZero),
    ATTRIB_DEF(PARTICLE_ATTRIB_LAUNCH_BOX_X, "LaunchBoxX", "DefScalarTrack", &sTrackZero),
    ATTRIB_DEF(PARTICLE_ATTRIB_LAUNCH_BOX_Y, "LaunchBoxY", "DefScalarTrack", &sTrackZero),
    ATTRIB_DEF(PARTICLE_ATTRIB_LAUNCH_BOX_Z, "LaunchBoxZ", "DefScalarTrack", &sTrackZero),
    ATTRIB_DEF(PARTICLE_ATTRIB_WRAP_BOX_X, "WrapBoxX", "DefScalarTrack", &sTrackZero),
    ATTRIB_DEF(PARTICLE_ATTRIB_WRAP_BOX_Y, "WrapBoxY", "DefScalarTrack", &sTrackZero),
    ATTRIB_DEF(PARTICLE_ATTRIB_WRAP_BOX_Z, "WrapBoxZ", "DefScalarTrack", &sTrackZero),
    ATTRIB_DEF(PARTICLE_ATTRIB_POSITION_X, "PositionX", "DefScalarTrack", &sTrackZero),
    ATTRIB_DEF(PARTICLE_ATTRIB_POSITION_Y, "PositionY", "DefScalarTrack", &sTrackZero),
    ATTRIB_DEF(PARTICLE_ATTRIB_POSITION_Z, "PositionZ", "DefScalarTrack", &sTrackZero),
    ATTRIB_DEF(PARTICLE_ATTRIB_VELOCITY_X, "VelocityX", "DefScalarTrack", &sTrackZero),
    ATTRIB_DEF(PARTICLE_ATTRIB_VELOCITY_Y, "VelocityY", "DefScalarTrack", &sTrackZero),
    ATTRIB_DEF(PARTICLE_ATTRIB_VELOCITY_Z, "VelocityZ", "DefScalarTrack", &sTrackZero),
    ATTRIB_DEF(PARTICLE_ATTRIB_ACCELERATION_X, "AccelerationX", "DefScalarTrack", &sTrackZero),
    ATTRIB_DEF(PARTICLE_ATTRIB_ACCELERATION_Y, "AccelerationY", "DefScalarTrack", &sTrackZero),
    ATTRIB_DEF(PARTICLE_ATTRIB_ACCELERATION_Z, "AccelerationZ", "DefScalarTrack", &sTrackZero),
    ATTRIB_DEF(PARTICLE_ATTRIB_SPACE_SCALE_X, "SpaceScaleX", "DefScalarTrack", &sTrackOne),
    ATTRIB_DEF(PARTICLE_ATTRIB_SPACE_SCALE_Y, "SpaceScaleY", "DefScalarTrack", &sTrackOne),
    ATTRIB_DEF(PARTICLE_ATTRIB_SPACE_SCALE_Z, "SpaceScaleZ", "DefScalarTrack", &sTrackOne),
    ATTRIB_DEF(PARTICLE_ATTRIB_FRICTION_X, "FrictionX", "DefScalarTrack", &sTrackZero),
    ATTRIB_DEF(PARTICLE_ATTRIB_FRICTION_Y, "FrictionY", "DefScalarTrack", &sTrackZero),
    ATTRIB_DEF(PARTICLE_ATTRIB_FRICTION_Z, "FrictionZ", "DefScalarTrack", &sTrackZero),
    ATTRIB_DEF(PARTICLE_ATTRIB_DRAG, "Drag", "DefScalarTrack", &sTrackZero),
    ATTRIB_DEF(PARTICLE_ATTRIB_GROUND_HEIGHT, "GroundHeight", "DefScalarTrack", &sTrackZero),
    ATTRIB_DEF(PARTICLE_ATTRIB_RED, "Red", "DefScalarTrack", &sTrackOne),
    ATTRIB_DEF(PARTICLE_ATTRIB_GREEN, "Green", "DefScalarTrack", &sTrackOne),
    ATTRIB_DEF(PARTICLE_ATTRIB_BLUE, "Blue", "DefScalarTrack", &sTrackOne),
    ATTRIB_DEF(PARTICLE_ATTRIB_ALPHA, "Alpha", "DefScalarTrack", &sTrackOne),
    ATTRIB_DEF(PARTICLE_ATTRIB_BRIGHTNESS, "Brightness", "DefScalarTrack", &sTrackOne),
    ATTRIB_DEF(PARTICLE_ATTRIB_HUE, "Hue", "DefScalarTrack", &sTrackOne),
    ATTRIB_DEF(PARTICLE_ATTRIB_SATURATION, "Saturation", "DefScalarTrack", &sTrackOne),
    ATTRIB_DEF(PARTICLE_ATTRIB_LIGHTNESS, "Lightness", "DefScalarTrack", &sTrackHalf),
    ATTRIB_DEF(PARTICLE_ATTRIB_WOBBLE_X, "WobbleX", "DefScalarTrack", &sTrackZero),
    ATTRIB_DEF(PARTICLE_ATTRIB_WOBBLE_Y, "WobbleY", "DefScalarTrack", &sTrackZero),
    ATTRIB_DEF(PARTICLE_ATTRIB_WOBBLE_Z, "WobbleZ", "DefScalarTrack", &sTrackZero),
    ATTRIB_DEF(PARTICLE_ATTRIB_WOBBLE_RATE, "WobbleRate", "DefScalarTrack", &sTrackZero),
    ATTRIB_DEF(PARTICLE_ATTRIB_SPIN_POSITION, "SpinPosition", "DefScalarTrack", &sTrackZero),
    ATTRIB_DEF(PARTICLE_ATTRIB_SPIN_SPEED, "SpinSpeed", "DefScalarTrack", &sTrackZero),
    ATTRIB_DEF(PARTICLE_ATTRIB_SCALE, "Scale", "DefScalarTrack", &sTrackOne),
    ATTRIB_DEF(PARTICLE_ATTRIB_SCALE_X, "ScaleX", "DefScalarTrack", &sTrackOne),
    ATTRIB_DEF(PARTICLE_ATTRIB_SCALE_Y, "ScaleY", "DefScalarTrack", &sTrackOne),
    ATTRIB_DEF(PARTICLE_ATTRIB_FLIP_SPEED, "FlipSpeed", "DefScalarTrack", &sTrackZero),
    ATTRIB_DEF(PARTICLE_ATTRIB_IMAGE_CENTER_X, "ImageCenterX", "DefScalarTrack", &sTrackZero),
    ATTRIB_DEF(PARTICLE_ATTRIB_IMAGE_CENTER_Y, "ImageCenterY", "DefScalarTrack", &sTrackZero),
    ATTRIB_BOOL(PARTICLE_ATTRIB_LOOPS, "Loops", false),
    ATTRIB_BOOL(PARTICLE_ATTRIB_RANDOM_LAUNCH_SPIN, "RandomLaunchSpin", false),
    ATTRIB_BOOL(PARTICLE_ATTRIB_DONT_FOLLOW, "DontFollow", false),
    ATTRIB_BOOL(PARTICLE_ATTRIB_FULL_SCREEN, "FullScreen", false),
    ATTRIB_BOOL(PARTICLE_ATTRIB_STRIP_ANIMATE, "StripAnimate", false),
    ATTRIB_BOOL(PARTICLE_ATTRIB_RECURSIVE_STYLE, "RecursiveStyle", false),
    ATTRIB_BOOL(PARTICLE_ATTRIB_ON_GROUND_STOP_SPIN, "OnGroundStopSpin", true),
    ATTRIB_BOOL(PARTICLE_ATTRIB_FADES_SPAWNING, "FadesSpawning", false),
    ATTRIB_BOOL(PARTICLE_ATTRIB_ADDITIVE, "Additive", false),
    ATTRIB_BOOL(PARTICLE_ATTRIB_DROP_SHADOW_ON_GROUND, "DropShadowOnGround", false),
};
// Has external linkage, so other files can name the table; the emitter field below keeps its
// address, which static storage keeps valid.
AttribTable gParticleAttribTable = AttribTableMake("ParticleAttribMap", sParticleAttribFields);
// Nothing reads this pointer. It exists so that its initializer makes the registration call, and
// maybe_unused keeps the compiler from warning about it.
[[maybe_unused]] static AttribTable* sParticleAttribTableRegistered = RegisterAttribTableBeforeMain(&gParticleAttribTable);

// The emitter has no field per attribute; its single field is a map whose tags, names and defaults
// come from gParticleAttribTable, so a new particle attribute needs a row there and no change
// here.
static DefField sDefEmitterFields[] = {
    DefFlags(DEF_ATTRIB_MAP(DefEmitter, mEmitterAttribs, &gParticleAttribTable), DEF_FLAG_INLINE),
};
static DefMap sDefEmitterDefMap = DefMapMake("DefEmitter", sizeof(DefEmitter), sDefEmitterFields);
DefMap* gpDefEmitterDefMap = RegisterDefMapBeforeMain(&sDefEmitterDefMap);

static DefField sParticleFields[] = {
    DEF_ARRAY(Particle, emitter, mEmitterCount, "DefEmitter"),
};
// This is the one map in the file made with an asset type. ParamRange, DefScalarTrack and
// DefEmitter are registered without one, as parts of other records.
static DefMap sParticleDefMap = DefMapMake("Particle", sizeof(Particle), sParticleFields, 0, ASSET_TYPE_PARTICLE);
DefMap* gpParticleDefMap = RegisterDefMapBeforeMain(&sParticleDefMap);
