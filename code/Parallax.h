// Parallax backgrounds: layers of images that scroll at their own speeds behind the run.
#pragma once

#include "math/Mat3.h"
#include "math/Vector.h"

#include <cstdint>

struct XAsset;

constexpr int MAX_PARALAX_LAYERS = 16;
constexpr int NUM_PARALLAX_LAYER_ROWS = 12;
constexpr int PARALLAX_LAYER_ONE_PER_FILL = 1;     // one image per fill pass
constexpr int PARALLAX_LAYER_HANGING = 2;          // placed by the top edge, jittered upwards
constexpr int PARALLAX_IMAGE_NO_REPEAT = 1;        // never twice in a row on its layer
constexpr int PARALLAX_IMAGE_MIRRORS = 2;          // mirrored half of the time

struct ParallaxLayerData
{
    int32_t background;
    int32_t layer;
    int32_t drawLayer;          // sort key base of the layer's objects
    float xFactor;              // share of the camera's horizontal movement followed
    float y;                    // base line, layer pixels
    float yFactor;
    int32_t flags;              // PARALLAX_LAYER_*
};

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
    int32_t flags;              // PARALLAX_IMAGE_*
};

struct ParallaxLayer
{
    int32_t background;
    int32_t layer;
    float cursor;               // layer-space x where the next image starts
    int32_t lastImageIndex;
    uint32_t carrierId;         // game-object id of the layer's wind carrier; 0 none
};

const ParallaxLayerData* ParallaxGetLayerData(int background, int layer);
const ParallaxImageData* ParallaxGetImageDataByIndex(int index);   // 0..19 of the game's table
bool ParallaxBackgroundHasLayers(int background);
void ParallaxInitForRoom(uint32_t roomInstanceId);                  // when a room is spawned
void ParallaxDataInitForRun(uint32_t roomInstanceId);
void ParallaxLayerFill(ParallaxLayer* pLayer, uint32_t roomInstanceId);
bool ParallaxLayerAddImage(ParallaxLayer* pLayer);                  // true when the layer may take more
// A random image of the layer among the rows of an image table; -1 when none may come next.
int ParallaxPickImage(const ParallaxLayer* pLayer, const ParallaxImageData* pImages, int count);
void ParallaxClear();                   // when a room is entered
void ParallaxRemoveOffscreen();         // images that left the screen on the left
void ParallaxUpdateWind();              // once per Board step
Mat3 ParallaxGetLayerMatrix(int background, int layer);             // for the Board's camera
Mat3 ParallaxGetLayerMatrixForCamera(int background, int layer, Vec3 camera);
// −x of the 2-D origin of the room the layers were built for: mCamera.x stays at or below it.
float ParallaxGetCameraLimit();
int ParallaxGetActiveLayerCount();
ParallaxLayer* ParallaxGetActiveLayer(int index);
