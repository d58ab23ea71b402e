#include "XmlReader.h"

#include "core/XAscii.h"
#include "core/XLog.h"
#include "core/XMemory.h"
#include "core/XNumberText.h"
#include "core/XPlatform.h"
#include "core/XString.h"

#include <cstdio>
#include <cstring>

// ---- Characters ----

enum XmlCharClass : uint8_t
{
    XML_CHAR_BLANK = 0x1,          // skipped between tokens
    XML_CHAR_NAME_END = 0x2,       // ends a name; line breaks do not
    XML_CHAR_UNQUOTED_END = 0x4    // ends an unquoted attribute value
};

struct XmlCharClasses
{
    uint8_t mClass[256];
};

// Marks every character of the literal, a leading NUL included.
template <int size>
static constexpr void sXmlMark(XmlCharClasses& classes, const char (&chars)[size], uint8_t charClass)
{
    for (int i = 0; i < size - 1; i++)
        classes.mClass[(unsigned char)chars[i]] |= charClass;
}

static constexpr XmlCharClasses sXmlMakeCharClasses()
{
    XmlCharClasses classes = {};
    sXmlMark(classes, "\t\n\r ", XML_CHAR_BLANK);
    sXmlMark(classes, "\0\t \"<=>", XML_CHAR_NAME_END);
    sXmlMark(classes, "\0\t >", XML_CHAR_UNQUOTED_END);
    return classes;
}

static constexpr XmlCharClasses sXmlCharClasses = sXmlMakeCharClasses();

static bool sXmlIs(char c, XmlCharClass charClass)
{
    return (sXmlCharClasses.mClass[(unsigned char)c] & charClass) != 0;
}

static const char* sXmlSkipBlanks(const char* p)
{
    while (sXmlIs(*p, XML_CHAR_BLANK))
        p++;
    return p;
}

static bool sXmlIsBlankRun(const char* start, const char* end)
{
    return sXmlSkipBlanks(start) >= end;
}

struct XmlEntity
{
    const char* mText;
    int mLength;
    char mChar;
};

static const XmlEntity sXmlEntities[] = {
    {"&amp;", 5, '&'},
    {"&lt;", 4, '<'},
    {"&gt;", 4, '>'},
    {"&quot;", 6, '"'},
};

// The entity at p, in any letter case, or null. The text is terminated, so the comparison stops
// there at the latest; end, when given, bounds a token that is not.
static const XmlEntity* sXmlEntityAt(const char* p, const char* end)
{
    // The letter after the '&' tells the four apart.
    char first = XAsciiToLower(p[1]);
    for (const XmlEntity& entity : sXmlEntities)
    {
        if (first == entity.mText[1] && (end == nullptr || end - p >= entity.mLength) &&
            XAsciiStartsWithNoCase(p, entity.mText))
            return &entity;
    }
    return nullptr;
}

// "&#<decimal>;" of an ASCII character, the form the writer gives blanks the reader would drop:
// its length, with the character in *pChar, or 0. Other characters stand as they are in the text.
static int sXmlCharReferenceAt(const char* p, const char* end, char* pChar)
{
    int value = 0;
    const char* q = p + 2;
    if (end - p < 4 || p[1] != '#')
        return 0;
    for (; q < end && *q >= '0' && *q <= '9' && q - p < 5; q++)
        value = value * 10 + (*q - '0');
    if (q == p + 2 || q >= end || *q != ';' || value <= 0 || value > 127)
        return 0;
    *pChar = (char)value;
    return (int)(q + 1 - p);
}

// Tokens this long decode on the stack; longer ones into one heap buffer.
constexpr int XML_DECODE_STACK_SIZE = 256;

// Writes the token with its entities decoded to out, which holds the token's length; returns the
// decoded length. Decoding only shortens, so the buffer is sized once, before the first byte.
static int sXmlDecodeInto(const XmlReadToken& token, char* out)
{
    const char* p = token.mpStart;
    const char* end = p + token.mLength;
    char* write = out;
    while (p < end)
    {
        const XmlEntity* pEntity = *p == '&' ? sXmlEntityAt(p, end) : nullptr;
        int referenceLength = *p == '&' && pEntity == nullptr ? sXmlCharReferenceAt(p, end, write) : 0;
        if (pEntity != nullptr)
        {
            *write++ = pEntity->mChar;
            p += pEntity->mLength;
        }
        else if (referenceLength > 0)
        {
            write++;
            p += referenceLength;
        }
        else
            *write++ = *p++;
    }
    return (int)(write - out);
}

