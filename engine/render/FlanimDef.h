// Read side of a flanim definition: actions, events and frame times.
#pragma once

#include "data/FlanimSchema.h"

// A normalised time placed between two frames of an action.
struct FlanimFrameTime
{
    int32_t mFrameIndexBefore;
    int32_t mFrameIndexAfter;
    float mFraction;            // in [0, 1)
};

const DefFlanimAction* FlanimDefFindAction(const Flanim* pDef, const char* name);   // null when none
// The first event of that name whose frame lies in [startFrame, startFrame + frameCount); null when none.
const DefFlanimEvent* FlanimDefFindEventInRange(const Flanim* pDef, const char* name, int startFrame, int frameCount);
// A null name answers the whole animation and true; an unknown one the whole animation and false.
// The frame count answered is at least 1 and the fps above 0, whatever the definition holds.
bool FlanimFindAction(XAsset* pFlanim, const char* name, int* pStartFrame, int* pFrameCount, float* pFps);
void FlanimCalcFrameTime(int startFrame, int frameCount, float time, FlanimFrameTime* pOut);
