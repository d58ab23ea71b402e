// The BMP reader over any bytes: reading them from memory and from a file must agree, on
// refusal and on every pixel.
#include "FuzzImage.h"

#include "import/BMP.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size <= FUZZ_IMAGE_MAX_INPUT)
        FuzzFileAndBytesAgree(BMPImportBitsToImageSpec, BMPImportFileToImageSpec, data, size, "input.bmp");
    return 0;
}
