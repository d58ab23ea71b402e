/*
 * Turns pointer and key input into edits of a world's marker sets: picking, selecting, moving,
 * dropping and deleting the structures that stand for markers. Input events only start or end a
 * drag; each frame EditModePreUpdate runs the step of the current drag state and then puts the
 * manipulator arrows on the selection. A move, drop or delete changes the marker set's parse tree,
 * recompiles the asset and then changes the live structures, so text and world stay in step. The
 * link between a structure and its text is the entry recorded when the marker was created, with
 * the marker's name as the key.
 */
#include "EditMode.h"

#include "EditorControls.h"
#include "EditorViewer.h"

#include "app/App.h"
#include "app/GameState.h"
#include "app/Input.h"
#include "core/XAlloc.h"
#include "core/XAscii.h"
#include "core/XAssert.h"
#include "core/XCursor.h"
#include "core/XLog.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/AssetUtil.h"
#include "data/DefAutoLock.h"
#include "data/DefMap.h"
#include "data/DefParse.h"
#include "data/StructureSchema.h"
#include "data/WorldSchema.h"
#include "math/Intersect.h"
#include "math/Plane.h"
#include "math/Rect.h"
#include "render/Camera.h"
#include "render/Flanim.h"
#include "render/Light.h"
#include "render/Particle.h"
#include "render/Renderer.h"
#include "render/StructurePick.h"
#include "render/World.h"

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <new>

// Exists from EditModeInitForGame to EditModeDisposeForGame and is null otherwise. The per-frame
// and input entry points test it; the helpers below them use it unchecked, so a new entry point
// needs its own test.
EditModeData* gpEditModeData = nullptr;
AppInterfaceEditMode gAppInterfaceEditMode;

const char* const kEditModeArrowStructure = "res/vell_arrow.structure";

// Kept apart from gpEditModeData so that the layout filters and the manipulator mode outlast a
// single game.
static EditModeFilters* gpEditModeFilters = nullptr;   // from the edit-mode application's start to its end
static bool (*gpfnEditModeReadMouse)(Vec2* pOut) = nullptr;   // null: the real pointer

// One mask per filter group, with bit n standing for layout filter n: 5 turns on filters 0 and 2,
// 6 turns on 1 and 2, and 7 turns on 0, 1 and 2.
static const int32_t kInitialLayoutMasks[FILTER_COUNT] = {5, 7, 6, 5, 5, 5};
// The least upward part of a face's unit normal for the face to be a top a drag can stand a
// marker on (60 degrees from level); a steeper face is a wall.
constexpr float EDIT_MODE_TOP_MIN_UP = 0.5f;

// One manipulator arrow: the world axis it drags along, its tint, and the angles that turn the
// model onto that axis. The table's order matters, since a drag axis of 1 to 3 means entry axis -
// 1.
struct EditModeArrow
{
    // Unit length, so the parameter found along the drag line is a distance in world units.
    Vec3 axis;
    ColorRgba color;
    // In radians, passed to QuatFromYawPitchRoll in this order.
    float yaw, pitch, roll;
};

// The model points along +X: the Y arrow is rolled up onto Y (a pitch would only spin it about X,
// leaving it on the X arrow).
static const EditModeArrow kArrows[EDIT_MODE_ARROW_COUNT] = {
    {{1, 0, 0}, {1, 0, 0, 1}, 0.0f, 0.0f, 0.0f},
    {{0, 1, 0}, {0, 1, 0, 1}, 0.0f, 0.0f, PI / 2.0f},
    {{0, 0, 1}, {0, 0, 1, 1}, -PI / 2.0f, 0.0f, 0.0f},
};

// ---- application

void AppInterfaceEditMode::UpcallInitForApp()
{
    EditModeInitForApp();
    EditorViewerClearEachFrame();
}
void AppInterfaceEditMode::UpcallDisposeForApp() { EditModeDisposeForApp(); }

void AppInterfaceEditMode::UpcallInitForGame()
{
    EditModeInitForGame();
    EditorControlsInitFly();
}

void AppInterfaceEditMode::UpcallDisposeForGame() { EditModeDisposeForGame(); }
void AppInterfaceEditMode::UpcallPreUpdate() { EditModePreUpdate(); }

// Both handlers see each event, the editing one first, and the result is true whether or not
// either made use of it.
bool AppInterfaceEditMode::UpcallHandleInput(InputData* pInput)
{
    EditModeHandleInput(pInput);
    EditorControlsInputHandle(pInput);
    return true;
}

void AppInterfaceEditMode::UpcallRender() { EditModeRender(); }
void AppInterfaceEditMode::UpcallDrawSprites() { EditModeDrawSprites(); }
void AppInterfaceEditMode::UpcallPostGameInitialize(int argument) { EditorViewerStartArgument(argument); }

// ---- field names, taken from the schemas by position

static const char* sFieldName(const DefMap* pDefMap, size_t offset)
{
    // Looking the name up by member offset keeps the text written to a marker set the same as the
    // schema's, even if a field is renamed there. An offset that no field has stops at the assert.
    const DefField* pField = DefFindField(pDefMap, (int32_t)offset);
    XASSERT(pField);
    return pField->fieldName;
}

static const char* sMarkersField() { return sFieldName(gpMarkerSetDefMap, offsetof(DefMarkerSet, pMarkers)); }
static const char* sNameField() { return sFieldName(gpDefMarkerDefMap, offsetof(DefMarker, markerName)); }
static const char* sPositionField() { return sFieldName(gpDefMarkerDefMap, offsetof(DefMarker, position)); }
static const char* sTypeField() { return sFieldName(gpDefMarkerDefMap, offsetof(DefMarker, markerType)); }

