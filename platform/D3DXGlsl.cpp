/*
 * Rewrites the interface of a SPIR-V module to Direct3D 9's registers and semantics, then has
 * SPIRV-Cross print it as GLSL. All steps share one Cross, which holds the compiler handles and
 * the message string, and they change the module through names and decorations. Those changes must
 * come before the translation, because the text is printed from them; the position output is the
 * exception and is patched in the finished text. Along the way the steps fill the output's
 * constants, samplers and attributes. The first failing step adds a message and stops the rest,
 * which can leave the output partly filled.
 */
#include "D3DXGlsl.h"

#include <spirv_cross_c.h>

#include <algorithm>
#include <cctype>
#include <set>

namespace
{

// A usage of Direct3D's vertex declarations and, for values passed between the stages, the GLSL
// locations its indices take (count 0: it does not pass between the stages).
struct Semantic
{
    const char* mName;
    int mUsage;
    int mVaryingBase;
    int mVaryingCount;
};

// The location ranges must not overlap, as both stages draw on them: TEXCOORD0 to 9 take 0 to 9,
// COLOR0 and 1 take 10 and 11, and NORMAL, TANGENT, BINORMAL and FOG take 12 to 15.
constexpr Semantic kSemantics[] = {
    {"POSITION", 0, 0, 0},   {"BLENDWEIGHT", 1, 0, 0}, {"BLENDINDICES", 2, 0, 0}, {"NORMAL", 3, 12, 1},
    {"PSIZE", 4, 0, 0},      {"TEXCOORD", 5, 0, 10},   {"TANGENT", 6, 13, 1},     {"BINORMAL", 7, 14, 1},
    {"TESSFACTOR", 8, 0, 0}, {"POSITIONT", 9, 0, 0},   {"COLOR", 10, 10, 2},      {"FOG", 11, 15, 1},
    {"DEPTH", 12, 0, 0},     {"SAMPLE", 13, 0, 0},
};

constexpr int kColorTargets = 4;
constexpr int kRegisterBytes = 16;
const char* const kPositionName = "dx_Position";

struct ParsedSemantic
{
    const Semantic* mpSemantic;        // null when unknown
    std::string mName;                 // upper case, without the index
    int mIndex;
};

// Splits the trailing digits from the name, so "TexCoord3" gives TEXCOORD and 3, and "COLOR" gives
// index 0. Null text is read as an empty name, which matches no usage.
ParsedSemantic sParseSemantic(const char* text)
{
    std::string name = text != nullptr ? text : "";
    size_t digits = name.size();
    while (digits > 0 && isdigit((unsigned char)name[digits - 1]))
        digits--;
    // At most two digits are converted, which keeps std::stoi within range; a longer run gives
    // index 0.
    int index = digits < name.size() && name.size() - digits <= 2 ? std::stoi(name.substr(digits)) : 0;
    name.resize(digits);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return (char)toupper(c); });
    const Semantic* pFound = nullptr;
    for (const Semantic& semantic : kSemantics)
        if (name == semantic.mName)
            pFound = &semantic;
    // The upper-case name is returned even when no usage matches, because the pixel output step
    // accepts SV_TARGET, which the table does not hold.
    return ParsedSemantic{pFound, name, index};
}

// One SPIRV-Cross compilation: the resources of the whole module and the ids the entry point uses.
struct Cross
{
    spvc_context mContext = nullptr;
    spvc_compiler mCompiler = nullptr;
    spvc_resources mResources = nullptr;
    std::set<spvc_variable_id> mActive;
    bool mVertexStage = false;
    std::string* mpMessages = nullptr;

    // The context owns the compiler, the resource lists and the strings SPIRV-Cross hands out, so
    // this one call frees them all. Whatever must outlive the Cross has to be copied first.
    ~Cross() { spvc_context_destroy(mContext); }

    // Returns false so that a check can report and give up in a single return statement.
    bool Fail(const std::string& message)
    {
        *mpMessages += "error: " + message + "\n";
        return false;
    }

