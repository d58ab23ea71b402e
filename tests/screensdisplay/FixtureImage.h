// One-colour PNG pictures for the screens' display tests, standing in where the repository does not
// ship a picture yet. Written by libpng itself, so they may be made before the program's allocators
// exist.
#pragma once

#include "render/Color.h"

#include <filesystem>

// Folders are made as needed; false when the file could not be written.
bool WriteFixtureImage(const std::filesystem::path& file, int width, int height, ColorRgbaI color);
