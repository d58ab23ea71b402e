// The sky box of the current world.
#pragma once

void SkyBoxFollowCamera();
