// The particle dialog's commands: the emitter and parameter lists, the image pick and saving.
#include "ParticleDialog.h"
#include "ParticleDialogLocal.h"

#include "EditorControls.h"
#include "EditorSave.h"
#include "EditorViewer.h"
#include "ToolUi.h"

#include "Windows/EditorWindow.h"
#include "app/AppInterface.h"
#include "app/GameState.h"
#include "core/XPlatform.h"
#include "data/AssetCatalog.h"
#include "data/AssetPath.h"
#include "data/AssetSource.h"
#include "data/AssetType.h"
#include "data/DefHeader.h"
#include "data/DefinitionVariableArray.h"
#include "data/ParticleSchema.h"
#include "render/Particle.h"

static const std::vector<ToolUiFilter> kImageFilters = {{"Image (*.jpg, *.png)", "*.jpg;*.png"},
                                                        {"All Files (*.*)", "*.*"}};
static const std::vector<ToolUiFilter> kParticleFilters = {{"Particle (*.particle)", "*.particle"},
                                                           {"All Files (*.*)", "*.*"}};

static const DefField* sEmittersField()
{
    // Picked by position, so the emitters must stay the first field of the particle's DefMap.
    return &gpParticleDefMap->pFields[0];
}

static const DefField* sPairsField()
{
    // Picked by position as well: the tag and value pairs must stay the first field of the
    // AttribMap's DefMap.
    return &gpAttribMapDefMap->pFields[0];
}

static XAsset* sViewedParticle()
{
    XAsset* pAsset = EditModeGetViewedAsset();
    return pAsset != nullptr && pAsset->assetType == ASSET_TYPE_PARTICLE ? pAsset : nullptr;
}

void ParticleDialogRestartEffect()
{
    XAsset* pAsset = sViewedParticle();
    // Before the game is initialised, or without particle data, nothing can be playing that would
    // need a restart.
    if (pAsset == nullptr || !GameIsInitialized() || ParticleGetDataArray() == nullptr)
        return;
    if (gAppInterface != nullptr && gAppInterface->UpcallIsEditMode())
    {
        EditorPreviewClear();
        EditorPreviewStart();
    }
    else
        ParticleRestartAsset(pAsset);
}

static void sAfterEmitterCommand(int emitterSelection)
{
    EditorSetModified();
    // The refresh settles the selections and the track before node 0 is chosen and its fields are
    // filled. The restart comes last, once the emitter list is final. Parameter commands end in
    // sAfterParamCommand instead, which restarts nothing.
    EditorParticleDialogRefresh(emitterSelection, -1);
    EditorParticleDialogGetState()->mGraph.mSelected = 0;
    EditorUpdateNodeFields();
    ParticleDialogRestartEffect();
}

// ---- Emitters ----

// The chosen file as a texture asset; a cancelled pick calls nothing. The browser starts beside
// the effect, where its images usually are.
static void sBrowseImage(void (*pfnChosen)(XAsset* pImage))
{
    XAsset* pEffect = sViewedParticle();
    XString folder = pEffect != nullptr
                         ? DirectoryPathFromAssetPath(AssetSourceGetFullPath(pEffect->assetPath, pEffect->assetType))
                         : XString("");
    // pfnChosen is a plain function pointer and can't carry captured state, so the callers look up
    // the effect and the selection when the file has been chosen.
    ToolUiGet()->PickOpenFile("Pick Image File", kImageFilters, folder.CStr(), [pfnChosen](const std::string& path) {
        XAsset* pImage = EditorLoadAsset(path.c_str());
        if (pImage != nullptr && pImage->assetType != ASSET_TYPE_TEXTURE)
        {
            ToolUiGet()->ShowError("Pick Image File", "That file is no image.");
            return;
        }
        pfnChosen(pImage);
    });
}

