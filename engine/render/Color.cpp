#include "Color.h"

#include "core/XAssert.h"

ColorRgbaI ColorRgbaISet(int r, int g, int b, int a)
{
    XASSERT(r >= 0 && r < 256 && g >= 0 && g < 256 && b >= 0 && b < 256 && a >= 0 && a < 256);
    return ColorRgbaI{(uint8_t)r, (uint8_t)g, (uint8_t)b, (uint8_t)a};
}

SpriteColor SpriteColorSetAdditive(int r, int g, int b, int a)
{
    return SpriteColor{{255, 255, 255, 255}, ColorRgbaISet(r, g, b, a)};
}
