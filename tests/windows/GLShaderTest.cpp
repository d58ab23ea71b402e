#include "Windows/GLShader.h"
#include "core/XMemory.h"
#include "data/AssetSource.h"
#include "support/DebugOutputCapture.h"
#include "support/MemoryFixture.h"
#include "support/NamedPipe.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace
{

class GLShaderText : public MemoryFixture
{
protected:
    void SetUp() override
    {
        MemoryFixture::SetUp();
        AssetSourceInitForApp();
    }

    void TearDown() override
    {
        AssetSourceDisposeForApp();
        MemoryFixture::TearDown();
    }
};

// The second include of outer.glsl resolves beside outer.glsl although the first one's file
// had an include of its own, next to itself.
TEST_F(GLShaderText, IncludesResolveAgainstTheIncludingFile)
{
    std::string text = GLLoadShaderText(TEST_DATA_DIR "/shaders/outer.glsl").CStr();
    EXPECT_EQ(text, "line a\ninner 1\ndeep\ninner 2\nbeside\nline z\n");
    EXPECT_TRUE(AssetSourceGetRelativeDir().IsEmpty());
}

TEST_F(GLShaderText, UnreadableFileGivesAnEmptyTextAndAMessage)
{
    DebugOutputCapture capture;
    EXPECT_TRUE(GLLoadShaderText(TEST_DATA_DIR "/shaders/missing.glsl").IsEmpty());
    EXPECT_NE(capture.Text().find("OpenGl shader failed to read file: "), std::string::npos);
}

TEST_F(GLShaderText, IncludeCycleStopsWithAMessage)
{
    DebugOutputCapture capture;
    EXPECT_TRUE(GLLoadShaderText(TEST_DATA_DIR "/shaders/loop.glsl").IsEmpty());
    EXPECT_NE(capture.Text().find("nest too deep"), std::string::npos);
}

TEST_F(GLShaderText, ReadForTheImporterEndsInItsTerminator)
{
    char* pText = nullptr;
    int bytes = 0;
    EXPECT_TRUE(GLReadShaderFile(TEST_DATA_DIR "/shaders/beside.glsl", &pText, &bytes));
    EXPECT_EQ(bytes, 8);
    EXPECT_STREQ(pText, "beside\n");
    XFree(pText);
}

// A named pipe at the shader's path or at one it includes leaves the text incomplete, with the
// pipe's line; nothing waits on it.
TEST_F(GLShaderText, ANamedPipeIsRefusedAtOnceWithItsLine)
{
    ScratchFolder folder("glshader-pipe");
    std::string pipe = folder.File("pipe.glsl");
    ASSERT_TRUE(NamedPipeMake(pipe));
    std::ofstream(folder.File("top.glsl")) << "line a\n#include \"pipe.glsl\"\nline z\n";
    for (const std::string& path : {pipe, folder.File("top.glsl")})
    {
        SCOPED_TRACE(path);
        EXPECT_TRUE(NamedPipeRefusedSaying(
            [&] {
                bool complete = true;
                GLLoadShaderText(path.c_str(), &complete);
                return !complete;
            },
            NamedPipeRefusal(pipe)));
    }
}

} // namespace
