// Geometry records shared by the math library; their operations live with the geometry modules.
#pragma once

#include "math/Vector.h"

struct BBox
{
    Vec3 p0;            // minimum corner
    Vec3 p1;            // maximum corner
};

struct Ray
{
    Vec3 origin;
    Vec3 direction;     // unit length, so hit parameters are distances
};
