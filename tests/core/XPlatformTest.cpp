#include "core/XPlatform.h"

#include "app/AppInterface.h"
#include "Editor/SoundImport.h"
#include "core/Property.h"
#include "core/XLog.h"
#include "data/AssetUtil.h"
#include "data/DefBinPack.h"
#include "data/SoundSchema.h"
#include "data/XmlReader.h"
#include "import/Image.h"
#include "support/ChildCheck.h"
#include "support/DebugOutputCapture.h"
#include "support/NamedPipe.h"
#include "support/NotRegularFile.h"
#include "support/ScratchFolder.h"

#include "D3DX9Shader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>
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
// once with one line naming it, on the debugger output and in the log. A file that cannot be opened
// is refused the same way with the system's reason, whatever it is (another user's file, a path
// through a file, a name too long, a loop of links, no descriptor left); a missing file says nothing
// (its reader reports it its own way). The checks run in a child that a wait on the pipe would see
// ended, or that another user or a descriptor limit must not reach the test program in.
TEST_F(XPlatformFiles, OpeningToReadRefusesWhatIsNoRegularFileOrDoesNotOpenWithOneLine)
{
    std::ofstream(Path("plain.txt")) << "abc";
    std::ofstream(Path("private.txt")) << "abc";
    ASSERT_EQ(chmod(Path("private.txt").c_str(), 0), 0);
    std::filesystem::create_directory(Path("folder"));
    ASSERT_TRUE(NamedPipeMake(Path("pipe")));
    ASSERT_EQ(symlink(Path("loop").c_str(), Path("loop").c_str()), 0);
    const std::string longName = Path(std::string(NAME_MAX + 1, 'n').c_str());
    auto cannot = [](const std::string& path, const char* why) {
        return "Can't open '" + path + "': " + why + "; it is not read\n";
    };
    typedef std::function<ChildCheckResult(const std::function<bool()>&)> Runner;
    const Runner asItself = [](const std::function<bool()>& check) {
        return ChildCheckRun([] { return true; }, check);
    };
    const Runner asAnotherUser = [&](const std::function<bool()>& check) {
        return ChildCheckRunUnprivileged(mFolder.Path(), check);
    };
    struct Case
    {
        const char* mLabel;
        Runner mRun;
        std::string mPath;
        bool mWithoutDescriptors;            // every one taken while the file opens, the log's too
        bool mOpens;
        std::string mSaid;
        std::string mLogged;
    } cases[] = {
        {"a regular file", asItself, Path("plain.txt"), false, true, "", ""},
        {"a missing file", asItself, Path("missing.txt"), false, false, "", ""},
        {"a folder", asItself, Path("folder"), false, false, NamedPipeRefusal(Path("folder")),
         NamedPipeRefusal(Path("folder"))},
        {"a named pipe", asItself, Path("pipe"), false, false, NamedPipeRefusal(Path("pipe")),
         NamedPipeRefusal(Path("pipe"))},
        {"another user's file", asAnotherUser, Path("private.txt"), false, false,
         cannot(Path("private.txt"), "Permission denied"), cannot(Path("private.txt"), "Permission denied")},
        {"a path through a file", asItself, Path("plain.txt/x"), false, false,
         cannot(Path("plain.txt/x"), "Not a directory"), cannot(Path("plain.txt/x"), "Not a directory")},
        {"a name too long", asItself, longName, false, false, cannot(longName, "File name too long"),
         cannot(longName, "File name too long")},
        {"a loop of links", asItself, Path("loop"), false, false,
         cannot(Path("loop"), "Too many levels of symbolic links"),
         cannot(Path("loop"), "Too many levels of symbolic links")},
        {"no descriptor left", asItself, Path("plain.txt"), true, false,
         cannot(Path("plain.txt"), "Too many open files") + "Can't open the log file '" + Path("log.txt") +
             "': Too many open files\n",
         ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        // A log another user may write too.
        std::filesystem::remove(Path("log.txt"));
        std::ofstream(Path("log.txt")).flush();
        ASSERT_EQ(chmod(Path("log.txt").c_str(), 0666), 0);
        ChildCheckResult result = c.mRun([&] {
            DebugOutputCapture output;
            XLogInitForCopy(Path("log.txt").c_str());
            std::vector<int> taken;
            for (int fd; c.mWithoutDescriptors && (fd = open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
                taken.push_back(fd);
            FILE* pFile = XFileOpenToRead(c.mPath.c_str());
            for (int fd : taken)
                close(fd);
            char bytes[4] = {};
            bool read = pFile != nullptr && fread(bytes, 1, 3, pFile) == 3 && std::string(bytes) == "abc";
            if (pFile != nullptr)
                fclose(pFile);
            fprintf(stderr, "read %d; said: %s; logged: %s\n", read, output.Text().c_str(),
                    mFolder.Read("log.txt").c_str());
            return read == c.mOpens && output.Text() == c.mSaid && mFolder.Read("log.txt") == c.mLogged;
        });
        if (result == CHILD_CHECK_UNAVAILABLE)
        {
            fprintf(stderr, "%s: left out, as no unprivileged user can reach the folder here\n", c.mLabel);
            continue;
        }
        EXPECT_EQ(result, CHILD_CHECK_PASSED);
    }
}

// Each reader of a file named from outside (definitions and settings, profiles' and sources'
// bytes, sounds, compiled files and packs, shaders and their includes) says why a file that is there
// does not open, in the readers' one wording, where each said only that it failed.
TEST_F(XPlatformFiles, EveryReaderOfAFileByNameSaysWhyItDoesNotOpen)
{
    const std::string loop = Path("loop");
    ASSERT_EQ(symlink(loop.c_str(), loop.c_str()), 0);
    std::ofstream(Path("top.hlsl")) << "#include \"loop\"\nfloat4 MainPS() : COLOR { return 1; }\n";
    const std::string said = "Can't open '" + loop + "': Too many levels of symbolic links";
    auto compile = [](const std::string& path) {
        ID3DXBuffer* pErrors = nullptr;
        D3DXCompileShaderFromFileA(path.c_str(), nullptr, nullptr, "MainPS", "ps_3_0", 0, nullptr, &pErrors, nullptr);
        std::string errors = pErrors != nullptr ? (const char*)pErrors->GetBufferPointer() : "";
        if (pErrors != nullptr)
            pErrors->Release();
        return errors;
    };
    uint8_t* pBytes = nullptr;
    int size = 0;
    DefSoundImportData sound = {};
    DefSoundImportSpec spec = {};
    std::array<uint8_t, 8> range = {};
    struct Case
    {
        const char* mLabel;
        std::function<std::string()> mRead;  // what the reader gives back besides the debugger output
    } cases[] = {
        {"a text definition", [&] {
             XmlReader reader;
             XmlReaderInit(&reader);
             XmlReaderOpenFile(&reader, loop.c_str());
             XmlReaderDispose(&reader);
             return std::string();
         }},
        {"a property file", [&] { return PropertyFileLoad(loop.c_str()) ? "read" : ""; }},
        {"a source's bytes", [&] { return AssetUtilReadFileBytes(loop.c_str(), &pBytes, &size) ? "read" : ""; }},
        {"an image", [&] { return ImageFileRead(loop.c_str(), &pBytes, &size) == IMAGE_FILE_READ ? "read" : ""; }},
        {"a WAVE file", [&] { return ReadWav(loop.c_str(), &sound, &spec) ? "read" : ""; }},
        {"an Ogg file", [&] { return SoundImportOgg(loop.c_str(), &sound, &spec) ? "read" : ""; }},
        {"a pack's catalog", [&] {
             XList<PackLocation> locations;
             return DefBinReadPackCatalogFile(loop.c_str(), &locations, true) ? "read" : "";
         }},
        {"a compiled file's blob", [&] {
             DefHeader* pHeader = nullptr;
             return DefBinLoadDefHeaderFromFile(&pHeader, nullptr, loop.c_str(), 12, 8, 8) ? "read" : "";
         }},
        {"a pack's hardware buffer", [&] {
             return DefBinReadFileRange(loop.c_str(), range.data(), 0, (uint32_t)range.size()) ? "read" : "";
         }},
        {"a shader", [&] { return compile(loop); }},
        {"a shader's include", [&] { return compile(Path("top.hlsl")); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        DebugOutputCapture output;
        std::string given = c.mRead();
        EXPECT_NE(given, "read");
        std::string all = output.Text() + given;
        size_t at = all.find(said);
        EXPECT_NE(at, std::string::npos) << all;
        EXPECT_EQ(all.find(said, at + 1), std::string::npos) << "said once\n" << all;
    }
}

TEST(XPlatform, ShellOpenRefusesTextsThatReadAsOptions)
{
    EXPECT_FALSE(XShellOpen("--help"));
    EXPECT_FALSE(XShellOpen(""));
}

} // namespace
