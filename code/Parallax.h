// Parallax backgrounds: layers of images that scroll at their own speeds behind the run.
#pragma once

#include "math/Mat3.h"

#include <cstdint>

struct XAsset;

struct ParallaxImageData
{
    int32_t background;
    int32_t layer;
    XAsset** ppAsset;           // an asset-table handle: texture, flanim or particle
    const char* flanimLayerName;   // "" for the whole asset
    float trimLeft;
    float trimRight;
    float extraGap;
    float yJitter;
    float scale;
    int32_t flags;              // 1: never twice in a row; 2: mirrored half of the time
};

const ParallaxImageData* ParallaxGetImageDataByIndex(int index);   // 0..19
Mat3 ParallaxGetLayerMatrix(int background, int layer);             // for the Board's camera
void ParallaxInitForRoom(uint32_t roomInstanceId);                  // when a room is spawned
bool ParallaxBackgroundHasLayers(int background);
void ParallaxClear();                   // when a room is entered
void ParallaxRemoveOffscreen();         // images that left the screen on the left
void ParallaxUpdateWind();              // once per Board step
