#include "EditorViewer.h"

#include "EditMode.h"
#include "EditorControls.h"
#include "ParticleDialog.h"

#include "Windows/EditorWindow.h"
#include "Windows/WindowsApp.h"
#include "app/App.h"
#include "app/AppInterface.h"
#include "app/GameState.h"
#include "core/XAssert.h"
#include "core/XCursor.h"
#include "core/XLog.h"
#include "data/AssetCatalog.h"
#include "data/AssetPath.h"
#include "data/AssetType.h"
#include "data/AssetUtil.h"
#include "data/FlanimSchema.h"
#include "data/MaterialSchema.h"
#include "math/Mat4.h"
#include "render/Alignment.h"
#include "render/Flanim.h"
#include "render/FlanimDef.h"
#include "render/Font.h"
#include "render/GraphicsInterface.h"
#include "render/Material.h"
#include "render/Particle.h"
#include "render/Renderer.h"
#include "render/Sprite.h"
#include "render/Structure.h"
#include "render/TextWrap.h"
#include "render/Texture.h"
#include "render/World.h"

#include "WinUser.h"

#include <cstdio>

const char* const kEditorViewerSample = "Grumpy wizards make toxic brew for the evil Queen and Jack.\r$1234567890?!? CAVA cava";
const char* const kEditorViewerFont = "sys/debugfont.font";
const char* const kEditorViewerWireframe = "sys/spritewireframe.material";

static XAsset* gpViewedAsset = nullptr;      // kept across restarts; null when none
static XAsset* gpAssetToView = nullptr;      // asked for by a restart, shown once its game starts

static const ColorRgbaI kBackground = {192, 192, 192, 255};
static const ColorRgbaI kWhite = {255, 255, 255, 255};
static const ColorRgbaI kBlack = {0, 0, 0, 255};
constexpr int EDITOR_VIEWER_WIREFRAME_KEY = 87;   // W
constexpr int EDITOR_VIEWER_WRAP_ALIGNMENT = 4;   // left, centred vertically

XAsset* EditModeGetViewedAsset()
{
    return gpViewedAsset;
}

void EditModeClearViewedAsset()
{
    if (gpViewedAsset != nullptr && gpViewedAsset->assetType == ASSET_TYPE_PARTICLE)
        AssetCatalogUnlockAsset(gpViewedAsset);
    gpViewedAsset = nullptr;
}

void EditModeSetViewedAsset(XAsset* pAsset)
{
    EditModeClearViewedAsset();
    gpViewedAsset = pAsset;
    if (pAsset != nullptr && pAsset->assetType == ASSET_TYPE_PARTICLE)
        AssetCatalogLockAsset(pAsset);
    if (gpEditModeData != nullptr)
        EditorControlsInitPreview2D(pAsset);
}

bool EditorViewerCanShow(const XAsset* pAsset)
{
    if (pAsset == nullptr)
        return false;
    int32_t type = pAsset->assetType;
    return type == ASSET_TYPE_PARTICLE || type == ASSET_TYPE_FLANIM || type == ASSET_TYPE_FONT ||
           type == ASSET_TYPE_STRUCTURE;
}

void HolodeckView(XAsset* pAsset)
{
    if (!EditorViewerCanShow(pAsset))
    {
        XDebugPrintf("The viewer shows particles, flanims, fonts and structures, not '%s'",
                     pAsset != nullptr ? AssetGetPath(pAsset).CStr() : "");
        return;
    }
    EditModeSetViewedAsset(pAsset);
    if (EditorWindowIsOpen())
        EditorParticleDialogOpen();
    switch (pAsset->assetType)
    {
    case ASSET_TYPE_PARTICLE:
    case ASSET_TYPE_FLANIM:
        EditorControlsInitPreview2D(pAsset);
        EditorPreviewStart();
        break;
    case ASSET_TYPE_FONT:
        EditorControlsInitPreview2D(pAsset);
        break;
    case ASSET_TYPE_STRUCTURE:
        StructureCreate(pAsset, WorldPlace{(int32_t)GameGetCurrentWorld(), QUAT_IDENTITY, Vec3{0, 0, 0}});
        EditorControlsInitOrbit();
        break;
    }
}

// The edit-mode application keeps the game's names, so the save folder and the pack the pack maker
// writes stay the game's; its screen is the window's client area, or the game's before the window.
void EditModeInstallApp()
{
    if (gAppInterface->UpcallIsEditMode())
        return;
    AppInterface* pGame = gAppInterface;
    gAppInterfaceEditMode.mPackFile = pGame->mPackFile;
    gAppInterfaceEditMode.mAppName = pGame->mAppName;
    gAppInterfaceEditMode.mTitle = pGame->mTitle;
    gAppInterfaceEditMode.mVersion = pGame->mVersion;
    RECT client = {0, 0, pGame->mWidth, pGame->mHeight};
    if (gMainWindow != nullptr)
        GetClientRect(gMainWindow, &client);
    gAppInterfaceEditMode.mWidth = client.right;
    gAppInterfaceEditMode.mHeight = client.bottom;
    AppSetInterface(&gAppInterfaceEditMode);
}

