// The makers of the Game Editor's Util menu, started as a developer starts them: F11, Util, the
// command and the file browser's rows down to the chosen file, every key, move and press the X
// server's own. The browser hands over the chosen file's full path.
#include "ToolWindowTest.h"

#include "support/DebugOutputCapture.h"
#include "support/TestShell.h"

#include "Editor/EditorViewer.h"
#include "data/AssetCatalog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace
{

// A maker runs inside one step; a font or an atlas page group takes seconds, not steps.
constexpr int MAKER_STEPS = 400;

fs::file_time_type WriteTime(const fs::path& path)
{
    std::error_code error;
    return fs::last_write_time(path, error);
}

class MakerMenu : public ToolWindowTest
{
protected:
    MakerMenu() : ToolWindowTest("maker-menu") {}
};

// The font maker takes the browser's full path of res/font/manatee22.fontmaker: the font's
// pages are drawn again and the viewer shows the font made.
TEST_F(MakerMenu, FontMakerMakesTheChosenFontAndShowsIt)
{
    DebugOutputCapture output;
    fs::path page = mTree.Path() / "res/font/manatee22-0.png";
    fs::file_time_type before = WriteTime(page);
    ASSERT_NO_FATAL_FAILURE(StartUtilCommand("Font Maker"));
    ASSERT_NO_FATAL_FAILURE(ChooseFile("Font Maker", {"res/", "font/", "manatee22.fontmaker"}));
    ASSERT_TRUE(RunUntil(MAKER_STEPS, [] { return EditModeGetViewedAsset() != nullptr; }))
        << "no font shown\n" << output.Text();
    EXPECT_STREQ(AssetGetPath(EditModeGetViewedAsset()).CStr(), "res/font/manatee22nooutline.font");
    EXPECT_NE(WriteTime(page), before) << "the page was not drawn again";
    EXPECT_FALSE(ImGuiWindowIsOpen("Font Maker")) << "an error was shown";
}

// A settings file beside the asset folders is refused to the user, who sees why and closes it.
TEST_F(MakerMenu, FontMakerShowsTheUserAFileItCannotTake)
{
    fs::copy_file(mTree.Path() / "res/font/manatee22.fontmaker", mTree.Path() / "stray.fontmaker");
    ASSERT_NO_FATAL_FAILURE(StartUtilCommand("Font Maker"));
    ASSERT_NO_FATAL_FAILURE(ChooseFile("Font Maker", {"stray.fontmaker"}));
    ASSERT_TRUE(RunUntil(20, [] { return ImGuiWindowIsOpen("Font Maker"); })) << "nothing was shown";
    ImGuiWindow* pPopup = FindImGuiWindow("Font Maker");
    ASSERT_TRUE(ClickInWindow("Font Maker", "OK", pPopup->Pos.x + 24.0f)) << "no error to close";
    EXPECT_FALSE(ImGuiWindowIsOpen("Font Maker"));
    EXPECT_EQ(EditModeGetViewedAsset(), nullptr);
}

}   // namespace
