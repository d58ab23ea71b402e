/*
 * Drives a text box with key, character and mouse events and checks its text, caret and selection.
 * Frame queues the events, updates the box once and empties the queue, so events given together
 * act in order within one update. Caret and anchor are byte offsets into UTF-8 text, and equal
 * values mean no selection; the tests set them directly and read them back. The drawing test at
 * the end adds a renderer on top of the same fixture and counts the glyph quads.
 */
#include "app/UITextBox.h"

#include "app/AppInterface.h"
#include "app/Input.h"
#include "render/Renderer.h"
#include "render/Sprite.h"
#include "support/AssertCapture.h"
#include "support/DebugOutputCapture.h"
#include "support/TestGraphics.h"
#include "support/TextFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

constexpr int KEY_BACKSPACE = 8;
constexpr int KEY_END = 35;
constexpr int KEY_HOME = 36;
constexpr int KEY_LEFT = 37;
constexpr int KEY_RIGHT = 39;
constexpr int KEY_DELETE = 46;
constexpr int KEY_A = 65;
constexpr int SHIFT = INPUT_MOD_SHIFT;
constexpr int CTRL = INPUT_MOD_CTRL;

// The box covers [50, 250) × [100, 130); its text starts at x 58, glyphs 8 wide.
class UITextBoxTest : public TextFixture
{
protected:
    void SetUp() override
    {
        TextFixture::SetUp();
        InputInitForApp();
        mpBox = new UITextBox();
        mpBox->mFont = MakeFont("test");
        mpBox->mPosition = Vec2{50.0f, 100.0f};
        mpBox->mBoxSize = Vec2{200.0f, 30.0f};
        mpBox->mTextOffset = Vec2{8.0f, 5.0f};
        // Typing needs a limit above zero: the default of 0 refuses characters.
        mpBox->mMaxLength = 10;
        mpBox->mHasFocus = true;
    }
    void TearDown() override
    {
        delete mpBox;
        InputDisposeForApp();
        TextFixture::TearDown();
    }

    // One frame: the events queued, the box updated, the queue emptied.
    void Frame(std::vector<InputData> events)
    {
        for (const InputData& event : events)
            InputPost(&event);
        mpBox->Update();
        InputClear();
    }

    static InputData Key(int key, int modifiers = 0) { return InputData{INPUT_KEY_DOWN, key, modifiers, 0, {}, false}; }
    // The code is a whole character and not a byte: 0xE9 becomes the two bytes C3 A9 in the text.
    static InputData Char(int code, int modifiers = 0) { return InputData{INPUT_CHAR, code, modifiers, 0, {}, false}; }
    static InputData Mouse(int type, float x, float y) { return InputData{type, 0, 0, 0, {x, y}, false}; }

    void SetText(const char* text, int caret, int anchor)
    {
        mpBox->mText = text;
        mpBox->mCursorIndex = caret;
        mpBox->mSelectionAnchor = anchor;
    }

    std::string Text() const { return mpBox->mText.CStr(); }

    UITextBox* mpBox = nullptr;   // its text is engine memory, freed before the check
};

TEST_F(UITextBoxTest, StartsEmptyWithTheDefaultColours)
{
    UITextBox box;
    EXPECT_TRUE(box.mText.IsEmpty());
    EXPECT_EQ(box.mCursorIndex, 0);
    EXPECT_EQ(box.mMaxLength, 0);
    EXPECT_EQ(box.mTextColor.a, 255);
    EXPECT_EQ(box.mTextColor.r, 0);
    EXPECT_EQ(box.mSelectedTextColor.r, 0);
    EXPECT_EQ(box.mSelectionColor.r, 255);
    EXPECT_FALSE(box.mHasFocus);
}

