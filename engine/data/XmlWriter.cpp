/*
 * Turns calls for tags, attributes and text into markup, gathered in the writer's buffer and
 * handed to XFileReplace when the buffer fills. mWriterState remembers whether the last open tag
 * still lacks its ">", which lets attributes follow; the next tag, text or the close supplies it.
 * A writer goes through XmlWriterInit, XmlWriterOpenFile, the write calls and XmlWriterClose, in
 * that order.
 */
#include "XmlWriter.h"

#include "core/XAssert.h"
#include "core/XNumberText.h"

#include <cstring>

// After a failed write (a full disk) the writer keeps going without writing; the close reports it.
static void sXmlFlush(XmlWriter* pXmlWriter)
{
    XFileReplaceWrite(&pXmlWriter->mFile, pXmlWriter->mBuffer, (size_t)pXmlWriter->mBufferUsed);
    // Emptied even when the write failed, so later pieces still find room.
    pXmlWriter->mBufferUsed = 0;
}

static void sXmlEmitBytes(XmlWriter* pXmlWriter, const char* bytes, size_t length)
{
    if (length > (size_t)(XML_WRITE_BUFFER_SIZE - pXmlWriter->mBufferUsed))
        sXmlFlush(pXmlWriter);
    // The buffer is empty here: a piece this long either met an unused buffer or has just caused a
    // flush. Writing it directly therefore cannot overtake earlier bytes.
    if (length >= (size_t)XML_WRITE_BUFFER_SIZE)
    {
        XFileReplaceWrite(&pXmlWriter->mFile, bytes, length);
        return;
    }
    memcpy(pXmlWriter->mBuffer + pXmlWriter->mBufferUsed, bytes, length);
    pXmlWriter->mBufferUsed += (int)length;
}

static void sXmlEmit(XmlWriter* pXmlWriter, const char* text)
{
    sXmlEmitBytes(pXmlWriter, text, strlen(text));
}

// The four characters the reader decodes; every other byte, UTF-8 included, stands as it is.
static const char* sXmlEntity(char c)
{
    switch (c)
    {
    case '"': return "&quot;";
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    default: return nullptr;
    }
}

static void sXmlWriteEscaped(XmlWriter* pXmlWriter, const char* text)
{
    // run is the start of the stretch not yet written: "a<b" goes out as "a", "&lt;" and, after
    // the loop, "b".
    const char* run = text;
    for (const char* p = text; *p != 0; p++)
    {
        const char* entity = sXmlEntity(*p);
        if (entity == nullptr)
            continue;
        sXmlEmitBytes(pXmlWriter, run, (size_t)(p - run));
        sXmlEmit(pXmlWriter, entity);
        run = p + 1;
    }
    sXmlEmit(pXmlWriter, run);
}

static void sXmlWriteEndOpenTag(XmlWriter* pXmlWriter)
{
    if (pXmlWriter->mWriterState != XML_WRITE_OPEN_TAG)
        return;
    sXmlEmit(pXmlWriter, ">");
    pXmlWriter->mWriterState = XML_WRITE_LITERAL;
}

// Indents by the current mDepth, so an open tag calls this before raising it and a close tag after
// lowering it; both then line up.
static void sXmlWriteNewline(XmlWriter* pXmlWriter)
{
    static const char sSpaces[] = "                                ";
    if (pXmlWriter->mWriterState == XML_WRITE_NONE)
        return;
    sXmlWriteEndOpenTag(pXmlWriter);
    sXmlEmit(pXmlWriter, "\r\n");
    // Deep indents go out in several chunks; the - 1 leaves out the terminating NUL of sSpaces.
    for (size_t left = 2 * (size_t)pXmlWriter->mDepth; left > 0;)
    {
        size_t chunk = left < sizeof(sSpaces) - 1 ? left : sizeof(sSpaces) - 1;
        sXmlEmitBytes(pXmlWriter, sSpaces, chunk);
        left -= chunk;
    }
}

void XmlWriterInit(XmlWriter* pXmlWriter)
{
    memset(pXmlWriter, 0, sizeof(*pXmlWriter));
}

bool XmlWriterOpenFile(XmlWriter* pXmlWriter, const char* path)
{
    XASSERT(!pXmlWriter->mFile.mOpen);
    pXmlWriter->mWriterState = XML_WRITE_NONE;
    pXmlWriter->mDepth = 0;
    pXmlWriter->mBufferUsed = 0;
    return XFileReplaceBeginKeepingSame(&pXmlWriter->mFile, path);
}

