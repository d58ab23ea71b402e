#include "data/XmlWriter.h"

#include "TextDefFixture.h"
#include "support/AssertCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{

class XmlWriterTest : public TextDefFixture
{
protected:
    void SetUp() override
    {
        TextDefFixture::SetUp();
        XmlWriterInit(&mWriter);
    }

    XmlWriter mWriter;
};

TEST_F(XmlWriterTest, IndentsElementsAndKeepsValuesOnTheirLine)
{
    std::string path = ScratchPath("layout.xml");
    ASSERT_TRUE(XmlWriterOpenFile(&mWriter, path.c_str()));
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
    XmlWriteOpenTag(&mWriter, "f", false);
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
    EXPECT_XASSERT(XmlWriteAttributeFloat(&mWriter, "late", 1.0f), "pXmlWriter->mWriterState == XML_WRITE_OPEN_TAG");
    XmlWriteCloseTag(&mWriter, "root", false);
    EXPECT_XASSERT(XmlWriteLiteralInt(&mWriter, 1),
                   "pXmlWriter->mWriterState == XML_WRITE_OPEN_TAG || pXmlWriter->mWriterState == XML_WRITE_LITERAL");
    EXPECT_TRUE(XmlWriterClose(&mWriter));
}

// A full disk must reach the caller as a failure, not as an assertion or a silent success.
TEST_F(XmlWriterTest, AFailedWriteIsReportedByTheClose)
{
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    ASSERT_TRUE(XmlWriterOpenFile(&mWriter, "/dev/full"));
    XmlWriteOpenTag(&mWriter, "root", true);
    std::string big(1 << 16, 'x');
    for (int i = 0; i < 4; i++)
    {
        XmlWriteOpenTag(&mWriter, "item", true);
        XmlWriteLiteralString(&mWriter, big.c_str());
        XmlWriteCloseTag(&mWriter, "item", false);
    }
    XmlWriteCloseTag(&mWriter, "root", true);
    EXPECT_TRUE(mWriter.mFailed) << "the large writes already failed";
    EXPECT_FALSE(XmlWriterClose(&mWriter));
    EXPECT_EQ(mWriter.mpFile, nullptr);

    // Even a small file whose only failure is the final flush.
    ASSERT_TRUE(XmlWriterOpenFile(&mWriter, "/dev/full"));
    XmlWriteOpenTag(&mWriter, "root", true);
    XmlWriteCloseTag(&mWriter, "root", false);
    EXPECT_FALSE(XmlWriterClose(&mWriter));
}

TEST_F(XmlWriterTest, AFileThatCannotBeCreatedFailsToOpen)
{
    EXPECT_FALSE(XmlWriterOpenFile(&mWriter, ScratchPath("missing/folder/file.xml").c_str()));
    EXPECT_EQ(mWriter.mpFile, nullptr);
}

} // namespace
