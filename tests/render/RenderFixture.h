// Sprite and renderer tests: the renderer started over the recording back end in a scratch asset
// tree, with sprite materials in memory that draw with the test shader, whose pixel stage takes
// the batch texture (texDiffuse), and an application whose sprite drawing the test supplies.
#pragma once

#include "MaterialFixture.h"

#include "app/AppInterface.h"
#include "math/Vector.h"
#include "render/Color.h"

#include <functional>
#include <vector>

class DrawingApp : public AppInterface
{
public:
    void UpcallDrawSprites() override
    {
        if (mDrawSprites)
            mDrawSprites();
    }
    std::function<void()> mDrawSprites;   // runs inside the renderer's sprite span
};

// One quad of a draw, as the batcher wrote it (colours back as bytes).
struct DrawnQuad
{
    Vec2 points[4];
    Vec2 uvs[4];
    SpriteColor colors[4];
};

class RenderFixture : public MaterialFixture
{
protected:
    void SetUp() override;
    void StartModules() override;
    void StopModules() override;

    // A material drawn with the test shader; the attributes are extra elements of its variation.
    XAsset* NewSpriteMaterial(const char* path, const std::string& attributes = "");
    // A texture's handle; nothing loads it.
    XAsset* TextureHandle(const char* path);
    // A texture in memory with its size and no pixels (the recording back end needs none).
    XAsset* SizedTexture(const char* path, int width, int height);

    std::vector<DrawnQuad> Quads(const TestGraphics::DrawRecord& draw) const;
    // The texture the draw's set-up hands to texDiffuse.
    XAsset* DrawTexture(const TestGraphics::DrawRecord& draw) const;
    const MaterialState& DrawState(const TestGraphics::DrawRecord& draw) const;

    DrawingApp mApp;
    XAsset* mpSpriteMaterial = nullptr;      // sys/sprite.material
    XAsset* mpAdditiveMaterial = nullptr;    // sys/spriteadditive.material
};

bool operator==(const SpriteColor& a, const SpriteColor& b);
