// The push button: a record its screen fills in, updated from the input queue once per step and
// drawn as a nine-slice frame with a label and an icon; and nine-slice drawing for every frame.
#pragma once

#include "core/XString.h"
#include "math/Mat3.h"
#include "math/Rect.h"
#include "math/Vector.h"
#include "render/Color.h"

struct UIButton;
struct XAsset;

typedef void (*UIButtonOnClick)(void* pUserData, UIButton* pButton);

// What the button shows now, laid out apart from the drawing.
struct UIButtonLook
{
    XAsset* mFrameImage;        // drawn as a nine-slice into mFrameRect; null: no frame
    SpriteColor mFrameColor;
    RectF mFrameRect;
    XAsset* mLabelFont;         // the label is wrapped into mLabelRect, centred; null: no label
    RectF mLabelRect;
    ColorRgbaI mLabelColor;
    XAsset* mIcon;              // top left at mIconPos; null: no icon
    Vec2 mIconPos;
};

// Zeroed but for the empty label and mScale 1. The hit rectangle is [x, x + w) × [y, y + h).
struct UIButton
{
    void Update();                          // once per step, from the unhandled input
    void Draw();
    void DrawMatrix(const Mat3& parent);
    void Click();                           // also hides the rest of this frame's input
    // Its screen appears now. Input made before the player could see it does nothing: a press
    // already under way, and presses that reach the program in the next frame, which may have
    // been made before this frame was shown.
    void Reveal();
    UIButtonLook GetLook() const;

    XString mLabel;
    Vec2 mPos = {};
    Vec2 mDims = {};
    Vec2 mPressedOffset = {};               // moves everything while the button looks pressed
    Vec2 mLabelOffset = {};                 // from mPos
    Vec2 mPressedContentOffset = {};        // moves label and icon further while pressed
    float mScale = 1.0f;                    // the owner's; the button does not read it
    Vec2 mIconOffset = {};                  // from mPos
    XAsset* mImageNormal = nullptr;         // also stands in for a missing state image
    XAsset* mImageHover = nullptr;
    XAsset* mImagePressed = nullptr;        // null: the hover image with the highlight
    XAsset* mImageDisabled = nullptr;
    XAsset* mLabelFont = nullptr;
    XAsset* mClickSound = nullptr;
    XAsset* mIcon = nullptr;
    ColorRgbaI mLabelColor = {};
    ColorRgbaI mLabelColorHover = {};       // used when its alpha is not 0
    ColorRgbaI mLabelColorDisabled = {};    // used when its alpha is not 0
    bool mHidden = false;                   // not drawn, no input
    bool mDisabled = false;                 // drawn disabled, no input
    bool mInputOff = false;                 // drawn, no input
    bool mShowPressed = false;              // drawn pressed and not hovered, no input
    bool mClickOnPress = false;             // click on the left button's down, not its release
    bool mPressed = false;                  // a left press began inside and has not ended
    bool mHover = false;
    bool mPressBlocked = false;             // the left press began outside: no hover until released
    bool mClicked = false;                  // during the latest update
    void* mUserData = nullptr;
    UIButtonOnClick mOnClick = nullptr;
    int mHoverAdditive = 0;                 // 0..255: alpha of the hover highlight
    int mFreshFrom = 0;                     // the first input frame whose presses count
};

// Updates the buttons in order, each with its input turned off or on. Off, a button is drawn in its
// state, neither hovered nor pressed: its screen lies under a dialog or a dimming that alone takes
// input.
void UIButtonsUpdate(UIButton* const* ppButtons, int count, bool inputOff);

// One cell of a nine-slice: a pixel rectangle of the image and where it goes.
struct NineSliceCell
{
    RectF mDest;
    RectF mSource;
};

constexpr int NINE_SLICE_CELL_COUNT = 9;

// Corners keep their pixel size, edges and centre stretch; the cells with a positive size, row by
// row into pOut (room for NINE_SLICE_CELL_COUNT). Returns their number.
int NineSliceGetCells(Vec2 imageSize, RectF dest, NineSliceCell* pOut);
void DrawNineSlice(XAsset* pImage, float x, float y, float w, float h, SpriteColor color);
void DrawNineSliceMatrix(XAsset* pImage, const Mat3& parent, float x, float y, float w, float h, SpriteColor color);
