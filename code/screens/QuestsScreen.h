// The missions screen opened from the hub: the mission panel sliding in, and "Continue".
#pragma once

#include "MissionDialog.h"

#include "app/UIButton.h"
#include "math/Vector.h"

#include <cstdint>

struct InputData;

struct QuestsScreen
{
    QuestsScreen();
    ~QuestsScreen();                            // destroys the panel's row animations

    int32_t mVisible = 0;
    UIButton mContinueButton;
    int32_t mFrame = 0;                         // steps since opened
    MissionDialog mMissionPanel = {};
};

void QuestsScreenInit(QuestsScreen& screen);
void QuestsScreenOpen(QuestsScreen& screen);
void QuestsScreenUpdate(QuestsScreen& screen);
bool QuestsScreenHandleInput(QuestsScreen& screen, const InputData& event);
void QuestsScreenClose(QuestsScreen& screen);   // back to the hub
Vec2 QuestsScreenPanelPos(const QuestsScreen& screen);   // above the screen, then sliding down
void QuestsScreenDraw(QuestsScreen& screen);
