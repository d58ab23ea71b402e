/*
 * Builds scrolling backgrounds out of objects laid from left to right. A layer has a cursor, the x
 * in layer coordinates where its next image starts. ParallaxInitForRoom sets the layers up when
 * the background changes, then fills them up to the right edge of a view one screen ahead.
 * ParallaxRemoveOffscreen marks what has passed out on the left; cursors do not go back to lay it
 * again. Confetti wind differs: its object becomes the layer's carrier, which ParallaxUpdateWind
 * keeps at the camera. The functions share the layers in gParallaxState.
 */
#include "Parallax.h"

#include "Board.h"
#include "GameAssets.h"
#include "code/objects/GameObject.h"
#include "app/AppInterface.h"
#include "core/XAssert.h"
#include "core/XLog.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "math/Mat4.h"
#include "math/Rand.h"
#include "math/Rect.h"
#include "math/XWeightedArray.h"
#include "render/Attachment.h"
#include "render/Flanim.h"
#include "render/FlanimSample.h"
#include "render/Particle.h"
#include "render/Texture.h"

#include <cstring>

constexpr float PARALLAX_FIRST_CURSOR_LEFT = 10.0f;    // the cursor starts this far left of the room
constexpr float PARALLAX_FILL_MARGIN = 10.0f;          // a layer is filled this far past the screen
constexpr float PARALLAX_OTHER_ASSET_WIDTH = 1200.0f;  // how far a particle image reaches, for removal
constexpr int PARALLAX_IMAGE_SLOT = 0;

// Active layers take the order of these rows. Rows beyond NUM_PARALLAX_LAYER_ROWS would not
// compile, while missing ones would be filled with zeros.
static const ParallaxLayerData gParallaxLayerData[NUM_PARALLAX_LAYER_ROWS] = {
    {2, 1, 200000, 1.6f, 830.0f, 1.2f, 0},
    {2, 2, 210000, 0.0f, 0.0f, 1.2f, 0},
    {2, 3, 110000, 1.0f, 400.0f, 1.0f, 0},
    {2, 4, 50000, 1.0f, 745.0f, 1.0f, 0},
    {2, 7, 40000, 0.55f, 210.0f, 0.6f, 0},
    {2, 8, 30000, 0.5f, 324.0f, 0.4f, 0},
    {2, 9, 20000, 0.2f, 219.0f, 0.0f, 0},
    {2, 10, 10000, 0.0f, 249.0f, 0.0f, 0},
    {16, 1, 210000, 1.6f, 0.0f, 1.2f, 0},
    {16, 2, 210000, 1.6f, 0.0f, 1.2f, PARALLAX_LAYER_HANGING},
    {16, 3, 200000, 0.0f, 100.0f, 1.2f, 0},
    {16, 4, 50000, 1.0f, 778.0f, 1.0f, 0},
};

