#include "core/XFileReplace.h"

#include "support/ChildCheck.h"
#include "support/ChildRun.h"
#include "support/DebugOutputCapture.h"
#include "support/LockHook.h"
#include "support/ScratchFolder.h"
#include "support/SmallDisk.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{

class XFileReplaceTest : public testing::Test
{
protected:
    std::string Path(const char* name) const { return mFolder.File(name); }

    bool Replace(const std::string& path, const std::string& bytes)
    {
        return XFileReplaceWithBytes(path.c_str(), bytes.data(), bytes.size());
    }

    // Begun keeping the same, the pieces written in turn and committed: whether the begin and the
    // commit both held, and whether the commit said it kept the file.
    static bool SaveKeepingSame(const std::string& path, const std::vector<std::string>& pieces,
                                bool* pKept = nullptr)
    {
        XFileReplace replace;
        bool begun = XFileReplaceBeginKeepingSame(&replace, path.c_str());
        for (const std::string& piece : pieces)
        {
            if (begun)
                XFileReplaceWrite(&replace, piece.data(), piece.size());
        }
        bool saved = begun && XFileReplaceCommit(&replace);
        if (pKept != nullptr)
            *pKept = saved && replace.mKept;
        return saved;
    }

    // Every entry of the folder but the named file.
    std::vector<std::string> OtherEntries(const char* keep) const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(mFolder.Path()))
        {
            if (entry.path().filename() != keep)
                names.push_back(entry.path().filename().string());
        }
        return names;
    }

    ScratchFolder mFolder{"replace"};
    DebugOutputCapture mOutput;
};

// Bytes that differ at every position between two patterns, so a mix of them shows.
std::string Pattern(char first, size_t size)
{
    std::string text(size, first);
    for (size_t i = 0; i < size; i += 97)
        text[i] = (char)('0' + i % 10);
    return text;
}

TEST_F(XFileReplaceTest, ReplacesTheFileAndLeavesNothingElse)
{
    std::string path = Path("settings.xml");
    ASSERT_TRUE(Replace(path, "first"));
    EXPECT_EQ(mFolder.Read("settings.xml"), "first");
    ASSERT_TRUE(Replace(path, "second, longer"));
    EXPECT_EQ(mFolder.Read("settings.xml"), "second, longer");
    ASSERT_TRUE(Replace(path, ""));
    EXPECT_EQ(mFolder.Read("settings.xml"), "");
    EXPECT_TRUE(OtherEntries("settings.xml").empty());
    EXPECT_EQ(mOutput.Text(), "");
}

TEST_F(XFileReplaceTest, WrittenInPiecesAndAbortedLeavesTheOldFile)
{
    std::string path = Path("player1.sav");
    ASSERT_TRUE(Replace(path, "old"));
    XFileReplace replace;
    ASSERT_TRUE(XFileReplaceBegin(&replace, path.c_str()));
    XFileReplaceWrite(&replace, "ne", 2);
    XFileReplaceWrite(&replace, "w", 1);
    EXPECT_EQ(mFolder.Read("player1.sav"), "old") << "nothing shows before the commit";
    XFileReplaceAbort(&replace);
    EXPECT_EQ(mFolder.Read("player1.sav"), "old");
    EXPECT_TRUE(OtherEntries("player1.sav").empty());

    ASSERT_TRUE(XFileReplaceBegin(&replace, path.c_str()));
    XFileReplaceWrite(&replace, "ne", 2);
    XFileReplaceWrite(&replace, "w", 1);
    ASSERT_TRUE(XFileReplaceCommit(&replace));
    EXPECT_EQ(mFolder.Read("player1.sav"), "new");
}

