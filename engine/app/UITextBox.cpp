/*
 * Turns each frame's unhandled input into caret moves, selection changes and edits of a UTF-8
 * string, then paints the result. Update sends a mouse press to StartSelecting, typed characters
 * to InsertChar and key presses to HandleKey, which picks a handler from a table; a drag is
 * followed after the events. They share mText, mCursorIndex and mSelectionAnchor, and both indices
 * are byte offsets that must stay on character boundaries within the text. Draw turns these
 * offsets into x positions through GetCharacterX, the same measure CharIndexAtX uses for the
 * mouse.
 */
#include "UITextBox.h"

#include "Input.h"
#include "UIButton.h"

#include "core/XAssert.h"
#include "core/XCursor.h"
#include "core/XLog.h"
#include "core/XUtf8.h"
#include "data/AssetUtil.h"
#include "data/FontSchema.h"
#include "math/Rect.h"
#include "render/Alignment.h"
#include "render/Font.h"
#include "render/Sprite.h"

#include <algorithm>
#include <cstdlib>

constexpr int TEXT_BOX_CARET_WIDTH = 2;
constexpr float TEXT_BOX_BAR_TOP = 4.0f;        // below the text's top
constexpr int TEXT_BOX_BAR_SHORTER = 3;         // than the font's ascent

// Virtual keys the box answers.
constexpr int TEXT_BOX_KEY_BACKSPACE = 8;
constexpr int TEXT_BOX_KEY_END = 35;
constexpr int TEXT_BOX_KEY_HOME = 36;
constexpr int TEXT_BOX_KEY_LEFT = 37;
constexpr int TEXT_BOX_KEY_RIGHT = 39;
constexpr int TEXT_BOX_KEY_DELETE = 46;
constexpr int TEXT_BOX_KEY_A = 65;

UITextBox::UITextBox()
    : mCursorIndex(0), mBlinkCounter(0), mSelectionAnchor(0), mPosition{}, mBoxSize{}, mTextOffset{},
      mBackground(nullptr), mFont(nullptr), mTextColor{0, 0, 0, 255}, mSelectedTextColor{0, 0, 0, 255},
      mSelectionColor{255, 255, 255, 255}, mMaxLength(0), mHidden(false), mHasFocus(false), mIsDownSelecting(false)
{
}

// ---- Characters ----

float UITextBox::GetCharacterX(int charIndex)
{
    XASSERT(!Xutf8_is_invalid_lead_char(mText.CStr() + charIndex));
    return mPosition.x + mTextOffset.x + FontGetStringWidthN(mFont, mText.CStr(), charIndex);
}

int UITextBox::CharIndexAtX(float x)
{
    int length = mText.Length();
    for (int index = 0; index < length;)
    {
        int next = Utf8StringRightOneIndex(index);
        if (GetCharacterX(next) - 1.0f > x)
            return index;
        index = next;
    }
    return length;
}

int UITextBox::Utf8StringRightOneIndex(int index)
{
    XASSERT(index >= 0 && index < mText.Length());
    return (int)(Xutf8_next_tolerant(mText.CStr() + index) - mText.CStr());
}

int UITextBox::Utf8StringLeftOneIndex(int index)
{
    XASSERT(index > 0 && index <= mText.Length());
    const char* text = mText.CStr();
    // Steps back over continuation bytes (10xxxxxx) to the lead byte. For C3 A9, index 2 goes to
    // 1, which holds A9, and then to 0. The test against 0 ends the walk even if no lead byte is
    // found.
    index--;
    while (index > 0 && ((unsigned char)text[index] & 0xC0) == 0x80)
        index--;
    return index;
}

// ---- Editing ----

void UITextBox::ReplaceBytes(int start, int count, const char* insert, int insertLength)
{
    // The result is built in a separate string because the tail is still read from mText. Neither
    // index is adjusted here, so callers must move the caret themselves.
    XString text(mText.CStr(), start);
    text.AppendLength(insert, insertLength);
    text.Append(mText.CStr() + start + count);
    mText = text;
}

void UITextBox::MoveCaret(int index, bool keepAnchor)
{
    mCursorIndex = index;
    if (!keepAnchor)
        mSelectionAnchor = index;
}

void UITextBox::DeleteSelection()
{
    if (!HasSelection())
        return;
    // Either end may be the lower one, as the caret can lie on both sides of the anchor. Both then
    // collapse onto the start, since the old higher offset may now be past the end of the text.
    int start = std::min(mCursorIndex, mSelectionAnchor);
    ReplaceBytes(start, std::abs(mCursorIndex - mSelectionAnchor), "", 0);
    MoveCaret(start, false);
}

