/*
 * Describes materials to the definition system as a tree: a Material holds passes, a pass holds
 * variations, and a variation holds a map of attributes. Which attributes exist, with their names,
 * value types and defaults, is set by gMaterialAttribTable, and enumerated ones take their names
 * from the tables above it. The attribute table and the DefMaps are registered by static
 * initialisers before main. Name tables enter the layout hash through the attributes that use
 * them, so editing a row affects packed materials too.
 */
#include "MaterialSchema.h"

#include "AssetType.h"
#include "DefMap.h"
#include "core/EnumTable.h"
#include "render/Color.h"

// The render-state values equal Direct3D 9's enumerations for the same states; the back ends rely on it.
static const EnumTableEntry sBlendTable[] = {
    {1, "Zero"}, {2, "One"}, {3, "SrcColor"}, {4, "InvSrcColor"}, {5, "SrcAlpha"}, {6, "InvSrcAlpha"},
    {7, "DestAlpha"}, {8, "InvDestAlpha"}, {9, "DestColor"}, {10, "InvDestColor"}, {11, "SrcAlphaSat"},
    {14, "BlendFactor"}, {15, "InvBlendFactor"}, {0, nullptr},
};

// Values start at 1, so the attribute default 0 matches none of these rows.
static const EnumTableEntry sCullTable[] = {
    {1, "None"}, {2, "Clockwise"}, {3, "Counter Clockwise"}, {0, nullptr},
};

// Shared by the depth, alpha and both stencil tests, so a change to a row reaches four attributes.
static const EnumTableEntry sCompareTable[] = {
    {1, "Never"}, {2, "Less"}, {3, "Equal"}, {4, "LessEqual"}, {5, "Greater"}, {6, "NotEqual"},
    {7, "GreaterEqual"}, {8, "Always"}, {0, nullptr},
};

// The Sat forms stop at the limits while the plain ones wrap around: with 8 stencil bits, 255
// stays 255 under IncrSat but becomes 0 under Incr, and 0 becomes 255 under Decr.
static const EnumTableEntry sStencilOpTable[] = {
    {1, "Keep"}, {2, "Zero"}, {3, "Replace"}, {4, "IncrSat"}, {5, "DecrSat"}, {6, "Invert"},
    {7, "Incr"}, {8, "Decr"}, {0, nullptr},
};

// Subtract is source minus destination and RevSubtract the opposite: with weighted inputs 0.75 and
// 0.25 they give 0.5 and -0.5. Min and Max ignore the blend factors.
static const EnumTableEntry sBlendOpTable[] = {
    {1, "Add"}, {2, "Subtract"}, {3, "RevSubtract"}, {4, "Min"}, {5, "Max"}, {0, nullptr},
};

static const EnumTableEntry sFillTable[] = {
    {1, "Point"}, {2, "WireFrame"}, {3, "Solid"}, {0, nullptr},
};

// For a coordinate of 1.25, Wrap samples at 0.25, Mirror at 0.75 and Clamp at 1.0; Border returns
// the border colour. MirrorOnce mirrors about 0 and then clamps, so -0.25 samples at 0.25.
static const EnumTableEntry sWrapTable[] = {
    {1, "Wrap"}, {2, "Mirror"}, {3, "Clamp"}, {4, "Border"}, {5, "MirrorOnce"}, {0, nullptr},
};

// The gap after 3 is deliberate: the number in the row counts, not its position. 0 is a real value
// here, so only the null name tells the end row from "None".
static const EnumTableEntry sFilterTable[] = {
    {0, "None"}, {1, "Point"}, {2, "Linear"}, {3, "Anisotropic"}, {6, "PyramidalQuad"}, {7, "GaussianQuad"},
    {0, nullptr},
};

// The renderer's layers, in this row order.
static const EnumTableEntry sRenderLayerTable[] = {
    {0, "Opaque"}, {1, "Transparent"}, {5, "Tool"}, {2, "Sprite"}, {3, "Editor"}, {4, "SkyBox"}, {6, "SkyBox2"},
    {0, nullptr},
};

// One block serves as the default of the point light, directional light and material colours;
// white leaves a colour unchanged when multiplied.
static const ColorRgba sColorWhite = {1.0f, 1.0f, 1.0f, 1.0f};

