/*
 * Places images on a page from a list of candidate top-left corners and a list of taken
 * rectangles, and cuts glyphs down to their visible pixels. AtlasPackerPlaceImage looks for an
 * identical image first and searches the corners only when there is none. A successful search uses
 * up one corner and adds two, so corners that can no longer hold anything are pruned from time to
 * time. The glyph and page functions keep no state; AtlasPageCopyImage relies on the position that
 * placing wrote into the image.
 */
#include "AtlasPacker.h"

#include "core/XMemory.h"

#include <algorithm>
#include <cstring>

// Sand-bled edges carry alpha 1: such pixels are as empty as transparent ones.
constexpr uint8_t ATLAS_EMPTY_ALPHA = 1;

void AtlasPackerInit(AtlasPacker* pPacker, int pageSize)
{
    *pPacker = AtlasPacker{};
    // Replacing the struct does not free pixels, so a packer that still holds images needs
    // AtlasPackerFreeImages first.
    pPacker->pageSize = pageSize;
    pPacker->freeCorners.push_back(Vec2I{0, 0});
}

void AtlasPackerFreeImages(AtlasPacker* pPacker, size_t first)
{
    // Rectangles, corners and used extent stay as they are: the space remains taken.
    for (size_t i = first; i < pPacker->placedImages.size(); i++)
        XFree(pPacker->placedImages[i].pPixels);
    // The minimum keeps resize from adding blank images when first lies past the end.
    pPacker->placedImages.resize(std::min(first, pPacker->placedImages.size()));
}

static void sAtlasPackerPruneCorners(AtlasPacker* pPacker)
{
    std::vector<Vec2I>& corners = pPacker->freeCorners;
    corners.erase(std::remove_if(corners.begin(), corners.end(),
                                 [pPacker](Vec2I c) {
                                     // Two by two is the footprint of a 1 x 1 image with its
                                     // spacing. Where even that overlaps, no larger image fits
                                     // either, and placed rectangles are not removed, so the
                                     // corner is dead for good.
                                     RectI probe = {c.x, c.y, c.x + 2, c.y + 2};
                                     for (const RectI& placed : pPacker->placedRects)
                                     {
                                         if (RectIOverlaps(probe, placed))
                                             return true;
                                     }
                                     return false;
                                 }),
                  corners.end());
}

static bool sAtlasPackerIsFree(const AtlasPacker* pPacker, RectI candidate)
{
    for (const RectI& placed : pPacker->placedRects)
    {
        if (RectIOverlaps(candidate, placed))
            return false;
    }
    return true;
}

// The cheapest free corner: one that keeps the used extent costs nothing, else the area it grows
// to; among equal costs the higher corner wins.
bool AtlasPackerFindPlace(AtlasPacker* pPacker, int width, int height, Vec2I* pPlace)
{
    int best = -1;
    int64_t bestCost = 0;
    for (size_t i = 0; i < pPacker->freeCorners.size(); i++)
    {
        Vec2I c = pPacker->freeCorners[i];
        Vec2I end = {c.x + width, c.y + height};
        // The spacing is left out here: an image may end exactly at the page's edge.
        if (end.x > pPacker->pageSize || end.y > pPacker->pageSize)
            continue;
        int64_t cost = end.x <= pPacker->usedWidth && end.y <= pPacker->usedHeight ? 0 : (int64_t)end.x * end.y;
        // The cost is compared before the overlap scan, so the scan over the placed rectangles
        // runs only for a corner that would become the best.
        if (best >= 0 && (cost > bestCost || (cost == bestCost && c.y >= pPacker->freeCorners[best].y)))
            continue;
        if (!sAtlasPackerIsFree(pPacker, RectI{c.x, c.y, end.x + 1, end.y + 1}))
            continue;
        best = (int)i;
        bestCost = cost;
    }
    if (best < 0)
        return false;
    // Copied by value, because the erase and the pushes below change the vector.
    Vec2I c = pPacker->freeCorners[best];
    pPacker->freeCorners.erase(pPacker->freeCorners.begin() + best);
    RectI rect = {c.x, c.y, c.x + width + 1, c.y + height + 1};
    // The new corners lie beyond the spacing: a 10 x 20 image at (0, 0) takes 11 x 21 and opens
    // (11, 0) and (0, 21).
    pPacker->freeCorners.push_back(Vec2I{rect.r, rect.t});
    pPacker->freeCorners.push_back(Vec2I{rect.l, rect.b});
    pPacker->placedRects.push_back(rect);
    pPacker->usedWidth = std::max(pPacker->usedWidth, c.x + width);
    pPacker->usedHeight = std::max(pPacker->usedHeight, c.y + height);
    if (pPacker->placedRects.size() % ATLAS_PRUNE_INTERVAL == 0)
        sAtlasPackerPruneCorners(pPacker);
    *pPlace = c;
    return true;
}