// ---- start and end

static void sEditModeMarkerCreated(StructureID idStructure, MarkerSetID idMarkerSet, const XString& name,
                                   uint32_t idCreated, int markerType, XAsset* asset)
{
    // The name is the only way back from a structure to its item in the marker set's text. Without
    // one no entry is made, and a structure without an entry can be neither picked nor moved.
    if (name.IsEmpty())
    {
        XDebugPrintf("Can't edit unnamed marker: %s", asset != nullptr ? AssetGetPath(asset).CStr() : "");
        return;
    }
    // For a light marker, idCreated is the id EditModeDeleteMarker later hands to LightDestroy;
    // the structure is only what is clicked on.
    gpEditModeData->markers.Set(idStructure, EditModeStructure{idMarkerSet, name, idCreated, markerType});
}

void EditModeInitForApp()
{
    // A second call keeps the filters as they are and only sets the callback again.
    if (gpEditModeFilters == nullptr)
    {
        gpEditModeFilters = (EditModeFilters*)XAllocZero((int)sizeof(EditModeFilters));
        for (int group = 0; group < FILTER_COUNT; group++)
            gpEditModeFilters->layoutMasks[group] = kInitialLayoutMasks[group];
    }
    gMarkerCreatedCallback = sEditModeMarkerCreated;
}

void EditModeDisposeForApp()
{
    if (gpEditModeFilters == nullptr)
        return;
    XAllocFree(gpEditModeFilters, (int)sizeof(EditModeFilters));
    gpEditModeFilters = nullptr;
    gMarkerCreatedCallback = nullptr;
}

static int sGroupOf(const Structure* pStructure);

void EditModeInitForGame()
{
    XASSERT(!gpEditModeData);
    // Zeroed memory with the object constructed in place, so the release must call the destructor
    // itself and then free the same size.
    gpEditModeData = new (XAllocZero((int)sizeof(EditModeData))) EditModeData();
    gpEditModeData->markers.SetNumBuckets(EDIT_MODE_MARKER_BUCKETS);
    MarkerSet* pMarkerSet = nullptr;
    while (IterateNext(MarkerSetGetDataArray(), &pMarkerSet))
    {
        // If several sets belong to the current world, the last one iterated becomes active. If
        // none does, the id stays 0 and EditModeDrop refuses to drop.
        if (pMarkerSet->idWorld == (int32_t)GameGetCurrentWorld())
            gpEditModeData->idActiveMarkerSet = MarkerSetGetId(pMarkerSet);
    }
    Structure* pStructure = nullptr;
    // sGroupOf looks structures up in gpEditModeData, so this has to come after its creation.
    while (IterateNext(StructureGetDataArray(), &pStructure))
        pStructure->hidden = EditModeGetLayoutFilter(sGroupOf(pStructure), LAYOUT_VISIBLE) ? 0 : 1;
}

void EditModeDisposeForGame()
{
    if (gpEditModeData == nullptr)
        return;
    // Has to run while the data still exists, before the destructor and the reset to null below.
    EditModeClearViewedAsset();
    gpEditModeData->~EditModeData();
    XAllocFree(gpEditModeData, (int)sizeof(EditModeData));
    gpEditModeData = nullptr;
}

// ---- filters

bool EditModeGetLayoutFilter(int filterGroup, int layoutFilter)
{
    XASSERT(filterGroup >= 0 && filterGroup < FILTER_COUNT);
    XASSERT(layoutFilter >= 0 && layoutFilter < LAYOUT_COUNT);
    return (gpEditModeFilters->layoutMasks[filterGroup] & (1 << layoutFilter)) != 0;
}

// Changes the one bit and leaves the group's other filters alone: turning filter 1 off in mask 7
// gives 7 & ~2 = 5. Only the mask changes here; no structure's hidden flag is rewritten.
void EditModeSetLayoutFilter(int filterGroup, int layoutFilter, bool on)
{
    XASSERT(filterGroup >= 0 && filterGroup < FILTER_COUNT);
    XASSERT(layoutFilter >= 0 && layoutFilter < LAYOUT_COUNT);
    int32_t bit = 1 << layoutFilter;
    int32_t* pMask = &gpEditModeFilters->layoutMasks[filterGroup];
    *pMask = on ? (*pMask | bit) : (*pMask & ~bit);
}

int EditModeGetManipulatorMode()
{
    return gpEditModeFilters->manipulatorMode;
}

void EditModeSetManipulatorMode(int mode)
{
    gpEditModeFilters->manipulatorMode = mode;
}

void EditModeSetActiveMarkerSet(MarkerSetID idMarkerSet)
{
    gpEditModeData->idActiveMarkerSet = idMarkerSet;
}

// Replaces the source of pointer positions for picking and for each drag step; passing null goes
// back to the real pointer.
void EditModeSetMouseReader(bool (*pfnReadMouse)(Vec2* pOut))
{
    gpfnEditModeReadMouse = pfnReadMouse;
}

static bool sReadMouse(Vec2* pOut)
{
    return gpfnEditModeReadMouse != nullptr ? gpfnEditModeReadMouse(pOut) : XGetMousePosition(pOut);
}

