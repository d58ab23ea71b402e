// The silhouette: every covered pixel white, weighted by the texture's and the vertex colour's
// alpha, premultiplied, so that overlapping parts add up as one shape over a cleared target.
// Both the field and the projected shadow start from it.
// One file for both back ends: the OpenGL one defines GLSL and the stage it compiles.

#ifdef GLSL

uniform mat4 gWorldViewProj;
uniform sampler2D texDiffuse;

varying vec2 vTexCoord;
varying vec4 vColor;

#ifdef HAVE_VERTEX_SHADER
attribute vec2 Position;
attribute vec2 TexCoord0;
attribute vec4 Color0;

void main()
{
    // The OpenGL 2-D projection is uploaded as GL reads it: it multiplies the column vector.
    gl_Position = gWorldViewProj * vec4(Position, 0.0, 1.0);
    vTexCoord = TexCoord0;
    vColor = Color0;
}
#endif

#ifdef HAVE_PIXEL_SHADER
void main()
{
    float a = texture2D(texDiffuse, vTexCoord).a * vColor.a;
    gl_FragColor = vec4(a, a, a, a);
}
#endif

#else

float4x4 gWorldViewProj;
sampler2D texDiffuse;

struct EffectVertex
{
    float2 Position : POSITION;
    float2 TexCoord0 : TEXCOORD0;
    float4 Color0 : COLOR0;
};

struct EffectPixel
{
    float4 Position : POSITION;
    float2 TexCoord0 : TEXCOORD0;
    float4 Color0 : COLOR0;
};

// The Direct3D 2-D projection arrives as its rows, which HLSL reads as columns: the row vector
// multiplies it.
EffectPixel MainVS(EffectVertex input)
{
    EffectPixel output;
    output.Position = mul(float4(input.Position, 0.0, 1.0), gWorldViewProj);
    output.TexCoord0 = input.TexCoord0;
    output.Color0 = input.Color0;
    return output;
}

float4 MainPS(EffectPixel input) : COLOR
{
    float a = tex2D(texDiffuse, input.TexCoord0).a * input.Color0.a;
    return float4(a, a, a, a);
}

#endif
