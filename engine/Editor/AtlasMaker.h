// The atlas maker: packs textures and font glyphs into shared texture pages.
#pragma once

bool AtlasMakerBuildAll();   // every ".atlasmaker" file under "res/"; false when any failed

// The leftmost place where pattern occurs in text, comparing ASCII letters without regard to
// case; text itself for an empty pattern, null when it does not occur.
const char* StringFindNoCase(const char* text, const char* pattern);
