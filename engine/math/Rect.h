// Rectangles: floats for screen layout, ints for pixel work.
#pragma once

// y grows downwards; all edges inclusive.
struct RectF
{
    float x0;
    float y0;
    float x1;
    float y1;
};

// Left and top inclusive, right and bottom exclusive.
struct RectI
{
    int l;
    int t;
    int r;
    int b;
};