// Rows with the same background and layer are alternatives, one of which is picked for each image
// laid. An object remembers its image by row index.
static const ParallaxImageData gParallaxImageData[] = {
    {2, 1, &gTex_backgrounds_fields_front_bush_1, "", 100, 100, 0, 0, 1, 0},
    {2, 1, &gTex_backgrounds_fields_front_bush_2, "", 100, 100, 0, 0, 1, 0},
    {2, 1, &gTex_backgrounds_fields_front_bush_3, "", 100, 100, 0, 0, 1, 0},
    {2, 1, &gTex_backgrounds_fields_front_bush_4, "", 100, 100, 0, 0, 1, 0},
    {2, 2, &gPrt_particle_confetti_wind, "", 100, 100, 0, 0, 1, 0},
    {2, 3, &gPrt_particle_cloud_shadows, "", -1024, -1024, 0, 0, 1, 0},
    {2, 4, &gTex_backgrounds_fields_road, "", 0, 0, 0, 0, 1, 0},
    {2, 7, &gTex_backgrounds_fields_front_clouds, "", -100, 0, 0, 0, 1, 0},
    {2, 8, &gTex_backgrounds_fields_back_hills, "", 0, 0, 0, 0, 1, 0},
    {2, 9, &gTex_backgrounds_fields_behind_clouds, "", 0, 0, 0, 0, 1, 0},
    {2, 10, &gTex_backgrounds_fields_sky, "", 0, 0, 0, 0, 1, 0},
    {16, 1, &gFla_backgrounds_woods_woods, "deco_bottom_plant01", 40, 40, 300, 50, 1, PARALLAX_IMAGE_MIRRORS},
    {16, 1, &gFla_backgrounds_woods_woods, "deco_bottom_plant02", 40, 40, 300, 50, 1, PARALLAX_IMAGE_MIRRORS},
    {16, 1, &gFla_backgrounds_woods_woods, "deco_bottom_grass01", 40, 40, 300, 50, 1, PARALLAX_IMAGE_MIRRORS},
    {16, 1, &gFla_backgrounds_woods_woods, "deco_bottom_grass02", 10, 10, 300, 50, 1, PARALLAX_IMAGE_MIRRORS},
    {16, 1, &gFla_backgrounds_woods_woods, "deco_bottom_log01", 40, 40, 300, 50, 1, PARALLAX_IMAGE_MIRRORS},
    {16, 2, &gFla_backgrounds_woods_woods, "deco_top_branch01", 50, 50, 150, 60, 1, PARALLAX_IMAGE_MIRRORS},
    {16, 2, &gFla_backgrounds_woods_woods, "deco_top_branch02", 50, 50, 150, 60, 1, PARALLAX_IMAGE_MIRRORS},
    {16, 3, &gPrt_particle_confetti_wind, "", 40, 40, 0, 0, 1, 0},
    {16, 4, &gTex_backgrounds_woods_road, "", 0, 0, 0, 0, 1, 0},
};

constexpr int NUM_PARALLAX_IMAGE_ROWS = (int)(sizeof(gParallaxImageData) / sizeof(gParallaxImageData[0]));

// Every confetti wind effect takes these weighted colours.
constexpr int PARALLAX_CONFETTI_COLOR_COUNT = 4;
static const ParticleColor gParallaxConfettiColors[PARALLAX_CONFETTI_COLOR_COUNT] = {
    ParticleColorFromRgb(224, 194, 11, 100),
    ParticleColorFromRgb(40, 72, 188, 100),
    ParticleColorFromRgb(85, 201, 12, 10),
    ParticleColorFromRgb(210, 55, 118, 10),
};

struct ParallaxState
{
    ParallaxLayer mLayers[MAX_PARALAX_LAYERS];
    int32_t mNumActiveLayers;
    float mCameraLimit;
};

// The layers of the background on view; kept from room to room while it stays the same.
static ParallaxState gParallaxStateRecord;
static ParallaxState* gParallaxState = &gParallaxStateRecord;

// An unknown pair asserts and then gives the first row, so callers never get null.
const ParallaxLayerData* ParallaxGetLayerData(int background, int layer)
{
    for (const ParallaxLayerData& row : gParallaxLayerData)
    {
        if (row.background == background && row.layer == layer)
            return &row;
    }
    XASSERTFAIL("");
    return &gParallaxLayerData[0];
}

const ParallaxImageData* ParallaxGetImageDataByIndex(int aImageDataIndex)
{
    XASSERT(aImageDataIndex >= 0 && aImageDataIndex < NUM_PARALLAX_IMAGE_ROWS);
    return &gParallaxImageData[aImageDataIndex];
}

bool ParallaxBackgroundHasLayers(int background)
{
    for (const ParallaxLayerData& row : gParallaxLayerData)
    {
        if (row.background == background)
            return true;
    }
    return false;
}

float ParallaxGetCameraLimit() { return gParallaxState->mCameraLimit; }
int ParallaxGetActiveLayerCount() { return gParallaxState->mNumActiveLayers; }

ParallaxLayer* ParallaxGetActiveLayer(int index)
{
    XASSERT(index >= 0 && index < gParallaxState->mNumActiveLayers);
    return &gParallaxState->mLayers[index];
}

