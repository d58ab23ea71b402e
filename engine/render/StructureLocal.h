// Shared by the structure module's files.
#pragma once

bool StructureGameRuns();   // the pool exists
