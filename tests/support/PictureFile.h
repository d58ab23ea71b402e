// A picture file read whole through the engine's PNG reader, for tests that look at shipped art.
#pragma once

#include "import/Image.h"
#include "render/Color.h"

#include <string>

class PictureFile
{
public:
    explicit PictureFile(const std::string& path);
    ~PictureFile();
    PictureFile(const PictureFile&) = delete;
    PictureFile& operator=(const PictureFile&) = delete;

    bool Read() const { return mRead; }
    int Width() const { return mImage.width; }
    int Height() const { return mImage.height; }
    ColorRgbaI At(int x, int y) const;                // RGBA of a pixel inside the picture
    // Pixels of the rectangle whose alpha is above the limit.
    int Inked(int x0, int y0, int w, int h, int alphaAbove = 0) const;

private:
    ImageSpec mImage = {};
    bool mRead = false;
};
