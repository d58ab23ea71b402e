// "gorb -make_font <file>": each settings file made into its font in turn, the exit code telling
// whether all were.
#include "Windows/WindowsApp.h"
#include "app/AppInterface.h"
#include "support/MakerSettingsCases.h"
#include "support/ScratchFolder.h"
#include "support/TestShell.h"

#include "WinMain.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

// Each test gets its own scratch tree holding two settings files, one naming a face the tests
// expect to load and one naming a face they expect to fail. The tree is made the current folder,
// so the relative paths handed to Run and those that Write and Exists join to the tree's path mean
// the same files.
class MakeFontCommand : public testing::Test
{
protected:
    void SetUp() override
    {
        // Read before the current folder changes below, since TearDown has only this value to go
        // back to.
        mPrevious = std::filesystem::current_path();
        std::filesystem::create_directories(mTree.Path() / "res/font");
        std::filesystem::create_directories(mTree.Path() / "sys");
        Write("res/font/good.fontmaker", "DejaVu Sans Mono");
        Write("res/font/bad.fontmaker", "No Such Face");
        std::filesystem::current_path(mTree.Path());
    }
    // Runs before the members are destroyed, so the scratch folder is no longer the current one
    // when its own destructor runs.
    void TearDown() override { std::filesystem::current_path(mPrevious); }

    void Write(const char* path, const char* face)
    {
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before a run reads it. It makes no folders, hence those made first in SetUp.
        std::ofstream(mTree.Path() / path)
            << "<DefFontMaker><fontTypefaceName>" << face << "</fontTypefaceName><fontPoints>9</fontPoints>"
            << "<pFontLayers><generatedTextureFormat>ARGB8888</generatedTextureFormat></pFontLayers>"
               "</DefFontMaker>\n";
    }

    // The program started with the arguments; its exit code (it never opens a window).
    int Run(std::vector<const char*> arguments) { return TestShellRunTool(std::move(arguments), &mErrors); }

    bool Exists(const char* path) const { return std::filesystem::exists(mTree.Path() / path); }

    ScratchFolder mTree{"makefont"};
    std::filesystem::path mPrevious;
    std::string mErrors;
};

TEST_F(MakeFontCommand, EachFontIsMadeAndOneFailureFailsTheRun)
{
    // The failing file comes first, so the good font's files can exist only if the run went on
    // past the failure.
    EXPECT_EQ(Run({"-make_font", "res/font/bad.fontmaker", "-make_font", "res/font/good.fontmaker"}), 1);
    EXPECT_TRUE(Exists("res/font/good.font.xml")) << "a failure does not stop the others";
    EXPECT_TRUE(Exists("res/font/good-0.png"));
    EXPECT_FALSE(Exists("res/font/bad.font.xml"));
    EXPECT_NE(mErrors.find("bad.fontmaker"), std::string::npos) << mErrors;

    // Without this, the definition left by the first run would satisfy the check after the second.
    std::filesystem::remove(mTree.Path() / "res/font/good.font.xml");
    EXPECT_EQ(Run({"-make_font", "res/font/good.fontmaker"}), 0);
    EXPECT_TRUE(Exists("res/font/good.font.xml"));
    EXPECT_EQ(Run({"-make_font"}), 1) << "no file after the option";
}

// Settings the maker cannot take fail the run with the line naming the file, the field and its
// value, before anything is drawn or written.
TEST_F(MakeFontCommand, EverySettingIsCheckedBeforeAnythingIsMade)
{
    for (const MakerSettingsCase& c : MakerFontSettingsCases())
    {
        SCOPED_TRACE(c.mLabel);
        std::string text = MakerSettingsWith(MakerGoodFontSettings(), c);
        ASSERT_FALSE(text.empty()) << "the piece is not in the good settings";
        std::ofstream(mTree.Path() / MAKER_FONT_SETTINGS) << text;
        // Taken after the settings are written, so that file is not counted as a change.
        auto before = MakerTreeFiles(mTree.Path());
        EXPECT_EQ(Run({"-make_font", MAKER_FONT_SETTINGS}), 1);
        // A line from the reader is sought as it stands; any other needs the prefix before it and
        // a line end straight after, so extra text at its end fails the case.
        EXPECT_NE(mErrors.find(c.mByReader ? c.mLine : "font maker: " + c.mLine + "\n"), std::string::npos) << mErrors;
        EXPECT_EQ(MakerTreeFiles(mTree.Path()), before) << "a file was written";
    }
    // The unaltered settings must pass at the same path, which ties each refusal above to its
    // replaced piece.
    std::ofstream(mTree.Path() / MAKER_FONT_SETTINGS) << MakerGoodFontSettings();
    EXPECT_EQ(Run({"-make_font", MAKER_FONT_SETTINGS}), 0) << mErrors;
    EXPECT_TRUE(Exists("res/font/refusednooutline.font.xml"));
}

}  // namespace
