/*
 * Checks the text rules for asset paths and names: folding to one spelling, validity, conversion
 * between a name and a path, and the pack, hidden and directory helpers. The cases work on strings
 * alone and need no fixture or files. Conversions demand valid input and assert on anything else,
 * while the validity checks just answer true or false.
 */
#include "data/AssetPath.h"

#include "data/AssetType.h"
#include "support/AssertCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

TEST(AssetPath, NormalizeFoldsCaseAndSeparatorsOnly)
{
    EXPECT_STREQ(AssetPathNormalize("Res\\Fx\\Spark.Particle"), "res/fx/spark.particle");
    // Dot components and the trailing space survive, so normalizing doesn't make a bad path valid;
    // refusing dot components is left to AssetPathIsValid.
    EXPECT_STREQ(AssetPathNormalize("res/./a/../B.texture "), "res/./a/../b.texture ");
    EXPECT_STREQ(AssetPathNormalize(""), "");
}

// Folders match as whole components, so "resources/" doesn't count as "res/". Dots are refused
// where they make up a whole component or the whole name: "res/..texture" without its extension
// leaves just ".", while ".hidden" and "a." are names.
TEST(AssetPath, ValidityAcceptsOnlyRelativePathsUnderTheAssetFolders)
{
    struct Case
    {
        const char* path;
        bool valid;
    } cases[] = {
        {"", true},
        {"res/ui/button.texture", true},
        {"Res\\UI\\Button.Texture", true},
        {"sys/failureasset.world", true},
        {"xbin/gorb.xpack", true},
        {"!null/null.texture", true},
        {"!Mem\\2.sound", true},
        {"res/a.b/c.world", true},
        {"res/ui/button", false},                    // no type
        {"res/ui/button.png", false},                // a source file, not an asset
        {"button.texture", false},                   // no folder
        {"ui/button.texture", false},                // not under an asset folder
        {"/etc/passwd.texture", false},              // absolute
        {"C:/game/res/x.texture", false},            // a drive
        {"res/c:x.texture", false},
        {"res/../../etc/x.texture", false},          // climbs out
        {"res/ui/../x.texture", false},
        {"res/./x.texture", false},
        {"res//x.texture", false},                   // empty component
        {"resources/x.texture", false},
        {"res\\..\\x.texture", false},
        {"res/.texture", false},                     // no name before the extension
        {"res/..texture", false},
        {"res/.hidden.texture", true},
        {"res/a..texture", true},
        {"res/a.sound.texture", false},              // its name would name a sound
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(AssetPathIsValid(c.path), c.valid);
    }
    std::string longPath = "res/" + std::string(MAX_ASSET_PATH_LEN, 'a') + ".texture";
    EXPECT_FALSE(AssetPathIsValid(longPath.c_str()));
    // The folder takes 4 characters and the extension 8, so LEN - 13 letters give LEN - 1 in
    // total, the longest path accepted.
    std::string longest = "res/" + std::string(MAX_ASSET_PATH_LEN - 13, 'a') + ".texture";
    ASSERT_EQ(longest.size(), (size_t)MAX_ASSET_PATH_LEN - 1);
    EXPECT_TRUE(AssetPathIsValid(longest.c_str()));
}

TEST(AssetPath, NamesFollowThePathRulesWithoutTypeExtension)
{
    EXPECT_TRUE(AssetNameIsValid(""));
    EXPECT_TRUE(AssetNameIsValid("sys/FailureAsset"));
    EXPECT_TRUE(AssetNameIsValid("!Null\\Null"));
    // A name ending in a type extension is refused, which is also why "res/a.sound.texture" is no
    // valid path.
    EXPECT_FALSE(AssetNameIsValid("res/ui/button.texture"));
    EXPECT_FALSE(AssetNameIsValid("res/../x"));
    EXPECT_FALSE(AssetNameIsValid("/tmp/x"));
}

TEST(AssetPath, NameAndPathConvert)
{
    EXPECT_STREQ(AssetPathFromName("sys/FailureAsset", ASSET_TYPE_TEXTURE), "sys/failureasset.texture");
    EXPECT_STREQ(AssetPathFromName("!Null\\Null", ASSET_TYPE_SOUND), "!null/null.sound");
    EXPECT_STREQ(AssetNameFromPath("res/arrow.texture"), "res/arrow");
    EXPECT_STREQ(AssetNameFromPath(""), "");
    // This type has an empty type string, so there is no extension to append.
    EXPECT_XASSERT(AssetPathFromName("res/x", ASSET_TYPE_PALETTE), "typeString[0] != 0");
    // Appending to a name that already has its extension would give "res/x.texture.texture".
    EXPECT_XASSERT(AssetPathFromName("res/x.texture", ASSET_TYPE_TEXTURE), "AssetNameIsValid");
    EXPECT_XASSERT(AssetNameFromPath("x.texture"), "AssetPathIsValid");
}

TEST(AssetPath, PackAndHiddenPaths)
{
    EXPECT_TRUE(AssetPathIsPack("xbin/Gorb.XPACK"));
    EXPECT_FALSE(AssetPathIsPack("xpack"));
    EXPECT_TRUE(AssetPathIsHidden("!mem/2.texture"));
    // The mark counts at the start of any component, after either separator, but not inside a name
    // as in "a!b".
    EXPECT_TRUE(AssetPathIsHidden("res/!temp/x.texture"));
    EXPECT_TRUE(AssetPathIsHidden("res\\!temp\\x.texture"));
    EXPECT_FALSE(AssetPathIsHidden("res/a!b.texture"));
}

// The separator is kept and the text is not normalized, so backslashes come back as they were. A
// path with no separator has no directory part and asserts.
TEST(AssetPath, DirectoryPathEndsAtTheLastSeparator)
{
    EXPECT_STREQ(DirectoryPathFromAssetPath("res/fx/spark.particle"), "res/fx/");
    EXPECT_STREQ(DirectoryPathFromAssetPath("res\\fx\\spark.particle"), "res\\fx\\");
    EXPECT_XASSERT(DirectoryPathFromAssetPath("spark.particle"), "end");
}

} // namespace
