/*
 * Turns HLSL source into byte code for import, and stored byte code into shaders on the device.
 * DxCompileShader runs the D3DX compiler with an include reader of its own, then hands back copies
 * of the byte code and of the constants that have a material tag. CreateShaderBuffer later takes
 * such data from a shader asset, makes the device object and gives the stage its own copy of the
 * constant table; the returned handle goes back through ReleaseShaderBuffer. Compilation relies on
 * the asset source's relative directory, a shared setting that stays in place while the compiler
 * calls back for includes.
 */
#include "DxShader.h"

#include "Dx9GraphicsInterface.h"

#include "core/EnumTable.h"
#include "core/XAssert.h"
#include "core/XLog.h"
#include "core/XMemory.h"
#include "data/AssetPath.h"
#include "data/AssetSource.h"
#include "data/AssetType.h"
#include "data/AssetUtil.h"
#include "data/AttribTable.h"
#include "data/DefAutoLock.h"
#include "data/MaterialSchema.h"
#include "data/ShaderSchema.h"

#include "D3DX9Shader.h"

#include <cstring>
#include <map>
#include <vector>

namespace
{

// Includes are read against the relative directory, the compiled shader's folder; an include
// inside an include is read against the folder of the file it sits in, as the OpenGL reader does.
class DxShaderInclude final : public ID3DXInclude
{
public:
    // The compiler passes the including file's block as parentData, which is the key to that
    // file's folder. If shaders/a includes "lib/b" and that includes "c", the second is looked up
    // in shaders/lib. A parent not in the map leaves the directory DxCompileShader set.
    HRESULT Open(D3DXINCLUDE_TYPE, const char* fileName, const void* parentData, const void** data,
                 UINT* bytes) override
    {
        auto parent = mFolders.find(parentData);
        XString previous = AssetSourceGetRelativeDir();
        if (parent != mFolders.end())
            AssetSourceSetRelativeDir(parent->second);
        XString assetPath = AssetUtilResolveRelativePath(fileName);
        XString fullPath = AssetUtilResolveRelativeFullPath(fileName);
        // Put back before anything can return, so a failed include does not change where the next
        // one is looked up.
        AssetSourceSetRelativeDir(previous);
        XString text = fullPath.IsEmpty() ? XString() : ReadFileToString(fullPath);
        // An empty include file fails just as a missing one does.
        if (text.IsEmpty())
            return E_FAIL;
        // The compiler reads the block until it calls Close, long after text is gone, so it needs
        // a copy. The length is passed separately and no terminator is stored.
        void* pBlock = XMalloc(text.Length());
        memcpy(pBlock, text.CStr(), (size_t)text.Length());
        mFolders[pBlock] = DirectoryPathFromAssetPath(assetPath);
        *data = pBlock;
        *bytes = (UINT)text.Length();
        return S_OK;
    }

    HRESULT Close(const void* data) override
    {
        mFolders.erase(data);
        XFree(const_cast<void*>(data));
        return S_OK;
    }

private:
    std::map<const void*, XString> mFolders;   // the asset folder of each open block's file
};

// A constant whose name the Material table does not know is logged and left out.
void sKeepConstants(ID3DXConstantTable* pTable, DefShaderConstantTable* pOut)
{
    D3DXCONSTANTTABLE_DESC desc = {};
    HRESULT result = pTable->GetDesc(&desc);
    XASSERT(result >= 0);
    // Sized for every constant, though fewer may be kept: with five constants of which two are
    // unknown, three entries are filled and the count is 3.
    DefShaderConstant* pKept = (DefShaderConstant*)XMallocOrNull((int)(desc.Constants * sizeof(DefShaderConstant)));
    int kept = 0;
    for (UINT i = 0; i < desc.Constants; i++)
    {
        D3DXCONSTANT_DESC constant = {};
        UINT count = 1;
        result = pTable->GetConstantDesc(pTable->GetConstant(nullptr, i), &constant, &count);
        XASSERT(result >= 0);
        int32_t tag = AttribTagFromName(&gMaterialAttribTable, constant.Name);
        if (tag < 0)
        {
            XDebugLogPrintf("Unknown shader constant '%s'", constant.Name);
            continue;
        }
        pKept[kept++] = DefShaderConstant{(int32_t)constant.RegisterIndex, (int32_t)constant.RegisterCount, tag};
    }
    // A table without entries has a null pointer, the same form DxCompileShader requires on entry.
    if (kept == 0)
    {
        XFree(pKept);
        pKept = nullptr;
    }
    pOut->pConstants = pKept;
    pOut->constantCount = kept;
}

} // namespace

