// The OpenGL back end in the invisible window the command line asks for (-offscreen), on SDL's
// offscreen video driver, which needs no X server: its context is an EGL one, so GL must load
// without GLX, and a frame must draw into its buffer.
#include "GraphicsDisplay.h"

#include "render/Renderer.h"
#include "render/Sprite.h"

#include <GL/glew.h>
#include <SDL.h>

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <vector>

namespace
{

bool HasVideoDriver(const char* name)
{
    for (int i = 0; i < SDL_GetNumVideoDrivers(); i++)
    {
        if (strcmp(SDL_GetVideoDriver(i), name) == 0)
            return true;
    }
    return false;
}

class OffscreenDriver : public GraphicsDisplay
{
protected:
    bool NeedsDisplay() const override { return false; }

    void SetUp() override
    {
        if (!HasVideoDriver("offscreen"))
            GTEST_SKIP() << "this SDL2 (" << SDL_MAJOR_VERSION << "." << SDL_MINOR_VERSION << "."
                         << SDL_PATCHLEVEL << ") was built without the offscreen video driver";
        // Video comes up again on the driver asked for; a window of another driver is gone by now.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        mVideoRestarted = true;
        GraphicsDisplay::SetUp();
    }

    void TearDown() override
    {
        GraphicsDisplay::TearDown();
        // The tests after this one get the display's driver again.
        if (mVideoRestarted)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // The back buffer before its present, r, g, b at (x, y) from the top.
    std::vector<uint8_t> ReadBackBuffer(int x, int y)
    {
        std::vector<uint8_t> rgb(3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, mApp.mHeight - 1 - y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        return rgb;
    }

    bool mVideoRestarted = false;
};

// SDL unloads EGL and the driver it brought with its last window; what they keep for the process
// would then be reported from modules without a name, out of reach of the leak checker's
// suppressions. Every library loaded now stays loaded.
void KeepLibrariesLoaded()
{
    dl_iterate_phdr(
        [](dl_phdr_info* pInfo, size_t, void*) {
            if (pInfo->dlpi_name != nullptr && pInfo->dlpi_name[0] == '/')
                dlopen(pInfo->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

TEST_F(OffscreenDriver, TheOpenGLBackEndStartsAndDraws)
{
    ASSERT_TRUE(StartShell(true));
    KeepLibrariesLoaded();
    ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "offscreen");
    ASSERT_TRUE(BeginFrame(ColorRgbaI{0, 0, 255, 255}));
    int drawCalls = gpRendererAppData->drawCalls;
    SpriteDrawBegin();
    SpriteFillRect(RectF{10, 10, 30, 30}, ColorRgbaI{0, 255, 0, 255});
    SpriteDrawEnd();
    EXPECT_EQ(ReadBackBuffer(20, 20), (std::vector<uint8_t>{0, 255, 0}));
    EXPECT_EQ(ReadBackBuffer(50, 50), (std::vector<uint8_t>{0, 0, 255}));
    EXPECT_EQ(gpRendererAppData->drawCalls - drawCalls, 1);
    EndFrame();
}

} // namespace
