/*
 * Makes folders for tests and undoes them through object lifetime. ScratchFolder clears whatever
 * stands under its name before creating the folder, so the test starts with an empty one.
 * FolderWithoutWrite saves the permissions before it drops the write bits. Declared after the
 * ScratchFolder it guards, it is destroyed first, and the removal then finds the folder writable
 * again.
 */
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <unistd.h>

ScratchFolder::ScratchFolder(const char* tag)
{
    const testing::TestInfo* pTest = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("gorb-") + tag + "-" + std::to_string(getpid());
    // Outside a running test there is no test info, and the name ends with the process id.
    if (pTest != nullptr)
        name += std::string("-") + pTest->test_suite_name() + "-" + pTest->name();
    // A parameterized test's names hold '/': the folder stays one entry of the temporary folder,
    // which its removal takes whole.
    std::replace(name.begin(), name.end(), '/', '-');
    mPath = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(mPath);
    std::filesystem::create_directories(mPath);
}

ScratchFolder::~ScratchFolder()
{
    // Taking an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(mPath, ignored);
}

std::string ScratchFolder::File(const char* name) const
{
    return (mPath / name).string();
}

std::string ScratchFolder::Read(const char* name) const
{
    std::ifstream in(mPath / name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

FolderWithoutWrite::FolderWithoutWrite(const std::filesystem::path& folder)
    : mFolder(folder), mPermissions(std::filesystem::status(folder).permissions())
{
    namespace fs = std::filesystem;
    fs::permissions(mFolder, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
}

FolderWithoutWrite::~FolderWithoutWrite()
{
    std::error_code ignored;
    std::filesystem::permissions(mFolder, mPermissions, std::filesystem::perm_options::replace, ignored);
}
