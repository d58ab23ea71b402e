#include "Windows/ShaderImport.h"

#include "core/XString.h"
#include "data/DefHeader.h"
#include "data/Definition.h"
#include "data/ShaderSchema.h"
#include "support/AssetFixture.h"
#include "support/DebugOutputCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

class ShaderImportTest : public AssetFixture
{
protected:
    void SetUp() override
    {
        AssetFixture::SetUp();
        StartSources();
        mpHeader = DefHeaderNew(gpShaderDefMap);
    }

    void TearDown() override
    {
        DefHeaderFree(mpHeader);
        AssetFixture::TearDown();
    }

    DefShaderType& Stage(int stage) { return ((Shader*)mpHeader->pDefinition)->shaders[stage]; }

    // What the import said goes to mMessages.
    bool Import(const char* source)
    {
        DebugOutputCapture capture;
        bool imported = ShaderImportFromSource("res/test.shader", mpHeader, XString(TreePath(source).c_str()));
        mMessages = capture.Text();
        return imported;
    }

    DefHeader* mpHeader = nullptr;
    std::string mMessages;
};

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The OpenGL form keeps the text with its terminator: 100 characters take 101 bytes.
TEST_F(ShaderImportTest, BothStagesKeepTheTextAndCompileWithTheDefaults)
{
    WriteFile("res/test.hlsl", std::string(99, 'x') + "\n");
    ASSERT_TRUE(Import("res/test.hlsl"));
    for (int stage = 0; stage < 2; stage++)
    {
        SCOPED_TRACE(stage);
        const DefShaderImportData* pImport = Stage(stage).pShaderImportData;
        ASSERT_NE(pImport, nullptr);
        EXPECT_EQ(pImport->compiledShaderOpenGLSize, 101);
        EXPECT_EQ(pImport->pCompiledShaderOpenGL[99], '\n');
        EXPECT_EQ(pImport->pCompiledShaderOpenGL[100], 0);
        EXPECT_EQ(pImport->compiledShaderDxSize, 0);
        EXPECT_EQ(pImport->constantTableDx.constantCount, 0);
    }
    EXPECT_TRUE(Contains(mMessages, "MainVS vs_3_0 of '")) << mMessages;
    EXPECT_TRUE(Contains(mMessages, "MainPS ps_3_0 of '")) << mMessages;
}

TEST_F(ShaderImportTest, AStagesOwnProfileAndEntryReachTheCompiler)
{
    WriteFile("res/test.hlsl", "void main() {}\n");
    Stage(0).profile = 2;
    DefDeepCopyString(&Stage(0).mainFunction, "VertexMain");
    ASSERT_TRUE(Import("res/test.hlsl"));
    EXPECT_TRUE(Contains(mMessages, "VertexMain vs_2_0 of '")) << mMessages;
    EXPECT_TRUE(Contains(mMessages, "MainPS ps_3_0 of '")) << mMessages;
    // A second import replaces the data of both stages.
    ASSERT_TRUE(Import("res/test.hlsl"));
    EXPECT_EQ(Stage(1).pShaderImportData->compiledShaderOpenGLSize, 16);
}

TEST_F(ShaderImportTest, ASourceThatGivesNoCompleteTextFails)
{
    struct Case
    {
        const char* mLabel;
        const char* mText;                   // null: no file
        const char* mCause;
    };
    const Case cases[] = {
        {"empty", "", "OpenGl shader failed to read file: "},
        {"missing", nullptr, "OpenGl shader failed to read file: "},
        {"includes itself", "#include \"test.hlsl\"\nvoid main() {}\n", "OpenGl shader includes nest too deep"},
        {"missing include", "#include \"absent.hlsl\"\n", "OpenGl shader failed to read file: "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        std::filesystem::remove(TreePath("res/test.hlsl"));
        if (c.mText != nullptr)
            WriteFile("res/test.hlsl", c.mText);
        EXPECT_FALSE(Import("res/test.hlsl"));
        EXPECT_TRUE(Contains(mMessages, c.mCause)) << mMessages;
        std::string failure = "shader Vertex Shader opengl reimport failed to read '" + TreePath("res/test.hlsl") + "'";
        EXPECT_TRUE(Contains(mMessages, failure)) << mMessages;
        EXPECT_EQ(Stage(0).pShaderImportData, nullptr);
    }
}

} // namespace
