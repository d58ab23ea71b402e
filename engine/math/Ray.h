// Rays and lines in 3-D: the points origin + t × direction.
#pragma once

#include "math/Vector.h"

// Hit parameters are in units of the direction's length: distances when it has unit length,
// which is how rays are made.
struct Ray
{
    Vec3 origin;
    Vec3 direction;
};
