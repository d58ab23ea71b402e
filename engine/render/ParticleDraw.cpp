// The drawing half of particle systems: one sprite per instance through the sprite batcher, a
// launcher before its particles, newer particles before older ones.
#include "Particle.h"

#include "ParticleDef.h"
#include "ParticleLocal.h"
#include "Sprite.h"

#include "app/AppInterface.h"
#include "core/Profiler.h"
#include "math/Mat3.h"
#include "math/Quat.h"
#include "math/Scalar.h"
#include "render/Color.h"

#include <cmath>

// The 2-D part of a placement: x and y rows with their translation.
static Mat3 sMat3FromMat4XY(const Mat4& m)
{
    return Mat3{m.m11, m.m12, m.m14, m.m21, m.m22, m.m24, 0.0f, 0.0f, 1.0f};
}

static float sWrapFloat(float a, float b)
{
    float wrapped = std::fmod(a, b);
    return wrapped < 0.0f ? wrapped + b : wrapped;
}

// As ColorByteFromFloat, for any float a file may lead to: the conversion sees only 0..1.
static uint8_t sColorByte(float f)
{
    return ColorByteFromFloat(f > 0.0f ? MinFloat(f, 1.0f) : 0.0f);
}

ColorRgba ParticleColorFromHsl(float hue, float saturation, float lightness)
{
    ColorRgbI rgb;
    ColorHslToRgb(&rgb, sColorByte(hue), sColorByte(saturation), sColorByte(lightness));
    return ColorRgbaFromRgbaI(ColorRgbaI{rgb.r, rgb.g, rgb.b, 255});
}

static float sProductOr(const ParticleEmitter* p, int tag, float fallback)
{
    float value;
    return EmitterEvalProduct(p, tag, &value) ? value : fallback;
}

// The hue, saturation and lightness a particle is tinted by, from its entry of the system's
// colour list or its own "Hue"; false for neither.
static bool sParticleHsl(const ParticleEmitter* p, float* pHsl)
{
    const ParticleSystem* pSystem = p->mpSystem;
    if (ParticleHasColorList(pSystem))
    {
        // The list may have been replaced by a shorter one since the particle picked its entry.
        const ParticleColor& entry = pSystem->mpColors[ClampInt(p->mColorIndex, 0, pSystem->mColorCount - 1)];
        pHsl[0] = entry.mHue;
        pHsl[1] = entry.mSaturation * EmitterEvalProductOrTrack(p, PARTICLE_ATTRIB_SATURATION);
        pHsl[2] = entry.mLightness * EmitterEvalProductOrTrack(p, PARTICLE_ATTRIB_LIGHTNESS);
        return true;
    }
    float hue;
    if (!EmitterEvalProduct(p, PARTICLE_ATTRIB_HUE, &hue))
        return false;
    pHsl[0] = sWrapFloat(hue, 1.0f);
    pHsl[1] = EmitterEvalProductOrTrack(p, PARTICLE_ATTRIB_SATURATION);
    pHsl[2] = EmitterEvalProductOrTrack(p, PARTICLE_ATTRIB_LIGHTNESS);
    return true;
}

ColorRgbaI ParticleComputeColor(const ParticleEmitter* p)
{
    const ParticleSystem* pSystem = p->mpSystem;
    float rgba[4];
    static const int sChannelTags[4] = {PARTICLE_ATTRIB_RED, PARTICLE_ATTRIB_GREEN, PARTICLE_ATTRIB_BLUE,
                                        PARTICLE_ATTRIB_ALPHA};
    for (int i = 0; i < 4; i++)
        rgba[i] = sProductOr(p, sChannelTags[i], 1.0f);
    float brightness = sProductOr(p, PARTICLE_ATTRIB_BRIGHTNESS, 1.0f);
    float hsl[3];
    if (sParticleHsl(p, hsl))
    {
        ColorRgba tint = ParticleColorFromHsl(hsl[0], hsl[1], hsl[2]);
        rgba[0] *= tint.r;
        rgba[1] *= tint.g;
        rgba[2] *= tint.b;
        rgba[3] *= tint.a;
    }
    // Linear over the fade's steps, in float so short fades do not jump.
    float fade = 1.0f;
    if (pSystem->mFadeLength > 0 && !EmitterGetBool(p, PARTICLE_ATTRIB_FADES_SPAWNING))
        fade = (float)pSystem->mFadeLeft / (float)pSystem->mFadeLength;
    fade *= pSystem->mAlpha;
    return ColorRgbaI{sColorByte(rgba[0] * brightness), sColorByte(rgba[1] * brightness),
                      sColorByte(rgba[2] * brightness), sColorByte(rgba[3] * fade)};
}

static bool sParticleIsHidden(const ParticleEmitter* p)
{
    int mask = p->mpSystem->mGroundDrawMask;
    return ((mask & PARTICLE_GROUND_HIDE_GROUNDED) && p->mOnGround) ||
           ((mask & PARTICLE_GROUND_HIDE_AIRBORNE) && !p->mOnGround);
}

// "Scale", "ScaleX" and "ScaleY", and the flip, which squeezes the axes as the phase turns.
static Vec2 sParticleSize(const ParticleEmitter* p)
{
    float scale = sProductOr(p, PARTICLE_ATTRIB_SCALE, 1.0f);
    Vec2 size = {scale * sProductOr(p, PARTICLE_ATTRIB_SCALE_X, 1.0f), scale * sProductOr(p, PARTICLE_ATTRIB_SCALE_Y, 1.0f)};
    const DefScalarTrack* pFlip;
    if (EmitterGetTrackIfSet(p, PARTICLE_ATTRIB_FLIP_SPEED, &pFlip))
    {
        float a = EmitterRandomForTag(p, 0, 0.0f, 0.0f) * TWO_PI;
        float b = EmitterRandomForTag(p, 1, 0.0f, 0.0f) * TWO_PI;
        float f = std::sin(b + p->mFlip) + a;
        size.x *= std::sin(f);
        size.y *= std::cos(f);
    }
    return size;
}

