// Stored PNG textures decoded into a texture's memory, against libpng's simplified reader and
// stb_image on the same bytes; and a texture's device buffer made from raw pixels through the
// texture module and the OpenGL back end, against a plain glTexImage2D of the same pixels. The
// device cases need a display (run the program under xvfb-run); without one they are skipped.
#include "render/Texture.h"

#include "RenderBenchShell.h"

#include "BenchFamily.h"

#include "Windows/OpenGLInterface.h"
#include "core/XMemory.h"
#include "data/TextureSchema.h"
#include "import/Image.h"
#include "import/Png.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>
#include <png.h>
#include <stb_image.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

namespace
{

constexpr int SIZE = 512;

// A picture of smooth gradients with a little noise in every channel, alpha included, so the PNG
// compresses as painted art does.
std::vector<uint8_t> PicturePixels()
{
    std::mt19937 random(11);
    std::vector<uint8_t> pixels((size_t)SIZE * SIZE * 4);
    for (int y = 0; y < SIZE; y++)
    {
        for (int x = 0; x < SIZE; x++)
        {
            uint8_t* p = &pixels[((size_t)y * SIZE + x) * 4];
            p[0] = (uint8_t)(x / 2 + random() % 4);
            p[1] = (uint8_t)(y / 2 + random() % 4);
            p[2] = (uint8_t)((x + y) / 4 + random() % 4);
            p[3] = (uint8_t)(255 - (x ^ y) % 64);
        }
    }
    return pixels;
}

// The picture as PNG bytes written by our writer (B, G, R, A pixels).
const std::vector<uint8_t>& PictureBytes()
{
    static std::vector<uint8_t> bytes;
    if (bytes.empty())
    {
        std::vector<uint8_t> pixels = PicturePixels();
        ImageSpec image = {pixels.data(), SIZE, SIZE, SIZE * 4, TEXTUREFORMAT_ARGB8888};
        DefTextureImage encoded;
        if (PngWriteImageSpecToBits(&image, &encoded))
            bytes.assign(encoded.pImage, encoded.pImage + encoded.imageSize);
        XFree(encoded.pImage);
    }
    return bytes;
}

bool DecodeOurs(std::vector<uint8_t>* pDest)
{
    ImageSpec dest = {pDest->data(), SIZE, SIZE, SIZE * 4, TEXTUREFORMAT_ARGB8888};
    return PngImportBitsToImageSpec(&dest, PictureBytes().data(), (int)PictureBytes().size(), "stored texture data");
}

bool DecodeLibpng(std::vector<uint8_t>* pDest)
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, PictureBytes().data(), PictureBytes().size()))
        return false;
    image.format = PNG_FORMAT_BGRA;
    return png_image_finish_read(&image, nullptr, pDest->data(), SIZE * 4, nullptr) != 0;
}

// stb_image gives R, G, B, A in a block of its own, freed after each decode.
bool DecodeStb(std::vector<uint8_t>* pDest, bool keep)
{
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* pPixels =
        stbi_load_from_memory(PictureBytes().data(), (int)PictureBytes().size(), &width, &height, &channels, 4);
    if (pPixels != nullptr && keep)
    {
        for (size_t i = 0; i < pDest->size(); i += 4)
        {
            const uint8_t swapped[4] = {pPixels[i + 2], pPixels[i + 1], pPixels[i], pPixels[i + 3]};
            memcpy(pDest->data() + i, swapped, 4);
        }
    }
    stbi_image_free(pPixels);
    return pPixels != nullptr;
}

// The decoders must agree with each other before any of them is timed.
bool DecodersAgree()
{
    std::vector<uint8_t> ours((size_t)SIZE * SIZE * 4);
    std::vector<uint8_t> libpng(ours.size());
    std::vector<uint8_t> stb(ours.size());
    return DecodeOurs(&ours) && DecodeLibpng(&libpng) && DecodeStb(&stb, true) && ours == libpng && ours == stb &&
           ours == PicturePixels();
}

