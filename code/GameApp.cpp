#include "GameApp.h"

static AppInterfaceGameApp gGameAppInterface;

void GameAppRegisterAppInterface()
{
    AppSetInterface(&gGameAppInterface);
    gGameAppInterface.mPackFile = "Gorb.xpack";
    gGameAppInterface.mAppName = "Gorb";
    gGameAppInterface.mTitle = "Gorb Wubbet";
    gGameAppInterface.mVersion = "Build 5 (2/19/2015) Debug";
    gGameAppInterface.mWidth = 1024;
    gGameAppInterface.mHeight = 768;
}
