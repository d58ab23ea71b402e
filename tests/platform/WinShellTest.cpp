/*
 * Checks which folder SHGetFolderPathA gives for CSIDL_APPDATA as XDG_DATA_HOME and HOME change.
 * Two ScopedVariable objects put each table row into the environment, the folder is asked for, and
 * the objects restore the old values when the row's scope ends, so no row sees the one before it.
 */
#include "WinShell.h"

#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace
{

// Sets or unsets a variable for its lifetime.
class ScopedVariable
{
public:
    ScopedVariable(const char* name, std::optional<std::string> value) : mName(name)
    {
        // The old value is copied into a string first, because the setenv below may overwrite or
        // free what getenv points to.
        if (const char* old = getenv(name))
            mOld = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedVariable()
    {
        // A variable that was unset before is unset again, since an empty value is not the same as
        // none.
        if (mOld)
            setenv(mName, mOld->c_str(), 1);
        else
            unsetenv(mName);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the callers here pass
    // literals.
    const char* mName;
    std::optional<std::string> mOld;
};

TEST(WinShell, DataHomePassesOverUnusableCandidates)
{
    ScratchFolder folder("datahome");
    std::string base = folder.Path().string();
    // A plain file, so neither it nor a path below it can serve as a folder.
    std::ofstream(base + "/file") << "x";
    std::string userHome = getpwuid(getuid())->pw_dir;
    struct Case
    {
        const char* mLabel;
        std::optional<std::string> mDataHome;
        std::optional<std::string> mHome;
        // The rows that end in the user's real home pass 0, and only those under the scratch
        // folder pass the create flag.
        int mFlags;
        std::string mExpected;
    } cases[] = {
        {"the data home as set", base + "/data/", base + "/home", CSIDL_FLAG_CREATE, base + "/data"},
        {"unset: the home's", std::nullopt, base + "/home", CSIDL_FLAG_CREATE, base + "/home/.local/share"},
        {"relative: the home's", "data", base + "/home", CSIDL_FLAG_CREATE, base + "/home/.local/share"},
        {"too long: the home's", base + "/" + std::string(300, 'd'), base + "/home", CSIDL_FLAG_CREATE,
         base + "/home/.local/share"},
        {"under a file: the home's", base + "/file/data", base + "/home", CSIDL_FLAG_CREATE,
         base + "/home/.local/share"},
        {"a file: the home's", base + "/file", base + "/home", CSIDL_FLAG_CREATE, base + "/home/.local/share"},
        {"no home either: the user database's", std::nullopt, std::nullopt, 0, userHome + "/.local/share"},
        {"both relative: the user database's", "data", "home", 0, userHome + "/.local/share"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        ScopedVariable dataHome("XDG_DATA_HOME", c.mDataHome);
        ScopedVariable home("HOME", c.mHome);
        char path[MAX_PATH] = "unset";
        ASSERT_EQ(SHGetFolderPathA(nullptr, CSIDL_APPDATA | c.mFlags, nullptr, 0, path), S_OK);
        EXPECT_EQ(std::string(path), c.mExpected);
    }
}

} // namespace
