line a
#include "./nested/inner.glsl"
  #include <beside.glsl>
line z
