// The JPEG readers over any bytes: an image the file reader decodes must decode the same through
// the stored-bytes reader into a texture of its size. A cut stream must fail, never wait.
#include "FuzzImage.h"

#include "import/Jpg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ImageSpec image;
    if (size <= FUZZ_IMAGE_MAX_INPUT &&
        FuzzStoredReaderAgrees(JpgImportFileToImageSpec, JpgImportBitsToImageSpec, data, size, "input.jpg", &image))
        ImageSpecFree(&image);
    return 0;
}
