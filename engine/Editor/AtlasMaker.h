// The atlas maker: packs textures and font glyphs into shared texture pages.
#pragma once

bool AtlasMakerBuildAll();   // every ".atlasmaker" file under "res/"; false when any failed
