#include "D3DXHlsl.h"

#include "D3DX9Shader.h"
#include "WinFile.h"
#include "WinProcess.h"

#include <glslang/MachineIndependent/localintermediate.h>
#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>
#include <glslang/SPIRV/GlslangToSpv.h>

#include <cstdlib>
#include <map>
#include <memory>

namespace
{

// A file that includes itself would otherwise be read until memory runs out.
constexpr size_t kMaxIncludeDepth = 32;

std::string sFolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Includes read from disk, each against the folder of the file that includes it.
class FolderInclude final : public ID3DXInclude
{
public:
    explicit FolderInclude(const std::string& topPath) : mTopFolder(sFolderOf(topPath)) {}

    HRESULT Open(D3DXINCLUDE_TYPE, const char* fileName, const void* parentData, const void** data,
                 UINT* bytes) override
    {
        auto parent = mOpen.find(parentData);
        std::string folder = parent != mOpen.end() ? sFolderOf(parent->second->mPath) : mTopFolder;
        std::string path = fileName[0] == '/' ? fileName : folder + fileName;
        std::string text;
        if (!PlatformReadWholeFile(path.c_str(), &text))
        {
            mFailures += "ERROR: " + PlatformOpenFailure(path.c_str(), GetLastError()) + "\n";
            return D3DERR_NOTFOUND;
        }
        auto pFile = std::make_unique<OpenFile>(OpenFile{path, std::move(text)});
        *data = pFile->mText.data();
        *bytes = (UINT)pFile->mText.size();
        mOpen[*data] = std::move(pFile);
        return S_OK;
    }

    HRESULT Close(const void* data) override
    {
        mOpen.erase(data);
        return S_OK;
    }

    // Why each include that did not open failed, a line each, for the compile's messages.
    const std::string& Failures() const { return mFailures; }

private:
    struct OpenFile
    {
        std::string mPath;
        std::string mText;
    };

    std::string mTopFolder;
    std::map<const void*, std::unique_ptr<OpenFile>> mOpen;   // by the address of the text handed out
    std::string mFailures;
};

// glslang's include requests passed to a D3DX include handler. A nested include names the block
// of the file it sits in as its parent; an include in the compiled file has none.
class IncludeBridge final : public glslang::TShader::Includer
{
public:
    explicit IncludeBridge(ID3DXInclude* pInclude) : mpInclude(pInclude) {}

    IncludeResult* includeLocal(const char* headerName, const char*, size_t depth) override
    {
        IncludeResult* pResult = Open(D3DXINC_LOCAL, headerName, depth);
        mLocalFailed = pResult == nullptr ? headerName : "";
        return pResult;
    }

    // glslang asks here again after a failed "" include; D3DX asks its handler once.
    IncludeResult* includeSystem(const char* headerName, const char*, size_t depth) override
    {
        if (mLocalFailed == headerName)
            return nullptr;
        return Open(D3DXINC_SYSTEM, headerName, depth);
    }

    void releaseInclude(IncludeResult* pResult) override
    {
        if (pResult == nullptr)
            return;
        mpInclude->Close(pResult->headerData);
        delete pResult;
    }

private:
    IncludeResult* Open(D3DXINCLUDE_TYPE type, const char* headerName, size_t depth)
    {
        if (depth > kMaxIncludeDepth)
            return nullptr;
        const void* parent = depth >= 2 && depth - 1 < mOpenByDepth.size() ? mOpenByDepth[depth - 1] : nullptr;
        const void* data = nullptr;
        UINT bytes = 0;
        if (mpInclude->Open(type, headerName, parent, &data, &bytes) < 0 || data == nullptr)
            return nullptr;
        mOpenByDepth.resize(depth + 1);
        mOpenByDepth[depth] = data;
        return new IncludeResult(headerName, (const char*)data, bytes, nullptr);
    }

    ID3DXInclude* mpInclude;
    std::vector<const void*> mOpenByDepth;   // the block open at each include depth; 0 is the top file
    std::string mLocalFailed;
};

std::string sPreamble(const D3DXMACRO* pDefines)
{
    std::string preamble;
    for (const D3DXMACRO* p = pDefines; p != nullptr && p->Name != nullptr; p++)
        preamble += std::string("#define ") + p->Name + " " + (p->Definition != nullptr ? p->Definition : "") + "\n";
    return preamble;
}

// glslang keeps process-wide tables; they are set up once and freed at exit.
void sInitializeGlslang()
{
    static bool sInitialized = false;
    if (sInitialized)
        return;
    glslang::InitializeProcess();
    atexit(glslang::FinalizeProcess);
    sInitialized = true;
}

constexpr EShMessages kMessages =
    (EShMessages)(EShMsgReadHlsl | EShMsgSpvRules | EShMsgHlslDX9Compatible | EShMsgHlslLegalization);

void sConfigure(glslang::TShader* pShader, EShLanguage stage, const D3DXHlslSource& source)
{
    pShader->setEntryPoint(source.entryPoint.c_str());
    pShader->setSourceEntryPoint(source.entryPoint.c_str());
    pShader->setEnvInput(glslang::EShSourceHlsl, stage, glslang::EShClientOpenGL, 100);
    pShader->setEnvClient(glslang::EShClientOpenGL, glslang::EShTargetOpenGL_450);
    pShader->setEnvTarget(glslang::EShTargetSpv, glslang::EShTargetSpv_1_0);
    // Semantics travel with the SPIR-V, so the stages can be joined as Direct3D joins them.
    pShader->setEnvTargetHlslFunctionality1();
    // A register(sN) lands at 16 + N, telling it apart from a sampler left to the compiler (0).
    pShader->setHlslIoMapping(true);
    pShader->setShiftBinding(glslang::EResSampler, 16);
    pShader->setShiftBinding(glslang::EResTexture, 16);
}

} // namespace

bool D3DXHlslToSpirv(const D3DXHlslSource& source, std::vector<uint32_t>* pSpirv, std::string* pMessages)
{
    sInitializeGlslang();
    EShLanguage stage = source.vertexStage ? EShLangVertex : EShLangFragment;
    glslang::TShader shader(stage);
    const char* text = source.text.c_str();
    int length = (int)source.text.size();
    const char* name = source.path.c_str();
    shader.setStringsWithLengthsAndNames(&text, &length, &name, 1);
    std::string preamble = sPreamble(source.pDefines);
    shader.setPreamble(preamble.c_str());
    sConfigure(&shader, stage, source);
    FolderInclude folderInclude(source.path);
    IncludeBridge includer(source.pInclude != nullptr ? source.pInclude : &folderInclude);
    if (!shader.parse(GetDefaultResources(), 100, false, kMessages, includer))
    {
        *pMessages = folderInclude.Failures() + shader.getInfoLog();
        return false;
    }
    glslang::TProgram program;
    program.addShader(&shader);
    bool linked = program.link(kMessages) && program.mapIO();
    // glslang's word for a missing entry point is a warning of the link.
    if (shader.getIntermediate()->getNumEntryPoints() == 0)
    {
        *pMessages = "ERROR: " + source.path + ":0: '" + source.entryPoint + "' : entry point not found\n";
        return false;
    }
    if (!linked)
    {
        *pMessages = program.getInfoLog();
        return false;
    }
    spv::SpvBuildLogger logger;
    glslang::SpvOptions options;
    // The legalisation HLSL needs runs with the optimiser, so it runs whatever the caller's flags.
    options.disableOptimizer = false;
    glslang::GlslangToSpv(*program.getIntermediate(stage), *pSpirv, &logger, &options);
    return true;
}