    std::vector<spvc_reflected_resource> List(spvc_resource_type type) const
    {
        const spvc_reflected_resource* pList = nullptr;
        size_t count = 0;
        spvc_resources_get_resource_list_for_type(mResources, type, &pList, &count);
        std::vector<spvc_reflected_resource> list;
        for (size_t i = 0; i < count; i++)
            list.push_back(pList[i]);
        return list;
    }

    bool IsActive(spvc_variable_id id) const { return mActive.count(id) != 0; }
    spvc_type Type(spvc_type_id id) const { return spvc_compiler_get_type_handle(mCompiler, id); }
    const char* Semantic(spvc_variable_id id) const
    {
        return spvc_compiler_get_decoration_string(mCompiler, id, SpvDecorationUserSemantic);
    }
};

void sCollectMessage(void* pUserData, const char* error)
{
    *(std::string*)pUserData += std::string("error: ") + error + "\n";
}

// Loads the module and fills both views of it: mResources lists what is declared, mActive the ids
// the entry point really uses. Register assignment works from the first, so an unread constant or
// sampler still holds its place; the constant table is cut down by use.
bool sOpen(Cross* x, const std::vector<uint32_t>& spirv)
{
    spvc_context_create(&x->mContext);
    // The callback is set before parsing so that a module SPIRV-Cross rejects leaves its reason in
    // the messages; the failure return below adds none of its own.
    spvc_context_set_error_callback(x->mContext, sCollectMessage, x->mpMessages);
    spvc_parsed_ir ir = nullptr;
    if (spvc_context_parse_spirv(x->mContext, spirv.data(), spirv.size(), &ir) != SPVC_SUCCESS ||
        spvc_context_create_compiler(x->mContext, SPVC_BACKEND_GLSL, ir, SPVC_CAPTURE_MODE_TAKE_OWNERSHIP,
                                     &x->mCompiler) != SPVC_SUCCESS ||
        spvc_compiler_create_shader_resources(x->mCompiler, &x->mResources) != SPVC_SUCCESS)
        return false;
    spvc_set active = nullptr;
    spvc_resources activeResources = nullptr;
    spvc_compiler_get_active_interface_variables(x->mCompiler, &active);
    spvc_compiler_create_shader_resources_for_active_variables(x->mCompiler, &activeResources, active);
    // The ids of the different resource kinds go into one set, since an id is unique within a
    // SPIR-V module and IsActive needs no kind.
    for (int type = SPVC_RESOURCE_TYPE_UNIFORM_BUFFER; type < SPVC_RESOURCE_TYPE_ACCELERATION_STRUCTURE; type++)
    {
        const spvc_reflected_resource* pList = nullptr;
        size_t count = 0;
        spvc_resources_get_resource_list_for_type(activeResources, (spvc_resource_type)type, &pList, &count);
        for (size_t i = 0; i < count; i++)
            x->mActive.insert(pList[i].id);
    }
    return true;
}

// Gives the indices of the block members the shader reads. Several ranges may name the same
// member, and the set folds them into one.
std::set<unsigned> sActiveMembers(Cross* x, spvc_variable_id block)
{
    const spvc_buffer_range* pRanges = nullptr;
    size_t count = 0;
    spvc_compiler_get_active_buffer_ranges(x->mCompiler, block, &pRanges, &count);
    std::set<unsigned> members;
    for (size_t i = 0; i < count; i++)
        members.insert(pRanges[i].index);
    return members;
}

// The base type of a vector, matrix or array is that of its scalar, so float4x4 passes as FP32 and
// int4 fails as INT32. The caller checks a member before asking whether it is read, so an unused
// int global fails too.
bool sCheckConstantType(Cross* x, spvc_type memberType, const char* name)
{
    switch (spvc_type_get_basetype(memberType))
    {
    case SPVC_BASETYPE_FP32:
        return true;
    case SPVC_BASETYPE_BOOLEAN:
    case SPVC_BASETYPE_INT32:
    case SPVC_BASETYPE_UINT32:
        return x->Fail(std::string("'") + name + "' is an int or bool constant: only float constants and samplers "
                                                 "are supported");
    default:
        return x->Fail(std::string("'") + name + "': only float constants and samplers are supported");
    }
}

