/*
 * Builds a schema for each vertex element and each vertex layout, and looks the layouts up by
 * format id. The schemas are made and registered by initializers of global variables, before main
 * runs, and each leaves its address in a gp...DefMap pointer. Element schemas come first and the
 * vertex schemas are composed of them. A lookup goes from the id through a small table to one of
 * those pointers, and the vertex size is taken from the schema found there.
 */
#include "VertexFormat.h"

#include "core/XAssert.h"
#include "data/DefMap.h"

// A 32-bit word of four packed bytes, stored like an int.
#define VERTEX_WORD(Record, member) \
    DefScalarField(DEF_OFFSET(Record, member, uint32_t), #member, "int", DefValue{.i = 0}, 4)

// Makes three objects per type: for DefVertPos they are sDefVertPosFields, sDefVertPosDefMap and
// the global gpDefVertPosDefMap, whose name must match its extern in the header. The map uses the
// field array and the registration uses the map, so they must be defined in this order. The last
// line has no semicolon; the use supplies it.
#define VERTEX_SCHEMA(Type, ...)                                                      \
    static DefField s##Type##Fields[] = {__VA_ARGS__};                                \
    static DefMap s##Type##DefMap = DefMapMake(#Type, sizeof(Type), s##Type##Fields); \
    DefMap* gp##Type##DefMap = RegisterDefMapBeforeMain(&s##Type##DefMap)

VERTEX_SCHEMA(DefVertPos, DEF_FLOAT(DefVertPos, x, 0.0f), DEF_FLOAT(DefVertPos, y, 0.0f),
              DEF_FLOAT(DefVertPos, z, 0.0f));
VERTEX_SCHEMA(DefVertPosXY, DEF_FLOAT(DefVertPosXY, x, 0.0f), DEF_FLOAT(DefVertPosXY, y, 0.0f));
VERTEX_SCHEMA(DefVertShortPosXY, DEF_SHORT(DefVertShortPosXY, x, 0), DEF_SHORT(DefVertShortPosXY, y, 0));
// The default is (0, 1, 0), so a normal left at its defaults still has unit length.
VERTEX_SCHEMA(DefVertNorm, DEF_FLOAT(DefVertNorm, x, 0.0f), DEF_FLOAT(DefVertNorm, y, 1.0f),
              DEF_FLOAT(DefVertNorm, z, 0.0f));
VERTEX_SCHEMA(DefVertCol, VERTEX_WORD(DefVertCol, argb));
VERTEX_SCHEMA(DefVertTex, DEF_FLOAT(DefVertTex, u, 0.0f), DEF_FLOAT(DefVertTex, v, 0.0f));
VERTEX_SCHEMA(DefVertShortTex, DEF_SHORT(DefVertShortTex, u, 0), DEF_SHORT(DefVertShortTex, v, 0));
VERTEX_SCHEMA(DefVertBoneIndices, VERTEX_WORD(DefVertBoneIndices, boneIndices));
VERTEX_SCHEMA(DefVertBoneWeights, VERTEX_WORD(DefVertBoneWeights, boneWeights));

// Fields are listed in the order of the struct's members, because the schema's order is the
// layout; change both together. The size comes from sizeof: here 12 + 4 + 8 = 24 bytes.
VERTEX_SCHEMA(DefVertexPosColTex, DEF_STRUCT(DefVertexPosColTex, position, DefVertPos, nullptr),
              DEF_STRUCT(DefVertexPosColTex, diffuse, DefVertCol, nullptr),
              DEF_STRUCT(DefVertexPosColTex, tex0, DefVertTex, nullptr));
VERTEX_SCHEMA(DefVertexSprite, DEF_STRUCT(DefVertexSprite, position, DefVertPosXY, nullptr),
              DEF_STRUCT(DefVertexSprite, tex0, DefVertTex, nullptr),
              DEF_STRUCT(DefVertexSprite, color0, DefVertCol, nullptr),
              DEF_STRUCT(DefVertexSprite, color1, DefVertCol, nullptr));
VERTEX_SCHEMA(DefVertexMutlitextureSprite, DEF_STRUCT(DefVertexMutlitextureSprite, position, DefVertPosXY, nullptr),
              DEF_STRUCT(DefVertexMutlitextureSprite, tex0, DefVertTex, nullptr),
              DEF_STRUCT(DefVertexMutlitextureSprite, tex1, DefVertTex, nullptr),
              DEF_STRUCT(DefVertexMutlitextureSprite, color0, DefVertCol, nullptr),
              DEF_STRUCT(DefVertexMutlitextureSprite, color1, DefVertCol, nullptr));
// Shorts for position and texture coordinates bring a vertex to 4 + 4 + 4 + 4 = 16 bytes, against
// 24 for DefVertexSprite.
VERTEX_SCHEMA(DefVertexCompressedSprite, DEF_STRUCT(DefVertexCompressedSprite, position, DefVertShortPosXY, nullptr),
              DEF_STRUCT(DefVertexCompressedSprite, tex0, DefVertShortTex, nullptr),
              DEF_STRUCT(DefVertexCompressedSprite, color0, DefVertCol, nullptr),
              DEF_STRUCT(DefVertexCompressedSprite, color1, DefVertCol, nullptr));
VERTEX_SCHEMA(DefVertexPosNormColTex, DEF_STRUCT(DefVertexPosNormColTex, position, DefVertPos, nullptr),
              DEF_STRUCT(DefVertexPosNormColTex, normal, DefVertNorm, nullptr),
              DEF_STRUCT(DefVertexPosNormColTex, diffuse, DefVertCol, nullptr),
              DEF_STRUCT(DefVertexPosNormColTex, tex0, DefVertTex, nullptr));
VERTEX_SCHEMA(DefVertexPosNormColTexBone, DEF_STRUCT(DefVertexPosNormColTexBone, position, DefVertPos, nullptr),
              DEF_STRUCT(DefVertexPosNormColTexBone, normal, DefVertNorm, nullptr),
              DEF_STRUCT(DefVertexPosNormColTexBone, diffuse, DefVertCol, nullptr),
              DEF_STRUCT(DefVertexPosNormColTexBone, tex0, DefVertTex, nullptr),
              DEF_STRUCT(DefVertexPosNormColTexBone, boneIndices, DefVertBoneIndices, nullptr),
              DEF_STRUCT(DefVertexPosNormColTexBone, boneWeights, DefVertBoneWeights, nullptr));
VERTEX_SCHEMA(DefVertexPosCol, DEF_STRUCT(DefVertexPosCol, position, DefVertPos, nullptr),
              DEF_STRUCT(DefVertexPosCol, diffuse, DefVertCol, nullptr));
VERTEX_SCHEMA(DefVertexPosNormTex, DEF_STRUCT(DefVertexPosNormTex, position, DefVertPos, nullptr),
              DEF_STRUCT(DefVertexPosNormTex, normal, DefVertNorm, nullptr),
              DEF_STRUCT(DefVertexPosNormTex, tex0, DefVertTex, nullptr));
VERTEX_SCHEMA(DefVertexPos, DEF_STRUCT(DefVertexPos, position, DefVertPos, nullptr));

// Pairs a format id with its schema. A row's position is not its id: POS_NORM_TEX, id 7, stands
// ahead of POS_COL, id 6, so the table has to be searched by mId and not indexed.
struct VertexFormatEntry
{
    int mId;
    // Address of the global pointer, followed at lookup time, so the table keeps no copy of the
    // pointer's value.
    DefMap** mppDefMap;
};

// Searched in this order.
static const VertexFormatEntry kVertexFormats[VERTEX_FORMAT_COUNT] = {
    {VERTEX_FORMAT_POS_COL_TEX, &gpDefVertexPosColTexDefMap},
    {VERTEX_FORMAT_SPRITE, &gpDefVertexSpriteDefMap},
    {VERTEX_FORMAT_MULTITEXTURE_SPRITE, &gpDefVertexMutlitextureSpriteDefMap},
    {VERTEX_FORMAT_COMPRESSED_SPRITE, &gpDefVertexCompressedSpriteDefMap},
    {VERTEX_FORMAT_POS_NORM_COL_TEX, &gpDefVertexPosNormColTexDefMap},
    {VERTEX_FORMAT_POS_NORM_COL_TEX_BONE, &gpDefVertexPosNormColTexBoneDefMap},
    {VERTEX_FORMAT_POS_NORM_TEX, &gpDefVertexPosNormTexDefMap},
    {VERTEX_FORMAT_POS_COL, &gpDefVertexPosColDefMap},
    {VERTEX_FORMAT_POS, &gpDefVertexPosDefMap},
};

// Linear search over the nine rows. A new format needs its id in the enum, a schema above, a row
// in the table and a larger VERTEX_FORMAT_COUNT.
DefMap* VertexFormatGetDefMap(int vertexFormat)
{
    for (const VertexFormatEntry& entry : kVertexFormats)
    {
        if (entry.mId == vertexFormat)
            return *entry.mppDefMap;
    }
    // Reached when no row has the id; null is returned if execution goes on past the assertion.
    XASSERTFAIL("");
    return nullptr;
}

// The id must be one of the table's, since the lookup result is passed on as it is.
int VertexFormatGetSize(int vertexFormat)
{
    return DefinitionGetSize(VertexFormatGetDefMap(vertexFormat));
}
