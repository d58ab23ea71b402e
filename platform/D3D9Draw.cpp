/*
 * Turns Direct3D 9 shader, constant, texture, vertex-input and draw calls into OpenGL ones. Byte
 * code becomes a GL shader object at creation, while the setters for shaders, constants,
 * declaration, stream and indices leave their values in the device for later. Both draw calls go
 * through PrepareDraw, which checks that state, finds or links the program of the current shader
 * pair, sends changed constants and sets up the vertex attributes. Textures are the exception and
 * are bound to their unit at once. A draw needs an open scene, both shaders, a declaration and a
 * stream.
 */
#include "D3D9Local.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// ---- shaders

// Direct3D's rasterisation on GL's: pixel centres half a pixel further on, the image upside down
// so that row 0 lands at GL's y = 0, and clip depth 0..w stretched to GL's -w..w. The terms are
// 1 / width and 1 / height of the viewport.
static const char kVertexEpilogue[] = R"(
layout(std140, binding = 2) uniform dx_Raster
{
    vec4 dx_PixelCentre;
};

void main()
{
    dx_main();
    vec4 p = gl_Position;
    gl_Position = vec4(p.x + dx_PixelCentre.x * p.w, dx_PixelCentre.y * p.w - p.y, 2.0 * p.z - p.w, p.w);
}
)";

// Renames the shader's own main to dx_main and appends an epilogue whose new main calls it and
// then corrects gl_Position. With w = 2, a depth of 0 becomes -2, 1 becomes 0 and 2 stays 2. The
// epilogue's block binding has to stay equal to D3D9_RASTER_BINDING.
static bool sWrapVertexMain(std::string* pGlsl)
{
    const std::string entry = "void main()";
    size_t at = pGlsl->find(entry);
    // Exactly one entry point is accepted: with none there is nothing to wrap, and a second would
    // clash with the main that the epilogue adds.
    if (at == std::string::npos || pGlsl->find(entry, at + 1) != std::string::npos)
        return false;
    pGlsl->replace(at, entry.size(), "void dx_main()");
    *pGlsl += kVertexEpilogue;
    return true;
}

// Returns 0 on failure, which GL does not use as the name of a shader, so callers can test the
// name alone. The failed object is deleted here and nothing is left for the caller to free.
static GLuint sCompile(GLenum stage, const std::string& glsl)
{
    GLuint name = glCreateShader(stage);
    const char* text = glsl.c_str();
    glShaderSource(name, 1, &text, nullptr);
    glCompileShader(name);
    GLint compiled = GL_FALSE;
    glGetShaderiv(name, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE)
        return name;
    char log[2048] = {};
    glGetShaderInfoLog(name, sizeof(log), nullptr, log);
    fprintf(stderr, "Direct3D 9: shader byte code does not compile:\n%s\n", log);
    glDeleteShader(name);
    return 0;
}

