float4 MainPS(float2 uv : TEXCOORD0) : COLOR
{
    float4 colour = float4(uv, 0, 1);
    return colour + undefinedThing;
}