void EditorAddEmitter()
{
    if (EditorGetParticleDef() == nullptr)
        return;
    sBrowseImage([](XAsset* pImage) {
        Particle* pParticleDef = EditorGetParticleDef();
        // The dialog may have been closed, or another asset viewed, between the question and the
        // answer.
        if (pParticleDef == nullptr || !EditorParticleDialogIsOpen())
            return;
        // The new emitter goes right after the selected one; with no selection, -1 + 1 puts it at
        // the front.
        int position = EditorParticleDialogGetState()->mEmitterSelection + 1;
        DefinitionVariableArrayAddItem(pParticleDef, sEmittersField(), position);
        AttribMapSetAssetPtr(&gParticleAttribTable, &pParticleDef->emitter[position].mEmitterAttribs,
                             PARTICLE_ATTRIB_IMAGE, pImage);
        sAfterEmitterCommand(position);
    });
}

void EditorDuplicateEmitter()
{
    Particle* pParticleDef = EditorGetParticleDef();
    int selection = EditorParticleDialogGetState()->mEmitterSelection;
    if (pParticleDef == nullptr || selection < 0)
        return;
    int position = selection + 1;
    // The block is made anew by the insertion: the source is found again after it.
    DefinitionVariableArrayAddItem(pParticleDef, sEmittersField(), position);
    // The copy goes in behind the source, so the source keeps its index.
    const AttribMap* pSource = &pParticleDef->emitter[selection].mEmitterAttribs;
    AttribMap* pCopy = &pParticleDef->emitter[position].mEmitterAttribs;
    // The pairs are set one at a time because assigning the whole AttribMap would leave both
    // emitters with the same tagValues array.
    for (int i = 0; i < pSource->tagValueCount; i++)
        AttribMapSetValue(&gParticleAttribTable, pCopy, pSource->tagValues[i].tag, pSource->tagValues[i].value);
    sAfterEmitterCommand(position);
}

void EditorRemoveEmitter()
{
    Particle* pParticleDef = EditorGetParticleDef();
    int selection = EditorParticleDialogGetState()->mEmitterSelection;
    if (pParticleDef == nullptr || selection < 0)
        return;
    DefinitionVariableArrayDeleteItem(pParticleDef, sEmittersField(), selection);
    int count = pParticleDef->mEmitterCount;
    // The selection is corrected before the refresh, which would otherwise send an index past the
    // end back to the first emitter. Removing the last of three leaves count 2 and moves selection
    // 2 to 1; removing the only emitter gives -1.
    EditorParticleDialogGetState()->mEmitterSelection = selection < count ? selection : count - 1;
    sAfterEmitterCommand(-1);
}

void EditorMoveEmitter(int step)
{
    Particle* pParticleDef = EditorGetParticleDef();
    int selection = EditorParticleDialogGetState()->mEmitterSelection;
    int target = selection + step;
    // Moving the first emitter up or the last one down does nothing.
    if (pParticleDef == nullptr || selection < 0 || target < 0 || target >= pParticleDef->mEmitterCount)
        return;
    DefinitionVariableArrayMoveItem(pParticleDef, sEmittersField(), selection, target);
    // The moved emitter stays selected, so its node does too: sAfterEmitterCommand resets the node
    // to 0, and the saved index is put back after it, with the fields filled once more.
    int node = EditorParticleDialogGetState()->mGraph.mSelected;
    sAfterEmitterCommand(target);
    EditorParticleDialogGetState()->mGraph.mSelected = node;
    EditorUpdateNodeFields();
}

// ---- Parameters ----

static void sAfterParamCommand(int paramSelection, bool keepNode)
{
    int node = EditorParticleDialogGetState()->mGraph.mSelected;
    EditorParticleDialogRefresh(-1, paramSelection);
    // A moved parameter keeps its node because the track is the same; after adding or removing,
    // another parameter is shown and its first node is taken.
    EditorParticleDialogGetState()->mGraph.mSelected = keepNode ? node : 0;
    EditorUpdateNodeFields();
    EditorSetModified();
}

// What a new parameter starts with: an empty text, the table's default, or a copy of its track.
static AttribValue sNewParamValue(int32_t tag)
{
    // Tracks and asset pointers match neither branch below and leave here zeroed.
    AttribValue value = {};
    const DefMap* pType = AttribTagGetDefMap(&gParticleAttribTable, tag);
    if (pType->defType == DT_STRING)
        value.pText = "";
    else if (pType->defType == DT_INT || pType->defType == DT_BOOL || pType->defType == DT_FLOAT)
        value.i = AttribTagGetDefault(&gParticleAttribTable, tag).i;
    return value;
}