// A structure without a marker entry (the arrows, a drop preview, a viewed structure) is in the
// first group, which every filter lets through as it starts.
static int sGroupOf(const Structure* pStructure)
{
    const EditModeStructure* pEntry = gpEditModeData->markers.Find(StructureGetId(pStructure));
    if (pEntry == nullptr)
        return 0;
    if (pEntry->markerType == MARKER_TYPE_LIGHT)
        return EDIT_MODE_LIGHT_GROUP;
    XASSERT(pEntry->markerType == MARKER_TYPE_STRUCTURE);
    DefStructure* pDef = nullptr;
    // The lock holds the structure's definition in pDef while its group is read.
    DefAutoLock lock(pStructure->assetStructure, ASSET_TYPE_STRUCTURE, (void**)&pDef);
    int group = pDef->filterGroup;
    // A group outside the table counts as group 0, because the result indexes the masks and
    // EditModeGetLayoutFilter asserts its range.
    return group >= 0 && group < FILTER_COUNT ? group : 0;
}

// ---- picking

static int sManipulatorAxis(StructureID id)
{
    // Gives 1 to 3 for the X, Y and Z arrows and 0 for anything else. The null id is turned away
    // first because arrow slots that are not in use hold it too, and would match.
    if (EditModeGetManipulatorMode() != 1 || id == STRUCTUREID_NULL)
        return 0;
    for (int i = 0; i < EDIT_MODE_ARROW_COUNT; i++)
    {
        if (gpEditModeData->arrows[i] == id)
            return i + 1;
    }
    return 0;
}

static bool sIsPickable(StructureID id)
{
    // Arrows have no marker entry, so they must pass before the tests below, which would reject
    // them. For the rest the order counts as well: the structure must exist before its world and
    // group are read.
    if (sManipulatorAxis(id) != 0)
        return true;
    const Structure* pStructure = StructureTryToGet(id);
    return pStructure != nullptr && pStructure->place.idWorld == (int32_t)GameGetCurrentWorld() &&
           gpEditModeData->markers.Find(id) != nullptr &&
           EditModeGetLayoutFilter(sGroupOf(pStructure), LAYOUT_SELECTABLE);
}

// False when there is no pointer position, and then neither output is written. pMouse may be null
// for callers that need only the ray.
static bool sMouseRay(Ray* pRay, Vec2* pMouse)
{
    Vec2 mouse;
    if (!sReadMouse(&mouse))
        return false;
    RendererScreenPointToRay(*CameraGet(), mouse, pRay);
    if (pMouse != nullptr)
        *pMouse = mouse;
    return true;
}

static StructureID sPickStructure(Vec3* pHitPoint)
{
    Ray ray;
    if (!sMouseRay(&ray, nullptr))
        return STRUCTUREID_NULL;
    StructureID idHit = STRUCTUREID_NULL;
    float nearest = 0.0f;
    // Arrows are tried before the world and win even when a structure is nearer to the camera, so
    // one standing inside a large model can still be grabbed. Among the arrows the smallest t
    // wins.
    for (int i = 0; i < EDIT_MODE_ARROW_COUNT && EditModeGetManipulatorMode() == 1; i++)
    {
        const Structure* pArrow = StructureTryToGet(gpEditModeData->arrows[i]);
        float t;
        if (pArrow != nullptr && StructureIntersectRay(pArrow, ray, true, &t) && (idHit == 0 || t < nearest))
        {
            idHit = gpEditModeData->arrows[i];
            nearest = t;
        }
    }
    if (idHit != STRUCTUREID_NULL)
    {
        *pHitPoint = ray.origin + ray.direction * nearest;
        return idHit;
    }
    StructureRayQuery query;
    query.testPolygons = true;
    // If the structure the cast reports may not be picked, the result is nothing; there is no
    // second cast for a pickable one behind it.
    if (!StructureRayCast((int32_t)GameGetCurrentWorld(), ray, &query) || !sIsPickable(query.idHit))
        return STRUCTUREID_NULL;
    *pHitPoint = query.hitPoint;
    return query.idHit;
}

static EditHitResult sHitTest()
{
    EditHitResult result = {EDITHIT_NONE, STRUCTUREID_NULL, {0, 0, 0}};
    result.idStructure = sPickStructure(&result.hitPoint);
    if (result.idStructure != STRUCTUREID_NULL)
        result.editHitType = EDITHIT_STRUCTURE;
    return result;
}

// ---- selection and drags

static bool sIsSelected(StructureID id)
{
    return gpEditModeData->selection.Find(id) != nullptr;
}

// RemoveAll comes first so that the id is in the list once, which keeps a move from being applied
// to it twice.
static void sSelectOnly(StructureID id)
{
    gpEditModeData->selection.RemoveAll();
    gpEditModeData->selection.AddTail(id);
}

// Safe to call with no drag running, which lets each new drag begin by ending the last. A drop's
// preview structure is not destroyed here; EditModeCancelDrop does that.
static void sEndDrag()
{
    if (gpEditModeData->dragState == EDIT_DRAG_NONE)
        return;
    XReleaseMouseCapture();
    // Forgetting the additions makes them permanent: they stay in the selection, and the next box
    // drag will not take them out again.
    if (gpEditModeData->dragState == EDIT_DRAG_BOX)
        gpEditModeData->boxAdditions.RemoveAll();
    gpEditModeData->dragState = EDIT_DRAG_NONE;
}

