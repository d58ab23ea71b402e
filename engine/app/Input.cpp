#include "Input.h"

// The queue and the hot keys come with the window; until then no event is posted.
void InputInitForApp() {}
void InputDisposeForApp() {}
void AppPostInputEvent(const InputData*) {}
void InputDispatchAll() {}
void InputClear() {}
void InputSetMouseButtons(int) {}
