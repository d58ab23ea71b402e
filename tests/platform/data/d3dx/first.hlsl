#include "sub/second.hlsl"
float4 FromFirst() { return FROM_SECOND; }
