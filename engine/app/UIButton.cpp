/*
 * Turns queued mouse events into button state and that state into drawing. Update walks the
 * unhandled events to find presses and clicks, then corrects the result against the live mouse.
 * GetLook derives images, colours and positions from the state without changing it, and DrawMatrix
 * draws them, the frame as a nine-slice. A click marks the whole queue handled, so buttons updated
 * afterwards cannot react to the same events. Reveal relies on the input frame counter to ignore
 * presses made too early.
 */
#include "UIButton.h"

#include "Input.h"

#include "core/XCursor.h"
#include "core/XLog.h"
#include "render/Alignment.h"
#include "render/Sprite.h"
#include "render/TextWrap.h"
#include "render/Texture.h"
#include "sound/Sound.h"

#include <cmath>

constexpr float NINE_SLICE_CORNER_FRACTION = 0.33333f;

// The far edges are excluded, so two buttons that touch never both contain a point on their shared
// edge.
static bool sContains(const UIButton* pButton, Vec2 p)
{
    return p.x >= pButton->mPos.x && p.x < pButton->mPos.x + pButton->mDims.x && p.y >= pButton->mPos.y &&
           p.y < pButton->mPos.y + pButton->mDims.y;
}

static bool sTakesInput(const UIButton* pButton)
{
    return !pButton->mHidden && !pButton->mDisabled && !pButton->mShowPressed && !pButton->mInputOff;
}

// A press outside, or one too early to count, blocks the button until release, so dragging onto it
// and letting go does not click.
static void sLeftDown(UIButton* pButton, bool inside)
{
    if (!inside)
    {
        pButton->mPressBlocked = true;
        pButton->mPressed = false;
        return;
    }
    if (pButton->mClickOnPress)
        pButton->Click();
    else
        pButton->mPressBlocked = false;
    pButton->mPressed = true;
}

static void sLeftUp(UIButton* pButton, bool inside)
{
    // Dragging off and back before release still clicks, because mPressed survives the trip. The
    // flags are cleared after Click, so the callback still sees the button pressed.
    if (inside && !pButton->mClickOnPress && !pButton->mPressBlocked && pButton->mPressed)
        pButton->Click();
    pButton->mPressBlocked = false;
    pButton->mPressed = false;
}

static void sHandleEvent(UIButton* pButton, const InputData& event)
{
    if (event.mType == INPUT_LBUTTON_DOWN)
        sLeftDown(pButton, sContains(pButton, event.mPos) && InputGetFrame() >= pButton->mFreshFrom);
    else if (event.mType == INPUT_LBUTTON_UP)
        sLeftUp(pButton, sContains(pButton, event.mPos));
}

void UIButton::Update()
{
    mClicked = false;
    if (!sTakesInput(this))
    {
        // Dropping the press here keeps a button that is later enabled again from finishing an old
        // one.
        mPressed = false;
        mHover = false;
        mPressBlocked = false;
        return;
    }
    // A click marks every event handled, which ends the walk.
    InputIterator iter = nullptr;
    while (InputGetNextUnhandled(&iter))
        sHandleEvent(this, iter->mValue);

    Vec2 mouse;
    // Computed before the block is lifted below, so after an unseen release hover returns only
    // with the next update.
    mHover = XGetMousePosition(&mouse) && !mPressBlocked && sContains(this, mouse);
    // A release the queue never saw, say outside the window.
    if (!InputIsMouseButtonDown(0))
    {
        if (mPressed)
            XDebugPrintf("dropped mouse up");
        // Losing activation also lands here, since InputIsMouseButtonDown is false while the
        // application is inactive.
        mPressed = false;
        mPressBlocked = false;
    }
}

void UIButtonsUpdate(UIButton* const* ppButtons, int count, bool inputOff)
{
    // Order is priority: where buttons overlap, the earliest one to click takes the event.
    for (int i = 0; i < count; i++)
    {
        ppButtons[i]->mInputOff = inputOff;
        ppButtons[i]->Update();
    }
}

void UIButton::Reveal()
{
    // Revealed in frame 10, the button ignores presses of frames 10 and 11 and accepts them from
    // frame 12.
    mFreshFrom = InputGetFrame() + 2;
    mPressed = false;
    mPressBlocked = InputIsMouseButtonDown(0);
}

// Checks no state, so a direct call clicks even a disabled button. The callback must leave the
// button alive, because the caller writes to it afterwards. Events the callback adds to the queue
// are marked handled too.
void UIButton::Click()
{
    mClicked = true;
    if (mClickSound != nullptr)
        SoundPlay(mClickSound);
    if (mOnClick != nullptr)
        mOnClick(mUserData, this);
    InputMarkAllHandled();
}

struct UIButtonFrameChoice
{
    XAsset* mImage;
    bool mHighlight;   // the additive hover highlight, else the plain colour
};

// Pressed outranks disabled, so a disabled button with mShowPressed set still looks pressed.
static UIButtonFrameChoice sFrameChoice(const UIButton* pButton, bool pressedLook, bool hoverLook)
{
    if (pressedLook && pButton->mImagePressed != nullptr)
        return UIButtonFrameChoice{pButton->mImagePressed, false};
    if (pressedLook)
        return UIButtonFrameChoice{pButton->mImageHover, true};
    if (pButton->mDisabled)
        return UIButtonFrameChoice{pButton->mImageDisabled, false};
    if (hoverLook)
        return UIButtonFrameChoice{pButton->mImageHover, true};
    return UIButtonFrameChoice{pButton->mImageNormal, false};
}

