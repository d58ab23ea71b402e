// Colours: float and byte colours, the sprite colour pair, packed 32-bit words in the two byte
// orders the back ends read, and the integer HSL model of particle colour animation. Plain values,
// no allocation.
#pragma once

#include <cstdint>

struct ColorRgba
{
    float r;
    float g;
    float b;
    float a;
};

// As a little-endian word: r in bits 0-7, g 8-15, b 16-23, a 24-31.
struct ColorRgbaI
{
    uint8_t r;
    uint8_t g;
    uint8_t b;
    uint8_t a;
};

struct ColorRgb
{
    float r;
    float g;
    float b;
};

struct ColorRgbI
{
    uint8_t r;
    uint8_t g;
    uint8_t b;
};

// What every sprite vertex carries: the texture is multiplied by the normal colour, then the
// additive colour is added.
struct SpriteColor
{
    ColorRgbaI mColorNormal;
    ColorRgbaI mColorAdditive;
};

// Hue 0..256 on a circle of 256 steps (256 and 0 are one hue), saturation 0..256, lightness 0..255.
struct ColorHsl
{
    int h;
    int s;
    int l;
};

// Drawing without a colour: the texture unchanged.
inline constexpr SpriteColor gSpriteColorDefault = {{255, 255, 255, 255}, {0, 0, 0, 0}};

ColorRgbaI ColorRgbaISet(int r, int g, int b, int a);               // each 0..255
ColorRgba ColorRgbaMake(float r, float g, float b, float a);        // stored unchanged
bool ColorRgbaIEqual(ColorRgbaI a, ColorRgbaI b);
bool ColorRgbaINotEqual(ColorRgbaI a, ColorRgbaI b);
SpriteColor SpriteColorSet(int r, int g, int b, int a);             // nothing added
SpriteColor SpriteColorFromRgbaI(ColorRgbaI color);                 // nothing added
SpriteColor SpriteColorSetAdditive(int r, int g, int b, int a);     // the texture unchanged, the colour added

void ColorRgbaModulate(const ColorRgba& a, const ColorRgba& b, ColorRgba* pOut);   // channel by channel
uint8_t ColorByteModulate(uint8_t x, uint8_t y);                    // x * y / 255, rounded
ColorRgbaI ColorRgbaIModulate(ColorRgbaI a, ColorRgbaI b);
ColorRgbaI ColorRgbaIAddSaturate(ColorRgbaI a, ColorRgbaI b);    // each channel min(a + b, 255)
ColorRgbaI ColorRgbaILerp(ColorRgbaI a, ColorRgbaI b, float t);     // each channel wraps as a byte

float ColorByteToFloat(uint8_t x);                                  // 0..1
uint8_t ColorByteFromFloat(float f);                                // rounded, clamped to 0..255
ColorRgba ColorRgbaFromRgbaI(ColorRgbaI color);
ColorRgbaI ColorRgbaIFromFloats(float r, float g, float b, float a);

// A8R8G8B8 has a in bits 24-31, r 16-23, g 8-15, b 0-7; A8B8G8R8 swaps r and b, which is the
// memory order of ColorRgbaI itself. Each argument is taken as its low byte.
uint32_t ColorArgb8888Pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a);
uint32_t ColorAbgr8888Pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a);
uint32_t ColorRgbaIToArgb8888(ColorRgbaI color);                    // vertex colours for Direct3D 9
uint32_t ColorRgbaIToAbgr8888(ColorRgbaI color);                    // vertex colours for OpenGL
ColorRgbaI ColorRgbaIFromArgb8888(uint32_t argb);
uint32_t ColorArgb8888FromRgba(float r, float g, float b, float a);
ColorRgba ColorRgbaFromArgb8888(uint32_t argb);

void ColorRgbToHsl(ColorHsl* pOut, ColorRgbI color);
void ColorHslToRgb(ColorRgbI* pOut, int h, int s, int l);           // no alpha; callers add one
