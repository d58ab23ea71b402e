#include "OpenGLInterface.h"

// No device yet: the window shows nothing drawn until this back end is built.
void OpenGLInterface::GraphicsInterfaceInit() {}
void OpenGLInterface::GraphicsInterfaceAttach(HWND) {}
void OpenGLInterface::GraphicsInterfaceSetFocus() {}
void OpenGLInterface::ApplyFullScreen() {}

void OpenGLInterface::GraphicsInterfaceDispose()
{
    delete this;
}
