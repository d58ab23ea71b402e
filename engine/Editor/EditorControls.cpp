/*
 * Moves the editor's camera, or a 2D preview of a flanim or particle asset, from keyboard and
 * mouse. An init picks the mode and resets the one shared state. After that EditorControlsUpdate
 * polls held keys and buttons, while EditorControlsInputHandle takes events such as the wheel,
 * typed characters and clicks. The 3D modes keep eye, target and angles in the state and copy them
 * to the camera at the end of an update; the 2D preview leaves the camera alone and changes the
 * flanim's matrix or the particle's position. Previewed objects are remembered by id and looked up
 * again on use, since they may be gone by then.
 */
#include "EditorControls.h"

#include "EditorViewer.h"

#include "app/AppInterface.h"
#include "app/Input.h"
#include "core/XAssert.h"
#include "core/XCursor.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/AssetUtil.h"
#include "data/FlanimSchema.h"
#include "math/Quat.h"
#include "math/Rotation2D.h"
#include "math/Scalar.h"
#include "render/Camera.h"
#include "render/Alignment.h"
#include "render/FlanimDef.h"
#include "render/FlanimSample.h"
#include "render/Font.h"
#include "render/Particle.h"
#include "render/Sprite.h"

#include "WinUser.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

static int gEditorControlsMode = EDITOR_CONTROLS_FLY;   // changed only by the three inits
static EditorControlsState gEditorControls;             // zeroed by each init

// The values index captured and captureAt in the state as well as naming the button to
// InputIsMouseButtonDown, so they must stay within those arrays.
enum EditorControlsButton
{
    CONTROLS_LEFT = 0,
    CONTROLS_RIGHT = 1,
    CONTROLS_MIDDLE = 2,
};

static Quat sRotation(float yaw, float pitch, float roll)
{
    Quat rotation;
    QuatFromYawPitchRoll(&rotation, yaw, pitch, roll);
    return rotation;
}

static Vec3 sRotate(Quat rotation, Vec3 v)
{
    Vec3 out;
    QuatRotateVec3(&out, rotation, v);
    return out;
}

// Derives the angles from eye and target, so both must be set first. From the orbit start, eye (0,
// 7, 15) and target (0, 3, 0), d is (0, -4, -15): yaw comes out as half a turn, facing -Z, and
// pitch as atan2(4, 15), about 0.26, so a positive pitch looks down.
static void sAimAtTarget()
{
    Vec3 d = gEditorControls.target - gEditorControls.eye;
    gEditorControls.yaw = -atan2f(d.x, d.z);
    gEditorControls.pitch = -atan2f(d.y, -d.z);
    gEditorControls.roll = 0.0f;
}

void EditorControlsInitFly()
{
    gEditorControlsMode = EDITOR_CONTROLS_FLY;
    gEditorControls = EditorControlsState();
    gEditorControls.eye = Vec3{20, 5, 5};
    gEditorControls.target = Vec3{40, 0, -10};
    sAimAtTarget();
}

void EditorControlsInitOrbit()
{
    gEditorControlsMode = EDITOR_CONTROLS_ORBIT;
    gEditorControls = EditorControlsState();
    gEditorControls.target = Vec3{0, 3, 0};
    gEditorControls.eye = Vec3{0, 7, 15};
    sAimAtTarget();
}

// The scale starts at 1 because the wheel multiplies it; the zero left by the reset would stay
// zero. Nothing is created until EditorPreviewStart or a click.
void EditorControlsInitPreview2D(XAsset* pAsset)
{
    gEditorControlsMode = EDITOR_CONTROLS_PREVIEW_2D;
    gEditorControls = EditorControlsState();
    gEditorControls.previewScale = 1.0f;
    gEditorControls.pAsset = pAsset;
}

void EditorControlsSetFlyCamera(Vec3 position, float yaw, float pitch, float roll)
{
    // The init has to come first, as it resets the whole state and aims the angles itself. Its
    // target (40, 0, -10) stays for now and sets the look distance: from position (40, 0, 0) that
    // is 10, and the next sFly puts the target 10 ahead along the given angles.
    EditorControlsInitFly();
    gEditorControls.eye = position;
    gEditorControls.yaw = yaw;
    gEditorControls.pitch = pitch;
    gEditorControls.roll = roll;
}

