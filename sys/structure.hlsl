// The structure shader: the diffuse texture times the vertex colour and the material colour (the
// structure's tint), lit by the directional light and up to four point lights. A surface keeps
// 1 - gDiffuseAmbientRatio of its colour as ambient and gains gDiffuseAmbientRatio times each
// light's colour as far as it faces the light; a point light's share falls off with distance d as
// 1 / (a.x + a.y d + a.z d^2) of its attenuation a. Lights the draw does not have are black. One file for both back ends; sys/structureskinned.hlsl defines SKINNED and includes it
// (Direct3D 9 only: the OpenGL back end draws no skinned vertices).
//
// 3-D matrices are stored by rows for column vectors and sent as they are stored: both shading
// languages see the transpose, so positions multiply from the left.

#ifdef GLSL

uniform mat4 gWorldViewProj;
uniform mat4 gWorld;
uniform vec4 gMaterialColor;
uniform vec3 gDirLightFacing;
uniform vec4 gDirLightColor;
uniform vec3 gPointLightPos[4];
uniform vec4 gPointLightColor[4];
uniform vec4 gPointLightAtten[4];
// Float constants arrive as whole registers.
uniform vec4 gDiffuseAmbientRatio;
uniform sampler2D texDiffuse;

varying vec2 vTexCoord;
varying vec4 vColor;

#ifdef HAVE_VERTEX_SHADER
attribute vec3 Position;
attribute vec3 Normal;
attribute vec4 Color0;
attribute vec2 TexCoord0;

vec3 PointLights(vec3 position, vec3 normal)
{
    vec3 sum = vec3(0.0);
    for (int k = 0; k < 4; k++)
    {
        vec3 toLight = gPointLightPos[k] - position;
        float d = length(toLight);
        vec4 a = gPointLightAtten[k];
        float share = 1.0 / max(a.x + a.y * d + a.z * d * d, 0.0001);
        sum += gPointLightColor[k].rgb * share * max(dot(normal, toLight / max(d, 0.0001)), 0.0);
    }
    return sum;
}

void main()
{
    gl_Position = vec4(Position, 1.0) * gWorldViewProj;
    vec3 normal = normalize((vec4(Normal, 0.0) * gWorld).xyz);
    vec3 position = (vec4(Position, 1.0) * gWorld).xyz;
    float facing = max(dot(normal, -gDirLightFacing), 0.0);
    vec3 lit = facing * gDirLightColor.rgb + PointLights(position, normal);
    vec3 light = vec3(1.0 - gDiffuseAmbientRatio.x) + gDiffuseAmbientRatio.x * lit;
    // Vertex colours are A8R8G8B8 words: their bytes arrive blue first.
    vColor = vec4(Color0.bgr * light, Color0.a) * gMaterialColor;
    vTexCoord = TexCoord0;
}
#endif

#ifdef HAVE_PIXEL_SHADER
void main()
{
    gl_FragColor = texture2D(texDiffuse, vTexCoord) * vColor;
}
#endif

#else

float4x4 gWorldViewProj;
float4x4 gWorld;
float4 gMaterialColor;
float3 gDirLightFacing;
float4 gDirLightColor;
float3 gPointLightPos[4];
float4 gPointLightColor[4];
float4 gPointLightAtten[4];
float gDiffuseAmbientRatio;
sampler2D texDiffuse;

#ifdef SKINNED
// Three rows per bone, as the skin matrices are stored.
float4 gBones[150];
#endif

struct StructureVertex
{
    float3 Position : POSITION;
    float3 Normal : NORMAL;
    float4 Color0 : COLOR0;
    float2 TexCoord0 : TEXCOORD0;
#ifdef SKINNED
    float4 Bones : BLENDINDICES;
    float4 Weights : BLENDWEIGHT;
#endif
};

struct StructurePixel
{
    float4 Position : POSITION;
    float2 TexCoord0 : TEXCOORD0;
    float4 Color0 : COLOR0;
};

#ifdef SKINNED
// Bone bytes and weight bytes arrive as colours: byte 0 in z, byte 1 in y, byte 2 in x, byte 3 in w.
float3 SkinPoint(float4 p, float4 bones, float4 weights)
{
    float4 index = floor(bones.zyxw * 255.0 + 0.5) * 3.0;
    float4 weight = weights.zyxw;
    float3 sum = float3(0.0, 0.0, 0.0);
    for (int k = 0; k < 4; k++)
    {
        int b = (int)index[k];
        sum += float3(dot(gBones[b], p), dot(gBones[b + 1], p), dot(gBones[b + 2], p)) * weight[k];
    }
    return sum;
}
#endif

float3 PointLights(float3 position, float3 normal)
{
    float3 sum = float3(0.0, 0.0, 0.0);
    for (int k = 0; k < 4; k++)
    {
        float3 toLight = gPointLightPos[k] - position;
        float d = length(toLight);
        float4 a = gPointLightAtten[k];
        float share = 1.0 / max(a.x + a.y * d + a.z * d * d, 0.0001);
        sum += gPointLightColor[k].rgb * share * max(dot(normal, toLight / max(d, 0.0001)), 0.0);
    }
    return sum;
}

StructurePixel MainVS(StructureVertex input)
{
    StructurePixel output;
    float4 position = float4(input.Position, 1.0);
    float4 normal = float4(input.Normal, 0.0);
#ifdef SKINNED
    position = float4(SkinPoint(position, input.Bones, input.Weights), 1.0);
    normal = float4(SkinPoint(normal, input.Bones, input.Weights), 0.0);
#endif
    output.Position = mul(position, gWorldViewProj);
    float3 worldNormal = normalize(mul(normal, gWorld).xyz);
    float facing = max(dot(worldNormal, -gDirLightFacing), 0.0);
    float3 lit = facing * gDirLightColor.rgb + PointLights(mul(position, gWorld).xyz, worldNormal);
    float3 light = (1.0 - gDiffuseAmbientRatio) + gDiffuseAmbientRatio * lit;
    output.Color0 = float4(input.Color0.rgb * light, input.Color0.a) * gMaterialColor;
    output.TexCoord0 = input.TexCoord0;
    return output;
}

float4 MainPS(StructurePixel input) : COLOR
{
    return tex2D(texDiffuse, input.TexCoord0) * input.Color0;
}

#endif
