// The OpenGL graphics back end.
#pragma once

#include "render/GraphicsInterface.h"

class OpenGLInterface : public GraphicsInterface
{
public:
    void GraphicsInterfaceInit() override;
    void GraphicsInterfaceDispose() override;
};