static void sLeftButtonDown(int modifiers)
{
    Vec2 mouse;
    if (!sReadMouse(&mouse))
        return;
    sEndDrag();
    bool ctrl = (modifiers & INPUT_MOD_CTRL) != 0;
    EditHitResult hit = sHitTest();
    if (hit.editHitType == EDITHIT_STRUCTURE)
    {
        const Structure* pStructure = StructureGet(hit.idStructure);
        // The vector from the structure's origin to the point clicked. sMoveStep takes it off the
        // ray so that the origin, and not the clicked point, is what gets placed. A structure at
        // (2,0,0) clicked at (2,1,0) gives (0,1,0).
        gpEditModeData->grabOffset = hit.hitPoint - pStructure->place.position;
        gpEditModeData->dragPosition = pStructure->place.position;
        int axis = sManipulatorAxis(hit.idStructure);
        // Pressing on an arrow leaves the selection alone, since that selection is what the arrow
        // is about to move.
        if (axis == 0)
        {
            // Ctrl toggles the structure under the pointer. Without ctrl, a press on a structure
            // already selected changes nothing, so a whole group can be dragged by any of its
            // members.
            if (ctrl && sIsSelected(hit.idStructure))
                gpEditModeData->selection.RemoveAt(gpEditModeData->selection.Find(hit.idStructure));
            else if (ctrl)
                gpEditModeData->selection.AddTail(hit.idStructure);
            else if (!sIsSelected(hit.idStructure))
                sSelectOnly(hit.idStructure);
        }
        // A ctrl press that took out the last selected structure leaves nothing to drag, so
        // neither the drag state nor the mouse capture is set.
        if (gpEditModeData->selection.IsEmpty())
            return;
        gpEditModeData->dragState = EDIT_DRAG_MOVE;
        gpEditModeData->lastMouse = mouse;
        gpEditModeData->dragAxis = axis;
    }
    else
    {
        // With ctrl the old selection is kept and the box adds to it.
        if (!ctrl)
            gpEditModeData->selection.RemoveAll();
        gpEditModeData->dragState = EDIT_DRAG_BOX;
        gpEditModeData->boxStart = mouse;
        gpEditModeData->boxEnd = mouse;
    }
    XSetMouseCapture();
}

// ---- marker sources

static MarkerSet* sMarkerSet(MarkerSetID idMarkerSet)
{
    return DataArrayGet(MarkerSetGetDataArray(), idMarkerSet);
}

// The tree is handed out for editing: callers change it and then call AssetUtilRecompileDirtyAsset
// on the same asset to bring the compiled definition up to date.
static DefParseTree* sMarkerSetTree(MarkerSetID idMarkerSet)
{
    DefParseTree* pRoot = AssetUtilGetParseTreeAndMarkDirty(sMarkerSet(idMarkerSet)->assetMarkerSet);
    XASSERT(pRoot);
    return pRoot;
}

// The "pMarkers" item whose marker has the name, compared without regard to case; null for none.
static XListNode<DefParseItem*>* sFindMarkerItem(DefParseTree* pRoot, const char* name)
{
    XListNode<DefParseItem*>* pNode = nullptr;
    while (pRoot->itemList.IterateNext(&pNode))
    {
        const DefParseItem* pItem = pNode->mValue;
        if (XAsciiEqualNoCase(pItem->name, sMarkersField()) && pItem->pSubTree != nullptr &&
            XAsciiEqualNoCase(DefParseTreeGetItemValue(pItem->pSubTree, sNameField()), name))
            return pNode;
    }
    return nullptr;
}

static void sSetPosition(DefParseTree* pMarker, Vec3 position)
{
    char text[96];
    // %g writes six significant digits, so 12.3456789 becomes 12.3457.
    snprintf(text, sizeof(text), "%g %g %g", (double)position.x, (double)position.y, (double)position.z);
    DefParseTreeSetItemString(pMarker, sPositionField(), text);
}

// Marker positions are not scaled inside their set: only its rotation and translation apply.
static Vec3 sLocalPosition(MarkerSetID idMarkerSet, Vec3 position)
{
    const WorldPlace& place = sMarkerSet(idMarkerSet)->place;
    Vec3 local;
    // Undoes the set's place in reverse order, translation first and then rotation. With an
    // unrotated set at (10,0,0), the world point (12,0,5) is stored as (2,0,5).
    QuatInverseRotateVec3(&local, place.rotation, position - place.position);
    return local;
}

constexpr int EDIT_MODE_WORD_SIZE = 32;

// The three words of a position's text; false for any other text or a word too long to keep.
static bool sPositionWords(const char* text, char (*pWords)[EDIT_MODE_WORD_SIZE])
{
    int used = 0;
    // %n gives the offset after the third word and any space behind it, so text[used] is the
    // terminator only when nothing follows. "1 2 3 4" stops with used at the 4 and is refused.
    if (sscanf(text, " %31s %31s %31s %n", pWords[0], pWords[1], pWords[2], &used) != 3 || text[used] != 0)
        return false;
    for (int i = 0; i < 3; i++)
    {
        // A word of 31 characters filled the buffer and may have been cut short, so it is refused
        // along with longer ones.
        if (strlen(pWords[i]) >= EDIT_MODE_WORD_SIZE - 1)
            return false;
    }
    return true;
}

