// Structures: meshes placed in a world.
#pragma once

void StructureInitForGame();
void StructureDisposeForGame();
void StructureUpdateAll(int stepMs);
void StructureDebugDrawAll();
