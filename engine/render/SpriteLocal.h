// The sprite module's state, shared by the batcher and the drawing operations.
#pragma once

#include "render/Material.h"
#include "render/VertexFormat.h"

#include "core/XList.h"
#include "math/Vector.h"

#include <cstdint>

struct XAsset;

// A bound material: the cache key and its single pass's state.
struct MaterialStateCacheItem
{
    XAsset* pMaterial;
    MaterialState materialState;
    XAsset* pMaterialTexture;      // the material's own texDiffuse, put back for batches without a texture
};

struct SpriteAppData
{
    uint32_t vertexBuffers[2];     // used in turn, one per submitted batch
    int currentVertexBuffer;
    uint32_t indexBuffer;
    int numBufferSprites;          // quads in the current vertex buffer since the last submission
    bool materialBound;            // the default material heads the cache
    bool spritesDrawing;           // inside a span
    Vec2 spriteOffset;
    DefVertexSprite* pLockedVerts; // the current vertex buffer while it is locked
    XList<MaterialStateCacheItem*> materialStateCache;
    XAsset* currentTexture;        // of the pending quads, after atlas remapping; may be null
    XAsset* currentMaterial;       // null: the default material
    bool colorOrderKnown;          // the back end is asked once per start, at the first span
    bool rgbaVertexColors;
    XAsset* pWhitePixel;           // resolved on first use
    XAsset* pAdditiveMaterial;
};

extern SpriteAppData* gpSpriteAppData;   // from SpriteInitForApp to SpriteDisposeForApp

XAsset* SpriteWhitePixel();              // sys/white_pixel.texture
XAsset* SpriteAdditiveMaterial();        // sys/spriteadditive.material