static void sXmlDecode(const XmlReadToken& token, XString* pOut)
{
    if (memchr(token.mpStart, '&', (size_t)token.mLength) == nullptr)
    {
        *pOut = XString(token.mpStart, token.mLength);
        return;
    }
    char stackBuffer[XML_DECODE_STACK_SIZE];
    char* buffer = token.mLength <= XML_DECODE_STACK_SIZE ? stackBuffer : (char*)XMalloc(token.mLength);
    *pOut = XString(buffer, sXmlDecodeInto(token, buffer));
    if (buffer != stackBuffer)
        XFree(buffer);
}

static bool sXmlTokenEquals(const XmlReadToken& token, const char* name)
{
    for (int i = 0; i < token.mLength; i++)
    {
        if (name[i] == 0 || XAsciiToLower(token.mpStart[i]) != XAsciiToLower(name[i]))
            return false;
    }
    return name[token.mLength] == 0;
}

static bool sXmlTokensEqual(const XmlReadToken& a, const XmlReadToken& b)
{
    if (a.mLength != b.mLength)
        return false;
    for (int i = 0; i < a.mLength; i++)
    {
        if (XAsciiToLower(a.mpStart[i]) != XAsciiToLower(b.mpStart[i]))
            return false;
    }
    return true;
}

// ---- Tokens ----

static bool sXmlFail(XmlReader* pXmlReader, const char* why)
{
    pXmlReader->mpError = why;
    pXmlReader->mFailed = true;
    return false;
}

static void sXmlSetToken(XmlReader* pXmlReader, int kind, const char* start, const char* end)
{
    pXmlReader->mTokenKind = kind;
    pXmlReader->mToken.mpStart = start;
    pXmlReader->mToken.mLength = (int)(end - start);
}

// A name may hold an entity, kept as written; any other '&' is an error.
static bool sXmlReadName(XmlReader* pXmlReader, int kind)
{
    const char* start = pXmlReader->mpCursor;
    const char* p = start;
    while (!sXmlIs(*p, XML_CHAR_NAME_END))
    {
        if (*p != '&')
        {
            p++;
            continue;
        }
        const XmlEntity* pEntity = sXmlEntityAt(p, nullptr);
        if (pEntity == nullptr)
            return sXmlFail(pXmlReader, "an '&' in a name begins no entity");
        p += pEntity->mLength;
    }
    if (p == start)
        return sXmlFail(pXmlReader, "a name is missing");
    sXmlSetToken(pXmlReader, kind, start, p);
    pXmlReader->mpCursor = p;
    return true;
}

static bool sXmlReadMarkup(XmlReader* pXmlReader);

// Markup the subset leaves out, each refused with its name where it stands. Longer starts come
// first, and "<!" and "<?" end the search, as one of them begins every such markup. A document type
// is never taken in part: its entities could expand without end or name a file.
struct XmlMarkupNotRead
{
    const char* mStart;
    const char* mWhy;
};

static const XmlMarkupNotRead sXmlMarkupNotRead[] = {
    {"<!DOCTYPE", "a <!DOCTYPE is not read, nor any entity it declares"},
    {"<![CDATA[", "a CDATA section is not read"},
    {"<!--", "a comment is not read"},
    {"<!", "a markup declaration (<!...>) is not read"},
    {"<?", "a processing instruction (<?...?>) is not read"},
};

