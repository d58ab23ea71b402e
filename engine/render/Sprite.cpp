/*
 * Collects quads that share a texture and a material into a locked vertex buffer and draws each
 * run with one call. Between SpriteDrawBegin and SpriteDrawEnd, SpriteDrawVerts compares a quad's
 * key with the batch's, lets SpriteDrawBuffers submit the old batch when it must, then writes four
 * vertices. Submitting unlocks the buffer, takes a bound material state from the cache, puts the
 * batch's texture into it and draws, then turns to the other of two buffers. The batch and the
 * cache sit in gpSpriteAppData; the counters and the screen transform are in gpRendererAppData,
 * which must exist too.
 */
#include "Sprite.h"

#include "GraphicsInterface.h"
#include "Renderer.h"
#include "SpriteLocal.h"
#include "Texture.h"

#include "app/AppInterface.h"
#include "app/GameState.h"
#include "core/Profiler.h"
#include "core/XAlloc.h"
#include "core/XAssert.h"
#include "core/XLog.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/MaterialSchema.h"
#include "data/TextureSchema.h"
#include "math/Mat4.h"

SpriteAppData* gpSpriteAppData = nullptr;

constexpr int SPRITE_VERTEX_BUFFER_BYTES = MAX_SPRITE_PER_DRAW * 4 * (int)sizeof(DefVertexSprite);
constexpr int SPRITE_INDEX_COUNT = MAX_SPRITE_PER_DRAW * 6;
// 1024 quads × 4 vertices × 24 bytes = 98304; the assert catches a change of the vertex layout or
// the batch size.
static_assert(SPRITE_VERTEX_BUFFER_BYTES == 98304 && sizeof(DefVertexSprite) == 24);

void SpriteInitForApp()
{
    XASSERT(gpSpriteAppData == nullptr);
    gpSpriteAppData = (SpriteAppData*)XAllocZero((int)sizeof(SpriteAppData));
}

void SpriteDisposeForApp()
{
    SpriteReleaseMaterialCache();
    XAllocFree(gpSpriteAppData, (int)sizeof(SpriteAppData));
    gpSpriteAppData = nullptr;
}

XAsset* SpriteWhitePixel()
{
    if (gpSpriteAppData->pWhitePixel == nullptr)
        gpSpriteAppData->pWhitePixel = AssetPtrFromPath("sys/white_pixel.texture", ASSET_TYPE_TEXTURE);
    return gpSpriteAppData->pWhitePixel;
}

XAsset* SpriteAdditiveMaterial()
{
    if (gpSpriteAppData->pAdditiveMaterial == nullptr)
        gpSpriteAppData->pAdditiveMaterial = AssetPtrFromPath("sys/spriteadditive.material", ASSET_TYPE_MATERIAL);
    return gpSpriteAppData->pAdditiveMaterial;
}

// ---- The material cache ----

static XAsset* sStateTexture(const MaterialState& state)
{
    // The texture is read from the pixel shader's constants; null when the material binds no
    // diffuse texture.
    const MaterialShaderBinding& pixel = state.pixelShader;
    for (int i = 0; i < pixel.constantCount; i++)
    {
        if (pixel.constants[i].tag == MATERIAL_ATTRIB_TEX_DIFFUSE)
            return pixel.constants[i].value.pAsset;
    }
    return nullptr;
}

// Binds and appends without looking for an existing item, so a material put twice has two and
// sFindItem returns the earlier.
static MaterialStateCacheItem* sPutItem(XAsset* pMaterial)
{
    XASSERT(gpSpriteAppData->materialBound);
    MaterialStateCacheItem* pItem = (MaterialStateCacheItem*)XAllocZero((int)sizeof(MaterialStateCacheItem));
    pItem->pMaterial = pMaterial;
    MaterialSimpleStateBind(&pItem->materialState, pMaterial);
    // Remembered now because sBatchState later overwrites the diffuse texture in this state.
    pItem->pMaterialTexture = sStateTexture(pItem->materialState);
    gpSpriteAppData->materialStateCache.AddTail(pItem);
    return pItem;
}

// The default material is the head: SpriteDrawBegin puts it in right after setting materialBound,
// sPutItem asserts that flag, and later items go to the tail.
static MaterialStateCacheItem* sDefaultItem()
{
    XASSERT(gpSpriteAppData->materialBound);
    XASSERT(gpSpriteAppData->materialStateCache.GetCount() > 0);
    return gpSpriteAppData->materialStateCache.GetHead();
}

