#include "Color.h"

#include "core/XAssert.h"

static float sByteToFloat(uint32_t byte)
{
    return (float)(byte & 0xFF) / 255.0f;
}

ColorRgba ColorRgbaFromRgbaI(ColorRgbaI color)
{
    return ColorRgba{sByteToFloat(color.r), sByteToFloat(color.g), sByteToFloat(color.b), sByteToFloat(color.a)};
}

ColorRgba ColorRgbaFromArgb8888(uint32_t argb)
{
    return ColorRgba{sByteToFloat(argb >> 16), sByteToFloat(argb >> 8), sByteToFloat(argb), sByteToFloat(argb >> 24)};
}

ColorRgba ColorRgbaModulate(ColorRgba a, ColorRgba b)
{
    return ColorRgba{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

ColorRgbaI ColorRgbaISet(int r, int g, int b, int a)
{
    XASSERT(r >= 0 && r < 256 && g >= 0 && g < 256 && b >= 0 && b < 256 && a >= 0 && a < 256);
    return ColorRgbaI{(uint8_t)r, (uint8_t)g, (uint8_t)b, (uint8_t)a};
}

SpriteColor SpriteColorSetAdditive(int r, int g, int b, int a)
{
    return SpriteColor{{255, 255, 255, 255}, ColorRgbaISet(r, g, b, a)};
}
