#include "support/ChildRun.h"
#include "support/Shots.h"
#include "support/TestShell.h"

#include "Windows/WindowsApp.h"

#include "WinWindowRecord.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <SDL.h>
#include <SDL_syswm.h>
// X11 last: its macros (None, Bool, Status) would break the headers above.
#include <X11/Xlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

class ShotsTest : public ShellWindowTest
{
protected:
    // Paints the client area's left half red and its right half blue, straight on the display.
    void PaintHalves()
    {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(gMainWindow->mSdlWindow, &info));
        Display* pDisplay = info.info.x11.display;
        Window window = info.info.x11.window;
        XWindowAttributes attributes;
        XGetWindowAttributes(pDisplay, window, &attributes);
        mWidth = attributes.width;
        GC gc = XCreateGC(pDisplay, window, 0, nullptr);
        XSetForeground(pDisplay, gc, 0xFF0000);
        XFillRectangle(pDisplay, window, gc, 0, 0, (unsigned)mWidth / 2, (unsigned)attributes.height);
        XSetForeground(pDisplay, gc, 0x0000FF);
        XFillRectangle(pDisplay, window, gc, mWidth / 2, 0, (unsigned)(mWidth - mWidth / 2),
                       (unsigned)attributes.height);
        XFreeGC(pDisplay, gc);
        XSync(pDisplay, False);
    }

    int mWidth = 0;
};

// ImageMagick reads the file back, so the check does not trust our own encoder.
std::string PixelOf(const std::string& path, int x, int y)
{
    std::string at = "p{" + std::to_string(x) + "," + std::to_string(y) + "}";
    std::string format = "%[fx:int(255*" + at + ".r)],%[fx:int(255*" + at + ".g)],%[fx:int(255*" + at + ".b)]";
    std::string text;
    return ChildRunProgram({"convert", path, "-format", format, "info:"}, &text) == 0 ? text : "";
}

TEST_F(ShotsTest, WindowIsSavedAsShownOnTheDisplay)
{
    PaintHalves();
    std::string path = TestShotPath("shots_halves");
    std::filesystem::remove(path);
    ASSERT_TRUE(TestSaveShot("shots_halves"));
    EXPECT_EQ(PixelOf(path, 10, 10), "255,0,0");
    EXPECT_EQ(PixelOf(path, mWidth - 10, 10), "0,0,255");
}

std::string ReadAll(std::istream& in)
{
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Programs side by side save shots of one name while others read them: the new picture takes the
// name whole, and a reader that had opened the old one still reads all of it.
TEST(Shots, ASavedAgainShotReplacesTheFileWhole)
{
    const std::string path = TestShotPath("shots_replaced");
    ASSERT_TRUE(TestSavePixels("shots_replaced", std::vector<uint8_t>(64 * 48 * 3, 0xFF), 64, 48));
    std::ifstream copy(path, std::ios::binary);
    const std::string first = ReadAll(copy);
    std::ifstream opened(path, std::ios::binary);
    ASSERT_TRUE(opened.is_open());

    std::vector<uint8_t> blue;
    for (int i = 0; i < 32 * 24; i++)
        blue.insert(blue.end(), {0, 0, 0xFF});
    ASSERT_TRUE(TestSavePixels("shots_replaced", blue, 32, 24));
    EXPECT_EQ(ReadAll(opened), first) << "the old picture was rewritten in place";
    EXPECT_EQ(PixelOf(path, 31, 23), "0,0,255");
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
    {
        std::string name = entry.path().filename().string();
        EXPECT_TRUE(name.rfind("shots_replaced", 0) != 0 || name == "shots_replaced.png") << "left behind: " << name;
    }
}

TEST_F(ShotsTest, NamesAreLowerCaseWordsJoinedByUnderscores)
{
    EXPECT_NONFATAL_FAILURE(TestSaveShot("Combat Board"), "lower case");
    EXPECT_NONFATAL_FAILURE(TestSaveShot("combat__board"), "lower case");
}

}   // namespace