const AtlasImageData* AtlasPackerFindDuplicate(const AtlasPacker* pPacker, const AtlasImageData& image)
{
    size_t bytes = (size_t)image.width * (size_t)image.height * 4;
    for (const AtlasImageData& placed : pPacker->placedImages)
    {
        // Equal dimensions are checked first, so memcmp stays within both buffers. The pointer
        // returned points into placedImages and lasts only until that vector changes.
        if (placed.width == image.width && placed.height == image.height &&
            memcmp(placed.pPixels, image.pPixels, bytes) == 0)
            return &placed;
    }
    return nullptr;
}

AtlasPlaceResult AtlasPackerPlaceImage(AtlasPacker* pPacker, AtlasImageData* pImage)
{
    const AtlasImageData* pDuplicate = AtlasPackerFindDuplicate(pPacker, *pImage);
    if (pDuplicate != nullptr)
    {
        pImage->x = pDuplicate->x;
        pImage->y = pDuplicate->y;
        return ATLAS_PLACE_DUPLICATE;
    }
    Vec2I place;
    if (!AtlasPackerFindPlace(pPacker, pImage->width, pImage->height, &place))
        return ATLAS_PLACE_NO_ROOM;
    // The place is written before the push, so the packer's copy carries it too.
    pImage->x = place.x;
    pImage->y = place.y;
    pPacker->placedImages.push_back(*pImage);
    return ATLAS_PLACE_PLACED;
}

void AtlasPageCopyImage(uint8_t* pPage, const AtlasImageData& image)
{
    size_t rowBytes = (size_t)image.width * 4;
    for (int row = 0; row < image.height; row++)
    {
        uint8_t* pDest = pPage + (size_t)(image.y + row) * ATLAS_PAGE_PITCH + (size_t)image.x * 4;
        memcpy(pDest, image.pPixels + (size_t)row * rowBytes, rowBytes);
    }
}

static bool sAtlasRowIsEmpty(const uint8_t* pPixels, int pitch, int y, int l, int r)
{
    for (int x = l; x < r; x++)
    {
        // Alpha is the fourth byte of a pixel, hence the + 3.
        if (pPixels[(size_t)y * pitch + (size_t)x * 4 + 3] > ATLAS_EMPTY_ALPHA)
            return false;
    }
    return true;
}

static bool sAtlasColumnIsEmpty(const uint8_t* pPixels, int pitch, int x, int t, int b)
{
    for (int y = t; y < b; y++)
    {
        if (pPixels[(size_t)y * pitch + (size_t)x * 4 + 3] > ATLAS_EMPTY_ALPHA)
            return false;
    }
    return true;
}

void AtlasTrimGlyph(const uint8_t* pPixels, int pitch, RectI* pRect, Vec2I* pOffset)
{
    // Only cuts at the top and left move the offset, as they move the glyph's origin. Three empty
    // rows above and two below a 12-row glyph leave 7 rows and add 3 to the offset's y.
    RectI& r = *pRect;
    while (r.t < r.b && sAtlasRowIsEmpty(pPixels, pitch, r.t, r.l, r.r))
    {
        r.t++;
        pOffset->y++;
    }
    while (r.t < r.b && sAtlasRowIsEmpty(pPixels, pitch, r.b - 1, r.l, r.r))
        r.b--;
    // Without rows every column would read as empty.
    while (r.t < r.b && r.l < r.r && sAtlasColumnIsEmpty(pPixels, pitch, r.l, r.t, r.b))
    {
        r.l++;
        pOffset->x++;
    }
    while (r.t < r.b && r.l < r.r && sAtlasColumnIsEmpty(pPixels, pitch, r.r - 1, r.t, r.b))
        r.r--;
}

AtlasImageData AtlasExtractGlyph(const uint8_t* pPixels, int pitch, RectI rect)
{
    AtlasImageData image = {RectIWidth(rect), RectIHeight(rect), nullptr, 0, 0};
    size_t rowBytes = (size_t)image.width * 4;
    // The caller owns this buffer until a packer takes the image.
    image.pPixels = (uint8_t*)XMalloc((int)(rowBytes * (size_t)image.height));
    for (int row = 0; row < image.height; row++)
        memcpy(image.pPixels + (size_t)row * rowBytes, pPixels + (size_t)(rect.t + row) * pitch + (size_t)rect.l * 4,
               rowBytes);
    return image;
}
