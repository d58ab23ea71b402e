/*
 * Reads the main window's pixels back from the X server, packs them into a PNG built by hand on
 * zlib, and puts the file in place by a rename. Saving a shot goes through the name check, the
 * window read and then the same path that saves any RGB picture. The icon is read separately, as a
 * window property.
 */
#include "Shots.h"

#include "Windows/WindowsApp.h"

#include "WinWindowRecord.h"

#include <gtest/gtest.h>
#include <zlib.h>
#include <SDL.h>
#include <SDL_syswm.h>
// X11 last: its macros (None, Bool, Status) would break the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

// Appends the word high byte first, the order PNG uses whatever the host's own: 258 goes out as 0,
// 0, 1, 2.
static void sPngPutWord(std::vector<uint8_t>* pOut, uint32_t word)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        pOut->push_back((uint8_t)(word >> shift));
}

static void sPngPutChunk(std::vector<uint8_t>* pOut, const char* type, const std::vector<uint8_t>& data)
{
    sPngPutWord(pOut, (uint32_t)data.size());
    // Taken after the length is written, because a chunk's CRC covers its type and data but not
    // its length.
    size_t start = pOut->size();
    pOut->insert(pOut->end(), type, type + 4);
    pOut->insert(pOut->end(), data.begin(), data.end());
    uLong crc = crc32(0, pOut->data() + start, (uInt)(pOut->size() - start));
    sPngPutWord(pOut, (uint32_t)crc);
}

// 8-bit RGB rows, each behind filter byte 0, in one compressed block.
static bool sPngEncode(const std::vector<uint8_t>& rgb, int width, int height, std::vector<uint8_t>* pOut)
{
    std::vector<uint8_t> rows;
    for (int y = 0; y < height; y++)
    {
        // Every row grows by its filter byte: a 2 by 2 picture makes 2 * (1 + 6) = 14 bytes to
        // compress.
        rows.push_back(0);
        rows.insert(rows.end(), rgb.begin() + (size_t)y * width * 3, rgb.begin() + (size_t)(y + 1) * width * 3);
    }
    // compressBound gives the worst case. compress then lowers packedSize to the bytes really
    // used, and the buffer is cut to that before it becomes a chunk.
    uLongf packedSize = compressBound((uLong)rows.size());
    std::vector<uint8_t> packed(packedSize);
    if (compress(packed.data(), &packedSize, rows.data(), (uLong)rows.size()) != Z_OK)
        return false;
    packed.resize(packedSize);
    static const uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    pOut->assign(signature, signature + sizeof(signature));
    std::vector<uint8_t> header;
    sPngPutWord(&header, (uint32_t)width);
    sPngPutWord(&header, (uint32_t)height);
    header.insert(header.end(), {8, 2, 0, 0, 0});   // 8 bits, RGB, deflate, no filter choice, no interlace
    sPngPutChunk(pOut, "IHDR", header);
    sPngPutChunk(pOut, "IDAT", packed);
    sPngPutChunk(pOut, "IEND", {});
    return true;
}

// Scales one colour channel to 0..255 whatever its width in the pixel. With mask 0xF800 the shift
// is 11 and top is 31, so a field of 31 gives 255 and one of 16 gives 131. The mask must not be 0:
// it would leave no bit to count to and a division by 0.
static uint8_t sChannel(unsigned long pixel, unsigned long mask)
{
    int shift = __builtin_ctzl(mask);
    unsigned long top = mask >> shift;
    return (uint8_t)(((pixel & mask) >> shift) * 255 / top);
}

// The X11 display and window of the main window; false when there is none on an X11 display.
static bool sMainWindowX11(SDL_SysWMinfo* pInfo)
{
    if (gMainWindow == nullptr || gMainWindow->mSdlWindow == nullptr)
        return false;
    SDL_VERSION(&pInfo->version);
    return SDL_GetWindowWMInfo(gMainWindow->mSdlWindow, pInfo) && pInfo->subsystem == SDL_SYSWM_X11;
}

// The window's pixels from the X server, as a screen grab reads them.
bool TestReadWindow(std::vector<uint8_t>* pRgb, int* pWidth, int* pHeight)
{
    SDL_SysWMinfo info;
    if (!sMainWindowX11(&info))
        return false;
    Display* pDisplay = info.info.x11.display;
    XWindowAttributes attributes;
    // Waits until the server has handled the requests already sent on this connection, so drawing
    // queued there is in the picture.
    XSync(pDisplay, False);
    if (!XGetWindowAttributes(pDisplay, info.info.x11.window, &attributes))
        return false;
    XImage* pImage = XGetImage(pDisplay, info.info.x11.window, 0, 0, (unsigned)attributes.width,
                               (unsigned)attributes.height, AllPlanes, ZPixmap);
    if (pImage == nullptr)
        return false;
    *pWidth = attributes.width;
    *pHeight = attributes.height;
    pRgb->clear();
    for (int y = 0; y < attributes.height; y++)
    {
        for (int x = 0; x < attributes.width; x++)
        {
            // XGetPixel hides the image's depth and byte order; the masks then say where each
            // colour lies.
            unsigned long pixel = XGetPixel(pImage, x, y);
            pRgb->push_back(sChannel(pixel, pImage->red_mask));
            pRgb->push_back(sChannel(pixel, pImage->green_mask));
            pRgb->push_back(sChannel(pixel, pImage->blue_mask));
        }
    }
    XDestroyImage(pImage);
    return true;
}

