// Writes the seed inputs of the image-reader fuzz targets from the test files; run it by hand
// (--gtest_also_run_disabled_tests --gtest_filter=ImageFuzzSeeds.*) after a test maker changes.
#include "render/TextureFormat.h"

#include "support/ImageFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{

// Stores one seed under its fuzz target's folder. Names have to differ within a target, or two
// seeds would go to the same path.
void WriteSeed(const char* target, const char* name, const Bytes& bytes)
{
    // Starts from the test data folder rather than the working directory.
    std::filesystem::path folder = std::filesystem::path(TEST_DATA_DIR) / "../../../fuzz/corpus" / target;
    // Creates missing parent folders too and accepts a folder that is already there, so the test
    // can be run again.
    std::filesystem::create_directories(folder);
    TestWriteBytes((folder / name).string(), bytes);
}

// The DISABLED_ prefix makes GoogleTest skip this in a normal run, which would otherwise write to
// the corpus each time.
TEST(ImageFuzzSeeds, DISABLED_WriteTheCorpus)
{
    WriteSeed("Png", "rgb.png", TestPngFile(TEST_PNG_RGB, 5, 4).bytes);
    WriteSeed("Png", "rgba.png", TestPngFile(TEST_PNG_RGBA, 5, 4).bytes);
    WriteSeed("Png", "palette.png", TestPngFile(TEST_PNG_PALETTE, 5, 4).bytes);
    WriteSeed("Png", "palette-trns.png", TestPngFile(TEST_PNG_PALETTE_TRNS, 5, 4).bytes);
    WriteSeed("Png", "rgb16.png", TestPngFile(TEST_PNG_RGB16, 5, 4).bytes);
    WriteSeed("Png", "grey.png", TestPngFile(TEST_PNG_GREY, 5, 4).bytes);
    // PNG interlacing works in tiles of 8 by 8 pixels, so 9 by 9 also reaches into partial tiles.
    WriteSeed("Png", "interlaced.png", TestPngFile(TEST_PNG_RGBA_INTERLACED, 9, 9).bytes);
    WriteSeed("Jpg", "baseline.jpg", TestJpegFile(8, 8, false).bytes);
    WriteSeed("Jpg", "progressive.jpg", TestJpegFile(16, 16, true).bytes);
    WriteSeed("Jpg", "grey.jpg", TestJpegFile(8, 8, false, true).bytes);
    WriteSeed("TIFF", "grey.tif", TestTiffFile(3, 4, {.samples = 1}).bytes);
    WriteSeed("TIFF", "rgb-short-strips.tif", TestTiffFile(4, 4, {.samples = 3, .strips = 2, .offsetType = 3}).bytes);
    WriteSeed("TIFF", "rgba.tif", TestTiffFile(3, 3, {.samples = 4}).bytes);
    WriteSeed("TGA", "rgb24.tga", TestTgaFile(3, 2, {.depth = 24}).bytes);
    WriteSeed("TGA", "rgba32-top.tga", TestTgaFile(3, 2, {.depth = 32, .idLength = 4, .topDown = true}).bytes);
    WriteSeed("TGA", "rgb16.tga", TestTgaFile(3, 2, {.depth = 16}).bytes);
    WriteSeed("TGA", "grey.tga", TestTgaFile(3, 2, {.imageType = 3, .depth = 8}).bytes);
    WriteSeed("BMP", "rgb24.bmp", TestBmpFile(3, 2, {.bitCount = 24}).bytes);
    WriteSeed("BMP", "rgba32-top.bmp", TestBmpFile(3, 2, {.bitCount = 32, .topDown = true}).bytes);
    // The gap puts unused bytes ahead of the pixels, so the offset in the header matters.
    WriteSeed("BMP", "bitfields.bmp", TestBmpFile(3, 2, {.bitCount = 32, .compression = 3, .gap = 6}).bytes);
    WriteSeed("Dds", "argb8888-mips.dds", TestDdsFile(4, 4, {.format = TEXTUREFORMAT_ARGB8888, .mipLevels = 3}).bytes);
    WriteSeed("Dds", "rgb888.dds", TestDdsFile(3, 2, {.format = TEXTUREFORMAT_RGB888}).bytes);
    // The levels are 8, 4, 2 and 1 wide; the last two are smaller than a block, yet each takes a
    // whole one.
    WriteSeed("Dds", "dxt1-mips.dds", TestDdsFile(8, 8, {.format = TEXTUREFORMAT_DXT1, .mipLevels = 4}).bytes);
    WriteSeed("Dds", "dxt5-cube.dds", TestDdsFile(4, 4, {.format = TEXTUREFORMAT_DXT5, .cube = true}).bytes);
    // Volumes are refused when they have mip levels, so this one varies the depth alone.
    WriteSeed("Dds", "volume.dds", TestDdsFile(2, 2, {.format = TEXTUREFORMAT_ARGB0888, .depth = 3}).bytes);
}

} // namespace
