// What the image-reader targets share: the input as a file for the readers of files, an
// exact-size copy for the readers of bytes, and comparing what two readers made.
#pragma once

#include "FuzzSupport.h"

#include "import/Image.h"
#include "render/TextureFormat.h"

#include <cstdlib>
#include <cstring>
#include <string>

// Larger inputs add nothing the small ones do not reach and slow the run down.
constexpr size_t FUZZ_IMAGE_MAX_INPUT = 1 << 20;

// The input in a block of exactly its size, so that a read past its end is caught.
class FuzzBytes
{
public:
    FuzzBytes(const uint8_t* data, size_t size) : mpBytes((uint8_t*)malloc(size > 0 ? size : 1)), mSize((int)size)
    {
        memcpy(mpBytes, data, size);
    }
    ~FuzzBytes() { free(mpBytes); }
    FuzzBytes(const FuzzBytes&) = delete;
    FuzzBytes& operator=(const FuzzBytes&) = delete;

    const uint8_t* Bytes() const { return mpBytes; }
    int Size() const { return mSize; }

private:
    uint8_t* mpBytes;
    int mSize;
};

inline std::string FuzzImageFile(const uint8_t* data, size_t size, const char* name)
{
    std::string path = FuzzScratchPath(name);
    FuzzWriteFile(path, data, size);
    return path;
}

// Same size and format, and the same bytes in every row.
inline bool FuzzImagesEqual(const ImageSpec& a, const ImageSpec& b)
{
    if (a.width != b.width || a.height != b.height || a.format != b.format)
        return false;
    size_t rowBytes = (size_t)a.width * TextureFormatBytesPerPixel(a.format);
    for (int y = 0; y < a.height; y++)
    {
        if (memcmp(a.pImage + (size_t)y * a.pitch, b.pImage + (size_t)y * b.pitch, rowBytes) != 0)
            return false;
    }
    return true;
}

// A destination of the image's size and format, as the texture loader prepares one.
inline ImageSpec FuzzDestinationLike(const ImageSpec& image)
{
    int pitch = image.width * 4;
    return ImageSpec{(uint8_t*)malloc((size_t)pitch * image.height), image.width, image.height, pitch, image.format};
}

typedef bool (*FuzzFileReader)(ImageSpec* pImage, const char* path);
typedef bool (*FuzzBytesReader)(ImageSpec* pImage, const uint8_t* pBytes, int byteCount, const char* name);
typedef bool (*FuzzStoredReader)(ImageSpec* pImage, const uint8_t* pBytes, int byteCount, const char* name);

// Readers that allocate: from memory and from a file they must agree, on refusal and every pixel.
inline void FuzzFileAndBytesAgree(FuzzBytesReader readBytes, FuzzFileReader readFile, const uint8_t* data, size_t size,
                                  const char* fileName)
{
    FuzzBytes bytes(data, size);
    ImageSpec fromBytes;
    ImageSpec fromFile;
    bool readFromBytes = readBytes(&fromBytes, bytes.Bytes(), bytes.Size(), fileName);
    bool readFromFile = readFile(&fromFile, FuzzImageFile(data, size, fileName).c_str());
    if (readFromBytes != readFromFile)
        FuzzFail("the file reader and the bytes reader disagree");
    if (readFromBytes && !FuzzImagesEqual(fromBytes, fromFile))
        FuzzFail("the file reader and the bytes reader read other pixels");
    if (readFromBytes)
    {
        ImageSpecFree(&fromBytes);
        ImageSpecFree(&fromFile);
    }
}

// The stored bytes decoded into a destination of the image's size must give the image again.
inline void FuzzStoredBytesGive(const ImageSpec& image, FuzzStoredReader readStored, const uint8_t* pBytes,
                                int byteCount, const char* refusal)
{
    ImageSpec dest = FuzzDestinationLike(image);
    if (!readStored(&dest, pBytes, byteCount, "stored bytes"))
        FuzzFail(refusal);
    if (!FuzzImagesEqual(image, dest))
        FuzzFail("the stored-bytes reader decodes other pixels than the file reader");
    free(dest.pImage);
}

// A reader of files and a reader of stored bytes into a prepared texture: the image the first
// decodes (left in *pImage, true) must decode the same through the second. Inputs the file reader
// refuses still go through the second, into a small texture.
inline bool FuzzStoredReaderAgrees(FuzzFileReader readFile, FuzzStoredReader readStored, const uint8_t* data,
                                   size_t size, const char* fileName, ImageSpec* pImage)
{
    FuzzBytes bytes(data, size);
    if (!readFile(pImage, FuzzImageFile(data, size, fileName).c_str()))
    {
        uint8_t pixels[16];
        ImageSpec small = {pixels, 2, 2, 8, TEXTUREFORMAT_ARGB8888};
        readStored(&small, bytes.Bytes(), bytes.Size(), fileName);
        return false;
    }
    if (pImage->height <= MAX_ROWS)
        FuzzStoredBytesGive(*pImage, readStored, bytes.Bytes(), bytes.Size(),
                            "the stored-bytes reader refuses a readable file");
    return true;
}
