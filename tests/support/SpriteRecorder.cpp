/*
 * Runs sprite drawing over shader, material and texture definitions built in memory, then turns
 * the recorded vertex bytes back into quads. Start comes before Draw, since Draw works through the
 * back end that Start creates. Draw decodes each draw record four vertices at a time, and finds
 * the texture in the material set-up that the record's mSetupIndex points to.
 */
#include "SpriteRecorder.h"

#include "support/TestGraphics.h"

#include "core/XMemory.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/DefHeader.h"
#include "data/DefParseRead.h"
#include "data/DefXML.h"
#include "data/Definition.h"
#include "data/MaterialSchema.h"
#include "data/ShaderSchema.h"
#include "data/TextureSchema.h"
#include "render/Sprite.h"
#include "render/Texture.h"
#include "render/VertexFormat.h"

#include <string>

// The sprite stage samples texDiffuse; the vertex stage takes the projection.
static const DefShaderConstant kKitPixelConstants[] = {{0, 1, MATERIAL_ATTRIB_TEX_DIFFUSE}};
static const DefShaderConstant kKitVertexConstants[] = {{0, 4, MATERIAL_ATTRIB_G_WORLD_VIEW_PROJ}};

static void sMemoryShader(const char* path)
{
    DefHeader* pHeader = DefHeaderNew(gpShaderDefMap);
    Shader* pShader = (Shader*)pHeader->pDefinition;
    // TestGraphics::CreateShaderBuffer returns 0 for a stage without import data, and
    // GraphicsMaterialSetup then returns false, so each stage gets a record here.
    for (DefShaderType& stage : pShader->shaders)
        stage.pShaderImportData = (DefShaderImportData*)DefinitionNew(gpDefShaderImportDataDefMap);
    AssetCatalogNewAsset(path, ASSET_TYPE_SHADER, pHeader);
}

static void sMemoryMaterial(const char* path, const std::string& attributes)
{
    // The attributes land inside the variation as raw XML, so they must be whole elements; an
    // empty string adds nothing.
    std::string text = "<Material><pPassArray><pVariationArray><RenderLayer>Sprite</RenderLayer>"
                       "<VertexShader>res/kit.shader</VertexShader><PixelShader>res/kit.shader</PixelShader>"
                       "<AlphaBlendEnable>1</AlphaBlendEnable>" +
                       attributes + "</pVariationArray></pPassArray></Material>";
    DefParseTree* pTree = DefXMLReadParseTreeFromMemory(gpMaterialDefMap, text.c_str());
    DefHeader* pHeader = (DefHeader*)XMallocZero((int)sizeof(DefHeader));
    pHeader->pDefMap = gpMaterialDefMap;
    pHeader->pParseTree = pTree;
    pHeader->pDefinition = DefinitionNewFromParseTree(pTree, gpMaterialDefMap);
    AssetCatalogNewAsset(path, ASSET_TYPE_MATERIAL, pHeader);
}

void SpriteRecorder::Start()
{
    mpGraphics = new TestGraphics();
    gGraphicsInterface = mpGraphics;
    // CreateShaderBuffer copies these tables at the moment it makes a stage, so they are filled
    // before the shader and materials are registered.
    mpGraphics->mConstantTables[GRAPHICS_STAGE_PIXEL] = {kKitPixelConstants[0]};
    mpGraphics->mConstantTables[GRAPHICS_STAGE_VERTEX] = {kKitVertexConstants[0]};
    sMemoryShader("res/kit.shader");
    sMemoryMaterial("sys/sprite.material", "");
    sMemoryMaterial("sys/spriteadditive.material", "<DestBlend>One</DestBlend>");
}

void SpriteRecorder::Stop()
{
    delete mpGraphics;
    mpGraphics = nullptr;
    gGraphicsInterface = nullptr;
}

void SpriteRecorder::SizedTexture(XAsset* pHandle, int width, int height)
{
    DefHeader* pHeader = DefHeaderNew(gpTextureDefMap);
    DefTextureImportData* pData = (DefTextureImportData*)DefinitionNew(gpDefTextureImportDataDefMap);
    pData->width = width;
    pData->height = height;
    ((Texture*)pHeader->pDefinition)->pTextureImportData = pData;
    AssetCatalogNewAsset(AssetGetPath(pHandle).CStr(), ASSET_TYPE_TEXTURE, pHeader);
}

static XAsset* sDrawTexture(const TestGraphics& graphics, const TestGraphics::DrawRecord& draw)
{
    // A draw recorded before any set-up has index -1, which the cast turns into a huge value, so
    // at() throws instead of reading outside the list.
    const MaterialShaderBinding& pixel = graphics.mSetups.at((size_t)draw.mSetupIndex).pixelShader;
    for (int i = 0; i < pixel.constantCount; i++)
    {
        if (pixel.constants[i].tag == MATERIAL_ATTRIB_TEX_DIFFUSE)
            return pixel.constants[i].value.pAsset;
    }
    return nullptr;
}

// The recording back end takes A8R8G8B8 vertex colours.
static KitQuad sReadQuad(const DefVertexSprite* pVertex, XAsset* pTexture)
{
    KitQuad quad = {};
    // Both colours are read before the loop moves pVertex, so they come from the quad's first
    // vertex; the other three are not compared.
    quad.mColor.mColorNormal = ColorRgbaIFromArgb8888(pVertex->color0.argb);
    quad.mColor.mColorAdditive = ColorRgbaIFromArgb8888(pVertex->color1.argb);
    quad.mpTexture = pTexture;
    for (int i = 0; i < 4; i++, pVertex++)
    {
        quad.mPoints[i] = Vec2{pVertex->position.x, pVertex->position.y};
        quad.mUVs[i] = Vec2{pVertex->tex0.u, pVertex->tex0.v};
    }
    return quad;
}

std::vector<KitQuad> SpriteRecorder::Draw(const std::function<void()>& draw)
{
    // Only the draws are cleared. mSetups keeps growing across calls, and each record's index
    // counts from its beginning.
    mpGraphics->mDraws.clear();
    SpriteDrawBegin();
    draw();
    SpriteDrawEnd();
    std::vector<KitQuad> quads;
    for (const TestGraphics::DrawRecord& record : mpGraphics->mDraws)
    {
        const DefVertexSprite* pVertex = (const DefVertexSprite*)record.mVertexBytes.data();
        // A record of 12 vertices gives count 3, with quads starting at vertices 0, 4 and 8. The
        // division drops a remainder of fewer than four.
        size_t count = record.mVertexBytes.size() / (4 * sizeof(DefVertexSprite));
        for (size_t q = 0; q < count; q++)
            quads.push_back(sReadQuad(pVertex + 4 * q, sDrawTexture(*mpGraphics, record)));
    }
    return quads;
}