TEST_F(UITextBoxTest, BackspaceAndDeleteTakeWholeCharacters)
{
    SetText("abc", 3, 3);
    Frame({Key(KEY_BACKSPACE)});
    EXPECT_EQ(Text(), "ab");
    EXPECT_EQ(mpBox->mCursorIndex, 2);
    Frame({Key(KEY_END), Key(KEY_DELETE)});
    EXPECT_EQ(Text(), "ab") << "Delete at the end does nothing";

    // The é takes bytes 1 and 2, so backspace from 3 removes both and lands on 1. The hex escape
    // ends at the l; a letter from a to f in that place would be read as part of it.
    SetText("h\xC3\xA9llo", 3, 3);
    Frame({Key(KEY_BACKSPACE)});
    EXPECT_EQ(Text(), "hllo");
    EXPECT_EQ(mpBox->mCursorIndex, 1);
    SetText("h\xC3\xA9llo", 1, 1);
    Frame({Key(KEY_DELETE)});
    EXPECT_EQ(Text(), "hllo");
}

TEST_F(UITextBoxTest, LeftFromTheEndVisitsEachCharacterBoundary)
{
    SetText("h\xC3\xA9llo", 6, 6);
    std::vector<int> visited;
    for (int i = 0; i < 6; i++)
    {
        Frame({Key(KEY_LEFT)});
        visited.push_back(mpBox->mCursorIndex);
    }
    // Six bytes but five characters: 2, the middle of the two-byte one, is skipped, and at 0 the
    // caret stays.
    EXPECT_EQ(visited, (std::vector<int>{5, 4, 3, 1, 0, 0}));
    std::vector<int> back;
    for (int i = 0; i < 6; i++)
    {
        Frame({Key(KEY_RIGHT)});
        back.push_back(mpBox->mCursorIndex);
    }
    EXPECT_EQ(back, (std::vector<int>{1, 3, 4, 5, 6, 6}));
}

TEST_F(UITextBoxTest, ShiftExtendsAndAPlainMoveCollapsesTheSelection)
{
    SetText("abcdef", 3, 3);
    Frame({Key(KEY_HOME, SHIFT)});
    EXPECT_EQ(mpBox->mCursorIndex, 0);
    EXPECT_EQ(mpBox->mSelectionAnchor, 3);
    Frame({Key(KEY_LEFT)});
    EXPECT_EQ(mpBox->mCursorIndex, 0);
    EXPECT_EQ(mpBox->mSelectionAnchor, 0);

    Frame({Key(KEY_RIGHT, SHIFT), Key(KEY_RIGHT, SHIFT)});
    EXPECT_EQ(mpBox->mCursorIndex, 2);
    EXPECT_EQ(mpBox->mSelectionAnchor, 0);
    // The selection is 0 to 2; a plain Right stops at 2 instead of moving on to 3.
    Frame({Key(KEY_RIGHT)});
    EXPECT_EQ(mpBox->mCursorIndex, 2) << "collapses to the larger end";
    EXPECT_EQ(mpBox->mSelectionAnchor, 2);
    Frame({Key(KEY_END, SHIFT), Key(KEY_DELETE)});
    EXPECT_EQ(Text(), "ab");
}

TEST_F(UITextBoxTest, CtrlASelectsAllButCtrlShiftADoesNothing)
{
    SetText("abc", 1, 1);
    // A nonzero value shows whether the key resets the counter. HandleKey is called directly
    // because a frame's update would move the counter on.
    mpBox->mBlinkCounter = 40;
    mpBox->HandleKey(KEY_A, CTRL | SHIFT);
    EXPECT_EQ(mpBox->mSelectionAnchor, 1);
    mpBox->HandleKey(KEY_A, CTRL);
    EXPECT_EQ(mpBox->mSelectionAnchor, 0);
    EXPECT_EQ(mpBox->mCursorIndex, 3);
    EXPECT_EQ(mpBox->mBlinkCounter, 40) << "select-all keeps the blink";
    Frame({Char('x')});
    EXPECT_EQ(Text(), "x") << "typing replaces the selection";
}

