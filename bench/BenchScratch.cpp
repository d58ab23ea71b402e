/*
 * Makes uniquely named temporary folders and lists each one in a static object whose destructor
 * deletes them at normal exit; a program ended by abort leaves them behind.
 */
#include "BenchScratch.h"

#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

namespace
{

// Removes every folder made when the program's statics are destroyed, after main has returned.
struct BenchScratchFolders
{
    std::vector<std::filesystem::path> folders;
    ~BenchScratchFolders()
    {
        std::error_code ignored;
        for (const std::filesystem::path& folder : folders)
            std::filesystem::remove_all(folder, ignored);
    }
};

BenchScratchFolders gFolders;

}  // namespace

std::filesystem::path BenchScratchFolder(const char* name)
{
    // mkdtemp replaces the six X characters in place, so the pattern must be a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / ("gorb-bench-" + std::string(name) + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr)
        return {};
    gFolders.folders.emplace_back(pattern);
    return gFolders.folders.back();
}
