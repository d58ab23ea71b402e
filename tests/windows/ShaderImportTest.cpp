/*
 * Runs the shader import on small HLSL sources written to the fixture's tree and checks what each
 * stage is left with. SetUp makes an empty shader definition; Import fills it from one source file
 * and keeps the messages, so a test can judge both the stored data and what was said. Stage 0 is
 * the vertex stage and stage 1 the pixel stage, compiled in that order from the same file. Byte
 * code is judged by parsing it back.
 */
#include "Windows/ShaderImport.h"

#include "core/XString.h"
#include "data/DefHeader.h"
#include "data/Definition.h"
#include "data/ShaderSchema.h"
#include "support/AssetFixture.h"
#include "support/DebugOutputCapture.h"

#include "D3DByteCode.h"

#include <gtest/gtest.h>

#include <filesystem>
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
        // Released before the base fixture goes down, the reverse of SetUp.
        DefHeaderFree(mpHeader);
        AssetFixture::TearDown();
    }

    // The cast holds because SetUp makes the header from the shader's definition map. The
    // reference lets a test set a stage's fields before it imports.
    DefShaderType& Stage(int stage) { return ((Shader*)mpHeader->pDefinition)->shaders[stage]; }

    // What the import said goes to mMessages.
    bool Import(const char* source)
    {
        // The capture lives for this one call, so mMessages holds the last import's output alone.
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

// Both stages of one file: the vertex stage's entry and the pixel stage's.
const std::string kShortTwoStages = "float4 MainVS(float4 p:POSITION):POSITION{return p;}\n"
                                    "float4 MainPS():COLOR{return 1;}\n";

// The stage's byte code, read back as the device reads it.
D3DByteCode ByteCode(const DefShaderImportData* pImport)
{
    D3DByteCode code;
    // EXPECT, since gtest's ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(D3DByteCodeRead(pImport->pCompiledShaderDx, (size_t)pImport->compiledShaderDxSize, &code));
    return code;
}

// The OpenGL form keeps the text with its terminator: 100 characters take 101 bytes.
TEST_F(ShaderImportTest, BothStagesKeepTheTextAndCompileWithTheDefaults)
{
    // The two slashes and the newline take 3 characters, and the x's fill the rest up to 100.
    std::string source = kShortTwoStages + "//" + std::string(100 - kShortTwoStages.size() - 3, 'x') + "\n";
    ASSERT_EQ(source.size(), 100u);
    WriteFile("res/test.hlsl", source);
    ASSERT_TRUE(Import("res/test.hlsl")) << mMessages;
    for (int stage = 0; stage < 2; stage++)
    {
        SCOPED_TRACE(stage);
        const DefShaderImportData* pImport = Stage(stage).pShaderImportData;
        ASSERT_NE(pImport, nullptr);
        EXPECT_EQ(pImport->compiledShaderOpenGLSize, 101);
        EXPECT_EQ(pImport->pCompiledShaderOpenGL[99], '\n');
        EXPECT_EQ(pImport->pCompiledShaderOpenGL[100], 0);
        // The byte code names its own stage, so a swap of the two would show here.
        EXPECT_EQ(ByteCode(pImport).stage, stage);
        // Neither function uses a constant, so the table is empty and its pointer null.
        EXPECT_EQ(pImport->constantTableDx.constantCount, 0);
        EXPECT_EQ(pImport->constantTableDx.pConstants, nullptr);
    }
}

// The defaults name no function of this source: only the stage's own entry compiles.
TEST_F(ShaderImportTest, AStagesOwnProfileAndEntryReachTheCompiler)
{
    const std::string source = "float4 VertexMain(float4 p : POSITION) : POSITION { return p; }\n"
                               "float4 MainPS() : COLOR { return 1; }\n";
    WriteFile("res/test.hlsl", source);
    // Only the vertex stage is changed, and before the import reads it; the pixel stage still
    // finds MainPS by default.
    Stage(0).profile = 2;
    DefDeepCopyString(&Stage(0).mainFunction, "VertexMain");
    ASSERT_TRUE(Import("res/test.hlsl")) << mMessages;
    EXPECT_EQ(ByteCode(Stage(0).pShaderImportData).stage, 0);
    // A second import replaces the data of both stages.
    ASSERT_TRUE(Import("res/test.hlsl"));
    // Each stage keeps the whole file's text, not just its own function, plus the terminator.
    EXPECT_EQ(Stage(1).pShaderImportData->compiledShaderOpenGLSize, (int)source.size() + 1);
}

TEST_F(ShaderImportTest, ASourceThatDoesNotCompileFails)
{
    struct Case
    {
        const char* mLabel;
        const char* mText;                   // null: no file
        std::string mCause;
    };
    // Each of these sources already fails in the vertex stage, so the messages name that stage.
    const Case cases[] = {
        {"empty", "", "entry point not found"},
        {"missing", nullptr, "error: Can't open '" + TreePath("res/test.hlsl") + "': No such file or directory"},
        {"includes itself", "#include \"test.hlsl\"\nvoid main() {}\n", "#include"},
        {"missing include", "#include \"absent.hlsl\"\n", "absent.hlsl"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        // Takes away the file of the case before; otherwise the missing case would find one.
        std::filesystem::remove(TreePath("res/test.hlsl"));
        if (c.mText != nullptr)
            WriteFile("res/test.hlsl", c.mText);
        EXPECT_FALSE(Import("res/test.hlsl"));
        EXPECT_TRUE(Contains(mMessages, "VS compile error on " + TreePath("res/test.hlsl") + ":\n")) << mMessages;
        EXPECT_TRUE(Contains(mMessages, c.mCause)) << mMessages;
        std::string failure = "shader Vertex Shader reimport failed to read '" + TreePath("res/test.hlsl") + "'";
        EXPECT_TRUE(Contains(mMessages, failure)) << mMessages;
        // The cases share one header, so this also shows that no earlier case left data behind.
        EXPECT_EQ(Stage(0).pShaderImportData, nullptr);
    }
}

// The vertex stage compiled before the pixel stage failed keeps its new data.
TEST_F(ShaderImportTest, AFailingPixelStageLeavesTheVertexStage)
{
    // Only the pixel function is wrong: it takes POSITION as an input.
    WriteFile("res/test.hlsl", "float4 MainVS(float4 p : POSITION) : POSITION { return p; }\n"
                               "float4 MainPS(float4 p : POSITION) : COLOR { return p; }\n");
    EXPECT_FALSE(Import("res/test.hlsl"));
    EXPECT_TRUE(Contains(mMessages, "a pixel shader cannot read POSITION")) << mMessages;
    EXPECT_TRUE(Contains(mMessages, "shader Pixel Shader reimport failed to read")) << mMessages;
    ASSERT_NE(Stage(0).pShaderImportData, nullptr);
    EXPECT_EQ(ByteCode(Stage(0).pShaderImportData).stage, 0);
    EXPECT_EQ(Stage(1).pShaderImportData, nullptr);
}

} // namespace
