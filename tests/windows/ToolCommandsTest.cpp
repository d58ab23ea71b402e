// The tool commands of the command line: "-make_atlas", "-make_sdf", "-make_pack" and "-encode_sound" run after the
// start-up without a window, and the exit code tells whether they did their work.
#include "Windows/ToolCommands.h"
#include "Windows/WindowsApp.h"
#include "app/AppInterface.h"
#include "core/XPlatform.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "render/TextureFormat.h"
#include "import/TextureImport.h"
#include "support/AssetFixture.h"
#include "support/ScratchFolder.h"
#include "support/TestShell.h"

#include "WinMain.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

class ToolCommandsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mPrevious = std::filesystem::current_path();
        std::filesystem::create_directories(mTree.Path() / "res/ui");
        std::filesystem::create_directories(mTree.Path() / "res/atlas");
        std::filesystem::create_directories(mTree.Path() / "sys");
        std::vector<uint32_t> pixels(16, 0xFF336699u);
        ASSERT_TRUE(TextureWritePngFile((mTree.Path() / "res/ui/dot.png").c_str(), TEXTUREFORMAT_ARGB8888,
                                        pixels.data(), 16, 4, 4));
        std::ofstream(mTree.Path() / "res/atlas/t.atlasmaker")
            << "<DefAtlasMaker><pAtlasPages><pageName>ui</pageName><pFileMatch>res/ui/*.texture</pFileMatch>"
               "</pAtlasPages></DefAtlasMaker>\n";
        std::filesystem::current_path(mTree.Path());
    }

    void TearDown() override
    {
        gCompilingMode = true;
        std::filesystem::current_path(mPrevious);
    }

    // The program started with the arguments; its exit code (it never opens a window).
    int Run(std::vector<const char*> arguments) { return TestShellRunTool(std::move(arguments), &mErrors); }

    bool Exists(const char* path) const { return std::filesystem::exists(mTree.Path() / path); }

    ScratchFolder mTree{"toolcommands"};
    std::filesystem::path mPrevious;
    std::string mErrors;
};

TEST_F(ToolCommandsTest, AtlasAndSdfCommandsWriteTheirImages)
{
    EXPECT_EQ(Run({"-make_atlas", "res/atlas/t.atlasmaker"}), 0) << mErrors;
    EXPECT_TRUE(Exists("xbin/atlases/res/atlas/t-ui-0.png"));
    EXPECT_EQ(Run({"-make_atlas", "res/atlas/missing.atlasmaker"}), 1);
    EXPECT_NE(mErrors.find("failed to read res/atlas/missing.atlasmaker"), std::string::npos) << mErrors;

    EXPECT_EQ(Run({"-make_sdf", "res/ui/dot.png", "3"}), 0) << mErrors;
    EXPECT_TRUE(Exists("res/ui/dot_sdf.png"));
    EXPECT_EQ(Run({"-make_sdf", "res/ui/none.texture", "3"}), 1);
    EXPECT_NE(mErrors.find("res/ui/none.texture is no texture"), std::string::npos) << mErrors;
}

