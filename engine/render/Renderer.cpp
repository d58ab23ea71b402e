/*
 * Runs one frame from start to end and keeps the state it needs. The structure operations fill one
 * list of render items per layer; the lists are then drawn through the graphics interface, with
 * the sprite layer and debug overlay in between and after, and the items go back to their
 * allocator. RendererInitForApp has to run before drawing, list handling or picking, since these
 * read the record behind gpRendererAppData. The draw counters in that record are cleared as a
 * frame starts and copied just before the overlay draws.
 */
#include "Renderer.h"

#include "Alignment.h"
#include "Camera.h"
#include "Font.h"
#include "GraphicsInterface.h"
#include "Material.h"
#include "Sprite.h"
#include "StructurePick.h"
#include "TextWrap.h"
#include "World.h"

#include "app/AppInterface.h"
#include "app/GameState.h"
#include "core/Profiler.h"
#include "core/XAlloc.h"
#include "core/XAssert.h"
#include "core/XString.h"
#include "core/XTime.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"

// Null outside the span between RendererInitForApp and RendererDisposeForApp.
RendererAppData* gpRendererAppData = nullptr;

// Used until RendererSetStructureOps installs others, and again when it is given null.
static const RendererStructureOps kStructureOps = {StructureRenderSubmitAll, StructureRenderDescribeItem};

constexpr int RENDERER_FRAME_TIMES = 128;
// Not of unit length (about 1.04), so it is normalized where it is used.
constexpr Vec3 RENDERER_DEFAULT_LIGHT_FACING = {-0.3f, -0.8f, -0.6f};
constexpr int RENDERER_FRAME_RATE_SPAN_MS = 200;
constexpr int RENDERER_FRAME_RATE_MIN_FRAMES = 2;

// Frame times (ms) from tail to head; the rate is taken over about the last 200 ms.
struct RendererFrameRate
{
    int times[RENDERER_FRAME_TIMES];
    // The slot the next frame time is written to.
    int head;
    // The oldest time still kept; equal to head when the ring is empty.
    int tail;
};

// The renderer's own state beside its public record; reset by RendererInitForApp.
struct RendererLocal
{
    RendererStructureOps structureOps;
    RendererStatistics overlayStatistics;   // what the overlay last showed
    RendererFrameRate frameRate;
    XAsset* pDebugFont;                     // resolved at the first overlay text
};

static RendererLocal gRenderer;

void RendererInitForApp()
{
    // A second call without a RendererDisposeForApp between them would lose the first record and
    // its allocator.
    XASSERT(gpRendererAppData == nullptr);
    gpRendererAppData = (RendererAppData*)XAllocZero(sizeof(RendererAppData));
    // The record is raw zeroed memory with no constructor run, so the allocator inside it must be
    // set up explicitly.
    gpRendererAppData->renderItemAllocator.Initialize(RENDER_LIST_CAPACITY);
    gRenderer = RendererLocal{};
    // Has to follow the reset above, which leaves the operation pointers null.
    gRenderer.structureOps = kStructureOps;
    RectI screen = {0, 0, gAppInterface->mWidth, gAppInterface->mHeight};
    gpRendererAppData->viewport3D = screen;
    gpRendererAppData->viewport2D = screen;
    gpRendererAppData->clearColor = ColorRgbaI{255, 0, 0, 255};
    gpRendererAppData->clearTarget = true;
    gpRendererAppData->spriteTransform = MAT4_IDENTITY;
    SpriteInitForApp();
    MaterialInitForApp();
}

void RendererDisposeForApp()
{
    // Taken down in the reverse order of RendererInitForApp. The record goes last because the item
    // allocator lives inside it.
    MaterialDisposeForApp();
    SpriteDisposeForApp();
    gpRendererAppData->renderItemAllocator.Dispose();
    XAllocFree(gpRendererAppData, sizeof(RendererAppData));
    gpRendererAppData = nullptr;
}

// The structure is copied, so the caller's need not outlive the call, but the functions it points
// to must stay callable.
void RendererSetStructureOps(const RendererStructureOps* pOps)
{
    gRenderer.structureOps = pOps != nullptr ? *pOps : kStructureOps;
}

RendererStatistics RendererGetOverlayStatistics()
{
    return gRenderer.overlayStatistics;
}

// ---- Render lists ----