// p: a '<' followed by '?' or '!'. "<?xml" is the declaration as a whole name only: "<?xml-stylesheet"
// is an instruction.
static bool sXmlRefuseMarkup(XmlReader* pXmlReader, const char* p)
{
    if (XAsciiStartsWithNoCase(p, "<?xml") && (sXmlIs(p[5], XML_CHAR_BLANK) || p[5] == '?'))
        return sXmlFail(pXmlReader, "an <?xml declaration is not read");
    const XmlMarkupNotRead* pMarkup = sXmlMarkupNotRead;
    while (!XAsciiStartsWithNoCase(p, pMarkup->mStart))
        pMarkup++;
    return sXmlFail(pXmlReader, pMarkup->mWhy);
}

// Whitespace-only content is dropped; other text keeps its blanks.
static bool sXmlReadText(XmlReader* pXmlReader, const char* start)
{
    const char* end = (const char*)memchr(start, '<', (size_t)(pXmlReader->mpEnd - start));
    if (end == nullptr)
        end = pXmlReader->mpEnd;
    pXmlReader->mpCursor = end;
    if (sXmlIsBlankRun(start, end))
        return sXmlReadMarkup(pXmlReader);
    sXmlSetToken(pXmlReader, XML_READ_TEXT, start, end);
    return true;
}

static bool sXmlReadCloseTag(XmlReader* pXmlReader)
{
    if (!sXmlReadName(pXmlReader, XML_READ_CLOSE_TAG))
        return false;
    if (pXmlReader->mDepth == 0)
        return sXmlFail(pXmlReader, "a close tag with no element open");
    if (!sXmlTokensEqual(pXmlReader->mToken, pXmlReader->mElementStack[pXmlReader->mDepth - 1]))
        return sXmlFail(pXmlReader, "a close tag does not match the open element");
    pXmlReader->mpCursor = sXmlSkipBlanks(pXmlReader->mpCursor);
    if (*pXmlReader->mpCursor != '>')
        return sXmlFail(pXmlReader, "a '>' is missing");
    pXmlReader->mpCursor++;
    return true;
}

// Text between the child elements of an element becomes a text token, which callers skip.
static bool sXmlReadMarkup(XmlReader* pXmlReader)
{
    const char* p = pXmlReader->mpCursor;
    if (*p == 0)
    {
        if (pXmlReader->mDepth > 0)
            return sXmlFail(pXmlReader, "the text ends inside an element");
        sXmlSetToken(pXmlReader, XML_READ_END, p, p);
        return true;
    }
    if (*p != '<')
    {
        if (pXmlReader->mDepth == 0)
            return sXmlFail(pXmlReader, "text outside the root element");
        return sXmlReadText(pXmlReader, p);
    }
    pXmlReader->mpMarkup = p;
    if (p[1] == '/')
    {
        pXmlReader->mpCursor = p + 2;
        return sXmlReadCloseTag(pXmlReader);
    }
    if (p[1] == '?' || p[1] == '!')
    {
        pXmlReader->mpCursor = p;
        return sXmlRefuseMarkup(pXmlReader, p);
    }
    pXmlReader->mpCursor = sXmlSkipBlanks(p + 1);
    return sXmlReadName(pXmlReader, XML_READ_OPEN_TAG);
}

static bool sXmlReadTagContent(XmlReader* pXmlReader)
{
    const char* p = pXmlReader->mpCursor;
    if (*p == '>')
        return sXmlReadText(pXmlReader, p + 1);
    if (*p == 0)
        return sXmlFail(pXmlReader, "the text ends inside a tag");
    return sXmlReadName(pXmlReader, XML_READ_ATTRIBUTE);
}

static bool sXmlAfterOpenTag(XmlReader* pXmlReader)
{
    // The limit keeps every reader of nested elements within its stack.
    static_assert(XML_READ_MAX_DEPTH == 256, "the message names the limit");
    if (pXmlReader->mDepth == XML_READ_MAX_DEPTH)
        return sXmlFail(pXmlReader, "elements nested deeper than 256 levels");
    pXmlReader->mElementStack[pXmlReader->mDepth++] = pXmlReader->mToken;
    return sXmlReadTagContent(pXmlReader);
}

static bool sXmlAfterCloseTag(XmlReader* pXmlReader)
{
    pXmlReader->mDepth--;
    return sXmlReadMarkup(pXmlReader);
}

