// The TIFF reader over any bytes: reading them from memory and from a file must agree, on
// refusal and on every pixel.
#include "FuzzImage.h"

#include "import/TIFF.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size <= FUZZ_IMAGE_MAX_INPUT)
        FuzzFileAndBytesAgree(TIFFImportBitsToImageSpec, TIFFImportFileToImageSpec, data, size, "input.tiff");
    return 0;
}