// Each constant starts a register of its own, after the ones before it; glslang's offset carries
// a register(cN), which is kept when it lies further on.
bool sLayoutConstants(Cross* x, D3DXGlslShader* pOut)
{
    std::vector<spvc_reflected_resource> blocks = x->List(SPVC_RESOURCE_TYPE_UNIFORM_BUFFER);
    // A shader without uniforms has no block to lay out, which is a success with no constants.
    if (blocks.empty())
        return true;
    // glslang gathers loose globals in a block named $Global; another name or a second block means
    // the source declares a cbuffer.
    if (blocks.size() > 1 || std::string(blocks[0].name) != "$Global")
        return x->Fail("constant buffers are not supported: declare constants as globals");
    spvc_type block = x->Type(blocks[0].base_type_id);
    std::set<unsigned> active = sActiveMembers(x, blocks[0].id);
    int limit = x->mVertexStage ? D3DXGLSL_VERTEX_FLOAT_REGISTERS : D3DXGLSL_PIXEL_FLOAT_REGISTERS;
    int cursor = 0;
    for (unsigned k = 0; k < spvc_type_get_num_member_types(block); k++)
    {
        const char* name = spvc_compiler_get_member_name(x->mCompiler, blocks[0].base_type_id, k);
        if (!sCheckConstantType(x, x->Type(spvc_type_get_member_type(block, k)), name))
            return false;
        unsigned offset = 0;
        size_t size = 0;
        spvc_compiler_type_struct_member_offset(x->mCompiler, block, k, &offset);
        spvc_compiler_get_declared_struct_member_size(x->mCompiler, block, k, &size);
        // Integer division finds the register an offset falls in. For "float a; float b;" b may be
        // packed at byte 4, which is register 0, but the cursor is already 1 and b moves to c1.
        // With register(c5) the offset is 80 and wins over a smaller cursor.
        int registerIndex = std::max(cursor, (int)offset / kRegisterBytes);
        // Rounds up to whole registers: a float of 4 bytes takes 1, a block of 64 bytes takes 4.
        int registerCount = (int)((size + kRegisterBytes - 1) / kRegisterBytes);
        if (registerIndex + registerCount > limit)
            return x->Fail(std::string("'") + name + "' needs registers beyond c" + std::to_string(limit - 1));
        // The new offset goes back into the module, so the GLSL reads the constant at the register
        // the table reports; c5 becomes byte 80.
        spvc_compiler_set_member_decoration(x->mCompiler, blocks[0].base_type_id, k, SpvDecorationOffset,
                                            registerIndex * kRegisterBytes);
        // An unread constant is left out of the table, but the cursor below still moves past it,
        // so later constants keep the same registers either way.
        if (active.count(k) != 0)
            pOut->constants.push_back({name, D3DXRS_FLOAT4, registerIndex, registerCount});
        cursor = registerIndex + registerCount;
    }
    bool vertex = x->mVertexStage;
    // Names and bindings differ by stage because the two blocks hold different members and must
    // not meet under one name or binding point.
    spvc_compiler_set_name(x->mCompiler, blocks[0].base_type_id, vertex ? "dx_VertexConstants" : "dx_PixelConstants");
    spvc_compiler_set_name(x->mCompiler, blocks[0].id, vertex ? "dx_vc" : "dx_pc");
    spvc_compiler_set_decoration(x->mCompiler, blocks[0].id, SpvDecorationBinding,
                                 vertex ? D3DXGLSL_VERTEX_CONSTANTS_BINDING : D3DXGLSL_PIXEL_CONSTANTS_BINDING);
    return true;
}