static MaterialStateCacheItem* sFindItem(XAsset* pMaterial)
{
    XList<MaterialStateCacheItem*>& cache = gpSpriteAppData->materialStateCache;
    for (XList<MaterialStateCacheItem*>::Node* pIter = cache.GetHeadIter(); pIter != nullptr;)
    {
        MaterialStateCacheItem* pItem = cache.GetNextIter(&pIter);
        if (pItem->pMaterial == pMaterial)
            return pItem;
    }
    return sPutItem(pMaterial);
}

MaterialState* SpritePutMaterialInCache(XAsset* pMaterial)
{
    return &sPutItem(pMaterial)->materialState;
}

MaterialState* SpriteGetDefaultMaterialInCache()
{
    return &sDefaultItem()->materialState;
}

MaterialState* SpriteGetMaterialInCache(XAsset* pMaterial)
{
    return &sFindItem(pMaterial)->materialState;
}

void SpriteReleaseMaterialCache()
{
    // Material and shader unloads end here too, whether or not the batcher is up or has anything
    // bound.
    if (gpSpriteAppData == nullptr || !gpSpriteAppData->materialBound)
        return;
    XList<MaterialStateCacheItem*>& cache = gpSpriteAppData->materialStateCache;
    while (!cache.IsEmpty())
    {
        MaterialStateCacheItem* pItem = cache.RemoveHead();
        MaterialStateClear(&pItem->materialState);
        XAllocFree(pItem, (int)sizeof(MaterialStateCacheItem));
    }
    // Makes the next SpriteDrawBegin put the default material at the head of the emptied list
    // again.
    gpSpriteAppData->materialBound = false;
}

void SpriteOnMaterialDetach()
{
    SpriteReleaseMaterialCache();
}

void SpriteOnShaderDetach()
{
    SpriteReleaseMaterialCache();
}

// ---- Spans ----

static void sMakeIndexBuffer()
{
    gpSpriteAppData->indexBuffer =
        gGraphicsInterface->CreateIndexBuffer(nullptr, SPRITE_INDEX_COUNT * (int)sizeof(uint16_t), false);
    uint16_t* pIndices = (uint16_t*)gGraphicsInterface->LockIndexBuffer(gpSpriteAppData->indexBuffer);
    // A back end that draws nothing gives no memory.
    if (pIndices == nullptr)
        return;
    // Two triangles per quad sharing the edge from vertex 1 to vertex 2.
    static const uint16_t kQuadIndices[6] = {0, 1, 2, 2, 1, 3};
    for (int sprite = 0; sprite < MAX_SPRITE_PER_DRAW; sprite++)
    {
        // Sprite 2 gets 8, 9, 10, 10, 9, 11. The largest index is 1023 × 4 + 3 = 4095, which fits
        // 16 bits.
        for (int k = 0; k < 6; k++)
            pIndices[sprite * 6 + k] = (uint16_t)(sprite * 4 + kQuadIndices[k]);
    }
    gGraphicsInterface->UnlockIndexBuffer(gpSpriteAppData->indexBuffer);
}

// Asked at the first span rather than at the start, which may come before the back end exists.
static void sAskColorOrder()
{
    if (gpSpriteAppData->colorOrderKnown)
        return;
    gpSpriteAppData->rgbaVertexColors = gGraphicsInterface->UsesRgbaVertexColors();
    gpSpriteAppData->colorOrderKnown = true;
}

// Buffers the back end no longer knows (after it dropped everything) are made again here.
static void sMakeBuffers()
{
    for (uint32_t& buffer : gpSpriteAppData->vertexBuffers)
    {
        if (!gGraphicsInterface->IsVertexBufferValid(buffer))
            buffer = gGraphicsInterface->CreateVertexBuffer(nullptr, SPRITE_VERTEX_BUFFER_BYTES, VERTEX_FORMAT_SPRITE,
                                                            true);
    }
    if (!gGraphicsInterface->IsIndexBufferValid(gpSpriteAppData->indexBuffer))
        sMakeIndexBuffer();
}

void SpriteDrawBegin()
{
    XASSERT(!gpSpriteAppData->spritesDrawing);
    gpSpriteAppData->spritesDrawing = true;
    sAskColorOrder();
    sMakeBuffers();
    if (!gpSpriteAppData->materialBound)
    {
        // Set before sPutItem, which asserts it.
        gpSpriteAppData->materialBound = true;
        sPutItem(AssetPtrFromPath("sys/sprite.material", ASSET_TYPE_MATERIAL));
    }
    // SpriteDrawEnd submitted the last batch, so a span starts with no sprites and no locked
    // buffer.
    XASSERT(gpSpriteAppData->numBufferSprites == 0);
    XASSERT(gpSpriteAppData->pLockedVerts == 0);
}

