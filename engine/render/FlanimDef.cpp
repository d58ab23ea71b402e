/*
 * Finds actions and events in a flanim definition by name, ignoring case, and places a normalised
 * time between two neighbouring frames. FlanimFindAction answers a start frame, a frame count and
 * an fps; FlanimCalcFrameTime takes such a range with a time and gives the frame pair and fraction
 * that the samplers blend. Nothing is kept between calls.
 */
#include "FlanimDef.h"

#include "core/XAscii.h"
#include "data/AssetUtil.h"

#include <cmath>

// What a definition gives for an action's fps when its own and the animation's are unusable.
constexpr float FLANIM_FALLBACK_FPS = 30.0f;

const DefFlanimAction* FlanimDefFindAction(const Flanim* pDef, const char* name)
{
    for (int i = 0; i < pDef->mActionCount; i++)
    {
        const char* actionName = pDef->mActions[i].mActionName;
        if (actionName != nullptr && XAsciiEqualNoCase(actionName, name))
            return &pDef->mActions[i];
    }
    return nullptr;
}

const DefFlanimEvent* FlanimDefFindEventInRange(const Flanim* pDef, const char* name, int startFrame, int frameCount)
{
    for (int i = 0; i < pDef->mEventCount; i++)
    {
        const DefFlanimEvent* pEvent = &pDef->mEvents[i];
        if (pEvent->mEventName == nullptr || !XAsciiEqualNoCase(pEvent->mEventName, name))
            continue;
        // The range is half-open: start 10 and count 5 match frames 10 to 14. An event of the
        // right name outside it is passed over, so a later one can still match.
        if (pEvent->mEventFrame >= startFrame && pEvent->mEventFrame < startFrame + frameCount)
            return pEvent;
    }
    return nullptr;
}

static bool sFlanimFpsUsable(float fps)
{
    return std::isfinite(fps) && fps > 0.0f;
}

bool FlanimFindAction(XAsset* pFlanim, const char* name, int* pStartFrame, int* pFrameCount, float* pFps)
{
    const Flanim* pDef = FlanimGetDef(pFlanim);
    float wholeFps = sFlanimFpsUsable(pDef->mFlanimFPS) ? pDef->mFlanimFPS : FLANIM_FALLBACK_FPS;
    const DefFlanimAction* pAction = name != nullptr ? FlanimDefFindAction(pDef, name) : nullptr;
    // A loaded definition is outside input: an empty range plays as one frame.
    if (pAction == nullptr)
    {
        *pStartFrame = 0;
        *pFrameCount = pDef->mFrameCount > 1 ? pDef->mFrameCount : 1;
        *pFps = wholeFps;
        return name == nullptr;
    }
    // Both ends belong to the action: frames 10 to 19 make 10 frames.
    int frameCount = pAction->mEndFrame - pAction->mStartFrame + 1;
    *pStartFrame = pAction->mStartFrame;
    *pFrameCount = frameCount > 1 ? frameCount : 1;
    *pFps = sFlanimFpsUsable(pAction->mActionFPS) ? pAction->mActionFPS : wholeFps;
    return true;
}

void FlanimCalcFrameTime(int startFrame, int frameCount, float time, FlanimFrameTime* pOut)
{
    int lastFrame = startFrame + (frameCount > 1 ? frameCount - 1 : 0);
    // Time 1 lands on the last frame, not one past it: start 10, count 5 and time 0.6 give x =
    // 12.4, so frames 12 and 13 with fraction 0.4.
    float x = (float)startFrame + (float)(lastFrame - startFrame) * time;
    int before = (int)std::floor(x);
    // A time outside [0, 1] (a set time, a loaded value) still reads a frame of the action.
    if (before < startFrame)
        before = startFrame;
    // No frame past the action is ever named; a one-frame action always ends here.
    if (before >= lastFrame)
    {
        pOut->mFrameIndexBefore = lastFrame;
        pOut->mFrameIndexAfter = lastFrame;
        pOut->mFraction = 0.0f;
        return;
    }
    pOut->mFrameIndexBefore = before;
    pOut->mFrameIndexAfter = before + 1;
    // A negative time leaves x below the clamped frame, so the fraction is held at 0.
    pOut->mFraction = x > (float)before ? x - (float)before : 0.0f;
}
