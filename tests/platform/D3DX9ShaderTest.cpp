/*
 * Compiles small HLSL sources and checks the result codes, error texts, constant tables and byte
 * code that come back. Every test goes through Compile, which copies all output into a plain
 * Compiled value and releases the D3DX objects, so the tests only compare values. The sources come
 * from the test data folder or are written to a scratch folder by the test itself.
 * RecordingInclude plays the caller's include handler and shows which includes were asked for, by
 * which parent, and whether each one opened was closed again.
 */
#include "D3DByteCode.h"
#include "D3DX9Shader.h"

#include "support/ChildCheck.h"
#include "support/NamedPipe.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace
{

const std::string kData = TEST_DATA_DIR "/d3dx/";

// One row of a constant table, held by value so that it outlives the table. mCount is in
// registers, not elements: a four by four float matrix counts 4.
struct Constant
{
    std::string mName;
    D3DXREGISTER_SET mSet;
    UINT mIndex;
    UINT mCount;

    // Memberwise equality lets a whole table be compared as a vector, which makes the order of the
    // constants part of each expectation.
    bool operator==(const Constant&) const = default;
};

// GoogleTest finds this by argument lookup when a comparison fails, so it must stay in the
// namespace of Constant.
void PrintTo(const Constant& c, std::ostream* os)
{
    *os << c.mName << " set " << c.mSet << " at " << c.mIndex << " x" << c.mCount;
}

// Everything one compile gave back. mCodeReads tells whether the code buffer was accepted by
// D3DByteCodeRead; it stays false when there was no code, so tests check it before they look into
// mCode.
struct Compiled
{
    HRESULT mResult = E_FAIL;
    D3DByteCode mCode;
    bool mCodeReads = false;
    std::string mErrors;
    std::vector<Constant> mConstants;
    DWORD mVersion = 0;
};

// Walks the top-level constants by index, with a null parent handle, and copies each description.
// The version goes out through pVersion.
std::vector<Constant> ReadTable(ID3DXConstantTable* pTable, DWORD* pVersion)
{
    D3DXCONSTANTTABLE_DESC desc = {};
    EXPECT_EQ(pTable->GetDesc(&desc), D3D_OK);
    *pVersion = desc.Version;
    std::vector<Constant> constants;
    for (UINT i = 0; i < desc.Constants; i++)
    {
        D3DXCONSTANT_DESC constant = {};
        UINT count = 1;
        EXPECT_EQ(pTable->GetConstantDesc(pTable->GetConstant(nullptr, i), &constant, &count), D3D_OK);
        // The name is copied into a std::string here because the description only points at it,
        // and Compile releases the table right after this function returns.
        constants.push_back({constant.Name, constant.RegisterSet, constant.RegisterIndex, constant.RegisterCount});
    }
    // The index one past the last constant must give a null handle, so the table cannot hold more
    // than its description claims.
    EXPECT_EQ(pTable->GetConstant(nullptr, desc.Constants), nullptr);
    return constants;
}

// Runs one compile and gathers its outcome. Callers may pass macros, ended by an entry of null
// names, and an include handler; without a handler, includes are left to D3DX itself.
Compiled Compile(const std::string& path, const char* entry, const char* profile, const D3DXMACRO* defines = nullptr,
                 ID3DXInclude* include = nullptr)
{
    Compiled out;
    // All three start null so that, after the call, a pointer that is not null means an output was
    // handed over and has to be released.
    ID3DXBuffer* pCode = nullptr;
    ID3DXBuffer* pErrors = nullptr;
    ID3DXConstantTable* pTable = nullptr;
    out.mResult = D3DXCompileShaderFromFileA(path.c_str(), defines, include, entry, profile,
                                             D3DXSHADER_SKIPOPTIMIZATION, &pCode, &pErrors, &pTable);
    if (pErrors != nullptr)
    {
        out.mErrors = (const char*)pErrors->GetBufferPointer();
        pErrors->Release();
    }
    if (pCode != nullptr)
    {
        // The size that D3DXGetShaderSize finds from the code alone must equal the buffer's size,
        // since later holders of the code have only the pointer.
        EXPECT_EQ(D3DXGetShaderSize((const DWORD*)pCode->GetBufferPointer()), pCode->GetBufferSize());
        out.mCodeReads = D3DByteCodeRead(pCode->GetBufferPointer(), pCode->GetBufferSize(), &out.mCode);
        pCode->Release();
    }
    if (pTable != nullptr)
    {
        out.mConstants = ReadTable(pTable, &out.mVersion);
        pTable->Release();
    }
    // Checked for every compile in these tests: success brings code and a table but no error
    // buffer, and a failure must break that combination. A warning handed out beside a good
    // compile would therefore fail here.
    EXPECT_EQ(out.mResult == D3D_OK, pCode != nullptr && pTable != nullptr && pErrors == nullptr) << out.mErrors;
    return out;
}

// Looks for the pair anywhere in the list, so tests do not depend on the order of the attributes.
bool HasAttribute(const D3DByteCode& code, int usage, int usageIndex)
{
    for (const D3DByteCodeAttribute& attribute : code.attributes)
        if (attribute.usage == usage && attribute.usageIndex == usageIndex)
            return true;
    return false;
}

} // namespace

