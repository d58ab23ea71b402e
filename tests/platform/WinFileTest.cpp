#include "WinFile.h"
#include "WinProcess.h"

#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <string>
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

// A deletion running beside a writer, over and over, never takes a file the writer's opening
// holds: each keeps its name until the writer gives it another.
TEST(WinFile, ADeletionBesideNeverTakesAHeldFile)
{
    ScratchFolder folder("winfile-held-race");
    std::string temp = folder.File("xfr0001.tmp");
    std::string real = folder.File("real.txt");
    fflush(nullptr);
    pid_t deleter = fork();
    if (deleter == 0)
    {
        for (;;)
            DeleteFileA(temp.c_str());
    }
    int lost = 0;
    for (int i = 0; i < 5000; i++)
    {
        HANDLE file = CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE || !MoveFileExA(temp.c_str(), real.c_str(), MOVEFILE_REPLACE_EXISTING))
            lost++;
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
    }
    kill(deleter, SIGKILL);
    waitpid(deleter, nullptr, 0);
    EXPECT_EQ(lost, 0);
}

} // namespace
