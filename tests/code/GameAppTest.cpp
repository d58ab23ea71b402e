#include "code/GameApp.h"

#include <gtest/gtest.h>

TEST(GameApp, RegistrationDescribesTheGame)
{
    GameAppRegisterAppInterface();
    ASSERT_NE(gAppInterface, nullptr);
    EXPECT_NE(dynamic_cast<AppInterfaceGameApp*>(gAppInterface), nullptr);
    EXPECT_STREQ(gAppInterface->mPackFile, "Gorb.xpack");
    EXPECT_STREQ(gAppInterface->mAppName, "Gorb");
    EXPECT_STREQ(gAppInterface->mTitle, "Gorb Wubbet");
    EXPECT_STREQ(gAppInterface->mVersion, "Build 5 (2/19/2015) Debug");
    EXPECT_EQ(gAppInterface->mWidth, 1024);
    EXPECT_EQ(gAppInterface->mHeight, 768);
    EXPECT_FALSE(gAppInterface->mFullScreen);
    AppSetInterface(nullptr);
}
