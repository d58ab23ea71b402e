#include "AppInterface.h"

#include "App.h"

AppInterface* gAppInterface = nullptr;

// Made current only by AppInitialize, so the order of static construction does not matter.
static AppInterface gDefaultAppInterface;

AppInterface::AppInterface()
    : mPackFile("Game.xpack"), mAppName("Game"), mTitle("Game"), mVersion("0.1"), mWidth(1024), mHeight(768),
      mDepthBuffer(false), mFullScreen(false), mSingleBigStep(false), mVSync(false)
{
}

void AppInterface::UpcallInitForApp()
{
    AppRequestStartGame(nullptr);
}

void AppSetInterface(AppInterface* pApp)
{
    gAppInterface = pApp;
}

void AppUseDefaultInterface()
{
    if (gAppInterface == nullptr)
        gAppInterface = &gDefaultAppInterface;
}
