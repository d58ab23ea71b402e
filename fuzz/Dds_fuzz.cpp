// The DDS reader over any bytes: every level of every face and slice of a file it takes lies
// inside the input, and the last one ends at or before its end.
#include "FuzzImage.h"

#include "import/Dds.h"

static const uint8_t* sFuzzLevelEnd(const ImageSpec& level)
{
    return level.pImage + (size_t)TextureFormatRows(level.height, level.format) * level.pitch;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > FUZZ_IMAGE_MAX_INPUT)
        return 0;
    FuzzBytes bytes(data, size);
    DdsImage dds;
    if (!DdsReadBits(bytes.Bytes(), bytes.Size(), "input", &dds))
        return 0;
    volatile uint8_t sum = 0;
    const uint8_t* pEnd = bytes.Bytes();
    for (int face = 0; face < dds.faceCount; face++)
    {
        for (int level = 0; level < dds.mipLevelCount; level++)
        {
            for (int slice = 0; slice < (dds.depth >> level > 1 ? dds.depth >> level : 1); slice++)
            {
                ImageSpec spec = DdsGetLevel(&dds, face, slice, level);
                sum = sum + spec.pImage[0] + sFuzzLevelEnd(spec)[-1];
                if (sFuzzLevelEnd(spec) <= pEnd)
                    FuzzFail("levels overlap or run backwards");
                pEnd = sFuzzLevelEnd(spec);
            }
        }
    }
    if (pEnd > bytes.Bytes() + bytes.Size())
        FuzzFail("a level ends past the input");
    return 0;
}
