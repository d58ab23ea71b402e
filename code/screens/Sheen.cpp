/*
 * Draws a sprite with a second, sliding texture over it, using one vertex buffer, one index buffer
 * and one material state shared by all sheens. SheenInitForApp must run before the first
 * SheenDraw, which makes the graphics objects on demand and refills the vertex buffer for its
 * single quad. SheenSpriteDraw sits on top: it turns a step count into a phase, and either draws
 * the sprite plainly or passes transformed corners and a shifted mask rectangle to SheenDraw.
 */
#include "Sheen.h"

#include "code/BoardServices.h"
#include "code/GameAssets.h"
#include "core/Profiler.h"
#include "core/XAlloc.h"
#include "core/XAssert.h"
#include "data/MaterialSchema.h"
#include "data/TextureSchema.h"
#include "math/XCurve.h"
#include "render/GraphicsInterface.h"
#include "render/Material.h"
#include "render/Renderer.h"
#include "render/Sprite.h"
#include "render/Texture.h"
#include "render/VertexFormat.h"

constexpr int SHEEN_VERTEX_BYTES = SHEEN_VERTEX_COUNT * (int)sizeof(DefVertexMutlitextureSprite);
constexpr int SHEEN_INDEX_BYTES = SHEEN_INDEX_COUNT * (int)sizeof(uint16_t);
// Four vertices of 32 bytes make 128; a change to the vertex struct stops the build here, before
// it can disagree with the buffer size.
static_assert(sizeof(DefVertexMutlitextureSprite) == 32 && SHEEN_VERTEX_BYTES == 128);

constexpr RectF SHEEN_WHOLE_TEXTURE = {0.0f, 0.0f, 1.0f, 1.0f};

// From the application's start to its end; the buffers and the material state are made on the
// first sheen.
struct SheenAppData
{
    GraphicsHandle vertexBuffer;
    GraphicsHandle indexBuffer;
    MaterialState materialState;
    // Set once the material has been bound, so that the binding happens a single time and disposal
    // clears only a state that was set up.
    bool materialBound;
};

static SheenAppData* gpSheenAppData = nullptr;

void SheenInitForApp()
{
    XASSERT(gpSheenAppData == nullptr);
    // The zeroed memory matters: handles of 0 mean no buffer yet, and materialBound starts false.
    gpSheenAppData = (SheenAppData*)XAllocZero((int)sizeof(SheenAppData));
}

void SheenDisposeForApp()
{
    // Makes the call harmless when the data was never made or is already freed.
    if (gpSheenAppData == nullptr)
        return;
    // The buffers can be released only through the graphics interface, so this part is skipped
    // when it is already gone; the material state and the memory are still freed.
    if (gGraphicsInterface != nullptr)
    {
        if (gpSheenAppData->vertexBuffer != 0)
            gGraphicsInterface->ReleaseVertexBuffer(gpSheenAppData->vertexBuffer);
        if (gpSheenAppData->indexBuffer != 0)
            gGraphicsInterface->ReleaseIndexBuffer(gpSheenAppData->indexBuffer);
    }
    if (gpSheenAppData->materialBound)
        MaterialStateClear(&gpSheenAppData->materialState);
    XAllocFree(gpSheenAppData, (int)sizeof(SheenAppData));
    gpSheenAppData = nullptr;
}