bool DxCompileShader(const char* fullPath, const char* entryPoint, int profile, const XList<ShaderDefine>& defines,
                     uint8_t** ppByteCode, int32_t* pByteCount, DefShaderConstantTable* pConstantTable)
{
    // sKeepConstants overwrites the pointer without freeing it, so an array already there would
    // leak.
    XASSERT_CHECK(pConstantTable->pConstants == 0, "pConstantTable->pConstants == 0", "");
    const char* profileString = EnumTableGetName(gShaderProfileTable, profile);
    XASSERT_CHECK(profileString != nullptr && profileString[0] != 0, "profileString[0]", "");
    std::vector<D3DXMACRO> macros;
    for (XList<ShaderDefine>::Node* pIter = defines.GetHeadIter(); pIter != nullptr;)
    {
        const ShaderDefine& define = defines.GetNextIter(&pIter);
        macros.push_back(D3DXMACRO{define.name.CStr(), define.value.CStr()});
    }
    // The compiler gets no macro count; it stops at this null pair.
    macros.push_back(D3DXMACRO{nullptr, nullptr});
    AssetSourceSetRelativeDir(DirectoryPathFromAssetPath(AssetPathFromFullPath(fullPath)));
    DxShaderInclude include;
    ID3DXBuffer* pCode = nullptr;
    ID3DXBuffer* pErrors = nullptr;
    ID3DXConstantTable* pTable = nullptr;
    HRESULT result = D3DXCompileShaderFromFileA(fullPath, macros.data(), &include, entryPoint, profileString,
                                                D3DXSHADER_SKIPOPTIMIZATION, &pCode, &pErrors, &pTable);
    // Cleared before the result is looked at, so success and failure leave the same state. It
    // becomes empty, not what it was before the call.
    AssetSourceSetRelativeDir(XString());
    // None of the outputs has been written at this point, so on failure the caller's values stand
    // as they were.
    if (result < 0)
    {
        if (pErrors != nullptr)
        {
            XDebugLogPrintf("VS compile error on %s:\n%s\n", fullPath, (const char*)pErrors->GetBufferPointer());
            pErrors->Release();
        }
        else
            XDebugLogPrintf("VS compile error on %s", fullPath);
        return false;
    }
    *pByteCount = (int32_t)pCode->GetBufferSize();
    *ppByteCode = (uint8_t*)XMalloc(*pByteCount);
    memcpy(*ppByteCode, pCode->GetBufferPointer(), (size_t)*pByteCount);
    // Must come before the table is released, because the constant names being matched belong to
    // it.
    sKeepConstants(pTable, pConstantTable);
    pCode->Release();
    pTable->Release();
    return true;
}

// ---- device shaders

// The byte code comes from a file: it must span exactly the bytes the asset holds.
static bool sByteCodeWhole(const DefShaderImportData* pImport)
{
    // The pointer and size tests come first because D3DXGetShaderSize reads the code itself. A
    // 400-byte shader stored as 404 bytes is refused.
    return pImport->pCompiledShaderDx != nullptr && pImport->compiledShaderDxSize >= (int32_t)sizeof(DWORD) &&
           D3DXGetShaderSize((const DWORD*)pImport->pCompiledShaderDx) == (UINT)pImport->compiledShaderDxSize;
}

static GraphicsHandle sCreateDeviceShader(const DefShaderImportData* pImport, int stage)
{
    IDirect3DDevice9* pDevice = GraphicsGetDxDevice();
    const DWORD* pFunction = (const DWORD*)pImport->pCompiledShaderDx;
    // The device's create calls take a pointer without a length, so the size has to be checked
    // beforehand. Broken byte code ends in the same log line and 0 as a refusal by the device.
    bool whole = sByteCodeWhole(pImport);
    if (stage == GRAPHICS_STAGE_VERTEX)
    {
        IDirect3DVertexShader9* pShader = nullptr;
        if (whole && pDevice->CreateVertexShader(pFunction, &pShader) >= 0)
            return DxAddObject(pShader, DXOBJECT_VERTEX_SHADER, 0);
        XDebugLogPrintf("Failed to CreateVertexShader");
        return 0;
    }
    XASSERT(stage == GRAPHICS_STAGE_PIXEL);
    IDirect3DPixelShader9* pShader = nullptr;
    if (whole && pDevice->CreatePixelShader(pFunction, &pShader) >= 0)
        return DxAddObject(pShader, DXOBJECT_PIXEL_SHADER, 0);
    XDebugLogPrintf("Failed to CreatePixelShader");
    return 0;
}

// A stage the device refuses gets no table either: the shader module asks again next time.
GraphicsHandle Dx9GraphicsInterface::CreateShaderBuffer(XAsset* pShader, int stage)
{
    Shader* pDefinition = nullptr;
    DefAutoLock lock(pShader, ASSET_TYPE_SHADER, (void**)&pDefinition);
    DefShaderType& shaderStage = pDefinition->shaders[stage];
    const DefShaderImportData* pImport = shaderStage.pShaderImportData;
    if (pImport == nullptr)
        return 0;
    // Made before the stage's table is touched: a failure leaves the earlier table in place.
    GraphicsHandle handle = sCreateDeviceShader(pImport, stage);
    if (handle == 0)
        return 0;
    const DefShaderConstantTable& table = pImport->constantTableDx;
    int bytes = table.constantCount * (int)sizeof(DefShaderConstant);
    // The stage may still hold a table from an earlier creation, as buffers are made again after
    // being released. The copy keeps the import data's array separate, so freeing one never frees
    // the other.
    XFree(shaderStage.constantTable.pConstants);
    shaderStage.constantTable.pConstants = (DefShaderConstant*)XMallocZeroOrNull(bytes);
    if (bytes > 0)
        memcpy(shaderStage.constantTable.pConstants, table.pConstants, (size_t)bytes);
    shaderStage.constantTable.constantCount = table.constantCount;
    return handle;
}

void Dx9GraphicsInterface::ReleaseShaderBuffer(int stage, GraphicsHandle shader)
{
    XASSERT(stage == GRAPHICS_STAGE_VERTEX || stage == GRAPHICS_STAGE_PIXEL);
    // The type must be the one the handle was added with, or DxReleaseObject asserts. The stage's
    // constant table is left alone; the next CreateShaderBuffer replaces it.
    DxReleaseObject(shader, stage == GRAPHICS_STAGE_VERTEX ? DXOBJECT_VERTEX_SHADER : DXOBJECT_PIXEL_SHADER);
}
