// The sheen's mask (res/effects/sheen.png), written by make_images.
#pragma once

#include <string>

constexpr int SHEEN_MASK_SIZE = 64;

// Under the content root; false when it cannot be written.
bool MakeSheenMask(const std::string& root);