int EditorControlsGetMode()
{
    return gEditorControlsMode;
}

// Unlike the inits, keeps the state, so a switch to the raised mode and back returns to the same
// eye and angles.
void EditorControlsSetMode(int mode)
{
    gEditorControlsMode = mode;
}

// Points at the live state: the address stays the same across inits, but the values change with
// updates and input.
const EditorControlsState* EditorControlsGetState()
{
    return &gEditorControls;
}

// The cursor's travel since the last step while the button is held; the cursor is hidden while
// held and, unless it follows the cursor, put back where the press began.
static Vec2 sMouseLook(int button, bool putBack)
{
    Vec2 delta = {0, 0};
    bool* pCaptured = &gEditorControls.captured[button];
    int32_t* pAt = gEditorControls.captureAt[button];
    // Release is noticed here and not through an event, so the cursor reappears at the next call
    // for this button. The captured flag pairs each ShowCursor(FALSE) with one ShowCursor(TRUE),
    // which matters because Windows counts these calls.
    if (!InputIsMouseButtonDown(button))
    {
        if (*pCaptured)
        {
            *pCaptured = false;
            ShowCursor(TRUE);
        }
        return delta;
    }
    POINT cursor;
    if (!*pCaptured)
    {
        // The first call of a press records the anchor and reports no travel, so the view does not
        // jump. If the position can't be read, the button stays uncaptured and the next call tries
        // again.
        if (GetCursorPos(&cursor))
        {
            *pCaptured = true;
            pAt[0] = cursor.x;
            pAt[1] = cursor.y;
            ShowCursor(FALSE);
        }
        return delta;
    }
    if (!GetCursorPos(&cursor))
        return delta;
    // With the anchor at (300, 200) and the cursor at (310, 195) the travel is (10, -5). Either
    // the cursor then goes back to (300, 200) or the anchor moves to (310, 195); without one of
    // the two the same travel would be counted again.
    delta = Vec2{(float)(cursor.x - pAt[0]), (float)(cursor.y - pAt[1])};
    if (putBack)
        SetCursorPos(pAt[0], pAt[1]);
    else
    {
        pAt[0] = cursor.x;
        pAt[1] = cursor.y;
    }
    return delta;
}

// The distance is derived, not stored, so a caller about to move the eye or the target must read
// it beforehand.
static float sDistance()
{
    return Dist(gEditorControls.target, gEditorControls.eye);
}

struct EditorFlyKey
{
    int mKey;
    int mAxis;      // 0 forward, 1 right, 2 up
    float mSign;
};

// The sign applies to the rotation's own axis: A goes along its X axis and D against it. Entries
// add up, so W and S cancel out, while R and space held together rise twice as far.
static const EditorFlyKey kFlyKeys[] = {
    {'W', 0, 1.0f}, {'S', 0, -1.0f}, {'A', 1, 1.0f}, {'D', 1, -1.0f},
    {'R', 2, 1.0f}, {' ', 2, 1.0f},  {'F', 2, -1.0f}, {'X', 2, -1.0f},
};
constexpr int EDITOR_FLY_KEY_COUNT = (int)(sizeof(kFlyKeys) / sizeof(kFlyKeys[0]));

struct EditorTurnKey
{
    int mKey;
    float* mpAngle;
    float mSign;
};

// Holds addresses inside gEditorControls. They stay valid over an init because the inits assign to
// the same object instead of replacing it.
static const EditorTurnKey kTurnKeys[] = {
    {VK_DOWN, &gEditorControls.pitch, 1.0f}, {VK_UP, &gEditorControls.pitch, -1.0f},
    {VK_LEFT, &gEditorControls.yaw, 1.0f},   {VK_RIGHT, &gEditorControls.yaw, -1.0f},
};

// A key pressed with Ctrl is a command (Ctrl+S saves), not a camera move: it stays one until it is
// let go, even when Ctrl is let go first. A key already moving the camera when Ctrl goes down goes
// on moving it.
static bool sMoveKeyDown(int key)
{
    return XIsKeyDown(key) && !InputIsCtrlChordKey(key);
}

