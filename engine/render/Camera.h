// The camera.
#pragma once

void CameraInitForGame();
void CameraDisposeForGame();
