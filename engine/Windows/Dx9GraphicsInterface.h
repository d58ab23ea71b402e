// The Direct3D 9 graphics back end.
#pragma once

#include "render/GraphicsInterface.h"

class Dx9GraphicsInterface : public GraphicsInterface
{
public:
    void GraphicsInterfaceInit() override;
    void GraphicsInterfaceDispose() override;
    void GraphicsInterfaceAttach(HWND window) override;
    void GraphicsInterfaceSetFocus() override;
    void ApplyFullScreen() override;
};