static void sAddChosenParam(int32_t tag)
{
    DefEmitter* pEmitter = EditorGetSelectedEmitter();
    // Runs once the user has answered, so the emitter is looked up again, and a tag that has been
    // added in the meantime is not set a second time.
    if (pEmitter == nullptr || AttribMapHasTag(&pEmitter->mEmitterAttribs, tag))
        return;
    AttribMap* pMap = &pEmitter->mEmitterAttribs;
    AttribMapSetValue(&gParticleAttribTable, pMap, tag, sNewParamValue(tag));
    int selection = EditorParticleDialogGetState()->mParamSelection;
    int last = pMap->tagValueCount - 1;
    int target = last;
    // The new pair is taken to be the last one and should stand right after the selection. With 5
    // pairs after the addition and selection 1, it moves from 4 to 2; with selection 3 it already
    // stands at 4, and the count equals selection + 2. An empty list with selection -1 also needs
    // no move.
    if (pMap->tagValueCount != selection + 2)
    {
        target = selection + 1;
        DefinitionVariableArrayMoveItem(pMap, sPairsField(), last, target);
    }
    sAfterParamCommand(target, false);
}

void EditorAddParam()
{
    DefEmitter* pEmitter = EditorGetSelectedEmitter();
    if (pEmitter == nullptr)
        return;
    std::vector<std::string> names;
    std::vector<int32_t> tags;
    for (int i = 0; i < gParticleAttribTable.attribFieldCount; i++)
    {
        const AttribField& field = gParticleAttribTable.pAttribFields[i];
        // An emitter holds a tag once at most, so only the missing ones are offered. names and
        // tags grow together, which lets the picked index lead back to its tag.
        if (AttribMapHasTag(&pEmitter->mEmitterAttribs, field.offset))
            continue;
        names.push_back(field.fieldName);
        tags.push_back(field.offset);
    }
    // The tags are captured by value because the answer may come after this function and its
    // locals are gone.
    ToolUiGet()->PickFromList("Add parameter", names, [tags](int index) {
        if (index >= 0 && index < (int)tags.size())
            sAddChosenParam(tags[(size_t)index]);
    });
}

void EditorRemoveParam()
{
    DefEmitter* pEmitter = EditorGetSelectedEmitter();
    int32_t tag = EditorGetSelectedParamTag();
    if (pEmitter == nullptr || tag == 0)
        return;
    AttribMapRemoveTag(&gParticleAttribTable, &pEmitter->mEmitterAttribs, tag);
    int selection = EditorParticleDialogGetState()->mParamSelection;
    int count = pEmitter->mEmitterAttribs.tagValueCount;
    // Same correction as for emitters: removing the last parameter selects the one before it, and
    // removing the only one gives -1. It must precede the refresh, which keeps the index it finds.
    EditorParticleDialogGetState()->mParamSelection = selection < count ? selection : count - 1;
    sAfterParamCommand(-1, false);
}

void EditorMoveParam(int step)
{
    DefEmitter* pEmitter = EditorGetSelectedEmitter();
    int selection = EditorParticleDialogGetState()->mParamSelection;
    int target = selection + step;
    if (pEmitter == nullptr || selection < 0 || target < 0 || target >= pEmitter->mEmitterAttribs.tagValueCount)
        return;
    DefinitionVariableArrayMoveItem(&pEmitter->mEmitterAttribs, sPairsField(), selection, target);
    // The selection follows the parameter to its new place.
    sAfterParamCommand(target, true);
}

void EditorPickImage()
{
    if (EditorGetSelectedParamTag() != PARTICLE_ATTRIB_IMAGE)
        return;
    sBrowseImage([](XAsset* pImage) {
        // The selection may have changed while the file picker was open. A tag other than 0 also
        // means that the lines were filled from a selected emitter, so the pointer used below is
        // not null.
        if (!EditorParticleDialogIsOpen() || EditorGetSelectedParamTag() != PARTICLE_ATTRIB_IMAGE)
            return;
        AttribMapSetAssetPtr(&gParticleAttribTable, &EditorGetSelectedEmitter()->mEmitterAttribs,
                             PARTICLE_ATTRIB_IMAGE, pImage);
        EditorParticleDialogRefresh(-1, -1);
        EditorSetModified();
    });
}

