// Material and shader tests: the data system in a scratch asset tree with the recording graphics
// back end, and helpers that put shader and material assets in memory at their paths.
#pragma once

#include "support/AssetFixture.h"
#include "support/TestGraphics.h"

#include "data/AttribMap.h"
#include "data/MaterialSchema.h"

#include <initializer_list>
#include <string>
#include <vector>

class MaterialFixture : public AssetFixture
{
protected:
    void SetUp() override;
    void TearDown() override;
    // The modules under test, started once the back end and the asset sources are up.
    virtual void StartModules();
    virtual void StopModules();

    // A shader whose two stages have import data (no code: the recording back end needs none).
    XAsset* NewShader(const char* path);
    // A material from its text form; references resolve through the catalog.
    XAsset* NewMaterial(const char* path, const std::string& text);
    // Params owned by the fixture, freed at tear-down.
    MaterialParams* NewParams();
    // The canned constant table of a stage's next device shader: {register index, register count, tag}.
    void SetConstants(int stage, std::initializer_list<DefShaderConstant> constants);

    TestGraphics* mGraphics = nullptr;
    XAsset* mpShader = nullptr;              // "res/test.shader"

private:
    std::vector<MaterialParams*> mParams;
};

// One variation's attributes (elements of the text form) inside a material of one pass.
std::string MaterialText(const std::string& attributes);
// The same element names for several passes, each a list of variations.
std::string MaterialTextOfPasses(const std::vector<std::vector<std::string>>& passes);