bool TestReadWindowIcon(std::vector<unsigned long>* pIcon)
{
    pIcon->clear();
    SDL_SysWMinfo info;
    if (!sMainWindowX11(&info))
        return false;
    // The sync is on SDL's connection, the read on another: without it, an icon just set could
    // still be waiting in SDL's queue when the second connection asks.
    XSync(info.info.x11.display, False);
    Display* pDisplay = XOpenDisplay(nullptr);
    if (pDisplay == nullptr)
        return false;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* pData = nullptr;
    // Words of 32 bits come as longs, sign-extended, and the length is counted in them.
    if (XGetWindowProperty(pDisplay, info.info.x11.window, XInternAtom(pDisplay, "_NET_WM_ICON", False), 0, 1 << 20,
                           False, XA_CARDINAL, &type, &format, &count, &after, &pData) == Success &&
        pData != nullptr && format == 32)
    {
        // The mask drops the sign extension: an opaque white pixel arrives as 0xFFFFFFFFFFFFFFFF
        // where long has 64 bits and is kept as 0xFFFFFFFF.
        for (unsigned long i = 0; i < count; i++)
            pIcon->push_back(((unsigned long*)pData)[i] & 0xFFFFFFFFul);
    }
    if (pData != nullptr)
        XFree(pData);
    XCloseDisplay(pDisplay);
    return true;
}

std::string TestShotPath(const char* name)
{
    return std::string(TEST_SHOTS_DIR) + "/" + name + ".png";
}

// Words of [a-z0-9] joined by single '_'.
static bool sNameIsLowerWords(const char* name)
{
    // Starting as if after a '_' refuses a leading one, and an empty name at the end. "a__b" stops
    // at its second '_', and "a_" fails the last test.
    char last = '_';
    for (const char* p = name; *p != 0; last = *p++)
    {
        bool wordChar = (*p >= 'a' && *p <= 'z') || (*p >= '0' && *p <= '9');
        if (!wordChar && (*p != '_' || last == '_'))
            return false;
    }
    return last != '_';
}

static bool sValidName(const char* name)
{
    if (sNameIsLowerWords(name))
        return true;
    ADD_FAILURE() << "a shot's name is lower case with '_' between words: " << name;
    return false;
}

// Written beside its name, then renamed over it: programs side by side save shots of one name (each
// league start saves play_league), and a reader of the old one keeps it whole.
static bool sWriteWhole(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // The process id keeps programs writing the same shot at once off each other's partial file.
    // It lies in the same folder, so the rename stays within one file system.
    std::string partial = path + "." + std::to_string(getpid()) + ".partial";
    bool written;
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        written = (bool)file.write((const char*)bytes.data(), (std::streamsize)bytes.size());
        file.close();
        // Buffered bytes may reach the disk only at the close, so a full disk can show up here
        // after write itself succeeded.
        written = written && !file.fail();
    }
    std::error_code error;
    if (written)
        std::filesystem::rename(partial, path, error);
    // A failure on either step removes the partial file and leaves any older shot under the real
    // name untouched.
    if (!written || error)
        std::filesystem::remove(partial, error);
    return written && !error;
}

bool TestSavePixels(const char* name, const std::vector<uint8_t>& rgb, int width, int height)
{
    if (!sValidName(name))
        return false;
    std::vector<uint8_t> png;
    std::filesystem::create_directories(TEST_SHOTS_DIR);
    std::string path = TestShotPath(name);
    if (!sPngEncode(rgb, width, height, &png) || !sWriteWhole(path, png))
    {
        ADD_FAILURE() << "cannot write " << path;
        return false;
    }
    return true;
}

bool TestSaveShot(const char* name)
{
    // Checked before the window is read, so a bad name is reported once and not along with a
    // missing window.
    if (!sValidName(name))
        return false;
    std::vector<uint8_t> rgb;
    int width = 0;
    int height = 0;
    if (!TestReadWindow(&rgb, &width, &height))
    {
        ADD_FAILURE() << "no window to take the shot " << name << " from";
        return false;
    }
    return TestSavePixels(name, rgb, width, height);
}
