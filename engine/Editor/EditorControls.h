// The editor's camera and 2-D preview controls: a flying camera for layouts, an orbit camera
// for a viewed structure, and mouse placement, action stepping, speed and zoom of a previewed
// particle effect or flanim. Stepped every 10 ms from the edit mode.
#pragma once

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
    uint32_t commandKeys;                    // a bit per camera key held since a press with Ctrl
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
void EditorPreviewStart();
void EditorPreviewClear();                   // every flanim and particle system
FlanimInstance* EditorPreviewCreateFlanim(float x, float y);
void EditorControlsDrawOverlay();
