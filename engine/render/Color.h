// Colour records: float and byte colours, and the sprite colour pair.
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

// Drawing without a colour: the texture unchanged.
inline constexpr SpriteColor gSpriteColorDefault = {{255, 255, 255, 255}, {0, 0, 0, 0}};

ColorRgbaI ColorRgbaISet(int r, int g, int b, int a);               // each 0..255
SpriteColor SpriteColorSetAdditive(int r, int g, int b, int a);     // the texture unchanged, the colour added
