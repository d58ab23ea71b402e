// Writes the images the engine and the game draw that are made by program rather than drawn,
// with the engine's own PNG writer, under the content folder given (the repository's root).
#include "effects/SheenMask.h"
#include "import/TextureImport.h"
#include "render/TextureFormat.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

static bool sWrite(const std::string& path, const std::vector<uint32_t>& pixels, int width, int height)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    return TextureWritePngFile(path.c_str(), TEXTUREFORMAT_ARGB8888, pixels.data(), width * 4, width, height);
}

// The texture sprites draw untextured shapes with: one opaque white pixel.
static bool sMakeWhitePixel(const std::string& root)
{
    return sWrite(root + "/sys/white_pixel.png", {0xFFFFFFFF}, 1, 1);
}

// The failure particle's image: a pink disc in an ink ring, plainly not content.
static bool sMakeDummyParticleImage(const std::string& root)
{
    const int size = 16;
    std::vector<uint32_t> pixels((size_t)size * size);
    for (int y = 0; y < size; y++)
    {
        for (int x = 0; x < size; x++)
        {
            float distance = std::hypot((float)x + 0.5f - 8.0f, (float)y + 0.5f - 8.0f);
            uint32_t pixel = 0;
            if (distance < 5.5f)
                pixel = 0xFFD97FA6;
            else if (distance < 7.5f)
                pixel = 0xFF2A1F33;
            pixels[(size_t)y * size + x] = pixel;
        }
    }
    return sWrite(root + "/sys/dummy_particle_image.png", pixels, size, size);
}

// The failure flanim's image: an ink and pink checker of 8-pixel squares, plainly not content.
static bool sMakeFailureFlanimImage(const std::string& root)
{
    const int size = 32;
    std::vector<uint32_t> pixels((size_t)size * size);
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++)
            pixels[(size_t)y * size + x] = ((x / 8 + y / 8) % 2 == 0) ? 0xFFD97FA6 : 0xFF2A1F33;
    return sWrite(root + "/sys/failureflanim.png", pixels, size, size);
}

// The crate of res/first.structure: paper with an ink frame four pixels wide, so the middle of
// every face is one flat colour.
static bool sMakeFirstCrate(const std::string& root)
{
    constexpr int size = 64;
    constexpr int frame = 4;
    std::vector<uint32_t> pixels(size * size);
    for (int y = 0; y < size; y++)
    {
        for (int x = 0; x < size; x++)
        {
            bool edge = x < frame || y < frame || x >= size - frame || y >= size - frame;
            pixels[y * size + x] = edge ? 0xFF2A1F33u : 0xFFF4EFE6u;
        }
    }
    return sWrite(root + "/res/first.png", pixels, size, size);
}

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "usage: make_images <content root>\n");
        return 2;
    }
    std::string root = argv[1];
    bool ok = sMakeWhitePixel(root);
    ok = sMakeDummyParticleImage(root) && ok;
    ok = sMakeFailureFlanimImage(root) && ok;
    ok = MakeSheenMask(root) && ok;
    ok = sMakeFirstCrate(root) && ok;
    return ok ? 0 : 1;
}
