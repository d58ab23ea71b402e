// The graphics back end behind one interface; the Windows entry creates the object.
#pragma once

#include "WinTypes.h"

class GraphicsInterface
{
public:
    virtual ~GraphicsInterface() = default;
    virtual void GraphicsInterfaceInit() = 0;
    virtual void GraphicsInterfaceDispose() = 0;   // the back end frees itself
    virtual void GraphicsInterfaceAttach(HWND window) = 0;   // once the main window exists
    virtual void GraphicsInterfaceSetFocus() = 0;  // gives the attached window the keyboard focus
    virtual void ApplyFullScreen() = 0;            // follows mFullScreen of the application
};

extern GraphicsInterface* gGraphicsInterface;
