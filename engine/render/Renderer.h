// The renderer: the frame with its seven render layers, the sprite layer and the debug overlay in
// a second viewport, the frame statistics, and picking between world space and the 3-D viewport.
#pragma once

#include "core/XArray.h"
#include "core/XTypedAllocator.h"
#include "math/Mat4.h"
#include "math/Ray.h"
#include "math/Rect.h"
#include "math/RigidTransform.h"
#include "render/Color.h"
#include "render/Light.h"
#include "render/Structure.h"

#include <cstdint>

struct Camera;
struct MaterialEffect;
struct MaterialState;

typedef uint32_t GraphicsHandle;   // as the graphics interface's

// Numbered as the material's "RenderLayer" values.
enum RenderLayer
{
    RENDER_LAYER_OPAQUE = 0,
    RENDER_LAYER_TRANSPARENT = 1,
    RENDER_LAYER_SPRITE = 2,         // never drawn from a list: sprites go through the batcher
    RENDER_LAYER_EDITOR = 3,
    RENDER_LAYER_SKYBOX = 4,
    RENDER_LAYER_TOOL = 5,
    RENDER_LAYER_SKYBOX2 = 6,
};

constexpr int NUM_RENDER_LAYERS = 7;
constexpr int RENDER_LIST_CAPACITY = 2048;     // items of one layer in one frame
constexpr int RENDER_ITEM_MAX_LIGHTS = 4;

// One material pass of one sub-mesh of a structure, for one frame.
struct RenderItem
{
    RenderItem* pNext;               // always null
    StructureID idStructure;
    int subMeshIndex;
    int pass;                        // of the sub-mesh's material effect
    int lightCount;
    LightID lightIds[RENDER_ITEM_MAX_LIGHTS];
};

// What a draw hands to GraphicsInterface::GraphicsMaterialSetup; the back end fills the shader
// constants from it.
struct MaterialSetupParams
{
    Mat4 world;
    Mat4 worldView;
    Mat4 worldViewProj;                  // the sprite batcher writes only this, from Get2DProjection
    Mat4 view;
    Mat4 viewProj;
    Vec3 eyePosition;
    const LightID* pLightIds;            // point lights touching the draw
    int lightCount;
    Vec3 dirLightFacing;
    ColorRgba dirLightColor;
    const void* pStructure;              // the structure drawn (its bones), or null
    ColorRgba materialColor;
    const MaterialState* pMaterialState;
};

struct RendererAppData
{
    XTypedAllocator<RenderItem> renderItemAllocator;   // grows by 2048; holds no item between frames
    RectI viewport3D;
    RectI viewport2D;          // its right and bottom are the virtual screen's size
    int drawCalls;             // statistics of the frame, zeroed when it starts
    int spriteDraws;
    int spriteDrawCalls;
    int textureSwaps;
    float shaderParam;         // third component of the shader constant gTimes
    ColorRgbaI clearColor;     // what BeginScene clears the window to
    bool clearTarget;
    Mat4 spriteTransform;      // multiplied into the back end's 2-D projection
};

extern RendererAppData* gpRendererAppData;   // from RendererInitForApp to RendererDisposeForApp

// The seven lists of one frame, each a fixed reservation of RENDER_LIST_CAPACITY items.
struct RenderLists
{
    XArray<RenderItem*> layers[NUM_RENDER_LAYERS];
};

// What drawing one item needs of its structure. Pointers stay valid until the item is drawn.
struct RenderItemDraw
{
    const MaterialState* pMaterialState;   // of the item's pass
    const void* pStructure;
    RigidTransform transform;              // the structure's placement
    ColorRgba tint;
    GraphicsHandle vertexBuffer;
    GraphicsHandle indexBuffer;            // 0: none
    int vertexFormat;
    int indexCount;
    int vertexCount;
};

// How the frame reaches placed structures: the structure module's StructureRenderSubmitAll and
// StructureRenderDescribeItem unless other operations are set.
struct RendererStructureOps
{
    void (*submitAll)(RenderLists* pLists);
    void (*describeItem)(const RenderItem* pItem, RenderItemDraw* pOut);
};

// The statistics of a frame before its debug overlay began: what the overlay shows.
struct RendererStatistics
{
    int drawCalls;
    int spriteDraws;
    int spriteDrawCalls;
    int textureSwaps;
};

// Also the sprite batcher's and the material module's start and end.
void RendererInitForApp();
void RendererDisposeForApp();
void RendererDrawFrame();   // draws and presents one frame; nothing while the device cannot draw

void RendererSetStructureOps(const RendererStructureOps* pOps);   // null: the structure module's
// One drawable structure's items: the first four lights that are not directional, then every
// enabled pass of each sub-mesh, in order, into the list of its render layer.
void RendererSubmitStructure(RenderLists* pLists, StructureID idStructure, const MaterialEffect* pSubMeshEffects,
                             int subMeshCount);
void RendererSubmitSubMesh(RenderLists* pLists, StructureID idStructure, const LightID* pLightIds, int lightCount,
                           int subMeshIndex, const MaterialEffect& effect);
void RendererCreateLists(RenderLists* pLists);
void RendererFreeLists(RenderLists* pLists);   // the items go back to the allocator
RendererStatistics RendererGetOverlayStatistics();

// The pick ray through a pixel of viewport3D; a viewport without area gives the forward axis.
void RendererScreenPointToRay(const Camera& camera, Vec2 pixel, Ray* pOut);
// A world point in viewport3D pixels; points behind the camera are not treated apart.
void RendererWorldToScreen(const Camera& camera, Vec3 point, Vec2* pOut);
