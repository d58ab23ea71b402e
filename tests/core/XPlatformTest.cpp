#include "core/XPlatform.h"

#include "app/AppInterface.h"
#include "core/XLog.h"
#include "support/ChildCheck.h"
#include "support/DebugOutputCapture.h"
#include "support/NamedPipe.h"
#include "support/NotRegularFile.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

class XPlatformFiles : public testing::Test
{
protected:
    std::string Path(const char* name) const { return mFolder.File(name); }

    ScratchFolder mFolder{"files"};
};

TEST(XPlatform, SaveFolderIsEmptyWhileCompilingAndPerUserAfter)
{
    AppInterface app;
    app.mAppName = "SaveTest";
    AppSetInterface(&app);

    ASSERT_TRUE(gCompilingMode);
    EXPECT_STREQ(XGetSaveGameFolder(), "");

    gCompilingMode = false;
    std::string expected = std::string(getenv("XDG_DATA_HOME")) + "/Brindlecove/SaveTest/";
    EXPECT_EQ(std::string(XGetSaveGameFolder()), expected);
    // The folder is kept once asked for; the short name is not read again.
    app.mAppName = "Other";
    EXPECT_EQ(std::string(XGetSaveGameFolder()), expected);
    gCompilingMode = true;
    EXPECT_STREQ(XGetSaveGameFolder(), "");
    AppSetInterface(nullptr);
}

// A save folder that would not fit its buffer is refused, never cut (a cut path names another
// folder): saves and the log go to the working folder, with a message.
TEST(XPlatform, SaveFolderTooLongIsTheWorkingFolder)
{
    ScratchFolder folder("longsave");
    std::string base = folder.Path().string();
    // Fits on its own, not with "/Brindlecove/SaveTest/" after it.
    std::string dataHome = base + "/" + std::string(250 - base.size(), 'd');
    // A fresh process: the folder is asked for once per process.
    std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
            AppInterface app;
            app.mAppName = "SaveTest";
            AppSetInterface(&app);
            gCompilingMode = false;
            std::string working = std::filesystem::current_path().string() + "/";
            _exit(XGetSaveGameFolder() == working ? 0 : 1);
        },
        testing::ExitedWithCode(0), "is too long; saving in the working folder");
    GTEST_FLAG_SET(death_test_style, style);
}

TEST_F(XPlatformFiles, ExistsForFilesAndFolders)
{
    std::ofstream(Path("file.txt")) << "x";
    EXPECT_TRUE(XFileExists(Path("file.txt").c_str()));
    EXPECT_TRUE(XFileExists(mFolder.Path().string().c_str()));
    EXPECT_FALSE(XFileExists(Path("missing.txt").c_str()));
}

// Only a regular file, or a link to one, is the kind a reader takes; whatever else is at the path
// is told from nothing there, and nothing is opened to tell it (a named pipe would hold the opening).
TEST_F(XPlatformFiles, KindTellsARegularFileFromNothingAndFromAnythingElse)
{
    std::ofstream(Path("file.txt")) << "x";
    ASSERT_EQ(symlink(Path("file.txt").c_str(), Path("link.txt").c_str()), 0);
    const struct
    {
        const char* mLabel;
        std::string mPath;
        XFileKind mKind;
    } kCases[] = {
        {"a regular file", Path("file.txt"), XFILE_KIND_REGULAR},
        {"a link to a regular file", Path("link.txt"), XFILE_KIND_REGULAR},
        {"nothing", Path("missing.txt"), XFILE_KIND_NONE},
        {"below a file", Path("file.txt") + "/inside.txt", XFILE_KIND_NONE},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.mLabel);
        EXPECT_EQ(XFileGetKind(c.mPath.c_str()), c.mKind);
    }
    int index = 0;
    for (const NotRegularFileKind& kind : NotRegularFileKinds())
    {
        SCOPED_TRACE(kind.mLabel);
        const std::string path = Path(("other" + std::to_string(index++)).c_str());
        ASSERT_TRUE(kind.mMake(path));
        EXPECT_EQ(XFileGetKind(path.c_str()), XFILE_KIND_OTHER);
    }
}

TEST_F(XPlatformFiles, LastWriteTimeIsAWindowsFileTime)
{
    std::ofstream(Path("dated.txt")) << "x";
    // 2000-01-01 00:00:00 UTC plus 0.5 s: 100-ns units counted from 1601.
    timespec times[2] = {{946684800, 500000000}, {946684800, 500000000}};
    ASSERT_EQ(utimensat(AT_FDCWD, Path("dated.txt").c_str(), times, 0), 0);

    uint64_t time = 1;
    EXPECT_TRUE(XGetFileLastWriteTime(Path("dated.txt").c_str(), &time));
    EXPECT_EQ(time, 125911584005000000ULL);

    EXPECT_FALSE(XGetFileLastWriteTime(Path("missing.txt").c_str(), &time));
    EXPECT_EQ(time, 0u);
}