void SpriteDrawEnd()
{
    XASSERT(gpSpriteAppData->spritesDrawing);
    gpSpriteAppData->spritesDrawing = false;
    SpriteDrawBuffers();
}

// ---- Quads ----

static const char* sAssetPath(const XAsset* pAsset, const char* none)
{
    return pAsset != nullptr ? pAsset->assetPath.CStr() : none;
}

// Runs before SpriteDrawVerts stores the new key, so currentTexture and currentMaterial are still
// the old ones. A change of both is reported as a material change.
static void sTraceSwap(XAsset* pTexture, XAsset* pMaterial)
{
    if (!GameTestDebugFlag(GAME_DEBUG_SPRITE_SWAP_TRACE))
        return;
    XAsset* pOldTexture = gpSpriteAppData->currentTexture;
    XAsset* pOldMaterial = gpSpriteAppData->currentMaterial;
    if (pMaterial != pOldMaterial)
        XDebugPrintf("Material change: %s to  %s", sAssetPath(pOldMaterial, "Default"),
                     sAssetPath(pMaterial, "Default"));
    else if (pOldTexture != nullptr && pTexture != nullptr)
        XDebugPrintf("Texture Swap: %s %s", sAssetPath(pOldTexture, ""), sAssetPath(pTexture, ""));
    else
        XDebugPrintf("Texture Swap with null");
}

// A new batch starts when the current one is empty or full, or the key changes; only a change
// in a batch that could have grown counts as a texture swap.
static bool sMustSubmit(XAsset* pTexture, XAsset* pMaterial)
{
    int count = gpSpriteAppData->numBufferSprites;
    // An empty batch also answers true: SpriteDrawBuffers then does nothing, but the caller goes
    // on to store the new key. A full batch is split without counting a swap.
    if (count == 0 || count == MAX_SPRITE_PER_DRAW)
        return true;
    if (pTexture == gpSpriteAppData->currentTexture && pMaterial == gpSpriteAppData->currentMaterial)
        return false;
    gpRendererAppData->textureSwaps++;
    sTraceSwap(pTexture, pMaterial);
    return true;
}

static uint32_t sVertexColor(ColorRgbaI color)
{
    return gpSpriteAppData->rgbaVertexColors ? ColorRgbaIToAbgr8888(color) : ColorRgbaIToArgb8888(color);
}

// A quad of one colour converts it once for its four vertices.
static void sWriteQuad(const Vec2 points[4], const Vec2 uvs[4], const SpriteColor* pColors, bool perVertexColors)
{
    // Sprite n owns vertices 4n to 4n + 3, the ones the index buffer names for it; the fourth
    // sprite starts at vertex 12.
    DefVertexSprite* pVerts = gpSpriteAppData->pLockedVerts + gpSpriteAppData->numBufferSprites * 4;
    uint32_t normal = 0, additive = 0;
    for (int i = 0; i < 4; i++)
    {
        // With perVertexColors false only pColors[0] is read, so the caller may pass a single
        // colour.
        if (i == 0 || perVertexColors)
        {
            normal = sVertexColor(pColors[i].mColorNormal);
            additive = sVertexColor(pColors[i].mColorAdditive);
        }
        pVerts[i].position = DefVertPosXY{points[i].x, points[i].y};
        pVerts[i].tex0 = DefVertTex{uvs[i].x, uvs[i].y};
        pVerts[i].color0.argb = normal;
        pVerts[i].color1.argb = additive;
    }
}

void SpriteDrawVerts(const Vec2 points[4], const Vec2 uvs[4], const SpriteColor* pColors, bool perVertexColors,
                     XAsset* pTexture, XAsset* pMaterial)
{
    XASSERT(gpSpriteAppData->spritesDrawing);
    // A texture on an atlas page draws from the page, so its quads batch with the page's others.
    Vec2 pageUVs[4];
    // Done before the key is compared, so two textures of one page count as the same. pageUVs
    // lives outside the block because uvs points at it until the quad is written.
    if (pTexture != nullptr && TextureAtlasRemapUVs(pTexture, uvs, pageUVs, 4))
    {
        pTexture = TextureGetDef(pTexture)->pTextureImportData->atlasTexture;
        uvs = pageUVs;
    }
    if (sMustSubmit(pTexture, pMaterial))
    {
        SpriteDrawBuffers();
        gpSpriteAppData->currentTexture = pTexture;
        gpSpriteAppData->currentMaterial = pMaterial;
    }
    // The first quad of a batch locks the buffer, which stays locked until SpriteDrawBuffers. When
    // the lock gives null the count stays 0, so the next quad tries again and SpriteDrawBuffers
    // has nothing to unlock.
    if (gpSpriteAppData->pLockedVerts == nullptr)
    {
        XASSERT(gpSpriteAppData->numBufferSprites == 0);
        uint32_t buffer = gpSpriteAppData->vertexBuffers[gpSpriteAppData->currentVertexBuffer];
        gpSpriteAppData->pLockedVerts = (DefVertexSprite*)gGraphicsInterface->LockVertexBuffer(buffer);
        // A back end that draws nothing gives no memory: the quad goes nowhere.
        if (gpSpriteAppData->pLockedVerts == nullptr)
            return;
    }
    sWriteQuad(points, uvs, pColors, perVertexColors);
    gpSpriteAppData->numBufferSprites++;
    gpRendererAppData->spriteDraws++;
}

