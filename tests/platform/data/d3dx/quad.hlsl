// A textured, coloured 2-D quad, as the sprite shader draws one.
float4x4 gWorldViewProj;
sampler2D texDiffuse;

struct QuadVertex
{
    float2 Position : POSITION;
    float2 TexCoord0 : TEXCOORD0;
    float4 Color0 : COLOR0;
    float4 Color1 : COLOR1;
};

struct QuadPixel
{
    float4 Position : POSITION;
    float2 TexCoord0 : TEXCOORD0;
    float4 Color0 : COLOR0;
    float4 Color1 : COLOR1;
};

QuadPixel MainVS(QuadVertex input)
{
    QuadPixel output;
    output.Position = mul(float4(input.Position, 0.0, 1.0), gWorldViewProj);
    output.TexCoord0 = input.TexCoord0;
    output.Color0 = input.Color0;
    output.Color1 = input.Color1;
    return output;
}

float4 MainPS(QuadPixel input) : COLOR
{
    return tex2D(texDiffuse, input.TexCoord0) * input.Color0 + input.Color1;
}
