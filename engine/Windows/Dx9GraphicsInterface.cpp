#include "Dx9GraphicsInterface.h"

// No device yet: the window shows nothing drawn until this back end is built.
void Dx9GraphicsInterface::GraphicsInterfaceInit() {}

void Dx9GraphicsInterface::GraphicsInterfaceDispose()
{
    delete this;
}
