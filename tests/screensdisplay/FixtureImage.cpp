/*
 * Fills a buffer with one RGBA colour and has libpng write it as a PNG.
 */
#include "FixtureImage.h"

#include <png.h>

#include <cstdint>
#include <vector>

bool WriteFixtureImage(const std::filesystem::path& file, int width, int height, ColorRgbaI color)
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = (png_uint_32)width;
    image.height = (png_uint_32)height;
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba;
    rgba.reserve((size_t)width * height * 4);
    for (int i = 0; i < width * height; i++)
        rgba.insert(rgba.end(), {color.r, color.g, color.b, color.a});
    std::filesystem::create_directories(file.parent_path());
    // A row stride of 0 tells libpng the rows are packed without gaps; a nonzero result means
    // success.
    return png_image_write_to_file(&image, file.c_str(), 0, rgba.data(), 0, nullptr) != 0;
}