// A coordinate the move leaves alone keeps its text: going through the set's place and back, or
// through the six digits a number is written with, could change it, and the save's diff with it.
static void sSetMovedPosition(DefParseTree* pMarker, Vec3 position, Vec3 localStep)
{
    char kept[3][EDIT_MODE_WORD_SIZE];
    bool keep = sPositionWords(DefParseTreeGetItemValue(pMarker, sPositionField()).CStr(), kept);
    const float values[3] = {position.x, position.y, position.z};
    const float steps[3] = {localStep.x, localStep.y, localStep.z};
    char text[128];
    int length = 0;
    for (int i = 0; i < 3; i++)
    {
        const char* separator = i > 0 ? " " : "";
        if (keep && steps[i] == 0.0f)
            length += snprintf(text + length, sizeof(text) - (size_t)length, "%s%s", separator, kept[i]);
        else
            length += snprintf(text + length, sizeof(text) - (size_t)length, "%s%g", separator, (double)values[i]);
    }
    DefParseTreeSetItemString(pMarker, sPositionField(), text);
}

// Moves one marker by a world-space step, first in the set's text and then in the world.
// Structures without a marker entry are passed over. The named item must still be in the tree, as
// the assert demands.
static void sMoveMarker(StructureID idStructure, Vec3 step)
{
    const EditModeStructure* pEntry = gpEditModeData->markers.Find(idStructure);
    if (pEntry == nullptr)
        return;
    WorldPlace place = StructureGet(idStructure)->place;
    place.position = place.position + step;
    DefParseTree* pRoot = sMarkerSetTree(pEntry->idMarkerSet);
    XListNode<DefParseItem*>* pMarker = sFindMarkerItem(pRoot, pEntry->markerName);
    XASSERT(pMarker);
    Vec3 localStep;
    // A step is a direction, so only the set's rotation is undone, not its translation.
    QuatInverseRotateVec3(&localStep, sMarkerSet(pEntry->idMarkerSet)->place.rotation, step);
    sSetMovedPosition(pMarker->mValue->pSubTree, sLocalPosition(pEntry->idMarkerSet, place.position), localStep);
    AssetUtilRecompileDirtyAsset(sMarkerSet(pEntry->idMarkerSet)->assetMarkerSet);
    // A light marker's structure only shows where its light is; lights are not reported to the
    // edit mode by the marker module, so only structures reach here.
    StructureSetPlace(idStructure, place);
}

// ---- steps

static bool sFindManipulatorPosition(const Ray& ray, Vec3* pTarget)
{
    int axis = gpEditModeData->dragAxis;
    XASSERT(axis >= 1 && axis <= EDIT_MODE_ARROW_COUNT);
    // Finds the point on the arrow's axis closest to the pointer's ray. With the manipulator at
    // (4,0,2), the X arrow and t = 1.5, the target is (5.5,0,2), so the selection moves along X
    // alone.
    Ray line = {gpEditModeData->manipulatorPosition, kArrows[axis - 1].axis};
    float t;
    if (!LinesClosestApproach(line, ray, &t))
        return false;
    *pTarget = gpEditModeData->manipulatorPosition + kArrows[axis - 1].axis * t;
    return true;
}

static bool sSurfaceFilter(StructureRayQuery*, StructureID id)
{
    const Structure* pStructure = StructureTryToGet(id);
    return pStructure != nullptr && EditModeGetLayoutFilter(sGroupOf(pStructure), LAYOUT_SURFACE);
}

// The arrows and the drop preview sit where the pointer is. Left in the cast they would be hit
// themselves, and the dragged thing would land on its own tools.
static void sExcludeTools(XList<StructureID>* pExclude)
{
    for (StructureID idArrow : gpEditModeData->arrows)
    {
        if (idArrow != STRUCTUREID_NULL)
            pExclude->AddTail(idArrow);
    }
    if (gpEditModeData->idDropPreview != STRUCTUREID_NULL)
        pExclude->AddTail(gpEditModeData->idDropPreview);
}

// The ray's arithmetic rounds at the scale of its numbers: a surface found within that rounding of
// the height the drag slides at is the level it slides on, and the height stays exactly as it was.
static float sSlideHeight(const Ray& ray, float y)
{
    float level = gpEditModeData->dragPosition.y;
    // With the ray starting at height 100 and a level of 0, this allows about 16 * 1.19e-7 * 101 =
    // 0.0002.
    float rounding = 16.0f * FLT_EPSILON * (fabsf(ray.origin.y) + fabsf(level) + 1.0f);
    return fabsf(y - level) <= rounding ? level : y;
}

// The height of the hit face under the hit point, taken from the face's plane: a level face
// gives its own height exactly, where the ray's point would carry its rounding.
static float sHitFaceHeight(const StructureRayQuery& query)
{
    const Plane& face = query.hitPlane;
    // Solves the plane equation n.p + d = 0 for y: a level face with normal (0,1,0) and d = -3
    // gives 3. The division needs a normal that is not sideways, so the caller turns steep faces
    // away first.
    return -(face.normal.x * query.hitPoint.x + face.normal.z * query.hitPoint.z + face.d) / face.normal.y;
}

// On the top of a surface structure under the ray, else on the level plane through the drag
// position. A wall under the ray holds nothing up: the selection stays where it is rather than
// sink into what it was dragged against.
static bool sFindMovePosition(const Ray& ray, Vec3* pTarget)
{
    XList<StructureID> exclude;
    XListNode<StructureID>* pNode = nullptr;
    // The selection is left out of the cast, or the structures being dragged would be found as
    // their own ground.
    while (gpEditModeData->selection.IterateNext(&pNode))
        exclude.AddTail(pNode->mValue);
    sExcludeTools(&exclude);
    StructureRayQuery query;
    query.pExcludeList = &exclude;
    query.pfnFilter = sSurfaceFilter;
    query.testPolygons = true;
    if (StructureRayCast((int32_t)GameGetCurrentWorld(), ray, &query))
    {
        if (query.hitPlane.normal.y < EDIT_MODE_TOP_MIN_UP)
            return false;
        *pTarget = query.hitPoint;
        pTarget->y = sSlideHeight(ray, sHitFaceHeight(query));
        return true;
    }
    Plane level = PlaneFromPointNormal(gpEditModeData->dragPosition, Vec3{0, 1, 0});
    float t;
    // A negative t puts the plane behind the ray's start, as when the pointer is above the
    // horizon; the selection then stays put.
    if (!IntersectRayPlaneDist(ray, level, &t) || t < 0.0f)
        return false;
    *pTarget = ray.origin + ray.direction * t;
    // Set outright because the sum above rounds, and a slide on the level must not change the
    // height.
    pTarget->y = gpEditModeData->dragPosition.y;
    return true;
}

