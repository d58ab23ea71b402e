#include "data/AssetUtil.h"

#include "DataFixture.h"
#include "data/AssetSource.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

class AssetUtilTest : public DataFixture
{
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        AssetSourceInitForApp();
    }

    void TearDown() override
    {
        AssetSourceDisposeForApp();
        DataFixture::TearDown();
    }
};

TEST_F(AssetUtilTest, RelativeReferencesResolveAgainstTheRelativeDirectory)
{
    struct Case
    {
        const char* mDirectory;
        const char* mPath;
        const char* mResolved;
    } cases[] = {
        {"res/fx/", "./smoke.texture", "res/fx/smoke.texture"},
        {"res/fx/", "smoke.texture", "res/fx/smoke.texture"},
        {"res/fx/", "sys/white.texture", "sys/white.texture"},
        {"res/fx/", "sub\\smoke.texture", "sub\\smoke.texture"},
        {"res/fx/", "", ""},
        {"", "smoke.texture", "smoke.texture"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.mDirectory) + " + " + c.mPath);
        AssetSourceSetRelativeDir(c.mDirectory);
        EXPECT_EQ(AssetUtilResolveRelativePath(c.mPath), c.mResolved);
    }
    AssetSourceSetRelativeDir("");
}

TEST_F(AssetUtilTest, PathsInsideTheRelativeDirectoryLoseIt)
{
    struct Case
    {
        const char* mDirectory;
        const char* mPath;
        const char* mRelative;
    } cases[] = {
        {"res/ui/", "res/ui/panel.texture", "panel.texture"},
        {"res/ui/", "res/ui/icons/panel.texture", "./icons/panel.texture"},
        {"RES/UI/", "res/ui/panel.texture", "panel.texture"},
        {"res/ui/", "res/uix/panel.texture", "res/uix/panel.texture"},
        {"res/ui/", "res/ui/", "res/ui/"},
        {"", "res/ui/panel.texture", "res/ui/panel.texture"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.mDirectory) + " - " + c.mPath);
        AssetSourceSetRelativeDir(c.mDirectory);
        EXPECT_EQ(AssetUtilMakeRelativePath(c.mPath), c.mRelative);
    }
    AssetSourceSetRelativeDir("");
}

// Whatever folder a definition lies in, a reference written relative to it reads back as the
// same path: subfolders, folders named like a root, and paths outside the folder.
TEST_F(AssetUtilTest, RelativeFormResolvesToThePathItWasMadeFrom)
{
    const char* directories[] = {"", "res/", "res/fx/", "res/fx/sparks/", "sys/"};
    const char* paths[] = {
        "res/fx/spark.texture",      "res/fx/sparks/spark.texture", "res/fx/sys/hit.sound",
        "res/fx/res/fx/deep.sound",  "res/fxa/other.texture",       "sys/white.texture",
        "sys/res/odd.texture",       "res/fx/sparks/a/b/c.texture", "res/top.texture",
    };
    for (const char* directory : directories)
    {
        AssetSourceSetRelativeDir(directory);
        for (const char* path : paths)
        {
            SCOPED_TRACE(std::string(directory) + " : " + path);
            XString relative = AssetUtilMakeRelativePath(path);
            EXPECT_EQ(AssetUtilResolveRelativePath(relative), path) << "written as " << relative.CStr();
        }
    }
    AssetSourceSetRelativeDir("");
}

} // namespace
