// Parse trees: the text form of a definition as a tree of named items holding texts. The editor
// changes items and rebuilds the definition from the tree, and saving writes the tree, so items
// that no field names survive a load and a save.
#pragma once

#include "core/XList.h"
#include "core/XString.h"

#include <cstdint>

struct DefField;
struct DefMap;
struct DefParseItem;
struct Vec3;

struct DefParseTree
{
    XString name;
    XList<DefParseItem*> itemList;           // document order; owned
    const DefMap* pDefMap;                   // the schema last read from the tree, or null
    XString filePath;                        // of a root read from a file, for the reader's messages; "" else
};

struct DefParseItem
{
    XString name;                            // the element name
    XString value;                           // the element's text, possibly empty
    DefParseTree* pSubTree;                  // the child elements, owned; null for none
    const DefField* pField;                  // the field the item was last read into, or null
    uint8_t openInline;                      // the element starts on the current line
    uint8_t closeInline;                     // the element closes on the line of its last child
    int32_t line;                            // of its open tag in the text it was read from; 0 for none
};

// Both pools grow by this many records at a time.
constexpr int DEF_PARSE_POOL_GROW = 1024;

void DefParseInitForApp();
void DefParseDisposeForApp();                // reports records still out
// How a file read for its definition (DefHeaderLoadFromXMLFile) or an importer's settings
// (DefHeaderNewSettings) takes a value that does not convert: as the game reads, the value takes
// its default and the record is still built; strict, as the tools read the sources, the file does
// not read. Each application starts as the game reads.
void DefParseSetStrict(bool strict);
bool DefParseIsStrict();

// Zeroed records from the pools; a tree must be empty and an item without sub-tree to be freed.
DefParseTree* DefParseTreeNew();
DefParseItem* DefParseItemNew();
void DefParseTreeFree(DefParseTree* pParseTree);
void DefParseItemFree(DefParseItem* pParseItem);

// Each frees the record with everything below it; null is ignored.
void DefParseTreeDestroy(DefParseTree* pParseTree);
void DefParseItemDestroy(DefParseItem* pParseItem);

// Names match without regard to ASCII case. A null tree holds nothing.
DefParseItem* DefParseTreeFindItem(const DefParseTree* pParseTree, const char* name);
XString DefParseTreeGetItemValue(const DefParseTree* pParseTree, const char* name);   // "" when none
// Among the items named listName, the sub-tree holding an item itemName whose value is value.
DefParseTree* DefParseTreeFindSubTreeWithValue(const DefParseTree* pParseTree, const char* listName,
                                               const char* itemName, const char* value);

DefParseItem* DefParseTreeAddItem(DefParseTree* pParseTree, const char* name);   // appended, no search
DefParseItem* DefParseTreeAddItem(DefParseTree* pParseTree, const XString& name);  // shares the string
// The first item of the name, emptied (value and sub-tree) and renamed to this spelling, or a new one.
DefParseItem* DefParseTreeFindOrAddItem(DefParseTree* pParseTree, const char* name);
void DefParseTreeSetItemString(DefParseTree* pParseTree, const char* name, const char* value);
void DefParseTreeSetItemVec3(DefParseTree* pParseTree, const char* name, const Vec3& value);
DefParseItem* DefParseTreeSetItemSubTree(DefParseTree* pParseTree, const char* name);   // a new empty sub-tree
DefParseTree* DefParseTreeAddSubTree(DefParseTree* pParseTree, const char* name);       // appended item's sub-tree
void DefParseTreeSetVersion(DefParseTree* pParseTree, int version);                     // the item "_version"
// A new empty sub-tree for an item that has none, named like the item.
DefParseTree* DefParseItemNewSubTree(DefParseItem* pParseItem);

// Deep copy: names, values, field links, layout flags, lines, the file path and sub-trees.
DefParseTree* DefParseTreeDuplicate(const DefParseTree* pParseTree);
// Unlinks the first item of the name and hands it to the caller; null when none.
DefParseItem* DefParseTreeRemoveItem(DefParseTree* pParseTree, const char* name);
void DefParseTreeAppendItem(DefParseTree* pParseTree, DefParseItem* pParseItem);