static void sMoveStep()
{
    Ray ray;
    Vec2 mouse;
    if (!sMouseRay(&ray, &mouse))
        return;
    Vec2 delta = mouse - gpEditModeData->lastMouse;
    gpEditModeData->lastMouse = mouse;
    // With the pointer still, nothing moves, even if the camera does, and the marker set is not
    // recompiled for a step of zero.
    if (delta.x == 0.0f && delta.y == 0.0f)
        return;
    // Moves the whole ray by the grab offset, so that where it meets a surface is where the
    // structure's origin belongs.
    ray.origin = ray.origin - gpEditModeData->grabOffset;
    Vec3 target;
    bool found = gpEditModeData->dragAxis != 0 ? sFindManipulatorPosition(ray, &target) : sFindMovePosition(ray, &target);
    if (!found)
        return;
    Vec3 step = target - gpEditModeData->dragPosition;
    // Updated only when a target was found. After frames without one, the next step covers the
    // whole distance from the last good position.
    gpEditModeData->dragPosition = target;
    XListNode<StructureID>* pNode = nullptr;
    // Each marker gets the same step, so the selection keeps its spacing whatever surface the
    // grabbed structure lands on.
    while (gpEditModeData->selection.IterateNext(&pNode))
        sMoveMarker(pNode->mValue, step);
}

// The box drag tests this one point, half the height above the structure's origin, so a structure
// only partly inside the box may be left out.
static Vec3 sCentreOf(const Structure* pStructure)
{
    return pStructure->place.position + Vec3{0.0f, pStructure->height * 0.5f, 0.0f};
}

static void sBoxStep()
{
    Vec2 mouse;
    sReadMouse(&mouse);
    gpEditModeData->boxEnd = mouse;
    // Takes out what the box added last frame before testing again, so a shrinking box lets go of
    // structures. Anything selected before the drag is not in boxAdditions and stays.
    while (!gpEditModeData->boxAdditions.IsEmpty())
    {
        XListNode<StructureID>* pSelected = gpEditModeData->selection.Find(gpEditModeData->boxAdditions.RemoveHead());
        // The id may already be gone from the selection, since the delete key works during a box
        // drag.
        if (pSelected != nullptr)
            gpEditModeData->selection.RemoveAt(pSelected);
    }
    RectF rect = RectFromPoints(gpEditModeData->boxStart, gpEditModeData->boxEnd);
    Structure* pStructure = nullptr;
    while (IterateNext(StructureGetDataArray(), &pStructure))
    {
        StructureID id = StructureGetId(pStructure);
        // A structure already selected stays in the selection once, so a move moves it once.
        if (!sIsPickable(id) || sManipulatorAxis(id) != 0 || sIsSelected(id))
            continue;
        Vec2 screen;
        RendererWorldToScreen(*CameraGet(), sCentreOf(pStructure), &screen);
        if (!RectContains(rect, screen))
            continue;
        gpEditModeData->boxAdditions.AddTail(id);
        gpEditModeData->selection.AddTail(id);
    }
}

// Finds the place for a dropped asset: the point hit on any structure but the tools, walls
// included, or else the ground plane at y = 0. It is unrotated, and false means the pointer meets
// neither.
static bool sFindDropPlace(WorldPlace* pPlace)
{
    Ray ray;
    if (!sMouseRay(&ray, nullptr))
        return false;
    XList<StructureID> exclude;
    sExcludeTools(&exclude);
    StructureRayQuery query;
    query.pExcludeList = &exclude;
    query.testPolygons = true;
    Vec3 point;
    if (StructureRayCast((int32_t)GameGetCurrentWorld(), ray, &query))
        point = query.hitPoint;
    else
    {
        float t;
        if (!IntersectRayPlaneDist(ray, PlaneFromPointNormal(Vec3{0, 0, 0}, Vec3{0, 1, 0}), &t) || t < 0.0f)
            return false;
        point = ray.origin + ray.direction * t;
    }
    *pPlace = WorldPlace{(int32_t)GameGetCurrentWorld(), QUAT_IDENTITY, point};
    return true;
}

static void sDropStep()
{
    WorldPlace place;
    if (!sFindDropPlace(&place))
        return;
    // The preview is created on the first frame that finds a place and only moved from then on.
    if (StructureTryToGet(gpEditModeData->idDropPreview) != nullptr)
    {
        StructureSetPlace(gpEditModeData->idDropPreview, place);
        return;
    }
    XAsset* pDropAsset = gpEditModeData->pDropAsset;
    int markerType = MarkerTypeFromAssetType(pDropAsset->assetType);
    // Only a structure asset is passed on to be shown as itself; for a light the placeholder is
    // chosen by marker type alone.
    XAsset* pShown = MarkerGetPlaceHolderStructure(markerType, markerType == MARKER_TYPE_STRUCTURE ? pDropAsset : nullptr);
    gpEditModeData->idDropPreview = StructureCreate(pShown, place);
    StructureSetAlpha(gpEditModeData->idDropPreview, 0.5f);
}

