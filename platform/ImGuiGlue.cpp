#include "ImGuiGlue.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>

#include <cstdio>

static bool gImGuiGlueReady = false;   // from ImGuiGlueInit to ImGuiGlueShutdown
// Taken from the driver at init: GLEW is set up only by one of the two back ends.
static PFNGLBINDFRAMEBUFFERPROC gpfnBindFramebuffer = nullptr;

// The back ends ask for a compatibility context of at least 3.0, which GLSL 1.30 serves.
static const char kGlslVersion[] = "#version 130";

bool ImGuiGlueInit()
{
    if (gImGuiGlueReady)
        return true;
    ImGui::CreateContext();
    // Nothing is written next to the game: window places are not kept between runs.
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::GetIO().LogFilename = nullptr;
    gpfnBindFramebuffer = (PFNGLBINDFRAMEBUFFERPROC)SDL_GL_GetProcAddress("glBindFramebuffer");
    if (gpfnBindFramebuffer == nullptr || !ImGui_ImplOpenGL3_Init(kGlslVersion))
    {
        fprintf(stderr, "ImGuiGlueInit: the OpenGL renderer did not start\n");
        ImGui::DestroyContext();
        return false;
    }
    gImGuiGlueReady = true;
    return true;
}

void ImGuiGlueShutdown()
{
    if (!gImGuiGlueReady)
        return;
    ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext();
    gImGuiGlueReady = false;
}

bool ImGuiGlueIsReady()
{
    return gImGuiGlueReady;
}

void ImGuiGlueNewFrame()
{
    ImGui_ImplOpenGL3_NewFrame();
}

void ImGuiGlueRender()
{
    ImGui::Render();
    GLint drawFramebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer);
    gpfnBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    gpfnBindFramebuffer(GL_DRAW_FRAMEBUFFER, (GLuint)drawFramebuffer);
}
