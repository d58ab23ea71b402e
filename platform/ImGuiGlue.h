// Dear ImGui's OpenGL 3 renderer in the window's own context, drawn over a finished frame.
#pragma once

#include "WinTypes.h"

// With the window's context current (the graphics back end made it so when it attached):
// creates ImGui's context and the renderer's device objects; false, with a message, when the
// renderer cannot start (the context is then gone again).
bool ImGuiGlueInit();
void ImGuiGlueShutdown();                 // destroys the context; nothing when none
bool ImGuiGlueIsReady();
void ImGuiGlueNewFrame();                 // the renderer's part of a new frame
// Ends ImGui's frame and draws its windows into the window's default framebuffer at its client size, leaving
// the bindings the game's back end relies on as they were.
void ImGuiGlueRender();
