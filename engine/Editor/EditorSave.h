// Saving what the tools edited: the particle dialog's effect and the layout editor's marker sets
// go through one path, which writes the asset's source in the writer's form (a parse tree made
// afresh from its definition, references relative to the asset's own folder) and tells the user
// when that fails.
#pragma once

struct XAsset;

// For an asset whose text definition is its source (a particle effect, a marker set). A dirty
// asset leaves the dirty list once saved. False, with "Can't save" shown and the reason in it
// ("… is not a writable file", "Permission denied", "No space left on device"): a dirty asset stays
// dirty, its edits kept.
bool EditorSaveAsset(XAsset* pAsset);
