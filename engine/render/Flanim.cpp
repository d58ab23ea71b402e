#include "Flanim.h"

// Nothing to do until this module is built; the start-up and frame order already call it, and
// until then no instance exists: creation answers as a full pool does.
void FlanimInitForGame() {}
void FlanimDisposeForGame() {}
void FlanimRemoveFinished() {}
FlanimInstance* FlanimCreate(XAsset*) { return nullptr; }
void FlanimDestroy(FlanimInstance*) {}
FlanimInstance* FlanimTryToGet(DataId) { return nullptr; }
DataId FlanimGetId(const FlanimInstance*) { return DATAID_NULL; }
bool FlanimIterateNextActive(FlanimInstance**) { return false; }
void FlanimUpdate(FlanimInstance*) {}
void FlanimPlayAction(FlanimInstance*, const char*, int, float) {}
void FlanimPlayActionBlend(FlanimInstance*, const char*, int, float, int) {}
bool FlanimIsPlayingAction(const FlanimInstance*, const char*) { return false; }
float FlanimGetActionFPS(const FlanimInstance*, const char*) { return 0.0f; }
bool FlanimEventTriggered(const FlanimInstance*, const char*) { return false; }
int FlanimGetLayerIndex(const FlanimInstance*, const char*) { return -1; }
void FlanimGetLayerTransform(const FlanimInstance*, int, DefFlanimTransform*) {}
void FlanimSetLayerGroup(FlanimInstance*, const char*, int) {}
void FlanimSetLocator(FlanimInstance*, const char*) {}
void FlanimSetPosition(FlanimInstance*, Vec2) {}
void FlanimDrawGroup(FlanimInstance*, int, const Mat4&) {}