static void sFly()
{
    // The axes are taken once, before any key is applied, so turning in this update affects key
    // movement from the next one on.
    Quat rotation = sRotation(gEditorControls.yaw, gEditorControls.pitch, gEditorControls.roll);
    Vec3 axes[3];
    QuatAxisZ(&axes[0], rotation);
    QuatAxisX(&axes[1], rotation);
    QuatAxisY(&axes[2], rotation);
    // Read before the keys move the eye, so that the target can be put back at the same distance
    // ahead; the target thus travels with the camera.
    float distance = sDistance();
    for (int i = 0; i < EDITOR_FLY_KEY_COUNT; i++)
    {
        const EditorFlyKey& key = kFlyKeys[i];
        if (sMoveKeyDown(key.mKey))
            gEditorControls.eye = gEditorControls.eye + axes[key.mAxis] * (EDITOR_CONTROLS_MOVE * key.mSign);
    }
    for (int i = 0; i < (int)(sizeof(kTurnKeys) / sizeof(kTurnKeys[0])); i++)
    {
        if (sMoveKeyDown(kTurnKeys[i].mKey))
            *kTurnKeys[i].mpAngle += EDITOR_CONTROLS_TURN * kTurnKeys[i].mSign;
    }
    Vec2 look = sMouseLook(CONTROLS_RIGHT, true);
    gEditorControls.yaw += -EDITOR_CONTROLS_LOOK * look.x;
    gEditorControls.pitch += EDITOR_CONTROLS_LOOK * look.y;
    // Clamped after both the arrow keys and the mouse have been added, so neither can tip the view
    // past straight up or straight down.
    gEditorControls.pitch = std::clamp(gEditorControls.pitch, -HALF_PI, HALF_PI);
    gEditorControls.yaw = WrapAngle(gEditorControls.yaw);
    gEditorControls.target =
        gEditorControls.eye + sRotate(sRotation(gEditorControls.yaw, gEditorControls.pitch, 0.0f), Vec3{0, 0, distance});
}

// The middle button shifts the target, the right button swings the eye around it, and the eye is
// then rebuilt from target, angles and distance.
static void sOrbit()
{
    Vec2 look = sMouseLook(CONTROLS_RIGHT, true);
    Vec2 pan = sMouseLook(CONTROLS_MIDDLE, true);
    // Taken before the target is panned, since panning alone would change it. The lower bound also
    // applies when the eye has come too close by other means.
    float distance = std::max(sDistance(), EDITOR_CONTROLS_MIN_DISTANCE);
    Quat rotation = sRotation(gEditorControls.yaw, gEditorControls.pitch, gEditorControls.roll);
    // Panning grows with distance: the same mouse travel shifts the target twice as far from 20
    // away as from 10. It uses the rotation from before this update's look.
    gEditorControls.target = gEditorControls.target +
                             sRotate(rotation, Vec3{-1, 0, 0} * (distance * pan.x * EDITOR_CONTROLS_LOOK * 0.5f)) +
                             sRotate(rotation, Vec3{0, 1, 0} * (distance * pan.y * EDITOR_CONTROLS_LOOK * 0.5f));
    gEditorControls.yaw = WrapAngle(gEditorControls.yaw - EDITOR_CONTROLS_LOOK * look.x);
    gEditorControls.pitch = std::clamp(gEditorControls.pitch + EDITOR_CONTROLS_LOOK * look.y, -HALF_PI, HALF_PI);
    gEditorControls.roll = 0.0f;
    gEditorControls.eye = gEditorControls.target -
                          sRotate(sRotation(gEditorControls.yaw, gEditorControls.pitch, 0.0f), Vec3{0, 0, distance});
    // Adds the movement and arrow keys to orbiting. The right button is read a second time there,
    // but the cursor has just been put back at the anchor, so the look isn't applied twice; this
    // depends on putBack being true above. Moving by key carries the target along, and an arrow
    // key turns about the eye, so either shifts the orbit's centre.
    sFly();
}