TEST(D3DX9Shader, QuadStagesCompileWithTheirTables)
{
    Compiled vertex = Compile(kData + "quad.hlsl", "MainVS", "vs_3_0");
    ASSERT_EQ(vertex.mResult, D3D_OK) << vertex.mErrors;
    ASSERT_TRUE(vertex.mCodeReads);
    // A Direct3D version token: the high word 0xFFFE marks a vertex shader and 0xFFFF a pixel
    // shader, and 0x0300 is version 3.0.
    EXPECT_EQ(vertex.mVersion, 0xFFFE0300u);
    EXPECT_EQ(vertex.mConstants, (std::vector<Constant>{{"gWorldViewProj", D3DXRS_FLOAT4, 0, 4}}));
    EXPECT_EQ(vertex.mCode.stage, D3DBYTECODE_VERTEX);
    EXPECT_EQ(vertex.mCode.attributes.size(), 4u);
    for (auto [usage, index] : {std::pair{D3DDECLUSAGE_POSITION, 0}, {D3DDECLUSAGE_TEXCOORD, 0},
                                {D3DDECLUSAGE_COLOR, 0}, {D3DDECLUSAGE_COLOR, 1}})
        EXPECT_TRUE(HasAttribute(vertex.mCode, usage, index)) << usage << " " << index;
    EXPECT_NE(vertex.mCode.glsl.find("#define dx_Position gl_Position"), std::string::npos) << vertex.mCode.glsl;

    Compiled pixel = Compile(kData + "quad.hlsl", "MainPS", "ps_3_0");
    ASSERT_EQ(pixel.mResult, D3D_OK) << pixel.mErrors;
    ASSERT_TRUE(pixel.mCodeReads);
    EXPECT_EQ(pixel.mVersion, 0xFFFF0300u);
    EXPECT_EQ(pixel.mConstants, (std::vector<Constant>{{"texDiffuse", D3DXRS_SAMPLER, 0, 1}}));
    EXPECT_EQ(pixel.mCode.stage, D3DBYTECODE_PIXEL);
    ASSERT_EQ(pixel.mCode.samplers.size(), 1u);
    EXPECT_EQ(pixel.mCode.samplers[0].type, D3DBYTECODE_SAMPLER_2D);
    // The GLSL must use the name that D3DByteCodeSamplerName gives for register 0, the register
    // the table reports for texDiffuse.
    EXPECT_NE(pixel.mCode.glsl.find(D3DByteCodeSamplerName(0)), std::string::npos) << pixel.mCode.glsl;
}

