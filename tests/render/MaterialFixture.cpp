/*
 * Runs material tests on the data system with a recording graphics back end, and registers shader
 * and material assets built in memory under a path. Set-up depends on its order: the back end is
 * in the global pointer before the sources and modules start, and the shared shader comes last
 * because it goes through the catalog. Tear-down frees the params, stops the modules, then lets
 * the base fixture finish while the back end still exists.
 */
#include "MaterialFixture.h"

#include "core/XMemory.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/DefHeader.h"
#include "data/DefParseRead.h"
#include "data/DefXML.h"
#include "data/ShaderSchema.h"
#include "render/Material.h"

void MaterialFixture::SetUp()
{
    AssetFixture::SetUp();
    mGraphics = new TestGraphics();
    gGraphicsInterface = mGraphics;
    StartSources();
    StartModules();
    mpShader = NewShader("res/test.shader");
}

// The catalog's dispose unloads the shaders through the back end, so it goes last.
void MaterialFixture::TearDown()
{
    for (MaterialParams* pParams : mParams)
    {
        // The map's contents go first, since AttribMapFree reaches them through the struct that
        // the next line deletes.
        AttribMapFree(&gMaterialAttribTable, &pParams->paramMap);
        delete pParams;
    }
    StopModules();
    AssetFixture::TearDown();
    delete mGraphics;
    gGraphicsInterface = nullptr;
}

void MaterialFixture::StartModules()
{
    MaterialInitForApp();
}

void MaterialFixture::StopModules()
{
    MaterialDisposeForApp();
}

XAsset* MaterialFixture::NewShader(const char* path)
{
    DefHeader* pHeader = DefHeaderNew(gpShaderDefMap);
    Shader* pShader = (Shader*)pHeader->pDefinition;
    for (DefShaderType& stage : pShader->shaders)
        stage.pShaderImportData = (DefShaderImportData*)DefinitionNew(gpDefShaderImportDataDefMap);
    return AssetCatalogNewAsset(path, ASSET_TYPE_SHADER, pHeader);
}

XAsset* MaterialFixture::NewMaterial(const char* path, const std::string& text)
{
    DefParseTree* pTree = DefXMLReadParseTreeFromMemory(gpMaterialDefMap, text.c_str());
    EXPECT_NE(pTree, nullptr) << text;
    // Zeroed memory leaves header fields that are not set below at zero. The header keeps the
    // parse tree beside the definition built from it.
    DefHeader* pHeader = (DefHeader*)XMallocZero((int)sizeof(DefHeader));
    pHeader->pDefMap = gpMaterialDefMap;
    pHeader->pParseTree = pTree;
    pHeader->pDefinition = DefinitionNewFromParseTree(pTree, gpMaterialDefMap);
    return AssetCatalogNewAsset(path, ASSET_TYPE_MATERIAL, pHeader);
}

MaterialParams* MaterialFixture::NewParams()
{
    mParams.push_back(new MaterialParams{});
    return mParams.back();
}

void MaterialFixture::SetConstants(int stage, std::initializer_list<DefShaderConstant> constants)
{
    // Replaces the stage's whole table, so call it before the build that makes the device shader.
    mGraphics->mConstantTables[stage] = constants;
}

std::string MaterialTextOfPasses(const std::vector<std::vector<std::string>>& passes)
{
    std::string text = "<Material>";
    for (const std::vector<std::string>& variations : passes)
    {
        text += "<pPassArray>";
        for (const std::string& attributes : variations)
            text += "<pVariationArray>" + attributes + "</pVariationArray>";
        text += "</pPassArray>";
    }
    return text + "</Material>";
}

std::string MaterialText(const std::string& attributes)
{
    return MaterialTextOfPasses({{attributes}});
}
