// The graphics back end behind one interface; the Windows entry creates the object.
#pragma once

class GraphicsInterface
{
public:
    virtual ~GraphicsInterface() = default;
    virtual void GraphicsInterfaceInit() = 0;
    virtual void GraphicsInterfaceDispose() = 0;   // the back end frees itself
};

extern GraphicsInterface* gGraphicsInterface;