// Runs at every SheenDraw, so it asks the back end whether each buffer is still valid and makes
// only what is lacking.
void SheenCreateBuffers()
{
    SheenAppData* pData = gpSheenAppData;
    if (!pData->materialBound)
    {
        MaterialSimpleStateBind(&pData->materialState, gMat_effects_sheen);
        pData->materialBound = true;
    }
    // No starting contents are given because SheenDraw writes all four vertices before each draw.
    if (!gGraphicsInterface->IsVertexBufferValid(pData->vertexBuffer))
        pData->vertexBuffer = gGraphicsInterface->CreateVertexBuffer(nullptr, SHEEN_VERTEX_BYTES,
                                                                     VERTEX_FORMAT_MULTITEXTURE_SPRITE, true);
    // The indices never change, so a valid buffer needs no refill; the code below runs only for a
    // newly made one.
    if (gGraphicsInterface->IsIndexBufferValid(pData->indexBuffer))
        return;
    pData->indexBuffer = gGraphicsInterface->CreateIndexBuffer(nullptr, SHEEN_INDEX_BYTES, false);
    // Two triangles sharing the edge from vertex 1 to vertex 2, as the sprite batch's.
    static const uint16_t kQuadIndices[SHEEN_INDEX_COUNT] = {0, 1, 2, 2, 1, 3};
    uint16_t* pIndices = (uint16_t*)gGraphicsInterface->LockIndexBuffer(pData->indexBuffer);
    // A back end that draws nothing gives no memory.
    if (pIndices == nullptr)
        return;
    for (int i = 0; i < SHEEN_INDEX_COUNT; i++)
        pIndices[i] = kQuadIndices[i];
    gGraphicsInterface->UnlockIndexBuffer(pData->indexBuffer);
}

static const DefTextureImportData* sSheenImportData(XAsset* pTexture)
{
    const Texture* pDef = TextureGetDef(pTexture);
    return pDef != nullptr ? pDef->pTextureImportData : nullptr;
}

static bool sSheenIsOnAtlas(XAsset* pTexture)
{
    const DefTextureImportData* pData = sSheenImportData(pTexture);
    return pData != nullptr && pData->atlasTexture != nullptr;
}

// The packed byte order must be the one the current back end reads, or red and blue would change
// places.
static uint32_t sSheenVertexColor(ColorRgbaI color)
{
    return gGraphicsInterface->UsesRgbaVertexColors() ? ColorRgbaIToAbgr8888(color) : ColorRgbaIToArgb8888(color);
}

void SheenDraw(const Vec2 corners[4], XAsset* pSprite, RectF spriteRect, XAsset* pMask, RectF maskRect,
               SpriteColor color)
{
    static int sPerfSlot = -1;
    PerfEvent perf("SheenDraw", "", &sPerfSlot);
    // The sprites drawn before this one must be under it.
    SpriteDrawBuffers();
    SheenCreateBuffers();
    // The mask's horizontal coordinates run outside 0 to 1 during a sweep, which on an atlas page
    // would reach into neighbouring images.
    XASSERT(!sSheenIsOnAtlas(pMask));
    Vec2 spriteUVs[SHEEN_VERTEX_COUNT];
    Vec2 maskUVs[SHEEN_VERTEX_COUNT];
    SpriteQuadFromRect(spriteRect, spriteUVs);
    SpriteQuadFromRect(maskRect, maskUVs);
    // The sprite may lie on an atlas page. Its coordinates are then remapped in place, and the
    // page is drawn instead of the sprite's own texture; both must change together, or the quad
    // would show the wrong part of the image.
    XAsset* pDrawn = pSprite;
    if (TextureAtlasRemapUVs(pSprite, spriteUVs, spriteUVs, SHEEN_VERTEX_COUNT) && sSheenIsOnAtlas(pSprite))
        pDrawn = sSheenImportData(pSprite)->atlasTexture;

    SheenAppData* pData = gpSheenAppData;
    DefVertexMutlitextureSprite* pVerts =
        (DefVertexMutlitextureSprite*)gGraphicsInterface->LockVertexBuffer(pData->vertexBuffer);
    if (pVerts == nullptr)
        return;
    uint32_t normal = sSheenVertexColor(color.mColorNormal);
    uint32_t additive = sSheenVertexColor(color.mColorAdditive);
    // The corners must keep the strip order of the header, because the fixed indices 0, 1, 2 and
    // 2, 1, 3 build the two triangles from it.
    for (int i = 0; i < SHEEN_VERTEX_COUNT; i++)
    {
        pVerts[i].position = DefVertPosXY{corners[i].x, corners[i].y};
        pVerts[i].tex0 = DefVertTex{spriteUVs[i].x, spriteUVs[i].y};
        pVerts[i].tex1 = DefVertTex{maskUVs[i].x, maskUVs[i].y};
        pVerts[i].color0.argb = normal;
        pVerts[i].color1.argb = additive;
    }
    gGraphicsInterface->UnlockVertexBuffer(pData->vertexBuffer, SHEEN_VERTEX_BYTES);

    // Both device textures are made before the set-up binds either: on OpenGL, making one binds it
    // on the first unit, over a texture the set-up may already have put there.
    TextureGetTextureBuffer(pDrawn);
    TextureGetTextureBuffer(pMask);
    MaterialStateReplaceTexture(&pData->materialState, MATERIAL_ATTRIB_TEX_DIFFUSE, pDrawn);
    MaterialStateReplaceTexture(&pData->materialState, MATERIAL_ATTRIB_TEX_DIFFUSE2, pMask);
    MaterialSetupParams params = {};
    params.pMaterialState = &pData->materialState;
    // The projection is the whole transform here, so the corners must arrive already placed in 2D
    // screen coordinates.
    gGraphicsInterface->Get2DProjection(&params.worldViewProj);
    // When the set-up fails nothing is drawn. The 2 is the number of triangles, matching the six
    // indices.
    if (gGraphicsInterface->GraphicsMaterialSetup(&params))
        gGraphicsInterface->DrawPrimitive(GRAPHICS_PRIMITIVE_TRIANGLE_LIST, pData->vertexBuffer, pData->indexBuffer,
                                          VERTEX_FORMAT_MULTITEXTURE_SPRITE, 2, SHEEN_VERTEX_COUNT);
}

