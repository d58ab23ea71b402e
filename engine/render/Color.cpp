/*
 * Converts colours between bytes, floats, packed words and integer HSL, and combines them channel
 * by channel. The byte form is the hub: packed words and float colours pass through ColorRgbaI on
 * their way to each other, so such a round trip keeps 8 bits a channel. The HSL pair works in
 * integers on a 256-step hue circle, and its rounding means a colour may come back a step off.
 * Nothing here keeps state.
 */
#include "Color.h"

#include "core/XAssert.h"
#include "math/Scalar.h"

ColorRgbaI ColorRgbaISet(int r, int g, int b, int a)
{
    // The casts below would wrap 256 to 0, so the range is asserted first.
    XASSERT(r >= 0 && r < 256 && g >= 0 && g < 256 && b >= 0 && b < 256 && a >= 0 && a < 256);
    return ColorRgbaI{(uint8_t)r, (uint8_t)g, (uint8_t)b, (uint8_t)a};
}

ColorRgba ColorRgbaMake(float r, float g, float b, float a)
{
    return ColorRgba{r, g, b, a};
}

bool ColorRgbaIEqual(ColorRgbaI a, ColorRgbaI b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

bool ColorRgbaINotEqual(ColorRgbaI a, ColorRgbaI b)
{
    return !ColorRgbaIEqual(a, b);
}

SpriteColor SpriteColorSet(int r, int g, int b, int a)
{
    return SpriteColor{ColorRgbaISet(r, g, b, a), {0, 0, 0, 0}};
}

SpriteColor SpriteColorFromRgbaI(ColorRgbaI color)
{
    return SpriteColor{color, {0, 0, 0, 0}};
}

SpriteColor SpriteColorSetAdditive(int r, int g, int b, int a)
{
    return SpriteColor{{255, 255, 255, 255}, ColorRgbaISet(r, g, b, a)};
}

// ---- Arithmetic ----

void ColorRgbaModulate(const ColorRgba& a, const ColorRgba& b, ColorRgba* pOut)
{
    *pOut = ColorRgba{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

uint8_t ColorByteModulate(uint8_t x, uint8_t y)
{
    // Adding 128 before the division rounds to nearest: 128 * 128 = 16384 gives 64. A factor of
    // 255 leaves the other unchanged, so white is neutral in ColorRgbaIModulate.
    return (uint8_t)(((uint32_t)x * y + 128u) / 255u);
}

ColorRgbaI ColorRgbaIModulate(ColorRgbaI a, ColorRgbaI b)
{
    return ColorRgbaI{ColorByteModulate(a.r, b.r), ColorByteModulate(a.g, b.g), ColorByteModulate(a.b, b.b),
                      ColorByteModulate(a.a, b.a)};
}

static uint8_t sColorByteAddSaturate(uint8_t a, uint8_t b)
{
    // The sum is taken as an int, so 200 + 100 is seen as 300 and becomes 255 instead of wrapping
    // to 44.
    int sum = (int)a + (int)b;
    return (uint8_t)(sum < 255 ? sum : 255);
}

ColorRgbaI ColorRgbaIAddSaturate(ColorRgbaI a, ColorRgbaI b)
{
    return ColorRgbaI{sColorByteAddSaturate(a.r, b.r), sColorByteAddSaturate(a.g, b.g), sColorByteAddSaturate(a.b, b.b),
                      sColorByteAddSaturate(a.a, b.a)};
}

// The sum is kept as a byte, so a step outside 0..1 wraps instead of clamping.
static uint8_t sColorByteLerp(uint8_t a, uint8_t b, float t)
{
    // The difference is a signed int, so fading down works: 200 to 100 at 0.5 gives 150. A step of
    // 2 from 200 to 250 makes 300, stored as 44.
    return (uint8_t)(a + RoundToInt((float)(b - a) * t));
}

ColorRgbaI ColorRgbaILerp(ColorRgbaI a, ColorRgbaI b, float t)
{
    return ColorRgbaI{sColorByteLerp(a.r, b.r, t), sColorByteLerp(a.g, b.g, t), sColorByteLerp(a.b, b.b, t),
                      sColorByteLerp(a.a, b.a, t)};
}

// ---- Float and byte channels ----

float ColorByteToFloat(uint8_t x)
{
    return (float)x / 255.0f;
}

uint8_t ColorByteFromFloat(float f)
{
    // Clamped while still an int: 1.2 becomes 306, then 255, and a negative value becomes 0.
    return (uint8_t)ClampInt(RoundToInt(f * 255.0f), 0, 255);
}

ColorRgba ColorRgbaFromRgbaI(ColorRgbaI color)
{
    return ColorRgba{ColorByteToFloat(color.r), ColorByteToFloat(color.g), ColorByteToFloat(color.b),
                     ColorByteToFloat(color.a)};
}

ColorRgbaI ColorRgbaIFromFloats(float r, float g, float b, float a)
{
    return ColorRgbaI{ColorByteFromFloat(r), ColorByteFromFloat(g), ColorByteFromFloat(b), ColorByteFromFloat(a)};
}

// ---- Packed words ----

uint32_t ColorArgb8888Pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    // The masks keep a value above 255 from spilling into the neighbouring channel. Opaque (255,
    // 128, 0) packs to 0xFFFF8000.
    return (a & 255u) << 24 | (r & 255u) << 16 | (g & 255u) << 8 | (b & 255u);
}

uint32_t ColorAbgr8888Pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    return (a & 255u) << 24 | (b & 255u) << 16 | (g & 255u) << 8 | (r & 255u);
}

uint32_t ColorRgbaIToArgb8888(ColorRgbaI color)
{
    return ColorArgb8888Pack(color.r, color.g, color.b, color.a);
}

uint32_t ColorRgbaIToAbgr8888(ColorRgbaI color)
{
    return ColorAbgr8888Pack(color.r, color.g, color.b, color.a);
}

ColorRgbaI ColorRgbaIFromArgb8888(uint32_t argb)
{
    return ColorRgbaISet((int)((argb >> 16) & 255u), (int)((argb >> 8) & 255u), (int)(argb & 255u), (int)(argb >> 24));
}

uint32_t ColorArgb8888FromRgba(float r, float g, float b, float a)
{
    return ColorRgbaIToArgb8888(ColorRgbaIFromFloats(r, g, b, a));
}

ColorRgba ColorRgbaFromArgb8888(uint32_t argb)
{
    return ColorRgbaFromRgbaI(ColorRgbaIFromArgb8888(argb));
}

// ---- HSL ----

// Hue before the division by 6, in six sectors of 256; ties for the largest channel go to the
// earlier of r, g, b.
static int sColorHueTimesSix(int r, int g, int b, int max, int min)
{
    // The caller must have handled greys already, as d divides below.
    int d = max - min;
    // Pure red gives 1280 + 256 = 1536, which is hue 256 after the division, not 0; green gives
    // 512 and hue 85, blue 1024 and hue 170.
    if (r == max)
        return g == min ? 1280 + ((max - b) * 256) / d : 256 - ((max - g) * 256) / d;
    if (g == max)
        return b == min ? 256 + ((max - r) * 256) / d : 768 - ((max - b) * 256) / d;
    return r == min ? 768 + ((max - g) * 256) / d : 1280 - ((max - r) * 256) / d;
}

void ColorRgbToHsl(ColorHsl* pOut, ColorRgbI color)
{
    int r = color.r, g = color.g, b = color.b;
    int max = MaxInt(r, MaxInt(g, b));
    int min = MinInt(r, MinInt(g, b));
    pOut->l = (max + min) / 2;
    if (max == min)
    {
        pOut->h = 0;
        pOut->s = 0;
        return;
    }
    // The range max - min is measured against the widest one possible at this lightness. For (200,
    // 100, 100), l is 150, the denominator 212 and s 25600 / 212 = 120.
    int denominator = pOut->l <= 128 ? max + min : 512 - max - min;
    pOut->s = ((max - min) * 256) / denominator;
    pOut->h = sColorHueTimesSix(r, g, b, max, min) / 6;
}

// The four values a channel can take within a sector: the largest, one rising with the hue, one
// falling with it, and the smallest.
enum ColorHslPart
{
    HSL_V,
    HSL_UP,
    HSL_DOWN,
    HSL_M
};

// The (r, g, b) parts of each of the six hue sectors.
static const ColorHslPart sColorHslSectors[6][3] = {
    {HSL_V, HSL_UP, HSL_M},   {HSL_DOWN, HSL_V, HSL_M}, {HSL_M, HSL_V, HSL_UP},
    {HSL_M, HSL_DOWN, HSL_V}, {HSL_UP, HSL_M, HSL_V},   {HSL_V, HSL_M, HSL_DOWN},
};

void ColorHslToRgb(ColorRgbI* pOut, int h, int s, int l)
{
    // v is the largest channel and m below the smallest, equally far from l. Saturation 0 gives v
    // = m = l, a grey. Red as (256, 256, 127) gives v = 254 and m = 0, hence (254, 0, 0).
    float v = (float)(l < 128 ? (s + 255) * l / 255 : l + s - (l * s) / 255);
    int m = (int)(2.0f * (float)l - v);
    int sector = (h * 6) / 256;
    // How far the hue is into its sector, about 0 to 255. Integer sector starts let it pass 255:
    // hue 85 lies in sector 1, which starts at 42, so f is 43 * 6 = 258. The clamps on the rising
    // and falling parts catch that.
    float f = (float)((h - (sector * 256) / 6) * 6);
    int parts[4];
    parts[HSL_V] = (int)v;
    parts[HSL_UP] = MinInt((int)((float)m + (v - (float)m) * f / 255.0f), 255);
    parts[HSL_DOWN] = MaxInt((int)(v - (v - (float)m) * f / 255.0f), 0);
    parts[HSL_M] = m;
    // 6 (h = 256) and negative sectors read as sector 0.
    const ColorHslPart* pSector = sColorHslSectors[sector >= 0 && sector < 6 ? sector : 0];
    pOut->r = (uint8_t)parts[pSector[0]];
    pOut->g = (uint8_t)parts[pSector[1]];
    pOut->b = (uint8_t)parts[pSector[2]];
}
