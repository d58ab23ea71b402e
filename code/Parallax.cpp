#include "Parallax.h"

// The layer table has rows for these backgrounds only.
static const int kBackgroundsWithLayers[] = {2, 16};

bool ParallaxBackgroundHasLayers(int background)
{
    for (int b : kBackgroundsWithLayers)
    {
        if (b == background)
            return true;
    }
    return false;
}

// The parallax layers are not built yet: no image, a zero layer matrix, and nothing to clear,
// remove or blow.
const ParallaxImageData* ParallaxGetImageDataByIndex(int) { return nullptr; }
Mat3 ParallaxGetLayerMatrix(int, int) { return Mat3{}; }
void ParallaxInitForRoom(uint32_t) {}
void ParallaxClear() {}
void ParallaxRemoveOffscreen() {}
void ParallaxUpdateWind() {}
