/*
 * Edits the viewed particle effect through one shared state record, which holds the selections,
 * the list texts, the node fields and the graph. Selections are plain indexes, and the effect's
 * data is looked up again when needed, because a reload replaces it. An edit writes straight into
 * the effect, sets the modified flag and brings the texts up to date. A refresh goes from emitter
 * to parameter to track to fields, each step resting on the one before. Opening comes first, since
 * it makes the data writable and a closed dialog ignores refreshes.
 */
#include "ParticleDialog.h"
#include "ParticleDialogLocal.h"

#include "EditorViewer.h"

#include "core/XAssert.h"
#include "core/XLog.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/AssetUtil.h"
#include "data/ParticleSchema.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

static ParticleDialogState gParticleDialog;   // the one dialog; rebuilt by each open

ParticleDialogState* EditorParticleDialogGetState()
{
    return &gParticleDialog;
}

void EditorParticleDialogOpen()
{
    // Closing first clears the state, so each early return below leaves the dialog closed, while
    // the modified flag is carried over.
    EditorParticleDialogClose();
    XAsset* pAsset = EditModeGetViewedAsset();
    if (pAsset == nullptr || pAsset->assetType != ASSET_TYPE_PARTICLE)
        return;
    // The viewer holds the effect's one lock: without it the data can be made anew, writable.
    AssetCatalogUnlockAsset(pAsset);
    // A count above 0 after the viewer's unlock means someone else still uses the data; the &&
    // then skips the reload and the dialog stays closed.
    bool writable = pAsset->lockCount == 0 && AssetCatalogReloadAsWritable(pAsset);
    // The viewer's lock is taken back whether or not the reload worked, so the count stays
    // balanced on the failure path too.
    AssetCatalogLockAsset(pAsset);
    if (!writable)
    {
        XDebugPrintf("Particle dialog: can't edit '%s'", pAsset->assetPath.CStr());
        return;
    }
    gParticleDialog.mOpen = true;
    // The cleared state holds 0 here, which would mark node 0 as hovered.
    gParticleDialog.mGraph.mHovered = -1;
    EditorParticleDialogRefresh(-1, -1);
}

void EditorParticleDialogClose()
{
    bool modified = gParticleDialog.mModified;
    // Assigning a fresh record also drops the graph's track pointer and its outer rectangle; the
    // drawing sets the rectangle again.
    gParticleDialog = ParticleDialogState();
    // The flag belongs to the effect's edits, which outlive a closed dialog until saved or dropped.
    gParticleDialog.mModified = modified;
    // 0 is a valid index, so "none" has to be written explicitly. The next refresh turns -1 into
    // the first entry, if there is one.
    gParticleDialog.mEmitterSelection = -1;
    gParticleDialog.mParamSelection = -1;
}

bool EditorParticleDialogIsOpen()
{
    return gParticleDialog.mOpen;
}

// ---- Selections ----

Particle* EditorGetParticleDef()
{
    XAsset* pAsset = EditModeGetViewedAsset();
    if (pAsset == nullptr || pAsset->assetType != ASSET_TYPE_PARTICLE)
        return nullptr;
    return (Particle*)AssetGetPtr(pAsset);
}

DefEmitter* EditorGetSelectedEmitter()
{
    int selection = gParticleDialog.mEmitterSelection;
    // No selection is an ordinary answer of null. An index beyond the effect's emitters is a
    // broken invariant and asserts: whoever shortens the list must correct the selection before
    // anything asks for the emitter.
    if (selection < 0)
        return nullptr;
    Particle* pParticleDef = EditorGetParticleDef();
    XASSERT_CHECK(pParticleDef && selection >= 0 && selection < pParticleDef->mEmitterCount,
                  "pParticleDef && currentSelection >= 0 && currentSelection < pParticleDef->mEmitterCount", "");
    return &pParticleDef->emitter[selection];
}

int32_t EditorGetSelectedParamTag()
{
    // The tag comes from the list lines, not from the emitter's attributes, so after a parameter
    // is added, removed or moved it is out of date until the lines are filled again.
    int selection = gParticleDialog.mParamSelection;
    if (selection < 0 || selection >= (int)gParticleDialog.mParamLines.size())
        return 0;
    return gParticleDialog.mParamLines[(size_t)selection].mTag;
}

