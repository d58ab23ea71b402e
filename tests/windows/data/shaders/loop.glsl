#include "loop.glsl"
