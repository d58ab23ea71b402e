/*
 * Checks that XML text becomes a parse tree and a parse tree becomes XML text, and that both
 * directions fail with a message instead of crashing. Most tests go through Read, which parses a
 * text from memory and flattens the tree to one line such as "a[b=x c=]", or compare the written
 * file byte for byte. Messages are caught by a DebugOutputCapture that has to be alive before the
 * call under test. Trees are owned by the test that gets them and destroyed by hand. The last two
 * tests feed randomly damaged files and trees through the whole chain from tree to definition and
 * back.
 */
#include "data/DefXML.h"

#include "TextDefFixture.h"
#include "data/DefParse.h"
#include "data/DefParseRead.h"
#include "data/DefParseWrite.h"
#include "data/Definition.h"
#include "data/XmlReader.h"
#include "support/AssertCapture.h"
#include "support/DebugOutputCapture.h"
#include "support/SmallDisk.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace
{

class DefXMLTest : public TextDefFixture
{
protected:
    // Parses the text and describes the tree; "none" when there is none.
    std::string Read(const char* text, const DefMap* pDefMap = gpTextSettingsDefMap)
    {
        // The tree belongs to the caller, so it is turned into a string and destroyed here; tests
        // that use Read have nothing to free. The def map tells which root element is accepted.
        DefParseTree* pParseTree = DefXMLReadParseTreeFromMemory(pDefMap, text);
        if (pParseTree == nullptr)
            return "none";
        std::string description = DescribeParseTree(pParseTree);
        DefParseTreeDestroy(pParseTree);
        return description;
    }

    // Looks at the first token alone, so damage further on does not matter. The letter case must
    // match exactly, although the parser accepts a root in another case: a text starting with
    // "<textrecord>" gives false here, and the damage test then demands no message for it.
    static bool RootIsTextRecord(const char* text)
    {
        XmlReader reader;
        XmlReaderInit(&reader);
        XmlReaderOpenMemory(&reader, text);
        // The token is a start and a length, so the name is built from both. The comparison is
        // finished before the reader is disposed.
        bool isRoot = XmlReadTokenKind(&reader) == XML_READ_OPEN_TAG &&
                      std::string(reader.mToken.mpStart, (size_t)reader.mToken.mLength) == "TextRecord";
        XmlReaderDispose(&reader);
        return isRoot;
    }

    // A newline at the very end adds no empty last line, and an empty text gives an empty vector.
    // Callers that take the first line must therefore allow for there being none.
    static std::vector<std::string> Lines(const std::string& text)
    {
        std::vector<std::string> lines;
        std::istringstream stream(text);
        for (std::string line; std::getline(stream, line);)
            lines.push_back(line);
        return lines;
    }
};

TEST_F(DefXMLTest, ReadsItemsValuesAndSubTrees)
{
    // mTree is what Read returns, so "none" stands for a refused text. An item with children shows
    // them in brackets, and an item without text ends in a bare "=".
    struct Case
    {
        const char* mLabel;
        const char* mText;
        const char* mTree;
    } cases[] = {
        {"settings", "<TestSettings>\r\n  <MuteMusic>1</MuteMusic>\r\n</TestSettings>\r\n", "MuteMusic=1"},
        {"root name in other letter case", "<testsettings><a>1</a></TESTSETTINGS>", "a=1"},
        {"a self-closing item fails", "<TestSettings><a><b>x</b><c></c></a><d/ ></TestSettings>", "none"},
        {"nested", "<TestSettings><a><b>x</b><c></c></a></TestSettings>", "a[b=x c=]"},
        {"empty sub-tree reads as an empty value", "<TestSettings><a>\r\n  </a></TestSettings>", "a="},
        {"entities", "<TestSettings><a>x &amp; &lt;y&gt;</a></TestSettings>", "a=x & <y>"},
        {"text between and after items is skipped", "<TestSettings>lead<a>1</a> mid <b>2</b> tail</TestSettings>",
         "a=1 b=2"},
        {"nothing after the root is read", "<TestSettings><a>1</a></TestSettings> trailing < garbage", "a=1"},
        {"another root", "<Other><a>1</a></Other>", "none"},
        {"text before a child element", "<TestSettings><a>1<b>2</b></a></TestSettings>", "none"},
        {"attribute on an item", "<TestSettings><a v=\"1\">2</a></TestSettings>", "none"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        // Some of these texts are refused with messages; the capture takes them in, and only the
        // resulting tree is compared here.
        DebugOutputCapture capture;
        EXPECT_EQ(Read(c.mText), c.mTree);
    }
}

// Innermost first, then one line per enclosing block, all with the file and the failing line.
TEST_F(DefXMLTest, MalformedFileReportsFileLineAndEveryEnclosingBlock)
{
    std::string path = ScratchPath("broken.xml");
    WriteFile(path, "<TestSettings>\n  <A>\n    <B>1</B>\n</TestSettings>\n");
    DebugOutputCapture capture;
    EXPECT_EQ(DefXMLReadParseTreeFromFile(gpTextSettingsDefMap, path.c_str()), nullptr);
    std::string prefix = path + "(4): DefXML ";
    // The whole list is compared, so an extra, missing or reordered message fails the test as
    // well.
    EXPECT_EQ(Lines(capture.Text()), (std::vector<std::string>{
                                         prefix + "a close tag does not match the open element",
                                         prefix + "failed to read close tag 'B'",
                                         prefix + "failed to read block 'A'",
                                         prefix + "failed to read block 'TestSettings'",
                                     }));
}

TEST_F(DefXMLTest, MessagesOfMalformedTexts)
{
    struct Case
    {
        const char* mText;
        const char* mFirstLine;
    } cases[] = {
        {"", "(1): DefXML no root element 'TestSettings'"},
        {"junk", "(1): DefXML text outside the root element"},
        {"<TestSettings>\n<a>1<b>2</b></a>", "(2): DefXML failed to read close tag 'a'"},
        {"<TestSettings>\n\n<a v=\"1\">2</a>", "(3): DefXML bad block 'a'"},
        {"<TestSettings><a>1</a>", "(1): DefXML the text ends inside an element"},
        {"<TestSettings>\n<a&b>1</a&b></TestSettings>", "(2): DefXML an '&' in a name begins no entity"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mText);
        DebugOutputCapture capture;
        EXPECT_EQ(Read(c.mText), "none");
        // Only the first message is compared; lines for the enclosing blocks may follow. With no
        // message at all, at() throws and the test fails instead of reading past the end of the
        // vector.
        EXPECT_EQ(Lines(capture.Text()).at(0), c.mFirstLine);
    }
    // One capture covers both silent failures below. Nothing clears it in between, so the second
    // check also holds for the first call.
    DebugOutputCapture capture;
    EXPECT_EQ(Read("<Other></Other>"), "none");
    EXPECT_EQ(capture.Text(), "") << "a root of another type is no error of the text";
    EXPECT_EQ(DefXMLReadParseTreeFromFile(gpTextSettingsDefMap, ScratchPath("missing.xml").c_str()), nullptr);
    EXPECT_EQ(capture.Text(), "") << "the caller reports a missing file in its own words";
}

// A file of deeply nested tags must fail with a message, not overflow the stack on the way.
TEST_F(DefXMLTest, DeepNestingIsRefused)
{
    // None of the 100000 elements is closed. The expected message is the one about depth, which
    // shows that the reader stops at its limit and does not go on to complain about the missing
    // close tags at the end.
    std::string text = "<TestSettings>";
    for (int i = 0; i < 100000; i++)
        text += "<a>";
    DebugOutputCapture capture;
    EXPECT_EQ(Read(text.c_str()), "none");
    EXPECT_NE(capture.Text().find("DefXML elements nested deeper than 256 levels"), std::string::npos);

    // A tree this deep cannot come from the reader, so it is built by hand, each sub-tree inside
    // the one before. The messages allow 256 levels of elements when reading but 255 levels of
    // items when writing: the root element takes one level and is not an item of the tree.
    DefParseTree* pParseTree = DefParseTreeNew();
    DefParseTree* pLevel = pParseTree;
    for (int i = 0; i < XML_READ_MAX_DEPTH; i++)
        pLevel = DefParseTreeAddSubTree(pLevel, "a");
    std::string path = ScratchPath("deep.xml");
    // Drops the message of the read, so that what is searched next comes from the write.
    capture.Clear();
    EXPECT_FALSE(DefXMLWriteParseTreeFile(pParseTree, gpTextSettingsDefMap, path.c_str()));
    EXPECT_NE(capture.Text().find("DefXML: items nested deeper than 255 levels"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(path)) << "nothing is written that could not be read back";
    DefParseTreeDestroy(pParseTree);
}

TEST_F(DefXMLTest, WrittenLayoutOfSettings)
{
    // The two flags differ, so swapped fields would show: true is written as 1 and false as 0.
    TextSettings settings = {true, false};
    std::string path = ScratchPath("sub/folder/gamesettings.xml");
    ASSERT_TRUE(DefinitionSaveToXMLFile(&settings, gpTextSettingsDefMap, path.c_str()));
    // Compared byte for byte: two spaces for each level, CRLF line ends, and one after the root
    // too.
    EXPECT_EQ(ReadFile(path), "<TestSettings>\r\n"
                              "  <MuteMusic>1</MuteMusic>\r\n"
                              "  <MuteSound>0</MuteSound>\r\n"
                              "</TestSettings>\r\n");
}

// Items read from XML carry no layout flags, so a rewritten file puts every element on its own line.
TEST_F(DefXMLTest, ReadAndWrittenAgainEveryElementOnItsLine)
{
    // The source is on one line apart from the newline inside "empty", so none of the line breaks
    // expected below can be carried over from it.
    DefParseTree* pParseTree = DefXMLReadParseTreeFromMemory(
        gpTextSettingsDefMap, "<TestSettings><list><a>x &amp; y &lt; z</a><b></b><empty>\n</empty></list></TestSettings>");
    ASSERT_NE(pParseTree, nullptr);
    std::string path = ScratchPath("again.xml");
    ASSERT_TRUE(DefXMLWriteParseTreeFile(pParseTree, gpTextSettingsDefMap, path.c_str()));
    DefParseTreeDestroy(pParseTree);
    std::string text = ReadFile(path);
    EXPECT_EQ(text, "<TestSettings>\r\n"
                    "  <list>\r\n"
                    "    <a>x &amp; y &lt; z</a>\r\n"
                    "    <b></b>\r\n"
                    "    <empty></empty>\r\n"
                    "  </list>\r\n"
                    "</TestSettings>\r\n");
    // Reading the result gives the original values. The entities are decoded again, and the
    // whitespace that the writer put around the elements adds nothing to them.
    EXPECT_EQ(Read(text.c_str()), "list[a=x & y < z b= empty=]");
}

TEST_F(DefXMLTest, AnEmptySubTreeIsWrittenOverTwoLinesAndReadBackEmpty)
{
    DefParseTree* pParseTree = DefParseTreeNew();
    // An item with an empty sub-tree is not the same as an item with an empty value: the first is
    // written over two lines, the second as "<b></b>" on one.
    DefParseTreeAddSubTree(pParseTree, "none");
    std::string path = ScratchPath("empty.xml");
    ASSERT_TRUE(DefXMLWriteParseTreeFile(pParseTree, gpTextSettingsDefMap, path.c_str()));
    DefParseTreeDestroy(pParseTree);
    EXPECT_EQ(ReadFile(path), "<TestSettings>\r\n  <none>\r\n  </none>\r\n</TestSettings>\r\n");
    pParseTree = DefXMLReadParseTreeFromFile(gpTextSettingsDefMap, path.c_str());
    ASSERT_NE(pParseTree, nullptr);
    // Whitespace alone between the tags reads as an empty value, so the sub-tree is gone after the
    // round trip. Code that reads the item back must expect a null pSubTree here.
    EXPECT_EQ(pParseTree->itemList.GetHead()->pSubTree, nullptr);
    EXPECT_EQ(DescribeParseTree(pParseTree), "none=");
    DefParseTreeDestroy(pParseTree);
}

TEST_F(DefXMLTest, WriteFailuresAreReported)
{
    DefParseTree* pParseTree = DefParseTreeNew();
    DefParseTreeSetItemString(pParseTree, "MuteMusic", "1");
    DebugOutputCapture capture;
    // A regular file sits where the path needs a folder, so the file below it can't be opened,
    // whatever rights the test runs with.
    std::string blocked = ScratchPath("file");
    WriteFile(blocked, "");
    std::string path = blocked + "/settings.xml";
    EXPECT_FALSE(DefXMLWriteParseTreeFile(pParseTree, gpTextSettingsDefMap, path.c_str()));
    EXPECT_NE(capture.Text().find("DefXML: failed to open file " + path), std::string::npos);
    // A disk too small for the file.
    DefParseTreeSetItemString(pParseTree, "MuteSound", std::string(200000, '1').c_str());
    // The earlier path can never be opened. This one can, so that the failure comes from writing
    // the 200000 characters and gives the "failed to write" message, not "failed to open".
    path = ScratchPath("settings.xml");
    ChildCheckResult result = SmallDiskRun(std::filesystem::path(path).parent_path(), 64, [&] {
        capture.Clear();
        bool written = DefXMLWriteParseTreeFile(pParseTree, gpTextSettingsDefMap, path.c_str());
        bool told = capture.Text().find("DefXML: failed to write file " + path) != std::string::npos;
        // The check hands back a single result, so this line is what tells whether the write
        // wrongly succeeded or the message was missing.
        fprintf(stderr, "written %d, failure told %d\n", written, told);
        return !written && told;
    });
    // Destroyed before the result is looked at, because GTEST_SKIP leaves the function at once and
    // the tree would leak.
    DefParseTreeDestroy(pParseTree);
    if (result == CHILD_CHECK_UNAVAILABLE)
        GTEST_SKIP() << "no small file system can be mounted here (needs root or user namespaces)";
    EXPECT_EQ(result, CHILD_CHECK_PASSED);
}

// Random damage to a valid file: every outcome is a tree or a reported failure, never an
// assertion, a crash or a leak. The seed is fixed so a failure repeats.
TEST_F(DefXMLTest, DamagedFilesNeverCrash)
{
    TextRecord* pRecord = NewFilledTextRecord();
    std::string path = ScratchPath("record.xml");
    ASSERT_TRUE(DefinitionSaveToXMLFile(pRecord, gpTextRecordDefMap, path.c_str()));
    DefinitionDelete(pRecord, gpTextRecordDefMap);
    const std::string original = ReadFile(path);
    // Characters that carry meaning in markup, entities or numbers. The array also holds a
    // terminating zero, which is why the pick below uses sizeof minus one: 12 bytes, indexes 0 to
    // 10.
    const char interesting[] = "<>/&\"= \n;0x";

    std::mt19937 random(20240607);
    int trees = 0;
    AssertCapture asserts;
    DebugOutputCapture capture;
    for (int round = 0; round < 2000; round++)
    {
        // Each round starts from the undamaged file and takes 1 to 8 changes, so damage doesn't
        // build up from round to round.
        std::string text = original;
        int mutations = 1 + (int)(random() % 8);
        // Erasing can use up the text. The loop then stops, since the remainder by a size of zero
        // below would be undefined.
        for (int m = 0; m < mutations && !text.empty(); m++)
        {
            size_t at = random() % text.size();
            // Either overwrites a byte with a markup character, overwrites it with any value,
            // erases 1 to 16 bytes, or repeats a piece of 1 to 64 bytes elsewhere. The second kind
            // can write a zero byte, which ends the text early because it is passed on as a C
            // string. Erasing and copying near the end are cut short by std::string.
            switch (random() % 4)
            {
            case 0: text[at] = interesting[random() % (sizeof(interesting) - 1)]; break;
            case 1: text[at] = (char)(random() % 256); break;
            case 2: text.erase(at, 1 + random() % 16); break;
            default: text.insert(at, text.substr(random() % text.size(), 1 + random() % 64)); break;
            }
        }
        // Without this, a message from an earlier round would satisfy the check for this one.
        capture.Clear();
        DefParseTree* pParseTree = DefXMLReadParseTreeFromMemory(gpTextRecordDefMap, text.c_str());
        if (pParseTree == nullptr)
        {
            // Only a root element of another name fails without a message.
            if (RootIsTextRecord(text.c_str()))
            {
                // Matches the end of the line number together with the prefix, so a message
                // without a line number does not count.
                EXPECT_NE(capture.Text().find("): DefXML "), std::string::npos) << text;
            }
            continue;
        }
        trees++;
        // A file can be well formed and still hold damaged names and values, so each readable tree
        // also goes through the conversion to a definition and back. Both trees and the definition
        // are separate objects, each freed on its own.
        void* pDefinition = DefinitionNewFromParseTree(pParseTree, gpTextRecordDefMap);
        DefParseTree* pWritten = DefParseTreeNewFromDefinition(pDefinition, gpTextRecordDefMap);
        DefParseTreeDestroy(pWritten);
        DefinitionDelete(pDefinition, gpTextRecordDefMap);
        DefParseTreeDestroy(pParseTree);
    }
    // If every damaged text were refused, the conversions above would never run and the test would
    // prove little.
    EXPECT_GT(trees, 0) << "some damage still leaves a readable file";
}

// Gathers the items depth first, a parent before its children, blocks as well as values. The
// pointers lead into the tree itself, so changes through them change the tree, and they are good
// only until it is destroyed.
void CollectItems(DefParseTree* pParseTree, std::vector<DefParseItem*>* pItems)
{
    for (XListNode<DefParseItem*>* pNode = pParseTree->itemList.GetHeadIter(); pNode; pNode = pNode->mpNext)
    {
        pItems->push_back(pNode->mValue);
        if (pNode->mValue->pSubTree)
            CollectItems(pNode->mValue->pSubTree, pItems);
    }
}

// Well-formed files with damaged values and misplaced items: the definition is still built,
// with messages for what did not convert.
TEST_F(DefXMLTest, DamagedValuesNeverCrash)
{
    TextRecord* pRecord = NewFilledTextRecord();
    // The tree stands on its own, so the record can be deleted right away. It stays unchanged as
    // the source of every round.
    DefParseTree* pOriginal = DefParseTreeNewFromDefinition(pRecord, gpTextRecordDefMap);
    DefinitionDelete(pRecord, gpTextRecordDefMap);
    // Includes values just past a limit, such as 256 for a byte and -2147483649, one below the
    // smallest 32-bit integer, beside texts that are no numbers at all.
    const char* values[] = {"", "-1", "99999999999", "1e50", "nan", "../x.png", "res/a.sound", "Five", "abc",
                            "1 2", " 3 ", "256 0 0 0", "\xff\x01<&>", "res/ui/panel", "Range", "-2147483649"};

    std::mt19937 random(7);
    AssertCapture asserts;
    DebugOutputCapture capture;
    for (int round = 0; round < 2000; round++)
    {
        // Damaging a duplicate keeps the rounds independent of each other.
        DefParseTree* pParseTree = DefParseTreeDuplicate(pOriginal);
        std::vector<DefParseItem*> items;
        CollectItems(pParseTree, &items);
        for (int m = 1 + (int)(random() % 6); m > 0; m--)
        {
            DefParseItem* pItem = items[random() % items.size()];
            // About one change in three gives an item the name of another, which puts a value
            // where a block is expected, or makes a duplicate. The rest replace a value, but leave
            // an item with a sub-tree alone, so a round may change fewer items than it draws.
            if (random() % 3 == 0)
                pItem->name = items[random() % items.size()]->name;
            else if (pItem->pSubTree == nullptr)
                pItem->value = values[random() % (sizeof(values) / sizeof(values[0]))];
        }
        void* pDefinition = DefinitionNewFromParseTree(pParseTree, gpTextRecordDefMap);
        // Writing the definition out again reads all that was built from the damaged tree, so a
        // bad pointer or count would show here.
        DefParseTreeDestroy(DefParseTreeNewFromDefinition(pDefinition, gpTextRecordDefMap));
        DefinitionDelete(pDefinition, gpTextRecordDefMap);
        DefParseTreeDestroy(pParseTree);
    }
    DefParseTreeDestroy(pOriginal);
    // The capture is not cleared between rounds, so one failed conversion in all of them is
    // enough. It shows that the damage really reached the value readers.
    EXPECT_NE(capture.Text().find("DefParse: failed to read '"), std::string::npos);
}

} // namespace
