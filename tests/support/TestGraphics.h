// A graphics back end for tests: it draws nothing and counts what the engine asks of it.
#pragma once

#include "render/GraphicsInterface.h"

class TestGraphics : public GraphicsInterface
{
public:
    void GraphicsInterfaceInit() override {}
    void GraphicsInterfaceDispose() override { delete this; }
    void GraphicsInterfaceAttach(HWND window) override { mAttachedWindow = window; }
    void GraphicsInterfaceSetFocus() override { mSetFocusCalls++; }
    void ApplyFullScreen() override { mApplyFullScreenCalls++; }

    HWND mAttachedWindow = nullptr;
    int mSetFocusCalls = 0;
    int mApplyFullScreenCalls = 0;
};