// Unread constants keep their registers but stay out of the table; a register(cN) past the
// running register moves the rest after it.
TEST(D3DX9Shader, ConstantsTakeRegistersOfTheirOwn)
{
    Compiled pixel = Compile(kData + "registers.hlsl", "MainPS", "ps_3_0");
    ASSERT_EQ(pixel.mResult, D3D_OK) << pixel.mErrors;
    // gBones covers registers 6 to 17, yet gOffset sits at 40 and gLights follows it at 41.
    // Samplers are numbered apart from the float constants, and texFixed at 3 does not push the
    // others on: texFree and texCube take 0 and 1.
    std::vector<Constant> expected = {
        {"gScale", D3DXRS_FLOAT4, 4, 1},   {"gTint", D3DXRS_FLOAT4, 5, 1},      {"gBones", D3DXRS_FLOAT4, 6, 12},
        {"gOffset", D3DXRS_FLOAT4, 40, 1}, {"gLights", D3DXRS_FLOAT4, 41, 3},   {"texFixed", D3DXRS_SAMPLER, 3, 1},
        {"texFree", D3DXRS_SAMPLER, 0, 1}, {"texCube", D3DXRS_SAMPLER, 1, 1},
    };
    EXPECT_EQ(pixel.mConstants, expected);
    ASSERT_TRUE(pixel.mCodeReads);
    ASSERT_EQ(pixel.mCode.samplers.size(), 3u);
    // The byte code lists samplers in the table's order, so the third entry is texCube at register
    // 1.
    EXPECT_EQ(pixel.mCode.samplers[2].registerIndex, 1);
    EXPECT_EQ(pixel.mCode.samplers[2].type, D3DBYTECODE_SAMPLER_CUBE);
}

// The nested include sits beside the file that includes it, not beside the compiled file.
TEST(D3DX9Shader, MacrosAndNestedIncludesReachTheSource)
{
    // The entry of null names ends the list; without it the compiler would read past the array.
    const D3DXMACRO defines[] = {{"SCALE", "2.0"}, {nullptr, nullptr}};
    Compiled withMacro = Compile(kData + "top.hlsl", "MainPS", "ps_3_0", defines);
    ASSERT_EQ(withMacro.mResult, D3D_OK) << withMacro.mErrors;
    EXPECT_NE(withMacro.mCode.glsl.find("0.5"), std::string::npos) << withMacro.mCode.glsl;

    // The same file without the macro must fail and name what is undefined, which shows that the
    // first compile got SCALE from the list and not from the source.
    Compiled withoutMacro = Compile(kData + "top.hlsl", "MainPS", "ps_3_0");
    EXPECT_EQ(withoutMacro.mResult, D3DXERR_INVALIDDATA);
    EXPECT_NE(withoutMacro.mErrors.find("SCALE"), std::string::npos) << withoutMacro.mErrors;
}

namespace
{

// Serves texts by name and records which block each request named as its parent.
class RecordingInclude final : public ID3DXInclude
{
public:
    // Open hands out pointers straight into these strings, so an entry must not be changed or
    // erased while a compile runs.
    std::map<std::string, std::string> mTexts;
    std::vector<std::pair<std::string, std::string>> mOpened;   // name, parent's name ("" for none)
    // Opens not yet matched by a Close; 0 after a compile means that every block was given back.
    int mOpen = 0;

    HRESULT Open(D3DXINCLUDE_TYPE, const char* fileName, const void* parentData, const void** data,
                 UINT* bytes) override
    {
        // An unknown name is refused before anything is recorded or counted, so a failed Open
        // expects no Close.
        auto found = mTexts.find(fileName);
        if (found == mTexts.end())
            return E_FAIL;
        // The parent is recognised by the address of its text, not by its content. The compiler
        // must therefore pass back the very pointer that Open gave it; null, or a pointer to other
        // data, leaves the name empty.
        std::string parent;
        for (const auto& [name, text] : mTexts)
            if (text.data() == parentData)
                parent = name;
        mOpened.push_back({fileName, parent});
        *data = found->second.data();
        *bytes = (UINT)found->second.size();
        mOpen++;
        return S_OK;
    }

