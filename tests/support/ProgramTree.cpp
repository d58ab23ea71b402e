/*
 * Prepares the folder a child program runs in, describes how it is to be started and looks
 * afterwards for what was left behind. Files and pictures get their parent folders made first.
 * Noise pictures draw their pixels from one generator whose state runs on from row to row, so the
 * same seed and size give the same picture. Program fills in a ChildProgram and makes the tmp
 * folder that TemporaryFiles later searches; starting it is left to the caller.
 */
#include "support/ProgramTree.h"

#include "import/TextureImport.h"
#include "render/TextureFormat.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace ProgramTree
{

void Write(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string Read(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

uint32_t NextNoise(uint32_t* pState)
{
    *pState = *pState * 1664525u + 1013904223u;
    return *pState;
}

void WritePicture(const fs::path& path, int size, const std::function<uint32_t(int x, int y)>& pixel)
{
    std::vector<uint32_t> pixels((size_t)size * size);
    for (int y = 0; y < size; y++)
    {
        for (int x = 0; x < size; x++)
            pixels[(size_t)y * size + x] = pixel(x, y);
    }
    fs::create_directories(path.parent_path());
    // A failed assertion returns from this function only; the caller runs on unless it checks for
    // the failure itself.
    ASSERT_TRUE(TextureWritePngFile(path.c_str(), TEXTUREFORMAT_ARGB8888, pixels.data(), size * 4, size, size));
}

void WriteNoisePicture(const fs::path& path, int size, uint32_t seed)
{
    uint32_t state = seed;
    // The shift leaves 24 bits of noise for the colour, under an alpha of FF.
    WritePicture(path, size, [&](int, int) { return 0xFF000000u | (NextNoise(&state) >> 8); });
}

ChildProgram Program(const char* programPath, const fs::path& folder, std::vector<std::string> arguments,
                     long long fileSizeLimit)
{
    ChildProgram program;
    arguments.insert(arguments.begin(), programPath);
    program.mArguments = arguments;
    program.mFolder = folder;
    fs::create_directories(folder / "tmp");
    program.mEnvironment = {"XDG_DATA_HOME=" + (folder / "data").string(), "TMPDIR=" + (folder / "tmp").string(),
                            "DISPLAY", "WAYLAND_DISPLAY"};
    program.mFileSizeLimit = fileSizeLimit;
    return program;
}

std::vector<std::string> TemporaryFiles(const fs::path& folder)
{
    std::vector<std::string> found;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
    {
        std::string name = entry.path().filename().string();
        // "xfr1a.tmp" matches by its first three and last four characters; the size test keeps the
        // subtraction from wrapping on short names.
        bool replacement = name.rfind("xfr", 0) == 0 && name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0;
        if (replacement || entry.path().parent_path() == folder / "tmp")
            found.push_back(entry.path().string());
    }
    return found;
}

} // namespace ProgramTree
