#include "DataSystem.h"

#include "AttribTable.h"
#include "DefMap.h"
#include "DefParse.h"

// The start order is fixed: later steps read what earlier ones resolved.
void DataSystemInitForApp()
{
    DefTypeRegistryInitForApp();
    // The asset-type registry starts here: it takes each asset schema (assetType != 0) and
    // computes its layout hash, before the attribute tables are resolved.
    AttribTableRegistryInitForApp();
    DefParseInitForApp();
    // The asset catalog starts here.
}

// The reverse of the start: the asset catalog stops before the parse-tree pools, the
// asset-type registry after the attribute tables.
void DataSystemDisposeForApp()
{
    DefParseDisposeForApp();
    AttribTableRegistryDisposeForApp();
}