    HRESULT Close(const void*) override
    {
        mOpen--;
        return S_OK;
    }
};

// A named pipe at the compiled file's path is refused as no regular file; one at an include's path
// fails the compile as a missing include does. Nothing waits on either: the compiles run in a
// child that a wait would see ended.
TEST(D3DX9Shader, ANamedPipeIsRefusedAtOnce)
{
    ScratchFolder folder("d3dx-pipe");
    std::string pipe = folder.File("pipe.hlsl");
    ASSERT_TRUE(NamedPipeMake(pipe));
    std::ofstream(folder.File("top.hlsl")) << "#include \"pipe.hlsl\"\nfloat4 MainPS() : COLOR { return 1; }\n";
    ChildCheckResult result = ChildCheckRun([] { return true; }, [&] {
        Compiled direct = Compile(pipe, "MainPS", "ps_3_0");
        Compiled included = Compile(folder.File("top.hlsl"), "MainPS", "ps_3_0");
        // The test outside sees only the check's result, so the values behind a failure are
        // printed here.
        fprintf(stderr, "direct %x: %s\nincluded %x: %s\n", (unsigned)direct.mResult, direct.mErrors.c_str(),
                (unsigned)included.mResult, included.mErrors.c_str());
        return direct.mResult == D3DERR_NOTFOUND && direct.mErrors == "error: '" + pipe + "' is not a regular file\n" &&
               included.mResult == D3DXERR_INVALIDDATA && included.mErrors.find("pipe.hlsl") != std::string::npos;
    });
    EXPECT_EQ(result, CHILD_CHECK_PASSED);
}

} // namespace

TEST(D3DX9Shader, IncludeHandlerHearsEachIncludesParent)
{
    // The chain has three levels: top.hlsl is the compiled file, first.hlsl includes second.hlsl,
    // and that one includes third.hlsl in angle brackets. SECOND expands to THIRD, so the compile
    // succeeds only if all the texts arrive.
    RecordingInclude include;
    include.mTexts = {{"first.hlsl", "#include \"second.hlsl\"\nfloat4 FromFirst() { return SECOND; }\n"},
                      {"second.hlsl", "#include <third.hlsl>\n#define SECOND float4(THIRD, 0, 0, 1)\n"},
                      {"third.hlsl", "#define THIRD 0.25\n"}};
    const D3DXMACRO defines[] = {{"SCALE", "1.0"}, {nullptr, nullptr}};
    Compiled compiled = Compile(kData + "top.hlsl", "MainPS", "ps_3_0", defines, &include);
    ASSERT_EQ(compiled.mResult, D3D_OK) << compiled.mErrors;
    // first.hlsl has no parent name because top.hlsl was not served by this handler. Each of the
    // others must name its direct includer, not the outermost file.
    std::vector<std::pair<std::string, std::string>> expected = {
        {"first.hlsl", ""}, {"second.hlsl", "first.hlsl"}, {"third.hlsl", "second.hlsl"}};
    EXPECT_EQ(include.mOpened, expected);
    EXPECT_EQ(include.mOpen, 0);

    // With the innermost text gone, first.hlsl and second.hlsl are already open when Open fails.
    // The count must still return to 0, so the failing path has to close them too.
    include.mTexts.erase("third.hlsl");
    include.mOpened.clear();
    Compiled missing = Compile(kData + "top.hlsl", "MainPS", "ps_3_0", defines, &include);
    EXPECT_EQ(missing.mResult, D3DXERR_INVALIDDATA);
    EXPECT_NE(missing.mErrors.find("third.hlsl"), std::string::npos) << missing.mErrors;
    EXPECT_EQ(include.mOpen, 0);
}

TEST(D3DX9Shader, ErrorsNameTheFileAndLine)
{
    // Messages take the form file(line): error: text, and the upper-case ERROR: must appear
    // nowhere in them.
    Compiled compiled = Compile(kData + "syntax.hlsl", "MainPS", "ps_3_0");
    EXPECT_EQ(compiled.mResult, D3DXERR_INVALIDDATA);
    EXPECT_NE(compiled.mErrors.find("syntax.hlsl(4): error: 'undefinedThing'"), std::string::npos)
        << compiled.mErrors;
    EXPECT_EQ(compiled.mErrors.find("ERROR:"), std::string::npos) << compiled.mErrors;
}

