/*
 * Turns an HLSL file on disk into a byte code blob, a constant table and error text. The entry
 * point looks up the profile, reads the source, passes the SPIR-V of the HLSL step to the GLSL
 * step and packs the result. A step that fails ends the compile, and its messages are reshaped
 * towards D3DX's format before they reach the caller. Results leave as reference-counted objects
 * whose one reference belongs to the caller, who gives it up through Release.
 */
#include "D3DX9Shader.h"

#include "D3DByteCode.h"
#include "D3DXGlsl.h"
#include "D3DXHlsl.h"
#include "WinFile.h"
#include "WinProcess.h"

#include <cctype>
#include <cstring>
#include <sstream>

namespace
{

class Buffer final : public ID3DXBuffer
{
public:
    explicit Buffer(std::string bytes) : mBytes(std::move(bytes)) {}

    ULONG Release() override
    {
        // The count is copied to a local because the member is gone once delete has run. It starts
        // at 1 and the interface has no way to add a reference, so the first Release frees the
        // object.
        ULONG left = --mReferences;
        if (left == 0)
            delete this;
        return left;
    }
    void* GetBufferPointer() override { return mBytes.data(); }
    DWORD GetBufferSize() override { return (DWORD)mBytes.size(); }

private:
    ULONG mReferences = 1;
    std::string mBytes;
};

// Handles are the addresses of the table's own records.
class ConstantTable final : public ID3DXConstantTable
{
public:
    ConstantTable(std::vector<D3DXGlslConstant> constants, DWORD version)
        : mConstants(std::move(constants)), mVersion(version)
    {
    }

    ULONG Release() override
    {
        ULONG left = --mReferences;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT GetDesc(D3DXCONSTANTTABLE_DESC* desc) override
    {
        if (desc == nullptr)
            return D3DERR_INVALIDCALL;
        *desc = D3DXCONSTANTTABLE_DESC{"D3DX9 over glslang and SPIRV-Cross", mVersion, (UINT)mConstants.size()};
        return D3D_OK;
    }

    D3DXHANDLE GetConstant(D3DXHANDLE parent, UINT index) override
    {
        if (parent != nullptr || index >= mConstants.size())
            return nullptr;
        // The record's address stays good as a handle for the table's whole life because
        // mConstants is not changed after construction.
        return (D3DXHANDLE)(const void*)&mConstants[index];
    }

    HRESULT GetConstantDesc(D3DXHANDLE constant, D3DXCONSTANT_DESC* desc, UINT* count) override
    {
        // The handle is compared with the records' addresses and not dereferenced, so a null
        // handle or one from another table ends in D3DERR_INVALIDCALL. A null output or a count of
        // 0 matches no record and ends the same way.
        for (const D3DXGlslConstant& entry : mConstants)
        {
            if ((const void*)&entry != (const void*)constant || desc == nullptr || count == nullptr || *count < 1)
                continue;
            *desc = D3DXCONSTANT_DESC{entry.name.c_str(), entry.registerSet, (UINT)entry.registerIndex,
                                      (UINT)entry.registerCount};
            *count = 1;
            return D3D_OK;
        }
        return D3DERR_INVALIDCALL;
    }

private:
    ULONG mReferences = 1;
    std::vector<D3DXGlslConstant> mConstants;
    DWORD mVersion;
};

struct Profile
{
    const char* mName;
    bool mVertex;
    DWORD mVersion;
};

// The 2_a and 2_b variants report the plain 2.0 version, so the version alone does not tell them
// apart.
constexpr Profile kProfiles[] = {
    {"vs_1_1", true, 0xFFFE0101},  {"vs_2_0", true, 0xFFFE0200},  {"vs_2_a", true, 0xFFFE0200},
    {"vs_3_0", true, 0xFFFE0300},  {"ps_1_1", false, 0xFFFF0101}, {"ps_1_2", false, 0xFFFF0102},
    {"ps_1_3", false, 0xFFFF0103}, {"ps_1_4", false, 0xFFFF0104}, {"ps_2_0", false, 0xFFFF0200},
    {"ps_2_a", false, 0xFFFF0200}, {"ps_2_b", false, 0xFFFF0200}, {"ps_3_0", false, 0xFFFF0300},
};

const Profile* sFindProfile(const char* name)
{
    for (const Profile& profile : kProfiles)
        if (name != nullptr && strcmp(name, profile.mName) == 0)
            return &profile;
    return nullptr;
}

// The first ":digits: " of glslang's "file:line: text" after its kind; npos when there is none.
size_t sLineNumberAt(const std::string& text, size_t* pDigitsEnd)
{
    // A colon without digits and ": " after it is passed over: in "C:/a.hlsl:12: text" the one
    // after the drive letter is skipped and the result is 9.
    for (size_t colon = text.find(':'); colon != std::string::npos; colon = text.find(':', colon + 1))
    {
        size_t end = colon + 1;
        while (end < text.size() && isdigit((unsigned char)text[end]))
            end++;
        if (end > colon + 1 && text.compare(end, 2, ": ") == 0)
        {
            *pDigitsEnd = end;
            return colon;
        }
    }
    return std::string::npos;
}

// glslang's "ERROR: file:line: text" as D3DX's "file(line): error: text".
std::string sD3DXLine(const std::string& line)
{
    for (const char* kind : {"ERROR", "WARNING"})
    {
        std::string prefix = std::string(kind) + ": ";
        if (line.compare(0, prefix.size(), prefix) != 0)
            continue;
        std::string rest = line.substr(prefix.size());
        size_t digitsEnd = 0;
        size_t colon = sLineNumberAt(rest, &digitsEnd);
        if (colon == std::string::npos)
            return line;
        // For "a.hlsl:12: bad token" colon is 6 and digitsEnd is 9, which gives "a.hlsl(12):
        // error: bad token"; the + 2 steps over the ": ".
        return rest.substr(0, colon) + "(" + rest.substr(colon + 1, digitsEnd - colon - 1) + "): " +
               (kind[0] == 'E' ? "error: " : "warning: ") + rest.substr(digitsEnd + 2);
    }
    return line;
}

// glslang's closing count of errors is dropped.
std::string sD3DXMessages(const std::string& log)
{
    std::istringstream lines(log);
    std::string out;
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line.find(" compilation errors.") == std::string::npos)
            out += sD3DXLine(line) + "\n";
    return out;
}

std::string sPrefixLines(const std::string& text, const std::string& prefix)
{
    std::istringstream lines(text);
    std::string out;
    for (std::string line; std::getline(lines, line);)
        out += prefix + line + "\n";
    return out;
}

HRESULT sFail(HRESULT result, const std::string& text, ID3DXBuffer** errorMessages)
{
    // The added '\0' lets the caller read the buffer as a C string and is counted in its size.
    // Without an errorMessages pointer the text is dropped and just the result is returned.
    if (errorMessages != nullptr)
        *errorMessages = new Buffer(text + '\0');
    return result;
}

} // namespace