void XmlWriteOpenTag(XmlWriter* pXmlWriter, const char* name, bool newline)
{
    if (newline)
        sXmlWriteNewline(pXmlWriter);
    else
        sXmlWriteEndOpenTag(pXmlWriter);
    sXmlEmit(pXmlWriter, "<");
    sXmlEmit(pXmlWriter, name);
    pXmlWriter->mWriterState = XML_WRITE_OPEN_TAG;
    pXmlWriter->mDepth++;
}

void XmlWriteCloseTag(XmlWriter* pXmlWriter, const char* name, bool newline)
{
    XASSERT(pXmlWriter->mDepth > 0);
    pXmlWriter->mDepth--;
    // Without newline the tag follows the content directly, as in "5</a>"; a line break there
    // would become part of the element's text. An empty element still gets its ">" first and ends
    // as "<a></a>", since the reader refuses self-closing tags.
    if (newline)
        sXmlWriteNewline(pXmlWriter);
    else
        sXmlWriteEndOpenTag(pXmlWriter);
    sXmlEmit(pXmlWriter, "</");
    sXmlEmit(pXmlWriter, name);
    sXmlEmit(pXmlWriter, ">");
    pXmlWriter->mWriterState = XML_WRITE_CLOSE_TAG;
}

void XmlWriteAttributeString(XmlWriter* pXmlWriter, const char* name, const char* value)
{
    // Once the ">" is out, an attribute would land in the element's content.
    XASSERT(pXmlWriter->mWriterState == XML_WRITE_OPEN_TAG);
    sXmlEmit(pXmlWriter, " ");
    sXmlWriteEscaped(pXmlWriter, name);
    sXmlEmit(pXmlWriter, "=\"");
    sXmlWriteEscaped(pXmlWriter, value);
    sXmlEmit(pXmlWriter, "\"");
}

void XmlWriteAttributeInt(XmlWriter* pXmlWriter, const char* name, int value)
{
    char text[XNUMBER_TEXT_SIZE];
    XNumberTextFromInt(text, value);
    XmlWriteAttributeString(pXmlWriter, name, text);
}

void XmlWriteAttributeFloat(XmlWriter* pXmlWriter, const char* name, float value)
{
    char text[XNUMBER_TEXT_SIZE];
    XNumberTextFromFloat(text, value);
    XmlWriteAttributeString(pXmlWriter, name, text);
}

static const char kXmlBlanks[] = "\t\n\r ";

// The reader drops content made only of blanks, so such a text goes as character references.
static bool sXmlWriteBlankText(XmlWriter* pXmlWriter, const char* text)
{
    // strspn reaches the terminating NUL only when every character is a blank. An empty text also
    // returns false, and the escaped path then writes nothing for it.
    if (text[0] == 0 || text[strspn(text, kXmlBlanks)] != 0)
        return false;
    for (const char* p = text; *p != 0; p++)
    {
        char code[XNUMBER_TEXT_SIZE];
        // A line feed and a space become "&#10;&#32;".
        XNumberTextFromInt(code, *p);
        sXmlEmit(pXmlWriter, "&#");
        sXmlEmit(pXmlWriter, code);
        sXmlEmit(pXmlWriter, ";");
    }
    return true;
}

void XmlWriteLiteralString(XmlWriter* pXmlWriter, const char* text)
{
    XASSERT(pXmlWriter->mWriterState == XML_WRITE_OPEN_TAG || pXmlWriter->mWriterState == XML_WRITE_LITERAL);
    sXmlWriteEndOpenTag(pXmlWriter);
    if (!sXmlWriteBlankText(pXmlWriter, text))
        sXmlWriteEscaped(pXmlWriter, text);
}

void XmlWriteLiteralInt(XmlWriter* pXmlWriter, int value)
{
    char text[XNUMBER_TEXT_SIZE];
    XNumberTextFromInt(text, value);
    XmlWriteLiteralString(pXmlWriter, text);
}

void XmlWriteLiteralFloat(XmlWriter* pXmlWriter, float value)
{
    char text[XNUMBER_TEXT_SIZE];
    XNumberTextFromFloat(text, value);
    XmlWriteLiteralString(pXmlWriter, text);
}

bool XmlWriterClose(XmlWriter* pXmlWriter)
{
    XASSERT(pXmlWriter->mFile.mOpen);
    // With every element closed this adds just the line end; a file without tags stays empty.
    sXmlWriteNewline(pXmlWriter);
    // The tail still in the buffer must reach the file before it replaces the old one.
    sXmlFlush(pXmlWriter);
    return XFileReplaceCommit(&pXmlWriter->mFile);
}