// Picks the byte code's sampler type from the image dimension. Arrays are refused first, as a
// sampler here stands for exactly one register.
bool sSamplerType(Cross* x, const spvc_reflected_resource& sampler, int* pType)
{
    spvc_type type = x->Type(sampler.type_id);
    if (spvc_type_get_num_array_dimensions(type) != 0)
        return x->Fail(std::string("'") + sampler.name + "': sampler arrays are not supported");
    switch (spvc_type_get_image_dimension(type))
    {
    case SpvDim2D:
        *pType = D3DBYTECODE_SAMPLER_2D;
        return true;
    case SpvDimCube:
        *pType = D3DBYTECODE_SAMPLER_CUBE;
        return true;
    case SpvDim3D:
        *pType = D3DBYTECODE_SAMPLER_VOLUME;
        return true;
    default:
        return x->Fail(std::string("'") + sampler.name + "': only 2-D, cube and volume samplers are supported");
    }
}

// A register(sN) keeps its register; the rest take the lowest free ones in declaration order.
bool sSamplerRegisters(Cross* x, const std::vector<spvc_reflected_resource>& samplers, std::vector<int>* pRegisters)
{
    bool taken[D3DBYTECODE_MAX_SAMPLERS] = {};
    pRegisters->assign(samplers.size(), -1);
    for (size_t i = 0; i < samplers.size(); i++)
    {
        // Explicit registers arrive shifted by 16, so a binding of 18 is register(s2), while one
        // below 16 was not asked for in the source and waits for the second pass.
        int binding = (int)spvc_compiler_get_decoration(x->mCompiler, samplers[i].id, SpvDecorationBinding);
        if (binding < D3DBYTECODE_MAX_SAMPLERS)
            continue;
        int reg = binding - D3DBYTECODE_MAX_SAMPLERS;
        if (reg >= D3DBYTECODE_MAX_SAMPLERS || taken[reg])
            return x->Fail(std::string("'") + samplers[i].name + "': sampler register s" + std::to_string(reg) +
                           " is taken or beyond s15");
        taken[reg] = true;
        (*pRegisters)[i] = reg;
    }
    // The free registers are handed out only after the explicit ones are marked. If the second of
    // two samplers asks for s0, the first gets s1 whatever the order of declaration.
    for (size_t i = 0; i < samplers.size(); i++)
    {
        int reg = 0;
        // The search does not move for a sampler that has its register already. For the others it
        // stops at the first free one, or at 16 when there is none.
        while ((*pRegisters)[i] < 0 && reg < D3DBYTECODE_MAX_SAMPLERS && taken[reg])
            reg++;
        if ((*pRegisters)[i] >= 0)
            continue;
        if (reg == D3DBYTECODE_MAX_SAMPLERS)
            return x->Fail("more than 16 samplers");
        taken[reg] = true;
        (*pRegisters)[i] = reg;
    }
    return true;
}

// Samplers are named by register; the device gives each the texture unit of its register.
bool sBindSamplers(Cross* x, D3DXGlslShader* pOut)
{
    if (!x->List(SPVC_RESOURCE_TYPE_SEPARATE_IMAGE).empty() || !x->List(SPVC_RESOURCE_TYPE_SEPARATE_SAMPLERS).empty())
        return x->Fail("Texture and SamplerState objects are not supported: use sampler2D, samplerCUBE or sampler3D");
    std::vector<spvc_reflected_resource> samplers = x->List(SPVC_RESOURCE_TYPE_SAMPLED_IMAGE);
    std::vector<int> registers;
    if (!sSamplerRegisters(x, samplers, &registers))
        return false;
    for (size_t i = 0; i < samplers.size(); i++)
    {
        int type = 0;
        if (!sSamplerType(x, samplers[i], &type))
            return false;
        // The table reports the HLSL name, while the GLSL variable is renamed after its register
        // below.
        std::string name = samplers[i].name;
        // The binding still holds the shifted number, and left in place it would be printed into
        // the GLSL as a texture unit.
        spvc_compiler_unset_decoration(x->mCompiler, samplers[i].id, SpvDecorationBinding);
        spvc_compiler_set_name(x->mCompiler, samplers[i].id, D3DByteCodeSamplerName(registers[i]).c_str());
        // A sampler the entry point does not use keeps its register and new name but is not
        // reported to the device or the table.
        if (!x->IsActive(samplers[i].id))
            continue;
        pOut->code.samplers.push_back({(uint8_t)registers[i], (uint8_t)type});
        pOut->constants.push_back({name, D3DXRS_SAMPLER, registers[i], 1});
    }
    return true;
}

