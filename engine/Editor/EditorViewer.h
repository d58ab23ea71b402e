// The single-asset viewer: a particle effect, a flanim, a font or a structure shown by itself,
// in a game restarted under the edit-mode application; and that application's sprite drawing
// (the viewer's background, the flanims and particle systems, the preview's text).
#pragma once

struct XAsset;

constexpr int EDITOR_VIEWER_ARGUMENT = 1;    // the game start's argument that asks for the viewed asset
extern const char* const kEditorViewerSample;
extern const char* const kEditorViewerFont;           // "sys/debugfont.font"
extern const char* const kEditorViewerWireframe;      // "sys/spritewireframe.material"

XAsset* EditModeGetViewedAsset();            // null when none
void EditModeClearViewedAsset();
void EditModeSetViewedAsset(XAsset* pAsset);   // a particle effect stays locked while viewed
// True for the types the viewer can show: particle, flanim, font and structure.
bool EditorViewerCanShow(const XAsset* pAsset);
// Sets up the scene for the asset; an asset of another type shows nothing, with a message.
void HolodeckView(XAsset* pAsset);
// Makes the edit-mode application the current one in place of the game's (nothing when it is
// already), without starting or stopping anything.
void EditModeInstallApp();
// Restarts the game under the edit-mode application to show the asset; false, with a message and
// nothing restarted, for an asset the viewer cannot show.
bool EditModeViewAsset(XAsset* pAsset);
// Restarts the game under the edit-mode application with the world to lay out.
void EditModeEditWorld(XAsset* pWorld);
// Lays the world being laid out again from its files, once its unsaved edits were dropped;
// nothing when no world is laid out.
void EditModeReloadWorld();
// The edit-mode application's after-start: views the asset a restart asked for.
void EditorViewerStartArgument(int argument);
void EditModeDrawSprites();
// Every frame of the edit-mode application starts from the viewer's background colour.
void EditorViewerClearEachFrame();