static void sPreview2D()
{
    // The cursor is not put back here, so it ends up where the drag took it. The travel is added
    // straight to the matrix's translation.
    Vec2 drag = sMouseLook(CONTROLS_RIGHT, false);
    FlanimInstance* pFlanim = FlanimTryToGet(gEditorControls.idPreviewFlanim);
    if (pFlanim != nullptr)
    {
        pFlanim->mMatrix.m14 += drag.x;
        pFlanim->mMatrix.m24 += drag.y;
    }
    ParticleSystem* pCircling = ParticleTryToGet(gEditorControls.idCirclingParticle);
    if (pCircling == nullptr)
        return;
    gEditorControls.circlingAngle += 0.01f;
    // At angle 0 the offset (-200, 0) cancels the 200 added below, so the particle starts at the
    // clicked point, give or take 0.01. The circle has radius 200 and its middle lies 200 to the
    // right of circlingCentre, which holds the click. At 0.01 radians an update, a round takes
    // about 628 updates.
    Vec2 offset = Rotation2DRotate(Rotation2DFromAngle(gEditorControls.circlingAngle), Vec2{-200.0f, 0.0f});
    ParticleSetPosition(pCircling, gEditorControls.circlingCentre + Vec2{200.0f, 0.01f} + offset);
}

// The eye is a parameter so that the raised mode can pass a shifted one without storing it.
static void sPlaceCamera(Camera* pCamera, Vec3 eye)
{
    pCamera->transform.translation = eye;
    pCamera->transform.rotation = sRotation(gEditorControls.yaw, gEditorControls.pitch, gEditorControls.roll);
}

void EditorControlsUpdate(Camera* pCamera)
{
    switch (gEditorControlsMode)
    {
    case EDITOR_CONTROLS_FLY:
        sFly();
        sPlaceCamera(pCamera, gEditorControls.eye);
        break;
    case EDITOR_CONTROLS_ORBIT:
        sOrbit();
        sPlaceCamera(pCamera, gEditorControls.eye);
        break;
    case EDITOR_CONTROLS_PREVIEW_2D:
        sPreview2D();
        break;
    case EDITOR_CONTROLS_RAISED:
        // The raise is added to the stored eye afresh at each update, so it does not pile up. No
        // keys or mouse are read, and the view stands still.
        sPlaceCamera(pCamera, gEditorControls.eye + Vec3{0, EDITOR_CONTROLS_RAISE, 0});
        break;
    default:
        XASSERTFAIL("unknown editor controls mode");
    }
}

static void sOrbitInput(const InputData* pInput)
{
    if (pInput->mType != INPUT_WHEEL)
        return;
    float s = (float)pInput->mWheelDelta * EDITOR_CONTROLS_WHEEL;
    // A positive s backs the eye away by both a fixed amount and a share of the distance: with s =
    // 0.1, 10 becomes 10.1 * 1.1 = 11.11. With s = -0.1 it becomes 9.9 * 0.9 = 8.91. The target
    // and the angles stay.
    float distance = std::max((sDistance() + s) * (1.0f + s), EDITOR_CONTROLS_MIN_DISTANCE);
    gEditorControls.eye = gEditorControls.target -
                          sRotate(sRotation(gEditorControls.yaw, gEditorControls.pitch, 0.0f), Vec3{0, 0, distance});
}

static bool sIsEyelidLayer(const char* name)
{
    return strstr(name, "eyelid") != nullptr || strstr(name, "eye_lid") != nullptr;
}

// Sets the group on every layer whose name contains either eyelid spelling; the match is
// case-sensitive, and unnamed layers are passed over.
static void sSetEyelidGroup(FlanimInstance* pFlanim, int group)
{
    const Flanim* pDef = FlanimGetDef(pFlanim->mAsset);
    for (int i = 0; i < pDef->mLayerCount; i++)
    {
        const char* name = pDef->mLayers[i].mLayerName;
        if (name != nullptr && sIsEyelidLayer(name))
            FlanimSetLayerGroup(pFlanim, name, group);
    }
}

// The index of the playing action; -1 when none matches.
static int sPlayingAction(const FlanimInstance* pFlanim)
{
    const Flanim* pDef = FlanimGetDef(pFlanim->mAsset);
    for (int i = 0; i < pDef->mActionCount; i++)
    {
        // An action is recognised by its start frame alone, so of two actions starting on the same
        // frame the earlier in the list is reported.
        if (pDef->mActions[i].mStartFrame == pFlanim->mStartFrame)
            return i;
    }
    return -1;
}

// The index must be below the action count, except that a flanim without actions ignores it;
// callers pass 0 then.
static void sPlayActionAt(FlanimInstance* pFlanim, int index)
{
    const Flanim* pDef = FlanimGetDef(pFlanim->mAsset);
    if (pDef->mActionCount > 0)
        FlanimPlayAction(pFlanim, pDef->mActions[index].mActionName, FLANIM_PLAY_LOOP, 1.0f);
}

