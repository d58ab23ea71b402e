// The particle dialog: edits the viewed particle effect's definition in place while it plays (its
// emitters, each emitter's parameters, a track's nodes in the node graph) and saves it back to
// the effect's source through a parse tree. The logic here runs on the dialog's state record;
// ParticleDialogDraw shows that record in an ImGui window beside the "Game Editor" and calls back.
#pragma once

#include "NodeGraph.h"

#include <cstdint>
#include <string>
#include <vector>

struct DefEmitter;
struct DefScalarTrack;
struct Particle;
struct XAsset;

constexpr int PARTICLE_DIALOG_TEXT_LIMIT = 80;   // characters a field takes

struct ParticleDialogParamLine
{
    std::string mText;
    int32_t mTag;                                // the item data
};

// The node fields under the graph, as texts the user types.
struct ParticleNodeFields
{
    bool mShown;                                 // a node is selected
    std::string mLow;                            // "min:"
    std::string mRange;                          // "range:", high - low
    std::string mTime;                           // "time:"
    std::string mWobble;                         // "wobble:", the track's
    int32_t mCurve;                              // the node's, by curve number
    int32_t mDistribution;                       // the track's
    bool mInherit;
    bool mPlayOnceHold;
};

struct ParticleDialogState
{
    bool mOpen;
    bool mModified;
    int mEmitterSelection;                       // -1 none
    int mParamSelection;                         // -1 none
    std::vector<std::string> mEmitterLines;
    std::vector<ParticleDialogParamLine> mParamLines;
    NodeGraph mGraph;                            // the selected track's; its outer rectangle set by the drawing
    ParticleNodeFields mFields;
    std::string mImagePath;                      // shown only for the "Image" parameter
    std::string mStringText;                     // shown only for a string parameter
    std::string mIntText;                        // shown only for an int parameter
};

// Opens afresh on the viewed asset when it is a particle effect (its data made writable), else
// leaves the dialog closed. Whoever calls it checks that the editor window is open.
void EditorParticleDialogOpen();
void EditorParticleDialogClose();
bool EditorParticleDialogIsOpen();
// The state for the drawing (the field texts and the graph's rectangle are written there) and tests.
ParticleDialogState* EditorParticleDialogGetState();

Particle* EditorGetParticleDef();                // null when the viewed asset is no particle effect
DefEmitter* EditorGetSelectedEmitter();          // null without a selection
int32_t EditorGetSelectedParamTag();             // 0 without one
bool EditorHasSelectedBoolParam();
bool EditorHasSelectedStringParam();
bool EditorHasSelectedIntParam();
bool EditorGetSelectedBool();
const char* EditorGetSelectedString();           // may be null
int32_t EditorGetSelectedInt();
XAsset* EditorGetSelectedAsset();
DefScalarTrack* EditorGetSelectedParam();        // null unless the selected parameter is a track

void EditorSetModified();
bool EditorIsParticleModified();
// The close query's "No": the edits are thrown away and the effect reloads from its file.
void EditorDiscardParticleEdits();

// Rebuilds the lists and editors; -1 keeps a list's current selection.
void EditorParticleDialogRefresh(int emitterSelection, int paramSelection);
void EditorParticleSelect(int emitterSelection, int paramSelection);   // a click in a list; -1 keeps

// "%.0f" for whole numbers, else one or two decimals when they hold it exactly, else "%f".
std::string EditorFormatFloat(float x);
std::string EditorParticleImagePath(XAsset* pImage);   // relative to the effect, without ".texture"

// Value editors. A value that really changes sets the modified flag; an int text that is no
// number leaves the value as it was.
void EditorSetBool(bool value);
void EditorSetString(const char* text);
void EditorSetInt(const char* text);
void EditorPickImage();                          // through the file picker

// The node fields: filled from the selected node, and read back after the user changed one.
// A text that is no number, or a value beyond a float's range, leaves its value as it was.
void EditorUpdateNodeFields();
void EditorNodeDataChanged();

// The graph's mouse, in the drawing's pixels. A drag past the plot's edge answers where the
// cursor goes back to.
NodeGraphResponse EditorParticleGraphLeftDown(int x, int y);
NodeGraphResponse EditorParticleGraphMouseMove(int x, int y);
void EditorParticleGraphLeftUp();
void EditorParticleGraphRightDown(int x, int y);

// Emitter commands. With the edit-mode application current they restart the preview; with the
// game's, only the systems playing this effect start again.
void EditorAddEmitter();                         // asks for its image first
void EditorDuplicateEmitter();
void EditorRemoveEmitter();
void EditorMoveEmitter(int step);                // -1 up, +1 down

// Parameter commands.
void EditorAddParam();                           // asks which of the missing parameters
void EditorRemoveParam();
void EditorMoveParam(int step);

// False, with a message, when the effect cannot be written; the modified flag clears on success.
bool EditorSaveParticle();
// Asks for a file; the effect's own file is a plain save, an effect in use elsewhere is refused.
void EditorSaveParticleAs();

void EditorParticleDialogDraw();                 // inside the editor host's frame