// ---- Saving ----

bool EditorSaveParticle()
{
    XAsset* pAsset = sViewedParticle();
    // A failed save leaves the modified flag set, so the edits still count as unsaved.
    if (pAsset == nullptr || !EditorSaveAsset(pAsset))
        return false;
    EditorParticleDialogGetState()->mModified = false;
    return true;
}

// An existing file is replaced only once the user says so.
static void sSaveAs(std::string path, bool replaceConfirmed)
{
    XAsset* pAsset = sViewedParticle();
    if (pAsset == nullptr)
        return;
    static const std::string kExtension = ".particle";
    // The length test comes first because the subtraction would wrap for a shorter path. "fire"
    // becomes "fire.particle", and "fire.particle" stays as it is.
    if (path.size() < kExtension.size() || path.compare(path.size() - kExtension.size(), kExtension.size(), kExtension) != 0)
        path += kExtension;
    XString assetPath = AssetPathFromFullPath(path.c_str());
    XAsset* pTarget = nullptr;
    if (assetPath.CStr()[0] == '/' || !AssetPtrFromPathChecked(assetPath.CStr(), ASSET_TYPE_PARTICLE, &pTarget) ||
        pTarget == nullptr)
    {
        ToolUiGet()->ShowError("Can't save", XStringFormat("'%s' is no place for a particle effect.", path.c_str()).CStr());
        return;
    }
    // Must come before the lock test: the viewer holds a lock on its own effect, which would
    // otherwise be refused as in use.
    if (pTarget == pAsset)
    {
        EditorSaveParticle();
        return;
    }
    // Another effect in use keeps its data: replacing it would pull it from under its user.
    if (pTarget->lockCount > 0)
    {
        ToolUiGet()->ShowError("Can't save", XStringFormat("'%s' is in use and can't be replaced.", path.c_str()).CStr());
        return;
    }
    // Asked only when the refusals above are past. A yes runs the whole function again with the
    // question settled, so the target and its locks are checked afresh after the wait; any other
    // answer leaves everything as it was.
    if (!replaceConfirmed && XFileExists(path.c_str()))
    {
        ToolUiGet()->AskYesNoCancel("Save Particle As",
                                    XStringFormat("'%s' already exists. Replace it?", path.c_str()).CStr(),
                                    [path](ToolUiAnswer answer) {
                                        if (answer == TOOLUI_YES)
                                            sSaveAs(path, true);
                                    });
        return;
    }
    // The copy carries the unsaved edits. It is made while the old effect is still the viewed one,
    // and the target's old data is purged before the copy is registered under the same path.
    DefHeader* pCopy = DefHeaderDuplicate(pAsset->pAssetData, gpParticleDefMap);
    AssetCatalogPurgeAsset(pTarget);
    AssetCatalogNewSourceAsset(assetPath, ASSET_TYPE_PARTICLE, pCopy);
    // Decided once, so that a preview cleared here is also the one started again after the save.
    bool preview = gAppInterface != nullptr && gAppInterface->UpcallIsEditMode() && GameIsInitialized();
    if (preview)
        EditorPreviewClear();
    // EditorSaveParticle writes whatever is viewed, so the viewer has to move to the target first;
    // otherwise the original file would be overwritten.
    EditModeSetViewedAsset(pTarget);
    EditorSaveParticle();
    if (preview)
        EditorPreviewStart();
    // The graph's track still points into the effect viewed before; the refresh takes it from the
    // copy, and the selections are kept where they fit.
    EditorParticleDialogRefresh(-1, -1);
}

void EditorSaveParticleAs()
{
    XAsset* pAsset = sViewedParticle();
    if (pAsset == nullptr)
        return;
    XString current = AssetSourceGetFullPath(pAsset->assetPath, pAsset->assetType);
    // The save picker starts from the effect's own file. Choosing that file again ends in a plain
    // save, without the question about replacing it.
    ToolUiGet()->PickSaveFile("Save Particle As", kParticleFilters, current.CStr(),
                              [](const std::string& path) { sSaveAs(path, false); });
}