// The layout hash takes each attribute's tag, name, asset type, flags and name table, but not its
// value type: changing an attribute's type (an int becoming a float, a Vec3 a Vec4) leaves the
// Material hash as it was, and old packs would be read with the new type. Bump the Material
// version below by hand with such a change.
// Matrices and vectors have no default block: a value set without one is all zeros.
static AttribField sMaterialAttribFields[] = {
    ATTRIB_BOOL(MATERIAL_ATTRIB_Z_ENABLE, "ZEnable", false),
    ATTRIB_BOOL(MATERIAL_ATTRIB_Z_WRITE_ENABLE, "ZWriteEnable", false),
    ATTRIB_BOOL(MATERIAL_ATTRIB_ALPHA_TEST_ENABLE, "AlphaTestEnable", false),
    ATTRIB_ENUM(MATERIAL_ATTRIB_SRC_BLEND, "SrcBlend", 0, sBlendTable),
    ATTRIB_ENUM(MATERIAL_ATTRIB_DEST_BLEND, "DestBlend", 0, sBlendTable),
    ATTRIB_ENUM(MATERIAL_ATTRIB_CULL_MODE, "CullMode", 0, sCullTable),
    ATTRIB_ENUM(MATERIAL_ATTRIB_Z_FUNC, "ZFunc", 0, sCompareTable),
    ATTRIB_INT(MATERIAL_ATTRIB_ALPHA_REF, "AlphaRef", 0),
    ATTRIB_ENUM(MATERIAL_ATTRIB_ALPHA_FUNC, "AlphaFunc", 0, sCompareTable),
    ATTRIB_BOOL(MATERIAL_ATTRIB_ALPHA_BLEND_ENABLE, "AlphaBlendEnable", false),
    ATTRIB_BOOL(MATERIAL_ATTRIB_STENCIL_ENABLE, "StencilEnable", false),
    ATTRIB_ENUM(MATERIAL_ATTRIB_STENCIL_FAIL, "StencilFail", 0, sStencilOpTable),
    ATTRIB_ENUM(MATERIAL_ATTRIB_STENCIL_Z_FAIL, "StencilZFail", 0, sStencilOpTable),
    ATTRIB_ENUM(MATERIAL_ATTRIB_STENCIL_PASS, "StencilPass", 0, sStencilOpTable),
    ATTRIB_ENUM(MATERIAL_ATTRIB_STENCIL_FUNC, "StencilFunc", 0, sCompareTable),
    ATTRIB_INT(MATERIAL_ATTRIB_STENCIL_REF, "StencilRef", 0),
    ATTRIB_INT(MATERIAL_ATTRIB_STENCIL_MASK, "StencilMask", 0),
    ATTRIB_INT(MATERIAL_ATTRIB_STENCIL_WRITE_MASK, "StencilWriteMask", 0),
    ATTRIB_ENUM(MATERIAL_ATTRIB_CCW_STENCIL_FAIL, "CcwStencilFail", 0, sStencilOpTable),
    ATTRIB_ENUM(MATERIAL_ATTRIB_CCW_STENCIL_Z_FAIL, "CcwStencilZFail", 0, sStencilOpTable),
    ATTRIB_ENUM(MATERIAL_ATTRIB_CCW_STENCIL_PASS, "CcwStencilPass", 0, sStencilOpTable),
    ATTRIB_ENUM(MATERIAL_ATTRIB_CCW_STENCIL_FUNC, "CcwStencilFunc", 0, sCompareTable),
    ATTRIB_INT(MATERIAL_ATTRIB_COLOR_WRITE_ENABLE, "ColorWriteEnable", 0),
    ATTRIB_ENUM(MATERIAL_ATTRIB_BLEND_OP, "BlendOp", 0, sBlendOpTable),
    ATTRIB_FLOAT(MATERIAL_ATTRIB_DEPTH_BIAS, "DepthBias", 0.0f),
    ATTRIB_ENUM(MATERIAL_ATTRIB_FILL_MODE, "FillMode", 0, sFillTable),
    ATTRIB_FLOAT(MATERIAL_ATTRIB_TEX0_U_SCALE, "Tex0UScale", 1.0f),
    ATTRIB_FLOAT(MATERIAL_ATTRIB_TEX0_V_SCALE, "Tex0VScale", 1.0f),
    ATTRIB_ENUM(MATERIAL_ATTRIB_TEX0_U_WRAP_MODE, "Tex0UWrapMode", 0, sWrapTable),
    ATTRIB_ENUM(MATERIAL_ATTRIB_TEX0_V_WRAP_MODE, "Tex0VWrapMode", 0, sWrapTable),
    ATTRIB_ENUM(MATERIAL_ATTRIB_TEX0_MIN_FILTER, "Tex0MinFilter", 0, sFilterTable),
    ATTRIB_ENUM(MATERIAL_ATTRIB_TEX0_MAG_FILTER, "Tex0MagFilter", 0, sFilterTable),
    ATTRIB_ENUM(MATERIAL_ATTRIB_TEX0_MIP_FILTER, "Tex0MipFilter", 0, sFilterTable),
    ATTRIB_ENUM(MATERIAL_ATTRIB_TEX1_U_WRAP_MODE, "Tex1UWrapMode", 0, sWrapTable),
    ATTRIB_ENUM(MATERIAL_ATTRIB_TEX1_V_WRAP_MODE, "Tex1VWrapMode", 0, sWrapTable),
    ATTRIB_ENUM(MATERIAL_ATTRIB_TEX1_MIN_FILTER, "Tex1MinFilter", 0, sFilterTable),
    ATTRIB_ENUM(MATERIAL_ATTRIB_TEX1_MAG_FILTER, "Tex1MagFilter", 0, sFilterTable),
    ATTRIB_ENUM(MATERIAL_ATTRIB_TEX1_MIP_FILTER, "Tex1MipFilter", 0, sFilterTable),
    ATTRIB_BOOL(MATERIAL_ATTRIB_FOG_ENABLE, "FogEnable", false),
    ATTRIB_BOOL(MATERIAL_ATTRIB_SEPARATE_ALPHA_BLEND, "SeparateAlphaBlend", false),
    ATTRIB_ENUM(MATERIAL_ATTRIB_SRC_BLEND_ALPHA, "SrcBlendAlpha", 0, sBlendTable),
    ATTRIB_ENUM(MATERIAL_ATTRIB_DEST_BLEND_ALPHA, "DestBlendAlpha", 0, sBlendTable),
    ATTRIB_ENUM(MATERIAL_ATTRIB_BLEND_OP_ALPHA, "BlendOpAlpha", 0, sBlendOpTable),
    ATTRIB_ASSET(MATERIAL_ATTRIB_TEX_DIFFUSE, "texDiffuse", ASSET_TYPE_TEXTURE),
    ATTRIB_ASSET(MATERIAL_ATTRIB_TEX_DIFFUSE_CUBE_MAP, "texDiffuseCubeMap", ASSET_TYPE_TEXTURE),
    ATTRIB_ASSET(MATERIAL_ATTRIB_TEX_SPECULAR_CUBE_MAP, "texSpecularCubeMap", ASSET_TYPE_TEXTURE),
    ATTRIB_ASSET(MATERIAL_ATTRIB_TEX_DIFFUSE2, "texDiffuse2", ASSET_TYPE_TEXTURE),
    ATTRIB_ASSET(MATERIAL_ATTRIB_VERTEX_SHADER, "VertexShader", ASSET_TYPE_SHADER),
    ATTRIB_ASSET(MATERIAL_ATTRIB_PIXEL_SHADER, "PixelShader", ASSET_TYPE_SHADER),
    ATTRIB_DEF(MATERIAL_ATTRIB_G_WORLD, "gWorld", "Mat4", nullptr),
    ATTRIB_DEF(MATERIAL_ATTRIB_G_WORLD_VIEW, "gWorldView", "Mat4", nullptr),
    ATTRIB_DEF(MATERIAL_ATTRIB_G_WORLD_VIEW_PROJ, "gWorldViewProj", "Mat4", nullptr),
    ATTRIB_DEF(MATERIAL_ATTRIB_G_VIEW, "gView", "Mat4", nullptr),
    ATTRIB_DEF(MATERIAL_ATTRIB_G_VIEW_PROJ, "gViewProj", "Mat4", nullptr),
    ATTRIB_DEF(MATERIAL_ATTRIB_G_EYE_POSITION, "gEyePosition", "Vec3", nullptr),
    ATTRIB_DEF(MATERIAL_ATTRIB_G_POINT_LIGHT_POS, "gPointLightPos", "Vec3", nullptr),
    ATTRIB_DEF(MATERIAL_ATTRIB_G_POINT_LIGHT_COLOR, "gPointLightColor", "ColorRgba", &sColorWhite),
    ATTRIB_DEF(MATERIAL_ATTRIB_G_POINT_LIGHT_ATTEN, "gPointLightAtten", "Vec4", nullptr),
    ATTRIB_DEF(MATERIAL_ATTRIB_G_DIFFUXE_TEXTURE_MATRIX, "gDiffuxeTextureMatrix", "Mat3", nullptr),
    ATTRIB_DEF(MATERIAL_ATTRIB_G_BONES, "gBones", "Mat4", nullptr),
    ATTRIB_DEF(MATERIAL_ATTRIB_G_MATERIAL_COLOR, "gMaterialColor", "ColorRgba", &sColorWhite),
    ATTRIB_FLOAT(MATERIAL_ATTRIB_G_DIFFUSE_AMBIENT_RATIO, "gDiffuseAmbientRatio", 0.7f),
    ATTRIB_ENUM(MATERIAL_ATTRIB_RENDER_LAYER, "RenderLayer", 0, sRenderLayerTable),
    ATTRIB_BOOL(MATERIAL_ATTRIB_ENABLE, "Enable", true),
    ATTRIB_DEF(MATERIAL_ATTRIB_G_DIR_LIGHT_FACING, "gDirLightFacing", "Vec3", nullptr),
    ATTRIB_DEF(MATERIAL_ATTRIB_G_DIR_LIGHT_COLOR, "gDirLightColor", "ColorRgba", &sColorWhite),
    ATTRIB_FLOAT(MATERIAL_ATTRIB_G_TIMES, "gTimes", 0.0f),
};
// Defaults that are not zero or false are the two Tex0 scales (1.0, which leaves coordinates as
// they are), gDiffuseAmbientRatio (0.7), Enable (true) and the white colours. As an example of the
// version rule above, turning gTimes from a float into a Vec4 would require raising the Material
// version from 2 to 3.
AttribTable gMaterialAttribTable = AttribTableMake("Material", sMaterialAttribFields);
// Nothing reads this pointer; it exists so that its initialiser registers the table. Removing it
// as unused would remove the registration.
[[maybe_unused]] static AttribTable* sMaterialAttribTableRegistered = RegisterAttribTableBeforeMain(&gMaterialAttribTable);

