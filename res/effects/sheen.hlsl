// The sheen shader: the sprite as the sprite shader draws it, plus the mask's light where the
// sprite is opaque. The mask adds no opacity. Its coordinates slide across the sprite during a
// sweep and it is sampled clamped, so nothing is added outside the sweep.
// One file for both back ends: the OpenGL one defines GLSL and the stage it compiles.

#ifdef GLSL

uniform mat4 gWorldViewProj;
uniform sampler2D texDiffuse;
uniform sampler2D texDiffuse2;

varying vec2 vTexCoord;
varying vec2 vMaskCoord;
varying vec4 vColorNormal;
varying vec4 vColorAdditive;

#ifdef HAVE_VERTEX_SHADER
attribute vec2 Position;
attribute vec2 TexCoord0;
attribute vec2 TexCoord1;
attribute vec4 Color0;
attribute vec4 Color1;

void main()
{
    // The OpenGL 2-D projection is uploaded as GL reads it: it multiplies the column vector.
    gl_Position = gWorldViewProj * vec4(Position, 0.0, 1.0);
    vTexCoord = TexCoord0;
    vMaskCoord = TexCoord1;
    vColorNormal = Color0;
    vColorAdditive = Color1;
}
#endif

#ifdef HAVE_PIXEL_SHADER
void main()
{
    vec4 texel = texture2D(texDiffuse, vTexCoord);
    vec4 mask = texture2D(texDiffuse2, vMaskCoord);
    vec3 light = mask.rgb * mask.a * texel.a;
    gl_FragColor = vec4(texel.rgb * vColorNormal.rgb + vColorAdditive.rgb + light, texel.a * vColorNormal.a);
}
#endif

#else

float4x4 gWorldViewProj;
sampler2D texDiffuse;
sampler2D texDiffuse2;

struct SheenVertex
{
    float2 Position : POSITION;
    float2 TexCoord0 : TEXCOORD0;
    float2 TexCoord1 : TEXCOORD1;
    float4 Color0 : COLOR0;
    float4 Color1 : COLOR1;
};

struct SheenPixel
{
    float4 Position : POSITION;
    float2 TexCoord0 : TEXCOORD0;
    float2 TexCoord1 : TEXCOORD1;
    float4 Color0 : COLOR0;
    float4 Color1 : COLOR1;
};

// The Direct3D 2-D projection arrives as its rows, which HLSL reads as columns: the row vector
// multiplies it.
SheenPixel MainVS(SheenVertex input)
{
    SheenPixel output;
    output.Position = mul(float4(input.Position, 0.0, 1.0), gWorldViewProj);
    output.TexCoord0 = input.TexCoord0;
    output.TexCoord1 = input.TexCoord1;
    output.Color0 = input.Color0;
    output.Color1 = input.Color1;
    return output;
}

float4 MainPS(SheenPixel input) : COLOR
{
    float4 texel = tex2D(texDiffuse, input.TexCoord0);
    float4 mask = tex2D(texDiffuse2, input.TexCoord1);
    float3 light = mask.rgb * mask.a * texel.a;
    return float4(texel.rgb * input.Color0.rgb + input.Color1.rgb + light, texel.a * input.Color0.a);
}

#endif
