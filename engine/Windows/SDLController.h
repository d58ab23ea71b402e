// Game controller input through SDL2.
#pragma once

void SDLControllerInitialize();
void SDLControllerDispose();
