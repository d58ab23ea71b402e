#include "AtlasMaker.h"

// Nothing can be built until the atlas maker exists, so a build reports failure.
bool AtlasMakerBuildAll()
{
    return false;
}