// The running game goes at the next frame; until then the edit-mode application is current and
// nothing reaches the game's application again.
static void sRestart(int argument, XAsset* pWorld)
{
    gAppInterface->UpcallDisposeForApp();
    EditModeInstallApp();
    gAppInterface->UpcallInitForApp();
    AppRequestStartGameWithArg(argument, pWorld);
    if (gGraphicsInterface != nullptr && gMainWindow != nullptr)
        gGraphicsInterface->GraphicsInterfaceSetFocus();
}

bool EditModeViewAsset(XAsset* pAsset)
{
    if (!EditorViewerCanShow(pAsset))
    {
        HolodeckView(pAsset);
        return false;
    }
    gpAssetToView = pAsset;
    sRestart(EDITOR_VIEWER_ARGUMENT, nullptr);
    return true;
}

void EditModeEditWorld(XAsset* pWorld)
{
    gpAssetToView = nullptr;
    sRestart(0, pWorld);
}

void EditModeReloadWorld()
{
    if (gpEditModeData == nullptr || !gAppInterface->UpcallIsEditMode() || GameGetCurrentWorld() == 0)
        return;
    EditModeEditWorld(WorldGet(GameGetCurrentWorld())->assetWorld);
}

void EditorViewerStartArgument(int argument)
{
    if (argument != EDITOR_VIEWER_ARGUMENT || gpAssetToView == nullptr)
        return;
    XAsset* pAsset = gpAssetToView;
    gpAssetToView = nullptr;
    HolodeckView(pAsset);
}

static void sDrawFontSample(XAsset* pFont)
{
    const RectF light = {0.0f, 0.0f, 800.0f, 200.0f};
    const RectF dark = {0.0f, 200.0f, 800.0f, 400.0f};
    SpriteFillRect(light, kWhite);
    DrawStringWrapped(kEditorViewerSample, light, pFont, kBlack, EDITOR_VIEWER_WRAP_ALIGNMENT);
    SpriteFillRect(dark, kBlack);
    DrawStringWrapped(kEditorViewerSample, dark, pFont, kWhite, EDITOR_VIEWER_WRAP_ALIGNMENT);
}

// The game covers its whole screen and leaves the picture uncleared; a viewed structure or a
// layout covers only part of it, which would keep what earlier frames drew.
void EditorViewerClearEachFrame()
{
    gpRendererAppData->clearColor = kBackground;
    gpRendererAppData->clearTarget = true;
}

// Sprites draw after the 3-D layers: a background over a laid-out world or a viewed structure
// would hide it, so only the 2-D preview gets one.
static void sDrawBackground()
{
    if (EditorControlsGetMode() != EDITOR_CONTROLS_PREVIEW_2D)
        return;
    if (XAsset* pBackground = EditorGetToolBackgroundImage())
        SpriteDraw(pBackground, 0.0f, 0.0f);
    else
        SpriteFillRect(RectF{0.0f, 0.0f, (float)gAppInterface->mWidth, (float)gAppInterface->mHeight}, kBackground);
}

// A state a material leaves out keeps the value the last draw set, so the wire frame's fill would
// go on drawing everything after it in lines: the next flanims, the text, every later frame. Its
// quads are drawn now, then its own state, the fill made solid again, is set on the device.
static void sRestoreSolidFill(XAsset* pWireframe)
{
    SpriteDrawBuffers();
    MaterialState solid = *SpriteGetMaterialInCache(pWireframe);
    if (!MaterialStateSetFunctional(&solid, MATERIAL_ATTRIB_FILL_MODE, MATERIAL_FILL_SOLID))
        return;
    MaterialSetupParams params = {};
    params.pMaterialState = &solid;
    gGraphicsInterface->Get2DProjection(&params.worldViewProj);
    gGraphicsInterface->GraphicsMaterialSetup(&params);
}

// Drawn again with the wire-frame material as its override, which it gives back.
static void sDrawWireframe(FlanimInstance* pFlanim)
{
    XAsset* pWireframe = AssetPtrFromPath(kEditorViewerWireframe, ASSET_TYPE_MATERIAL);
    XAsset* pOwnMaterial = pFlanim->mpMaterial;
    pFlanim->mpMaterial = pWireframe;
    FlanimDraw(pFlanim);
    pFlanim->mpMaterial = pOwnMaterial;
    sRestoreSolidFill(pWireframe);
}

void EditModeDrawSprites()
{
    sDrawBackground();
    bool wireframe = XIsKeyDown(EDITOR_VIEWER_WIREFRAME_KEY);
    FlanimInstance* pFlanim = nullptr;
    while (IterateNext(FlanimGetDataArray(), &pFlanim))
    {
        FlanimDraw(pFlanim);
        if (wireframe)
            sDrawWireframe(pFlanim);
    }
    // Depth reads as height on the screen.
    Mat4 lift = MAT4_IDENTITY;
    lift.m23 = -0.5f;
    ParticleSystem* pSystem = nullptr;
    while (IterateNext(ParticleGetDataArray(), &pSystem))
        ParticleDrawMatrix(pSystem, lift);
    if (EditorControlsGetMode() != EDITOR_CONTROLS_PREVIEW_2D)
        return;
    EditorControlsDrawOverlay();
    if (gpViewedAsset != nullptr && gpViewedAsset->assetType == ASSET_TYPE_FONT)
        sDrawFontSample(gpViewedAsset);
}
