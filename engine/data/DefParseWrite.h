// Parse trees from definitions: one item per field in schema order (one per element of an array,
// one per attribute of a map), named as the reader expects them, so that reading the tree back
// gives an equal definition.
#pragma once

struct DefMap;
struct DefParseTree;

DefParseTree* DefParseTreeNewFromDefinition(const void* pDefinition, const DefMap* pDefMap);
// The definition's tree written as a DefXML file; false, with a message, when it cannot be written.
bool DefinitionSaveToXMLFile(const void* pDefinition, const DefMap* pDefMap, const char* path);