static void sFlanimKey(FlanimInstance* pFlanim, int character)
{
    int count = FlanimGetDef(pFlanim->mAsset)->mActionCount;
    int playing = sPlayingAction(pFlanim);
    switch (character)
    {
    case 'a':
        // With three actions, 'a' goes from 2 round to 0, and from -1 (none matched) to 0. 'A'
        // goes from 0 or -1 to 2. The count test avoids a remainder by zero.
        sPlayActionAt(pFlanim, count > 0 ? (playing + 1) % count : 0);
        break;
    case 'A':
        sPlayActionAt(pFlanim, count > 0 ? (playing <= 0 ? count - 1 : playing - 1) : 0);
        break;
    case '+':
        // The factors 1.25 and 0.8 multiply to 1, so one '+' undoes one '-' apart from rounding.
        pFlanim->mStep *= 1.25f;
        break;
    case '-':
        pFlanim->mStep *= 0.8f;
        break;
    case 'b':
        // Group 0 goes with eyelids shown and group 1 with not shown. EditorPreviewCreateFlanim
        // starts at group 1 and false, so the first 'b' sets group 0.
        sSetEyelidGroup(pFlanim, gEditorControls.eyelidsShown ? 1 : 0);
        gEditorControls.eyelidsShown = !gEditorControls.eyelidsShown;
        break;
    }
}

static void sPreviewClick(Vec2 position)
{
    XAsset* pAsset = gEditorControls.pAsset;
    if (pAsset == nullptr)
        return;
    if (pAsset->assetType == ASSET_TYPE_FLANIM)
    {
        // The new flanim takes over idPreviewFlanim, so drag, wheel and keys act on it from now
        // on; earlier ones stay until the preview is cleared.
        EditorPreviewCreateFlanim(position.x, position.y);
        return;
    }
    if (pAsset->assetType != ASSET_TYPE_PARTICLE)
        return;
    ParticleSystem* pSystem = ParticleCreateAtVec2(pAsset, position);
    // With Shift held the new particle system becomes the one sPreview2D moves in a circle. A
    // former one stops where it is, as only one id is kept.
    if (pSystem != nullptr && XIsKeyDown(VK_SHIFT))
    {
        gEditorControls.idCirclingParticle = ParticleGetId(pSystem);
        gEditorControls.circlingCentre = position;
        gEditorControls.circlingAngle = 0.0f;
    }
}

static void sPreviewInput(const InputData* pInput)
{
    FlanimInstance* pFlanim = FlanimTryToGet(gEditorControls.idPreviewFlanim);
    if (pInput->mType == INPUT_WHEEL)
    {
        // A product of 0.1 gives a factor of 1.1. The factor goes onto the matrix's existing
        // diagonal, so repeated wheel turns compound.
        float factor = (float)pInput->mWheelDelta * EDITOR_CONTROLS_WHEEL + 1.0f;
        gEditorControls.previewScale *= factor;
        if (pFlanim != nullptr)
        {
            pFlanim->mMatrix.m11 *= factor;
            pFlanim->mMatrix.m22 *= factor;
        }
    }
    else if (pInput->mType == INPUT_CHAR && pInput->mKey == ' ')
        EditorPreviewClear();
    else if (pInput->mType == INPUT_CHAR && pInput->mKey == 'f')
    {
        ParticleSystem* pSystem = nullptr;
        while (IterateNext(ParticleGetDataArray(), &pSystem))
            ParticleFadeOut(pSystem, EDITOR_CONTROLS_FADE_STEPS);
    }
    else if (pInput->mType == INPUT_CHAR && pFlanim != nullptr)
        sFlanimKey(pFlanim, pInput->mKey);
    else if (pInput->mType == INPUT_LBUTTON_DOWN)
        sPreviewClick(pInput->mPos);
}

void EditorControlsInputHandle(const InputData* pInput)
{
    // The fly mode polls its input in EditorControlsUpdate and needs no events. A new mode needs a
    // case in both switches, or the assertion fires.
    switch (gEditorControlsMode)
    {
    case EDITOR_CONTROLS_FLY:
    case EDITOR_CONTROLS_RAISED:
        break;
    case EDITOR_CONTROLS_ORBIT:
        sOrbitInput(pInput);
        break;
    case EDITOR_CONTROLS_PREVIEW_2D:
        sPreviewInput(pInput);
        break;
    default:
        XASSERTFAIL("unknown editor controls mode");
    }
}