TEST_F(XFileReplaceTest, RefusesWhatIsNoWritableFile)
{
    std::filesystem::create_directory(Path("folder"));
    std::ofstream(Path("locked.txt")) << "locked";
    std::filesystem::permissions(Path("locked.txt"), std::filesystem::perms::owner_read);
    struct Case
    {
        const char* mLabel;
        std::string mPath;
        const char* mMessage;
    } cases[] = {
        {"a folder", Path("folder"), "is not a writable file"},
        {"a device", "/dev/null", "is not a writable file"},
        {"a read-only file", Path("locked.txt"), "is not a writable file"},
        {"a missing folder", Path("missing/file.txt"), "can't make a temporary file for"},
        {"a path too long to hold", Path(std::string(300, 'n').c_str()), "path too long"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        mOutput.Clear();
        EXPECT_FALSE(Replace(c.mPath, "new"));
        EXPECT_NE(mOutput.Text().find(c.mMessage), std::string::npos) << mOutput.Text();
    }
    EXPECT_TRUE(std::filesystem::is_directory(Path("folder")));
    EXPECT_EQ(mFolder.Read("locked.txt"), "locked");
    EXPECT_EQ(OtherEntries("").size(), 2u) << "no temporary file stays";
}

// Begun keeping the same, a commit of exactly the old file's bytes leaves that file itself (the same
// inode, its time) and no temporary file; any other bytes replace it. The old bytes cross the
// pieces the comparison reads in.
TEST_F(XFileReplaceTest, BegunKeepingTheSameAFileThatHoldsTheBytesStaysAsItIs)
{
    const std::string old = Pattern('o', 10000);
    struct Case
    {
        const char* mLabel;
        std::vector<std::string> mPieces;
        bool mKept;
    } cases[] = {
        {"the same bytes at once", {old}, true},
        {"the same bytes in pieces", {old.substr(0, 4095), old.substr(4095, 2), old.substr(4097)}, true},
        {"one byte more", {old, "x"}, false},
        {"one byte less", {old.substr(0, old.size() - 1)}, false},
        {"the last byte differs", {old.substr(0, old.size() - 1), "x"}, false},
        {"the first byte differs", {"x", old.substr(1)}, false},
        {"nothing", {}, false},
    };
    std::string path = Path("fountain.particle");
    const auto oldTime = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 365);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        ASSERT_TRUE(Replace(path, old));
        std::filesystem::last_write_time(path, oldTime);
        struct stat before = {};
        ASSERT_EQ(stat(path.c_str(), &before), 0);
        bool kept = false;
        ASSERT_TRUE(SaveKeepingSame(path, c.mPieces, &kept));
        std::string written;
        for (const std::string& piece : c.mPieces)
            written += piece;
        struct stat after = {};
        ASSERT_EQ(stat(path.c_str(), &after), 0);
        EXPECT_EQ(mFolder.Read("fountain.particle"), written);
        EXPECT_EQ(kept, c.mKept);
        EXPECT_EQ(after.st_ino == before.st_ino, c.mKept);
        EXPECT_EQ(std::filesystem::last_write_time(path) == oldTime, c.mKept);
        EXPECT_TRUE(OtherEntries("fountain.particle").empty());
    }
    // Without an old file the bytes are written as by a plain replacement.
    XFileReplace replace;
    ASSERT_TRUE(XFileReplaceBeginKeepingSame(&replace, Path("new.particle").c_str()));
    XFileReplaceWrite(&replace, "new", 3);
    ASSERT_TRUE(XFileReplaceCommit(&replace));
    EXPECT_FALSE(replace.mKept);
    EXPECT_EQ(mFolder.Read("new.particle"), "new");
    EXPECT_EQ(mOutput.Text(), "");
}

