// The data system: definition types, asset types, attribute tables, parse trees, asset catalog.
#pragma once

void DataSystemInitForApp();
void DataSystemDisposeForApp();