// What follows each kind of token; END reads nothing more.
typedef bool (*XmlReadStep)(XmlReader* pXmlReader);
static const XmlReadStep sXmlNextStep[] = {
    sXmlReadMarkup,       // XML_READ_START
    sXmlAfterOpenTag,     // XML_READ_OPEN_TAG
    sXmlReadTagContent,   // XML_READ_ATTRIBUTE: its value was consumed, else the '=' fails as a name
    sXmlReadMarkup,       // XML_READ_TEXT
    sXmlAfterCloseTag,    // XML_READ_CLOSE_TAG
    nullptr,              // XML_READ_END
};

bool XmlReadNext(XmlReader* pXmlReader)
{
    if (pXmlReader->mFailed || pXmlReader->mTokenKind == XML_READ_END)
        return false;
    pXmlReader->mpCursor = sXmlSkipBlanks(pXmlReader->mpCursor);
    return sXmlNextStep[pXmlReader->mTokenKind](pXmlReader);
}

// ---- Opening ----

void XmlReaderInit(XmlReader* pXmlReader)
{
    memset(pXmlReader, 0, sizeof(*pXmlReader));
}

void XmlReaderDispose(XmlReader* pXmlReader)
{
    XFree(pXmlReader->mpOwnedText);
    XmlReaderInit(pXmlReader);
}

// end: the text's first NUL.
static bool sXmlStart(XmlReader* pXmlReader, const char* text, const char* end)
{
    // Editors on Windows like to put a UTF-8 byte-order mark in front.
    if (end - text >= 3 && text[0] == '\xEF' && text[1] == '\xBB' && text[2] == '\xBF')
        text += 3;
    pXmlReader->mpCursor = text;
    pXmlReader->mpEnd = end;
    pXmlReader->mpLineCursor = text;
    pXmlReader->mLine = 1;
    pXmlReader->mTokenKind = XML_READ_START;
    return XmlReadNext(pXmlReader);
}

bool XmlReaderOpenMemory(XmlReader* pXmlReader, const char* text)
{
    return sXmlStart(pXmlReader, text, text + strlen(text));
}

// The whole file, terminated; null when it cannot be read whole. *pSize: its bytes.
static char* sXmlReadFile(FILE* file, long* pSize)
{
    if (fseek(file, 0, SEEK_END) != 0)
        return nullptr;
    long size = ftell(file);
    if (size < 0 || size > XML_READ_MAX_FILE_SIZE || fseek(file, 0, SEEK_SET) != 0)
        return nullptr;
    char* text = (char*)XMalloc((int)size + 1);
    if (fread(text, 1, (size_t)size, file) != (size_t)size)
    {
        XFree(text);
        return nullptr;
    }
    text[size] = 0;
    *pSize = size;
    return text;
}

bool XmlReaderOpenFile(XmlReader* pXmlReader, const char* path)
{
    FILE* file = XFileOpenToRead(path);
    if (file == nullptr)
        return false;
    long size = 0;
    char* text = sXmlReadFile(file, &size);
    fclose(file);
    if (text == nullptr)
        return false;
    pXmlReader->mpOwnedText = text;
    XSnprintf(pXmlReader->mPath, (int)sizeof(pXmlReader->mPath), "%s", path);
    // A NUL inside the file ends the text there, as it does for text in memory.
    const char* end = (const char*)memchr(text, 0, (size_t)size + 1);
    return sXmlStart(pXmlReader, text, end);
}

// ---- Queries ----

int XmlReadTokenKind(const XmlReader* pXmlReader)
{
    return pXmlReader->mTokenKind;
}

const XmlReadToken* XmlReadGetToken(const XmlReader* pXmlReader)
{
    return &pXmlReader->mToken;
}

int XmlReadGetLine(XmlReader* pXmlReader)
{
    const char* p = pXmlReader->mpLineCursor;
    const char* end = pXmlReader->mpCursor;
    while ((p = (const char*)memchr(p, '\n', (size_t)(end - p))) != nullptr)
    {
        pXmlReader->mLine++;
        p++;
    }
    pXmlReader->mpLineCursor = end;
    return pXmlReader->mLine;
}

