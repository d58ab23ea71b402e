/*
 * Feeds XML texts to the reader from memory and from files, and checks the tokens, values, error
 * texts and line numbers it gives. The reader always has one current token: opening a text already
 * moves to the first, and a read that succeeds moves on to the next, while a call that expects
 * another name or kind leaves the token where it is. The table tests run a whole text through
 * ReadAll, and the others call the read functions one by one. Some tests write a file with the XML
 * writer first and read it back.
 */
#include "data/XmlReader.h"

#include "TextDefFixture.h"
#include "core/XAlloc.h"
#include "core/XMemory.h"
#include "core/XString.h"
#include "data/XmlWriter.h"
#include "support/NamedPipe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Gives each test a reader that is initialised but not opened, on top of the scratch folder of the
// base class.
class XmlReaderTest : public TextDefFixture
{
protected:
    void SetUp() override
    {
        TextDefFixture::SetUp();
        XmlReaderInit(&mReader);
    }

    void TearDown() override
    {
        // The reader is let go before the base class cleans up, the reverse of the order in SetUp.
        // Several tests dispose of it themselves, so disposing twice must do no harm.
        XmlReaderDispose(&mReader);
        TextDefFixture::TearDown();
    }

    // Every token of the text, attribute values consumed on the way; "fail" ends a malformed one.
    std::vector<std::string> ReadAll(const char* text)
    {
        std::vector<std::string> tokens;
        // Drops whatever an earlier call left open, so a test can run many texts through the one
        // reader. Nothing is disposed at the end: the error and the line stay there for the caller
        // to check.
        XmlReaderDispose(&mReader);
        // Opening fails at once when the first token is malformed, and the result is then "fail"
        // alone, as for "</a>".
        bool ok = XmlReaderOpenMemory(&mReader, text);
        while (ok)
        {
            XString value;
            // The token is a start and a length, not a terminated string. It is copied before any
            // read below, because those move the reader on to another token.
            std::string token(mReader.mToken.mpStart, (size_t)mReader.mToken.mLength);
            switch (XmlReadTokenKind(&mReader))
            {
            case XML_READ_OPEN_TAG: tokens.push_back("<" + token); break;
            case XML_READ_CLOSE_TAG: tokens.push_back("/" + token); break;
            case XML_READ_TEXT:
                // Reading a text also moves to the next token, so the loop continues without
                // XmlReadNext, which would skip one. In "x<a></a>" the text isn't reached at all,
                // as the open fails; in "<a\n>1</a>" the '1' is recorded and then "fail".
                ok = XmlReadText(&mReader, &value);   // the text is taken even when what follows fails
                tokens.push_back("'" + std::string(value) + "'");
                continue;
            case XML_READ_ATTRIBUTE:
                // A null name takes whichever attribute is current, and the read moves on by
                // itself as for a text. A malformed value adds no token: <a b=""> gives "<a" and
                // then "fail".
                ok = XmlReadAttributeString(&mReader, nullptr, &value);
                if (ok)
                    tokens.push_back(token + "=" + std::string(value));
                continue;
            case XML_READ_END: tokens.push_back("end"); return tokens;
            }
            ok = XmlReadNext(&mReader);
        }
        tokens.push_back("fail");
        return tokens;
    }

    // Holds the state of the text last opened, including its error and line.
    XmlReader mReader;
};

typedef std::vector<std::string> Tokens;