// The byte code says how long it is; the caller vouches that this many bytes are there.
HRESULT D3D9Device::CreateShader(const DWORD* function, int stage, D3D9Shader* pShader, const char* name)
{
    Log("%s()", name);
    uint32_t size = D3DByteCodeClaimedSize(function, sizeof(DWORD));
    // The stage found in the byte code must match the call, so pixel byte code handed to
    // CreateVertexShader is refused before GL sees it.
    if (!D3DByteCodeRead(function, size, &pShader->mCode) || pShader->mCode.stage != stage)
        return D3DERR_INVALIDCALL;
    // A copy is wrapped, so mCode.glsl keeps the text without the epilogue.
    std::string glsl = pShader->mCode.glsl;
    if (stage == D3DBYTECODE_VERTEX && !sWrapVertexMain(&glsl))
        return D3DERR_INVALIDCALL;
    pShader->mName = sCompile(stage == D3DBYTECODE_VERTEX ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER, glsl);
    return pShader->mName != 0 ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT D3D9Device::CreateVertexShader(const DWORD* function, IDirect3DVertexShader9** shader)
{
    if (shader == nullptr)
        return D3DERR_INVALIDCALL;
    // The object starts with one reference. On success that reference passes to the caller; on
    // failure Release drops it, which deletes the object, and the caller gets null.
    D3D9VertexShader* pShader = new D3D9VertexShader(this);
    HRESULT result = CreateShader(function, D3DBYTECODE_VERTEX, pShader, "CreateVertexShader");
    if (result < 0)
        pShader->Release();
    *shader = result < 0 ? nullptr : pShader;
    return result;
}

HRESULT D3D9Device::CreatePixelShader(const DWORD* function, IDirect3DPixelShader9** shader)
{
    if (shader == nullptr)
        return D3DERR_INVALIDCALL;
    D3D9PixelShader* pShader = new D3D9PixelShader(this);
    HRESULT result = CreateShader(function, D3DBYTECODE_PIXEL, pShader, "CreatePixelShader");
    if (result < 0)
        pShader->Release();
    *shader = result < 0 ? nullptr : pShader;
    return result;
}

D3D9VertexShader::~D3D9VertexShader()
{
    // GL ignores the name 0, which is what a shader that failed to compile still holds. A shader
    // attached to a linked program is only marked for deletion, so that program goes on working.
    glDeleteShader(mName);
}

D3D9PixelShader::~D3D9PixelShader()
{
    glDeleteShader(mName);
}

HRESULT D3D9Device::SetVertexShader(IDirect3DVertexShader9* shader)
{
    Log("SetVertexShader(%s)", shader != nullptr ? "shader" : "null");
    // No reference is added. The device learns that the shader is going from D3D9Object's
    // destructor, which calls Forget. The cast is unchecked, so the pointer must be null or a
    // shader made by CreateVertexShader.
    mpVertexShader = static_cast<D3D9VertexShader*>(shader);
    return D3D_OK;
}

HRESULT D3D9Device::SetPixelShader(IDirect3DPixelShader9* shader)
{
    Log("SetPixelShader(%s)", shader != nullptr ? "shader" : "null");
    mpPixelShader = static_cast<D3D9PixelShader*>(shader);
    return D3D_OK;
}

// ---- constants

static std::string sValues(const float* data, UINT registerCount)
{
    // Spaces part the components and commas the registers, so two registers read "1 0 0 0, 0 1 0
    // 0".
    std::string text;
    char value[32];
    for (UINT i = 0; i < registerCount * 4; i++)
    {
        snprintf(value, sizeof(value), "%s%g", i == 0 ? "" : i % 4 == 0 ? ", " : " ", (double)data[i]);
        text += value;
    }
    return text;
}

HRESULT D3D9Device::SetConstantsF(int stage, UINT startRegister, const float* data, UINT registerCount)
{
    // The test spares the cost of formatting every float when nobody is logging.
    if (Logging())
        Log("Set%sShaderConstantF(%u, %u: %s)", stage == 0 ? "Vertex" : "Pixel", startRegister, registerCount,
            data != nullptr ? sValues(data, registerCount).c_str() : "null");
    UINT limit = stage == 0 ? D3D9_FLOAT_REGISTERS : 224;
    // Subtracting instead of adding keeps a huge count from wrapping round, and testing the start
    // first keeps the subtraction from going below zero. For the vertex stage, start 250 with
    // count 6 passes and count 7 is refused.
    if (data == nullptr || startRegister > limit || registerCount > limit - startRegister)
        return D3DERR_INVALIDCALL;
    D3D9ConstantFile& file = mConstants[stage];
    memcpy(&file.mFloats[startRegister * 4], data, registerCount * 4 * sizeof(float));
    // An empty write must not touch the dirty range: with 10 to 12 dirty, a start of 5 and a count
    // of 0 would widen it to 5 to 12.
    if (registerCount == 0)
        return D3D_OK;
    bool clean = file.mDirtyBegin == file.mDirtyEnd;
    // One range covers all pending writes: 4 to 8 joined with 20 to 22 gives 4 to 22. The
    // registers between are sent again, harmlessly, since mFloats holds their current values. A
    // clean range rests at 0, 0, so taking the minimum there would drag every first write back to
    // register 0.
    file.mDirtyBegin = clean ? startRegister : std::min(file.mDirtyBegin, startRegister);
    file.mDirtyEnd = clean ? startRegister + registerCount : std::max(file.mDirtyEnd, startRegister + registerCount);
    return D3D_OK;
}

// Kept for the device's state; no shader made here reads integer registers.
HRESULT D3D9Device::SetConstantsI(int stage, UINT startRegister, const int* data, UINT registerCount)
{
    Log("Set%sShaderConstantI(%u, %u: %d)", stage == 0 ? "Vertex" : "Pixel", startRegister, registerCount,
        data != nullptr && registerCount > 0 ? data[0] : 0);
    if (data == nullptr || startRegister > D3D9_INT_REGISTERS || registerCount > D3D9_INT_REGISTERS - startRegister)
        return D3DERR_INVALIDCALL;
    // The dirty range is left alone because it describes mFloats, and UploadConstants sends
    // nothing else.
    memcpy(&mConstants[stage].mInts[startRegister * 4], data, registerCount * 4 * sizeof(int));
    return D3D_OK;
}

HRESULT D3D9Device::SetVertexShaderConstantF(UINT startRegister, const float* data, UINT registerCount)
{
    return SetConstantsF(0, startRegister, data, registerCount);
}

HRESULT D3D9Device::SetVertexShaderConstantI(UINT startRegister, const int* data, UINT registerCount)
{
    return SetConstantsI(0, startRegister, data, registerCount);
}

HRESULT D3D9Device::SetPixelShaderConstantF(UINT startRegister, const float* data, UINT registerCount)
{
    return SetConstantsF(1, startRegister, data, registerCount);
}

HRESULT D3D9Device::SetPixelShaderConstantI(UINT startRegister, const int* data, UINT registerCount)
{
    return SetConstantsI(1, startRegister, data, registerCount);
}

// Runs from PrepareDraw, so any number of writes between two draws costs at most one buffer update
// per stage.
void D3D9Device::UploadConstants()
{
    for (D3D9ConstantFile& file : mConstants)
    {
        if (file.mDirtyBegin == file.mDirtyEnd)
            continue;
        // A register is four floats, or 16 bytes: dirty registers 4 to 22 send 288 bytes starting
        // at byte 64.
        glNamedBufferSubData(file.mBuffer, file.mDirtyBegin * 16, (file.mDirtyEnd - file.mDirtyBegin) * 16,
                             &file.mFloats[file.mDirtyBegin * 4]);
        file.mDirtyBegin = file.mDirtyEnd = 0;
    }
}

// ---- textures

HRESULT D3D9Device::SetTexture(DWORD sampler, IDirect3DBaseTexture9* texture)
{
    Log("SetTexture(%u, %s)", sampler, texture != nullptr ? "texture" : "null");
    if (sampler >= D3D9_SAMPLER_COUNT)
        return D3DERR_INVALIDCALL;
    // GL forgets a deleted texture's bindings itself.
    D3D9Texture* pTexture = dynamic_cast<D3D9Texture*>(texture);
    // The unit number is the sampler number, the same pairing Program() writes into the sampler
    // uniforms. Null binds 0, which empties the unit. The cast above has to be dynamic because
    // D3D9Texture is a sibling base of the interface, not derived from it.
    glBindTextureUnit(sampler, pTexture != nullptr ? pTexture->mStore.mName : 0);
    return D3D_OK;
}

// ---- vertex input

struct DeclarationType
{
    BYTE mType;
    // A component count, or GL_BGRA, which GL takes only for normalized data.
    GLint mSize;
    GLenum mGLType;
    // GL_TRUE maps a byte's 0 to 255 onto 0 to 1; GL_FALSE hands a short over as its plain value,
    // so 300 reads as 300.0.
    GLboolean mNormalized;
};

// A D3DCOLOR's bytes are b, g, r, a: GL's BGRA size reads them as (r, g, b, a).
static const DeclarationType kDeclarationTypes[] = {
    {D3DDECLTYPE_FLOAT2, 2, GL_FLOAT, GL_FALSE},
    {D3DDECLTYPE_FLOAT3, 3, GL_FLOAT, GL_FALSE},
    {D3DDECLTYPE_D3DCOLOR, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE},
    {D3DDECLTYPE_SHORT2, 2, GL_SHORT, GL_FALSE},
};

// Null marks a type with no GL match. CreateVertexDeclaration refuses such elements, which is why
// BindInputs can use the result without a test.
static const DeclarationType* sFindDeclarationType(BYTE type)
{
    for (const DeclarationType& entry : kDeclarationTypes)
        if (entry.mType == type)
            return &entry;
    return nullptr;
}

HRESULT D3D9Device::CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                            IDirect3DVertexDeclaration9** declaration)
{
    std::vector<D3D9DeclarationElement> list;
    // Stream 0xFF is the end marker. A null list skips the loop and is refused below.
    for (const D3DVERTEXELEMENT9* p = elements; p != nullptr && p->Stream != 0xFF; p++)
    {
        // Only stream 0 is taken, as in SetStreamSource. The length test also stops the walk when
        // the end marker is missing.
        if (p->Stream != 0 || sFindDeclarationType(p->Type) == nullptr || p->Usage > D3DDECLUSAGE_SAMPLE ||
            list.size() + 1 >= (size_t)MAXD3DDECLLENGTH)
            return D3DERR_INVALIDCALL;
        list.push_back({p->Usage, p->UsageIndex, p->Type, p->Offset});
    }
    Log("CreateVertexDeclaration(%zu)", list.size());
    if (elements == nullptr || declaration == nullptr)
        return D3DERR_INVALIDCALL;
    *declaration = new D3D9VertexDeclaration(this, std::move(list));
    return D3D_OK;
}

