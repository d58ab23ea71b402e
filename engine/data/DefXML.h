// Text definitions (DefXML): a definition's XML text read into a parse tree, and a parse tree
// written as XML. The root element is named after the schema; every item is one child element
// holding either its value as text or its sub-tree's items as elements of their own.
#pragma once

struct DefMap;
struct DefParseTree;

// Null when the file cannot be read, when its root element has another name than the schema, or
// when the text is malformed; a malformed text is reported on the debugger output as
// "%s(%d): DefXML %s" (file, line, what failed), innermost first. Nothing after the root element
// is read. The tree of a file keeps its path (filePath).
DefParseTree* DefXMLReadParseTreeFromFile(const DefMap* pDefMap, const char* path);
DefParseTree* DefXMLReadParseTreeFromMemory(const DefMap* pDefMap, const char* text);

// Creates missing folders. False, with a message, when the file cannot be written whole or the
// tree is nested deeper than the reader accepts. A file that already holds the text is left as it
// is, its time included; *pKept, when asked for, tells whether it was.
bool DefXMLWriteParseTreeFile(const DefParseTree* pParseTree, const DefMap* pDefMap, const char* path,
                              bool* pKept = nullptr);