static ColorRgbaI sLabelColor(const UIButton* pButton, bool hoverLook)
{
    if (pButton->mDisabled && pButton->mLabelColorDisabled.a != 0)
        return pButton->mLabelColorDisabled;
    if (hoverLook && pButton->mLabelColorHover.a != 0)
        return pButton->mLabelColorHover;
    return pButton->mLabelColor;
}

UIButtonLook UIButton::GetLook() const
{
    UIButtonLook look = {};
    if (mHidden)
        return look;
    // A held button looks raised while the mouse is off it, though the press goes on.
    bool pressedLook = mShowPressed || (mPressed && mHover);
    bool hoverLook = !mShowPressed && mHover;
    Vec2 imagePos = pressedLook ? mPos + mPressedOffset : mPos;
    // With mPos (100, 50), mPressedOffset (1, 1) and mPressedContentOffset (0, 2), a pressed frame
    // sits at (101, 51) and its content starts from (101, 53).
    Vec2 contentPos = pressedLook ? mPos + mPressedOffset + mPressedContentOffset : mPos;

    UIButtonFrameChoice frame = sFrameChoice(this, pressedLook, hoverLook);
    look.mFrameImage = frame.mImage != nullptr ? frame.mImage : mImageNormal;
    look.mFrameColor = frame.mHighlight ? SpriteColorSetAdditive(0, 0, 0, mHoverAdditive) : gSpriteColorDefault;
    look.mFrameRect = RectSetXYWH(imagePos.x, imagePos.y, mDims.x, mDims.y);
    Vec2 labelPos = contentPos + mLabelOffset;
    look.mLabelFont = mLabel.IsEmpty() ? nullptr : mLabelFont;
    look.mLabelRect = RectSetXYWH(labelPos.x, labelPos.y, mDims.x, mDims.y);
    look.mLabelColor = sLabelColor(this, hoverLook);
    look.mIcon = mIcon;
    look.mIconPos = contentPos + mIconOffset;
    return look;
}

void UIButton::Draw()
{
    DrawMatrix(MAT3_IDENTITY);
}

void UIButton::DrawMatrix(const Mat3& parent)
{
    UIButtonLook look = GetLook();
    if (look.mFrameImage != nullptr)
    {
        const RectF& r = look.mFrameRect;
        DrawNineSliceMatrix(look.mFrameImage, parent, r.x0, r.y0, RectWidth(r), RectHeight(r), look.mFrameColor);
    }
    if (look.mLabelFont != nullptr)
        DrawParentedStringWrapped(mLabel, parent, look.mLabelRect, look.mLabelFont, look.mLabelColor, TA_CENTER, 1.0f);
    if (look.mIcon != nullptr)
        SpriteDrawParented(look.mIcon, parent, look.mIconPos.x, look.mIconPos.y, gSpriteColorDefault);
}

// Edges of the three columns (or rows) along one axis, destination and source.
struct NineSliceEdges
{
    float mDest[4];
    float mSource[4];
};

// Corners take a third of the image. A size below halvesBelow corners is cut between the two
// corners, the far one taking an odd pixel, so no middle is left; a size below two corners
// shrinks the near corner.
static NineSliceEdges sNineSliceAxis(float start, float size, float imageSize, float halvesBelow)
{
    // The fraction lies just under a third, so a 96-pixel image gives 31.99968, hence 31-pixel
    // corners and a 34-pixel middle.
    float corner = floorf(imageSize * NINE_SLICE_CORNER_FRACTION);
    float low = corner;
    float high = corner;
    if (size < halvesBelow * corner)
    {
        low = floorf(size * 0.5f);
        high = size - low;
    }
    else if (size < 2.0f * corner)
    {
        low = size - corner;
    }
    // Near and far source widths equal their destination widths, so small sizes crop the corners
    // instead of squeezing them.
    return NineSliceEdges{{start, start + low, start + size - high, start + size},
                          {0.0f, low, imageSize - high, imageSize}};
}

int NineSliceGetCells(Vec2 imageSize, RectF dest, NineSliceCell* pOut)
{
    // With 10-pixel corners, a width of 15 gives columns of 5 and 10, while a height of 15 gives
    // rows of 7 and 8.
    NineSliceEdges cols = sNineSliceAxis(dest.x0, RectWidth(dest), imageSize.x, 1.0f);
    NineSliceEdges rows = sNineSliceAxis(dest.y0, RectHeight(dest), imageSize.y, 2.0f);
    int count = 0;
    for (int r = 0; r < 3; r++)
    {
        for (int c = 0; c < 3; c++)
        {
            RectF cellDest = RectSet(cols.mDest[c], rows.mDest[r], cols.mDest[c + 1], rows.mDest[r + 1]);
            // Collapsed cells are left out: a destination of exactly two corners each way yields
            // four cells, an empty one none.
            if (RectWidth(cellDest) <= 0.0f || RectHeight(cellDest) <= 0.0f)
                continue;
            RectF cellSource = RectSet(cols.mSource[c], rows.mSource[r], cols.mSource[c + 1], rows.mSource[r + 1]);
            pOut[count++] = NineSliceCell{cellDest, cellSource};
        }
    }
    return count;
}

void DrawNineSlice(XAsset* pImage, float x, float y, float w, float h, SpriteColor color)
{
    DrawNineSliceMatrix(pImage, MAT3_IDENTITY, x, y, w, h, color);
}

void DrawNineSliceMatrix(XAsset* pImage, const Mat3& parent, float x, float y, float w, float h, SpriteColor color)
{
    NineSliceCell cells[NINE_SLICE_CELL_COUNT];
    int count = NineSliceGetCells(TextureGetSize(pImage), RectSetXYWH(x, y, w, h), cells);
    for (int i = 0; i < count; i++)
        SpriteDrawSubRectMatrix(pImage, parent, cells[i].mDest, cells[i].mSource, color);
}
