/*
 * Passes start-up and shutdown to the installed back end, then drops the pointer without deleting
 * the object.
 */
#include "Graphics.h"

#include "GraphicsInterface.h"

#include "core/XAssert.h"

GraphicsInterface* gGraphicsInterface = nullptr;

void GraphicsInitForApp()
{
    XASSERT(gGraphicsInterface);
    gGraphicsInterface->GraphicsInterfaceInit();
}

void GraphicsDisposeForApp()
{
    gGraphicsInterface->GraphicsInterfaceDispose();
    gGraphicsInterface = nullptr;
}
