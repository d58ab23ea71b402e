#include "QuestsScreen.h"

// The missions screen is not built yet: it never opens.
QuestsScreen::QuestsScreen() {}
QuestsScreen::~QuestsScreen() {}
void QuestsScreenInit(QuestsScreen&) {}
void QuestsScreenOpen(QuestsScreen&) {}
void QuestsScreenUpdate(QuestsScreen&) {}
bool QuestsScreenHandleInput(QuestsScreen&, const InputData&) { return false; }
void QuestsScreenDraw(QuestsScreen&) {}
