#include "Color.h"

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
