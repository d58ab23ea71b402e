// The tests' private folders: one entry of the temporary folder each, gone whole with the object.
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{

// Instantiated below, so that the suite's and the test's names hold '/', as a parameterized
// display test's do ("BackEnds/HubDisplay", ".../OpenGL").
class ScratchFolderTest : public testing::TestWithParam<const char*>
{
};

// Whatever the test's names hold, the folder lies in the temporary folder itself, and once the
// object has gone nothing named after it is left there.
TEST_P(ScratchFolderTest, GoesWholeFromTheTemporaryFolder)
{
    const std::filesystem::path temporary = std::filesystem::temp_directory_path();
    const std::string prefix = std::string("gorb-") + GetParam() + "-" + std::to_string(getpid()) + "-";
    {
        ScratchFolder folder(GetParam());
        std::ofstream(folder.File("file.txt")) << "bytes";
        EXPECT_EQ(folder.Path().parent_path(), temporary) << folder.Path();
        EXPECT_EQ(folder.Read("file.txt"), "bytes");
    }
    for (const auto& entry : std::filesystem::directory_iterator(temporary))
    {
        std::string name = entry.path().filename().string();
        EXPECT_NE(name.rfind(prefix, 0), 0u) << "left behind: " << entry.path();
    }
}

INSTANTIATE_TEST_SUITE_P(Tags, ScratchFolderTest, testing::Values("scratch-plain", "scratch-other"));

} // namespace
