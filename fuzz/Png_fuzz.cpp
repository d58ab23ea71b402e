// The PNG readers over any bytes: an image the file reader decodes must decode the same through
// the stored-bytes reader into a texture of its size, and must write and read back unchanged.
#include "FuzzImage.h"

#include "core/XMemory.h"
#include "data/TextureSchema.h"
#include "import/Png.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ImageSpec image;
    if (size > FUZZ_IMAGE_MAX_INPUT ||
        !FuzzStoredReaderAgrees(PngImportFileToImageSpec, PngImportBitsToImageSpec, data, size, "input.png", &image))
        return 0;
    DefTextureImage encoded;
    if (!PngWriteImageSpecToBits(&image, &encoded))
        FuzzFail("a decoded image does not encode");
    if (image.height <= MAX_ROWS)
        FuzzStoredBytesGive(image, PngImportBitsToImageSpec, encoded.pImage, encoded.imageSize,
                            "a written image does not read back");
    XFree(encoded.pImage);
    ImageSpecFree(&image);
    return 0;
}