static int32_t sSelectedType()
{
    // Answers -1 when no parameter is selected or its tag has no type, so the three tests below
    // need no check of their own.
    int32_t tag = EditorGetSelectedParamTag();
    if (tag == 0)
        return -1;
    const DefMap* pType = AttribTagGetDefMap(&gParticleAttribTable, tag);
    return pType != nullptr ? pType->defType : -1;
}

bool EditorHasSelectedBoolParam()
{
    return sSelectedType() == DT_BOOL;
}

bool EditorHasSelectedStringParam()
{
    return sSelectedType() == DT_STRING;
}

bool EditorHasSelectedIntParam()
{
    return sSelectedType() == DT_INT;
}

static AttribMap* sSelectedMap()
{
    // Requires a selected emitter. The callers establish that through the parameter tag, which is
    // non-zero only when lines were filled from an emitter.
    DefEmitter* pEmitter = EditorGetSelectedEmitter();
    XASSERT_CHECK(pEmitter, "pEmitter", "");
    return &pEmitter->mEmitterAttribs;
}

bool EditorGetSelectedBool()
{
    XASSERT_CHECK(EditorHasSelectedBoolParam(), "EditorHasSelectedBoolParam()", "");
    return AttribMapGetBool(&gParticleAttribTable, sSelectedMap(), EditorGetSelectedParamTag());
}

const char* EditorGetSelectedString()
{
    XASSERT_CHECK(EditorHasSelectedStringParam(), "EditorHasSelectedStringParam()", "");
    return AttribMapGetString(&gParticleAttribTable, sSelectedMap(), EditorGetSelectedParamTag());
}

int32_t EditorGetSelectedInt()
{
    XASSERT_CHECK(EditorHasSelectedIntParam(), "EditorHasSelectedIntParam()", "");
    return AttribMapGetInt(&gParticleAttribTable, sSelectedMap(), EditorGetSelectedParamTag());
}

XAsset* EditorGetSelectedAsset()
{
    // Unlike the bool, string and int getters, this one does not assert the type;
    // sFillValueEditors calls it only for the image tag.
    return AttribMapGetAssetPtr(&gParticleAttribTable, sSelectedMap(), EditorGetSelectedParamTag());
}

DefScalarTrack* EditorGetSelectedParam()
{
    int32_t tag = EditorGetSelectedParamTag();
    // Tracks are recognised by their DefMap itself, not by a defType number as the plain values
    // are.
    if (tag == 0 || AttribTagGetDefMap(&gParticleAttribTable, tag) != gpDefScalarTrackDefMap)
        return nullptr;
    AttribTagValuePair* pPair = AttribMapFindTag(sSelectedMap(), tag);
    // The pointer leads into the effect's own data, so what the graph and the node fields change
    // through it is changed in the effect at once.
    return pPair != nullptr ? (DefScalarTrack*)pPair->value.pBlock : nullptr;
}

// ---- Modified flag ----

void EditorSetModified()
{
    gParticleDialog.mModified = true;
}

bool EditorIsParticleModified()
{
    return gParticleDialog.mModified;
}

void EditorDiscardParticleEdits()
{
    // Cleared before the early return, and before the reopening below, whose closing step carries
    // the flag over as it finds it.
    gParticleDialog.mModified = false;
    XAsset* pAsset = EditModeGetViewedAsset();
    if (pAsset == nullptr || pAsset->assetType != ASSET_TYPE_PARTICLE)
        return;
    bool open = gParticleDialog.mOpen;
    AssetCatalogUnlockAsset(pAsset);
    // With the viewer's lock given up, a remaining count means another user; the data is then left
    // in place instead of being purged under them.
    if (pAsset->lockCount == 0)
        AssetCatalogPurgeAsset(pAsset);
    AssetCatalogLockAsset(pAsset);
    ParticleDialogRestartEffect();
    // The dialog's pointers went with the old data: it starts again on what the file holds.
    if (open)
        EditorParticleDialogOpen();
}

