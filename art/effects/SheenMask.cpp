#include "SheenMask.h"

#include "import/TextureImport.h"
#include "render/TextureFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

constexpr float SHEEN_MASK_SLANT = 0.35f;        // the band's run in x per pixel down
constexpr float SHEEN_MASK_HALF_WIDTH = 9.0f;    // pixels from the band's centre line to nothing
constexpr float SHEEN_MASK_PEAK = 0.85f;         // alpha on the centre line

static float sSmoothStep(float edge0, float edge1, float x)
{
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// White, its alpha a soft band leaning from top left to bottom right that never reaches the left
// or right column: the sweep samples the mask clamped, so its edges must add nothing.
bool MakeSheenMask(const std::string& root)
{
    const int size = SHEEN_MASK_SIZE;
    const float centre = (float)size * 0.5f;
    std::vector<uint32_t> pixels((size_t)size * size);
    for (int y = 0; y < size; y++)
    {
        float lineX = centre + ((float)y + 0.5f - centre) * SHEEN_MASK_SLANT;
        for (int x = 0; x < size; x++)
        {
            float distance = std::fabs((float)x + 0.5f - lineX);
            float alpha = SHEEN_MASK_PEAK * (1.0f - sSmoothStep(0.0f, SHEEN_MASK_HALF_WIDTH, distance));
            uint32_t a = (uint32_t)std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f);
            pixels[(size_t)y * size + x] = a << 24 | 0x00FFFFFF;
        }
    }
    std::string path = root + "/res/effects/sheen.png";
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    return TextureWritePngFile(path.c_str(), TEXTUREFORMAT_ARGB8888, pixels.data(), size * 4, size, size);
}