HRESULT D3D9Device::SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration)
{
    Log("SetVertexDeclaration()");
    mpDeclaration = static_cast<D3D9VertexDeclaration*>(declaration);
    return D3D_OK;
}

HRESULT D3D9Device::SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride)
{
    Log("SetStreamSource(%u, %u, %u)", stream, offset, stride);
    if (stream != 0)
        return D3DERR_INVALIDCALL;
    // A null buffer is accepted and recorded; PrepareDraw then refuses to draw until another is
    // set.
    mpStream = static_cast<D3D9VertexBuffer*>(buffer);
    mStreamOffset = offset;
    mStreamStride = stride;
    return D3D_OK;
}

HRESULT D3D9Device::SetIndices(IDirect3DIndexBuffer9* buffer)
{
    Log("SetIndices()");
    mpIndices = static_cast<D3D9IndexBuffer*>(buffer);
    return D3D_OK;
}

D3D9VertexDeclaration::~D3D9VertexDeclaration() = default;

// Usage and usage index must both match, so texture coordinate 1 does not stand in for 0. The
// first match wins.
static const D3D9DeclarationElement* sFindElement(const D3D9VertexDeclaration& declaration,
                                                  const D3DByteCodeAttribute& attribute)
{
    for (const D3D9DeclarationElement& element : declaration.mElements)
        if (element.mUsage == attribute.usage && element.mUsageIndex == attribute.usageIndex)
            return &element;
    return nullptr;
}