TEST(D3DX9Shader, RefusesWhatDirect3D9OrTheDeviceLacks)
{
    ScratchFolder folder("d3dx");
    // One source that must not compile. mMessage is only a part of the expected error text, so the
    // wording around it may change freely.
    struct Case
    {
        const char* mLabel;
        const char* mSource;
        const char* mEntry;
        const char* mProfile;
        HRESULT mResult;
        const char* mMessage;
    } cases[] = {
        {"int constant", "int gCount;\nfloat4 MainPS() : COLOR { return gCount; }", "MainPS", "ps_3_0",
         D3DXERR_INVALIDDATA, "'gCount' is an int or bool constant"},
        {"bool constant", "bool gOn;\nfloat4 MainPS() : COLOR { return gOn ? 1 : 0; }", "MainPS", "ps_3_0",
         D3DXERR_INVALIDDATA, "'gOn' is an int or bool constant"},
        {"constant buffer", "cbuffer Things { float4 gThing; };\nfloat4 MainPS() : COLOR { return gThing; }",
         "MainPS", "ps_3_0", D3DXERR_INVALIDDATA, "constant buffers are not supported"},
        {"texture object",
         "Texture2D tex; SamplerState smp;\nfloat4 MainPS(float2 uv : TEXCOORD0) : COLOR { return tex.Sample(smp, "
         "uv); }",
         "MainPS", "ps_3_0", D3DXERR_INVALIDDATA, "Texture and SamplerState objects are not supported"},
        {"pixel shader reads POSITION", "float4 MainPS(float4 p : POSITION) : COLOR { return p; }", "MainPS",
         "ps_3_0", D3DXERR_INVALIDDATA, "cannot read POSITION"},
        {"vertex shader without POSITION", "float4 MainVS(float4 p : POSITION) : TEXCOORD0 { return p; }", "MainVS",
         "vs_3_0", D3DXERR_INVALIDDATA, "writes no POSITION"},
        {"unmatched semantic", "void MainVS(float4 p : POSITION, out float4 o : POSITION, out float4 s : "
                               "TEXCOORD12) { o = p; s = p; }",
         "MainVS", "vs_3_0", D3DXERR_INVALIDDATA, "cannot pass between the stages"},
        {"unknown profile", "float4 MainPS() : COLOR { return 1; }", "MainPS", "ps_4_0", D3DERR_INVALIDCALL,
         "unknown profile"},
        {"includes itself", "#include \"case.hlsl\"\nfloat4 MainPS() : COLOR { return 1; }", "MainPS", "ps_3_0",
         D3DXERR_INVALIDDATA, "case.hlsl"},
        {"missing entry point", "float4 MainPS() : COLOR { return 1; }", "Elsewhere", "ps_3_0", D3DXERR_INVALIDDATA,
         "'Elsewhere' : entry point not found"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        // The stream is a temporary that closes at the end of this statement, so the source is on
        // disk before Compile opens it. Each case overwrites the same case.hlsl, the name that the
        // case including itself relies on.
        std::ofstream(folder.File("case.hlsl")) << c.mSource << "\n";
        Compiled compiled = Compile(folder.File("case.hlsl"), c.mEntry, c.mProfile);
        EXPECT_EQ(compiled.mResult, c.mResult);
        EXPECT_NE(compiled.mErrors.find(c.mMessage), std::string::npos) << compiled.mErrors;
    }
    // A file that cannot be opened gives D3DERR_NOTFOUND, unlike a missing include, which fails as
    // D3DXERR_INVALIDDATA.
    Compiled missing = Compile(folder.File("absent.hlsl"), "MainPS", "ps_3_0");
    EXPECT_EQ(missing.mResult, D3DERR_NOTFOUND);
    EXPECT_EQ(missing.mErrors, "error: Can't open '" + folder.File("absent.hlsl") + "': No such file or directory\n");
}
