// Texture import: from a source image and the texture's import settings to the stored images of
// its definition; the decoder of stored images, the built-in failure texture and PNG writing.
#pragma once

#include <cstdint>

class XString;
struct DefHeader;
struct DefTextureXMLImportSpec;
struct ImageSpec;

// How a texture's images are stored; also the kind of a source file, by its extension.
enum TextureStorageEncoding
{
    TEXTURE_TYPE_UNKNOWN = 0,
    TEXTURE_TYPE_BMP = 1,
    TEXTURE_TYPE_TGA = 2,
    TEXTURE_TYPE_TIFF = 3,
    TEXTURE_TYPE_DDS = 4,
    TEXTURE_TYPE_JPG = 5,                    // a JPEG file's bytes, decoded on load
    TEXTURE_TYPE_PNG = 6,                    // PNG bytes, decoded on load
    TEXTURE_TYPE_GIF = 7,
    TEXTURE_TYPE_RAW_BITS = 8,               // device-ready pixels
};

// By the text after the last '.', in any case; TEXTURE_TYPE_UNKNOWN for none or another.
int TextureEncodingFromPath(const char* path);

// Why images stored with the encoding (TextureStorageEncoding), of that size and texture format,
// could not be read back: past a decoder's rows or columns, more bytes than a texture holds, or a
// format the decoder does not give. Empty when they read back.
XString TextureStoredProblem(int encoding, int width, int height, int format);
// The texture type's import operation: a source whose stored images would not read back is
// refused, with a line naming it and the bound.
// A texture under "<xbin>/atlases/" is an atlas page and takes the key of its image file.
bool TextureImportFromSource(const char* assetPath, DefHeader* pDefHeader, const XString& sourcePath);
// The key of the atlas page image at path (a full path), made from its bytes: the same file gives
// the same key, never one of the keys below ATLAS_KEY_FIRST_STAMP; 0 when the file does not read.
int32_t TextureAtlasPageKey(const char* path);
// Decodes stored PNG or JPEG bytes of the texture at assetPath into the destination the caller
// prepared (size, pitch, format, buffer); false, with a message naming the texture, for another
// encoding or data that does not fit.
bool TextureLoadImage(int storageEncoding, ImageSpec* pDest, const uint8_t* pBytes, int byteCount,
                      const char* assetPath);
// The texture type's failure operation: a 32 × 32 checkerboard of 4-pixel magenta and green squares.
void TextureMakeDatalessFailureAsset(DefHeader* pDefHeader);
bool TextureWritePngFile(const char* path, int format, const void* pPixels, int pitch, int width, int height);
// Any image stb_image reads, copied into the destination the caller prepared (over the rectangle
// both cover). The first argument is not used.
bool TextureLoadWithSTB(int unused, ImageSpec* pDest, const uint8_t* pBytes, int byteCount);
// Edge colour bleed: every fully transparent pixel next to a visible one takes the visible
// neighbours' average colour with alpha byte 1. ARGB8888 and ARGB0888 only, tightly pitched.
void SandImageBuffer(const DefTextureXMLImportSpec* pSpec, ImageSpec* pImage, const char* path);
