// The default structure shader: unlit, the vertex colour times the material colour.
// One file for both back ends: the OpenGL one defines GLSL and the stage it compiles.
//
// 3-D matrices are stored by rows for column vectors and sent as they are stored. OpenGL reads
// the floats column by column and HLSL reads the registers as columns, so both see the
// transpose: the position multiplies from the left to apply the matrix itself.

#ifdef GLSL

uniform mat4 gWorldViewProj;
uniform vec4 gMaterialColor;

varying vec4 vColor;

#ifdef HAVE_VERTEX_SHADER
attribute vec3 Position;
attribute vec3 Normal;
attribute vec4 Color0;
attribute vec2 TexCoord0;

void main()
{
    gl_Position = vec4(Position, 1.0) * gWorldViewProj;
    vColor = Color0 * gMaterialColor;
}
#endif

#ifdef HAVE_PIXEL_SHADER
void main()
{
    gl_FragColor = vColor;
}
#endif

#else

float4x4 gWorldViewProj;
float4 gMaterialColor;

struct StructureVertex
{
    float3 Position : POSITION;
    float3 Normal : NORMAL;
    float4 Color0 : COLOR0;
    float2 TexCoord0 : TEXCOORD0;
};

struct StructurePixel
{
    float4 Position : POSITION;
    float4 Color0 : COLOR0;
};

StructurePixel MainVS(StructureVertex input)
{
    StructurePixel output;
    output.Position = mul(float4(input.Position, 1.0), gWorldViewProj);
    output.Color0 = input.Color0 * gMaterialColor;
    return output;
}

float4 MainPS(StructurePixel input) : COLOR
{
    return input.Color0;
}

#endif
