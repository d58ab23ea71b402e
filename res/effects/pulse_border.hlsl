// The pulsing border: a soft glow around the silhouette of a field, with a ring that runs out
// from the outline as the effect parameter (gTimes.z) grows through each unit. The silhouette
// itself stays clear, so the object drawn under it shows. Drawn additively in the vertex colour.
// One file for both back ends: the OpenGL one defines GLSL and the stage it compiles.

#ifdef GLSL

uniform mat4 gWorldViewProj;
uniform sampler2D texDiffuse;
uniform vec4 gTimes;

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
    float closeness = texture2D(texDiffuse, vTexCoord).r;
    float away = 1.0 - closeness;
    float ring = clamp(1.0 - abs(away - fract(gTimes.z)) * 5.0, 0.0, 1.0);
    float glow = (ring * 0.8 + 0.3 * closeness) * closeness;
    float outside = step(away, 0.999) * step(0.02, away);
    gl_FragColor = vec4(vColor.rgb, glow * outside * vColor.a);
}
#endif

#else

float4x4 gWorldViewProj;
sampler2D texDiffuse;
float4 gTimes;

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
    float closeness = tex2D(texDiffuse, input.TexCoord0).r;
    float away = 1.0 - closeness;
    float ring = saturate(1.0 - abs(away - frac(gTimes.z)) * 5.0);
    float glow = (ring * 0.8 + 0.3 * closeness) * closeness;
    float outside = step(away, 0.999) * step(0.02, away);
    return float4(input.Color0.rgb, glow * outside * input.Color0.a);
}

#endif
