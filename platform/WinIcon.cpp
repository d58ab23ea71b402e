/*
 * Turns the PNG bytes of an icon resource into an SDL surface and hands the owning record out as
 * the HICON. Requests are checked, looked up among the icons already made, and decoded only when
 * new. PlatformIconPicture lends the surface out, and the record keeps ownership.
 */
#include "WinIcon.h"

#include "WinWindowRecord.h"

#include <SDL.h>
#include <stb_image.h>

#include <cstring>
#include <deque>

struct HICON__
{
    HICON__(const BYTE* bits, SDL_Surface* pPicture) : mpBits(bits), mpPicture(pPicture) {}
    HICON__(const HICON__&) = delete;
    HICON__& operator=(const HICON__&) = delete;
    ~HICON__() { SDL_FreeSurface(mpPicture); }

    const BYTE* mpBits;       // the resource it was made from
    SDL_Surface* mpPicture;   // RGBA bytes
};

// A deque because emplace_back leaves existing elements in place: handles are pointers to them.
static std::deque<HICON__> gIcons;   // made once per resource, kept for the program's life

static SDL_Surface* sDecodePicture(const BYTE* bits, DWORD size)
{
    // stb_image takes the length as an int.
    if (size > (DWORD)INT32_MAX)
        return nullptr;
    int width, height, channels;
    stbi_uc* pPixels = stbi_load_from_memory(bits, (int)size, &width, &height, &channels, 4);
    if (pPixels == nullptr)
        return nullptr;
    SDL_Surface* pPicture = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    // Copied row by row because the surface's pitch may exceed width * 4. A failed surface skips
    // the loop, so the pixels are still freed.
    for (int y = 0; pPicture != nullptr && y < height; y++)
        memcpy((BYTE*)pPicture->pixels + (size_t)y * (size_t)pPicture->pitch, pPixels + (size_t)y * (size_t)width * 4,
               (size_t)width * 4);
    stbi_image_free(pPixels);
    return pPicture;
}

HICON CreateIconFromResourceEx(const BYTE* bits, DWORD size, BOOL icon, DWORD version, int width, int height, UINT)
{
    static const BYTE kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bits == nullptr || size < sizeof(kPngSignature) || memcmp(bits, kPngSignature, sizeof(kPngSignature)) != 0 ||
        !icon || version != ICON_RESOURCE_VERSION || width != 0 || height != 0)
        return nullptr;
    for (HICON__& known : gIcons)
    {
        // Matched by address, not content.
        if (known.mpBits == bits)
            return &known;
    }
    SDL_Surface* pPicture = sDecodePicture(bits, size);
    if (pPicture == nullptr)
        return nullptr;
    return &gIcons.emplace_back(bits, pPicture);
}

SDL_Surface* PlatformIconPicture(HICON icon)
{
    return icon != nullptr ? icon->mpPicture : nullptr;
}