HRESULT D3DXCompileShaderFromFileA(const char* srcFile, const D3DXMACRO* defines, ID3DXInclude* include,
                                   const char* functionName, const char* profile, DWORD, ID3DXBuffer** shader,
                                   ID3DXBuffer** errorMessages, ID3DXConstantTable** constantTable)
{
    // Outputs are cleared before the first check that can fail, so a caller who releases non-null
    // pointers after a failure does not touch stale ones.
    for (void** out : {(void**)shader, (void**)errorMessages, (void**)constantTable})
        if (out != nullptr)
            *out = nullptr;
    const Profile* pProfile = sFindProfile(profile);
    if (srcFile == nullptr || functionName == nullptr || pProfile == nullptr)
        return sFail(D3DERR_INVALIDCALL, "error: no source file, no entry point or an unknown profile\n",
                     errorMessages);
    D3DXHlslSource source = {srcFile, "", defines, include, functionName, pProfile->mVertex};
    if (!PlatformReadWholeFile(srcFile, &source.text))
        return sFail(D3DERR_NOTFOUND, "error: " + PlatformOpenFailure(srcFile, GetLastError()) + "\n", errorMessages);
    std::vector<uint32_t> spirv;
    std::string messages;
    if (!D3DXHlslToSpirv(source, &spirv, &messages))
        return sFail(D3DXERR_INVALIDDATA, sD3DXMessages(messages), errorMessages);
    D3DXGlslShader translated;
    // Messages from this step carry no file or line, unlike glslang's, so the source path is put
    // in front of them.
    if (!D3DXSpirvToGlsl(spirv, pProfile->mVertex, &translated, &messages))
        return sFail(D3DXERR_INVALIDDATA, sPrefixLines(messages, std::string(srcFile) + ": "), errorMessages);
    std::vector<uint8_t> byteCode = D3DByteCodeWrite(translated.code);
    if (shader != nullptr)
        *shader = new Buffer(std::string(byteCode.begin(), byteCode.end()));
    if (constantTable != nullptr)
        *constantTable = new ConstantTable(std::move(translated.constants), pProfile->mVersion);
    return D3D_OK;
}

UINT D3DXGetShaderSize(const DWORD* function)
{
    return D3DByteCodeClaimedSize(function, sizeof(DWORD));
}