TEST_F(XPlatformFiles, FindListsEveryEntryWithItsKind)
{
    std::ofstream(Path("a.txt")) << "a";
    std::ofstream(Path("noext")) << "b";
    std::filesystem::create_directory(mFolder.Path() / "sub");

    std::set<std::string> files, folders;
    XFindFileData data;
    std::string folder = mFolder.Path().string() + "/";
    ASSERT_TRUE(XFindFirstFile(folder.c_str(), &data));
    do
    {
        (XFindFileIsDirectory(&data) ? folders : files).insert(XFindFileGetName(&data));
        EXPECT_NE(XFindFileGetLastWriteTime(&data), 0u);
    } while (XFindNextFile(&data));
    XFindClose(&data);

    EXPECT_EQ(files, (std::set<std::string>{"a.txt", "noext"}));
    EXPECT_EQ(folders, (std::set<std::string>{".", "..", "sub"}));
    EXPECT_FALSE(XFindFirstFile((folder + "missing/").c_str(), &data));
}

TEST_F(XPlatformFiles, FindListsAFolderLongerThanMaxPath)
{
    std::filesystem::path deep = mFolder.Path();
    while (deep.string().size() <= (size_t)MAX_PATH)
        deep /= std::string(60, 'd');
    std::filesystem::create_directories(deep);
    std::ofstream(deep / "inside.txt") << "x";

    std::set<std::string> names;
    XFindFileData data;
    ASSERT_TRUE(XFindFirstFile((deep.string() + "/").c_str(), &data));
    do
        names.insert(XFindFileGetName(&data));
    while (XFindNextFile(&data));
    XFindClose(&data);
    EXPECT_EQ(names, (std::set<std::string>{".", "..", "inside.txt"}));
}

TEST_F(XPlatformFiles, FindMarksLinksWithTheirTargetsKind)
{
    std::filesystem::create_directory(mFolder.Path() / "real");
    std::filesystem::create_directory_symlink(mFolder.Path() / "real", mFolder.Path() / "linked");
    std::filesystem::create_symlink(mFolder.Path() / "gone", mFolder.Path() / "dangling");

    XFindFileData data;
    std::string folder = mFolder.Path().string() + "/";
    std::set<std::string> links, folders;
    ASSERT_TRUE(XFindFirstFile(folder.c_str(), &data));
    do
    {
        if (XFindFileIsLink(&data))
            links.insert(XFindFileGetName(&data));
        if (XFindFileIsDirectory(&data))
            folders.insert(XFindFileGetName(&data));
    } while (XFindNextFile(&data));
    XFindClose(&data);
    EXPECT_EQ(links, (std::set<std::string>{"linked", "dangling"}));
    EXPECT_EQ(folders, (std::set<std::string>{".", "..", "real", "linked"}));
}

TEST_F(XPlatformFiles, MakeDirectoriesCreatesFoldersButNotTheFile)
{
    MakeDirectoriesInFullPath(Path("a/b/c.txt").c_str());
    EXPECT_TRUE(std::filesystem::is_directory(mFolder.Path() / "a" / "b"));
    EXPECT_FALSE(std::filesystem::exists(mFolder.Path() / "a" / "b" / "c.txt"));

    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(mFolder.Path());
    MakeDirectoriesInFullPath("plain.txt");
    MakeDirectoriesInFullPath("x\\y/z.txt");
    std::filesystem::current_path(previous);
    EXPECT_FALSE(std::filesystem::exists(mFolder.Path() / "plain.txt"));
    EXPECT_TRUE(std::filesystem::is_directory(mFolder.Path() / "x\\y"));
}

// A file named from outside is read only when it is a regular file: anything else is refused at
// once with one line naming it, on the debugger output and in the log; a missing file says nothing
// (its reader reports it its own way). The checks run in a child that a wait on the pipe would see
// ended.
TEST_F(XPlatformFiles, OpeningToReadRefusesWhatIsNoRegularFileWithOneLine)
{
    std::ofstream(Path("plain.txt")) << "abc";
    std::filesystem::create_directory(Path("folder"));
    ASSERT_TRUE(NamedPipeMake(Path("pipe")));
    struct Case
    {
        const char* mLabel;
        std::string mPath;
        bool mOpens;
        bool mSaid;
    } cases[] = {
        {"a regular file", Path("plain.txt"), true, false},
        {"a missing file", Path("missing.txt"), false, false},
        {"a folder", Path("folder"), false, true},
        {"a named pipe", Path("pipe"), false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        std::filesystem::remove(Path("log.txt"));
        ChildCheckResult result = ChildCheckRun([] { return true; }, [&] {
            DebugOutputCapture output;
            XLogInitForCopy(Path("log.txt").c_str());
            FILE* pFile = XFileOpenToRead(c.mPath.c_str());
            char bytes[4] = {};
            bool read = pFile != nullptr && fread(bytes, 1, 3, pFile) == 3 && std::string(bytes) == "abc";
            if (pFile != nullptr)
                fclose(pFile);
            std::string said = c.mSaid ? NamedPipeRefusal(c.mPath) : "";
            fprintf(stderr, "read %d; said: %s; logged: %s\n", read, output.Text().c_str(),
                    mFolder.Read("log.txt").c_str());
            return read == c.mOpens && output.Text() == said && mFolder.Read("log.txt") == said;
        });
        EXPECT_EQ(result, CHILD_CHECK_PASSED);
    }
}

TEST(XPlatform, ShellOpenRefusesTextsThatReadAsOptions)
{
    EXPECT_FALSE(XShellOpen("--help"));
    EXPECT_FALSE(XShellOpen(""));
}

} // namespace
