// The sheen: a band of light that sweeps across a sprite now and then to draw the eye. The sprite
// is drawn through res/effects/sheen.material with a second texture, the mask, whose texture
// coordinates slide across the sprite during a sweep; between sweeps the sprite draws plainly.
#pragma once

#include "math/Mat3.h"
#include "math/Rect.h"
#include "math/Vector.h"
#include "render/Color.h"

#include <cstdint>

struct XAsset;

constexpr int SHEEN_PERIOD = 200;            // steps from one sweep's start to the next
constexpr int SHEEN_SWEEP_LENGTH = 50;       // steps a sweep lasts
constexpr int SHEEN_VERTEX_COUNT = 4;
constexpr int SHEEN_INDEX_COUNT = 6;

// A value built for one draw.
struct SheenSprite
{
    XAsset* mSprite;
    XAsset* mMask;                           // never on an atlas page
    Mat3 mTransform;                         // places the sprite's centre
    SpriteColor mColor;
    int32_t mStep;                           // simulation steps; the sweep's phase is mStep mod mPeriod
    int32_t mPeriod;
    int32_t mSweepLength;
};

void SheenInitForApp();
void SheenDisposeForApp();                   // frees the buffers and the material state
void SheenCreateBuffers();                   // on first use, and again when the back end dropped them
// One quad: corners in strip order (top left, top right, bottom left, bottom right), each
// texture's rectangle in texture coordinates.
void SheenDraw(const Vec2 corners[4], XAsset* pSprite, RectF spriteRect, XAsset* pMask, RectF maskRect,
               SpriteColor color);

void SheenSpriteInit(SheenSprite& sheen);   // no textures, identity, the default colour, the current step
// Centres the sprite, on whole pixels, where its natural size lies in rect by the alignment code.
void SheenSpriteSetRect(SheenSprite& sheen, XAsset* pTexture, const RectF& rect, int alignment);
void SheenSpriteDraw(const SheenSprite& sheen);