// ---- Submitting ----

// A batch without a texture draws with the material's own, or the white pixel: never with the
// texture an earlier batch left in the cached state.
static MaterialState* sBatchState()
{
    // The material is looked up only when the batch is submitted, so its first use may bind it
    // here.
    XAsset* pMaterial = gpSpriteAppData->currentMaterial;
    MaterialStateCacheItem* pItem = pMaterial != nullptr ? sFindItem(pMaterial) : sDefaultItem();
    XAsset* pTexture = gpSpriteAppData->currentTexture;
    if (pTexture == nullptr)
        pTexture = pItem->pMaterialTexture != nullptr ? pItem->pMaterialTexture : SpriteWhitePixel();
    // Batches of one material share this state, so the texture is set for each of them.
    MaterialStateReplaceTexture(&pItem->materialState, MATERIAL_ATTRIB_TEX_DIFFUSE, pTexture);
    return &pItem->materialState;
}

// A failed set-up would draw with whatever program came before: the batch is dropped undrawn.
void SpriteDrawBuffers()
{
    int count = gpSpriteAppData->numBufferSprites;
    if (count == 0)
        return;
    static int sPerfSlot = -1;
    PerfEvent perf("SpriteDrawBuffers", "", &sPerfSlot);
    XASSERT(gpSpriteAppData->pLockedVerts);
    uint32_t buffer = gpSpriteAppData->vertexBuffers[gpSpriteAppData->currentVertexBuffer];
    // The size covers the quads written, not the whole buffer: 10 quads are 40 vertices or 960
    // bytes, drawn below as 20 triangles.
    gGraphicsInterface->UnlockVertexBuffer(buffer, count * 4 * (int)sizeof(DefVertexSprite));
    gpSpriteAppData->pLockedVerts = nullptr;
    XASSERT(gpSpriteAppData->numBufferSprites <= MAX_SPRITE_PER_DRAW);
    MaterialSetupParams params = {};
    params.pMaterialState = sBatchState();
    // Read at submit time, so the projection in force now applies to the whole batch. The rest of
    // params stays zero: no lights, no structure.
    gGraphicsInterface->Get2DProjection(&params.worldViewProj);
    if (gGraphicsInterface->GraphicsMaterialSetup(&params))
        gGraphicsInterface->DrawPrimitive(GRAPHICS_PRIMITIVE_TRIANGLE_LIST, buffer, gpSpriteAppData->indexBuffer,
                                          VERTEX_FORMAT_SPRITE, count * 2, count * 4);
    gpSpriteAppData->numBufferSprites = 0;
    // Alternating 0, 1, 0 leaves the buffer just drawn alone while the next batch fills the other.
    gpSpriteAppData->currentVertexBuffer = (gpSpriteAppData->currentVertexBuffer + 1) % 2;
    gpRendererAppData->spriteDrawCalls++;
}

// ---- Offset and screen transform ----

void SpriteSetOffset(float x, float y)
{
    // No submit is needed: SpriteDrawVerts does not read the offset, so pending quads keep the
    // positions they were written with.
    gpSpriteAppData->spriteOffset = Vec2{x, y};
}

Vec2 SpriteGetOffset()
{
    return gpSpriteAppData->spriteOffset;
}

void SpriteSetScreenQuadTransform(const Vec2 corners[4])
{
    // Pending quads must go first: spriteTransform enters the projection that SpriteDrawBuffers
    // reads, so they would otherwise be drawn through the new map.
    SpriteDrawBuffers();
    Mat3 map;
    Mat3ScreenToQuad(&map, (float)gAppInterface->mWidth, (float)gAppInterface->mHeight, corners);
    Mat4FromMat3(&gpRendererAppData->spriteTransform, map);
}

void SpriteResetScreenTransform()
{
    // Submits under the old map before the identity replaces it.
    SpriteDrawBuffers();
    gpRendererAppData->spriteTransform = MAT4_IDENTITY;
}