TEST_F(UITextBoxTest, TypingKeepsToTheLimitAndTheFont)
{
    mpBox->mMaxLength = 3;
    Frame({Char('a'), Char('B', SHIFT), Char(0xE9), Char('d')});
    // The limit counts characters and the caret counts bytes: a, B and the two-byte é make 3 and
    // 4, and the d is refused.
    EXPECT_EQ(Text(), "aB\xC3\xA9");
    EXPECT_EQ(mpBox->mCursorIndex, 4);
    mpBox->mBlinkCounter = 70;
    Frame({Char('e')});
    EXPECT_EQ(Text(), "aB\xC3\xA9");
    EXPECT_EQ(mpBox->mBlinkCounter, 0) << "a refused character still restarts the blink";

    // Characters the font lacks, backspace as a character and Ctrl-typed ones are dropped.
    SetText("", 0, 0);
    Frame({Char(0xDF), Char(8), Char('q', CTRL), Char('w')});
    EXPECT_EQ(Text(), "w");

    // With a selection the selection goes even when the character is refused.
    SetText("abc", 0, 3);
    Frame({Char(0xDF)});
    EXPECT_EQ(Text(), "");
    mpBox->mMaxLength = 0;
    Frame({Char('a')});
    EXPECT_EQ(Text(), "");
}

TEST_F(UITextBoxTest, KeysNeedFocusAndNoDrag)
{
    SetText("abc", 3, 3);
    mpBox->mHasFocus = false;
    Frame({Key(KEY_BACKSPACE), Char('x')});
    EXPECT_EQ(Text(), "abc");
    mpBox->mHasFocus = true;
    mpBox->mHidden = true;
    Frame({Key(KEY_BACKSPACE)});
    EXPECT_EQ(Text(), "abc");
}

TEST_F(UITextBoxTest, APressInsidePutsTheCaretBeforeTheCharacterUnderIt)
{
    SetText("abcd", 0, 0);
    // 'c' covers [74, 82): a press anywhere on it lands before it.
    DebugOutputCapture output;
    // Frame sets no held button, so the update that takes the press also finds the button up and
    // drops the drag; the caret stays where the press put it.
    Frame({Mouse(INPUT_LBUTTON_DOWN, 74.0f, 110.0f)});
    EXPECT_EQ(mpBox->mCursorIndex, 2);
    EXPECT_EQ(mpBox->mSelectionAnchor, 2);
    EXPECT_FALSE(mpBox->mIsDownSelecting) << "the button is not held: the drag is dropped";
    EXPECT_NE(output.Text().find("dropped mouse up"), std::string::npos);
    // 80 is in the right half of the glyph and still gives 2: the position is not rounded to the
    // nearer edge.
    Frame({Mouse(INPUT_LBUTTON_DOWN, 80.0f, 110.0f)});
    EXPECT_EQ(mpBox->mCursorIndex, 2);
    Frame({Mouse(INPUT_LBUTTON_DOWN, 200.0f, 110.0f)});
    EXPECT_EQ(mpBox->mCursorIndex, 4) << "past the text: its end";

    // An x of 60 would put the caret at 0, so staying at 4 shows that the y of 140 was rejected.
    Frame({Mouse(INPUT_LBUTTON_DOWN, 60.0f, 140.0f)});
    EXPECT_EQ(mpBox->mCursorIndex, 4) << "a press outside the box starts nothing";
}

TEST_F(UITextBoxTest, ADragMovesTheCaretAndAReleaseEndsIt)
{
    SetText("abcd", 0, 0);
    // Called directly, since a press sent through Frame would lose its drag at once. 60 falls on
    // the first glyph and 77 on the third, so the selection runs from 0 to 2.
    mpBox->StartSelecting(60.0f, 110.0f);
    mpBox->UpdateDragging(77.0f, 110.0f);
    EXPECT_EQ(mpBox->mCursorIndex, 2);
    EXPECT_EQ(mpBox->mSelectionAnchor, 0);
    Frame({Char('x'), Mouse(INPUT_LBUTTON_UP, 500.0f, 500.0f)});
    EXPECT_EQ(Text(), "abcd") << "no typing while dragging";
    EXPECT_FALSE(mpBox->mIsDownSelecting) << "a release anywhere ends it";
    mpBox->mIsDownSelecting = false;
    EXPECT_XASSERT(mpBox->UpdateDragging(70.0f, 110.0f), "mIsDownSelecting");
}