static void sUpdateManipulator()
{
    if (gpEditModeData->selection.IsEmpty())
    {
        for (StructureID& idArrow : gpEditModeData->arrows)
        {
            StructureDestroy(idArrow);
            idArrow = STRUCTUREID_NULL;
        }
        return;
    }
    Vec3 sum = {0, 0, 0};
    XListNode<StructureID>* pNode = nullptr;
    while (gpEditModeData->selection.IterateNext(&pNode))
        sum = sum + StructureGet(pNode->mValue)->place.position;
    // The mean of the selected origins: structures at x = 0 and x = 6 put the arrows at x = 3. The
    // count cannot be zero here, as an empty selection returned above.
    gpEditModeData->manipulatorPosition = sum * (1.0f / (float)gpEditModeData->selection.GetCount());
    if (EditModeGetManipulatorMode() != 1)
        return;
    for (int i = 0; i < EDIT_MODE_ARROW_COUNT; i++)
    {
        WorldPlace place = {(int32_t)GameGetCurrentWorld(), QUAT_IDENTITY, gpEditModeData->manipulatorPosition};
        QuatFromYawPitchRoll(&place.rotation, kArrows[i].yaw, kArrows[i].pitch, kArrows[i].roll);
        if (StructureTryToGet(gpEditModeData->arrows[i]) != nullptr)
        {
            StructureSetPlace(gpEditModeData->arrows[i], place);
            continue;
        }
        gpEditModeData->arrows[i] = StructureCreate(AssetPtrFromPath(kEditModeArrowStructure, ASSET_TYPE_STRUCTURE), place);
        // The tint is set once at creation; later frames only move the arrow.
        StructureGet(gpEditModeData->arrows[i])->color = kArrows[i].color;
    }
}

void EditModePreUpdate()
{
    FlanimInstance* pFlanim = nullptr;
    // Animations and particles advance in each camera mode and also while there is no edit data,
    // so this stays above the early return.
    while (IterateNext(FlanimGetDataArray(), &pFlanim))
        FlanimUpdate(pFlanim);
    ParticleSystem* pSystem = nullptr;
    while (IterateNext(ParticleGetDataArray(), &pSystem))
        ParticleUpdate(pSystem);
    EditorControlsUpdate(CameraGet());
    // Layouts are edited only with the flying camera; the viewers use the other modes.
    if (gpEditModeData == nullptr || EditorControlsGetMode() != EDITOR_CONTROLS_FLY)
        return;
    // Indexed by dragState, so the order must follow the EDIT_DRAG values; a new state needs its
    // entry here.
    static void (*const kSteps[])() = {nullptr, sMoveStep, sDropStep, sBoxStep};
    if (kSteps[gpEditModeData->dragState] != nullptr)
        kSteps[gpEditModeData->dragState]();
    // Runs after the drag step, so the arrows follow the selection in the same frame.
    sUpdateManipulator();
}

// ---- drop and delete

void EditModeStartDrop(XAsset* pAsset)
{
    // Ends a move or box drag first, so that its mouse capture is released. The asset must be a
    // structure or a light, which MarkerTypeFromAssetType asserts once the preview is made.
    sEndDrag();
    gpEditModeData->dragState = EDIT_DRAG_DROP;
    gpEditModeData->pDropAsset = pAsset;
}

void EditModeCancelDrop()
{
    if (gpEditModeData->dragState != EDIT_DRAG_DROP)
        return;
    sEndDrag();
    StructureDestroy(gpEditModeData->idDropPreview);
    gpEditModeData->idDropPreview = STRUCTUREID_NULL;
}

int MarkerTypeFromAssetType(int32_t assetType)
{
    if (assetType == ASSET_TYPE_STRUCTURE)
        return MARKER_TYPE_STRUCTURE;
    XASSERT(assetType == ASSET_TYPE_LIGHT);
    return MARKER_TYPE_LIGHT;
}

// The asset's name, or name-2, name-3, ... when a marker of the set has it in any case.
static XString sUniqueMarkerName(DefParseTree* pRoot, XAsset* pAsset)
{
    XString base = AssetGetName(pAsset);
    XString name = base;
    // With "lamp" and "Lamp-2" in the set, an asset named lamp becomes "lamp-3". Names must differ
    // by more than case because sFindMarkerItem ignores it.
    for (int number = 2; sFindMarkerItem(pRoot, name) != nullptr; number++)
    {
        char text[16];
        snprintf(text, sizeof(text), "-%d", number);
        name = base + XString(text);
    }
    return name;
}

