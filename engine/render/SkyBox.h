// The sky box: one structure, "res/skybox.structure", made for the current world when it is
// activated and kept on the camera so that it never comes nearer. Its materials decide how it
// draws. A tree without that asset has no sky box.
#pragma once

#include <cstdint>

constexpr char SKYBOX_STRUCTURE_PATH[] = "res/skybox.structure";

void SkyBoxInitForGame();
void SkyBoxDisposeForGame();                     // asserts the sky box went with its world
void SkyBoxInitForWorld(int32_t idWorld);        // asserts no sky box is up
void SkyBoxDisposeForWorld();                    // harmless without one
void SkyBoxUpdate();                             // every frame, first of the render preparation
uint32_t SkyBoxGetStructure();                   // 0 without a sky box
