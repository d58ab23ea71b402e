// The editor's camera and 2-D preview controls: a flying camera for layouts, an orbit camera
// for a viewed structure, and mouse placement, action stepping, speed and zoom of a previewed
// particle effect or flanim. Stepped every 10 ms from the edit mode.
#pragma once

#include "math/Rect.h"
#include "math/Vector.h"
#include "render/Flanim.h"

#include <cstdint>

struct Camera;
struct InputData;
struct XAsset;

enum EditorControlsMode
{
    EDITOR_CONTROLS_FLY = 0,                 // keys and right-button look; layouts are edited
    EDITOR_CONTROLS_ORBIT = 1,               // right orbits, middle pans, wheel zooms
    EDITOR_CONTROLS_PREVIEW_2D = 2,          // the camera stays; the mouse places previews
    EDITOR_CONTROLS_RAISED = 3,              // the eye raised by 4.5; no input
};

constexpr float EDITOR_CONTROLS_MOVE = 0.25f;        // per step of a held key
constexpr float EDITOR_CONTROLS_TURN = 0.04f;        // radians per step of an arrow key
constexpr float EDITOR_CONTROLS_LOOK = 0.005f;       // radians per pixel of mouse look
constexpr float EDITOR_CONTROLS_WHEEL = -0.002f;     // per wheel unit (120 a notch)
constexpr float EDITOR_CONTROLS_RAISE = 4.5f;
constexpr float EDITOR_CONTROLS_MIN_DISTANCE = 1.0f;
constexpr int EDITOR_CONTROLS_FADE_STEPS = 50;
constexpr float EDITOR_OVERLAY_SECOND_LINE_Y = 20.0f;   // the preview text's second line
constexpr float EDITOR_PREVIEW_MARGIN = 10.0f;         // kept clear round a framed preview

struct EditorControlsState
{
    bool captured[3];                        // left, right, middle
    int32_t captureAt[3][2];                 // cursor x, y where the capture began, screen pixels
    Vec3 eye;
    Vec3 target;
    float yaw, pitch, roll;                  // radians
    float previewScale;
    XAsset* pAsset;                          // of the 2-D preview
    DataId idPreviewFlanim;
    bool eyelidsShown;
    DataId idCirclingParticle;
    float circlingAngle;
    Vec2 circlingCentre;
};

void EditorControlsInitFly();                // keeps the mode
void EditorControlsInitOrbit();
void EditorControlsInitPreview2D(XAsset* pAsset);
void EditorControlsSetFlyCamera(Vec3 position, float yaw, float pitch, float roll);
int EditorControlsGetMode();
void EditorControlsSetMode(int mode);
const EditorControlsState* EditorControlsGetState();
void EditorControlsUpdate(Camera* pCamera);  // one step
void EditorControlsInputHandle(const InputData* pInput);
// The first flanim of a preview is centred in its frame (scaled down to fit, never up), the images
// of every frame of its first action inside; one showing no image starts at (100, 100), a
// particle effect at (200, 200).
void EditorPreviewStart();
// The part of the picture a preview is framed in: inside its edges, below the preview's text.
RectF EditorPreviewFrame();
void EditorPreviewClear();                   // every flanim and particle system
FlanimInstance* EditorPreviewCreateFlanim(float x, float y);
void EditorControlsDrawOverlay();
