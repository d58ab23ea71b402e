// Vectors of floats and ints.
#pragma once

struct Vec2
{
    float x;
    float y;
};
