// D3DX 9's HLSL compiler: a source file and its includes compiled for a vertex or pixel profile
// into byte code the Direct3D 9 stand-in runs, with the table that names each constant's
// registers. HLSL goes through glslang's front end (Direct3D 9 compatibility) to SPIR-V and
// through SPIRV-Cross to GLSL; the byte code is our own blob (D3DByteCode).
//
// Content rules: float constants (scalars, vectors, matrices, arrays of them) and samplers only;
// an int or bool global fails the compilation with a message naming it. Each constant starts a
// register of its own, in declaration order; a register(cN) or register(sN) is kept when it leaves
// room for what comes before it.
#pragma once

#include "D3D9.h"

struct D3DXMACRO
{
    const char* Name;                   // null ends the array
    const char* Definition;
};

enum D3DXINCLUDE_TYPE
{
    D3DXINC_LOCAL = 0,                  // #include "name"
    D3DXINC_SYSTEM = 1,                 // #include <name>
};

// Supplies the text of each #include. The parent data is the block the including file came from
// (null for the file being compiled); the block stays valid until Close.
class ID3DXInclude
{
public:
    virtual HRESULT Open(D3DXINCLUDE_TYPE type, const char* fileName, const void* parentData, const void** data,
                         UINT* bytes) = 0;
    virtual HRESULT Close(const void* data) = 0;

protected:
    ~ID3DXInclude() = default;
};

class ID3DXBuffer
{
public:
    virtual ULONG Release() = 0;
    virtual void* GetBufferPointer() = 0;
    virtual DWORD GetBufferSize() = 0;

protected:
    virtual ~ID3DXBuffer() = default;
};

enum D3DXREGISTER_SET
{
    D3DXRS_BOOL = 0,
    D3DXRS_INT4 = 1,
    D3DXRS_FLOAT4 = 2,
    D3DXRS_SAMPLER = 3,
};

struct D3DXCONSTANT_DESC
{
    const char* Name;                   // valid while the table lives
    D3DXREGISTER_SET RegisterSet;
    UINT RegisterIndex;
    UINT RegisterCount;
};

struct D3DXCONSTANTTABLE_DESC
{
    const char* Creator;
    DWORD Version;                      // the profile's: 0xFFFE0300 for vs_3_0, 0xFFFF0300 for ps_3_0
    UINT Constants;
};

typedef const char* D3DXHANDLE;

// Constants the shader reads: float constants in declaration order, then samplers.
class ID3DXConstantTable
{
public:
    virtual ULONG Release() = 0;
    virtual HRESULT GetDesc(D3DXCONSTANTTABLE_DESC* desc) = 0;
    // Only top-level constants: the parent must be null. Null past the last one.
    virtual D3DXHANDLE GetConstant(D3DXHANDLE parent, UINT index) = 0;
    // One description per handle: count is 1 on entry and on return.
    virtual HRESULT GetConstantDesc(D3DXHANDLE constant, D3DXCONSTANT_DESC* desc, UINT* count) = 0;

protected:
    virtual ~ID3DXConstantTable() = default;
};

// Accepted; the driver optimises the GLSL whatever the flags say.
constexpr DWORD D3DXSHADER_SKIPOPTIMIZATION = 0x00000004;

constexpr HRESULT D3DXERR_INVALIDDATA = (HRESULT)0x88760B59u;   // the source does not compile

// Profiles vs_1_1 to vs_3_0 and ps_1_1 to ps_3_0 choose the stage. A null include handler reads
// includes from the including file's folder. On failure the error text, when there is one,
// holds "file(line): error: message" lines; the outputs the caller did not ask for may be null.
HRESULT D3DXCompileShaderFromFileA(const char* srcFile, const D3DXMACRO* defines, ID3DXInclude* include,
                                   const char* functionName, const char* profile, DWORD flags, ID3DXBuffer** shader,
                                   ID3DXBuffer** errorMessages, ID3DXConstantTable** constantTable);

// The bytes the byte code claims to span, read from its first word alone, so a caller holding a
// byte count can check it before the device reads further.
UINT D3DXGetShaderSize(const DWORD* function);
