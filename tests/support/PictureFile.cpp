/*
 * Holds one decoded PNG for tests: the constructor reads it, the destructor frees it, and Inked
 * counts through At.
 */
#include "support/PictureFile.h"

#include "import/Png.h"

PictureFile::PictureFile(const std::string& path)
{
    mRead = PngImportFileToImageSpec(&mImage, path.c_str());
}

PictureFile::~PictureFile()
{
    ImageSpecFree(&mImage);
}

ColorRgbaI PictureFile::At(int x, int y) const
{
    // Rows lie pitch bytes apart and pixels 4 bytes apart.
    return ImagePixelToRgba(mImage.pImage + (size_t)y * mImage.pitch + (size_t)x * 4, mImage.format);
}

int PictureFile::Inked(int x0, int y0, int w, int h, int alphaAbove) const
{
    int n = 0;
    for (int y = y0; y < y0 + h; y++)
        for (int x = x0; x < x0 + w; x++)
            n += At(x, y).a > alphaAbove;
    return n;
}
