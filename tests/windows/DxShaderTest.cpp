// HLSL compiled for Direct3D 9 as the shader importer asks for it, in a small asset tree: byte
// code, the constants the Material table knows, includes, macros and the messages of failures.
#include "Windows/DxShader.h"

#include "core/XMemory.h"
#include "data/MaterialSchema.h"
#include "data/ShaderSchema.h"
#include "support/AssetFixture.h"
#include "support/DebugOutputCapture.h"

#include "D3DByteCode.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

namespace
{

class DxShaderTest : public AssetFixture
{
protected:
    void SetUp() override
    {
        AssetFixture::SetUp();
        StartSources();
    }

    void TearDown() override
    {
        Free();
        AssetFixture::TearDown();
    }

    // The file compiled; its messages go to mMessages.
    bool Compile(const std::string& path, const char* entry, int profile, const XList<ShaderDefine>& defines = {})
    {
        Free();
        DebugOutputCapture capture;
        bool compiled = DxCompileShader(TreePath(path).c_str(), entry, profile, defines, &mpByteCode, &mByteCount,
                                        &mTable);
        mMessages = capture.Text();
        return compiled;
    }

    void Free()
    {
        XFree(mpByteCode);
        XFree(mTable.pConstants);
        mpByteCode = nullptr;
        mByteCount = 0;
        mTable = {};
    }

    // (register, count, tag) of each kept constant.
    std::vector<std::tuple<int, int, int>> Constants() const
    {
        std::vector<std::tuple<int, int, int>> constants;
        for (int i = 0; i < mTable.constantCount; i++)
            constants.emplace_back(mTable.pConstants[i].registerIndex, mTable.pConstants[i].registerCount,
                                   mTable.pConstants[i].materialTag);
        return constants;
    }

    int Stage() const
    {
        D3DByteCode code;
        return D3DByteCodeRead(mpByteCode, (size_t)mByteCount, &code) ? code.stage : -1;
    }

    uint8_t* mpByteCode = nullptr;
    int32_t mByteCount = 0;
    DefShaderConstantTable mTable = {};
    std::string mMessages;
};

std::string ReadSprite()
{
    std::ifstream file(TEST_DATA_DIR "/../../../sys/sprite.hlsl");
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST_F(DxShaderTest, SpriteShaderCompilesBothStagesWithTheirConstants)
{
    WriteFile("sys/sprite.hlsl", ReadSprite());
    ASSERT_TRUE(Compile("sys/sprite.hlsl", "MainVS", SHADER_PROFILE_VS_3_0)) << mMessages;
    EXPECT_EQ(Stage(), 0);
    EXPECT_EQ(Constants(), (std::vector<std::tuple<int, int, int>>{{0, 4, MATERIAL_ATTRIB_G_WORLD_VIEW_PROJ}}));
    ASSERT_TRUE(Compile("sys/sprite.hlsl", "MainPS", SHADER_PROFILE_PS_3_0)) << mMessages;
    EXPECT_EQ(Stage(), 1);
    EXPECT_EQ(Constants(), (std::vector<std::tuple<int, int, int>>{{0, 1, MATERIAL_ATTRIB_TEX_DIFFUSE}}));
}

// The shader's own include is read beside it; the one inside that include beside that file, not
// beside the shader (where a file of the same name would not compile).
TEST_F(DxShaderTest, IncludesAndMacrosReachTheSource)
{
    WriteFile("res/fx/top.hlsl", "#include \"res/fx/lib/first.hlsl\"\n"
                                 "float4 MainPS() : COLOR { return FromFirst() * SCALE; }\n");
    WriteFile("res/fx/lib/first.hlsl", "#include \"second.hlsl\"\nfloat4 FromFirst() { return SECOND; }\n");
    WriteFile("res/fx/lib/second.hlsl", "#define SECOND float4(0.25, 0, 0, 1)\n");
    WriteFile("res/fx/second.hlsl", "this is not HLSL\n");
    XList<ShaderDefine> defines;
    defines.AddTail(ShaderDefine{XString("SCALE"), XString("2.0")});
    ASSERT_TRUE(Compile("res/fx/top.hlsl", "MainPS", SHADER_PROFILE_PS_3_0, defines)) << mMessages;
    EXPECT_EQ(Stage(), 1);
    EXPECT_FALSE(Compile("res/fx/top.hlsl", "MainPS", SHADER_PROFILE_PS_3_0));
    EXPECT_NE(mMessages.find("SCALE"), std::string::npos) << mMessages;
}

TEST_F(DxShaderTest, ASyntaxErrorIsLoggedWithFileAndLine)
{
    WriteFile("res/broken.hlsl", "float4 MainPS() : COLOR\n{\n    return undefinedThing;\n}\n");
    EXPECT_FALSE(Compile("res/broken.hlsl", "MainPS", SHADER_PROFILE_PS_3_0));
    std::string path = TreePath("res/broken.hlsl");
    EXPECT_EQ(mMessages.find("VS compile error on " + path + ":\n" + path + "(3): error: 'undefinedThing'"), 0u)
        << mMessages;
    EXPECT_EQ(mpByteCode, nullptr);
    EXPECT_EQ(mTable.pConstants, nullptr);
}

// Each unknown name is logged and left out; with none left the table has no block.
TEST_F(DxShaderTest, ConstantsTheMaterialTableDoesNotKnowAreLeftOut)
{
    WriteFile("res/odd.hlsl", "float4 gNothing;\nfloat4 gElse;\n"
                              "float4 MainPS() : COLOR { return gNothing + gElse; }\n");
    ASSERT_TRUE(Compile("res/odd.hlsl", "MainPS", SHADER_PROFILE_PS_3_0)) << mMessages;
    EXPECT_EQ(mTable.constantCount, 0);
    EXPECT_EQ(mTable.pConstants, nullptr);
    EXPECT_NE(mMessages.find("Unknown shader constant 'gNothing'"), std::string::npos) << mMessages;
    EXPECT_NE(mMessages.find("Unknown shader constant 'gElse'"), std::string::npos) << mMessages;
    EXPECT_GT(mByteCount, 0);
}

} // namespace
