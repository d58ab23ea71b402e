/*
 * Describes shader assets from the inside out: constants, the table that counts them, the imported
 * code for both back ends, one program, and the Shader root that holds two programs. Imported data
 * hangs off a program by pointer, while the constant table inside that data is embedded by value.
 * Each map is registered as static objects initialize.
 */
#include "ShaderSchema.h"

#include "AssetType.h"
#include "DefMap.h"
#include "MaterialSchema.h"
#include "core/EnumTable.h"

#include <cstddef>

// Ids 1 to 4 are vertex profiles and 5 to 12 pixel profiles. ShaderProfile repeats 4 and 12 as
// constants, so renumbering those rows means changing the enum too.
const EnumTableEntry gShaderProfileTable[] = {
    {0, ""}, {1, "vs_1_1"}, {2, "vs_2_0"}, {3, "vs_2_a"}, {4, "vs_3_0"}, {5, "ps_1_1"}, {6, "ps_1_2"},
    {7, "ps_1_3"}, {8, "ps_1_4"}, {9, "ps_2_0"}, {10, "ps_2_a"}, {11, "ps_2_b"}, {12, "ps_3_0"}, {0, nullptr},
};

// The tag is written by the attribute's name and left out of the layout hash.
static DefField sDefShaderConstantFields[] = {
    DEF_INT(DefShaderConstant, registerIndex, 0),
    DEF_INT(DefShaderConstant, registerCount, 0),
    DefField{.offset = DEF_OFFSET(DefShaderConstant, materialTag, int32_t), .fieldName = "materialTag", .typeName = "int",
             .itemInfo = {.pAttribTable = &gMaterialAttribTable},
             .flags = DEF_FLAG_ATTRIB_TAG | DEF_FLAG_NO_HASH, .fieldSize = 4},
};
static DefMap sDefShaderConstantDefMap = DefMapMake("DefShaderConstant", sizeof(DefShaderConstant),
                                                    sDefShaderConstantFields);
DefMap* gpDefShaderConstantDefMap = RegisterDefMapBeforeMain(&sDefShaderConstantDefMap);

static DefField sDefShaderConstantTableFields[] = {
    DEF_ARRAY(DefShaderConstantTable, pConstants, constantCount, "DefShaderConstant"),
};
static DefMap sDefShaderConstantTableDefMap = DefMapMake("DefShaderConstantTable", sizeof(DefShaderConstantTable),
                                                         sDefShaderConstantTableFields);
DefMap* gpDefShaderConstantTableDefMap = RegisterDefMapBeforeMain(&sDefShaderConstantTableDefMap);

static DefField sDefShaderImportDataFields[] = {
    DEF_ARRAY(DefShaderImportData, pCompiledShaderDx, compiledShaderDxSize, "uint8"),
    DEF_ARRAY(DefShaderImportData, pCompiledShaderOpenGL, compiledShaderOpenGLSize, "uint8"),
    DEF_STRUCT(DefShaderImportData, constantTableDx, DefShaderConstantTable, nullptr),
};
static DefMap sDefShaderImportDataDefMap = DefMapMake("DefShaderImportData", sizeof(DefShaderImportData),
                                                      sDefShaderImportDataFields);
DefMap* gpDefShaderImportDataDefMap = RegisterDefMapBeforeMain(&sDefShaderImportDataDefMap);

static DefField sDefShaderTypeFields[] = {
    DEF_ENUM(DefShaderType, profile, 0, gShaderProfileTable),
    DEF_STRING(DefShaderType, mainFunction, ""),
    DefFlags(DEF_SUBDEF(DefShaderType, pShaderImportData, "DefShaderImportData", nullptr), DEF_FLAG_NO_TEXT),
};
// Everything from shaderBuffer to the end of the struct is marked as run-time state. With 8-byte
// pointers that is 24 bytes from offset 24, covering the buffer handle and constantTable. A stored
// member added after shaderBuffer would fall into the range, so it has to go before it.
static DefMap sDefShaderTypeDefMap =
    DefMapRunTime(DefMapMake("DefShaderType", sizeof(DefShaderType), sDefShaderTypeFields),
                  offsetof(DefShaderType, shaderBuffer), sizeof(DefShaderType) - offsetof(DefShaderType, shaderBuffer));
DefMap* gpDefShaderTypeDefMap = RegisterDefMapBeforeMain(&sDefShaderTypeDefMap);

// No count member is named, since the array length is fixed at two by the struct.
static DefField sShaderFields[] = {
    DEF_FIXED_ARRAY(Shader, shaders, "DefShaderType"),
};
static DefMap sShaderDefMap = DefMapMake("Shader", sizeof(Shader), sShaderFields, 2, ASSET_TYPE_SHADER);
DefMap* gpShaderDefMap = RegisterDefMapBeforeMain(&sShaderDefMap);
