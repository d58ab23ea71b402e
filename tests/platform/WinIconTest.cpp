/*
 * Feeds one PNG file, whole and damaged, to CreateIconFromResourceEx with varying arguments, and
 * checks which combinations give an icon.
 */
#include "WinIcon.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace
{

// A file that can't be opened gives an empty vector; the size check in the test catches that
// before any byte is changed.
std::vector<BYTE> ReadBytes(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST(WinIcon, OnlyAPngIconAtItsOwnSizeIsMadeAndItIsShared)
{
    const std::vector<BYTE> png = ReadBytes(TEST_DATA_DIR "/../../../res/app_icon.png");
    ASSERT_GT(png.size(), 8u);
    std::vector<BYTE> notPng = png;
    // Overwrites the P of the eight-byte PNG signature and leaves the rest intact, so only the
    // signature can cause the refusal.
    notPng[1] = 'X';
    const std::vector<BYTE> cutShort(png.begin(), png.begin() + (long)png.size() / 2);
    struct Case
    {
        const char* label;
        const std::vector<BYTE>* bytes;
        BOOL icon;
        DWORD version;
        // Passed as both width and height; 0 asks for the image's own size.
        int size;
        bool made;
    } cases[] = {
        {"a PNG icon at its own size", &png, TRUE, ICON_RESOURCE_VERSION, 0, true},
        {"another size asked", &png, TRUE, ICON_RESOURCE_VERSION, 32, false},
        {"a cursor", &png, FALSE, ICON_RESOURCE_VERSION, 0, false},
        {"an older format version", &png, TRUE, 0x00020000, 0, false},
        {"no PNG signature", &notPng, TRUE, ICON_RESOURCE_VERSION, 0, false},
        {"a PNG cut short", &cutShort, TRUE, ICON_RESOURCE_VERSION, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        const std::vector<BYTE>& bytes = *c.bytes;
        HICON icon = CreateIconFromResourceEx(bytes.data(), (DWORD)bytes.size(), c.icon, c.version, c.size, c.size,
                                              LR_SHARED);
        EXPECT_EQ(icon != nullptr, c.made);
        if (icon != nullptr)
        {
            // Asking again for the same bytes with LR_SHARED must return the same handle, not a
            // second icon. A shared icon is not the caller's to destroy, so none is freed here.
            EXPECT_EQ(CreateIconFromResourceEx(bytes.data(), (DWORD)bytes.size(), c.icon, c.version, 0, 0, LR_SHARED),
                      icon);
        }
    }
}

}   // namespace