// Where the first action's images reach over all its frames, as drawn at the origin with the
// locator pinned there; false when it shows none. Layers without an image (the locator, markers)
// draw nothing and do not count.
static bool sFlanimActionBounds(const FlanimInstance* pFlanim, RectF* pOut)
{
    const Flanim* pDef = FlanimGetDef(pFlanim->mAsset);
    // Start frame 12 with 5 frames covers 12 to 16; without a frame count only frame 0 is
    // measured.
    int first = pFlanim->mFrameCount > 0 ? pFlanim->mStartFrame : 0;
    int last = first + std::max(pFlanim->mFrameCount, 1) - 1;
    bool found = false;
    for (int frame = first; frame <= last; frame++)
    {
        // Stays zero when there is no locator layer, and the subtraction below then changes
        // nothing.
        DefFlanimTransform locator = {};
        if (pFlanim->mLocatorLayer >= 0)
            FlanimGetTransformAtFrame(pDef, pFlanim->mLocatorLayer, frame, &locator);
        for (int layer = 0; layer < pDef->mLayerCount; layer++)
        {
            DefFlanimTransform transform;
            if (!FlanimGetTransformAtFrame(pDef, layer, frame, &transform) || transform.mImage == nullptr)
                continue;
            for (const DefFlanimVertex& vertex : transform.mVertex)
            {
                // Measuring from the locator's first vertex cancels its movement in each frame.
                // The first point starts the rectangle, so the origin is not included by accident.
                Vec2 point = vertex.mPoint - locator.mVertex[0].mPoint;
                *pOut = found ? RectInflate(*pOut, point) : RectFromCorners(point, point);
                found = true;
            }
        }
    }
    // Demanding a real width and height protects the divisions in sFrameFlanim. On false the
    // rectangle may be unset or flat and must not be used.
    return found && RectWidth(*pOut) > 0.0f && RectHeight(*pOut) > 0.0f;
}

// The space left below the overlay's second text line, with a margin on all sides. In a small
// window its width or height can be zero or negative, so callers must test for that.
RectF EditorPreviewFrame()
{
    XAsset* pFont = AssetPtrFromPath(kEditorViewerFont, ASSET_TYPE_FONT);
    float textBottom = EDITOR_OVERLAY_SECOND_LINE_Y + (float)FontGetHeight(pFont);
    RectF picture = {0.0f, 0.0f, (float)gAppInterface->mWidth, (float)gAppInterface->mHeight};
    return RectF{picture.x0 + EDITOR_PREVIEW_MARGIN, textBottom + EDITOR_PREVIEW_MARGIN,
                 picture.x1 - EDITOR_PREVIEW_MARGIN, picture.y1 - EDITOR_PREVIEW_MARGIN};
}

// The first flanim is centred in the frame below the text, made smaller when it would not fit.
static void sFrameFlanim(FlanimInstance* pFlanim)
{
    RectF bounds;
    RectF frame = EditorPreviewFrame();
    if (!sFlanimActionBounds(pFlanim, &bounds) || RectWidth(frame) <= 0.0f || RectHeight(frame) <= 0.0f)
        return;
    // The 1 in the list means small images are never enlarged. A frame of 400 by 300 and bounds of
    // 800 by 300 give min(1, 0.5, 1) = 0.5.
    float scale = std::min({1.0f, RectWidth(frame) / RectWidth(bounds), RectHeight(frame) / RectHeight(bounds)});
    FlanimSetScale(pFlanim, scale, scale);
    // The bounds are relative to the flanim's position and unscaled, so their centre must be
    // scaled before it is subtracted. With frame centre (400, 300), bounds centre (100, 50) and
    // scale 0.5 the position is (350, 275).
    FlanimSetPosition(pFlanim, RectCenter(frame) - RectCenter(bounds) * scale);
    gEditorControls.previewScale = scale;
}

void EditorPreviewStart()
{
    XAsset* pAsset = gEditorControls.pAsset;
    if (pAsset == nullptr)
        return;
    if (pAsset->assetType == ASSET_TYPE_PARTICLE)
        ParticleCreateAtVec2(pAsset, Vec2{200.0f, 200.0f});
    else if (pAsset->assetType == ASSET_TYPE_FLANIM)
    {
        // Framing comes after creation because the bounds are measured over the action that
        // creation starts. When nothing can be measured, the flanim stays at (100, 100).
        if (FlanimInstance* pFlanim = EditorPreviewCreateFlanim(100.0f, 100.0f))
            sFrameFlanim(pFlanim);
    }
}

