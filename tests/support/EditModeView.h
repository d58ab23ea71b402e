// The edit mode's camera and markers as its tests see them.
#pragma once

#include "math/Vector.h"
#include "render/Structure.h"

#include <functional>
#include <string>

struct XAsset;

// The fly camera at the eye facing the target (whichever yaw and pitch signs face it: the
// rotation's convention decides which ways are left and down), placed on the renderer's camera.
void TestEditModeLookFrom(Vec3 eye, Vec3 target);
Vec2 TestEditModeScreenOf(Vec3 point);         // virtual-screen pixels through the camera
StructureID TestEditModeMarker(const char* name);   // the structure showing that marker; 0 for none
// The marker's position as the marker set's source now holds it; empty when it has no such marker.
std::string TestEditModeSourcePosition(XAsset* pMarkerSet, const char* name);
// A press at `from`, the pointer carried to the point `to` answers once the press has taken, and a
// release, all by the X server's own pointer and button events, as a hand's arrive; runFrames(n)
// lets the program take them, n frames at a time. False when the server did not take a step.
bool TestEditModeXDrag(Vec2 from, const std::function<Vec2()>& to, const std::function<void(int)>& runFrames);
