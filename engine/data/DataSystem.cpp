#include "DataSystem.h"

#include "AssetCatalog.h"
#include "AssetType.h"
#include "AttribTable.h"
#include "DefMap.h"
#include "DefParse.h"

// The start order is fixed: later steps read what earlier ones resolved. The layout hashes are
// computed before the attribute tables are resolved.
void DataSystemInitForApp()
{
    DefTypeRegistryInitForApp();
    AssetRegistryInitForApp();
    AttribTableRegistryInitForApp();
    DefParseInitForApp();
    AssetCatalogInitForApp();
}

void DataSystemDisposeForApp()
{
    AssetCatalogDisposeForApp();
    DefParseDisposeForApp();
    AttribTableRegistryDisposeForApp();
    AssetRegistryDisposeForApp();
}