// 0 is also the default of variationType, so a variation that names no type is a Base one.
static const EnumTableEntry sVariationTable[] = {
    {0, "Base"}, {1, "Transparent"}, {2, "Highlight"}, {3, "Skinned"}, {4, "Underwater"}, {0, nullptr},
};

// Two levels are flattened: this flag removes the paramMap level, and the one on materialParams
// below removes that level. Both are needed for an attribute such as ZEnable to stand directly
// beside variationType, and no attribute may take that name. LightParams sets no such flag, so a
// light's attributes stay nested.
static DefField sMaterialParamsFields[] = {
    DefFlags(DEF_ATTRIB_MAP(MaterialParams, paramMap, &gMaterialAttribTable), DEF_FLAG_INLINE),
};
static DefMap sMaterialParamsDefMap = DefMapMake("MaterialParams", sizeof(MaterialParams), sMaterialParamsFields);
DefMap* gpMaterialParamsDefMap = RegisterDefMapBeforeMain(&sMaterialParamsDefMap);

// The variation's attributes stand directly in its element.
static DefField sDefMaterialVariationFields[] = {
    DEF_ENUM(DefMaterialVariation, variationType, 0, sVariationTable),
    DefFlags(DEF_STRUCT(DefMaterialVariation, materialParams, MaterialParams, nullptr), DEF_FLAG_INLINE),
};
static DefMap sDefMaterialVariationDefMap = DefMapMake("DefMaterialVariation", sizeof(DefMaterialVariation),
                                                       sDefMaterialVariationFields);
DefMap* gpDefMaterialVariationDefMap = RegisterDefMapBeforeMain(&sDefMaterialVariationDefMap);

// A pass has no settings of its own; all its state lies in its variations.
static DefField sDefMaterialPassFields[] = {
    DEF_ARRAY(DefMaterialPass, pVariationArray, variationCount, "DefMaterialVariation"),
};
static DefMap sDefMaterialPassDefMap = DefMapMake("DefMaterialPass", sizeof(DefMaterialPass), sDefMaterialPassFields);
DefMap* gpDefMaterialPassDefMap = RegisterDefMapBeforeMain(&sDefMaterialPassDefMap);

static DefField sMaterialFields[] = {
    DEF_ARRAY(Material, pPassArray, passCount, "DefMaterialPass"),
};
// Version 2; bumped by hand when an attribute of gMaterialAttribTable changes its value type.
static DefMap sMaterialDefMap = DefMapMake("Material", sizeof(Material), sMaterialFields, 2, ASSET_TYPE_MATERIAL);
// The only map here with an asset type: passes and variations are reached through their Material.
DefMap* gpMaterialDefMap = RegisterDefMapBeforeMain(&sMaterialDefMap);