// Each input of the vertex shader reads the declaration element of its usage; one the
// declaration lacks reads (0, 0, 0, 1).
void D3D9Device::BindInputs()
{
    // These five values decide the whole attribute set-up, so if they equal the last draw's, GL
    // still holds it. Anything new that affects the attributes must join D3D9InputState, or a
    // change to it would go unnoticed. PrepareDraw has already ruled out null pointers.
    D3D9InputState wanted = {mpDeclaration, mpVertexShader, mpStream->mName, mStreamOffset, mStreamStride};
    if (memcmp(&wanted, &mInputs, sizeof(wanted)) == 0)
        return;
    mInputs = wanted;
    // This has to come before the pointer calls, because glVertexAttribPointer captures the buffer
    // bound at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, mpStream->mName);
    // Locations used by the previous shader would otherwise go on reading its buffer, and a
    // disabled array is also what makes the constant set by glVertexAttrib4f take effect.
    for (GLuint location = 0; location < D3DBYTECODE_MAX_ATTRIBUTES; location++)
        glDisableVertexAttribArray(location);
    for (const D3DByteCodeAttribute& attribute : mpVertexShader->mCode.attributes)
    {
        const D3D9DeclarationElement* pElement = sFindElement(*mpDeclaration, attribute);
        if (pElement == nullptr)
        {
            glVertexAttrib4f(attribute.location, 0, 0, 0, 1);
            continue;
        }
        const DeclarationType* pType = sFindDeclarationType(pElement->mType);
        // With a buffer bound, the pointer argument is a byte offset: a stream offset of 64 and an
        // element at 12 start reading at byte 76.
        glVertexAttribPointer(attribute.location, pType->mSize, pType->mGLType, pType->mNormalized,
                              (GLsizei)mStreamStride, (const void*)(uintptr_t)(mStreamOffset + pElement->mOffset));
        glEnableVertexAttribArray(attribute.location);
    }
}

// ---- drawing

// Linked once per pair; the samplers' units are their registers. A pair that does not link is
// reported once and draws nothing.
GLuint D3D9Device::Program()
{
    auto key = std::make_pair((const void*)mpVertexShader, (const void*)mpPixelShader);
    auto found = mPrograms.find(key);
    // A stored 0 is returned as well, so a pair that failed before is not linked again.
    if (found != mPrograms.end())
        return found->second;
    GLuint program = glCreateProgram();
    glAttachShader(program, mpVertexShader->mName);
    glAttachShader(program, mpPixelShader->mName);
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE)
    {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof(log), nullptr, log);
        fprintf(stderr, "Direct3D 9: the vertex and pixel shaders do not join:\n%s\n", log);
        glDeleteProgram(program);
        program = 0;
    }
    // Sampler uniforms belong to the program, so setting them once after linking is enough. A
    // sampler the linker dropped has location -1, which GL ignores.
    for (const D3D9Shader* pShader : {(const D3D9Shader*)mpVertexShader, (const D3D9Shader*)mpPixelShader})
        for (const D3DByteCodeSampler& sampler : pShader->mCode.samplers)
            if (program != 0)
                glProgramUniform1i(program,
                                   glGetUniformLocation(program, D3DByteCodeSamplerName(sampler.registerIndex).c_str()),
                                   sampler.registerIndex);
    mPrograms[key] = program;
    return program;
}