// The cell of the image grid; sizes below 1 from a file read as one row or column.
static RectF sParticleCellUV(const ParticleEmitter* p)
{
    int cols = ParticleGridSize(p, PARTICLE_ATTRIB_IMAGE_COLS);
    int rows = ParticleGridSize(p, PARTICLE_ATTRIB_IMAGE_ROWS);
    RectF uv;
    return *SpriteUVFromStrip(&uv, ClampInt(p->mImageCol, 0, cols - 1), ClampInt(p->mImageRow, 0, rows - 1), cols, rows);
}

// The sprite's own transform: turned about its pivot and sized, moved by the extra offset.
static Mat4 sParticleLocal(const ParticleEmitter* p, Vec2 size, Vec3 offset)
{
    float centerX = 0.0f, centerY = 0.0f;
    EmitterEvalTrackIfSet(p, PARTICLE_ATTRIB_IMAGE_CENTER_X, &centerX);
    EmitterEvalTrackIfSet(p, PARTICLE_ATTRIB_IMAGE_CENTER_Y, &centerY);
    Quat turn;
    QuatFromAxisAngle(&turn, Vec3{0.0f, 0.0f, 1.0f}, p->mSpin);
    Vec3 pivot;
    QuatRotateVec3(&pivot, turn, Vec3{-centerX, -centerY, 0.0f});
    Vec3 position = {pivot.x * size.x + offset.x, pivot.y * size.y + offset.y, offset.z};
    Mat4 local;
    return *Mat4FromPosQuatScale(&local, position, turn, Vec3{size.x, size.y, 0.0f});
}

// Where the instance sits under the parent; a wrap box of 0 leaves its axis unwrapped.
static Mat4 sParticlePlacement(const ParticleEmitter* p, const Mat4& parent)
{
    static float Mat4::*const translation[3] = {&Mat4::m14, &Mat4::m24, &Mat4::m34};
    Mat4 world = EmitterGetWorldMatrix(p);
    for (int axis = 0; axis < 3; axis++)
    {
        float box;
        if (EmitterEvalTrackIfSet(p, PARTICLE_ATTRIB_WRAP_BOX_X + axis, &box) && box != 0.0f)
            world.*translation[axis] = sWrapFloat(world.*translation[axis], box);
    }
    Mat4 placed;
    return *Mat4Multiply(&placed, parent, world);
}

static Mat3 sParticleSpriteMatrix(const Mat4& placed, const Mat4& local)
{
    Mat4 whole;
    return sMat3FromMat4XY(*Mat4Multiply(&whole, placed, local));
}

static void sParticleDrawOne(const ParticleEmitter* p, const Mat4& parent)
{
    XAsset* pImage = EmitterGetImage(p);
    bool fullScreen = EmitterGetBool(p, PARTICLE_ATTRIB_FULL_SCREEN);
    if (sParticleIsHidden(p) || (pImage == nullptr && !fullScreen))
        return;
    if (p->mpSystem->mImageOverride != nullptr)
        pImage = p->mpSystem->mImageOverride;
    ColorRgbaI color = ParticleComputeColor(p);
    if (fullScreen)
    {
        SpriteFillRect(RectF{0.0f, 0.0f, (float)gAppInterface->mWidth, (float)gAppInterface->mHeight}, color);
        return;
    }
    Vec2 size = sParticleSize(p);
    SpriteColor spriteColor = EmitterGetBool(p, PARTICLE_ATTRIB_ADDITIVE)
                                  ? SpriteColor{ColorRgbaI{0, 0, 0, color.a}, ColorRgbaI{color.r, color.g, color.b, 255}}
                                  : SpriteColorSet(color.r, color.g, color.b, color.a);
    RectF uv = sParticleCellUV(p);
    Mat4 placed = sParticlePlacement(p, parent);
    // The shadow lies one unit left and one down in the particle's own space, under it.
    if (p->mOnGround && EmitterGetBool(p, PARTICLE_ATTRIB_DROP_SHADOW_ON_GROUND))
    {
        Mat3 shadow = sParticleSpriteMatrix(placed, sParticleLocal(p, size, Vec3{-1.0f, 1.0f, 0.0f}));
        SpriteDrawMatrix(pImage, shadow, uv, SpriteColorSet(0, 0, 0, color.a / 4), nullptr);
    }
    Mat3 sprite = sParticleSpriteMatrix(placed, sParticleLocal(p, size, Vec3{0.0f, 0.0f, 0.0f}));
    SpriteDrawMatrix(pImage, sprite, uv, spriteColor, nullptr);
}

static void sParticleDrawTree(const ParticleEmitter* p, const Mat4& parent)
{
    sParticleDrawOne(p, parent);
    for (const XList<ParticleEmitter>::Node* pNode = p->mChildren.mpHead; pNode != nullptr; pNode = pNode->mpNext)
        sParticleDrawTree(&pNode->mValue, parent);
}

void ParticleDrawMatrix(ParticleSystem* pSystem, const Mat4& parent)
{
    static int sPerfSlot = -1;
    PerfEvent perf("ParticleDrawMatrix", "", &sPerfSlot);
    for (const XList<ParticleEmitter>::Node* pNode = pSystem->mEmitterList.mpHead; pNode != nullptr;
         pNode = pNode->mpNext)
        sParticleDrawTree(&pNode->mValue, parent);
}

void ParticleDraw(ParticleSystem* pSystem)
{
    ParticleDrawMatrix(pSystem, MAT4_IDENTITY);
}