// Destroys every flanim and particle system in the data arrays, not just those the preview
// remembers. The stored ids are left alone, and their users test the lookup for null.
void EditorPreviewClear()
{
    FlanimInstance* pFlanim = nullptr;
    while (IterateNext(FlanimGetDataArray(), &pFlanim))
        FlanimDestroy(pFlanim);
    ParticleSystem* pSystem = nullptr;
    while (IterateNext(ParticleGetDataArray(), &pSystem))
        ParticleDestroy(pSystem);
}

// Uses the asset in the state, which callers have checked to be a flanim. Returns null when
// creation fails, and the previous preview id is then kept.
FlanimInstance* EditorPreviewCreateFlanim(float x, float y)
{
    FlanimInstance* pFlanim = FlanimCreate(gEditorControls.pAsset);
    if (pFlanim == nullptr)
        return nullptr;
    FlanimSetPosition(pFlanim, Vec2{x, y});
    FlanimSetLocator(pFlanim, "world locator");
    gEditorControls.idPreviewFlanim = FlanimGetId(pFlanim);
    sPlayActionAt(pFlanim, 0);
    sSetEyelidGroup(pFlanim, 1);
    gEditorControls.eyelidsShown = false;
    return pFlanim;
}

// Gives "b.flanim" for "a/b.flanim", and the whole path when it has no slash. The result points
// into the asset's own path string, so it must not outlive that.
static const char* sFileNameOf(const XAsset* pAsset)
{
    const char* path = pAsset->assetPath.CStr();
    const char* slash = strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

void EditorControlsDrawOverlay()
{
    if (gEditorControlsMode != EDITOR_CONTROLS_PREVIEW_2D)
        return;
    XAsset* pFont = AssetPtrFromPath(kEditorViewerFont, ASSET_TYPE_FONT);
    const ColorRgbaI white = {255, 255, 255, 255};
    if (gEditorControls.pAsset != nullptr && gEditorControls.pAsset->assetType == ASSET_TYPE_PARTICLE)
        DrawString(sFileNameOf(gEditorControls.pAsset), 10.0f, 3.0f, pFont, white, TA_TOP_LEFT);
    if (ParticleSystem* pCircling = ParticleTryToGet(gEditorControls.idCirclingParticle))
    {
        Vec2 at = ParticleGetPosition(pCircling);
        SpriteDrawRectOutline(RectF{at.x - 3.0f, at.y - 3.0f, at.x + 3.0f, at.y + 3.0f}, ColorRgbaI{0, 255, 0, 255});
    }
    FlanimInstance* pFlanim = FlanimTryToGet(gEditorControls.idPreviewFlanim);
    if (pFlanim == nullptr)
        return;
    const Flanim* pDef = FlanimGetDef(pFlanim->mAsset);
    int playing = sPlayingAction(pFlanim);
    char line[256];
    // The number shown counts from 1; when no action matches, the name is empty and the number is
    // 0. snprintf cuts a long name off at the buffer's end.
    snprintf(line, sizeof(line), "%s -- action %s (%d of %d)", sFileNameOf(pFlanim->mAsset),
             playing >= 0 ? pDef->mActions[playing].mActionName : "", playing + 1, pDef->mActionCount);
    DrawString(line, 10.0f, 3.0f, pFont, white, TA_TOP_LEFT);
    FlanimFrameTime frameTime;
    FlanimGetFrameTime(pFlanim, &frameTime);
    // The rate follows mStep, so '+' and '-' change it: 25 frames with a step of 0.005 show 24 *
    // 0.005 * 100 = 12.0.
    snprintf(line, sizeof(line), "Frame %d %0.3f FPS %0.1f", frameTime.mFrameIndexBefore, (double)frameTime.mFraction,
             (double)((float)(pFlanim->mFrameCount - 1) * pFlanim->mStep * 100.0f));
    DrawString(line, 10.0f, EDITOR_OVERLAY_SECOND_LINE_Y, pFont, white, TA_TOP_LEFT);
}