// Blanks right after an open tag belong to the text, as in "<a> x </a>", but those after a child's
// close tag are dropped: " mid " between two children reads as "mid ". An entity is decoded only
// when it is known and ends in a semicolon, so "&x;" and a bare "&amp" stay as written, and in a
// tag name none is decoded. A close tag may differ from its open tag in letter case and is
// reported as it was written.
TEST_F(XmlReaderTest, TokensOfWellFormedTexts)
{
    struct Case
    {
        const char* mLabel;
        const char* mText;
        Tokens mTokens;
    } cases[] = {
        {"empty text", "", {"end"}},
        {"only blanks", " \t\r\n ", {"end"}},
        {"blank content is dropped", "<a>  \r\n </a>", {"<a", "/a", "end"}},
        {"text keeps its blanks", "<a> x </a>", {"<a", "' x '", "/a", "end"}},
        {"close tag in other letter case", "<Abc>1</aBC >", {"<Abc", "'1'", "/aBC", "end"}},
        {"attributes quoted and not", "<a b=\"1 2\" c = 3>t</a>", {"<a", "b=1 2", "c=3", "'t'", "/a", "end"}},
        {"entities decoded in any case", "<a>&amp;&LT;&gt;&quot; &x; &amp</a>", {"<a", "'&<>\" &x; &amp'", "/a", "end"}},
        {"entity in an attribute", "<a v=\"&quot;q&quot;\"></a>", {"<a", "v=\"q\"", "/a", "end"}},
        {"entity kept in a name", "<a&amp;b>1</a&amp;b>", {"<a&amp;b", "'1'", "/a&amp;b", "end"}},
        {"text between children", "<a><b>1</b> mid <c>2</c>tail</a>",
         {"<a", "<b", "'1'", "/b", "'mid '", "<c", "'2'", "/c", "'tail'", "/a", "end"}},
        {"byte-order mark", "\xEF\xBB\xBF<a></a>", {"<a", "/a", "end"}},
        {"UTF-8 text", "<a>gr\xC3\xBC\xC3\x9F</a>", {"<a", "'gr\xC3\xBC\xC3\x9F'", "/a", "end"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        EXPECT_EQ(ReadAll(c.mText), c.mTokens);
    }
}

TEST_F(XmlReaderTest, MalformedTextsFailWithAReasonAndTheLine)
{
    struct Case
    {
        const char* mLabel;
        const char* mText;
        Tokens mTokens;
        int mLine;
    } cases[] = {
        {"self-closing tag", "<a/>", {"<a/", "fail"}, 1},
        {"self-closing tag with a blank", "<a />", {"<a", "fail"}, 1},
        {"mismatched close tag", "<a>\n<b>1</b>\n</c>", {"<a", "<b", "'1'", "/b", "fail"}, 3},
        {"close tag with nothing open", "</a>", {"fail"}, 1},
        {"text ends inside an element", "<a>\n<b>", {"<a", "<b", "fail"}, 2},
        {"text ends inside a tag", "<a", {"<a", "fail"}, 1},
        {"text before the root", "x<a></a>", {"fail"}, 1},
        {"stray text after the root", "<a></a>\n\nx", {"<a", "/a", "fail"}, 3},
        {"empty name", "< >", {"fail"}, 1},
        {"ampersand in a name", "<a&b>", {"fail"}, 1},
        {"missing '>'", "<a></a x>", {"<a", "fail"}, 1},
        {"attribute without '='", "<a b></a>", {"<a", "fail"}, 1},
        {"empty attribute value", "<a b=\"\"></a>", {"<a", "fail"}, 1},
        {"unterminated quoted value", "<a b=\"1></a>", {"<a", "fail"}, 1},
        {"line break in a name is kept", "<a\n>1</a>", {"<a\n", "'1'", "fail"}, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        // Has to run first: the error, the line and the refusal checked below are the state it
        // leaves in the reader.
        EXPECT_EQ(ReadAll(c.mText), c.mTokens);
        EXPECT_NE(std::string(XmlReadGetError(&mReader)), "");
        EXPECT_EQ(XmlReadGetLine(&mReader), c.mLine);
        EXPECT_FALSE(XmlReadNext(&mReader)) << "a failed reader reads nothing more";
    }
}

// What the subset leaves out fails where it stands with its name, so a definition holding it says
// why it does not read: a declaration (at the start or again further on), a document type (whose
// entities might expand or name a file: none is taken), a comment, a CDATA section, a processing
// instruction.
TEST_F(XmlReaderTest, MarkupTheSubsetLeavesOutFailsSayingItIsNotRead)
{
    // The error texts are compared whole, because each kind of markup has its own. Letter case
    // doesn't matter for a declaration or a document type. "<?xml-stylesheet" begins like a
    // declaration but must be reported as a processing instruction, so the name has to be compared
    // to its end.
    struct Case
    {
        const char* mLabel;
        const char* mText;
        Tokens mTokens;
        const char* mError;
        int mLine;
    } cases[] = {
        {"a declaration", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a></a>", {"fail"},
         "an <?xml declaration is not read", 1},
        {"a declaration after a byte-order mark", "\xEF\xBB\xBF<?xml version=\"1.0\"?><a></a>", {"fail"},
         "an <?xml declaration is not read", 1},
        {"a second declaration", "<a>\n<?XML version=\"1.0\"?>\n</a>", {"<a", "fail"},
         "an <?xml declaration is not read", 2},
        {"a document type", "<!DOCTYPE a [<!ENTITY e SYSTEM \"/etc/passwd\">]>\n<a>&e;</a>", {"fail"},
         "a <!DOCTYPE is not read, nor any entity it declares", 1},
        {"a document type in lower case", "<!doctype a>\n<a></a>", {"fail"},
         "a <!DOCTYPE is not read, nor any entity it declares", 1},
        {"an entity declared alone", "<a><!ENTITY e \"x\"></a>", {"<a", "fail"},
         "a markup declaration (<!...>) is not read", 1},
        {"a comment", "<a>\n\n<!-- note --></a>", {"<a", "fail"}, "a comment is not read", 3},
        {"a CDATA section", "<a><![CDATA[1 < 2]]></a>", {"<a", "fail"}, "a CDATA section is not read", 1},
        {"a processing instruction", "<a><?php echo 1; ?></a>", {"<a", "fail"},
         "a processing instruction (<?...?>) is not read", 1},
        {"a style sheet instruction", "<?xml-stylesheet href=\"a.css\"?><a></a>", {"fail"},
         "a processing instruction (<?...?>) is not read", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        EXPECT_EQ(ReadAll(c.mText), c.mTokens);
        EXPECT_EQ(std::string(XmlReadGetError(&mReader)), c.mError);
        EXPECT_EQ(XmlReadGetLine(&mReader), c.mLine);
    }
}

TEST_F(XmlReaderTest, NestingIsBounded)
{
    std::string deep;
    // Builds exactly the allowed depth, which must still read to the end.
    for (int i = 0; i < XML_READ_MAX_DEPTH; i++)
        deep += "<e>";
    for (int i = 0; i < XML_READ_MAX_DEPTH; i++)
        deep += "</e>";
    Tokens tokens = ReadAll(deep.c_str());
    EXPECT_EQ(tokens.back(), "end");
    // One token for each open tag, one for each close tag and the final "end": at a depth of 256
    // that makes 513.
    EXPECT_EQ(tokens.size(), 2u * XML_READ_MAX_DEPTH + 1);

    // One more element around the same text passes the limit, so the text that just read to its
    // end must now fail.
    std::string deeper = "<e>" + deep + "</e>";
    EXPECT_EQ(ReadAll(deeper.c_str()).back(), "fail");
    EXPECT_EQ(std::string(XmlReadGetError(&mReader)), "elements nested deeper than 256 levels");
}

TEST_F(XmlReaderTest, TagsCompareWholeNamesWithoutCase)
{
    // Element "ab" follows "b" inside "a", so a comparison that stopped at the shorter of two
    // names would accept "bc" for "b", or "a" and "abc" for "ab". The checks that expect false
    // also show that a mismatch consumes nothing: the right call after them still finds the same
    // token.
    ASSERT_TRUE(XmlReaderOpenMemory(&mReader, "<a><b>1</b><ab></ab></a>"));
    EXPECT_TRUE(XmlReadExpectOpenTag(&mReader, "A"));
    EXPECT_FALSE(XmlReadExpectOpenTag(&mReader, "bc"));
    EXPECT_FALSE(XmlReadExpectCloseTag(&mReader, "b")) << "an open tag is current";
    XString name;
    EXPECT_TRUE(XmlReadOpenTagName(&mReader, &name));
    EXPECT_EQ(name, "b");
    int value = 0;
    // Converts the text and moves past it, so the close tag of "b" is current for the next read.
    EXPECT_TRUE(XmlReadTextInt(&mReader, &value));
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(XmlReadCloseTagName(&mReader, &name));
    EXPECT_EQ(name, "b");
    EXPECT_FALSE(XmlReadExpectOpenTag(&mReader, "a"));
    EXPECT_FALSE(XmlReadExpectOpenTag(&mReader, "abc"));
    EXPECT_TRUE(XmlReadExpectOpenTag(&mReader, "AB"));
    EXPECT_TRUE(XmlReadExpectCloseTag(&mReader, "ab"));
    EXPECT_TRUE(XmlReadExpectCloseTag(&mReader, "a"));
    EXPECT_EQ(XmlReadTokenKind(&mReader), XML_READ_END);
    // At the end of the text there is nothing to move to, so this returns false although nothing
    // was malformed.
    EXPECT_FALSE(XmlReadNext(&mReader));
}

TEST_F(XmlReaderTest, NumbersMustConvertWhole)
{
    struct Case
    {
        const char* mText;
        bool mIsInt;
        bool mIsFloat;
    } cases[] = {
        {"<a> 12 </a>", true, true},     {"<a>12x</a>", false, false},    {"<a>99999999999</a>", false, true},
        {"<a>-2.5e3</a>", false, true},  {"<a>1 2</a>", false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mText);
        int i;
        float f;
        XmlReaderDispose(&mReader);
        ASSERT_TRUE(XmlReaderOpenMemory(&mReader, c.mText));
        ASSERT_TRUE(XmlReadExpectOpenTag(&mReader, "a"));
        EXPECT_EQ(XmlReadTextInt(&mReader, &i), c.mIsInt);
        // The text is opened afresh so that the float conversion starts from the same token,
        // whatever the integer conversion did with it.
        XmlReaderDispose(&mReader);
        ASSERT_TRUE(XmlReaderOpenMemory(&mReader, c.mText));
        ASSERT_TRUE(XmlReadExpectOpenTag(&mReader, "a"));
        // The expected length runs from behind "<a>", which is three characters, up to the next
        // "<", so blanks count: " 12 " gives 4. Asking for the length leaves the text current for
        // the read below.
        EXPECT_EQ(XmlReadTextLength(&mReader), (int)strcspn(c.mText + 3, "<"));
        EXPECT_EQ(XmlReadTextFloat(&mReader, &f), c.mIsFloat);
    }
}

TEST_F(XmlReaderTest, AttributesByName)
{
    ASSERT_TRUE(XmlReaderOpenMemory(&mReader, "<a n=\"-7\" f=0.25 s=\"x\">t</a>"));
    ASSERT_TRUE(XmlReadExpectOpenTag(&mReader, "a"));
    XString name;
    ASSERT_TRUE(XmlReadAttributeName(&mReader, &name));
    EXPECT_EQ(name, "n");
    int n = 0;
    float f = 0.0f;
    XString s;
    // Fails without consuming the attribute, so the next line can still read it as "N", which
    // matches "n" in the other letter case.
    EXPECT_FALSE(XmlReadAttributeInt(&mReader, "m", &n)) << "another attribute is current";
    EXPECT_TRUE(XmlReadAttributeInt(&mReader, "N", &n));
    EXPECT_TRUE(XmlReadAttributeFloat(&mReader, "f", &f));
    EXPECT_TRUE(XmlReadAttributeString(&mReader, nullptr, &s));
    EXPECT_EQ(n, -7);
    EXPECT_EQ(f, 0.25f);
    EXPECT_EQ(s, "x");
    // Reading the last attribute steps out of the tag and on to the element's text.
    EXPECT_EQ(XmlReadTokenKind(&mReader), XML_READ_TEXT);
}

TEST_F(XmlReaderTest, SkipAndInnerXmlCoverTheWholeElement)
{
    const char* text = "<r><a x=\"1\"><b>t</b>text</a><c>2</c></r>";
    ASSERT_TRUE(XmlReaderOpenMemory(&mReader, text));
    ASSERT_TRUE(XmlReadExpectOpenTag(&mReader, "r"));
    // The open tag of "a" is current, so the skip takes its attribute, its child and its text
    // together and stops at "c".
    ASSERT_TRUE(XmlReadSkipElement(&mReader));
    EXPECT_TRUE(XmlReadExpectOpenTag(&mReader, "c"));

    XmlReaderDispose(&mReader);
    ASSERT_TRUE(XmlReaderOpenMemory(&mReader, text));
    ASSERT_TRUE(XmlReadExpectOpenTag(&mReader, "r"));
    XString xml;
    ASSERT_TRUE(XmlReadInnerXml(&mReader, &xml));
    // From an open tag the result holds the element itself, tags included, in its original
    // spelling. The reader then stands behind it, just as after a skip.
    EXPECT_EQ(xml, "<a x=\"1\"><b>t</b>text</a>");
    EXPECT_TRUE(XmlReadExpectOpenTag(&mReader, "c"));

    // From a text token: what follows the text, through the enclosing element's close tag.
    XmlReaderDispose(&mReader);
    ASSERT_TRUE(XmlReaderOpenMemory(&mReader, "<r><a>abc<b>1</b></a><c></c></r>"));
    ASSERT_TRUE(XmlReadExpectOpenTag(&mReader, "r"));
    ASSERT_TRUE(XmlReadExpectOpenTag(&mReader, "a"));
    ASSERT_TRUE(XmlReadInnerXml(&mReader, &xml));
    // The text "abc" was current when the call was made and is left out; the copy starts right
    // behind it.
    EXPECT_EQ(xml, "<b>1</b></a>");
    EXPECT_TRUE(XmlReadExpectOpenTag(&mReader, "c"));

    // Skipping from inside an element's attributes ends behind that element.
    XmlReaderDispose(&mReader);
    ASSERT_TRUE(XmlReaderOpenMemory(&mReader, text));
    ASSERT_TRUE(XmlReadExpectOpenTag(&mReader, "r"));
    // Matching the open tag moves on to its attribute x, so the skip below starts from inside the
    // tag and not from the tag itself.
    ASSERT_TRUE(XmlReadExpectOpenTag(&mReader, "a"));
    ASSERT_TRUE(XmlReadSkipElement(&mReader));
    EXPECT_TRUE(XmlReadExpectOpenTag(&mReader, "c"));
    ASSERT_TRUE(XmlReadInnerXml(&mReader, &xml));
    // The text "2" was current, so only the close tag that follows it remains.
    EXPECT_EQ(xml, "</c>");
    EXPECT_TRUE(XmlReadExpectCloseTag(&mReader, "r"));
}

// Whatever the writer escapes reads back unchanged.
TEST_F(XmlReaderTest, EscapedTextRoundTrips)
{
    std::string path = ScratchPath("entities.xml");
    // Holds every character the writer escapes here, and a ready-made "&amp;" as well. Its
    // ampersand must be escaped again, to "&amp;amp;", or it would read back as a plain "&".
    const char* value = "a & b <c> \"d\" &amp;";
    XmlWriter writer;
    XmlWriterInit(&writer);
    ASSERT_TRUE(XmlWriterOpenFile(&writer, path.c_str()));
    XmlWriteOpenTag(&writer, "a", true);
    XmlWriteAttributeString(&writer, "v", value);
    XmlWriteLiteralString(&writer, value);
    XmlWriteCloseTag(&writer, "a", false);
    // The file is closed before it is read, so both the comparison and the reader see all of it.
    ASSERT_TRUE(XmlWriterClose(&writer));
    EXPECT_EQ(ReadFile(path),
              "<a v=\"a &amp; b &lt;c&gt; &quot;d&quot; &amp;amp;\">a &amp; b &lt;c&gt; &quot;d&quot; &amp;amp;</a>\r\n");

    ASSERT_TRUE(XmlReaderOpenFile(&mReader, path.c_str()));
    EXPECT_EQ(std::string(XmlReadGetPath(&mReader)), path);
    ASSERT_TRUE(XmlReadExpectOpenTag(&mReader, "a"));
    XString text;
    // The attribute comes before the text in the token order, so it has to be read first.
    ASSERT_TRUE(XmlReadAttributeString(&mReader, "v", &text));
    EXPECT_EQ(text, value);
    ASSERT_TRUE(XmlReadText(&mReader, &text));
    EXPECT_EQ(text, value);
    EXPECT_TRUE(XmlReadExpectCloseTag(&mReader, "a"));
}

// Content made only of blanks is dropped by the reader, so the writer sends it as references;
// every other text is written as it was.
TEST_F(XmlReaderTest, BlankTextsRoundTripAndOthersAreWrittenAsTheyAre)
{
    struct Case
    {
        const char* label;
        const char* value;
        const char* written;
    };
    // One blank alone is enough to need references, while " a\n" keeps its blanks as they are
    // because a word stands between them. "&#10;" as a value is five characters of text: its
    // ampersand is escaped, so it doesn't come back as a line break.
    const Case cases[] = {
        {"a line break", "\n", "&#10;"},
        {"one space", " ", "&#32;"},
        {"every blank", "\t\r\n ", "&#9;&#13;&#10;&#32;"},
        {"blanks around a word", " a\n", " a\n"},
        {"a reference as text", "&#10;", "&amp;#10;"},
        {"a word", "hull", "hull"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        std::string path = ScratchPath("blank.xml");
        XmlWriter writer;
        XmlWriterInit(&writer);
        ASSERT_TRUE(XmlWriterOpenFile(&writer, path.c_str()));
        XmlWriteOpenTag(&writer, "a", true);
        XmlWriteLiteralString(&writer, c.value);
        XmlWriteCloseTag(&writer, "a", false);
        ASSERT_TRUE(XmlWriterClose(&writer));
        EXPECT_EQ(ReadFile(path), std::string("<a>") + c.written + "</a>\r\n");

        ASSERT_TRUE(XmlReaderOpenFile(&mReader, path.c_str()));
        ASSERT_TRUE(XmlReadExpectOpenTag(&mReader, "a"));
        XString text;
        ASSERT_TRUE(XmlReadText(&mReader, &text));
        EXPECT_EQ(std::string(text), c.value);
        EXPECT_TRUE(XmlReadExpectCloseTag(&mReader, "a"));
        // Closes this turn's text before the next turn writes to the same path and opens it again.
        XmlReaderDispose(&mReader);
    }
}

// References outside the reader's form stay as written.
TEST_F(XmlReaderTest, OnlyDecimalReferencesOfAsciiAreDecoded)
{
    struct Case
    {
        const char* text;
        const char* expected;
    };
    // 65 is "A" and 9 is a tab, so both decode. 128 lies just above ASCII and 0 would end the
    // text, so they stay, as do a hexadecimal reference, one without digits and one without its
    // semicolon. "&#0065;" stays too, although its value would be 65: leading zeros are not
    // accepted.
    const Case cases[] = {
        {"<a>x&#65;&#9;y</a>", "xA\ty"},
        {"<a>&#128;&#0;&#x41;&#;&#65</a>", "&#128;&#0;&#x41;&#;&#65"},
        {"<a>&#0065;</a>", "&#0065;"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(XmlReaderOpenMemory(&mReader, c.text));
        ASSERT_TRUE(XmlReadExpectOpenTag(&mReader, "a"));
        XString text;
        ASSERT_TRUE(XmlReadText(&mReader, &text));
        EXPECT_EQ(std::string(text), c.expected);
        XmlReaderDispose(&mReader);
    }
}

// The decoded text is written into one buffer sized from the token: a text dense in entities does
// not grow its string piece by piece, which took quadratic time.
TEST_F(XmlReaderTest, EntityDenseTextDecodesIntoOneBuffer)
{
    std::string text = "<a>";
    std::string expected;
    for (int i = 0; i < 4096; i++)
    {
        // Each turn adds 14 characters with three entities and expects 4 back, so the whole
        // content shrinks from 57344 characters to 16384.
        text += "&lt;b&gt;&amp;";
        expected += "<b>&";
    }
    text += "</a>";
    ASSERT_TRUE(XmlReaderOpenMemory(&mReader, text.c_str()));
    ASSERT_TRUE(XmlReadExpectOpenTag(&mReader, "a"));
    XAllocInitForApp();   // its first blocks are not the decoder's
    // Counted after the text is open and the tag is read, so that only the blocks taken by
    // decoding are measured.
    int64_t blocksBefore = XMemoryGetAllocCount();
    XString decoded;
    ASSERT_TRUE(XmlReadText(&mReader, &decoded));
    EXPECT_LE(XMemoryGetAllocCount() - blocksBefore, 2) << "the decode buffer and the string";
    EXPECT_EQ(std::string(decoded), expected);
    EXPECT_TRUE(XmlReadExpectCloseTag(&mReader, "a"));
}

// A NUL ends a file's text as it ends text in memory; nothing behind it is read.
TEST_F(XmlReaderTest, NulEndsAFileText)
{
    std::string path = ScratchPath("nul.xml");
    // The length is given because a string made from the literal alone would stop at the NUL:
    // eight characters of XML, the NUL and four more make 13. The tail is an unfinished tag, so
    // reading past the NUL would fail instead of reaching the end.
    WriteFile(path, std::string("<a>1</a>\0<b \"", 13));
    ASSERT_TRUE(XmlReaderOpenFile(&mReader, path.c_str()));
    ASSERT_TRUE(XmlReadExpectOpenTag(&mReader, "a"));
    int value = 0;
    EXPECT_TRUE(XmlReadTextInt(&mReader, &value));
    EXPECT_TRUE(XmlReadExpectCloseTag(&mReader, "a"));
    EXPECT_EQ(XmlReadTokenKind(&mReader), XML_READ_END);
}

TEST_F(XmlReaderTest, MissingFileDoesNotOpen)
{
    EXPECT_FALSE(XmlReaderOpenFile(&mReader, ScratchPath("none.xml").c_str()));
    // A file that isn't there leaves the reader without a text of its own and without an error,
    // unlike a malformed text, which always gives a reason in the tests above.
    EXPECT_EQ(mReader.mpOwnedText, nullptr);
    EXPECT_EQ(std::string(XmlReadGetError(&mReader)), "");
}

TEST_F(XmlReaderTest, ANamedPipeDoesNotOpenAndIsNamed)
{
    std::string path = ScratchPath("pipe.xml");
    ASSERT_TRUE(NamedPipeMake(path));
    // The lambda turns the result round, so it returns true when the open is refused. The message
    // to look for is built from the pipe's path.
    EXPECT_TRUE(NamedPipeRefusedSaying([&] { return !XmlReaderOpenFile(&mReader, path.c_str()); },
                                       NamedPipeRefusal(path)));
}

} // namespace
