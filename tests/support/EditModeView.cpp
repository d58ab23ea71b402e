/*
 * Lets a test aim the editor's fly camera, find markers and drag between screen points. Screen
 * points are projected through the current camera, so aim first and ask for them afterwards.
 * Markers can be looked up in the live structures or in the parse tree of their asset, which are
 * separate sources.
 */
#include "EditModeView.h"

#include "Editor/EditMode.h"
#include "Editor/EditorControls.h"
#include "data/AssetCatalog.h"
#include "data/DefHeader.h"
#include "data/DefParse.h"
#include "math/Quat.h"
#include "render/Camera.h"
#include "render/Renderer.h"
#include "support/TestShell.h"

#include <cmath>

void TestEditModeLookFrom(Vec3 eye, Vec3 target)
{
    Vec3 d = target - eye;
    float yaw = -std::atan2(d.x, d.z);
    float pitch = std::atan2(-d.y, std::sqrt(d.x * d.x + d.z * d.z));
    // Tries both signs of each angle and keeps the pair whose forward axis points most nearly
    // along d. The start value lies below every possible dot product: for d = (3, 0, 4) it is -10,
    // while a unit axis gives -5 to 5. When eye and target coincide no pair beats it, and both
    // angles stay 0.
    float best = -2.0f * Len(d), bestYaw = 0.0f, bestPitch = 0.0f;
    for (float yawCandidate : {yaw, -yaw})
    {
        for (float pitchCandidate : {pitch, -pitch})
        {
            Quat rotation;
            QuatFromYawPitchRoll(&rotation, yawCandidate, pitchCandidate, 0.0f);
            Vec3 forward;
            QuatAxisZ(&forward, rotation);
            if (Dot(forward, d) > best)
            {
                best = Dot(forward, d);
                bestYaw = yawCandidate;
                bestPitch = pitchCandidate;
            }
        }
    }
    EditorControlsSetFlyCamera(eye, bestYaw, bestPitch, 0.0f);
    EditorControlsUpdate(CameraGet());
}

Vec2 TestEditModeScreenOf(Vec3 point)
{
    Vec2 screen;
    RendererWorldToScreen(*CameraGet(), point, &screen);
    return screen;
}

StructureID TestEditModeMarker(const char* name)
{
    Structure* pStructure = nullptr;
    while (IterateNext(StructureGetDataArray(), &pStructure))
    {
        // Structures without an editor entry are skipped; the first one with the name wins.
        const EditModeStructure* pEntry = gpEditModeData->markers.Find(StructureGetId(pStructure));
        if (pEntry != nullptr && pEntry->markerName == name)
            return StructureGetId(pStructure);
    }
    return STRUCTUREID_NULL;
}

std::string TestEditModeSourcePosition(XAsset* pMarkerSet, const char* name)
{
    DefParseTree* pRoot = ((DefHeader*)pMarkerSet->pAssetData)->pParseTree;
    XListNode<DefParseItem*>* pNode = nullptr;
    while (pRoot != nullptr && pRoot->itemList.IterateNext(&pNode))
    {
        DefParseTree* pMarker = pNode->mValue->pSubTree;
        if (pMarker != nullptr && DefParseTreeGetItemValue(pMarker, "markerName") == name)
            return DefParseTreeGetItemValue(pMarker, "position").CStr();
    }
    // Also the result when the asset has no parse tree.
    return "";
}

bool TestEditModeXDrag(Vec2 from, const std::function<Vec2()>& to, const std::function<void(int)>& runFrames)
{
    if (!TestShellXMove((int)std::lround(from.x), (int)std::lround(from.y)))
        return false;
    runFrames(1);
    if (!TestShellXButton(true))
        return false;
    runFrames(1);
    // Asked only after the press has had its frame, so the target can depend on what the press
    // changed.
    Vec2 target = to();
    if (!TestShellXMove((int)std::lround(target.x), (int)std::lround(target.y)))
        return false;
    runFrames(2);
    if (!TestShellXButton(false))
        return false;
    runFrames(2);
    return true;
}
