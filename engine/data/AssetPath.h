// Asset paths: lower-case, '/'-separated texts such as "res/ui/button.texture" (a folder part, a
// name and one type extension), and asset names (a path without its type extension).
//
// A valid path is relative and begins with "res/", "sys/" or "xbin/", or is a special name
// beginning with '!' ("!null/null.texture", "!mem/2.sound"); it holds no ':', no empty, "." or ".."
// component, is shorter than MAX_ASSET_PATH_LEN and ends in a known type extension or ".xpack".
// These checks run before any case folding, on either separator.
#pragma once

#include "core/XString.h"

#include <cstdint>

constexpr int MAX_ASSET_PATH_LEN = 256;

XString AssetPathNormalize(const XString& path);      // '\' to '/', ASCII capitals to small letters
bool AssetPathIsValid(const char* path);              // true for ""
bool AssetNameIsValid(const char* name);              // true for ""; no type extension at its end
bool AssetPathIsPack(const char* path);               // ends in ".xpack", any case
// Never scanned from disk: begins with '!' or has a component that does.
bool AssetPathIsHidden(const char* path);

// "%s.%s" of the name and the type's extension, normalised; the type must have an extension.
XString AssetPathFromName(const char* name, int32_t assetType);
XString AssetNameFromPath(const char* path);          // without the last extension; "" for ""

// OS paths. An asset path beginning with "sys" lies under the sys root, any other under the
// working folder ("Non standard asset path %s" unless it begins with "res" or "xbin"); a text
// beginning with '/' is an OS path already and stays as it is.
XString FullPathFromAssetPath(const char* assetPath);
// Normalised, without the working folder or sys root in front (and the '/' after it).
XString AssetPathFromFullPath(const char* fullPath);
// The asset path of a file a person chose, when it lies in res/ or sys/; empty otherwise.
XString AssetPathFromChosenFile(const char* fullPath);
XString DirectoryPathFromAssetPath(const XString& path);   // up to and including the last separator
