// The renderer: layers, viewports and the frame.
#pragma once

#include "math/Mat4.h"
#include "math/Rect.h"
#include "render/Color.h"

struct RendererAppData
{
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

void RendererInitForApp();
void RendererDisposeForApp();
void RendererDrawFrame();   // draws and presents one frame
