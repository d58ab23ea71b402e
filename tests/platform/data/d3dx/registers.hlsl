// Constants of every shape, some never read, some with registers of their own choosing.
float4x4 gUnused;
float gScale;
float3 gTint;
float4x3 gBones[4];
float2 gOffset : register(c40);
float4 gLights[3];
sampler2D texFixed : register(s3);
sampler2D texFree;
samplerCUBE texCube;

float4 MainPS(float2 uv : TEXCOORD1, float3 n : NORMAL) : COLOR
{
    float3 p = mul(float4(n, 1), gBones[1]);
    return tex2D(texFixed, uv) * gScale + float4(gTint, 1) + tex2D(texFree, uv) + gOffset.xyxy + gLights[2] +
           float4(p, 0) + texCUBE(texCube, n);
}
