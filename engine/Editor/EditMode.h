// The in-game layout editor. While the edit-mode application is current, the structures of the
// current world's marker sets are picked, selected, moved, dropped and deleted with the mouse.
// Every change is written twice: into the marker set's parse tree, which is recompiled, and into
// the structure the marker made. Three arrow structures on the selection's centre move it along
// one axis; layout filters per group decide what can be picked, slid onto and seen.
#pragma once

#include "app/AppInterface.h"
#include "core/XList.h"
#include "core/XMap.h"
#include "core/XString.h"
#include "math/Vector.h"
#include "render/MarkerSet.h"
#include "render/Structure.h"

#include <cstdint>

struct InputData;
struct XAsset;

constexpr int FILTER_COUNT = 6;              // structure groups 0 to 4, and 5 for lights
constexpr int EDIT_MODE_LIGHT_GROUP = 5;
constexpr int EDIT_MODE_MARKER_BUCKETS = 1024;
constexpr int EDIT_MODE_DELETE_KEY = 46;
constexpr int EDIT_MODE_ARROW_COUNT = 3;
extern const char* const kEditModeArrowStructure;   // "res/vell_arrow.structure", pointing +X

enum LayoutFilter
{
    LAYOUT_SELECTABLE = 0,                   // picked and box-selected
    LAYOUT_SURFACE = 1,                      // stops the ray of a free move
    LAYOUT_VISIBLE = 2,                      // drawn
    LAYOUT_COUNT = 3,
};

enum EditDragState
{
    EDIT_DRAG_NONE = 0,
    EDIT_DRAG_MOVE = 1,
    EDIT_DRAG_DROP = 2,
    EDIT_DRAG_BOX = 3,
};

enum EditHitType
{
    EDITHIT_NONE = 0,
    EDITHIT_STRUCTURE = 1,
};

struct EditHitResult
{
    int editHitType;
    StructureID idStructure;
    Vec3 hitPoint;
};

// What a marker's structure stands for.
struct EditModeStructure
{
    MarkerSetID idMarkerSet;
    XString markerName;
    uint32_t idInstance;                     // the structure, or the light of a light marker
    int markerType;                          // MarkerType
};

struct EditModeData
{
    XMap<StructureID, EditModeStructure> markers;   // keyed by the structure showing the marker
    XList<StructureID> selection;            // in selection order, each id once
    StructureID idHighlighted;               // 0 for none
    MarkerSetID idActiveMarkerSet;           // receives dropped markers; 0 for none
    int dragState;                           // EditDragState
    Vec2 boxStart;                           // virtual-screen pixels
    Vec2 boxEnd;
    XList<StructureID> boxAdditions;         // what the current box drag added to the selection
    int dragAxis;                            // 0 free move, 1 to 3 the X, Y, Z arrow
    Vec2 lastMouse;
    Vec3 manipulatorPosition;                // the selection's centre
    Vec3 grabOffset;                         // picked point minus the picked structure's position
    Vec3 dragPosition;                       // where the dragged structure has got to
    StructureID arrows[EDIT_MODE_ARROW_COUNT];   // 0 when not made
    XAsset* pDropAsset;
    StructureID idDropPreview;               // 0 for none
};

struct EditModeFilters
{
    int32_t manipulatorMode;                 // 1 shows the arrows and lets them be picked
    int32_t layoutMasks[FILTER_COUNT];       // bit n: LayoutFilter n
};

extern EditModeData* gpEditModeData;         // from the edit-mode game's start to its end

class AppInterfaceEditMode : public AppInterface
{
public:
    void UpcallInitForApp() override;
    void UpcallDisposeForApp() override;
    void UpcallInitForGame() override;
    void UpcallDisposeForGame() override;
    void UpcallPreUpdate() override;
    bool UpcallHandleInput(InputData* pInput) override;   // always consumed
    void UpcallRender() override;
    void UpcallDrawSprites() override;
    bool UpcallIsEditMode() override { return true; }
    void UpcallPostGameInitialize(int argument) override;   // views the asset the argument names
};

extern AppInterfaceEditMode gAppInterfaceEditMode;

void EditModeInitForApp();                   // the filters, and the marker-creation report
void EditModeDisposeForApp();                // nothing when it never started
void EditModeInitForGame();
void EditModeDisposeForGame();
void EditModePreUpdate();                    // every step
void EditModeHandleInput(const InputData* pInput);
void EditModeRender();                       // the highlight

bool EditModeGetLayoutFilter(int filterGroup, int layoutFilter);
void EditModeSetLayoutFilter(int filterGroup, int layoutFilter, bool on);
int EditModeGetManipulatorMode();
void EditModeSetManipulatorMode(int mode);
void EditModeSetActiveMarkerSet(MarkerSetID idMarkerSet);
void EditModeStartDrop(XAsset* pAsset);      // a structure or light asset
void EditModeCancelDrop();
void EditModeDrop(XAsset* pAsset);           // a new marker where the mouse points
void EditModeDeleteSelection();
void EditModeDeleteMarker(StructureID idStructure);
int MarkerTypeFromAssetType(int32_t assetType);

// Where the mouse is read from: the real pointer unless a test scripts it (null: the pointer).
// Answers false outside the virtual screen.
void EditModeSetMouseReader(bool (*pfnReadMouse)(Vec2* pOut));
