// Writes the images the engine and the game draw that are made by program rather than drawn,
// with the engine's own PNG writer, under the content folder given (the repository's root).
#include "import/TextureImport.h"
#include "render/TextureFormat.h"

#include <cstdint>
#include <cstdio>
#include <string>

// The texture sprites draw untextured shapes with: one opaque white pixel.
static bool sMakeWhitePixel(const std::string& root)
{
    const uint32_t white = 0xFFFFFFFF;
    return TextureWritePngFile((root + "/sys/white_pixel.png").c_str(), TEXTUREFORMAT_ARGB8888, &white, 4, 1, 1);
}

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "usage: make_images <content root>\n");
        return 2;
    }
    return sMakeWhitePixel(argv[1]) ? 0 : 1;
}