// Gives the inputs locations 0, 1, 2 and so on in the order SPIRV-Cross lists them, and records
// which usage and index each location stands for. Unread inputs take a location as well.
bool sMapVertexInputs(Cross* x, D3DXGlslShader* pOut)
{
    std::set<int> seen;
    for (const spvc_reflected_resource& input : x->List(SPVC_RESOURCE_TYPE_STAGE_INPUT))
    {
        ParsedSemantic semantic = sParseSemantic(x->Semantic(input.id));
        if (semantic.mpSemantic == nullptr || semantic.mIndex > D3DBYTECODE_MAX_USAGE_INDEX)
            return x->Fail(std::string("'") + input.name + "': vertex input semantic '" + semantic.mName +
                           "' is not a declaration usage");
        int usage = semantic.mpSemantic->mUsage;
        // Usage and index are packed into one key, TEXCOORD3 being 5 * 16 + 3 = 83, and a failed
        // insert means the pair was seen before.
        if (!seen.insert(usage * 16 + semantic.mIndex).second || pOut->code.attributes.size() == D3DBYTECODE_MAX_ATTRIBUTES)
            return x->Fail(std::string("'") + input.name + "': repeated semantic or more than 16 vertex inputs");
        uint8_t location = (uint8_t)pOut->code.attributes.size();
        spvc_compiler_set_decoration(x->mCompiler, input.id, SpvDecorationLocation, location);
        pOut->code.attributes.push_back({(uint8_t)usage, (uint8_t)semantic.mIndex, location});
    }
    return true;
}

// Vertex outputs and pixel inputs meet at the location of their semantic.
bool sVaryingLocation(Cross* x, const spvc_reflected_resource& varying, const ParsedSemantic& semantic)
{
    const Semantic* p = semantic.mpSemantic;
    // A count of 0 refuses the usage for every index. COLOR1 passes and lands at 10 + 1 = 11,
    // while COLOR2 is refused because its index reaches the count of 2.
    if (p == nullptr || semantic.mIndex >= p->mVaryingCount)
        return x->Fail(std::string("'") + varying.name + "': semantic '" + semantic.mName + std::to_string(semantic.mIndex) +
                       "' cannot pass between the stages");
    spvc_compiler_set_decoration(x->mCompiler, varying.id, SpvDecorationLocation, p->mVaryingBase + semantic.mIndex);
    return true;
}

bool sMapVertexOutputs(Cross* x, bool* pWritesPosition)
{
    for (const spvc_reflected_resource& output : x->List(SPVC_RESOURCE_TYPE_STAGE_OUTPUT))
    {
        ParsedSemantic semantic = sParseSemantic(x->Semantic(output.id));
        // POSITION0 gets a known name in place of a location, so that sUsePositionOutput can find
        // its declaration in the text. POSITION1 goes on to the varying check and fails there.
        if (semantic.mName == "POSITION" && semantic.mIndex == 0)
        {
            spvc_type type = x->Type(output.type_id);
            // The variable is later replaced by gl_Position, a vec4, and its declaration is
            // searched for as "out vec4", so no other shape would do.
            if (spvc_type_get_vector_size(type) != 4 || spvc_type_get_columns(type) != 1)
                return x->Fail(std::string("'") + output.name + "': POSITION must be a float4");
            spvc_compiler_set_name(x->mCompiler, output.id, kPositionName);
            *pWritesPosition = true;
        }
        else if (!sVaryingLocation(x, output, semantic))
            return false;
    }
    return true;
}

bool sMapPixelInputs(Cross* x)
{
    for (const spvc_reflected_resource& input : x->List(SPVC_RESOURCE_TYPE_STAGE_INPUT))
    {
        ParsedSemantic semantic = sParseSemantic(x->Semantic(input.id));
        // A POSITION input that is declared but not read is let through without a location, as
        // when the pixel shader takes the vertex shader's output struct.
        if (semantic.mName == "POSITION" && x->IsActive(input.id))
            return x->Fail(std::string("'") + input.name + "': a pixel shader cannot read POSITION");
        if (semantic.mName != "POSITION" && !sVaryingLocation(x, input, semantic))
            return false;
    }
    return true;
}

