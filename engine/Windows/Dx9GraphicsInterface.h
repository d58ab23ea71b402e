// The Direct3D 9 graphics back end.
#pragma once

#include "render/GraphicsInterface.h"

class Dx9GraphicsInterface : public GraphicsInterface
{
public:
    void GraphicsInterfaceInit() override;
    void GraphicsInterfaceDispose() override;
};
