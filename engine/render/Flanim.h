// Flanim 2-D animation.
#pragma once

#include "core/DataArray.h"
#include "data/FlanimSchema.h"
#include "math/Mat4.h"
#include "math/Vector.h"
#include "render/Color.h"

#include <cstdint>

struct FlanimFrameTime;
struct XAsset;

// Owner modes of an instance: who updates and draws it.
constexpr int32_t FLANIM_OWNER_CREATOR = 0;
constexpr int32_t FLANIM_OWNER_BOARD = 1;          // drawn in the Board's sorted list by mSortKey
constexpr int32_t FLANIM_OWNER_ATTACHMENT = 3;

// Play modes of an action.
constexpr int FLANIM_PLAY_LOOP = 0;
constexpr int FLANIM_PLAY_ONCE = 1;                // then finishes
constexpr int FLANIM_PLAY_CLAMP = 2;               // holds its last frame

struct FlanimLayerState
{
    DefFlanimTransform mSnapshot;   // the pose when the last blend started
    XAsset* mImageOverride;     // null: the frame's own image
    int32_t mDrawGroup;         // 0 by default
    ColorRgbaI mTint;
    uint32_t mAttachmentHead;
};

// One playing instance of a flanim asset (the asset's definition is the schema's Flanim).
struct FlanimInstance
{
    XAsset* mAsset;
    float mTime;                // 0 at the action's first frame, 1 at its last
    float mPrevTime;            // mTime before the last update
    int32_t mStartFrame;        // first frame of the current action
    int32_t mFrameCount;        // frames in it; 0 until an action is played
    float mStep;                // time added per update: the play rate (negative plays backwards)
    int32_t mPlayMode;          // FLANIM_PLAY_*
    int32_t mLoopCount;         // wraps done; 1 once a play-once action reached its end
    Mat4 mMatrix;
    SpriteColor mSpriteColor;
    FlanimLayerState* mpLayerStates;
    int32_t mNumAllocatedLayers;
    int32_t mBlendFrames;       // length of the current pose blend, in updates
    int32_t mBlendFramesLeft;
    int32_t mLocatorLayer;      // layer whose first corner is pinned to the origin; -1 none
    bool mDone;                 // finished; destroyed at the end of the simulation step
    int32_t mSortKey;
    XAsset* mpMaterial;         // for the layer quads; null: the sprite material
    int32_t mOwnerMode;
    bool mHoldSnapshot;         // while set, every layer shows its snapshot
    bool mNoInterpolation;      // frames shown without in-between poses
};

constexpr int FLANIM_POOL_SIZE = 1024;

void FlanimInitForGame();
void FlanimDisposeForGame();
DataArray<FlanimInstance>* FlanimGetDataArray();
void FlanimRemoveFinished();
// A definition without frames plays the failure flanim; null when the pool is full or neither
// has frames.
FlanimInstance* FlanimCreate(XAsset* pFlanim);
void FlanimDestroy(FlanimInstance* pFlanim);
FlanimInstance* FlanimTryToGet(DataId id);              // null for 0 and stale ids
DataId FlanimGetId(const FlanimInstance* pFlanim);
// The asset type's attach: instances of a reloaded flanim get layer states and an action range
// that fit its new layers and frames.
void FlanimAssetAttach(const char* assetPath, void* pDefinition);
bool FlanimIterateNextActive(FlanimInstance** ppCursor);   // null starts; skips finished instances

void FlanimUpdate(FlanimInstance* pFlanim);
void FlanimPlayAction(FlanimInstance* pFlanim, const char* action, int mode, float speed);
void FlanimPlayActionBlend(FlanimInstance* pFlanim, const char* action, int mode, float speed, int blendFrames);
bool FlanimIsPlayingAction(const FlanimInstance* pFlanim, const char* action);
bool FlanimHasAction(const FlanimInstance* pFlanim, const char* action);
// The whole animation's frames (and false) for an unknown action.
bool FlanimFindActionFrames(const FlanimInstance* pFlanim, const char* action, int* pStartFrame, int* pFrameCount);
float FlanimGetActionFPS(const FlanimInstance* pFlanim, const char* action);
// In 10 ms steps at speed 1; 0 for an unknown action.
float FlanimGetActionDurationTicks(const FlanimInstance* pFlanim, const char* action);
bool FlanimEventTriggered(const FlanimInstance* pFlanim, const char* event);   // in the last step
bool FlanimTimeCrossed(const FlanimInstance* pFlanim, float time);             // in the last step

void FlanimGetFrameTime(const FlanimInstance* pFlanim, FlanimFrameTime* pOut);

int FlanimGetLayerIndex(const FlanimInstance* pFlanim, const char* layer);     // -1 when none
int FlanimGetLayerIndexByPrefix(const FlanimInstance* pFlanim, const char* prefix);   // case-sensitive; -1 when none
// The layer's quad as drawn now, blended toward its snapshot while a blend runs; zeroed (no
// image) for a layer the instance or its definition does not have.
void FlanimGetLayerTransform(const FlanimInstance* pFlanim, int layer, DefFlanimTransform* pOut);
// The quad at the current action's first frame, without blending.
void FlanimGetLayerTransformAtActionStart(const FlanimInstance* pFlanim, int layer, DefFlanimTransform* pOut);
// Draws the layer with this image instead of its frame's (a frame without an image stays
// hidden); the layer's state, or null, with a debug line, when there is no such layer.
FlanimLayerState* FlanimSetLayerImage(FlanimInstance* pFlanim, const char* layer, XAsset* pImage);
void FlanimSetLayerGroup(FlanimInstance* pFlanim, const char* prefix, int group);
void FlanimSetLocator(FlanimInstance* pFlanim, const char* prefix);
void FlanimSetPosition(FlanimInstance* pFlanim, Vec2 position);
void FlanimSetScale(FlanimInstance* pFlanim, float sx, float sy);

// The layers of one draw group in definition order, each followed by its attachments; parent
// places the instance's matrix. A locator layer's first corner is pinned to the instance's origin.
void FlanimDrawGroup(FlanimInstance* pFlanim, int group, const Mat4& parent);
void FlanimDraw(FlanimInstance* pFlanim);           // group 0 under the identity
// One layer's quad through world: tinted, overridden, in the instance's material.
void FlanimDrawLayer(FlanimInstance* pFlanim, int layer, const Mat4& world);
