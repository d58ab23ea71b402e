/*
 * Checks the named float properties: lookup by whole name or prefix, setting by name, and loading
 * name and number pairs from a text file. Four properties defined at namespace scope serve the
 * whole suite, so their values outlive each test and the fixture puts them back. The loading tests
 * write a file into the fixture's scratch folder, load it, then read the globals and, for refused
 * input, the captured debug output.
 */
#include "core/Property.h"

#include "core/XCrc.h"
#include "support/DebugOutputCapture.h"
#include "support/NamedPipe.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace
{

// Registered before main, as every property is; newest last.
PropertyFloat gTestWalkSpeed("TestWalkSpeed", 1.0f);
PropertyFloat gTestWalkDelay("TestWalkDelay", 2.0f);
PropertyFloat gTestZoom("TestZoom", 3.0f);
// The prefix is 15 characters, so the padding makes a name of PROPERTY_NAME_SIZE - 1, the longest
// that leaves room for the terminating NUL. It must stay above the property built from it, because
// globals in one file are initialised in order of definition.
const std::string LONGEST_NAME = "TestLongestName" + std::string(PROPERTY_NAME_SIZE - 1 - 15, 'x');
PropertyFloat gTestLongestName(LONGEST_NAME.c_str(), 4.0f);

class Property : public testing::Test
{
protected:
    void SetUp() override { ResetValues(); }

    // Also called for each row of the table tests, since a row that sets nothing would otherwise
    // see the previous row's values.
    static void ResetValues()
    {
        gTestWalkSpeed.mValue = 1.0f;
        gTestWalkDelay.mValue = 2.0f;
        gTestZoom.mValue = 3.0f;
        gTestLongestName.mValue = 4.0f;
    }
    // Replaces any earlier file of that name. The temporary stream closes at the end of its
    // statement, so the text is on disk before the path is returned; binary mode keeps "\r\n" and
    // NUL bytes exactly as given.
    std::string Write(const char* name, const std::string& text)
    {
        std::string path = mFolder.File(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    ScratchFolder mFolder{"props"};
};

TEST_F(Property, FindAndSetByNameIgnoringCase)
{
    EXPECT_EQ(PropertyFind("TestZoom"), &gTestZoom);
    EXPECT_EQ(PropertyFind("testzoom"), &gTestZoom);
    EXPECT_EQ(PropertyFind("TestZoo"), nullptr);
    EXPECT_EQ(gTestZoom.mHash, strcrc32("testzoom"));
    EXPECT_TRUE(PropertySet("TESTZOOM", 9.5f));
    EXPECT_EQ(gTestZoom.mValue, 9.5f);
    EXPECT_FALSE(PropertySet("NoSuchProperty", 1.0f));
}

TEST_F(Property, PrefixFindsTheNewestMatch)
{
    struct Case
    {
        const char* mLabel;
        const char* mText;
        const char* mExpected;
    };
    // "testwalk" begins both TestWalkSpeed and TestWalkDelay; the latter is defined later and so
    // wins. Empty text would begin every name, yet must find nothing.
    const Case cases[] = {
        {"two matches give the newer", "testwalk", "TestWalkDelay"},
        {"whole name", "TestWalkSpeed", "TestWalkSpeed"},
        {"capitals", "TESTZ", "TestZoom"},
        {"no match", "TestRun", nullptr},
        {"empty text", "", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        const char* pName = PropertyFindPrefix(c.mText);
        if (c.mExpected == nullptr)
            EXPECT_EQ(pName, nullptr);
        else
            EXPECT_STREQ(pName, c.mExpected);
    }
}

TEST_F(Property, LinesSetRegisteredProperties)
{
    struct Case
    {
        const char* mLabel;
        std::string mText;
        float mWalkSpeed;
        float mZoom;
    };
    // Pairs are split by white space, not by lines. In "TestWalkSpeed TestZoom 6" the second word
    // fails as a number and is then taken as a name, so 6 goes to TestZoom. 0x1p999 would fit a
    // double but not a float, and counts as an overflow like 1e999.
    const Case cases[] = {
        {"two lines", "TestWalkSpeed 5.5\nTestZoom 0.25\n", 5.5f, 0.25f},
        {"no final newline, blank lines and tabs", "\n\nTestWalkSpeed\t-2\r\n  TestZoom 1e2", -2.0f, 100.0f},
        {"unknown names are ignored", "Unknown 1\nTestZoom 7\n", 1.0f, 7.0f},
        {"a missing number at the end sets nothing", "TestZoom 7\nTestWalkSpeed\n", 1.0f, 7.0f},
        {"a malformed number sets nothing", "TestWalkSpeed 1.5x\nTestZoom 7\n", 1.0f, 7.0f},
        {"the failed token reads as the next name", "TestWalkSpeed TestZoom 6\n", 1.0f, 6.0f},
        {"a word for a number", "TestWalkSpeed fast TestZoom 6\n", 1.0f, 6.0f},
        {"no finite number", "TestWalkSpeed nan\nTestZoom inf\n", 1.0f, 3.0f},
        {"other spellings of none", "TestWalkSpeed -Infinity\nTestZoom NAN(1)\n", 1.0f, 3.0f},
        {"an overflow", "TestWalkSpeed 1e999\nTestZoom 0x1p999\n", 1.0f, 3.0f},
        {"empty file", "", 1.0f, 3.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        ResetValues();
        // True means that the file was read, not that it set anything: the empty file gives true
        // as well.
        EXPECT_TRUE(PropertyFileLoad(Write("AppProps.txt", c.mText).c_str()));
        EXPECT_EQ(gTestWalkSpeed.mValue, c.mWalkSpeed);
        EXPECT_EQ(gTestZoom.mValue, c.mZoom);
    }
}

TEST_F(Property, SecondFileOverridesTheFirst)
{
    PropertyFileLoad(Write("AppProps.txt", "TestZoom 2\nTestWalkSpeed 8\n").c_str());
    PropertyFileLoad(Write("LocalProps.txt", "TestZoom 4\n").c_str());
    EXPECT_EQ(gTestZoom.mValue, 4.0f);
    EXPECT_EQ(gTestWalkSpeed.mValue, 8.0f);
}

TEST_F(Property, MissingFileIsSkipped)
{
    EXPECT_FALSE(PropertyFileLoad(mFolder.File("LocalProps.txt").c_str()));
    EXPECT_EQ(gTestZoom.mValue, 3.0f);
}

TEST_F(Property, OverLongNameIsRefusedNotCut)
{
    // The second name is one character too long. Cut to 79 it would equal the first, and its 9
    // would replace the 8 expected below.
    std::string path = Write("AppProps.txt", LONGEST_NAME + " 8\n" + LONGEST_NAME + "y 9\nTestZoom 5\n");
    DebugOutputCapture capture;
    EXPECT_TRUE(PropertyFileLoad(path.c_str()));
    EXPECT_EQ(gTestLongestName.mValue, 8.0f) << "79 characters fit";
    EXPECT_EQ(gTestZoom.mValue, 5.0f) << "the lines after it still count";
    EXPECT_NE(capture.Text().find("name longer than 79 characters"), std::string::npos);
    EXPECT_NE(capture.Text().find(path), std::string::npos);
}

// The whole literal, NUL bytes included.
template <size_t N>
std::string Bytes(const char (&text)[N])
{
    // N counts the terminator the compiler adds, so N - 1 drops that one and keeps a "\0" written
    // at the end. Building the string from the pointer alone would stop at the first NUL.
    return std::string(text, N - 1);
}

// A NUL byte would cut a name short or end a number early: its line is refused whole, even what
// stands before the byte, with a message naming the file and the line, and the lines around it
// still count.
TEST_F(Property, ALineWithANulByteIsRefusedWhole)
{
    struct Case
    {
        const char* mLabel;
        std::string mText;
        float mWalkSpeed;
        float mZoom;
        const char* mMessage;
    };
    const Case cases[] = {
        {"in the number", Bytes("TestZoom 7\0x\nTestWalkSpeed 2\n"), 2.0f, 3.0f, "line 1 holds"},
        {"in the name", Bytes("TestWalkSpeed 2\nTestZoom\0junk 7\n"), 2.0f, 3.0f, "line 2 holds"},
        {"between name and number", Bytes("TestZoom \0 7\nTestWalkSpeed 4"), 4.0f, 3.0f, "line 1 holds"},
        {"name on the line before", Bytes("TestZoom\n\x00 7\nTestWalkSpeed 4"), 4.0f, 3.0f,
         "line 2 holds"},
        {"after a whole pair", Bytes("TestZoom 7 TestWalkSpeed 8\0\n"), 1.0f, 3.0f, "line 1 holds"},
        {"after the number", Bytes("TestWalkSpeed 2\nTestZoom 7 \0\n"), 2.0f, 3.0f, "line 2 holds"},
        {"at the end of the file", Bytes("TestWalkSpeed 5 TestZoom 6\0"), 1.0f, 3.0f, "line 1 holds"},
        {"number on the line after", Bytes("TestZoom\n7 TestWalkSpeed 3 \0\nTestWalkSpeed 4\n"), 4.0f, 3.0f,
         "line 2 holds"},
        {"on a later line only", Bytes("TestZoom 7\nTestWalkSpeed\0 4\n"), 1.0f, 7.0f, "line 2 holds"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        ResetValues();
        DebugOutputCapture capture;
        std::string path = Write("AppProps.txt", c.mText);
        EXPECT_TRUE(PropertyFileLoad(path.c_str()));
        EXPECT_EQ(gTestWalkSpeed.mValue, c.mWalkSpeed);
        EXPECT_EQ(gTestZoom.mValue, c.mZoom);
        EXPECT_NE(capture.Text().find("'" + path + "' " + c.mMessage + " a NUL byte"), std::string::npos)
            << capture.Text();
    }
}

TEST_F(Property, ANamedPipeIsRefusedAtOnceWithItsLine)
{
    std::string path = mFolder.File("AppProps.txt");
    ASSERT_TRUE(NamedPipeMake(path));
    // Opening a pipe for reading normally waits for a writer, and none exists here. The lambda
    // yields true when the load is refused.
    EXPECT_TRUE(NamedPipeRefusedSaying([&] { return !PropertyFileLoad(path.c_str()); }, NamedPipeRefusal(path)));
}

} // namespace