// The shake's x is not scaled with the layer: every layer shakes alike.
Mat3 ParallaxGetLayerMatrixForCamera(int background, int layer, Vec3 camera)
{
    const ParallaxLayerData* pRow = ParallaxGetLayerData(background, layer);
    float w = gBoard->mWidth;
    float h = gBoard->mHeight;
    Vec2 shake = gBoard->mShakeOffset;
    // With a camera x of 500, a shake of 4 and a factor of 0.5 this gives 496 × 0.5 + 4 = 252. The
    // shake is taken out first so that it is not halved with the rest.
    float dx = (camera.x - shake.x) * pRow->xFactor + shake.x;
    float dy = camera.y * pRow->yFactor;
    Mat3 t;
    Mat3 s;
    Mat3 m;
    // The middle of the view is moved to the origin, scaled there and moved back, so zooming keeps
    // the middle still. At zoom 1 the halves cancel and a point just shifts by (dx, dy).
    Mat3FromTranslation(&t, dx - w / 2.0f, dy - h / 2.0f);
    Mat3FromTranslationScale(&s, w / 2.0f, h / 2.0f, gBoard->mZoom, gBoard->mZoom);
    return *Mat3Multiply(&m, s, t);
}

Mat3 ParallaxGetLayerMatrix(int background, int layer)
{
    return ParallaxGetLayerMatrixForCamera(background, layer, gBoard->mCamera);
}

void ParallaxDataInitForRun(uint32_t roomInstanceId)
{
    ParallaxState* pState = gParallaxState;
    int background = gBoard->GetRoomBackground(roomInstanceId);
    // The count is tested first because mLayers[0] means nothing while no layer is active. On a
    // match cursors and carriers are kept, so the next fill continues where the last one stopped.
    if (pState->mNumActiveLayers > 0 && pState->mLayers[0].background == background)
        return;
    Vec2 origin = gBoard->GetRoomOrigin2D(roomInstanceId);
    pState->mCameraLimit = -origin.x;
    pState->mNumActiveLayers = 0;
    for (const ParallaxLayerData& row : gParallaxLayerData)
    {
        if (row.background != background)
            continue;
        XASSERT(gParallaxState->mNumActiveLayers < MAX_PARALAX_LAYERS);
        ParallaxLayer* pLayer = &pState->mLayers[pState->mNumActiveLayers++];
        pLayer->background = row.background;
        pLayer->layer = row.layer;
        pLayer->carrierId = 0;
        // Puts the cursor just left of where the room's start shows in this layer. Origin 1000 and
        // factor 0.5 give 490; a camera at -1000 moves that by -500, to -10 on the screen at zoom
        // 1 without shake.
        pLayer->cursor = origin.x * row.xFactor - PARALLAX_FIRST_CURSOR_LEFT;
    }
}

void ParallaxInitForRoom(uint32_t roomInstanceId)
{
    if (!gBoard->UsesParallaxBackground())
        return;
    ParallaxDataInitForRun(roomInstanceId);
    for (int i = 0; i < gParallaxState->mNumActiveLayers; i++)
        ParallaxLayerFill(&gParallaxState->mLayers[i], roomInstanceId);
}

void ParallaxLayerFill(ParallaxLayer* pLayer, uint32_t roomInstanceId)
{
    const ParallaxLayerData* pRow = ParallaxGetLayerData(pLayer->background, pLayer->layer);
    float w = (float)gAppInterface->mWidth;
    // The view one screen width right of the room's start.
    Vec3 camera = -gBoard->GetRoomWorldOrigin(roomInstanceId) - Vec3{w, 0.0f, 0.0f};
    Mat3 m = ParallaxGetLayerMatrixForCamera(pLayer->background, pLayer->layer, camera);
    // Ends once the cursor passes the edge, the layer has a wind carrier, no image was added, or
    // the layer takes one image per fill. It cannot spin: ParallaxLayerAddImage returns true only
    // after moving the cursor on by more than 1.
    for (;;)
    {
        // A layer with an x factor of 0 does not scroll, so at the same zoom and width one fill
        // serves later rooms too.
        Vec2 p = Mat3TransformPoint2D(m, Vec2{pLayer->cursor, 0.0f});
        if (p.x > w + PARALLAX_FILL_MARGIN || pLayer->carrierId != 0)
            return;
        if (!ParallaxLayerAddImage(pLayer) || (pRow->flags & PARALLAX_LAYER_ONE_PER_FILL) != 0)
            return;
    }
}