void RendererCreateLists(RenderLists* pLists)
{
    for (XArray<RenderItem*>& list : pLists->layers)
        list = XArray<RenderItem*>(RENDER_LIST_CAPACITY);
}

// The arrays hold bare pointers, so each item is returned to the allocator before its array is
// replaced by an empty one. This must happen before RendererDisposeForApp disposes of that
// allocator.
void RendererFreeLists(RenderLists* pLists)
{
    for (XArray<RenderItem*>& list : pLists->layers)
    {
        for (int i = 0; i < list.GetSize(); i++)
            gpRendererAppData->renderItemAllocator.Free(list[i]);
        list = XArray<RenderItem*>();
    }
}

void RendererSubmitSubMesh(RenderLists* pLists, StructureID idStructure, const LightID* pLightIds, int lightCount,
                           int subMeshIndex, const MaterialEffect& effect)
{
    // Bounds the copy into the item's fixed lightIds array below.
    XASSERT(lightCount >= 0 && lightCount <= RENDER_ITEM_MAX_LIGHTS);
    for (int pass = 0; pass < effect.passCount; pass++)
    {
        const MaterialState& materialState = effect.pStates[pass];
        // A disabled pass makes no item but keeps its number: with passes 0 and 2 of three
        // enabled, the items carry pass 0 and 2.
        if (!materialState.enabled)
            continue;
        // Zeroing also leaves pNext null, which sRenderSubMesh asserts.
        RenderItem* pItem = gpRendererAppData->renderItemAllocator.AllocZero();
        pItem->idStructure = idStructure;
        pItem->subMeshIndex = subMeshIndex;
        pItem->pass = pass;
        pItem->lightCount = lightCount;
        for (int i = 0; i < lightCount; i++)
            pItem->lightIds[i] = pLightIds[i];
        // Each pass chooses its own layer, so one submesh can end up in several lists. The layer
        // indexes the array directly and must be in range.
        XASSERT(materialState.renderLayer >= 0 && materialState.renderLayer < NUM_RENDER_LAYERS);
        pLists->layers[materialState.renderLayer].Append(pItem);
    }
}

// pSubMeshEffects must hold subMeshCount entries. The lights are gathered once and shared by all
// the submeshes.
void RendererSubmitStructure(RenderLists* pLists, StructureID idStructure, const MaterialEffect* pSubMeshEffects,
                             int subMeshCount)
{
    LightID lightIds[RENDER_ITEM_MAX_LIGHTS];
    int lightCount = LightGetNonDirectional(lightIds, RENDER_ITEM_MAX_LIGHTS);
    for (int i = 0; i < subMeshCount; i++)
        RendererSubmitSubMesh(pLists, idStructure, lightIds, lightCount, i, pSubMeshEffects[i]);
}

// ---- Drawing the lists ----

// Without a current world the light is the one every world makes.
static void sRendererSetDirectionalLight(MaterialSetupParams* pParams)
{
    const Light* pLight = LightTryToGet(WorldGetDefaultLight());
    if (pLight == nullptr)
    {
        pParams->dirLightFacing = Norm(RENDERER_DEFAULT_LIGHT_FACING);
        pParams->dirLightColor = ColorRgba{1.0f, 1.0f, 1.0f, 1.0f};
        return;
    }
    pParams->dirLightFacing = LightGetFacing(pLight);
    pParams->dirLightColor = LightGetColor(pLight);
}

static void sRendererSetCamera(MaterialSetupParams* pParams)
{
    const Camera& camera = *CameraGet();
    CameraGetViewProjectionMatrix(camera, &pParams->viewProj);
    CameraGetViewMatrix(camera, &pParams->view);
    pParams->eyePosition = camera.transform.translation;
}

