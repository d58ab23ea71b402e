#include "DxShader.h"

#include "core/EnumTable.h"
#include "core/XAssert.h"
#include "core/XLog.h"
#include "data/ShaderSchema.h"

// No Direct3D compiler runs here yet: the stage keeps no byte code and no constants, and the
// shader still imports for OpenGL.
bool DxCompileShader(const char* fullPath, const char* entryPoint, int profile, const XList<ShaderDefine>&,
                     uint8_t** ppByteCode, int32_t* pByteCount, DefShaderConstantTable* pConstantTable)
{
    XASSERT(pConstantTable->pConstants == nullptr);
    XDebugPrintf("DxCompileShader: no Direct3D compiler; %s %s of '%s' has no byte code", entryPoint,
                 EnumTableGetName(gShaderProfileTable, profile), fullPath);
    *ppByteCode = nullptr;
    *pByteCount = 0;
    return true;
}
