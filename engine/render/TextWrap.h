// Wrapped, styled text in a rectangle. Tags in braces ("{coin}", "{right}") name entries of the
// caller's style table and switch font, colour, scale, vertical offset or horizontal alignment for
// the rest of the text, or place a small image inline. Lines break at spaces and at "\r"; a word
// wider than the line is cut between characters; each line is aligned on its own and the block
// can be centred or bottom-aligned in the rectangle. The same layout measures without drawing.
#pragma once

#include "math/Mat3.h"
#include "math/Rect.h"
#include "render/Color.h"

struct XAsset;

constexpr int FANCY_STYLE_MAX_ENTRIES = 100;   // entries looked at before the terminator must come

// One entry of a style table; a table ends with an entry whose name is null. The first entry is
// the text's default style, and its name is also a tag that switches back to it.
struct FancyStyle
{
    const char* mName;          // the tag, matched ignoring case
    XAsset** mFont;             // the user's font handle variable, or null: keep the font
    XAsset** mImage;            // the user's texture handle variable: an inline image, not a text style
    int mYOffset;               // of text in this style's font, and of the image
    int mTextAlignment;         // 0 keeps; the vertical part counts only in the default entry
    ColorRgbaI mColor;          // used when its alpha is not 0; the image's multiplied colour
    float mScale;               // 0 keeps; the image's scale (0 meaning 1)
};

constexpr int WRAPPER_LINE_WORDS = 64;        // word widths a line keeps from its measuring pass

// A word of the current line (bytes mStart..mEnd) and its width as the measuring pass found it.
struct WrapperWord
{
    int mStart;
    int mEnd;
    float mWidth;
};

// The layout state of one text.
struct WrapperData
{
    const char* mTextData;
    int mTextLength;
    int mCurrentTextPtr;        // byte index of the next unread character
    float mCursorX;             // pen x from the line's start
    float mLineWidth;
    bool mDraw;                 // false while measuring a line
    float mOriginX;             // screen x where the line starts, after its alignment
    float mLineY;               // top of the current line
    float mScale;
    XAsset* mFont;
    int mYOffset;
    ColorRgbaI mColor;
    int mTextAlignment;
    const FancyStyle* mStyles;
    Mat3 mParent;
    WrapperWord mWords[WRAPPER_LINE_WORDS];   // measured on the current line, in order
    int mWordCount;
    int mWordsDrawn;                          // words the drawing pass has taken from mWords
};

// Asserts that the default entry has a font and an alignment and no image.
void DrawParentedStringFancy(const char* text, const Mat3& parent, RectF rect, const FancyStyle* pStyles);
void DrawStringFancy(const char* text, RectF rect, const FancyStyle* pStyles);
// The height of the text laid out at that width; nothing is drawn.
float MeasureFancyHeight(const char* text, float width, const FancyStyle* pStyles);

// One-style forms: the table {"NORMAL", font, no image, 0, alignment, colour, scale}.
void DrawStringWrapped(const char* text, RectF rect, XAsset* pFont, ColorRgbaI color, int alignment);
void DrawStringWrappedScaled(const char* text, RectF rect, XAsset* pFont, ColorRgbaI color, int alignment,
                             float scale);
void DrawParentedStringWrapped(const char* text, const Mat3& parent, RectF rect, XAsset* pFont, ColorRgbaI color,
                               int alignment, float scale);
float MeasureStringWrappedHeight(const char* text, float width, XAsset* pFont, float scale);

// The layout itself: returns the top of the line after the last one laid out.
float WrapperLayout(const char* text, const Mat3& parent, RectF rect, const FancyStyle* pStyles, bool draw);
// The style entry of a tag name (length bytes); the terminator when none matches.
const FancyStyle* WrapperLookupEscapeTag(const FancyStyle* pStyles, const char* name, int length);