// A failed set-up would draw with whatever program was bound before: the item is skipped.
static void sRenderSubMesh(const RenderItem* pItem)
{
    XASSERT(pItem->pNext == nullptr);
    RenderItemDraw draw = {};
    // The item carries only identifiers and indices; buffers, transform, tint and material state
    // are filled in here, at draw time.
    gRenderer.structureOps.describeItem(pItem, &draw);
    MaterialSetupParams params = {};
    params.pLightIds = pItem->lightIds;
    params.lightCount = pItem->lightCount;
    params.pStructure = draw.pStructure;
    params.materialColor = draw.tint;
    params.pMaterialState = draw.pMaterialState;
    // Light and camera come before the matrix products below, which read view and viewProj.
    sRendererSetDirectionalLight(&params);
    sRendererSetCamera(&params);
    Mat4FromRigidTransform(&params.world, draw.transform);
    // The world matrix stands on the right, so it is applied to a vertex first.
    Mat4Multiply(&params.worldView, params.view, params.world);
    Mat4Multiply(&params.worldViewProj, params.viewProj, params.world);
    if (!gGraphicsInterface->GraphicsMaterialSetup(&params))
        return;
    // Three indices make a triangle, or three vertices when there is no index buffer: 36 indices
    // over 24 vertices give 12 triangles, not 8.
    int primitiveCount = (draw.indexBuffer != 0 ? draw.indexCount : draw.vertexCount) / 3;
    gGraphicsInterface->DrawPrimitive(GRAPHICS_PRIMITIVE_TRIANGLE_LIST, draw.vertexBuffer, draw.indexBuffer,
                                      draw.vertexFormat, primitiveCount, draw.vertexCount);
}

// Items are drawn in the order they were appended; nothing is sorted here.
static void sRendererDrawList(const XArray<RenderItem*>& list)
{
    for (int i = 0; i < list.GetSize(); i++)
        sRenderSubMesh(list[i]);
}

// ---- The sprite layer and the overlay ----

static void sRendererDrawSpriteLayer()
{
    static int sPerfSlot = -1;
    PerfEvent perf("sRendererDrawSpriteLayer", "", &sPerfSlot);
    SpriteDrawBegin();
    // The application's sprites have to be drawn inside this call, between the begin and end of
    // the batch.
    gAppInterface->UpcallDrawSprites();
    SpriteDrawEnd();
}

// Two frames in one millisecond have no rate; a full ring drops its oldest time.
static void sRendererUpdateFrameRate()
{
    RendererFrameRate& ring = gRenderer.frameRate;
    int now = TimerGetTimeMs();
    ring.times[ring.head] = now;
    // Counts the intervals from tail to head, not the times. With head 2 and tail 126 it is (2 -
    // 126 + 128) % 128 = 4.
    int n = (ring.head - ring.tail + RENDERER_FRAME_TIMES) % RENDERER_FRAME_TIMES;
    while (ring.times[ring.tail] < now - RENDERER_FRAME_RATE_SPAN_MS)
    {
        ring.tail = (ring.tail + 1) % RENDERER_FRAME_TIMES;
        if (--n <= RENDERER_FRAME_RATE_MIN_FRAMES)
            break;
    }
    // 12 intervals over 200 ms give 12 / 200 × 1000 = 60 frames a second.
    int span = ring.times[ring.head] - ring.times[ring.tail];
    float fps = n > 0 && span > 0 ? (float)n / (float)span * 1000.0f : 0.0f;
    if (GameIsInitialized())
        GetGameData()->mFps = fps;
    // If head caught up with tail, the full ring would look empty, so tail moves on as well. The
    // ring therefore holds at most 127 times.
    ring.head = (ring.head + 1) % RENDERER_FRAME_TIMES;
    if (ring.head == ring.tail)
        ring.tail = (ring.tail + 1) % RENDERER_FRAME_TIMES;
}

static XAsset* sRendererDebugFont()
{
    // RendererInitForApp clears the pointer, so the font is looked up again after a restart of the
    // renderer.
    if (gRenderer.pDebugFont == nullptr)
        gRenderer.pDebugFont = AssetPtrFromPath("sys/debugfont.font", ASSET_TYPE_FONT);
    return gRenderer.pDebugFont;
}

static RendererStatistics sRendererTakeStatistics()
{
    return RendererStatistics{gpRendererAppData->drawCalls, gpRendererAppData->spriteDraws,
                              gpRendererAppData->spriteDrawCalls, gpRendererAppData->textureSwaps};
}

static void sRendererDrawStatistics(const RendererStatistics& shown)
{
    XString text = XStringFormat("draw calls: %d\r", shown.drawCalls);
    text.AppendFormat("sprite: draws %d draws calls %d texture swaps %d\r", shown.spriteDraws, shown.spriteDrawCalls,
                      shown.textureSwaps);
    DrawStringWrapped(text.CStr(), RectF{3.0f, 20.0f, 1000.0f, 1000.0f}, sRendererDebugFont(),
                      ColorRgbaI{255, 255, 255, 255}, TA_TOP_LEFT);
}