// ---- Labels ----

std::string EditorFormatFloat(float x)
{
    // The tolerance absorbs float error: 0.1f times 10 is slightly more than 1 and still counts as
    // whole. So 2 gives "2", 0.25 fails at 1 and 10 but passes at 100 and gives "0.25", and a
    // third gives "0.333333". A value below the tolerance, such as 0.000004, prints as "0".
    auto whole = [](double v) { return fabs(v - floor(v + 0.5)) < 0.00001; };
    int decimals = 6;   // as plain "%f"
    if (whole(x))
        decimals = 0;
    else if (whole(x * 10.0))
        decimals = 1;
    else if (whole(x * 100.0))
        decimals = 2;
    // The largest float has 39 digits before the point, so 64 characters hold any finite value.
    char text[64];
    snprintf(text, sizeof(text), "%.*f", decimals, (double)x);
    return text;
}

std::string EditorParticleImagePath(XAsset* pImage)
{
    XString path = AssetUtilRelativePathBetweenAssets(EditModeGetViewedAsset(), pImage);
    std::string text = path.CStr();
    static const size_t kExtensionLength = 8;   // ".texture"
    // The last eight characters are cut without looking at them: "fire.texture" becomes "fire". A
    // text of eight characters or fewer gives an empty string, which also keeps the subtraction
    // from wrapping.
    return text.size() > kExtensionLength ? text.substr(0, text.size() - kExtensionLength) : std::string();
}

static std::string sEmitterLine(const Particle* pParticleDef, int index)
{
    const AttribMap* pMap = &pParticleDef->emitter[index].mEmitterAttribs;
    std::string line;
    // Each indent level adds three spaces. An emitter without a name is numbered from 1, so index
    // 2 at indent 1 reads "   Particle 3", followed by " - " and the image path when it has an
    // image.
    int indent = AttribMapGetInt(&gParticleAttribTable, pMap, PARTICLE_ATTRIB_INDENT);
    for (int i = 0; i < indent; i++)
        line += "   ";
    const char* name = AttribMapGetString(&gParticleAttribTable, pMap, PARTICLE_ATTRIB_NAME);
    if (name != nullptr && name[0] != '\0')
        line += name;
    else
        line += "Particle " + std::to_string(index + 1);
    if (XAsset* pImage = AttribMapGetAssetPtr(&gParticleAttribTable, pMap, PARTICLE_ATTRIB_IMAGE))
        line += " - " + EditorParticleImagePath(pImage);
    return line;
}

static std::string sTrackLabel(const DefScalarTrack* pTrack)
{
    // Only a single node can be shown as a value, "[5]" or "[1 to 3.5]". Several nodes, no nodes
    // and a missing track all read "[path]".
    if (pTrack == nullptr || pTrack->pCount != 1)
        return "[path]";
    const ParamRange& node = pTrack->p[0];
    if (node.min == node.max)
        return "[" + EditorFormatFloat(node.min) + "]";
    return "[" + EditorFormatFloat(node.min) + " to " + EditorFormatFloat(node.max) + "]";
}

static std::string sParamLine(const AttribTagValuePair& pair)
{
    std::string name = AttribTagGetName(&gParticleAttribTable, pair.tag);
    const DefMap* pType = AttribTagGetDefMap(&gParticleAttribTable, pair.tag);
    if (pType == gpDefScalarTrackDefMap)
        return name + "   " + sTrackLabel((const DefScalarTrack*)pair.value.pBlock);
    switch (pType->defType)
    {
    case DT_ASSET_PTR:
        return pair.value.pAsset != nullptr ? name + "   [" + EditorParticleImagePath(pair.value.pAsset) + "]" : name;
    case DT_BOOL:
        return name + (pair.value.i != 0 ? "   [true]" : "   [false]");
    case DT_STRING:
        return pair.value.pText != nullptr ? name + "   " + pair.value.pText : name;
    case DT_INT:
        return name + "   " + std::to_string(pair.value.i);
    default:
        return name;
    }
}

// ---- Refresh ----