void UITextBox::DeleteCharAt(int index)
{
    if (index < 0 || index >= mText.Length())
        return;
    ReplaceBytes(index, Utf8StringRightOneIndex(index) - index, "", 0);
}

void UITextBox::InsertChar(int code)
{
    // HandleKey does the erasing for this key, so its character code must not reach the selection
    // or the text.
    if (code == TEXT_BOX_KEY_BACKSPACE)
        return;
    // The selection goes first, so the length check below counts only the text that remains. The
    // limit is in characters, not bytes: "né" counts as 2 although it takes 3 bytes.
    DeleteSelection();
    mBlinkCounter = 0;
    if (mMaxLength <= 0 || Xutf8_count_chars(mText.CStr()) >= mMaxLength || code <= 0 ||
        !FontHasCharacter(mFont, code))
        return;
    // Four bytes hold the longest UTF-8 sequence. No terminator is needed because the length is
    // passed along.
    char bytes[4];
    int length = (int)(Xutf8_append(bytes, code) - bytes);
    ReplaceBytes(mCursorIndex, 0, bytes, length);
    MoveCaret(mCursorIndex + length, false);
}

void UITextBox::SelectAll()
{
    mSelectionAnchor = 0;
    mCursorIndex = mText.Length();
}

// ---- Keys ----

static void sTextBoxDelete(UITextBox& box, bool)
{
    if (box.mSelectionAnchor != box.mCursorIndex)
        box.DeleteSelection();
    else
        box.DeleteCharAt(box.mCursorIndex);
}

static void sTextBoxBackspace(UITextBox& box, bool)
{
    if (box.mSelectionAnchor != box.mCursorIndex)
    {
        box.DeleteSelection();
        return;
    }
    if (box.mCursorIndex == 0)
        return;
    // Moves the caret in front of the character first, so the forward delete then removes the one
    // that was behind it.
    box.mCursorIndex = box.mSelectionAnchor = box.Utf8StringLeftOneIndex(box.mCursorIndex);
    box.DeleteCharAt(box.mCursorIndex);
}

static void sTextBoxCaretTo(UITextBox& box, int index, bool shift)
{
    box.mCursorIndex = index;
    if (!shift)
        box.mSelectionAnchor = index;
}

static void sTextBoxHome(UITextBox& box, bool shift)
{
    sTextBoxCaretTo(box, 0, shift);
}

static void sTextBoxEnd(UITextBox& box, bool shift)
{
    sTextBoxCaretTo(box, box.mText.Length(), shift);
}

static void sTextBoxLeft(UITextBox& box, bool shift)
{
    // Without Shift, a selection collapses to its left end instead of moving a character. With the
    // caret at 5 and the anchor at 2, Left gives 2 and Right gives 5.
    if (!shift && box.mSelectionAnchor != box.mCursorIndex)
        sTextBoxCaretTo(box, std::min(box.mCursorIndex, box.mSelectionAnchor), false);
    else if (box.mCursorIndex > 0)
        sTextBoxCaretTo(box, box.Utf8StringLeftOneIndex(box.mCursorIndex), shift);
}

static void sTextBoxRight(UITextBox& box, bool shift)
{
    if (!shift && box.mSelectionAnchor != box.mCursorIndex)
        sTextBoxCaretTo(box, std::max(box.mCursorIndex, box.mSelectionAnchor), false);
    else if (box.mCursorIndex < box.mText.Length())
        sTextBoxCaretTo(box, box.Utf8StringRightOneIndex(box.mCursorIndex), shift);
}

static const struct
{
    int mKey;
    void (*mHandle)(UITextBox& box, bool shift);
} kTextBoxKeys[] = {
    {TEXT_BOX_KEY_DELETE, sTextBoxDelete}, {TEXT_BOX_KEY_BACKSPACE, sTextBoxBackspace},
    {TEXT_BOX_KEY_HOME, sTextBoxHome},     {TEXT_BOX_KEY_END, sTextBoxEnd},
    {TEXT_BOX_KEY_LEFT, sTextBoxLeft},     {TEXT_BOX_KEY_RIGHT, sTextBoxRight},
};

void UITextBox::HandleKey(int key, int modifiers)
{
    if (key == TEXT_BOX_KEY_A && modifiers == INPUT_MOD_CTRL)
    {
        SelectAll();
        return;
    }
    for (const auto& entry : kTextBoxKeys)
    {
        if (entry.mKey == key)
        {
            // Shift counts only when it is the sole modifier; with Ctrl and Shift together the
            // caret moves and the anchor follows it.
            entry.mHandle(*this, modifiers == INPUT_MOD_SHIFT);
            mBlinkCounter = 0;
            return;
        }
    }
}

