#include "SkyBox.h"

// Nothing to do until this module is built; the start-up and frame order already call it.
void SkyBoxFollowCamera() {}
