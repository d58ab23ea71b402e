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
#include <map>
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

// The files of the game's atlas pages (images and the page textures' compiled files) with their
// times, by path in the tree.
std::map<std::string, fs::file_time_type> AtlasPageTimes(const fs::path& tree)
{
    std::map<std::string, fs::file_time_type> times;
    for (const fs::path& folder : {tree / "xbin/atlases/res/atlas", tree / "xbin/xbin/atlases/res/atlas"})
    {
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
            times[entry.path().lexically_relative(tree).string()] = entry.last_write_time();
    }
    return times;
}

class MakerMenu : public ToolWindowTest
{
protected:
    MakerMenu() : ToolWindowTest("maker-menu") {}

    // The game's atlas from the menu, until the maker has said it is done.
    void MakeAtlasFromTheMenu(DebugOutputCapture* pOutput)
    {
        pOutput->Clear();
        ASSERT_NO_FATAL_FAILURE(StartUtilCommand("Atlas Maker"));
        ASSERT_NO_FATAL_FAILURE(ChooseFile("Atlas Maker", {"res/", "atlas/", "game.atlasmaker"}));
        ASSERT_TRUE(RunUntil(MAKER_STEPS, [&] { return pOutput->Text().find("AtlasMaker: done.") != std::string::npos; }))
            << pOutput->Text();
        // A failure would be shown from the next frame on.
        Idle(3);
        EXPECT_FALSE(ImGuiWindowIsOpen("Atlas Maker")) << "the maker reported a failure";
    }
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

// Up-to-date pages, made as scripts/play makes them before a start from the sources, stay as they
// are when the menu's Atlas Maker runs, also after the XPACK Maker compiled every asset afresh; a
// source changed after them rebuilds its own page group only.
TEST_F(MakerMenu, AtlasMakerLeavesUpToDatePagesAndRebuildsAChangedGroup)
{
    TestShellStop();
    std::string errors;
    ASSERT_EQ(TestShellRunTool({"-make_atlas", "all"}, &errors), 0) << errors;
    ASSERT_NO_FATAL_FAILURE(Restart({"gorb"}));
    ASSERT_NO_FATAL_FAILURE(RunToTheTitle());
    DebugOutputCapture output;
    ASSERT_NO_FATAL_FAILURE(StartUtilCommand("XPACK Maker"));
    ASSERT_TRUE(RunUntil(MAKER_STEPS, [&] { return output.Text().find("CreateXPack: done.") != std::string::npos; }));
    std::map<std::string, fs::file_time_type> made = AtlasPageTimes(mTree.Path());
    ASSERT_EQ(made.size(), 8u) << "four page images and their compiled textures";

    ASSERT_NO_FATAL_FAILURE(MakeAtlasFromTheMenu(&output));
    EXPECT_EQ(output.Text().find("rebuilding page"), std::string::npos) << output.Text();
    EXPECT_EQ(AtlasPageTimes(mTree.Path()), made) << "an up-to-date page was written again";

    fs::path source = mTree.Path() / "res/backgrounds/woods/leaf_m2.png";
    fs::last_write_time(source, fs::file_time_type::clock::now());
    ASSERT_NO_FATAL_FAILURE(MakeAtlasFromTheMenu(&output));
    std::map<std::string, fs::file_time_type> remade = AtlasPageTimes(mTree.Path());
    ASSERT_EQ(remade.size(), made.size());
    for (const auto& [path, time] : made)
    {
        SCOPED_TRACE(path);
        bool backgrounds = path.find("game-backgrounds-") != std::string::npos;
        EXPECT_EQ(remade[path] != time, backgrounds);
    }
}

}   // namespace
