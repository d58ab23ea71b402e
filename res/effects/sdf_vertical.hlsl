// The field's second pass: the row distances of the first pass, taken down each column, give the
// distance to the silhouette. Stored as closeness, 1 on the silhouette falling to 0 at the reach
// of 16 texels, in every channel.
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
    for (int j = -16; j <= 16; j++)
    {
        float along = texture2D(texDiffuse, vTexCoord + vec2(0.0, float(j) / 128.0)).r * 16.0;
        nearest = min(nearest, sqrt(along * along + float(j * j)));
    }
    float f = clamp(1.0 - nearest / 16.0, 0.0, 1.0);
    gl_FragColor = vec4(f, f, f, f);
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
    for (int j = -16; j <= 16; j++)
    {
        float along = tex2D(texDiffuse, input.TexCoord0 + float2(0.0, (float)j / 128.0)).r * 16.0;
        nearest = min(nearest, sqrt(along * along + (float)(j * j)));
    }
    float f = saturate(1.0 - nearest / 16.0);
    return float4(f, f, f, f);
}

#endif
