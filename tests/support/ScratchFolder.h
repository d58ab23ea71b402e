// A private folder for one test, named after the program and the test so programs that run side
// by side never share one; removed with everything in it when the object goes.
#pragma once

#include <filesystem>
#include <string>

class ScratchFolder
{
public:
    explicit ScratchFolder(const char* tag);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return mPath; }
    std::string File(const char* name) const;     // the path of a file inside
    std::string Read(const char* name) const;     // a file's whole text; "" when missing

private:
    std::filesystem::path mPath;
};

// A folder nobody may write while the object lives: its permissions come back when it goes, also
// when a skip or a failed assertion leaves the test early, so the folder can still be removed.
class FolderWithoutWrite
{
public:
    explicit FolderWithoutWrite(const std::filesystem::path& folder);
    ~FolderWithoutWrite();
    FolderWithoutWrite(const FolderWithoutWrite&) = delete;
    FolderWithoutWrite& operator=(const FolderWithoutWrite&) = delete;

private:
    std::filesystem::path mFolder;
    std::filesystem::perms mPermissions;
};
