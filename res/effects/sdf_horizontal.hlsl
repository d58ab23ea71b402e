// The field's first pass: how far along its row each texel lies from the silhouette (alpha over
// one half), as a share of the reach of 16 texels; 1 when nothing is within reach.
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
    float nearest = 16.0;
    for (int i = -16; i <= 16; i++)
    {
        float a = texture2D(texDiffuse, vTexCoord + vec2(float(i) / 128.0, 0.0)).a;
        if (a > 0.5)
            nearest = min(nearest, abs(float(i)));
    }
    float d = nearest / 16.0;
    gl_FragColor = vec4(d, d, d, 1.0);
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
    float nearest = 16.0;
    for (int i = -16; i <= 16; i++)
    {
        float a = tex2D(texDiffuse, input.TexCoord0 + float2((float)i / 128.0, 0.0)).a;
        if (a > 0.5)
            nearest = min(nearest, abs((float)i));
    }
    float d = nearest / 16.0;
    return float4(d, d, d, 1.0);
}

#endif
