// Vertex formats: nine fixed vertex layouts, each described by a schema whose fields in order are
// the layout; sub-meshes, the sprite batcher and the back ends name them by id.
#pragma once

#include <cstdint>

struct DefMap;

constexpr int VERTEX_FORMAT_COUNT = 9;

enum VertexFormatId
{
    VERTEX_FORMAT_POS_COL_TEX = 0,
    VERTEX_FORMAT_SPRITE = 1,
    VERTEX_FORMAT_MULTITEXTURE_SPRITE = 2,
    VERTEX_FORMAT_COMPRESSED_SPRITE = 3,
    VERTEX_FORMAT_POS_NORM_COL_TEX = 4,
    VERTEX_FORMAT_POS_NORM_COL_TEX_BONE = 5,
    VERTEX_FORMAT_POS_COL = 6,
    VERTEX_FORMAT_POS_NORM_TEX = 7,
    VERTEX_FORMAT_POS = 8,
};

// Element types: the schema of each field tells the back ends what the field is.
struct DefVertPos { float x, y, z; };
struct DefVertPosXY { float x, y; };
struct DefVertShortPosXY { int16_t x, y; };
struct DefVertNorm { float x, y, z; };
struct DefVertCol { uint32_t argb; };        // bytes r, g, b, a on back ends that use RGBA colours
struct DefVertTex { float u, v; };
struct DefVertShortTex { int16_t u, v; };
struct DefVertBoneIndices { uint32_t boneIndices; };
struct DefVertBoneWeights { uint32_t boneWeights; };

extern DefMap* gpDefVertPosDefMap;
extern DefMap* gpDefVertPosXYDefMap;
extern DefMap* gpDefVertShortPosXYDefMap;
extern DefMap* gpDefVertNormDefMap;
extern DefMap* gpDefVertColDefMap;
extern DefMap* gpDefVertTexDefMap;
extern DefMap* gpDefVertShortTexDefMap;
extern DefMap* gpDefVertBoneIndicesDefMap;
extern DefMap* gpDefVertBoneWeightsDefMap;

struct DefVertexPosColTex { DefVertPos position; DefVertCol diffuse; DefVertTex tex0; };
struct DefVertexSprite { DefVertPosXY position; DefVertTex tex0; DefVertCol color0; DefVertCol color1; };
struct DefVertexMutlitextureSprite
{
    DefVertPosXY position;
    DefVertTex tex0;
    DefVertTex tex1;
    DefVertCol color0;
    DefVertCol color1;
};
struct DefVertexCompressedSprite
{
    DefVertShortPosXY position;
    DefVertShortTex tex0;
    DefVertCol color0;
    DefVertCol color1;
};
struct DefVertexPosNormColTex { DefVertPos position; DefVertNorm normal; DefVertCol diffuse; DefVertTex tex0; };
struct DefVertexPosNormColTexBone
{
    DefVertPos position;
    DefVertNorm normal;
    DefVertCol diffuse;
    DefVertTex tex0;
    DefVertBoneIndices boneIndices;
    DefVertBoneWeights boneWeights;
};
struct DefVertexPosCol { DefVertPos position; DefVertCol diffuse; };
struct DefVertexPosNormTex { DefVertPos position; DefVertNorm normal; DefVertTex tex0; };
struct DefVertexPos { DefVertPos position; };

extern DefMap* gpDefVertexPosColTexDefMap;
extern DefMap* gpDefVertexSpriteDefMap;
extern DefMap* gpDefVertexMutlitextureSpriteDefMap;
extern DefMap* gpDefVertexCompressedSpriteDefMap;
extern DefMap* gpDefVertexPosNormColTexDefMap;
extern DefMap* gpDefVertexPosNormColTexBoneDefMap;
extern DefMap* gpDefVertexPosColDefMap;
extern DefMap* gpDefVertexPosNormTexDefMap;
extern DefMap* gpDefVertexPosDefMap;

DefMap* VertexFormatGetDefMap(int vertexFormat);   // an unknown id is an assertion
int VertexFormatGetSize(int vertexFormat);         // bytes of one vertex