static void sFillEmitterList(int emitterSelection)
{
    // Needs an effect to be viewed; the refresh checks that before calling.
    const Particle* pParticleDef = EditorGetParticleDef();
    int count = pParticleDef->mEmitterCount;
    int selection = gParticleDialog.mEmitterSelection;
    // A request outside the list, -1 included, keeps the current selection. With 3 emitters and
    // selection 2, asking for 5 stays at 2.
    if (emitterSelection >= 0 && emitterSelection < count)
        selection = emitterSelection;
    // A kept selection can also be out of range, after a reload for instance; it falls back to the
    // first emitter, or to -1 when there are none.
    if (selection < 0 || selection >= count)
        selection = count > 0 ? 0 : -1;
    gParticleDialog.mEmitterLines.clear();
    for (int i = 0; i < count; i++)
        gParticleDialog.mEmitterLines.push_back(sEmitterLine(pParticleDef, i));
    gParticleDialog.mEmitterSelection = selection;
}

static void sFillParamList(int paramSelection)
{
    gParticleDialog.mParamLines.clear();
    // Reads the emitter selection, so the emitter list must have been settled before. Without an
    // emitter the count is 0, which leaves the list empty and the selection at -1.
    DefEmitter* pEmitter = EditorGetSelectedEmitter();
    int count = pEmitter != nullptr ? pEmitter->mEmitterAttribs.tagValueCount : 0;
    int selection = gParticleDialog.mParamSelection;
    if (paramSelection != -1 && paramSelection >= 0 && paramSelection < count)
        selection = paramSelection;
    if (selection < 0 || selection >= count)
        selection = count > 0 ? 0 : -1;
    for (int i = 0; i < count; i++)
    {
        const AttribTagValuePair& pair = pEmitter->mEmitterAttribs.tagValues[i];
        // The tag is stored beside the text because the tag getter finds the selected parameter
        // through these lines.
        gParticleDialog.mParamLines.push_back({sParamLine(pair), pair.tag});
    }
    gParticleDialog.mParamSelection = selection;
}

static void sFillValueEditors()
{
    int32_t tag = EditorGetSelectedParamTag();
    // All three texts are emptied first, so at most one of them is filled and nothing remains from
    // the parameter selected before.
    gParticleDialog.mImagePath.clear();
    gParticleDialog.mStringText.clear();
    gParticleDialog.mIntText.clear();
    if (tag == PARTICLE_ATTRIB_IMAGE)
    {
        if (XAsset* pImage = EditorGetSelectedAsset())
            gParticleDialog.mImagePath = EditorParticleImagePath(pImage);
    }
    else if (EditorHasSelectedStringParam())
    {
        const char* text = EditorGetSelectedString();
        gParticleDialog.mStringText = text != nullptr ? text : "";
    }
    else if (EditorHasSelectedIntParam())
        gParticleDialog.mIntText = std::to_string(EditorGetSelectedInt());
}

void EditorParticleDialogRefresh(int emitterSelection, int paramSelection)
{
    if (!gParticleDialog.mOpen || EditorGetParticleDef() == nullptr)
        return;
    sFillEmitterList(emitterSelection);
    sFillParamList(paramSelection);
    // The track is found through the new lines and selections, so both lists must be filled first.
    // It is fetched again on each refresh because the old pointer may lead to replaced data.
    gParticleDialog.mGraph.mpTrack = EditorGetSelectedParam();
    EditorUpdateNodeFields();
    if (gParticleDialog.mGraph.mpTrack != nullptr)
        NodeGraphUpdateMinMax(gParticleDialog.mGraph);
    sFillValueEditors();
    // The nodes may have changed under the pointer, so the hover mark is dropped until the mouse
    // moves again. mSelected is left alone; callers that change the track set it themselves.
    gParticleDialog.mGraph.mHovered = -1;
}

