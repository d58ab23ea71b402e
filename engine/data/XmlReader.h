// Pull reader over a small XML subset: elements, text content and attributes, with the entities
// "&amp;", "&lt;", "&gt;" and "&quot;", and decimal character references of ASCII ("&#10;"). No
// declaration, document type, comments, processing instructions, CDATA or self-closing tags: each
// fails where it stands, its error naming it ("a <!DOCTYPE is not read, nor any entity it
// declares"). Tokens point into the text; nothing is built.
//
// Every malformed construct makes the operation return false, and the reader reads nothing more;
// XmlReadGetError says why and XmlReadGetLine where, for the caller's message.
#pragma once

#include <cstdint>

class XString;

enum XmlReadTokenKind
{
    XML_READ_START = 0,
    XML_READ_OPEN_TAG = 1,     // token: the element name
    XML_READ_ATTRIBUTE = 2,    // token: the attribute name; its value is consumed by an attribute read
    XML_READ_TEXT = 3,         // token: text content, blanks around it kept
    XML_READ_CLOSE_TAG = 4,    // token: the element name
    XML_READ_END = 5
};

// Deeper nesting is refused, so nothing that walks what was read can run out of stack.
constexpr int XML_READ_MAX_DEPTH = 256;
constexpr int XML_READ_MAX_FILE_SIZE = 64 << 20;
constexpr int XML_READ_PATH_SIZE = 260;

struct XmlReadToken
{
    const char* mpStart;       // not terminated
    int mLength;
};

struct XmlReader
{
    char* mpOwnedText;                        // read from a file; null for text in memory
    int mTokenKind;                           // XmlReadTokenKind
    const char* mpCursor;                     // next character to read
    const char* mpEnd;                        // the text's terminating NUL, which bounds every scan
    XmlReadToken mToken;
    const char* mpMarkup;                     // the '<' of the current tag
    char mPath[XML_READ_PATH_SIZE];           // for messages only; empty for text in memory
    int mLine;                                // 1-based line of mpLineCursor
    const char* mpLineCursor;                 // line feeds are counted up to here
    int mDepth;                               // open elements
    XmlReadToken mElementStack[XML_READ_MAX_DEPTH];   // innermost last
    bool mFailed;
    const char* mpError;                      // why the last operation failed; null when none did
};

void XmlReaderInit(XmlReader* pXmlReader);
void XmlReaderDispose(XmlReader* pXmlReader);

// The text must stay alive and unchanged while the reader is used.
bool XmlReaderOpenMemory(XmlReader* pXmlReader, const char* text);
// False when the file cannot be read, or is larger than XML_READ_MAX_FILE_SIZE.
bool XmlReaderOpenFile(XmlReader* pXmlReader, const char* path);

bool XmlReadNext(XmlReader* pXmlReader);
int XmlReadTokenKind(const XmlReader* pXmlReader);
const XmlReadToken* XmlReadGetToken(const XmlReader* pXmlReader);   // the bytes as written, not decoded
int XmlReadGetLine(XmlReader* pXmlReader);               // of the cursor, counting from 1
const char* XmlReadGetError(const XmlReader* pXmlReader); // "" when nothing failed
const char* XmlReadGetPath(const XmlReader* pXmlReader);

// Names compare without regard to ASCII case, over the whole name. The tag operations skip a
// pending text token first; each operation advances past what it consumed.
bool XmlReadExpectOpenTag(XmlReader* pXmlReader, const char* name);
bool XmlReadExpectCloseTag(XmlReader* pXmlReader, const char* name);
bool XmlReadOpenTagName(XmlReader* pXmlReader, XString* pName);
bool XmlReadCloseTagName(XmlReader* pXmlReader, XString* pName);

// Texts and attribute values come back with the four entities and ASCII references decoded.
bool XmlReadText(XmlReader* pXmlReader, XString* pText);
bool XmlReadTextInt(XmlReader* pXmlReader, int* pValue);
bool XmlReadTextFloat(XmlReader* pXmlReader, float* pValue);
int XmlReadTextLength(const XmlReader* pXmlReader);      // 0 unless the token is text

bool XmlReadAttributeName(XmlReader* pXmlReader, XString* pName);   // does not advance
// name null: any attribute.
bool XmlReadAttributeString(XmlReader* pXmlReader, const char* name, XString* pValue);
bool XmlReadAttributeInt(XmlReader* pXmlReader, const char* name, int* pValue);
bool XmlReadAttributeFloat(XmlReader* pXmlReader, const char* name, float* pValue);

// Reads to one token past the close tag of the current element (an open tag's, or the element
// whose text or attribute is current).
bool XmlReadSkipElement(XmlReader* pXmlReader);
// Skips like XmlReadSkipElement and copies the raw text passed over: for an open tag from its '<'
// to the '>' of its close tag; for a text token from the end of the text to that '>'.
bool XmlReadInnerXml(XmlReader* pXmlReader, XString* pXml);