const char* XmlReadGetError(const XmlReader* pXmlReader)
{
    return pXmlReader->mFailed && pXmlReader->mpError ? pXmlReader->mpError : "";
}

const char* XmlReadGetPath(const XmlReader* pXmlReader)
{
    return pXmlReader->mPath;
}

// ---- Tags and texts ----

static bool sXmlSkipText(XmlReader* pXmlReader)
{
    return pXmlReader->mTokenKind != XML_READ_TEXT || XmlReadNext(pXmlReader);
}

static bool sXmlIsTag(XmlReader* pXmlReader, int kind)
{
    return !pXmlReader->mFailed && sXmlSkipText(pXmlReader) && pXmlReader->mTokenKind == kind;
}

bool XmlReadExpectOpenTag(XmlReader* pXmlReader, const char* name)
{
    return sXmlIsTag(pXmlReader, XML_READ_OPEN_TAG) && sXmlTokenEquals(pXmlReader->mToken, name) &&
           XmlReadNext(pXmlReader);
}

bool XmlReadExpectCloseTag(XmlReader* pXmlReader, const char* name)
{
    return sXmlIsTag(pXmlReader, XML_READ_CLOSE_TAG) && sXmlTokenEquals(pXmlReader->mToken, name) &&
           XmlReadNext(pXmlReader);
}

bool XmlReadOpenTagName(XmlReader* pXmlReader, XString* pName)
{
    if (!sXmlIsTag(pXmlReader, XML_READ_OPEN_TAG))
        return false;
    *pName = XString(pXmlReader->mToken.mpStart, pXmlReader->mToken.mLength);
    return XmlReadNext(pXmlReader);
}

bool XmlReadCloseTagName(XmlReader* pXmlReader, XString* pName)
{
    if (!sXmlIsTag(pXmlReader, XML_READ_CLOSE_TAG))
        return false;
    *pName = XString(pXmlReader->mToken.mpStart, pXmlReader->mToken.mLength);
    return XmlReadNext(pXmlReader);
}

// One number with blanks around it, nothing else.
static bool sXmlParseInt(const char* text, int* pValue)
{
    int64_t value;
    if (!XNumberTextReadInt(&text, INT32_MIN, INT32_MAX, &value) || !XNumberTextIsBlank(text))
        return false;
    *pValue = (int)value;
    return true;
}

static bool sXmlParseFloat(const char* text, float* pValue)
{
    return XNumberTextReadFloat(&text, pValue) && XNumberTextIsBlank(text);
}

// The current text token, decoded; false when the token is not text.
static bool sXmlTextToken(XmlReader* pXmlReader, XString* pText)
{
    if (pXmlReader->mFailed || pXmlReader->mTokenKind != XML_READ_TEXT)
        return false;
    sXmlDecode(pXmlReader->mToken, pText);
    return true;
}

bool XmlReadText(XmlReader* pXmlReader, XString* pText)
{
    return sXmlTextToken(pXmlReader, pText) && XmlReadNext(pXmlReader);
}

bool XmlReadTextInt(XmlReader* pXmlReader, int* pValue)
{
    XString text;
    return sXmlTextToken(pXmlReader, &text) && sXmlParseInt(text, pValue) && XmlReadNext(pXmlReader);
}

bool XmlReadTextFloat(XmlReader* pXmlReader, float* pValue)
{
    XString text;
    return sXmlTextToken(pXmlReader, &text) && sXmlParseFloat(text, pValue) && XmlReadNext(pXmlReader);
}

int XmlReadTextLength(const XmlReader* pXmlReader)
{
    return pXmlReader->mTokenKind == XML_READ_TEXT ? pXmlReader->mToken.mLength : 0;
}

// ---- Attributes ----

bool XmlReadAttributeName(XmlReader* pXmlReader, XString* pName)
{
    if (pXmlReader->mFailed || pXmlReader->mTokenKind != XML_READ_ATTRIBUTE)
        return false;
    *pName = XString(pXmlReader->mToken.mpStart, pXmlReader->mToken.mLength);
    return true;
}