int ParallaxPickImage(const ParallaxLayer* pLayer, const ParallaxImageData* pImages, int count)
{
    // The candidate array has one slot per table row; more images could overrun it.
    XASSERT(count <= NUM_PARALLAX_IMAGE_ROWS);
    XWeightedItem candidates[NUM_PARALLAX_IMAGE_ROWS];
    int candidateCount = 0;
    for (int i = 0; i < count; i++)
    {
        const ParallaxImageData& image = pImages[i];
        if (image.background != pLayer->background || image.layer != pLayer->layer)
            continue;
        // Where the last image is the layer's sole row, barring it leaves no candidate and the
        // layer stops filling.
        if ((image.flags & PARALLAX_IMAGE_NO_REPEAT) != 0 && i == pLayer->lastImageIndex)
            continue;
        // All weights are 1: the four bushes of background 2 get a quarter each.
        candidates[candidateCount++] = XWeightedItem{i, 1};
    }
    if (candidateCount == 0)
        return -1;
    return (int)XWeightedArrayPick(candidates, candidateCount)->mItem;
}

// The named layers of the flanim form the image: they draw in group 0, the rest in group 1.
static bool sAttachFlanimImage(GameObject* pObject, const ParallaxImageData* pImage, float* pWidth)
{
    XAsset* pAsset = *pImage->ppAsset;
    RectF bounds;
    // Bounds from -20 to 80 give an offset of 20, so the image spans 0 to 100. Flipped, the offset
    // is -80: it spans -100 to 0 and mirrors to 0 to 100. The caller must therefore settle the
    // flip before attaching.
    FlanimGetBoundsAtFrame(pAsset, pImage->flanimLayerName, 0, &bounds);
    // The image starts at the object's x whichever way it faces.
    float left = pObject->mFlipped ? -bounds.x1 : -bounds.x0;
    FlanimInstance* pFlanim = pObject->AttachFlanim3(PARALLAX_IMAGE_SLOT, pAsset, Vec3{left, 0.0f, 0.0f});
    if (pFlanim == nullptr)
        return false;
    if (pImage->flanimLayerName[0] != '\0')
    {
        FlanimSetLayerGroup(pFlanim, "", 1);
        FlanimSetLayerGroup(pFlanim, pImage->flanimLayerName, 0);
    }
    FlanimPlayAction(pFlanim, nullptr, FLANIM_PLAY_LOOP, 1.0f);
    *pWidth = (bounds.x1 - bounds.x0) * pImage->scale;
    return true;
}

// A particle image hangs at its object. The confetti wind becomes the layer's carrier, which
// follows the camera, so it never moves the cursor.
static bool sAttachParticleImage(ParallaxLayer* pLayer, GameObject* pObject, const ParallaxImageData* pImage,
                                 float* pWidth)
{
    XAsset* pAsset = *pImage->ppAsset;
    ParticleSystem* pSystem = pObject->AttachParticle3(PARALLAX_IMAGE_SLOT, pAsset, Vec3{0.0f, 0.0f, 0.0f});
    if (pSystem == nullptr)
        return false;
    *pWidth = 0.0f;
    // Other effects report a width of 0, so their rows need negative trims to move the cursor: two
    // of -1024 make it 2048.
    if (pAsset != gPrt_particle_confetti_wind)
        return true;
    ParticleSetColorArray(pSystem, gParallaxConfettiColors, PARALLAX_CONFETTI_COLOR_COUNT);
    // The id is set before returning false: ParallaxLayerAddImage compares it to tell a carrier,
    // which it keeps, from a failed object, and ParallaxLayerFill stops on it.
    pLayer->carrierId = DataArrayGetId(pObject);
    return false;
}

