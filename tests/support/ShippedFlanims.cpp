#include "ShippedFlanims.h"

#include "render/Flanim.h"
#include "render/FlanimDef.h"

#include <cstring>
#include <filesystem>

void ShippedFlanimFixture::SetUp()
{
    AssetFixture::SetUp();
    const std::filesystem::path repository = TEST_REPOSITORY_DIR;
    for (const char* folder : mFolders)
    {
        std::filesystem::create_directories(mTree.Path() / folder);
        std::filesystem::copy(repository / folder, mTree.Path() / folder, std::filesystem::copy_options::recursive);
    }
    StartSources();
    gpGameData = &mGameData;
    FlanimInitForGame();
}

void ShippedFlanimFixture::TearDown()
{
    FlanimDisposeForGame();
    gpGameData = nullptr;
    AssetFixture::TearDown();
}

int FlanimLayerWithPrefix(const Flanim* pDef, const char* prefix)
{
    for (int i = 0; i < pDef->mLayerCount; i++)
    {
        if (strncmp(pDef->mLayers[i].mLayerName, prefix, strlen(prefix)) == 0)
            return i;
    }
    return -1;
}