// Consumes the current attribute's value into *pValue (still encoded); does not advance.
static bool sXmlReadAttributeValue(XmlReader* pXmlReader, const char* name, XmlReadToken* pValue)
{
    if (pXmlReader->mFailed || pXmlReader->mTokenKind != XML_READ_ATTRIBUTE ||
        (name != nullptr && !sXmlTokenEquals(pXmlReader->mToken, name)))
        return false;
    const char* p = sXmlSkipBlanks(pXmlReader->mpCursor);
    if (*p != '=')
        return sXmlFail(pXmlReader, "an attribute has no '='");
    const char* start = sXmlSkipBlanks(p + 1);
    const char* end = start;
    if (*start == '"')
    {
        start++;
        end = (const char*)memchr(start, '"', (size_t)(pXmlReader->mpEnd - start));
        if (end == nullptr)
            return sXmlFail(pXmlReader, "a quoted value is not closed");
        pXmlReader->mpCursor = end + 1;
    }
    else
    {
        while (!sXmlIs(*end, XML_CHAR_UNQUOTED_END))
            end++;
        pXmlReader->mpCursor = end;
    }
    if (end == start)
        return sXmlFail(pXmlReader, "an attribute value is empty");
    *pValue = XmlReadToken{start, (int)(end - start)};
    return true;
}

static bool sXmlReadAttributeText(XmlReader* pXmlReader, const char* name, XString* pValue)
{
    XmlReadToken value;
    if (!sXmlReadAttributeValue(pXmlReader, name, &value))
        return false;
    sXmlDecode(value, pValue);
    return true;
}

bool XmlReadAttributeString(XmlReader* pXmlReader, const char* name, XString* pValue)
{
    return sXmlReadAttributeText(pXmlReader, name, pValue) && XmlReadNext(pXmlReader);
}

bool XmlReadAttributeInt(XmlReader* pXmlReader, const char* name, int* pValue)
{
    XString text;
    return sXmlReadAttributeText(pXmlReader, name, &text) && sXmlParseInt(text, pValue) && XmlReadNext(pXmlReader);
}

bool XmlReadAttributeFloat(XmlReader* pXmlReader, const char* name, float* pValue)
{
    XString text;
    return sXmlReadAttributeText(pXmlReader, name, &text) && sXmlParseFloat(text, pValue) &&
           XmlReadNext(pXmlReader);
}

// ---- Whole elements ----

// Reads on until the close tag of the current element is the token.
static bool sXmlSkipToClose(XmlReader* pXmlReader)
{
    int kind = pXmlReader->mTokenKind;
    if (pXmlReader->mFailed || (kind != XML_READ_OPEN_TAG && kind != XML_READ_TEXT && kind != XML_READ_ATTRIBUTE))
        return false;
    // A close tag is the token while its element is still on the stack.
    int closeDepth = kind == XML_READ_OPEN_TAG ? pXmlReader->mDepth + 1 : pXmlReader->mDepth;
    do
    {
        XmlReadToken value;
        if (pXmlReader->mTokenKind == XML_READ_ATTRIBUTE && !sXmlReadAttributeValue(pXmlReader, nullptr, &value))
            return false;
        if (!XmlReadNext(pXmlReader))
            return false;
    } while (pXmlReader->mTokenKind != XML_READ_CLOSE_TAG || pXmlReader->mDepth != closeDepth);
    return true;
}

bool XmlReadSkipElement(XmlReader* pXmlReader)
{
    return sXmlSkipToClose(pXmlReader) && XmlReadNext(pXmlReader);
}

bool XmlReadInnerXml(XmlReader* pXmlReader, XString* pXml)
{
    const char* start;
    if (pXmlReader->mTokenKind == XML_READ_OPEN_TAG)
        start = pXmlReader->mpMarkup;
    else if (pXmlReader->mTokenKind == XML_READ_TEXT)
        start = pXmlReader->mToken.mpStart + pXmlReader->mToken.mLength;
    else
        return false;
    if (!sXmlSkipToClose(pXmlReader))
        return false;
    *pXml = XString(start, (int)(pXmlReader->mpCursor - start));
    return XmlReadNext(pXmlReader);
}
