#include "WinFile.h"
#include "WinProcess.h"

#include "support/ChildCheck.h"
#include "support/ChildRun.h"
#include "support/LockHook.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

constexpr uint64_t FOUR_GIB = 1ull << 32;

OVERLAPPED At(uint64_t offset)
{
    OVERLAPPED at = {};
    at.Offset = (DWORD)offset;
    at.OffsetHigh = (DWORD)(offset >> 32);
    return at;
}

HANDLE OpenToRead(const std::string& path)
{
    return CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

// A sparse file past 4 GiB with the same word at the same low offset below and above that line, so
// a read that drops the high word of its offset reads the wrong one.
bool WriteSparseFile(const std::string& path)
{
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    bool ok = pwrite(fd, "0123456789low!", 14, 0) == 14 && pwrite(fd, "high", 4, FOUR_GIB + 10) == 4 &&
              ftruncate(fd, (off_t)(FOUR_GIB + 20)) == 0;
    close(fd);
    return ok;
}

// Every read names its own place; none depends on the one before, and none moves past the end.
TEST(WinFile, PositionedReadsStartWhereTheirOffsetWordsSay)
{
    ScratchFolder folder("winfile-read");
    std::string path = folder.File("sparse.bin");
    if (!WriteSparseFile(path))
        GTEST_SKIP() << "this file system holds no sparse file past 4 GiB";
    HANDLE file = OpenToRead(path);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    struct Case
    {
        const char* label;
        uint64_t offset;
        DWORD size;
        std::string expected;
    } cases[] = {
        {"inside", 10, 4, "low!"},
        {"at the start, after a read further on", 0, 3, "012"},
        {"past 4 GiB", FOUR_GIB + 10, 4, "high"},
        {"across the end: what is there", FOUR_GIB + 18, 4, std::string(2, '\0')},
        {"at the end: nothing", FOUR_GIB + 20, 4, ""},
        {"far past the end: nothing", 3 * FOUR_GIB, 4, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        char bytes[8] = {};
        DWORD read = 99;
        OVERLAPPED at = At(c.offset);
        EXPECT_TRUE(ReadFile(file, bytes, c.size, &read, &at));
        EXPECT_EQ(std::string(bytes, read), c.expected);
    }
    LARGE_INTEGER size = {};
    EXPECT_TRUE(GetFileSizeEx(file, &size));
    EXPECT_EQ((uint64_t)size.QuadPart, FOUR_GIB + 20);
    EXPECT_TRUE(CloseHandle(file));
}

// Reading opens only a file that exists, and only to read; a folder opens but gives neither bytes
// nor a size.
TEST(WinFile, ReadingOpensAnExistingFileOnlyToRead)
{
    ScratchFolder folder("winfile-open");
    std::string path = folder.File("data.bin");
    {
        int fd = open(path.c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_EQ(write(fd, "abc", 3), 3);
        close(fd);
    }
    EXPECT_EQ(OpenToRead(folder.File("missing.bin")), INVALID_HANDLE_VALUE);

    HANDLE file = OpenToRead(path);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 9;
    EXPECT_FALSE(WriteFile(file, "x", 1, &written, nullptr));
    char byte = 0;
    DWORD read = 0;
    EXPECT_FALSE(ReadFile(file, &byte, 1, &read, nullptr));
    OVERLAPPED at = At(2);
    EXPECT_TRUE(ReadFile(file, &byte, 1, &read, &at));
    EXPECT_EQ(byte, 'c');
    // A handle is its descriptor plus one; a child process started later must not inherit it.
    EXPECT_EQ(fcntl((int)(intptr_t)file - 1, F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
    CloseHandle(file);

    HANDLE dir = OpenToRead(folder.Path().string());
    if (dir != INVALID_HANDLE_VALUE)
    {
        at = At(0);
        EXPECT_FALSE(ReadFile(dir, &byte, 1, &read, &at));
        LARGE_INTEGER size = {};
        EXPECT_FALSE(GetFileSizeEx(dir, &size));
        CloseHandle(dir);
    }
}

// What stands at the path, for the openings that must never wait on it.
struct FileKindCase
{
    const char* mLabel;
    std::function<bool(const std::string& path)> mMake;
    DWORD mReadError;     // 0: the reading opening keeps it
    DWORD mAppendError;   // 0: the appending opening keeps it
};

bool MakeFile(const std::string& path)
{
    return (bool)(std::ofstream(path) << "abc");
}

// Reading and appending a file named from outside open at once and keep only a regular file: a
// named pipe, read by someone or not, a device and a folder are refused with ERROR_NOT_A_FILE. The checks run in a child that a wait on the pipe would see ended.
TEST(WinFile, ReadingAndAppendingKeepOnlyARegularFileAndNeverWait)
{
    ScratchFolder folder("winfile-kinds");
    int reader = -1;
    const FileKindCase cases[] = {
        {"a regular file", MakeFile, 0, 0},
        {"a link to a regular file", [&](const std::string& path) {
             return MakeFile(path + ".target") && symlink((path + ".target").c_str(), path.c_str()) == 0;
         }, 0, 0},
        {"a folder", [](const std::string& path) { return mkdir(path.c_str(), 0755) == 0; }, ERROR_NOT_A_FILE,
         ERROR_NOT_A_FILE},
        {"a named pipe nobody reads", [](const std::string& path) { return mkfifo(path.c_str(), 0600) == 0; },
         ERROR_NOT_A_FILE, ERROR_NOT_A_FILE},
        {"a named pipe another opening reads", [&](const std::string& path) {
             reader = mkfifo(path.c_str(), 0600) == 0 ? open(path.c_str(), O_RDONLY | O_NONBLOCK) : -1;
             return reader >= 0;
         }, ERROR_NOT_A_FILE, ERROR_NOT_A_FILE},
        {"a link to a device", [](const std::string& path) { return symlink("/dev/null", path.c_str()) == 0; },
         ERROR_NOT_A_FILE, ERROR_NOT_A_FILE},
    };
    int index = 0;
    for (const FileKindCase& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        std::string path = folder.File(("kind" + std::to_string(index++)).c_str());
        ASSERT_TRUE(c.mMake(path));
        ChildCheckResult result = ChildCheckRun([] { return true; }, [&] {
            FILE* file = PlatformOpenFileToRead(path.c_str());
            DWORD readError = file != nullptr ? 0 : GetLastError();
            char bytes[4] = {};
            bool readWhole = file == nullptr || (fread(bytes, 1, 3, file) == 3 && std::string(bytes) == "abc");
            if (file != nullptr)
                fclose(file);
            HANDLE appended = CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, 0,
                                          nullptr);
            DWORD appendError = appended != INVALID_HANDLE_VALUE ? 0 : GetLastError();
            if (appended != INVALID_HANDLE_VALUE)
                CloseHandle(appended);
            fprintf(stderr, "read: error %u, the bytes read whole %d; append: error %u\n", (unsigned)readError,
                    readWhole, (unsigned)appendError);
            return readError == c.mReadError && readWhole && appendError == c.mAppendError;
        });
        EXPECT_EQ(result, CHILD_CHECK_PASSED);
    }
    if (reader >= 0)
        close(reader);
    std::string whole;
    EXPECT_TRUE(PlatformReadWholeFile(folder.File("kind0").c_str(), &whole));
    EXPECT_EQ(whole, "abc");
}

// A save's temporary file is written without sharing: while its handle lives no one deletes it,
// as on Windows; the other kinds of opening hold nothing.
TEST(WinFile, AFileWrittenWithoutSharingCannotBeDeletedWhileOpen)
{
    ScratchFolder folder("winfile-held");
    struct Case
    {
        const char* mLabel;
        DWORD mAccess;
        DWORD mShare;
        DWORD mDisposition;
        bool mHeld;
    } cases[] = {
        {"written without sharing", GENERIC_WRITE, 0, CREATE_ALWAYS, true},
        {"written, shared for reading", GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS, false},
        {"appended", FILE_APPEND_DATA, 0, OPEN_ALWAYS, false},
        {"read", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        std::string path = folder.File("file.tmp");
        HANDLE before = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(before, INVALID_HANDLE_VALUE);
        EXPECT_TRUE(WriteFile(before, "abc", 3, nullptr, nullptr));
        CloseHandle(before);
        HANDLE file = CreateFileA(path.c_str(), c.mAccess, c.mShare, nullptr, c.mDisposition, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        EXPECT_EQ(DeleteFileA(path.c_str()), !c.mHeld);
        if (c.mHeld)
        {
            EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
            EXPECT_TRUE(WriteFile(file, "new", 3, nullptr, nullptr));
        }
        CloseHandle(file);
        if (c.mHeld)
        {
            EXPECT_EQ(folder.Read("file.tmp"), "new") << "opened from empty, written whole";
            EXPECT_TRUE(DeleteFileA(path.c_str())) << "let go with its handle";
        }
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    EXPECT_FALSE(DeleteFileA(folder.File("missing.tmp").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

HANDLE OpenHeld(const std::string& path)
{
    return CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
}

// True when the opening failed for a file another handle holds.
bool RefusedAsHeld(HANDLE file)
{
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_SHARING_VIOLATION;
    CloseHandle(file);
    return false;
}

bool DeletionRefusedAsHeld(const std::string& path)
{
    return !DeleteFileA(path.c_str()) && GetLastError() == ERROR_SHARING_VIOLATION;
}

// A held file is refused at once, never after a wait: whether the step was refused as held within
// a second, long on any machine.
bool RefusedAtOnce(const std::function<bool()>& refused)
{
    auto start = std::chrono::steady_clock::now();
    bool wasRefused = refused();
    return wasRefused && std::chrono::steady_clock::now() - start < std::chrono::seconds(1);
}

// A held file refuses another holding opening and a deletion at once and untouched, as Windows
// fails them with a sharing violation: from the same process, from a child that inherited the
// holder's descriptor, and from another process. The checks run in a child that a hang would end.
TEST(WinFile, AHeldFileRefusesAnotherHoldingOpeningAtOnce)
{
    ScratchFolder folder("winfile-twice");
    std::string path = folder.File("file.tmp");
    ChildCheckResult result = ChildCheckRun([] { return true; }, [&] {
        HANDLE file = OpenHeld(path);
        bool held = file != INVALID_HANDLE_VALUE && WriteFile(file, "abc", 3, nullptr, nullptr);
        bool again = RefusedAtOnce([&] { return RefusedAsHeld(OpenHeld(path)); });
        bool deletion = RefusedAtOnce([&] { return DeletionRefusedAsHeld(path); });
        ChildEnd inheritor = ChildRun([&] {
            if (!RefusedAtOnce([&] { return RefusedAsHeld(OpenHeld(path)); }))
                _exit(1);
        });
        bool inherited = inheritor.mInTime && WIFEXITED(inheritor.mStatus) && WEXITSTATUS(inheritor.mStatus) == 0;
        bool untouched = folder.Read("file.tmp") == "abc";
        CloseHandle(file);
        HANDLE after = OpenHeld(path);
        bool freed = after != INVALID_HANDLE_VALUE && CloseHandle(after);
        fprintf(stderr, "held %d, refused at once again %d, to a deletion %d, to an inheritor %d, untouched %d, "
                        "freed %d\n", held, again, deletion, inherited, untouched, freed);
        return held && again && deletion && inherited && untouched && freed;
    });
    EXPECT_EQ(result, CHILD_CHECK_PASSED);
}

// A child that holds the file until it is killed; it tells once it holds it.
[[noreturn]] void HoldUntilKilled(const std::string& path, ChildBeside& self)
{
    if (OpenHeld(path) == INVALID_HANDLE_VALUE || !self.Tell())
        _exit(1);
    for (;;)
        pause();
}

// A child that holds the folder until it is killed; it tells once it holds it.
[[noreturn]] void HoldFolderUntilKilled(const std::string& folder, ChildBeside& self)
{
    if (PlatformHoldFolder(folder.c_str()) == INVALID_HANDLE_VALUE || !self.Tell())
        _exit(1);
    for (;;)
        pause();
}

// What a second hold of the folder meets: refused at once as held, naming its holder, or taken.
struct FolderHoldSeen
{
    bool mRefusedAsHeld;
    bool mNamed;
    DWORD mHolder;
    std::string mCommandLine;
};

FolderHoldSeen TryHoldFolder(const std::string& folder)
{
    FolderHoldSeen seen = {};
    seen.mRefusedAsHeld = RefusedAtOnce([&] { return RefusedAsHeld(PlatformHoldFolder(folder.c_str())); });
    seen.mNamed = PlatformFolderHolder(folder.c_str(), &seen.mHolder, &seen.mCommandLine);
    return seen;
}

// A folder is held by one opening at a time, another of this process's as another process's, and
// the second is told who holds it: the process and its command line, the program by its file's
// name. A killed holder holds nothing, and a folder no one holds names no one.
TEST(WinFile, AFolderIsHeldByOneOpeningAtATimeWhichIsNamed)
{
    ScratchFolder folder("winfile-folder");
    const std::string path = folder.Path().string();
    const std::string program = std::filesystem::path(std::filesystem::read_symlink("/proc/self/exe")).filename();
    DWORD holder = 0;
    std::string commandLine;
    EXPECT_FALSE(PlatformFolderHolder(path.c_str(), &holder, &commandLine)) << "held by " << holder;

    HANDLE held = PlatformHoldFolder(path.c_str());
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    FolderHoldSeen here = TryHoldFolder(path);
    EXPECT_TRUE(here.mRefusedAsHeld);
    EXPECT_TRUE(here.mNamed);
    EXPECT_EQ(here.mHolder, GetCurrentProcessId());
    EXPECT_EQ(here.mCommandLine.rfind(program + " ", 0), 0u) << here.mCommandLine;
    CloseHandle(held);

    ChildBeside other([&](ChildBeside& self) { HoldFolderUntilKilled(path, self); });
    ASSERT_TRUE(other.Heard());
    FolderHoldSeen beside = TryHoldFolder(path);
    EXPECT_TRUE(beside.mRefusedAsHeld);
    EXPECT_TRUE(beside.mNamed);
    EXPECT_EQ(beside.mHolder, (DWORD)other.Pid());
    other.Kill();
    held = PlatformHoldFolder(path.c_str());
    EXPECT_NE(held, INVALID_HANDLE_VALUE) << "a killed holder holds nothing";
    CloseHandle(held);

    EXPECT_EQ(PlatformHoldFolder(folder.File("missing").c_str()), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

// Another process holds the file: deletions and holding openings are refused while it lives, and
// a killed holder holds nothing. The checks run in a child that a hang would end; the holder, its
// child, goes with it, pass or fail.
TEST(WinFile, AFileHeldByAnotherProcessIsLetGoWhenItEnds)
{
    ScratchFolder folder("winfile-other");
    std::string path = folder.File("xfr0001.tmp");
    ChildCheckResult result = ChildCheckRun([] { return true; }, [&] {
        ChildBeside holder([&](ChildBeside& self) { HoldUntilKilled(path, self); });
        bool holds = holder.Heard();
        bool deletion = holds && DeletionRefusedAsHeld(path);
        bool opening = holds && RefusedAsHeld(OpenHeld(path));
        holder.Kill();
        bool deleted = DeleteFileA(path.c_str()) && !std::filesystem::exists(path);
        fprintf(stderr, "held %d, deletion refused %d, opening refused %d, deleted once let go %d\n", holds, deletion,
                opening, deleted);
        return holds && deletion && opening && deleted;
    });
    EXPECT_EQ(result, CHILD_CHECK_PASSED);
}

// A lock the system refuses, for whatever reason, leaves the deletion unable to tell that no
// handle holds the file: it counts as held, and the file stays (on a file system that keeps no
// locks, a leftover stays rather than a live save losing its file).
TEST(WinFile, ADeletionWhoseLockIsRefusedLeavesTheFile)
{
    ScratchFolder folder("winfile-nolock");
    std::string path = folder.File("xfr0001.tmp");
    struct Case
    {
        const char* mLabel;
        int mError;
    } cases[] = {
        {"by another holder", EAGAIN},
        {"by a file system that keeps no locks", ENOLCK},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        std::ofstream(path) << "leftover";
        LockHookRefuse(1, c.mError);
        EXPECT_TRUE(DeletionRefusedAsHeld(path));
        LockHookClear();
        EXPECT_EQ(folder.Read("xfr0001.tmp"), "leftover");
    }
}

// The holder's umask leaves its file write-only, readable only or neither, so the deleting user
// (not root, who reads everything) may have no way to read it: a held file is still never deleted.
// Once it is let go, it goes: a file of its own the deleter can open in no way is made readable
// to it first.
TEST(WinFile, ADeletionRefusesAHeldFileWhateverItsPermissions)
{
    ScratchFolder folder("winfile-umask");
    std::filesystem::permissions(folder.Path(), std::filesystem::perms::all);
    struct Case
    {
        const char* mLabel;
        mode_t mUmask;
    } cases[] = {
        {"write-only", 0577},
        {"readable only", 0377},
        {"neither", 0777},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        std::string path = folder.File("xfr0001.tmp");
        ChildCheckResult result = ChildCheckRunUnprivileged(folder.Path(), [&] {
            umask(c.mUmask);
            HANDLE file = OpenHeld(path);
            bool held = file != INVALID_HANDLE_VALUE;
            bool refused = held && !DeleteFileA(path.c_str()) && GetLastError() == ERROR_SHARING_VIOLATION;
            bool written = held && WriteFile(file, "new", 3, nullptr, nullptr);
            if (held)
                CloseHandle(file);
            bool deleted = DeleteFileA(path.c_str()) && access(path.c_str(), F_OK) != 0;
            fprintf(stderr, "held %d, deletion refused %d, written %d, deleted once let go %d\n", held, refused,
                    written, deleted);
            return held && refused && written && deleted;
        });
        if (result == CHILD_CHECK_UNAVAILABLE)
            GTEST_SKIP() << "no unprivileged user can reach the folder here";
        EXPECT_EQ(result, CHILD_CHECK_PASSED);
        std::filesystem::remove(path);
    }
}

// This user's own file that it may neither read nor write is made readable for the deletion's
// lock; a deletion that then fails leaves the file as it found it, mode included: in a folder this
// user cannot write, and while a handle holds the file (as a save under way in another copy of the
// program holds its temporary file). Root reads everything, so the checks run without privileges.
TEST(WinFile, ADeletionThatFailsLeavesTheFilesModeAsItWas)
{
    ScratchFolder folder("winfile-mode");
    std::filesystem::permissions(folder.Path(), std::filesystem::perms::all);
    struct Case
    {
        const char* mLabel;
        bool mHeld;          // else the folder is made unwritable
        DWORD mError;
    } cases[] = {
        {"in a folder this user cannot write", false, EACCES},
        {"held by a handle", true, ERROR_SHARING_VIOLATION},
    };
    int index = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        std::string inner = folder.File(("inner" + std::to_string(index++)).c_str());
        std::string path = inner + "/xfr0001.tmp";
        ChildCheckResult result = ChildCheckRunUnprivileged(folder.Path(), [&] {
            if (mkdir(inner.c_str(), 0755) != 0)
                return false;
            umask(0777);
            HANDLE held = OpenHeld(path);
            if (held == INVALID_HANDLE_VALUE)
                return false;
            if (!c.mHeld)
                CloseHandle(held);
            bool unwritable = c.mHeld || chmod(inner.c_str(), 0555) == 0;
            bool refused = !DeleteFileA(path.c_str()) && GetLastError() == c.mError;
            struct stat info = {};
            bool stays = stat(path.c_str(), &info) == 0;
            chmod(inner.c_str(), 0755);
            fprintf(stderr, "unwritable %d, refused %d, stays %d, mode %o\n", unwritable, refused, stays,
                    (unsigned)(info.st_mode & 07777));
            return unwritable && refused && stays && (info.st_mode & 07777) == 0;
        });
        if (result == CHILD_CHECK_UNAVAILABLE)
            GTEST_SKIP() << "no unprivileged user can reach the folder here";
        EXPECT_EQ(result, CHILD_CHECK_PASSED);
    }
}

// Each step of holding at the moment only a race reaches otherwise: another process's step runs
// just after an opening's or a deletion's lock, before it checks what the name names.
TEST(WinFile, EachStepOfHoldingStandsAtTheMomentBetweenLockAndName)
{
    ScratchFolder folder("winfile-steps");
    std::string path = folder.File("xfr0001.tmp");
    std::string other = folder.File("xfr0002.tmp");

    // A deletion takes the name from an opening: the opening makes the file anew, so what it
    // writes is under the name.
    LockHookAfterNext([&] { unlink(path.c_str()); });
    HANDLE file = OpenHeld(path);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(WriteFile(file, "new", 3, nullptr, nullptr));
    CloseHandle(file);
    EXPECT_EQ(folder.Read("xfr0001.tmp"), "new");
    EXPECT_FALSE(LockHookStepWaits()) << "the opening took no lock";

    // A holding opening meets a deletion under way: it is refused, and the deletion goes on.
    bool refused = false;
    LockHookAfterNext([&] { refused = RefusedAsHeld(OpenHeld(path)); });
    EXPECT_TRUE(DeleteFileA(path.c_str()));
    EXPECT_FALSE(LockHookStepWaits()) << "the deletion took no lock";
    EXPECT_TRUE(refused);
    EXPECT_FALSE(std::filesystem::exists(path));

    // A held file takes the name from a deletion under way: the deletion finds it held and leaves it.
    HANDLE held = OpenHeld(other);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(WriteFile(held, "held", 4, nullptr, nullptr));
    std::ofstream(path) << "leftover";
    LockHookAfterNext([&] { rename(other.c_str(), path.c_str()); });
    EXPECT_FALSE(DeleteFileA(path.c_str()));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    EXPECT_FALSE(LockHookStepWaits()) << "the deletion took no lock";
    EXPECT_EQ(folder.Read("xfr0001.tmp"), "held");
    CloseHandle(held);
}

// A deletion running beside a writer, over and over, never takes a file the writer's opening
// holds: each keeps its name until the writer gives it another. An opening that meets the
// deletion's own moment of holding is refused and tried again, as the file replacement does.
TEST(WinFile, ADeletionBesideNeverTakesAHeldFile)
{
    ScratchFolder folder("winfile-held-race");
    std::string temp = folder.File("xfr0001.tmp");
    std::string real = folder.File("real.txt");
    ChildBeside deleter([&](ChildBeside&) {
        for (;;)
            DeleteFileA(temp.c_str());
    });
    // Until the writer has held the file often: while the deleter, put off by a busy machine,
    // holds it, every opening is refused.
    int lost = 0, held = 0;
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
         held < 3000 && std::chrono::steady_clock::now() < end;)
    {
        HANDLE file = OpenHeld(temp);
        if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_SHARING_VIOLATION)
            continue;
        held += file != INVALID_HANDLE_VALUE;
        if (file == INVALID_HANDLE_VALUE || !MoveFileExA(temp.c_str(), real.c_str(), MOVEFILE_REPLACE_EXISTING))
            lost++;
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
    }
    deleter.Kill();
    EXPECT_GT(held, 0) << "every opening was refused";
    EXPECT_EQ(lost, 0);
}

} // namespace
