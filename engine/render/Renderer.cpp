#include "Renderer.h"

#include "GraphicsInterface.h"
#include "Material.h"

#include "app/AppInterface.h"
#include "core/XAlloc.h"
#include "core/XAssert.h"

RendererAppData* gpRendererAppData = nullptr;

void RendererInitForApp()
{
    XASSERT(gpRendererAppData == nullptr);
    gpRendererAppData = (RendererAppData*)XAllocZero(sizeof(RendererAppData));
    RectI screen = {0, 0, gAppInterface->mWidth, gAppInterface->mHeight};
    gpRendererAppData->viewport3D = screen;
    gpRendererAppData->viewport2D = screen;
    gpRendererAppData->clearColor = ColorRgbaI{255, 0, 0, 255};
    gpRendererAppData->clearTarget = true;
    gpRendererAppData->spriteTransform = MAT4_IDENTITY;
    MaterialInitForApp();
}

void RendererDisposeForApp()
{
    MaterialDisposeForApp();
    XAllocFree(gpRendererAppData, sizeof(RendererAppData));
    gpRendererAppData = nullptr;
}

static void sZeroStatistics()
{
    gpRendererAppData->drawCalls = 0;
    gpRendererAppData->spriteDraws = 0;
    gpRendererAppData->spriteDrawCalls = 0;
    gpRendererAppData->textureSwaps = 0;
}

// The frame's outline: the layers, the sprite layer and the overlay come with their modules.
void RendererDrawFrame()
{
    if (!gGraphicsInterface->StartFrame())
        return;
    sZeroStatistics();
    if (!gGraphicsInterface->BeginScene())
        return;
    gGraphicsInterface->SetViewport(gpRendererAppData->viewport3D);
    gGraphicsInterface->SetViewport(gpRendererAppData->viewport2D);
    gGraphicsInterface->EndScene();
}
