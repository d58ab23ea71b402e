// The missions screen opened from the hub.
#pragma once

#include <cstdint>

struct InputData;

struct QuestsScreen
{
    QuestsScreen();
    ~QuestsScreen();

    int32_t mVisible = 0;
};

void QuestsScreenInit(QuestsScreen& screen);
void QuestsScreenOpen(QuestsScreen& screen);
void QuestsScreenUpdate(QuestsScreen& screen);
bool QuestsScreenHandleInput(QuestsScreen& screen, const InputData& event);
void QuestsScreenDraw(QuestsScreen& screen);