// Attaches the asset's image to the object; false when the layer takes nothing more, the object
// then kept only when it carries the layer's wind.
static bool sAttachImage(ParallaxLayer* pLayer, GameObject* pObject, const ParallaxImageData* pImage, Vec2 size,
                         float* pWidth)
{
    switch ((*pImage->ppAsset)->assetType)
    {
    case ASSET_TYPE_TEXTURE:
        *pWidth = size.x * pImage->scale;
        return true;
    case ASSET_TYPE_PARTICLE:
        return sAttachParticleImage(pLayer, pObject, pImage, pWidth);
    case ASSET_TYPE_FLANIM:
        return sAttachFlanimImage(pObject, pImage, pWidth);
    default:
        XASSERTFAIL("");
        return false;
    }
}

bool ParallaxLayerAddImage(ParallaxLayer* pLayer)
{
    // A full object pool stops the layer as a layer without candidates stops.
    if (gBoard->mGameObjects.mUsedCount >= gBoard->mGameObjects.mMaxSize)
        return false;
    // From here on the cursor changes just on the way to returning true; each false leaves it
    // where it was and tells the fill to stop.
    const ParallaxLayerData* pRow = ParallaxGetLayerData(pLayer->background, pLayer->layer);
    int index = ParallaxPickImage(pLayer, gParallaxImageData, NUM_PARALLAX_IMAGE_ROWS);
    if (index < 0)
        return false;
    pLayer->lastImageIndex = index;
    const ParallaxImageData* pImage = &gParallaxImageData[index];
    GameObject* pObject = gBoard->CreateObjectOfType(GO_PARALLAX);
    pObject->mParallaxImageIndex = index;
    // Trims let images overlap. With the cursor at 500, a texture 600 wide at scale 1, trims of
    // 100 each and no gap, the image is placed at 400 and reaches 1000; the cursor goes to 900,
    // and the next image with the same trims starts at 800.
    pObject->mPosition = Vec3{pLayer->cursor - pImage->trimLeft, pRow->y, 0.0f};
    pObject->mDrawLayer = pRow->drawLayer;
    // The object belongs to no room, since a background can outlast the room it was laid for.
    pObject->mRoomInstanceId = ROOMINSTANCEID_NONE;
    pObject->GameObjectPostInit();
    // Comes before the attaching below, which reads mFlipped to place a flanim.
    if ((pImage->flags & PARALLAX_IMAGE_MIRRORS) != 0 && RandPercent(50))
        pObject->mFlipped = 1;
    XAsset* pAsset = *pImage->ppAsset;
    pObject->mScale = pImage->scale;
    // Just textures get a size here, so a hanging flanim is not shifted by its height.
    Vec2 size = pAsset->assetType == ASSET_TYPE_TEXTURE ? TextureGetSize(pAsset) : Vec2{0.0f, 0.0f};
    if ((pRow->flags & PARALLAX_LAYER_HANGING) != 0)
    {
        pObject->mPosition.y += size.y * pImage->scale;
        if (pImage->yJitter > 0.0f)
            pObject->mPosition.y -= RandFloat(pImage->yJitter);
    }
    else if (pImage->yJitter > 0.0f)
        pObject->mPosition.y += RandFloat(pImage->yJitter);
    float width = 0.0f;
    if (!sAttachImage(pLayer, pObject, pImage, size, &width))
    {
        // A carrier is kept although the layer takes nothing more; another object that got no
        // image is marked for removal.
        if (pLayer->carrierId != DataArrayGetId(pObject))
            pObject->mRemove = 1;
        return false;
    }
    // An image that did not load has no width: the layer stops rather than stacking it forever.
    float parallaxWidth = width - pImage->trimLeft - pImage->trimRight;
    if (parallaxWidth <= 1.0f)
    {
        XDebugLogPrintf("Parallax: image %d (%s) is narrower than its trims", index, pAsset->assetPath.CStr());
        pObject->mRemove = 1;
        return false;
    }
    // The random gap below comes on top of the image's own width, so the spacing varies.
    pLayer->cursor += parallaxWidth;
    if (pImage->extraGap > 0.0f)
        pLayer->cursor += RandFloat(pImage->extraGap);
    return true;
}

