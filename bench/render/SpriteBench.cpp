// N textured, coloured 16 × 16 quads a frame (N = 1,000, 10,000 and 100,000; one texture, or two
// taken in turn), cleared, drawn, presented and finished with glFinish before the clock stops:
// through the sprite batcher (SpriteDrawColor) and the OpenGL back end, against SDL_Renderer on
// its opengl driver drawing the same quads with one SDL_RenderCopyExF each, and as
// SDL_RenderGeometry vertices built each frame (one call for one texture; one a quad for two in
// turn, so that the quads keep their order). The same 1024 × 768 window size, no vsync, textures
// sampled by nearest texel (as the sprite material samples them), quads on whole pixels so every
// path samples texel centres; each path's first frame must match SDL_RenderGeometry's before any
// is timed. The "draws" counter is draw calls a frame for ours and render calls a frame for SDL's.
// Needs a display: run under xvfb-run.
#include "RenderBenchShell.h"

#include "BenchFamily.h"

#include "render/GraphicsInterface.h"
#include "render/Renderer.h"
#include "render/Sprite.h"
#include "render/Texture.h"
#include "render/TextureFormat.h"

#include <GL/glew.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <utility>
#include <vector>

namespace
{

constexpr int WIDTH = 1024;
constexpr int HEIGHT = 768;
constexpr int SIDE = 16;
constexpr int MAX_QUADS = 100000;
constexpr ColorRgbaI CLEAR = {20, 30, 40, 255};

struct Quad
{
    float x, y;
    ColorRgbaI color;
};

const std::vector<Quad>& Quads()
{
    static std::vector<Quad> quads;
    if (!quads.empty())
        return quads;
    std::mt19937 random(21);
    for (int i = 0; i < MAX_QUADS; i++)
        quads.push_back(Quad{(float)(random() % (WIDTH - SIDE)), (float)(random() % (HEIGHT - SIDE)),
                             ColorRgbaI{(uint8_t)(random() % 256), (uint8_t)(random() % 256),
                                        (uint8_t)(random() % 256), (uint8_t)(64 + random() % 192)}});
    return quads;
}

// Two opaque 16 × 16 pictures (A8R8G8B8 words), told apart by their blue.
const std::vector<uint32_t>& Texels(int which)
{
    static std::vector<uint32_t> texels[2];
    std::vector<uint32_t>& t = texels[which];
    if (t.empty())
    {
        for (int i = 0; i < SIDE * SIDE; i++)
            t.push_back(0xFF000000u | (uint32_t)((i % SIDE) * 16) << 16 | (uint32_t)((i / SIDE) * 16) << 8 |
                        (which == 0 ? 0x40u : 0xC0u));
    }
    return t;
}

using Frame = std::vector<uint8_t>;   // r, g, b rows from the top

// The back buffer of the current context before its present.
Frame ReadBackBuffer()
{
    Frame rows((size_t)WIDTH * HEIGHT * 3), frame(rows.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
    for (int y = 0; y < HEIGHT; y++)
        memcpy(&frame[(size_t)y * WIDTH * 3], &rows[(size_t)(HEIGHT - 1 - y) * WIDTH * 3], (size_t)WIDTH * 3);
    return frame;
}

bool Near(const Frame& a, const Frame& b)
{
    if (a.size() != b.size() || a.empty())
        return false;
    for (size_t i = 0; i < a.size(); i++)
        if (abs((int)a[i] - (int)b[i]) > 1)
            return false;
    return true;
}

// ---- Ours

struct Ours
{
    XAsset* textures[2] = {};
};

void MakeOurs(Ours* pOurs)
{
    for (int i = 0; i < 2; i++)
        pOurs->textures[i] = TextureCreateMemoryTexture(SIDE, SIDE, SIDE * SIDE * 4, TEXTUREFORMAT_ARGB8888,
                                                        (void*)Texels(i).data());
    SDL_GL_SetSwapInterval(0);
}

// A frame up to its present, as the renderer draws its sprite layer; the draw calls it took.
int DrawOurs(Ours* pOurs, int count, int textures)
{
    gpRendererAppData->clearColor = CLEAR;
    gpRendererAppData->clearTarget = true;
    if (!gGraphicsInterface->StartFrame() || !gGraphicsInterface->BeginScene())
        return -1;
    gGraphicsInterface->SetViewport(RectI{0, 0, WIDTH, HEIGHT});
    int drawCalls = gpRendererAppData->spriteDrawCalls;
    const std::vector<Quad>& quads = Quads();
    SpriteDrawBegin();
    for (int i = 0; i < count; i++)
        SpriteDrawColor(pOurs->textures[i % textures], quads[(size_t)i].x, quads[(size_t)i].y,
                        SpriteColor{quads[(size_t)i].color, ColorRgbaI{0, 0, 0, 0}});
    SpriteDrawEnd();
    return gpRendererAppData->spriteDrawCalls - drawCalls;
}

void Present()
{
    gGraphicsInterface->EndScene();
    glFinish();
}

// ---- SDL_Renderer

struct Sdl
{
    SDL_Window* pWindow = nullptr;
    SDL_Renderer* pRenderer = nullptr;
    SDL_Texture* textures[2] = {};
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

bool MakeSdl(Sdl* pSdl)
{
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    pSdl->pWindow = SDL_CreateWindow("Gorb Wubbet", 0, 0, WIDTH, HEIGHT, SDL_WINDOW_OPENGL);
    if (pSdl->pWindow == nullptr)
        return false;
    pSdl->pRenderer = SDL_CreateRenderer(pSdl->pWindow, -1, SDL_RENDERER_ACCELERATED);
    if (pSdl->pRenderer == nullptr)
        return false;
    for (int i = 0; i < 2; i++)
    {
        pSdl->textures[i] =
            SDL_CreateTexture(pSdl->pRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, SIDE, SIDE);
        if (pSdl->textures[i] == nullptr)
            return false;
        SDL_UpdateTexture(pSdl->textures[i], nullptr, Texels(i).data(), SIDE * 4);
        SDL_SetTextureBlendMode(pSdl->textures[i], SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(pSdl->textures[i], SDL_ScaleModeNearest);
    }
    pSdl->vertices.reserve((size_t)MAX_QUADS * 4);
    for (int q = 0; q < MAX_QUADS; q++)
        for (int corner : {0, 1, 2, 2, 1, 3})
            pSdl->indices.push_back(q * 4 + corner);
    return true;
}

void FreeSdl(Sdl* pSdl)
{
    for (SDL_Texture* pTexture : pSdl->textures)
        if (pTexture != nullptr)
            SDL_DestroyTexture(pTexture);
    if (pSdl->pRenderer != nullptr)
        SDL_DestroyRenderer(pSdl->pRenderer);
    if (pSdl->pWindow != nullptr)
        SDL_DestroyWindow(pSdl->pWindow);
    *pSdl = Sdl{};
}

// SDL_Renderer makes its own context current; whatever was current before is current again when
// its drawing ends, so the other benchmarks' cases keep drawing through the shell's.
class KeepContext
{
public:
    KeepContext() : mpWindow(SDL_GL_GetCurrentWindow()), mContext(SDL_GL_GetCurrentContext()) {}
    ~KeepContext()
    {
        if (mContext != nullptr)
            SDL_GL_MakeCurrent(mpWindow, mContext);
    }

private:
    SDL_Window* mpWindow;
    SDL_GLContext mContext;
};

void ClearSdl(Sdl* pSdl)
{
    SDL_SetRenderDrawColor(pSdl->pRenderer, CLEAR.r, CLEAR.g, CLEAR.b, CLEAR.a);
    SDL_RenderClear(pSdl->pRenderer);
}

int DrawSdlCopyEx(Sdl* pSdl, int count, int textures)
{
    ClearSdl(pSdl);
    const std::vector<Quad>& quads = Quads();
    for (int i = 0; i < count; i++)
    {
        const Quad& q = quads[(size_t)i];
        SDL_Texture* pTexture = pSdl->textures[i % textures];
        SDL_SetTextureColorMod(pTexture, q.color.r, q.color.g, q.color.b);
        SDL_SetTextureAlphaMod(pTexture, q.color.a);
        SDL_FRect dest = {q.x, q.y, (float)SIDE, (float)SIDE};
        SDL_RenderCopyExF(pSdl->pRenderer, pTexture, nullptr, &dest, 0.0, nullptr, SDL_FLIP_NONE);
    }
    return count;
}

int DrawSdlGeometry(Sdl* pSdl, int count, int textures)
{
    ClearSdl(pSdl);
    const std::vector<Quad>& quads = Quads();
    pSdl->vertices.clear();
    for (int i = 0; i < count; i++)
    {
        const Quad& q = quads[(size_t)i];
        SDL_Color c = {q.color.r, q.color.g, q.color.b, q.color.a};
        float x1 = q.x + SIDE, y1 = q.y + SIDE;
        pSdl->vertices.push_back(SDL_Vertex{{q.x, q.y}, c, {0, 0}});
        pSdl->vertices.push_back(SDL_Vertex{{x1, q.y}, c, {1, 0}});
        pSdl->vertices.push_back(SDL_Vertex{{q.x, y1}, c, {0, 1}});
        pSdl->vertices.push_back(SDL_Vertex{{x1, y1}, c, {1, 1}});
    }
    if (textures == 1)
    {
        SDL_RenderGeometry(pSdl->pRenderer, pSdl->textures[0], pSdl->vertices.data(), count * 4,
                           pSdl->indices.data(), count * 6);
        return 1;
    }
    for (int i = 0; i < count; i++)
        SDL_RenderGeometry(pSdl->pRenderer, pSdl->textures[i % textures], &pSdl->vertices[(size_t)i * 4], 4,
                           pSdl->indices.data(), 6);
    return count;
}

Frame ReadSdl(Sdl* pSdl)
{
    Frame frame((size_t)WIDTH * HEIGHT * 3);
    SDL_RenderReadPixels(pSdl->pRenderer, nullptr, SDL_PIXELFORMAT_RGB24, frame.data(), WIDTH * 3);
    return frame;
}

void PresentSdl(Sdl* pSdl)
{
    SDL_RenderPresent(pSdl->pRenderer);
    glFinish();
}

// ---- The family: the shell and our textures, SDL_Renderer's window and textures ----

Ours gOurs;                                          // while the family runs
Sdl gSdl;
std::map<std::pair<int, int>, Frame>* gpReferences = nullptr;

void StopSprites();

bool StartSprites()
{
    if (!RenderBenchShellStart())
        return false;
    MakeOurs(&gOurs);
    gpReferences = new std::map<std::pair<int, int>, Frame>();
    KeepContext keep;
    if (MakeSdl(&gSdl))
        return true;
    StopSprites();
    return false;
}

void StopSprites()
{
    FreeSdl(&gSdl);
    delete gpReferences;
    gpReferences = nullptr;
    gOurs = Ours{};
    RenderBenchShellStop();
}

const BenchFamily kSpriteFamily = {StartSprites, StopSprites};

// SDL_RenderGeometry's first frame of a case, made once: every path is checked against it.
const Frame& Reference(int count, int textures)
{
    KeepContext keep;
    Frame& frame = (*gpReferences)[{count, textures}];
    Sdl* pSdl = &gSdl;
    if (frame.empty())
    {
        DrawSdlGeometry(pSdl, count, textures);
        frame = ReadSdl(pSdl);
        PresentSdl(pSdl);
    }
    return frame;
}

// The first frame must match the reference before the clock runs, and two more warm the path up
// (its context made current again, the driver's caches filled); every frame is presented and
// finished.
template <typename DrawFrame, typename ReadFrame, typename PresentFrame>
void RunFrames(benchmark::State& state, const Frame& reference, DrawFrame draw, ReadFrame read, PresentFrame present)
{
    int draws = draw();
    bool same = draws > 0 && Near(read(), reference);
    present();
    if (!same)
    {
        state.SkipWithError("the frame differs from SDL_RenderGeometry's");
        return;
    }
    for (int warm = 0; warm < 2; warm++)
    {
        draw();
        present();
    }
    for (auto _ : state)
    {
        draw();
        present();
    }
    state.counters["draws"] = draws;
    state.counters["fps"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void SpritesOurs(benchmark::State& state, int textures)
{
    int count = (int)state.range(0);
    if (!BenchFamilyEnter(kSpriteFamily))
    {
        state.SkipWithError("needs a display: run under xvfb-run");
        return;
    }
    const Frame& reference = Reference(count, textures);
    RenderBenchShellCurrent();
    Ours* pOurs = &gOurs;
    RunFrames(
        state, reference, [&] { return DrawOurs(pOurs, count, textures); }, ReadBackBuffer, Present);
}

template <int (*Draw)(Sdl*, int, int)>
void SpritesSdl(benchmark::State& state, int textures)
{
    int count = (int)state.range(0);
    if (!BenchFamilyEnter(kSpriteFamily))
    {
        state.SkipWithError("needs a display: run under xvfb-run");
        return;
    }
    KeepContext keep;
    const Frame& reference = Reference(count, textures);
    Sdl* pSdl = &gSdl;
    RunFrames(
        state, reference, [&] { return Draw(pSdl, count, textures); }, [&] { return ReadSdl(pSdl); },
        [&] { PresentSdl(pSdl); });
}

void Register(const char* name, void (*run)(benchmark::State&, int), int textures)
{
    benchmark::RegisterBenchmark(name, run, textures)
        ->Arg(1000)
        ->Arg(10000)
        ->Arg(100000)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
}

// Each case of ours beside the SDL path it is timed against, with one texture and with two.
[[maybe_unused]] const bool kRegistered = [] {
    for (int textures : {1, 2})
    {
        bool one = textures == 1;
        Register(one ? "SpriteQuads1Tex/Batcher_vs_SDLRenderCopyEx" : "SpriteQuads2Tex/Batcher_vs_SDLRenderCopyEx",
                 SpritesOurs, textures);
        Register(one ? "SpriteQuads1Tex/SDLRenderCopyEx" : "SpriteQuads2Tex/SDLRenderCopyEx",
                 SpritesSdl<DrawSdlCopyEx>, textures);
        Register(one ? "SpriteQuads1TexB/Batcher_vs_SDLRenderGeometry" : "SpriteQuads2TexB/Batcher_vs_SDLRenderGeometry",
                 SpritesOurs, textures);
        Register(one ? "SpriteQuads1TexB/SDLRenderGeometry" : "SpriteQuads2TexB/SDLRenderGeometry",
                 SpritesSdl<DrawSdlGeometry>, textures);
    }
    return true;
}();

} // namespace
