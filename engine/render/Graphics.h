// The graphics front end over the current back end.
#pragma once

void GraphicsInitForApp();   // the back end must exist
void GraphicsDisposeForApp();
