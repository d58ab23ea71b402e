// The tree of the working folder (its res/ and xbin/, with the sys root's sys/) as the runs that
// change it share it: one at a time holds it (a hold on the working folder, which a killed process
// lets go), from before it reads a source to its end. Whoever takes the hold first puts back what
// a run stopped before its end left (the sets of replacements' journal in xbin/, their kept old
// files), so that is never done under a live run; while held, those sets write their journal there.
#pragma once

#include "core/XString.h"

// What a run does when another holds the tree.
enum AssetTreeWait
{
    ASSET_TREE_TRY,       // gives up at once
    ASSET_TREE_BRIEFLY,   // waits out a start putting the tree back (a moment), then gives up
    ASSET_TREE_WAIT,      // waits, saying so in one line, until the tree is free or a stop signal comes
};

// Takes the hold of the working folder found at start-up, puts back what a stopped run left, and
// has the sets keep their journal in the tree until AssetTreeLetGo. True when held, also when this
// process held it already, and when the folder keeps no hold (said once; then nothing is put back
// and no journal is kept). False when another holds it: *pHolder names it ("pid 4242 (gorb
// -make_atlas all)"), or, waiting, when a stop signal came (*pHolder empty). who begins the waiting
// line ("-make_atlas: waits for pid 4242 (gorb -make_atlas all), which holds this tree").
bool AssetTreeHold(AssetTreeWait wait, const char* who, XString* pHolder);
// Nothing when it is not held.
void AssetTreeLetGo();
// A start on the tree puts back what a stopped run left, when no other run holds it; it holds
// nothing after.
void AssetTreePutBackAtStart();
