// The atlas maker as a user runs it, "gorb -make_atlas all" on a copy of the repository's sources,
// and the game started in that copy afterwards, read back from its window.
#include "code/GameApp.h"
#include "code/GameAssets.h"
#include "code/screens/TitleScreen.h"
#include "support/ChildRun.h"
#include "support/ScratchFolder.h"
#include "support/Shots.h"
#include "support/TestShell.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace
{

namespace fs = std::filesystem;

constexpr int ATLAS_PROGRAM_LIMIT_SECONDS = 600;
constexpr int TITLE_STEPS = 500;
// A button's label band, from its middle: the gold face's words lie within it, its outline outside.
constexpr float LABEL_INSET = 0.15f;
constexpr int LABEL_BAND_ABOVE = 16;
constexpr int LABEL_BAND_BELOW = 12;
// A drawn label of a few letters darkens hundreds of pixels of the face; the bare face none.
constexpr int LABEL_DARK_PIXELS = 100;
constexpr int DARK_LEVEL = 64;

std::string FileBytes(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

class AtlasMakerProgram : public testing::Test
{
protected:
    void SetUp() override
    {
        if (getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs a display";
        fs::path repository = fs::path(TEST_DATA_DIR).parent_path().parent_path().parent_path();
        for (const char* folder : {"res", "sys"})
            fs::copy(repository / folder, mTree.Path() / folder, fs::copy_options::recursive);
        mPreviousFolder = fs::current_path();
    }

    void TearDown() override
    {
        TestShellStop();
        if (!mPreviousFolder.empty())
            fs::current_path(mPreviousFolder);
    }

    // The program in the copy, without a window; its data folder beside the copy.
    ChildProgramEnd Run(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), TEST_PROGRAM);
        const std::string data = "XDG_DATA_HOME=" + (mTree.Path() / ".data").string();
        return ChildRunProgramIn(mTree.Path(), arguments, {"SDL_VIDEODRIVER=no-window-for-tests", data},
                                 ATLAS_PROGRAM_LIMIT_SECONDS);
    }

    // Every compiled file and atlas page with its bytes and time.
    std::map<std::string, std::pair<std::string, fs::file_time_type>> CompiledFiles() const
    {
        std::map<std::string, std::pair<std::string, fs::file_time_type>> files;
        for (const auto& entry : fs::recursive_directory_iterator(mTree.Path() / "xbin"))
        {
            if (entry.is_regular_file())
                files[entry.path().string()] = {FileBytes(entry.path()), entry.last_write_time()};
        }
        return files;
    }

    // The game in the copy, as far as its title.
    void StartGameToTheTitle()
    {
        fs::current_path(mTree.Path());
        ASSERT_TRUE(TestShellStartApp(GameAppRegisterAppInterface, {"gorb"}));
        for (int step = 0; step < TITLE_STEPS && (gGameApp == nullptr || gGameApp->mode != GAME_MODE_TITLE); step++)
            TestShellRunSteps(1);
        ASSERT_TRUE(gGameApp != nullptr && gGameApp->mode == GAME_MODE_TITLE);
        TestShellRunSteps(8);
    }

    ScratchFolder mTree{"atlasmaker-program"};
    fs::path mPreviousFolder;
};

// Dark pixels in the label band of the button, in the window's rows of r, g, b.
int DarkLabelPixels(const std::vector<uint8_t>& rgb, int width, const UIButton& button)
{
    int left = (int)(button.mPos.x + button.mDims.x * LABEL_INSET);
    int right = (int)(button.mPos.x + button.mDims.x * (1.0f - LABEL_INSET));
    int middle = (int)(button.mPos.y + button.mDims.y / 2.0f);
    int dark = 0;
    for (int y = middle - LABEL_BAND_ABOVE; y < middle + LABEL_BAND_BELOW; y++)
    {
        for (int x = left; x < right; x++)
        {
            const uint8_t* pPixel = &rgb[((size_t)y * width + x) * 3];
            dark += pPixel[0] < DARK_LEVEL && pPixel[1] < DARK_LEVEL && pPixel[2] < DARK_LEVEL;
        }
    }
    return dark;
}

// On pages made up to date, a font whose source holds a value the maker's strict reading refuses
// fails the run, with one line naming it: no page or compiled file changes. The game then reads
// that font with the value's default standing in, and the title's buttons, whose labels are in that
// font, show their words.
TEST_F(AtlasMakerProgram, AFontItCannotReadFailsLeavingThePagesAndTheTitleStillDrawsItsLabels)
{
    ChildProgramEnd made = Run({"-make_atlas", "all"});
    ASSERT_EQ(made.mExitCode, 0) << made.mOutput;
    ASSERT_TRUE(fs::exists(mTree.Path() / "xbin/atlases/res/atlas/game-fonts-0.png"));
    const auto before = CompiledFiles();

    const fs::path font = mTree.Path() / "res/font/manatee18nooutline.font.xml";
    std::string text = FileBytes(font);
    const std::string spacing = "<nSpacingWidth>5</nSpacingWidth>";
    ASSERT_NE(text.find(spacing), std::string::npos);
    text.replace(text.find(spacing), spacing.size(), "<nSpacingWidth>5q</nSpacingWidth>");
    std::ofstream(font, std::ios::binary) << text;

    ChildProgramEnd refused = Run({"-make_atlas", "all"});
    EXPECT_EQ(refused.mExitCode, 1) << refused.mOutput;
    EXPECT_NE(refused.mOutput.find("AtlasMaker: can't read res/font/manatee18nooutline.font; the pages of fonts are "
                                   "left as they were\n"),
              std::string::npos)
        << refused.mOutput;
    EXPECT_EQ(refused.mOutput.find("AtlasMaker: done."), std::string::npos) << refused.mOutput;
    EXPECT_TRUE(CompiledFiles() == before) << "a page or a compiled file changed";

    StartGameToTheTitle();
    ASSERT_FALSE(HasFatalFailure());
    std::vector<uint8_t> rgb;
    int width = 0, height = 0;
    ASSERT_TRUE(TestReadWindow(&rgb, &width, &height));
    TestSaveShot("atlas_refused_font_title");
    ASSERT_EQ(width, 1024);
    ASSERT_EQ(height, 768);
    const TitleScreen* pTitle = gGameApp->titleScreen;
    std::vector<const UIButton*> buttons = {&pTitle->mStartButton};
    for (const UIButton& button : pTitle->mDeveloperButtons)
        buttons.push_back(&button);
    int labelled = 0;
    for (const UIButton* pButton : buttons)
    {
        if (pButton->mHidden || pButton->mLabelFont != gFnt_font_manatee18nooutline)
            continue;
        SCOPED_TRACE(pButton->mLabel.CStr());
        EXPECT_GT(DarkLabelPixels(rgb, width, *pButton), LABEL_DARK_PIXELS);
        labelled++;
    }
    EXPECT_EQ(labelled, 4) << "Start Adventure and three developer buttons";
}

}  // namespace
