// The atlas maker's page packer: images placed on a square page by free corners, one pixel of
// spacing to the right of and below each, identical images sharing one place. Also the glyph
// trimming of font layers and the page's pixels.
#pragma once

#include "math/Rect.h"
#include "math/Vector.h"

#include <cstdint>
#include <vector>

constexpr int ATLAS_PAGE_SIZE = 2048;
constexpr int ATLAS_PAGE_PITCH = ATLAS_PAGE_SIZE * 4;
constexpr int ATLAS_PRUNE_INTERVAL = 64;        // placed rectangles between corner prunes

// An image in the page format (ARGB8888, rows width × 4 bytes apart) and its place on the page.
struct AtlasImageData
{
    int32_t width;
    int32_t height;
    uint8_t* pPixels;                           // XMalloc'd; the packer owns it once placed
    int32_t x;
    int32_t y;
};

enum AtlasPlaceResult
{
    ATLAS_PLACE_DUPLICATE = 0,                  // took an identical image's place; pixels stay the caller's
    ATLAS_PLACE_NO_ROOM = 1,                    // nothing changed; pixels stay the caller's
    ATLAS_PLACE_PLACED = 2,                     // the packer took the image
};

// Plain values, so a font's all-or-nothing attempt works on a copy.
struct AtlasPacker
{
    std::vector<RectI> placedRects;             // each with its spacing
    std::vector<Vec2I> freeCorners;
    std::vector<AtlasImageData> placedImages;
    int32_t usedWidth;
    int32_t usedHeight;
    int32_t pageSize;
};

void AtlasPackerInit(AtlasPacker* pPacker, int pageSize);
// Frees the pixels of the placed images from index first on and forgets them.
void AtlasPackerFreeImages(AtlasPacker* pPacker, size_t first = 0);

bool AtlasPackerFindPlace(AtlasPacker* pPacker, int width, int height, Vec2I* pPlace);
const AtlasImageData* AtlasPackerFindDuplicate(const AtlasPacker* pPacker, const AtlasImageData& image);
AtlasPlaceResult AtlasPackerPlaceImage(AtlasPacker* pPacker, AtlasImageData* pImage);

// The image's pixels copied onto the page (ATLAS_PAGE_PITCH) at its place.
void AtlasPageCopyImage(uint8_t* pPage, const AtlasImageData& image);

// Shrinks a glyph's rectangle (pixels of an ARGB8888 image pitch bytes apart) while its outer
// rows, then columns, hold nothing above alpha 1; each row or column cut from the top or left
// moves the offset by one. An empty glyph ends with a zero-sized rectangle.
void AtlasTrimGlyph(const uint8_t* pPixels, int pitch, RectI* pRect, Vec2I* pOffset);
// A copy of the rectangle as its own image, placed nowhere yet.
AtlasImageData AtlasExtractGlyph(const uint8_t* pPixels, int pitch, RectI rect);