TEST_F(UITextBoxTest, TheCaretBlinksFiftyFramesOnAndFiftyOff)
{
    SetText("ab", 2, 2);
    Frame({Key(KEY_LEFT)});
    EXPECT_EQ(mpBox->mBlinkCounter, 0);
    // The key leaves the counter at 0, so 49 empty frames stay in the first half of the period and
    // the fiftieth crosses into the second.
    for (int i = 0; i < 49; i++)
        Frame({});
    EXPECT_LT(mpBox->mBlinkCounter % UI_TEXT_BOX_BLINK_PERIOD, UI_TEXT_BOX_BLINK_PERIOD / 2);
    Frame({});
    EXPECT_GE(mpBox->mBlinkCounter % UI_TEXT_BOX_BLINK_PERIOD, UI_TEXT_BOX_BLINK_PERIOD / 2);
}

TEST_F(UITextBoxTest, CharacterPositionsFollowTheFont)
{
    SetText("A\xC3\xA9V", 0, 0);
    EXPECT_EQ(mpBox->GetCharacterX(0), 58.0f);
    EXPECT_EQ(mpBox->GetCharacterX(1), 66.0f);
    // Index 3 is the V: the character before it takes two bytes but one glyph of 8, so 58 + 2 * 8
    // = 74.
    EXPECT_EQ(mpBox->GetCharacterX(3), 74.0f);
    EXPECT_EQ(mpBox->Utf8StringRightOneIndex(1), 3);
    EXPECT_EQ(mpBox->Utf8StringLeftOneIndex(3), 1);
    // Both helpers need a character on the side they move to, so callers must check for the ends
    // first.
    EXPECT_XASSERT(mpBox->Utf8StringLeftOneIndex(0), "index > 0");
    EXPECT_XASSERT(mpBox->Utf8StringRightOneIndex(4), "index < mText.Length()");
}

// The box's own fills go to the sprite batch: drawing happens inside a span of a started renderer.
class UITextBoxDrawTest : public UITextBoxTest
{
protected:
    void SetUp() override
    {
        UITextBoxTest::SetUp();
        // Set before the renderer starts and cleared after it is disposed, so the pointer is valid
        // for the renderer's whole life.
        gGraphicsInterface = &mGraphics;
        AppUseDefaultInterface();
        RendererInitForApp();
    }
    void TearDown() override
    {
        RendererDisposeForApp();
        AppSetInterface(nullptr);
        gGraphicsInterface = nullptr;
        UITextBoxTest::TearDown();
    }
    void Draw()
    {
        SpriteDrawBegin();
        mpBox->Draw();
        SpriteDrawEnd();
    }
    TestGraphics mGraphics;
};

TEST_F(UITextBoxDrawTest, DrawShowsTheTextAndTheSelectedPartAgain)
{
    SetText("abcd", 3, 1);
    Draw();
    // The whole text, then "bc" in the selected colour.
    ASSERT_EQ(QuadsOf(Page("test", 0)).size(), 6u);
    // Quads 0 to 3 are the whole text and 4 starts the selected part: the b, at 58 + 8 = 66.
    EXPECT_EQ(QuadsOf(Page("test", 0))[4].mPoints[0].x, 66.0f);
    // Quads pile up over draws, so without this the list would not be empty after the hidden draw.
    mQuads.clear();
    mpBox->mHidden = true;
    Draw();
    EXPECT_TRUE(mQuads.empty());
}

}  // namespace