void EditorParticleSelect(int emitterSelection, int paramSelection)
{
    // Another emitter starts at its first parameter. This is set before the refresh, which keeps
    // the current index when paramSelection is -1; clicking the same emitter again keeps its
    // parameter.
    if (emitterSelection >= 0 && emitterSelection != gParticleDialog.mEmitterSelection)
        gParticleDialog.mParamSelection = 0;
    EditorParticleDialogRefresh(emitterSelection, paramSelection);
    gParticleDialog.mGraph.mSelected = 0;
    // The refresh filled the fields from the previously selected node index, so they are filled
    // again for node 0.
    EditorUpdateNodeFields();
}

// ---- Value editors ----

void EditorSetBool(bool value)
{
    // The type test must come first: EditorGetSelectedBool asserts on any other parameter. Setting
    // the same value again leaves the modified flag alone.
    if (!EditorHasSelectedBoolParam() || EditorGetSelectedBool() == value)
        return;
    AttribMapSetBool(&gParticleAttribTable, sSelectedMap(), EditorGetSelectedParamTag(), value);
    EditorSetModified();
    EditorParticleDialogRefresh(-1, -1);
}

void EditorSetString(const char* text)
{
    if (!EditorHasSelectedStringParam())
        return;
    // The text is cut at 80 bytes, and strnlen reads no further than that.
    std::string value(text, strnlen(text, PARTICLE_DIALOG_TEXT_LIMIT));
    const char* current = EditorGetSelectedString();
    // A null text counts as empty, so leaving an untouched empty field is no edit.
    if (value == (current != nullptr ? current : ""))
        return;
    AttribMapSetString(&gParticleAttribTable, sSelectedMap(), EditorGetSelectedParamTag(), value.c_str());
    EditorSetModified();
    EditorParticleDialogRefresh(-1, -1);
}

// A field may end in blanks, nothing else.
static bool sOnlyBlanksFrom(const char* text)
{
    while (*text == ' ' || *text == '\t')
        text++;
    return *text == '\0';
}

// A whole number in int range, blanks around it allowed.
static bool sParseInt(const char* text, int32_t* pValue)
{
    std::string field(text, strnlen(text, PARTICLE_DIALOG_TEXT_LIMIT));
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old error would
    // otherwise be taken for this one.
    errno = 0;
    long value = strtol(field.c_str(), &end, 10);
    // Where long has 32 bits, ERANGE reports the overflow; where it has 64, the comparisons do. An
    // empty field leaves end at its start and is refused. " 42 " gives 42, while "42x" fails the
    // blank test below.
    if (end == field.c_str() || errno == ERANGE || value < INT32_MIN || value > INT32_MAX)
        return false;
    if (!sOnlyBlanksFrom(end))
        return false;
    *pValue = (int32_t)value;
    return true;
}

void EditorSetInt(const char* text)
{
    int32_t value = 0;
    if (!EditorHasSelectedIntParam() || !sParseInt(text, &value) || value == EditorGetSelectedInt())
        return;
    AttribMapSetInt(&gParticleAttribTable, sSelectedMap(), EditorGetSelectedParamTag(), value);
    EditorSetModified();
    EditorParticleDialogRefresh(-1, -1);
}

// ---- Node fields ----

void EditorUpdateNodeFields()
{
    ParticleNodeFields& fields = gParticleDialog.mFields;
    const ParamRange* pNode = EditorGetSelectedNode(gParticleDialog.mGraph);
    if (pNode == nullptr)
    {
        // The empty record has mShown false, which tells the drawing that no node is selected.
        fields = ParticleNodeFields();
        return;
    }
    const DefScalarTrack* pTrack = gParticleDialog.mGraph.mpTrack;
    fields.mShown = true;
    fields.mLow = EditorFormatFloat(pNode->min);
    // The user edits the width of the band, not its high value; EditorNodeDataChanged adds the low
    // back to it.
    fields.mRange = EditorFormatFloat(pNode->max - pNode->min);
    fields.mTime = EditorFormatFloat(pNode->t);
    fields.mWobble = EditorFormatFloat(pTrack->wobbleFactor);
    fields.mCurve = pNode->curve;
    fields.mDistribution = pTrack->distribution;
    fields.mInherit = pTrack->inherit;
    fields.mPlayOnceHold = pTrack->playOnceAndHold;
}

