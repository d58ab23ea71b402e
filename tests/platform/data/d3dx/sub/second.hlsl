#include "third.hlsl"
#define FROM_SECOND float4(THIRD_VALUE, 0, 0, 1)