// ---- Mouse ----

void UITextBox::StartSelecting(float x, float)
{
    mIsDownSelecting = true;
    MoveCaret(CharIndexAtX(x), false);
    mBlinkCounter = 0;
}

// Moves only the caret, so the anchor stays where StartSelecting put it. The blink restarts only
// when the index changes, which lets the caret blink while the mouse rests.
void UITextBox::UpdateDragging(float x, float)
{
    XASSERT(mIsDownSelecting);
    int index = CharIndexAtX(x);
    if (index == mCursorIndex)
        return;
    mCursorIndex = index;
    mBlinkCounter = 0;
}

void UITextBox::StopSelecting()
{
    mIsDownSelecting = false;
}

bool UITextBox::IsInside(Vec2 point) const
{
    return point.x >= mPosition.x && point.x < mPosition.x + mBoxSize.x && point.y >= mPosition.y &&
           point.y < mPosition.y + mBoxSize.y;
}

// ---- Frame ----

void UITextBox::Update()
{
    if (mHidden)
        return;
    mBlinkCounter++;
    InputIterator iter = nullptr;
    while (InputGetNextUnhandled(&iter))
    {
        const InputData& event = iter->mValue;
        // Worked out anew for each event, so a press earlier in the same frame already blocks the
        // typing that follows it, until the button is released.
        bool typing = mHasFocus && !mIsDownSelecting;
        if (event.mType == INPUT_LBUTTON_DOWN && IsInside(event.mPos))
            StartSelecting(event.mPos.x, event.mPos.y);
        else if (event.mType == INPUT_LBUTTON_UP)
            StopSelecting();
        else if (event.mType == INPUT_CHAR && typing && (event.mModifiers == 0 || event.mModifiers == INPUT_MOD_SHIFT))
            InsertChar(event.mKey);
        else if (event.mType == INPUT_KEY_DOWN && typing)
            HandleKey(event.mKey, event.mModifiers);
    }
    if (!mIsDownSelecting)
        return;
    Vec2 mouse;
    // The release event may never arrive here, so the button's real state ends the drag as well.
    if (!InputIsMouseButtonDown(0))
    {
        mIsDownSelecting = false;
        XDebugPrintf("dropped mouse up");
    }
    else if (XGetMousePosition(&mouse))
    {
        UpdateDragging(mouse.x, mouse.y);
    }
}

void UITextBox::Draw()
{
    if (mHidden)
        return;
    if (mBackground != nullptr)
        DrawNineSlice(mBackground, mPosition.x, mPosition.y, mBoxSize.x, mBoxSize.y, gSpriteColorDefault);
    Vec2 p = {mPosition.x + mTextOffset.x, mPosition.y + mTextOffset.y};
    DrawString(mText, p.x, p.y, mFont, mTextColor, TA_TOP_LEFT);
    float barTop = p.y + TEXT_BOX_BAR_TOP;
    float barBottom = barTop + (float)(FontGetDef(mFont)->fontAscent - TEXT_BOX_BAR_SHORTER);
    int caretWidth = TEXT_BOX_CARET_WIDTH;
    if (HasSelection())
    {
        caretWidth = 1;
        int start = std::min(mCursorIndex, mSelectionAnchor);
        int count = std::abs(mCursorIndex - mSelectionAnchor);
        // When the caret is at the left end, the fill starts one pixel later to leave its column
        // free: a caret at x = 100 puts the fill at 101.
        float left = GetCharacterX(start) + (mCursorIndex == start ? (float)caretWidth : 0.0f);
        SpriteFillRect(RectF{left, barTop, GetCharacterX(start + count), barBottom}, mSelectionColor);
        // Draws the selected part a second time over the fill, in its own colour.
        DrawString(XString(mText.CStr() + start, count), GetCharacterX(start), p.y, mFont, mSelectedTextColor,
                   TA_TOP_LEFT);
    }
    // With a period of 100, counts 0 to 49 show the caret, so resetting the counter to 0 makes it
    // visible at once.
    if (mHasFocus && mBlinkCounter % UI_TEXT_BOX_BLINK_PERIOD < UI_TEXT_BOX_BLINK_PERIOD / 2)
    {
        float x = GetCharacterX(mCursorIndex);
        SpriteFillRect(RectF{x, barTop, x + (float)caretWidth, barBottom}, mTextColor);
    }
}
