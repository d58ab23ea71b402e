#include "Dx9GraphicsInterface.h"

// No device yet: the window shows nothing drawn until this back end is built.
void Dx9GraphicsInterface::GraphicsInterfaceInit() {}
void Dx9GraphicsInterface::GraphicsInterfaceAttach(HWND) {}
void Dx9GraphicsInterface::GraphicsInterfaceSetFocus() {}
void Dx9GraphicsInterface::ApplyFullScreen() {}

void Dx9GraphicsInterface::GraphicsInterfaceDispose()
{
    delete this;
}