TEST_F(ToolCommandsTest, OptionsWithoutWhatMustFollowFail)
{
    struct Case
    {
        std::vector<const char*> arguments;
        const char* message;
    };
    const Case cases[] = {
        {{"-make_atlas"}, "-make_atlas needs"},
        {{"-make_sdf", "res/ui/dot.texture"}, "-make_sdf needs"},
        {{"-make_sdf", "res/ui/dot.texture", "-1"}, "-make_sdf needs"},
        {{"-make_sdf", "res/ui/dot.texture", "1025"}, "-make_sdf needs"},
        {{"-make_sdf", "res/ui/dot.texture", "2x"}, "-make_sdf needs"},
        {{"-encode_sound", "in.wav"}, "-encode_sound needs"},
        {{"-encode_sound", "in.wav", ""}, "-encode_sound needs"},
        {{"-encode_sound", "missing.wav", "out.ogg"}, "Failed to encode"},
        {{"-contact_sheet", "ui"}, "-contact_sheet needs"},
        {{"-contact_sheet", "", "sheet.png"}, "-contact_sheet needs"},
        {{"-edit"}, "-edit needs"},
        {{"-view"}, "-view needs"},
        // Named, but nothing the edit mode can take: the window closes again at once.
        {{"-edit", "res/ui/dot.texture"}, "-edit: "},
        {{"-edit", "res/nowhere.world"}, "-edit: "},
        {{"-view", "res/ui/dot.texture"}, "-view: "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(Run(c.arguments), 1);
        EXPECT_NE(mErrors.find(c.message), std::string::npos) << mErrors;
    }
    EXPECT_FALSE(Exists("res/ui/dot_sdf.png"));
}

// A source cut short is refused before anything opens, with the reader's reason kept in the log.
TEST_F(ToolCommandsTest, AnAssetWhoseSourceDoesNotReadIsRefused)
{
    std::ofstream(mTree.Path() / "res/cut.world.xml") << "<World>\n  <pRegionPlaces>\n    <position>0 0";
    std::filesystem::create_directories(mTree.Path() / "res/fx");
    std::ofstream(mTree.Path() / "res/fx/cut.particle") << "<Particle><emitter><Name>gl";
    struct Case
    {
        std::vector<const char*> arguments;
        const char* message;
    };
    const Case cases[] = {
        {{"-edit", "res/cut.world"}, "-edit: "},
        {{"-view", "res/fx/cut.particle"}, "-view: "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        std::filesystem::remove(mTree.Path() / "log.txt");
        EXPECT_EQ(Run(c.arguments), 1);
        const std::string refusal = std::string(c.message) + (mTree.Path() / c.arguments[1]).string() + " does not read";
        EXPECT_NE(mErrors.find(refusal), std::string::npos) << mErrors;
        std::ifstream log(mTree.Path() / "log.txt");
        std::string logged((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        EXPECT_NE(logged.find("DefXML"), std::string::npos) << logged;
    }
}

using ToolCommandsEditorTest = AssetFixture;

// An asset that failed to read earlier in the run holds its failure copy, which is data too: the
// editor and the viewer still refuse it.
TEST_F(ToolCommandsEditorTest, AnAssetThatAlreadyFailedToReadIsRefused)
{
    WriteFile("res/cut.world.xml", "<World>\n  <pRegionPlaces>\n    <position>0 0");
    WriteFile("res/fx/cut.particle", "<Particle><emitter><Name>gl");
    StartSources();
    const struct
    {
        const char* option;
        const char* path;
        int32_t assetType;
        std::string ToolCommands::*field;
    } kCases[] = {
        {"-edit", "res/cut.world", ASSET_TYPE_WORLD, &ToolCommands::editWorld},
        {"-view", "res/fx/cut.particle", ASSET_TYPE_PARTICLE, &ToolCommands::viewAsset},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.option);
        XAsset* pAsset = AssetPtrFromPath(c.path, c.assetType);
        ASSERT_TRUE(AssetCatalogLoadAsset(pAsset, false, true));
        ASSERT_EQ(pAsset->assetLocation, ASSET_LOCATION_FAILURE);
        ToolCommands commands;
        commands.*c.field = TreePath(c.path);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(ToolCommandsStartEditor(commands));
        std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_NE(errors.find(std::string(c.option) + ": " + TreePath(c.path) + " does not read"), std::string::npos)
            << errors;
    }
}

TEST_F(ToolCommandsTest, ThePackIsWrittenInCompilingModeOnly)
{
    EXPECT_EQ(Run({"-make_pack"}), 0) << mErrors;
    EXPECT_TRUE(Exists("xbin/absent-for-tests.xpack"));
    std::filesystem::copy_file(mTree.Path() / "xbin/absent-for-tests.xpack", mTree.Path() / "absent-for-tests.xpack");
    EXPECT_EQ(Run({"-make_pack"}), 1);
    EXPECT_NE(mErrors.find("remove absent-for-tests.xpack from the working folder"), std::string::npos) << mErrors;
}

TEST_F(ToolCommandsTest, TheWebBuildWritesItsPagesThenSaysDoneAndIsUpToDateAfter)
{
    testing::internal::CaptureStdout();
    int exitCode = Run({"build_emscripten_assets"});
    std::string out = testing::internal::GetCapturedStdout();
    gTargetWeb = false;
    EXPECT_EQ(exitCode, 0) << mErrors;
    EXPECT_EQ(out, "building emscripten assets...\nDone!\n");
    EXPECT_TRUE(Exists("xbin/web/atlases/res/atlas/t-ui-0.png"));
    EXPECT_FALSE(Exists("xbin/atlases"));
    EXPECT_EQ(Run({"build_emscripten_assets"}), 0);
    gTargetWeb = false;
    EXPECT_NE(mErrors.find("AtlasMaker: atlas is up to date."), std::string::npos) << mErrors;
}

}  // namespace