static bool sIsCarrier(const GameObject* pObject)
{
    uint32_t id = DataArrayGetId(pObject);
    for (int i = 0; i < gParallaxState->mNumActiveLayers; i++)
    {
        if (gParallaxState->mLayers[i].carrierId == id)
            return true;
    }
    return false;
}

// How far left of the screen an image's origin must be before nothing of it shows.
static float sOffscreenWidth(const ParallaxImageData* pImage)
{
    XAsset* pAsset = *pImage->ppAsset;
    if (pAsset->assetType == ASSET_TYPE_TEXTURE)
        return TextureGetSize(pAsset).x + 1.0f;
    if (pAsset->assetType == ASSET_TYPE_FLANIM)
    {
        RectF bounds;
        FlanimGetBoundsAtFrame(pAsset, pImage->flanimLayerName, 0, &bounds);
        return bounds.x1 - bounds.x0 + 1.0f;
    }
    return PARALLAX_OTHER_ASSET_WIDTH;
}

void ParallaxRemoveOffscreen()
{
    GameObject* pObject = nullptr;
    while (gBoard->IterateNextObject(&pObject))
    {
        // Removing a carrier would end the wind for good, as its layer keeps the id and so is not
        // filled again.
        if (pObject->mObjectType != GO_PARALLAX || sIsCarrier(pObject))
            continue;
        const ParallaxImageData* pImage = ParallaxGetImageDataByIndex(pObject->mParallaxImageIndex);
        Mat4 local;
        Mat3 local2D;
        Mat3 m;
        pObject->GetObjectToParallaxLayerMatrix4(&local);
        // Object to layer first, then layer to screen: m13 is the screen x of the object's origin.
        // A texture 600 wide goes once that is -601 or less. Images right of the screen stay, as
        // they have yet to come into view.
        Mat3Multiply(&m, ParallaxGetLayerMatrix(pImage->background, pImage->layer), *Mat3FromMat4(&local2D, local));
        if (m.m13 <= -sOffscreenWidth(pImage))
            pObject->mRemove = 1;
    }
}

// The carrier follows the camera; its confetti keeps its place in the layer.
static void sWind(GameObject* pCarrier)
{
    Vec3 camera = gBoard->mCamera;
    // Must be taken before the position is overwritten. Moving from 100 to 130 gives -30: a
    // particle at offset 10 goes to -20 and so stays at 110.
    float dx = pCarrier->mPosition.x - camera.x;
    pCarrier->mPosition.x = camera.x;
    pCarrier->mPosition.y = camera.y;
    ParticleSystem* pWindParticle = AttachmentFindParticleByAsset(&pCarrier->mAttachments[PARALLAX_IMAGE_SLOT],
                                                                  gPrt_particle_confetti_wind);
    if (pWindParticle == nullptr)
        return;
    XASSERT(pWindParticle->mEmitterList.GetCount() == 1);
    // The system moves with its carrier: its particles move back by as much.
    ParticleEmitter* pEmitter = &pWindParticle->mEmitterList.GetHead();
    for (XListNode<ParticleEmitter>* pNode = pEmitter->mChildren.mpHead; pNode != nullptr; pNode = pNode->mpNext)
        pNode->mValue.mMatrix.m14 += dx;
}

void ParallaxUpdateWind()
{
    for (int i = 0; i < gParallaxState->mNumActiveLayers; i++)
    {
        uint32_t id = gParallaxState->mLayers[i].carrierId;
        // The object may be gone while the layer still holds its id, so it is looked up afresh on
        // each update.
        GameObject* pCarrier = id != 0 ? DataArrayTryToGet(&gBoard->mGameObjects, id) : nullptr;
        if (pCarrier != nullptr && !pCarrier->mRemove)
            sWind(pCarrier);
    }
}

void ParallaxClear()
{
    // With no active layers the next ParallaxDataInitForRun rebuilds even for the same background.
    // Otherwise it would keep cursors that lie beyond images now being removed, and leave the view
    // bare.
    gParallaxState->mNumActiveLayers = 0;
    GameObject* pObject = nullptr;
    while (gBoard->IterateNextObject(&pObject))
    {
        if (pObject->mObjectType == GO_PARALLAX)
            pObject->mRemove = 1;
    }
}