bool sMapColorOutputs(Cross* x)
{
    for (const spvc_reflected_resource& output : x->List(SPVC_RESOURCE_TYPE_STAGE_OUTPUT))
    {
        ParsedSemantic semantic = sParseSemantic(x->Semantic(output.id));
        // The index is the colour target itself, so COLOR2 goes to location 2; the varying
        // locations of COLOR, from 10 on, do not apply to pixel outputs.
        if ((semantic.mName != "COLOR" && semantic.mName != "SV_TARGET") || semantic.mIndex >= kColorTargets)
            return x->Fail(std::string("'") + output.name + "': a pixel shader writes only COLOR0 to COLOR3");
        spvc_compiler_set_decoration(x->mCompiler, output.id, SpvDecorationLocation, semantic.mIndex);
    }
    return true;
}

// The POSITION output becomes GL's own position; the device adds Direct3D's rules to it.
bool sUsePositionOutput(Cross* x, std::string* pGlsl, bool writesPosition)
{
    std::string declaration = std::string("out vec4 ") + kPositionName + ";";
    size_t at = pGlsl->find(declaration);
    if (at == std::string::npos)
    {
        // An SV_Position output is GL's position already.
        if (!writesPosition && pGlsl->find("gl_Position") != std::string::npos)
            return true;
        return x->Fail("the vertex shader writes no POSITION");
    }
    // The whole line up to the declaration is replaced, because a layout qualifier may stand
    // before "out". On the first line rfind gives npos, and adding 1 wraps it to 0.
    size_t lineStart = pGlsl->rfind('\n', at) + 1;
    // The macro turns the later uses of the name in the shader's body into gl_Position without a
    // search for them.
    pGlsl->replace(lineStart, at + declaration.size() - lineStart, std::string("#define ") + kPositionName + " gl_Position");
    return true;
}

bool sTranslate(Cross* x, std::string* pGlsl)
{
    spvc_compiler_options options = nullptr;
    spvc_compiler_create_compiler_options(x->mCompiler, &options);
    // Desktop GLSL 4.50 has the location, binding and offset qualifiers through which the
    // decorations set earlier reach the text.
    spvc_compiler_options_set_uint(options, SPVC_COMPILER_OPTION_GLSL_VERSION, 450);
    spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_ES, SPVC_FALSE);
    spvc_compiler_install_compiler_options(x->mCompiler, options);
    // The text belongs to the SPIRV-Cross context and is copied into the caller's string, which
    // outlives it.
    const char* source = nullptr;
    if (spvc_compiler_compile(x->mCompiler, &source) != SPVC_SUCCESS)
        return false;
    *pGlsl = source;
    return true;
}

} // namespace

bool D3DXSpirvToGlsl(const std::vector<uint32_t>& spirv, bool vertexStage, D3DXGlslShader* pOut,
                     std::string* pMessages)
{
    Cross x;
    x.mVertexStage = vertexStage;
    x.mpMessages = pMessages;
    *pOut = D3DXGlslShader{};
    pOut->code.stage = vertexStage ? D3DBYTECODE_VERTEX : D3DBYTECODE_PIXEL;
    // Constants are laid out before samplers because both append to the same table, which promises
    // float constants first.
    if (!sOpen(&x, spirv) || !sLayoutConstants(&x, pOut) || !sBindSamplers(&x, pOut))
        return false;
    bool writesPosition = false;
    bool mapped = vertexStage ? sMapVertexInputs(&x, pOut) && sMapVertexOutputs(&x, &writesPosition)
                              : sMapPixelInputs(&x) && sMapColorOutputs(&x);
    // The position patch edits printed GLSL, so it runs last and for vertex shaders alone.
    return mapped && sTranslate(&x, &pOut->code.glsl) &&
           (!vertexStage || sUsePositionOutput(&x, &pOut->code.glsl, writesPosition));
}