// A finite float and nothing else but blanks.
static bool sParseFloat(const std::string& text, float* pValue)
{
    std::string field = text.substr(0, PARTICLE_DIALOG_TEXT_LIMIT);
    char* end = nullptr;
    errno = 0;
    float value = strtof(field.c_str(), &end);
    // strtof accepts "inf" and "nan" as numbers, so they are refused here, as is a number too
    // large for a float, such as 1e50.
    if (end == field.c_str() || errno == ERANGE || !std::isfinite(value))
        return false;
    if (!sOnlyBlanksFrom(end))
        return false;
    *pValue = value;
    return true;
}

void EditorNodeDataChanged()
{
    ParamRange* pNode = EditorGetSelectedNode(gParticleDialog.mGraph);
    if (pNode == nullptr)
        return;
    DefScalarTrack* pTrack = gParticleDialog.mGraph.mpTrack;
    const ParticleNodeFields& fields = gParticleDialog.mFields;
    // A failed parse writes nothing, so a half-typed number leaves that value as it was while the
    // other fields still apply.
    sParseFloat(fields.mLow, &pNode->min);
    sParseFloat(fields.mTime, &pNode->t);
    sParseFloat(fields.mWobble, &pTrack->wobbleFactor);
    float range = 0.0f;
    // Comes after the low value, since the high is built on it: a new low of 2 with a range of 3
    // gives a high of 5. Two finite numbers can still add up to infinity, in which case the old
    // high stays.
    if (sParseFloat(fields.mRange, &range) && std::isfinite(pNode->min + range))
        pNode->max = pNode->min + range;
    // A negative range puts the high below the low, and a typed time may pass a neighbour's; both
    // are put right before the shown range is worked out from the nodes.
    EditorClampNodeValues(gParticleDialog.mGraph);
    NodeGraphUpdateMinMax(gParticleDialog.mGraph);
    pNode->curve = fields.mCurve;
    pTrack->distribution = fields.mDistribution;
    pTrack->inherit = fields.mInherit;
    pTrack->playOnceAndHold = fields.mPlayOnceHold;
    EditorSetModified();
    // The labels follow at once; the fields keep what is being typed until the field is left.
    sFillParamList(-1);
}

// ---- The graph's mouse ----

static void sAfterGraphEvent(const NodeGraphResponse& response, bool refresh)
{
    if (response.mModified)
    {
        EditorSetModified();
        // A mouse move passes refresh as false: a refresh would fit the value range to the nodes
        // again and drop the hover mark in the middle of a drag. The release catches up on the
        // list labels and the range.
        if (refresh)
            EditorParticleDialogRefresh(-1, -1);
    }
    // A click that only selects a node changes no data, but the fields must still show that node.
    if (response.mCapture || response.mModified)
        EditorUpdateNodeFields();
}

NodeGraphResponse EditorParticleGraphLeftDown(int x, int y)
{
    if (gParticleDialog.mGraph.mpTrack == nullptr)
        return NodeGraphResponse{};
    NodeGraphResponse response = EditorLeftButtonDown(gParticleDialog.mGraph, x, y);
    sAfterGraphEvent(response, true);
    return response;
}

NodeGraphResponse EditorParticleGraphMouseMove(int x, int y)
{
    if (gParticleDialog.mGraph.mpTrack == nullptr)
        return NodeGraphResponse{};
    NodeGraphResponse response = EditorMouseMove(gParticleDialog.mGraph, x, y);
    sAfterGraphEvent(response, false);
    return response;
}

void EditorParticleGraphLeftUp()
{
    // A release without a drag has nothing to finish and must not rebuild the lists.
    if (gParticleDialog.mGraph.mpTrack == nullptr || !gParticleDialog.mGraph.mDragging)
        return;
    EditorLeftButtonUp(gParticleDialog.mGraph);
    EditorParticleDialogRefresh(-1, -1);
}

void EditorParticleGraphRightDown(int x, int y)
{
    if (gParticleDialog.mGraph.mpTrack == nullptr)
        return;
    sAfterGraphEvent(EditorRightButtonDown(gParticleDialog.mGraph, x, y), true);
}
