// The renderer: layers, viewports and the frame.
#pragma once

void RendererInitForApp();
void RendererDisposeForApp();
void RendererDrawFrame();   // draws and presents one frame
