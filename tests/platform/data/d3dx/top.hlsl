#include "first.hlsl"

float4 MainPS() : COLOR
{
    return FromFirst() * SCALE;
}