void PngDecodeOurs(benchmark::State& state)
{
    if (!DecodersAgree())
        state.SkipWithError("the decoders differ");
    std::vector<uint8_t> dest((size_t)SIZE * SIZE * 4);
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodeOurs(&dest));
    state.SetBytesProcessed(state.iterations() * (int64_t)dest.size());
}

void PngDecodeLibpng(benchmark::State& state)
{
    std::vector<uint8_t> dest((size_t)SIZE * SIZE * 4);
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodeLibpng(&dest));
    state.SetBytesProcessed(state.iterations() * (int64_t)dest.size());
}

void PngDecodeStb(benchmark::State& state)
{
    std::vector<uint8_t> dest((size_t)SIZE * SIZE * 4);
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodeStb(&dest, false));
    state.SetBytesProcessed(state.iterations() * (int64_t)dest.size());
}

BENCHMARK(PngDecodeOurs)->Name("PngDecode512/PngImportBitsToImageSpec_vs_PngImageFinishRead");
BENCHMARK(PngDecodeLibpng)->Name("PngDecode512/PngImageFinishRead");
BENCHMARK(PngDecodeOurs)->Name("PngDecode512b/PngImportBitsToImageSpec_vs_StbiLoadFromMemory");
BENCHMARK(PngDecodeStb)->Name("PngDecode512b/StbiLoadFromMemory");

// ---- Device buffers ----

std::vector<uint8_t> ReadBack(GLuint name)
{
    std::vector<uint8_t> pixels((size_t)SIZE * SIZE * 4);
    glBindTexture(GL_TEXTURE_2D, name);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

GLuint PlainTexture(const std::vector<uint8_t>& pixels)
{
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, SIZE, SIZE, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
    glFinish();
    return name;
}

// A texture whose raw image is the caller's pixels, with its buffer made, uploaded and waited for.
GraphicsHandle ModuleTexture(XAsset* pTexture)
{
    GraphicsHandle handle = TextureCreateTextureBuffer(pTexture);
    glFinish();
    return handle;
}

const BenchFamily kDeviceFamily = {RenderBenchShellStart, RenderBenchShellStop};

void CreateTextureBufferOurs(benchmark::State& state)
{
    if (!BenchFamilyEnter(kDeviceFamily))
    {
        state.SkipWithError("needs a display: run under xvfb-run");
        return;
    }
    static std::vector<uint8_t> sPixels = PicturePixels();
    XAsset* pTexture = TextureCreateMemoryTexture(SIZE, SIZE, (int)sPixels.size(), TEXTUREFORMAT_ARGB8888,
                                                  sPixels.data());
    GraphicsHandle check = ModuleTexture(pTexture);
    if (ReadBack(GLGetBufferData(check, GLBUFFER_TEXTURE)->mGLName) != sPixels)
        state.SkipWithError("the texture does not hold the pixels");
    gOpenGLInterface->ReleaseTextureBuffer(check);
    for (auto _ : state)
        gOpenGLInterface->ReleaseTextureBuffer(ModuleTexture(pTexture));
    state.SetBytesProcessed(state.iterations() * (int64_t)sPixels.size());
}

void CreateTextureBufferPlain(benchmark::State& state)
{
    if (!BenchFamilyEnter(kDeviceFamily))
    {
        state.SkipWithError("needs a display: run under xvfb-run");
        return;
    }
    std::vector<uint8_t> pixels = PicturePixels();
    GLuint check = PlainTexture(pixels);
    if (ReadBack(check) != pixels)
        state.SkipWithError("the texture does not hold the pixels");
    glDeleteTextures(1, &check);
    for (auto _ : state)
    {
        GLuint name = PlainTexture(pixels);
        glDeleteTextures(1, &name);
    }
    state.SetBytesProcessed(state.iterations() * (int64_t)pixels.size());
}

BENCHMARK(CreateTextureBufferOurs)->Name("TextureBuffer512/TextureCreateTextureBuffer_vs_GlTexImage2D")->UseRealTime();
BENCHMARK(CreateTextureBufferPlain)->Name("TextureBuffer512/GlTexImage2D")->UseRealTime();

} // namespace
