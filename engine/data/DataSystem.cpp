#include "DataSystem.h"

#include "AttribTable.h"
#include "DefMap.h"

// The start order is fixed: later steps read what earlier ones resolved.
void DataSystemInitForApp()
{
    DefTypeRegistryInitForApp();
    // The asset-type registry starts here: it takes each asset schema (assetType != 0) and
    // computes its layout hash, before the attribute tables are resolved.
    AttribTableRegistryInitForApp();
    // Then the parse-tree pools and the asset catalog.
}

// The reverse of the start: the asset catalog and the parse-tree pools stop before this,
// the asset-type registry after it.
void DataSystemDisposeForApp()
{
    AttribTableRegistryDisposeForApp();
}