// Adds a marker for the asset to the active set, then creates it in the world from the compiled
// result. The drop drag and its preview are left as they are; EditModeCancelDrop ends those.
void EditModeDrop(XAsset* pAsset)
{
    WorldPlace place;
    if (!sFindDropPlace(&place))
        return;
    MarkerSetID idMarkerSet = gpEditModeData->idActiveMarkerSet;
    if (idMarkerSet == 0)
    {
        XDebugPrintf("can't drop because no active marker set");
        return;
    }
    DefParseTree* pRoot = sMarkerSetTree(idMarkerSet);
    XString name = sUniqueMarkerName(pRoot, pAsset);
    int markerType = MarkerTypeFromAssetType(pAsset->assetType);
    DefParseTree* pMarker = DefParseTreeAddSubTree(pRoot, sMarkersField());
    DefParseTreeSetItemString(pMarker, sNameField(), name);
    // The text holds the position in the set's space, while MarkerCreateForEditMode below is given
    // the world place.
    sSetPosition(pMarker, sLocalPosition(idMarkerSet, place.position));
    DefParseTreeSetItemString(pMarker, sTypeField(), markerType == MARKER_TYPE_LIGHT ? "Light" : "Structure");
    size_t assetOffset = markerType == MARKER_TYPE_LIGHT ? offsetof(DefMarker, assetLight) : offsetof(DefMarker, assetStructure);
    DefParseTreeSetItemString(pMarker, sFieldName(gpDefMarkerDefMap, assetOffset), AssetGetPath(pAsset));
    XAsset* pMarkerSetAsset = sMarkerSet(idMarkerSet)->assetMarkerSet;
    AssetUtilRecompileDirtyAsset(pMarkerSetAsset);

    DefMarkerSet* pDef = nullptr;
    // Taken after the recompile, so that the definition read here contains the new marker. It is
    // held until the marker has been created from it.
    DefAutoLock lock(pMarkerSetAsset, ASSET_TYPE_MARKERSET, (void**)&pDef);
    const DefMarker* pDefMarker = MarkerSetFindMarker(pDef, name);
    XASSERT(pDefMarker);
    MarkerCreateForEditMode(*pDefMarker, idMarkerSet, place);
}

void EditModeDeleteMarker(StructureID idStructure)
{
    const EditModeStructure* pEntry = gpEditModeData->markers.Find(idStructure);
    if (pEntry == nullptr)
        return;
    if (pEntry->markerType == MARKER_TYPE_LIGHT)
        LightDestroy(pEntry->idInstance);
    DefParseTree* pRoot = sMarkerSetTree(pEntry->idMarkerSet);
    XListNode<DefParseItem*>* pMarker = sFindMarkerItem(pRoot, pEntry->markerName);
    // A marker whose item is not in the text has nothing to remove there, but its structure is
    // still destroyed.
    if (pMarker != nullptr)
    {
        DefParseItemDestroy(pMarker->mValue);
        pRoot->itemList.RemoveAt(pMarker);
        AssetUtilRecompileDirtyAsset(sMarkerSet(pEntry->idMarkerSet)->assetMarkerSet);
    }
    StructureDestroy(idStructure);
    // Keeps the highlight from naming a destroyed structure.
    if (gpEditModeData->idHighlighted == idStructure)
        gpEditModeData->idHighlighted = STRUCTUREID_NULL;
}

void EditModeDeleteSelection()
{
    while (!gpEditModeData->selection.IsEmpty())
        EditModeDeleteMarker(gpEditModeData->selection.RemoveHead());
}

// ---- input and highlight

void EditModeHandleInput(const InputData* pInput)
{
    // Before its game starts (a viewer restart waits for the next frame) there is nothing to edit.
    if (gpEditModeData == nullptr)
        return;
    if (pInput->mType == INPUT_LBUTTON_DOWN)
        sLeftButtonDown(pInput->mModifiers);
    else if (pInput->mType == INPUT_LBUTTON_UP)
        sEndDrag();
    else if (pInput->mType == INPUT_KEY_DOWN && pInput->mKey == EDIT_MODE_DELETE_KEY)
        EditModeDeleteSelection();
}

static StructureID sHighlightTarget()
{
    int dragState = gpEditModeData->dragState;
    // No highlight while dropping or drawing a box, nor when the application is not active.
    if (dragState == EDIT_DRAG_DROP || dragState == EDIT_DRAG_BOX || !AppIsActive())
        return STRUCTUREID_NULL;
    EditHitResult hit = sHitTest();
    if (hit.editHitType != EDITHIT_STRUCTURE)
        return STRUCTUREID_NULL;
    if (dragState != EDIT_DRAG_MOVE)
        return hit.idStructure;
    int axis = gpEditModeData->dragAxis;
    if (axis != 0)
    {
        XASSERT(axis - 1 >= 0 && axis - 1 < EDIT_MODE_ARROW_COUNT);
        // While an arrow is dragged it keeps the highlight even if the pointer has slid onto
        // something else that can be picked.
        return gpEditModeData->arrows[axis - 1];
    }
    return sIsSelected(hit.idStructure) ? hit.idStructure : STRUCTUREID_NULL;
}

void EditModeRender()
{
    if (gpEditModeData == nullptr)
        return;
    // The world or the asset shows from this frame on: "-quit_at_title" ends a tool's start here.
    AppMarkFirstScreenShown();
    int mode = EditorControlsGetMode();
    if (mode != EDITOR_CONTROLS_FLY && mode != EDITOR_CONTROLS_ORBIT)
        return;
    StructureID id = sHighlightTarget();
    // The flags are touched only when the target changes, so at most one structure carries the
    // highlight set here.
    if (id == gpEditModeData->idHighlighted)
        return;
    // The old one may be gone (a deleted marker, an arrow taken down with the selection).
    if (StructureTryToGet(gpEditModeData->idHighlighted) != nullptr)
        StructureSetFlag(gpEditModeData->idHighlighted, STRUCTURE_FLAG_HIGHLIGHT, false);
    if (id != STRUCTUREID_NULL)
        StructureSetFlag(id, STRUCTURE_FLAG_HIGHLIGHT, true);
    gpEditModeData->idHighlighted = id;
}
