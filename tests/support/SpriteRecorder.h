// The sprite batch recorded instead of drawn: Start hands the batch the recording graphics back
// end (TestGraphics) with memory sprite materials; SizedTexture gives a texture handle a memory
// texture of a known size; Draw runs a drawing inside a sprite span and answers its quads in
// the order they were drawn. Stop goes after the fixture's own tear-down: the catalog's dispose
// unloads the materials through the back end.
#pragma once

#include "render/Color.h"
#include "math/Vector.h"

#include <functional>
#include <vector>

class TestGraphics;
struct XAsset;

// One quad of the sprite batch: points in strip order (top left, top right, bottom left, bottom
// right), texture coordinates, colour and texture.
struct KitQuad
{
    Vec2 mPoints[4];
    Vec2 mUVs[4];
    SpriteColor mColor;
    XAsset* mpTexture;
};

class SpriteRecorder
{
public:
    void Start();
    void Stop();
    static void SizedTexture(XAsset* pHandle, int width, int height);
    std::vector<KitQuad> Draw(const std::function<void()>& draw);

private:
    TestGraphics* mpGraphics = nullptr;
};
