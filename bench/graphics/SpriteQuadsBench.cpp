// 20,000 textured sprite quads a frame, cleared, drawn and presented: through the sprite batcher
// (SpriteDrawColor, as a game draws a sprite) and the graphics interface on each back end, against
// SDL_Renderer's SDL_RenderGeometry on its OpenGL driver, on the same Mesa and the same window size.
// Both sides start each frame from the quads' places and colours: the batcher writes its vertices
// and submits 1,024 quads a draw, SDL converts its 2,000-quad arrays into its own vertices every
// call. Blended by their colour's alpha, one texel a pixel; the frames must agree before any of
// them is timed. Wall time ("fps" counts frames a second of it). Needs a display: run under
// xvfb-run.
#include "BenchScratch.h"
#include "Windows/Dx9GraphicsInterface.h"
#include "Windows/WindowsApp.h"
#include "app/AppInterface.h"
#include "render/GraphicsInterface.h"
#include "render/Renderer.h"
#include "render/Sprite.h"
#include "render/Texture.h"
#include "render/TextureFormat.h"

#include "WinMain.h"

#include <GL/glew.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

namespace
{

constexpr int WIDTH = 1024;
constexpr int HEIGHT = 768;
constexpr int QUADS = 20000;
constexpr int BATCH = 2000;
constexpr int SIDE = 32;                      // pixels of a quad and texels of its texture

struct Quad
{
    float x, y;
    uint8_t r, g, b, a;
};

// Whole-pixel places, so every path samples texel centres whatever its filter.
const std::vector<Quad>& Quads()
{
    static std::vector<Quad> quads;
    if (!quads.empty())
        return quads;
    std::mt19937 random(5);
    for (int i = 0; i < QUADS; i++)
        quads.push_back(Quad{(float)(random() % (WIDTH - SIDE)), (float)(random() % (HEIGHT - SIDE)),
                             (uint8_t)(random() % 256), (uint8_t)(random() % 256), (uint8_t)(random() % 256),
                             (uint8_t)(64 + random() % 192)});
    return quads;
}

const std::vector<uint32_t>& Texels()
{
    static std::vector<uint32_t> texels;
    if (!texels.empty())
        return texels;
    for (int i = 0; i < SIDE * SIDE; i++)
        texels.push_back(0xFF000000u | (uint32_t)((i % SIDE) * 8) << 16 | (uint32_t)((i / SIDE) * 8) << 8 | 0x80u);
    return texels;
}

std::vector<uint16_t> BatchIndices()
{
    std::vector<uint16_t> indices;
    for (int q = 0; q < BATCH; q++)
        for (int corner : {0, 1, 2, 0, 2, 3})
            indices.push_back((uint16_t)(q * 4 + corner));
    return indices;
}

bool Near(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    if (a.size() != b.size() || a.empty())
        return false;
    for (size_t i = 0; i < a.size(); i++)
        if (abs((int)a[i] - (int)b[i]) > 1)
            return false;
    return true;
}

// ---- the engine

std::filesystem::path SourceFolder()
{
    return std::filesystem::path(GORB_SOURCE_DIR);
}

// The shell in a scratch tree holding the sprite shader and material, with the back end asked for.
bool StartShell(bool openGL)
{
    if (getenv("DISPLAY") == nullptr)
        return false;
    static AppInterface sApp;
    sApp.mPackFile = "absent-for-benchmarks.xpack";
    sApp.mTitle = "Gorb Wubbet";
    static const std::filesystem::path tree = BenchScratchFolder("sprites");
    std::filesystem::create_directories(tree / "res");
    std::filesystem::create_directories(tree / "sys");
    for (const char* name : {"sprite.hlsl", "sprite.material.xml"})
        std::filesystem::copy_file(SourceFolder() / "sys" / name, tree / "sys" / name,
                                   std::filesystem::copy_options::overwrite_existing);
    std::filesystem::current_path(tree);
    static const char* sArguments[] = {"gorb", "-opengl"};
    PlatformSetArguments(openGL ? 2 : 1, (char**)sArguments);
    RegisterGameWindowClass(nullptr);
    int exitCode = 0;
    return InitInstance(nullptr, 1, [] { AppSetInterface(&sApp); }, &exitCode) && gMainWindow != nullptr;
}

void StopShell()
{
    DestroyWindow(gMainWindow);
    WindowsAppRunMessageLoop();
    PlatformDisposeInterfaces();
    PlatformSetArguments(0, nullptr);
}

// The quads' texture; the batcher and the sprite material do the rest.
XAsset* MakeEngineTexture()
{
    const std::vector<uint32_t>& texels = Texels();
    return TextureCreateMemoryTexture(SIDE, SIDE, (int)texels.size() * 4, TEXTUREFORMAT_ARGB8888, (void*)texels.data());
}

// One frame up to, not including, its present.
bool DrawEngineFrame(XAsset* pTexture)
{
    gpRendererAppData->clearColor = ColorRgbaI{20, 30, 40, 255};
    gpRendererAppData->clearTarget = true;
    if (!gGraphicsInterface->StartFrame() || !gGraphicsInterface->BeginScene())
        return false;
    gGraphicsInterface->SetViewport(RectI{0, 0, WIDTH, HEIGHT});
    SpriteDrawBegin();
    for (const Quad& q : Quads())
        SpriteDrawColor(pTexture, q.x, q.y, SpriteColor{ColorRgbaI{q.r, q.g, q.b, q.a}, ColorRgbaI{0, 0, 0, 0}});
    SpriteDrawEnd();
    return true;
}

// The frame before its present, as r, g, b rows from the top.
std::vector<uint8_t> ReadEngineFrame(bool openGL)
{
    std::vector<uint8_t> rgb((size_t)WIDTH * HEIGHT * 3);
    std::vector<uint32_t> argb((size_t)WIDTH * HEIGHT);
    if (openGL)
    {
        std::vector<uint8_t> rows((size_t)WIDTH * HEIGHT * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
        for (int y = 0; y < HEIGHT; y++)
            memcpy(&rgb[(size_t)y * WIDTH * 3], &rows[(size_t)(HEIGHT - 1 - y) * WIDTH * 3], (size_t)WIDTH * 3);
        return rgb;
    }
    if (!DxReadRenderTarget(argb.data(), WIDTH, HEIGHT))
        return {};
    for (size_t i = 0; i < argb.size(); i++)
        for (int c = 0; c < 3; c++)
            rgb[i * 3 + c] = (uint8_t)(argb[i] >> (16 - 8 * c));
    return rgb;
}

// ---- SDL_Renderer

struct SdlSprites
{
    SDL_Window* pWindow = nullptr;
    SDL_Renderer* pRenderer = nullptr;
    SDL_Texture* pTexture = nullptr;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

bool MakeSdlSprites(SdlSprites* p)
{
    if (getenv("DISPLAY") == nullptr || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    p->pWindow = SDL_CreateWindow("Gorb Wubbet", 0, 0, WIDTH, HEIGHT, SDL_WINDOW_OPENGL);
    p->pRenderer = p->pWindow != nullptr ? SDL_CreateRenderer(p->pWindow, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (p->pRenderer == nullptr)
        return false;
    p->pTexture = SDL_CreateTexture(p->pRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, SIDE, SIDE);
    SDL_UpdateTexture(p->pTexture, nullptr, Texels().data(), SIDE * 4);
    SDL_SetTextureBlendMode(p->pTexture, SDL_BLENDMODE_BLEND);
    for (const Quad& q : Quads())
    {
        SDL_Color c = {q.r, q.g, q.b, q.a};
        float x1 = q.x + SIDE, y1 = q.y + SIDE;
        for (const SDL_Vertex& v : {SDL_Vertex{{q.x, q.y}, c, {0, 0}}, SDL_Vertex{{x1, q.y}, c, {1, 0}},
                                    SDL_Vertex{{x1, y1}, c, {1, 1}}, SDL_Vertex{{q.x, y1}, c, {0, 1}}})
            p->vertices.push_back(v);
    }
    for (uint16_t index : BatchIndices())
        p->indices.push_back(index);
    return true;
}

void DrawSdlFrame(SdlSprites* p)
{
    SDL_SetRenderDrawColor(p->pRenderer, 20, 30, 40, 255);
    SDL_RenderClear(p->pRenderer);
    for (int first = 0; first < QUADS; first += BATCH)
        SDL_RenderGeometry(p->pRenderer, p->pTexture, &p->vertices[(size_t)first * 4], BATCH * 4, p->indices.data(),
                           BATCH * 6);
}

std::vector<uint8_t> ReadSdlFrame(SdlSprites* p)
{
    std::vector<uint8_t> rgb((size_t)WIDTH * HEIGHT * 3);
    SDL_RenderReadPixels(p->pRenderer, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), WIDTH * 3);
    return rgb;
}

void FreeSdlSprites(SdlSprites* p)
{
    if (p->pTexture != nullptr)
        SDL_DestroyTexture(p->pTexture);
    if (p->pRenderer != nullptr)
        SDL_DestroyRenderer(p->pRenderer);
    if (p->pWindow != nullptr)
        SDL_DestroyWindow(p->pWindow);
    *p = SdlSprites{};
}

// The baseline's first frame, made once: every engine case is checked against it.
const std::vector<uint8_t>& SdlReference()
{
    static std::vector<uint8_t> reference;
    if (reference.empty())
    {
        SdlSprites sprites;
        if (MakeSdlSprites(&sprites))
        {
            DrawSdlFrame(&sprites);
            reference = ReadSdlFrame(&sprites);
        }
        FreeSdlSprites(&sprites);
    }
    return reference;
}

void SetFrameRate(benchmark::State& state)
{
    state.counters["fps"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}

void SpriteQuadsEngine(benchmark::State& state, bool openGL)
{
    const std::vector<uint8_t>& reference = SdlReference();
    if (reference.empty() || !StartShell(openGL))
    {
        state.SkipWithError("needs a display: run under xvfb-run");
        return;
    }
    XAsset* pTexture = MakeEngineTexture();
    bool same = DrawEngineFrame(pTexture) && Near(ReadEngineFrame(openGL), reference);
    gGraphicsInterface->EndScene();
    if (!same)
        state.SkipWithError("the frame differs from SDL_RenderGeometry's");
    for (auto _ : state)
    {
        if (DrawEngineFrame(pTexture))
            gGraphicsInterface->EndScene();
    }
    SetFrameRate(state);
    StopShell();
}

void SpriteQuadsDirect3D9(benchmark::State& state)
{
    SpriteQuadsEngine(state, false);
}

void SpriteQuadsOpenGL(benchmark::State& state)
{
    SpriteQuadsEngine(state, true);
}

void SpriteQuadsSdl(benchmark::State& state)
{
    SdlSprites sprites;
    if (SdlReference().empty() || !MakeSdlSprites(&sprites))
    {
        state.SkipWithError("needs a display: run under xvfb-run");
        FreeSdlSprites(&sprites);
        return;
    }
    for (auto _ : state)
    {
        DrawSdlFrame(&sprites);
        SDL_RenderPresent(sprites.pRenderer);
    }
    SetFrameRate(state);
    FreeSdlSprites(&sprites);
}

BENCHMARK(SpriteQuadsDirect3D9)
    ->Name("SpriteQuads20000/Direct3D9_vs_SDLRenderGeometry")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(SpriteQuadsOpenGL)
    ->Name("SpriteQuads20000/OpenGL_vs_SDLRenderGeometry")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(SpriteQuadsSdl)
    ->Name("SpriteQuads20000/SDLRenderGeometry")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