void SheenSpriteInit(SheenSprite& sheen)
{
    sheen = SheenSprite{};
    sheen.mTransform = MAT3_IDENTITY;
    sheen.mColor = gSpriteColorDefault;
    sheen.mStep = GameGetTicks();
    sheen.mPeriod = SHEEN_PERIOD;
    sheen.mSweepLength = SHEEN_SWEEP_LENGTH;
}

void SheenSpriteSetRect(SheenSprite& sheen, XAsset* pTexture, const RectF& rect, int alignment)
{
    // The transform is replaced whole, so a rotation or scale has to be applied after this call,
    // not before.
    Vec2 center = RectCenterFloor(RectAlign(rect, TextureGetSize(pTexture), alignment));
    Mat3FromTranslation(&sheen.mTransform, center.x, center.y);
}

// The mask's rectangle starts one texture width to the right and slides one width past the left.
void SheenSpriteDraw(const SheenSprite& sheen)
{
    // The remainder below divides by the period, so zero is not allowed.
    XASSERT(sheen.mPeriod > 0);
    int phase = sheen.mStep % sheen.mPeriod;
    // In C++ the remainder takes the sign of the step: step -30 with period 200 gives -30, which
    // becomes phase 170.
    if (phase < 0)
        phase += sheen.mPeriod;
    // With the default period of 200 and sweep of 50, step 449 has phase 49 and still sweeps,
    // while step 450 has phase 50 and draws plainly. A sweep length of 0 never sweeps.
    if (phase >= sheen.mSweepLength)
    {
        SpriteDrawMatrix(sheen.mSprite, sheen.mTransform, SHEEN_WHOLE_TEXTURE, sheen.mColor, nullptr);
        return;
    }
    // With a sweep of 50, phase 0 gives 1, phase 25 gives 0, where the mask lies exactly over the
    // sprite, and phase 49 gives -0.96.
    float f = XCurveEvalFloat(0, sheen.mSweepLength, phase, 1.0f, -1.0f, XCURVE_LINEAR);
    // The transform places the sprite's centre, so the corners are laid out around the origin: a
    // 100 by 60 texture spans -50 to 50 and -30 to 30.
    Vec2 half = TextureGetSize(sheen.mSprite) * 0.5f;
    const Vec2 local[SHEEN_VERTEX_COUNT] = {{-half.x, -half.y}, {half.x, -half.y}, {-half.x, half.y}, {half.x, half.y}};
    Vec2 corners[SHEEN_VERTEX_COUNT];
    for (int i = 0; i < SHEEN_VERTEX_COUNT; i++)
        corners[i] = Mat3TransformPoint2D(sheen.mTransform, local[i]);
    SheenDraw(corners, sheen.mSprite, SHEEN_WHOLE_TEXTURE, sheen.mMask, RectF{f, 0.0f, f + 1.0f, 1.0f}, sheen.mColor);
}
