// The flanim compiler: ".anim.xml" exports of the animation tools (a "flanim" text definition)
// into flanim assets with frame-compressed vertex tracks.
#pragma once

#include "core/XString.h"

#include <cstdint>

struct DefHeader;
struct DefMayaFlanim;
struct Flanim;

// Run start frames are stored as uint16 and 0xFFFF is never one.
constexpr int FLANIM_MAX_FRAMES = 65534;

// The flanim asset type's import: the source replaces the header's definition. False, reported
// with the file's name, when the file cannot be read or the export cannot be played; the header
// is then untouched.
bool FlanimImportFromSource(const char* assetPath, DefHeader* pDefHeader, const XString& sourcePath);

// Builds a flanim into a zeroed definition; false, with a message naming sourceName, when the
// export cannot be played (the definition stays zeroed). Vertices with fewer frames than the
// export's frame count repeat their last frame.
bool FlanimDefFromMayaDef(const DefMayaFlanim* pSource, Flanim* pDef, const char* sourceName);

// "walk_fps12" is "walk" at 12 fps; a name without an "_fps" number keeps its name, fps 0.
void FlanimParseActionName(const char* name, float* pFps, XString* pName);
