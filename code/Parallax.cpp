#include "Parallax.h"

// The parallax layers are not built yet: no image, and a zero layer matrix.
const ParallaxImageData* ParallaxGetImageDataByIndex(int) { return nullptr; }
Mat3 ParallaxGetLayerMatrix(int, int) { return Mat3{}; }
void ParallaxInitForRoom(uint32_t) {}
