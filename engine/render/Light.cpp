#include "Light.h"

#include "core/XAssert.h"

// The light pool comes with the lights module: until then no id is live, and the getters have
// no record to read.
void LightInitForGame() {}
void LightDisposeForGame() {}

Light* LightGet(LightID)
{
    XASSERTFAIL("no light pool yet");
    return nullptr;
}

Light* LightTryToGet(LightID)
{
    return nullptr;
}

int LightGetNonDirectional(LightID*, int)
{
    return 0;
}

Vec3 LightGetPosition(const Light*) { return Vec3{0.0f, 0.0f, 0.0f}; }
ColorRgba LightGetColor(const Light*) { return ColorRgba{1.0f, 1.0f, 1.0f, 1.0f}; }
Vec4 LightGetAttenuation(const Light*) { return Vec4{1.0f, 1.0f, 1.0f, 1.0f}; }
Vec3 LightGetFacing(const Light*) { return Vec3{0.0f, 0.0f, 1.0f}; }