// Refused when there is nothing to draw with, as Direct3D refuses; nothing is drawn, without
// complaint, while the device is lost or when the stages do not join.
HRESULT D3D9Device::PrepareDraw(bool* pDraw)
{
    *pDraw = false;
    // Missing state is an error for the caller, unlike the case below, which returns D3D_OK and
    // leaves the draw flag false.
    if (!mInScene || mpVertexShader == nullptr || mpPixelShader == nullptr || mpDeclaration == nullptr ||
        mpStream == nullptr)
        return D3DERR_INVALIDCALL;
    GLuint program = Program();
    // Returning before UploadConstants keeps the dirty ranges, so constants set while the device
    // is lost still reach GL at the next draw that goes ahead.
    if (program == 0 || mLostState != D3D9_DEVICE_OK)
        return D3D_OK;
    glUseProgram(program);
    UploadConstants();
    BindInputs();
    *pDraw = true;
    return D3D_OK;
}

struct PrimitiveType
{
    GLenum mMode;
    UINT mPerPrimitive;
    UINT mExtra;                               // vertices = count × per primitive + extra
};

// Indexed by the D3DPRIMITIVETYPE value, which starts at 1 for point lists, so entry 0 is a filler
// and the order must follow the enum.
static const PrimitiveType kPrimitiveTypes[] = {
    {0, 0, 0},           {GL_POINTS, 1, 0},         {GL_LINES, 2, 0},         {GL_LINE_STRIP, 1, 1},
    {GL_TRIANGLES, 3, 0}, {GL_TRIANGLE_STRIP, 1, 2}, {GL_TRIANGLE_FAN, 1, 2},
};

// The range test guards the table index; both draw calls turn null into D3DERR_INVALIDCALL.
static const PrimitiveType* sPrimitive(D3DPRIMITIVETYPE type)
{
    return type >= D3DPT_POINTLIST && type <= D3DPT_TRIANGLEFAN ? &kPrimitiveTypes[type] : nullptr;
}

HRESULT D3D9Device::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount)
{
    Log("DrawPrimitive(%d, %u, %u)", type, startVertex, primitiveCount);
    const PrimitiveType* pType = sPrimitive(type);
    bool draw = false;
    HRESULT result = pType != nullptr ? PrepareDraw(&draw) : D3DERR_INVALIDCALL;
    // Ten triangles take 10 × 3 + 0 = 30 vertices as a list and 10 × 1 + 2 = 12 as a strip.
    if (draw)
        glDrawArrays(pType->mMode, (GLint)startVertex, (GLsizei)(primitiveCount * pType->mPerPrimitive + pType->mExtra));
    return result;
}

// The two unnamed parameters, the lowest index and the vertex count, are not needed by the GL call
// used here.
HRESULT D3D9Device::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, int baseVertex, UINT, UINT, UINT startIndex,
                                         UINT primitiveCount)
{
    Log("DrawIndexedPrimitive(%d, %d, %u, %u)", type, baseVertex, startIndex, primitiveCount);
    const PrimitiveType* pType = sPrimitive(type);
    bool draw = false;
    HRESULT result = pType != nullptr && mpIndices != nullptr ? PrepareDraw(&draw) : D3DERR_INVALIDCALL;
    // A false flag can go with either an error or D3D_OK, so the result is passed on as it is.
    if (!draw)
        return result;
    // The index buffer is not part of D3D9InputState, so it is bound for every indexed draw.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mpIndices->mName);
    // GL wants the start as a byte offset: index 6 of a 16-bit buffer is byte 12. The base vertex
    // is added to each index after it is read, and may be negative.
    glDrawElementsBaseVertex(pType->mMode, (GLsizei)(primitiveCount * pType->mPerPrimitive + pType->mExtra),
                             mpIndices->IndexType(), (const void*)(uintptr_t)(startIndex * mpIndices->IndexSize()),
                             baseVertex);
    return result;
}
