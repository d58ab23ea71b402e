/*
 * Runs the renderer over a recording back end and turns what it recorded back into values a test
 * can compare. Set-up gives the test shader one constant per stage, then makes a plain and an
 * additive sprite material. After a frame, a draw record leads two ways: its vertex bytes decode
 * into quads, and its set-up index leads to the material state and from there to the texture bound
 * for the draw.
 */
#include "RenderFixture.h"

#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/DefHeader.h"
#include "data/Definition.h"
#include "data/MaterialSchema.h"
#include "data/TextureSchema.h"
#include "render/Renderer.h"
#include "render/Shader.h"
#include "render/VertexFormat.h"

#include <bit>
#include <cstring>

// The pixel stage samples texDiffuse; the vertex stage takes the projection in four registers.
static const DefShaderConstant kPixelConstants[] = {{0, 1, MATERIAL_ATTRIB_TEX_DIFFUSE}};
static const DefShaderConstant kVertexConstants[] = {{0, 4, MATERIAL_ATTRIB_G_WORLD_VIEW_PROJ}};

void RenderFixture::SetUp()
{
    MaterialFixture::SetUp();
    SetConstants(GRAPHICS_STAGE_PIXEL, {kPixelConstants[0]});
    SetConstants(GRAPHICS_STAGE_VERTEX, {kVertexConstants[0]});
    mpSpriteMaterial = NewSpriteMaterial("sys/sprite.material");
    mpAdditiveMaterial = NewSpriteMaterial("sys/spriteadditive.material", "<DestBlend>One</DestBlend>");
}

void RenderFixture::StartModules()
{
    AppSetInterface(&mApp);
    RendererInitForApp();
}

// Mirrors the start: the renderer is disposed while the application is still set, and only then is
// the interface cleared.
void RenderFixture::StopModules()
{
    RendererDisposeForApp();
    AppSetInterface(nullptr);
}

// Both stages name the same shader file. The extra attributes are appended last, after the blend
// switch, which is how the additive material adds its DestBlend.
XAsset* RenderFixture::NewSpriteMaterial(const char* path, const std::string& attributes)
{
    return NewMaterial(path, MaterialText("<RenderLayer>Sprite</RenderLayer><VertexShader>res/test.shader</VertexShader>"
                                          "<PixelShader>res/test.shader</PixelShader><AlphaBlendEnable>1</AlphaBlendEnable>" +
                                          attributes));
}

XAsset* RenderFixture::TextureHandle(const char* path)
{
    return AssetPtrFromPath(path, ASSET_TYPE_TEXTURE);
}

XAsset* RenderFixture::SizedTexture(const char* path, int width, int height)
{
    DefHeader* pHeader = DefHeaderNew(gpTextureDefMap);
    DefTextureImportData* pData = (DefTextureImportData*)DefinitionNew(gpDefTextureImportDataDefMap);
    pData->width = width;
    pData->height = height;
    ((Texture*)pHeader->pDefinition)->pTextureImportData = pData;
    return AssetCatalogNewAsset(path, ASSET_TYPE_TEXTURE, pHeader);
}

std::vector<DrawnQuad> RenderFixture::Quads(const TestGraphics::DrawRecord& draw) const
{
    // Four vertices make a quad, so 8 vertices give 2; the division drops an incomplete last quad.
    // The vertex pointer runs on across quads and is never reset.
    std::vector<DrawnQuad> quads(draw.mVertexBytes.size() / (4 * sizeof(DefVertexSprite)));
    const DefVertexSprite* pVertex = (const DefVertexSprite*)draw.mVertexBytes.data();
    for (DrawnQuad& quad : quads)
    {
        for (int i = 0; i < 4; i++, pVertex++)
        {
            quad.points[i] = Vec2{pVertex->position.x, pVertex->position.y};
            quad.uvs[i] = Vec2{pVertex->tex0.u, pVertex->tex0.v};
            // The recording back end reads A8R8G8B8 words unless a test asked for bytes.
            bool bytes = mGraphics->mRgbaVertexColors;
            uint32_t normal = pVertex->color0.argb, added = pVertex->color1.argb;
            quad.colors[i].mColorNormal = bytes ? std::bit_cast<ColorRgbaI>(normal) : ColorRgbaIFromArgb8888(normal);
            quad.colors[i].mColorAdditive = bytes ? std::bit_cast<ColorRgbaI>(added) : ColorRgbaIFromArgb8888(added);
        }
    }
    return quads;
}

const MaterialState& RenderFixture::DrawState(const TestGraphics::DrawRecord& draw) const
{
    // An index outside the recorded set-ups, a negative one included, makes at() throw.
    return mGraphics->mSetups.at((size_t)draw.mSetupIndex);
}

// Takes the first texDiffuse constant of the pixel stage, or null when the set-up has none.
XAsset* RenderFixture::DrawTexture(const TestGraphics::DrawRecord& draw) const
{
    const MaterialShaderBinding& pixel = DrawState(draw).pixelShader;
    for (int i = 0; i < pixel.constantCount; i++)
    {
        if (pixel.constants[i].tag == MATERIAL_ATTRIB_TEX_DIFFUSE)
            return pixel.constants[i].value.pAsset;
    }
    return nullptr;
}

bool operator==(const SpriteColor& a, const SpriteColor& b)
{
    // Compares bytes, so the normal and the additive colour must both match exactly.
    return memcmp(&a, &b, sizeof(SpriteColor)) == 0;
}