// In a folder this user cannot write (read-only media, a shared install), a commit of the bytes the
// file already holds succeeds without making anything; any other commit fails and says why.
TEST_F(XFileReplaceTest, BegunKeepingTheSameInAFolderThisUserCannotWriteOnlyChangesFail)
{
    const std::string old = Pattern('o', 10000);
    std::string path = Path("player1.sav");
    ASSERT_TRUE(Replace(path, old));
    struct stat before = {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    struct Case
    {
        const char* mLabel;
        std::vector<std::string> mPieces;
        bool mSaved;
    } cases[] = {
        {"the same bytes", {old.substr(0, 5000), old.substr(5000)}, true},
        {"a byte differs", {old.substr(0, 5000), "x", old.substr(5001)}, false},
        {"fewer bytes", {old.substr(0, 5000)}, false},
        {"more bytes", {old, "x"}, false},
    };
    FolderWithoutWrite readOnly(mFolder.Path());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        ChildCheckResult result = ChildCheckRunUnprivileged(mFolder.Path(), [&] {
            mOutput.Clear();
            bool saved = SaveKeepingSame(path, c.mPieces);
            std::string said = mOutput.Text();
            bool told = c.mSaved ? said.empty() : said.find("Permission denied") != std::string::npos;
            fprintf(stderr, "saved %d, told %d: %s\n", saved, told, said.c_str());
            return saved == c.mSaved && told;
        });
        if (result == CHILD_CHECK_UNAVAILABLE)
            GTEST_SKIP() << "no unprivileged user can reach the folder here";
        EXPECT_EQ(result, CHILD_CHECK_PASSED);
        struct stat after = {};
        ASSERT_EQ(stat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(mFolder.Read("player1.sav"), old);
        EXPECT_TRUE(OtherEntries("player1.sav").empty());
    }
}

// Begun keeping the same, the bytes written all match the old file, but before the commit another
// process puts its own file under the name or deletes it: the commit writes its bytes, which are
// the last saved, rather than keep the other file.
TEST_F(XFileReplaceTest, BegunKeepingTheSameAFileAnotherWriterPutInPlaceIsReplaced)
{
    std::string path = Path("player1.sav");
    const std::string old = Pattern('o', 10000);
    struct Case
    {
        const char* mLabel;
        const char* mOther;   // the other writer's bytes; null: it deletes the file
    } cases[] = {
        {"another writer's bytes", "the other copy's profile"},
        {"deleted by another", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        ASSERT_TRUE(Replace(path, old));
        XFileReplace replace;
        ASSERT_TRUE(XFileReplaceBeginKeepingSame(&replace, path.c_str()));
        XFileReplaceWrite(&replace, old.data(), old.size());
        ChildEnd other = ChildRun([&] {
            bool done = c.mOther != nullptr ? XFileReplaceWithBytes(path.c_str(), c.mOther, strlen(c.mOther))
                                            : DeleteFileA(path.c_str());
            _exit(done ? 0 : 1);
        });
        ASSERT_TRUE(other.mInTime && WIFEXITED(other.mStatus) && WEXITSTATUS(other.mStatus) == 0)
            << "the other writer failed";
        EXPECT_TRUE(XFileReplaceCommit(&replace));
        EXPECT_EQ(mFolder.Read("player1.sav"), old);
        EXPECT_TRUE(OtherEntries("player1.sav").empty());
    }
    EXPECT_EQ(mOutput.Text(), "");
}

// Opens the file emptied and writes it anew, as a copy over it does: the same file under the same
// name, holding other bytes.
void RewriteInPlace(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Another program rewrites the file in place during a save begun keeping the same, or cuts it
// short, so the old file's handle reads its bytes instead of the ones compared. The path ends
// holding exactly the bytes saved, or the commit fails, says what happened and leaves the file as
// the other program made it.
TEST_F(XFileReplaceTest, BegunKeepingTheSameARewriteInPlaceNeverEndsInMixedBytes)
{
    std::string path = Path("player1.sav");
    const std::string old = Pattern('o', 10000);
    std::string changed = old;
    changed[7000] = 'x';
    struct Case
    {
        const char* mLabel;
        const std::string* mSaved;   // written in two halves
        std::string mOther;          // what the other program leaves in the file
        bool mAfterAll;              // it acts once every byte is written, not between the halves
        const char* mMessage;        // null: the commit holds
    } cases[] = {
        {"rewritten before the bytes differ", &changed, Pattern('t', 10000), false, "another program rewrote"},
        {"rewritten after every byte matched", &old, Pattern('t', 10000), true, "another program rewrote"},
        {"cut short before the bytes differ", &changed, old.substr(0, 100), false, "another program cut"},
        {"cut short after every byte matched", &old, old.substr(0, 100), true, "another program cut"},
        {"rewritten with the same bytes", &old, old, true, nullptr},
        {"rewritten longer after every byte matched", &old, old + "more", true, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        ASSERT_TRUE(Replace(path, old));
        mOutput.Clear();
        const std::string& saved = *c.mSaved;
        size_t half = saved.size() / 2;
        XFileReplace replace;
        ASSERT_TRUE(XFileReplaceBeginKeepingSame(&replace, path.c_str()));
        XFileReplaceWrite(&replace, saved.data(), half);
        if (!c.mAfterAll)
            RewriteInPlace(path, c.mOther);
        XFileReplaceWrite(&replace, saved.data() + half, saved.size() - half);
        if (c.mAfterAll)
            RewriteInPlace(path, c.mOther);
        EXPECT_EQ(XFileReplaceCommit(&replace), c.mMessage == nullptr);
        std::string now = mFolder.Read("player1.sav");
        const char* holds = now == saved ? "the saved bytes" : now == c.mOther ? "the other program's" : "a mix";
        EXPECT_STREQ(holds, c.mMessage == nullptr ? "the saved bytes" : "the other program's");
        if (c.mMessage != nullptr)
            EXPECT_NE(mOutput.Text().find(c.mMessage), std::string::npos) << mOutput.Text();
        else
            EXPECT_EQ(mOutput.Text(), "");
        EXPECT_TRUE(OtherEntries("player1.sav").empty());
    }
}

// A named pipe at the path: the begin refuses it, and a commit whose bytes all matched the file
// the pipe then took the place of never waits for a writer on it: the pipe holds no bytes, so the
// saved ones take its name. The checks run in a child that a hang would end.
TEST_F(XFileReplaceTest, ANamedPipeAtThePathIsNeverWaitedFor)
{
    std::string path = Path("player1.sav");
    std::string pipePath = Path("pipe");
    const std::string old = Pattern('o', 10000);
    ChildCheckResult result = ChildCheckRun([] { return true; }, [&] {
        bool refused = mkfifo(path.c_str(), 0644) == 0 && !SaveKeepingSame(path, {old}) &&
                       mOutput.Text().find("is not a writable file") != std::string::npos;
        XFileReplace replace;
        bool begun = unlink(path.c_str()) == 0 && Replace(path, old) &&
                     XFileReplaceBeginKeepingSame(&replace, path.c_str());
        bool piped = false;
        bool committed = false;
        if (begun)
        {
            XFileReplaceWrite(&replace, old.data(), old.size());
            piped = mkfifo(pipePath.c_str(), 0644) == 0 && rename(pipePath.c_str(), path.c_str()) == 0;
            committed = XFileReplaceCommit(&replace);
        }
        // Read only once it is a file: reading a pipe would wait.
        bool holds = std::filesystem::is_regular_file(path) && mFolder.Read("player1.sav") == old;
        fprintf(stderr, "begin refused %d, a pipe put in place %d, committed %d, the saved bytes in place %d\n",
                refused, piped, committed, holds);
        return refused && piped && committed && holds && OtherEntries("player1.sav").empty();
    });
    EXPECT_EQ(result, CHILD_CHECK_PASSED);
}

// The child rewrites the file with the two contents in turn, forever; it tells the test once it
// has started.
[[noreturn]] void RewriteUntilKilled(const std::string& path, const std::string* contents, ChildBeside& self)
{
    if (!self.Tell())
        _exit(2);
    for (int i = 0;; i++)
    {
        const std::string& text = contents[i & 1];
        if (!XFileReplaceWithBytes(path.c_str(), text.data(), text.size()))
            _exit(1);
    }
}

TEST_F(XFileReplaceTest, AKillAtAnyMomentLeavesTheOldOrTheNewFileWhole)
{
    std::string path = Path("gamesettings.xml");
    // Different sizes too, so that a cut file shows as well as a mixed one.
    const std::string contents[2] = {Pattern('a', 150000), Pattern('b', 230000)};
    ASSERT_TRUE(Replace(path, contents[0]));
    std::mt19937 random(12);
    for (int round = 0; round < 200; round++)
    {
        ChildBeside child([&](ChildBeside& self) { RewriteUntilKilled(path, contents, self); });
        ASSERT_TRUE(child.Heard());
        // Any moment is a valid one; the spread only makes the moments fall in every step.
        usleep((useconds_t)(random() % 4000));
        ASSERT_TRUE(WIFSIGNALED(child.Kill())) << "the rewriting child failed on its own";
        std::string text = mFolder.Read("gamesettings.xml");
        ASSERT_TRUE(text == contents[0] || text == contents[1]) << "round " << round << ": " << text.size() << " bytes";
    }
    // A killed rewrite may leave its temporary file, under a name nothing reads as the real one.
    for (const std::string& name : OtherEntries("gamesettings.xml"))
        EXPECT_TRUE(name.rfind("xfr", 0) == 0 && name.size() > 4 && name.substr(name.size() - 4) == ".tmp") << name;
}

// A child replacing the file: it writes part of the new bytes, tells the test, and commits the rest
// once the test tells it; its exit status 0 says the commit held.
[[noreturn]] void ReplaceWhenTold(const std::string& path, ChildBeside& self)
{
    XFileReplace replace;
    if (!XFileReplaceBegin(&replace, path.c_str()))
        _exit(2);
    XFileReplaceWrite(&replace, "new", 3);
    if (!self.Tell() || !self.Heard())
        _exit(3);
    XFileReplaceWrite(&replace, " bytes", 6);
    _exit(XFileReplaceCommit(&replace) ? 0 : 1);
}

// Another program's start cleans the folder while one replacement is under way and another was
// killed: the live one keeps its temporary file and commits, the killed one's file goes.
TEST_F(XFileReplaceTest, TheCleanupRemovesOnlyFilesNoLiveReplacementHolds)
{
    ASSERT_TRUE(Replace(Path("live.txt"), "old"));
    ASSERT_TRUE(Replace(Path("killed.txt"), "old"));
    ChildBeside live([&](ChildBeside& self) { ReplaceWhenTold(Path("live.txt"), self); });
    ASSERT_TRUE(live.Heard());
    ChildBeside killed([&](ChildBeside& self) { ReplaceWhenTold(Path("killed.txt"), self); });
    ASSERT_TRUE(killed.Heard());
    killed.Kill();
    EXPECT_EQ(OtherEntries("").size(), 4u) << "two files and two temporary ones";

    EXPECT_EQ(XFileReplaceRemoveLeftovers((mFolder.Path().string() + "/").c_str()), 1);
    EXPECT_EQ(OtherEntries("").size(), 3u);
    EXPECT_EQ(mOutput.Text(), "") << "a file a live replacement holds is no failure";

    EXPECT_TRUE(live.Tell());
    ChildEnd end = live.Wait();
    EXPECT_TRUE(end.mInTime && WIFEXITED(end.mStatus) && WEXITSTATUS(end.mStatus) == 0)
        << "the live replacement failed";
    EXPECT_EQ(mFolder.Read("live.txt"), "new bytes");
    EXPECT_EQ(mFolder.Read("killed.txt"), "old");
    EXPECT_EQ(OtherEntries("").size(), 2u);
}

// Another program's cleanup holds a file of the temporary files' form for the moment its deletion
// takes, and a save's new temporary file may be that one: the save's opening is refused then, as
// the stand-in refuses a lock a holder has, and tried again, a thousand times a millisecond apart
// (about a second: a save never stalls long), counted by the locks refused. A holder that keeps the
// name for good makes the save fail after its tries, say so and leave the old file; that check runs
// in a child that a save waiting for ever would see ended.
TEST_F(XFileReplaceTest, ATemporaryFileHeldElsewhereIsTriedAgainForAWhile)
{
    constexpr int kOpenTries = 1000;
    std::string path = Path("player1.sav");
    struct Case
    {
        const char* mLabel;
        int mRefusals;   // negative: every try
        bool mReplaced;
    } cases[] = {
        {"held for a moment", 3, true},
        {"held for all tries but the last", kOpenTries - 1, true},
        {"held for every try", kOpenTries, false},
        {"held for good", -1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        ASSERT_TRUE(Replace(path, "old"));
        ChildCheckResult result = ChildCheckRun([] { return true; }, [&] {
            mOutput.Clear();
            LockHookRefuse(c.mRefusals, EAGAIN);
            bool replaced = Replace(path, "new");
            LockHookClear();
            bool holds = mFolder.Read("player1.sav") == (c.mReplaced ? "new" : "old");
            bool told = c.mReplaced ? mOutput.Text().empty()
                                    : mOutput.Text().find("Device or resource busy") != std::string::npos;
            fprintf(stderr, "replaced %d, the file as expected %d, told %d: %s\n", replaced, holds, told,
                    mOutput.Text().c_str());
            return replaced == c.mReplaced && holds && told;
        });
        EXPECT_EQ(result, CHILD_CHECK_PASSED);
    }
}

// Under a umask of 0777 each file this user makes is one it can neither read nor write. A save
// fails and says why, and its temporary file goes; one a killed save left so is removed by the
// next cleanup as any other. Root reads everything, so the checks run as a user without privileges.
TEST_F(XFileReplaceTest, UnderAUmaskOf0777NoTemporaryFileStays)
{
    std::filesystem::permissions(mFolder.Path(), std::filesystem::perms::all);
    std::string folder = mFolder.Path().string() + "/";
    ChildCheckResult result = ChildCheckRunUnprivileged(mFolder.Path(), [&] {
        umask(0777);
        bool replaced = Replace(Path("player1.sav"), "new");
        bool told = mOutput.Text().find("Permission denied") != std::string::npos;
        bool saveLeftNothing = OtherEntries("").empty();
        int leftover = open(Path("xfr00AB.tmp").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        bool made = leftover >= 0 && close(leftover) == 0;
        bool removed = XFileReplaceRemoveLeftovers(folder.c_str()) == 1 && OtherEntries("").empty();
        fprintf(stderr, "replaced %d, told %d, the save left nothing %d, a leftover made %d and removed %d: %s\n",
                replaced, told, saveLeftNothing, made, removed, mOutput.Text().c_str());
        return !replaced && told && saveLeftNothing && made && removed;
    });
    if (result == CHILD_CHECK_UNAVAILABLE)
        GTEST_SKIP() << "no unprivileged user can reach the folder here";
    EXPECT_EQ(result, CHILD_CHECK_PASSED);
}

TEST_F(XFileReplaceTest, AFullDiskLeavesTheOldFile)
{
    std::string path = Path("player1.sav");
    const std::string oldText = Pattern('o', 8000);
    ChildCheckResult result = SmallDiskRun(mFolder.Path(), 64, [&] {
        if (!Replace(path, oldText))
            return false;
        bool replaced = Replace(path, Pattern('n', 256 * 1024));
        bool kept = mFolder.Read("player1.sav") == oldText;
        bool alone = OtherEntries("player1.sav").empty();
        bool told = mOutput.Text().find("No space left on device") != std::string::npos;
        fprintf(stderr, "replaced %d, old file kept %d, no temporary file %d, reason given %d\n", replaced, kept, alone,
                told);
        return !replaced && kept && alone && told;
    });
    if (result == CHILD_CHECK_UNAVAILABLE)
        GTEST_SKIP() << "no small file system can be mounted here (needs root or user namespaces)";
    EXPECT_EQ(result, CHILD_CHECK_PASSED);
}

// A disk that fills during a save begun keeping the same: the commit fails and says why, the old file
// stays whole and no temporary file is left, whether the bytes differ at once or only after all of
// the old ones (which the temporary file then takes from the old file first).
TEST_F(XFileReplaceTest, AFullDiskDuringASaveBegunKeepingTheSameLeavesTheOldFile)
{
    std::string path = Path("player1.sav");
    const std::string oldText = Pattern('o', 8000);
    const std::string more = Pattern('n', 256 * 1024);
    struct Case
    {
        const char* mLabel;
        std::vector<std::string> mPieces;
    } cases[] = {
        {"differing at once", {more}},
        {"the old bytes, then more", {oldText, more}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        ChildCheckResult result = SmallDiskRun(mFolder.Path(), 64, [&] {
            if (!Replace(path, oldText))
                return false;
            mOutput.Clear();
            bool replaced = SaveKeepingSame(path, c.mPieces);
            bool kept = mFolder.Read("player1.sav") == oldText;
            bool alone = OtherEntries("player1.sav").empty();
            bool told = mOutput.Text().find("No space left on device") != std::string::npos;
            fprintf(stderr, "replaced %d, old file kept %d, no temporary file %d, reason given %d\n", replaced, kept,
                    alone, told);
            return !replaced && kept && alone && told;
        });
        if (result == CHILD_CHECK_UNAVAILABLE)
            GTEST_SKIP() << "no small file system can be mounted here (needs root or user namespaces)";
        EXPECT_EQ(result, CHILD_CHECK_PASSED);
    }
}

} // namespace
