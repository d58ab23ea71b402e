/*
 * Drives the XML writer against real files and compares the exact bytes read back. Each test
 * initialises a writer, opens a path, issues tags, attributes and literals in document order, and
 * then closes; the close's return value is where success or failure is judged. Besides the normal
 * layout, the tests cover calls made in the wrong writer state, a disk that fills up midway, and
 * paths that cannot be opened.
 */
#include "data/XmlWriter.h"

#include "TextDefFixture.h"
#include "support/AssertCapture.h"
#include "support/SmallDisk.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace
{

class XmlWriterTest : public TextDefFixture
{
protected:
    void SetUp() override
    {
        // This override replaces the base fixture's SetUp, so without this call the base setup
        // would not run.
        TextDefFixture::SetUp();
        XmlWriterInit(&mWriter);
    }

    XmlWriter mWriter;
};

TEST_F(XmlWriterTest, IndentsElementsAndKeepsValuesOnTheirLine)
{
    std::string path = ScratchPath("layout.xml");
    ASSERT_TRUE(XmlWriterOpenFile(&mWriter, path.c_str()));
    // The flag on a tag call decides whether that tag starts on its own indented line: "root" is
    // followed by a line break only because "item" is opened with true.
    XmlWriteOpenTag(&mWriter, "root", true);
    XmlWriteAttributeString(&mWriter, "a", "x<y");
    XmlWriteAttributeInt(&mWriter, "n", -4);
    XmlWriteOpenTag(&mWriter, "item", true);
    XmlWriteLiteralString(&mWriter, "a & b \"c\" >");
    XmlWriteCloseTag(&mWriter, "item", false);
    XmlWriteOpenTag(&mWriter, "empty", true);
    XmlWriteCloseTag(&mWriter, "empty", false);
    XmlWriteOpenTag(&mWriter, "list", true);
    XmlWriteOpenTag(&mWriter, "n", true);
    XmlWriteLiteralInt(&mWriter, -3);
    XmlWriteCloseTag(&mWriter, "n", false);
    // False here keeps "f" on the line of "n", giving "<n>-3</n><f>".
    XmlWriteOpenTag(&mWriter, "f", false);
    // Eight significant digits must survive: a plain %g would give 1.23457 and fail the
    // comparison.
    XmlWriteLiteralFloat(&mWriter, 1.2345678f);
    XmlWriteCloseTag(&mWriter, "f", false);
    XmlWriteCloseTag(&mWriter, "list", true);
    XmlWriteCloseTag(&mWriter, "root", true);
    ASSERT_TRUE(XmlWriterClose(&mWriter));
    EXPECT_EQ(ReadFile(path), "<root a=\"x&lt;y\" n=\"-4\">\r\n"
                              "  <item>a &amp; b &quot;c&quot; &gt;</item>\r\n"
                              "  <empty></empty>\r\n"
                              "  <list>\r\n"
                              "    <n>-3</n><f>1.2345678</f>\r\n"
                              "  </list>\r\n"
                              "</root>\r\n");
}

TEST_F(XmlWriterTest, AttributesOnlyInAnOpenTagAndTextOnlyInAnElement)
{
    std::string path = ScratchPath("misuse.xml");
    ASSERT_TRUE(XmlWriterOpenFile(&mWriter, path.c_str()));
    XmlWriteOpenTag(&mWriter, "root", true);
    XmlWriteLiteralString(&mWriter, "text");
    // The literal has already ended the start tag, so an attribute has nowhere to go.
    EXPECT_XASSERT(XmlWriteAttributeFloat(&mWriter, "late", 1.0f), "pXmlWriter->mWriterState == XML_WRITE_OPEN_TAG");
    XmlWriteCloseTag(&mWriter, "root", false);
    EXPECT_XASSERT(XmlWriteLiteralInt(&mWriter, 1),
                   "pXmlWriter->mWriterState == XML_WRITE_OPEN_TAG || pXmlWriter->mWriterState == XML_WRITE_LITERAL");
    // The two rejected calls must not count as write failures, so the close still succeeds.
    EXPECT_TRUE(XmlWriterClose(&mWriter));
}

// A full disk must reach the caller as a failure, not as an assertion or a silent success, and
// the file written before stays as it was.
TEST_F(XmlWriterTest, AFailedWriteIsReportedByTheCloseAndKeepsTheOldFile)
{
    std::string path = ScratchPath("full.xml");
    ChildCheckResult result = SmallDiskRun(std::filesystem::path(path).parent_path(), 64, [&] {
        XmlWriter writer;
        XmlWriterInit(&writer);
        bool opened = XmlWriterOpenFile(&writer, path.c_str());
        XmlWriteOpenTag(&writer, "root", true);
        XmlWriteCloseTag(&writer, "root", false);
        // This small document becomes the old file that the failed rewrite below must leave
        // untouched.
        bool small = opened && XmlWriterClose(&writer);

        opened = XmlWriterOpenFile(&writer, path.c_str());
        XmlWriteOpenTag(&writer, "root", true);
        // Four items of 65,536 characters make 262,144 bytes of text, far more than the first
        // document.
        std::string big(1 << 16, 'x');
        for (int i = 0; i < 4; i++)
        {
            XmlWriteOpenTag(&writer, "item", true);
            XmlWriteLiteralString(&writer, big.c_str());
            XmlWriteCloseTag(&writer, "item", false);
        }
        XmlWriteCloseTag(&writer, "root", true);
        // Read before the close, so it shows that the failure was noted during the writes
        // themselves.
        bool failedEarly = writer.mFile.mFailed;
        bool closed = XmlWriterClose(&writer);
        bool kept = ReadFile(path) == "<root></root>\r\n";
        fprintf(stderr, "small file %d, large writes failed %d, close %d, old file kept %d\n", small, failedEarly, closed,
                kept);
        // A failed close must still leave the writer no longer open.
        return small && opened && failedEarly && !closed && kept && !writer.mFile.mOpen;
    });
    if (result == CHILD_CHECK_UNAVAILABLE)
        GTEST_SKIP() << "no small file system can be mounted here (needs root or user namespaces)";
    EXPECT_EQ(result, CHILD_CHECK_PASSED);
}

TEST_F(XmlWriterTest, AFileThatCannotBeReplacedFailsToOpen)
{
    EXPECT_FALSE(XmlWriterOpenFile(&mWriter, ScratchPath("missing/folder/file.xml").c_str()));
    EXPECT_FALSE(mWriter.mFile.mOpen);
    // A device is no file to replace.
    EXPECT_FALSE(XmlWriterOpenFile(&mWriter, "/dev/full"));
    EXPECT_FALSE(mWriter.mFile.mOpen);
}

} // namespace