// The overlay shows the counts of the frame before it began, not its own sprites.
static void sRendererDrawDebugOverlay()
{
    gRenderer.overlayStatistics = sRendererTakeStatistics();
    SpriteDrawBegin();
    // Runs whichever debug flags are set, so the time ring has no gaps and mFps stays current for
    // other readers of the game data.
    sRendererUpdateFrameRate();
    if (GameTestDebugFlag(GAME_DEBUG_DRAW_STATS))
        sRendererDrawStatistics(gRenderer.overlayStatistics);
    if (GameTestDebugFlag(GAME_DEBUG_PROFILER))
        ProfilerDraw();
    StructureDebugDrawLines();
    // Without game data, or when the rate could not be computed, this is 0 and no number is drawn.
    float fps = GameIsInitialized() ? GetGameData()->mFps : 0.0f;
    if (GameTestDebugFlag(GAME_DEBUG_FPS | GAME_DEBUG_PROFILER) && fps > 0.0f)
        DrawString(XStringFormat("%.0f", fps).CStr(), 3.0f, 0.0f, sRendererDebugFont(), ColorRgbaI{255, 255, 255, 255},
                   TA_TOP_LEFT);
    SpriteDrawEnd();
    // Cleared after the last sprites of the frame, so a request set earlier doesn't carry over
    // into the next one.
    if (GameIsInitialized())
        GetGameData()->mDebugFlags &= ~GAME_DEBUG_SPRITE_SWAP_TRACE;
}

// ---- The frame ----

static void sZeroStatistics()
{
    gpRendererAppData->drawCalls = 0;
    gpRendererAppData->spriteDraws = 0;
    gpRendererAppData->spriteDrawCalls = 0;
    gpRendererAppData->textureSwaps = 0;
}

// Sky boxes first; "Sprite" is not among them.
static const int kLayersBeforeSprites[] = {RENDER_LAYER_SKYBOX, RENDER_LAYER_SKYBOX2, RENDER_LAYER_OPAQUE,
                                           RENDER_LAYER_TRANSPARENT, RENDER_LAYER_TOOL};

// Called only after BeginScene succeeded, and ends that scene itself.
static void sRendererDrawScene(const RenderLists& lists)
{
    gGraphicsInterface->SetViewport(gpRendererAppData->viewport3D);
    for (int layer : kLayersBeforeSprites)
        sRendererDrawList(lists.layers[layer]);
    // Sprites, the editor layer and the overlay share the 2-D viewport. The editor items follow
    // the sprites and the overlay comes last, so that later drawing can lie over earlier.
    gGraphicsInterface->SetViewport(gpRendererAppData->viewport2D);
    sRendererDrawSpriteLayer();
    sRendererDrawList(lists.layers[RENDER_LAYER_EDITOR]);
    sRendererDrawDebugOverlay();
    gGraphicsInterface->EndScene();
}

void RendererDrawFrame()
{
    static int sPerfSlot = -1;
    PerfEvent perf("RendererDrawFrame", "", &sPerfSlot);
    // Leaves before any list exists, so there is nothing to free on this path.
    if (!gGraphicsInterface->StartFrame())
        return;
    // Starts the counts anew, so the overlay's figures belong to this frame alone.
    sZeroStatistics();
    RenderLists lists;
    RendererCreateLists(&lists);
    gRenderer.structureOps.submitAll(&lists);
    if (gGraphicsInterface->BeginScene())
        sRendererDrawScene(lists);
    // Reached even when BeginScene fails. The items were already submitted by then and would
    // otherwise stay allocated.
    RendererFreeLists(&lists);
}

// ---- Picking ----

void RendererScreenPointToRay(const Camera& camera, Vec2 pixel, Ray* pOut)
{
    // Only the size of viewport3D is passed on; its left and top play no part in the ray.
    const RectI& viewport = gpRendererAppData->viewport3D;
    CameraViewportPointToRay(camera, pixel, RectIWidth(viewport), RectIHeight(viewport), pOut);
}

// The counterpart of RendererScreenPointToRay, working with the same viewport size, so both use
// one scale while viewport3D is unchanged.
void RendererWorldToScreen(const Camera& camera, Vec3 point, Vec2* pOut)
{
    const RectI& viewport = gpRendererAppData->viewport3D;
    *pOut = CameraViewportPointFromWorld(camera, point, RectIWidth(viewport), RectIHeight(viewport));
}
