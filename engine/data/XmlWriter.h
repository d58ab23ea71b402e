// Streaming XML writer: elements indented by two spaces per level, "\r\n" line ends, attributes
// and escaped text, written into a file that replaces the old one only once it is complete. An
// old file that already holds exactly what was written is left as it is, its time included.
// Element names are written as given.
#pragma once

#include "core/XFileReplace.h"

enum XmlWriterState
{
    XML_WRITE_NONE = 0,        // nothing written yet
    XML_WRITE_OPEN_TAG = 1,    // "<name" written, its ">" pending: attributes may follow
    XML_WRITE_CLOSE_TAG = 2,   // a close tag was the last thing written
    XML_WRITE_LITERAL = 3      // inside an element's content
};

// Small pieces are gathered here before they go to the file.
constexpr int XML_WRITE_BUFFER_SIZE = 16384;

struct XmlWriter
{
    XFileReplace mFile;        // open between XmlWriterOpenFile and XmlWriterClose
    int mWriterState;          // XmlWriterState
    int mDepth;                // open elements
    int mBufferUsed;
    char mBuffer[XML_WRITE_BUFFER_SIZE];
};

void XmlWriterInit(XmlWriter* pXmlWriter);
// False when the file cannot be replaced (see XFileReplaceBegin); the old file stays.
bool XmlWriterOpenFile(XmlWriter* pXmlWriter, const char* path);

// newline: start the tag on a new indented line (never before the first tag of the file).
void XmlWriteOpenTag(XmlWriter* pXmlWriter, const char* name, bool newline);
void XmlWriteCloseTag(XmlWriter* pXmlWriter, const char* name, bool newline);

// Only right after XmlWriteOpenTag or another attribute.
void XmlWriteAttributeString(XmlWriter* pXmlWriter, const char* name, const char* value);
void XmlWriteAttributeInt(XmlWriter* pXmlWriter, const char* name, int value);
void XmlWriteAttributeFloat(XmlWriter* pXmlWriter, const char* name, float value);

// Inside an element, after its open tag or other content.
void XmlWriteLiteralString(XmlWriter* pXmlWriter, const char* text);
void XmlWriteLiteralInt(XmlWriter* pXmlWriter, int value);
void XmlWriteLiteralFloat(XmlWriter* pXmlWriter, float value);

// Ends the last line and puts the file in place of the old one. False when any write, the flush
// or the replacement failed: the old file is then left as it was.
bool XmlWriterClose(XmlWriter* pXmlWriter);
