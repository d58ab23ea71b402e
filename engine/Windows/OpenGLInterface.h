// The OpenGL graphics back end.
#pragma once

#include "render/GraphicsInterface.h"

class OpenGLInterface : public GraphicsInterface
{
public:
    void GraphicsInterfaceInit() override;
    void GraphicsInterfaceDispose() override;
    void GraphicsInterfaceAttach(HWND window) override;
    void GraphicsInterfaceSetFocus() override;
    void ApplyFullScreen() override;
};
