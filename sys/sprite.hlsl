// The sprite shader: the texture times the vertex's normal colour, plus its additive colour. The
// additive colour adds no opacity: alpha is the texture's times the normal colour's alone, so an
// additive material weights the added colour by that alpha.
// One file for both back ends: the OpenGL one defines GLSL and the stage it compiles.

#ifdef GLSL

uniform mat4 gWorldViewProj;
uniform sampler2D texDiffuse;

varying vec2 vTexCoord;
varying vec4 vColorNormal;
varying vec4 vColorAdditive;

#ifdef HAVE_VERTEX_SHADER
attribute vec2 Position;
attribute vec2 TexCoord0;
attribute vec4 Color0;
attribute vec4 Color1;

void main()
{
    // The OpenGL 2-D projection is uploaded as GL reads it: it multiplies the column vector.
    gl_Position = gWorldViewProj * vec4(Position, 0.0, 1.0);
    vTexCoord = TexCoord0;
    vColorNormal = Color0;
    vColorAdditive = Color1;
}
#endif

#ifdef HAVE_PIXEL_SHADER
void main()
{
    vec4 texel = texture2D(texDiffuse, vTexCoord);
    gl_FragColor = vec4(texel.rgb * vColorNormal.rgb + vColorAdditive.rgb, texel.a * vColorNormal.a);
}
#endif

#else

float4x4 gWorldViewProj;
sampler2D texDiffuse;

struct SpriteVertex
{
    float2 Position : POSITION;
    float2 TexCoord0 : TEXCOORD0;
    float4 Color0 : COLOR0;
    float4 Color1 : COLOR1;
};

struct SpritePixel
{
    float4 Position : POSITION;
    float2 TexCoord0 : TEXCOORD0;
    float4 Color0 : COLOR0;
    float4 Color1 : COLOR1;
};

// The Direct3D 2-D projection arrives as its rows, which HLSL reads as columns: the row vector
// multiplies it.
SpritePixel MainVS(SpriteVertex input)
{
    SpritePixel output;
    output.Position = mul(float4(input.Position, 0.0, 1.0), gWorldViewProj);
    output.TexCoord0 = input.TexCoord0;
    output.Color0 = input.Color0;
    output.Color1 = input.Color1;
    return output;
}

float4 MainPS(SpritePixel input) : COLOR
{
    float4 texel = tex2D(texDiffuse, input.TexCoord0);
    return float4(texel.rgb * input.Color0.rgb + input.Color1.rgb, texel.a * input.Color0.a);
}

#endif
