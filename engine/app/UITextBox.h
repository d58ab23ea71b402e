// A single-line text entry field drawn with the sprite batch: a nine-slice background, the text
// in one font, a blinking caret and a selection made with the mouse or Shift and the arrows. The
// text is UTF-8, edited in place by whole characters and limited to a number of characters the
// font can draw. The owner places it, gives it focus, updates it once per frame, draws it during
// the sprite pass and reads mText.
#pragma once

#include "core/XString.h"
#include "math/Vector.h"
#include "render/Color.h"

struct XAsset;

constexpr int UI_TEXT_BOX_BLINK_PERIOD = 100;   // frames; the caret shows for the first half

struct UITextBox
{
    UITextBox();
    UITextBox(const UITextBox&) = delete;
    UITextBox& operator=(const UITextBox&) = delete;

    void Update();
    void Draw();
    float GetCharacterX(int charIndex);          // screen x of the boundary at that byte
    int CharIndexAtX(float x);                   // the character under x; clicks land before it
    int Utf8StringRightOneIndex(int index);
    int Utf8StringLeftOneIndex(int index);
    void StartSelecting(float x, float y);
    void UpdateDragging(float x, float y);
    void StopSelecting();
    void DeleteSelection();
    void DeleteCharAt(int index);
    void InsertChar(int code);
    void SelectAll();
    void HandleKey(int key, int modifiers);

    XString mText;
    int mCursorIndex;                            // byte index at a character boundary
    int mBlinkCounter;                           // frames since the last edit or caret move
    int mSelectionAnchor;                        // the selection's other end; none when equal to the caret
    Vec2 mPosition;
    Vec2 mBoxSize;
    Vec2 mTextOffset;                            // where the text starts inside the box
    XAsset* mBackground;                         // nine-slice image, or null
    XAsset* mFont;
    ColorRgbaI mTextColor;                       // also the caret's
    ColorRgbaI mSelectedTextColor;
    ColorRgbaI mSelectionColor;
    int mMaxLength;                              // characters; 0: typing adds nothing
    bool mHidden;
    bool mHasFocus;
    bool mIsDownSelecting;

private:
    bool HasSelection() const { return mSelectionAnchor != mCursorIndex; }
    void MoveCaret(int index, bool keepAnchor);
    void ReplaceBytes(int start, int count, const char* insert, int insertLength);
    bool IsInside(Vec2 point) const;
};
