/*
 * Writes XAN animation text to a scratch folder, imports it and checks what lands in the animation
 * definition. Import puts the text on disk and runs the importer on one header that lasts for the
 * whole test; Data reads the result back through that header, so Import has to come first. Good
 * input is checked for bone names and key order, broken input for a refusal, a message and
 * untouched data.
 */
#include "import/AnimImport.h"

#include "core/XCrc.h"
#include "core/XString.h"
#include "data/AnimSchema.h"
#include "data/AssetType.h"
#include "data/DefHeader.h"
#include "data/Definition.h"
#include "math/RigidTransform.h"

#include "support/DataFixture.h"
#include "support/DebugOutputCapture.h"
#include "support/ScratchFolder.h"
#include "support/XobFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

namespace
{

class AnimImportTest : public DataFixture
{
protected:
    // Imports the text as a file; the definition is kept for the checks, freed at the end.
    bool Import(const std::string& text)
    {
        std::string path = mFolder.File("walk.xan");
        // Binary mode keeps the \r\n line ends as the test wrote them. The unnamed stream closes
        // at the end of this statement, so the text is on disk before the importer opens it.
        std::ofstream(path, std::ios::binary) << text;
        // A second import in the same test goes into the same header, which lets a test see
        // whether a refused file disturbed the earlier data.
        if (mpHeader == nullptr)
            mpHeader = DefHeaderNew(gpAnimationDefMap);
        return AnimImportFromSource("res/walk.anim", mpHeader, XString(path.c_str()));
    }

    // Follows mpHeader without a check, so it is for use after Import. The result is null while no
    // import has succeeded.
    const DefAnimImportData* Data() const { return ((Animation*)mpHeader->pDefinition)->pAnimImportData; }

    void TearDown() override
    {
        // Still null when a test ends before its first Import. The header is freed ahead of the
        // base fixture's own teardown.
        if (mpHeader != nullptr)
            DefHeaderFree(mpHeader);
        DataFixture::TearDown();
    }

    ScratchFolder mFolder{"xan"};
    DefHeader* mpHeader = nullptr;
};

// Keys lie frame by frame, at frame * 3 + bone: key 2 is frame 0's last bone, key 3 is frame 1's
// first and key 5 is frame 1's last. The third name is Root[0], which stands ahead of the file's
// own two bones.
TEST_F(AnimImportTest, TwoFramesOfTwoBonesGiveSixKeysFrameMajor)
{
    ASSERT_TRUE(Import(XanTestStripBend()));
    const DefAnimImportData* pData = Data();
    EXPECT_EQ(pData->frameCount, 2);
    ASSERT_EQ(pData->boneNameCount, 3);
    EXPECT_STREQ(pData->pBoneNames[0].boneName, "Root[0]");
    EXPECT_EQ(pData->pBoneNames[2].boneNameHash, strcrc32("Tip"));
    ASSERT_EQ(pData->boneTransformCount, 6);
    const BoneTransform& frameOneRoot = pData->pBoneTransforms[3];
    EXPECT_EQ(frameOneRoot.r.w, 1.0f);
    EXPECT_EQ(frameOneRoot.s.x, 1.0f);
    // Frame 0's tip: a quarter turn about z, from the transposed rows.
    const BoneTransform& bentTip = pData->pBoneTransforms[2];
    // A quaternion holds half the angle, so a turn of 90 degrees has z = sin(pi / 4) and w =
    // cos(pi / 4).
    EXPECT_NEAR(bentTip.r.z, std::sin(0.7853982f), 0.0001f);
    EXPECT_NEAR(bentTip.r.w, std::cos(0.7853982f), 0.0001f);
    EXPECT_EQ(bentTip.t.y, 2.0f);
    EXPECT_EQ(pData->pBoneTransforms[5].r.w, 1.0f);
}

TEST_F(AnimImportTest, BlankLinesBetweenValuesAreSkipped)
{
    std::string text = XanTestStripBend();
    size_t at = 0;
    while ((at = text.find("\r\n", at)) != std::string::npos)
    {
        text.replace(at, 2, "\n\r\n\n");
        // The new text contains \r\n itself; stepping over all four characters keeps the search
        // from finding it again and looping for ever.
        at += 4;
    }
    ASSERT_TRUE(Import(text));
    EXPECT_EQ(Data()->boneTransformCount, 6);
}

// The importer adds one bone of its own, so 511 names in the file give 512 in the data.
TEST_F(AnimImportTest, ABoneListOf511IsTheMost)
{
    std::vector<std::string> names;
    for (int i = 0; i < 511; i++)
        names.push_back("b" + std::to_string(i));
    XanTestFrame frame = {Vec3{0, 0, 0}, std::vector<XanTestBone>(names.size(), XanTestUnturned(Vec3{1, 2, 3}))};
    ASSERT_TRUE(Import(XanTestText(names, {frame})));
    EXPECT_EQ(Data()->boneNameCount, 512);

    // The name list and the frame grow together, so the file still agrees with itself and only the
    // bone count is at fault.
    names.push_back("one too many");
    frame.bones.push_back(XanTestUnturned(Vec3{1, 2, 3}));
    DebugOutputCapture output;
    EXPECT_FALSE(Import(XanTestText(names, {frame})));
    EXPECT_NE(output.Text().find("anim reimport reading xan '"), std::string::npos);
    EXPECT_EQ(Data()->boneNameCount, 512) << "a refused import keeps what was there";
}

TEST_F(AnimImportTest, BrokenFilesAreRefusedWithAMessage)
{
    std::string good = XanTestStripBend();
    auto replaced = [&](const std::string& from, const std::string& to) {
        // Works on a copy, so each case has a single change from the good text. Only the first
        // match is replaced.
        std::string text = good;
        size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    auto cut = [&](size_t lines) {
        // Keeps DATA's first lines only.
        size_t at = good.find("<DATA>");
        // Runs once more than the lines asked for, because the first pass only finishes the line
        // <DATA> stands on: cut(3) makes four passes and keeps three lines.
        for (size_t i = 0; i <= lines; i++)
            at = good.find("\r\n", at) + 2;
        return good.substr(0, at) + "</DATA></Root>";
    };
    struct Case
    {
        const char* label;
        std::string text;
    };
    const Case cases[] = {
        {"version 1", XanTestText({"Root", "Tip"}, {}, 1)},
        {"first line one bone too many", replaced("\r\n2\r\n2\r\n", "\r\n3\r\n2\r\n")},
        {"no frame", replaced("\r\n2\r\n2\r\n", "\r\n2\r\n0\r\n")},
        {"a value line of two numbers", replaced("0 2 0\r\n", "0 2\r\n")},
        {"a value line of four numbers", replaced("0 2 0\r\n", "0 2 0 1\r\n")},
        {"a word after the numbers", replaced("0 2 0\r\n", "0 2 0 up\r\n")},
        {"a NaN", replaced("0 2 0\r\n", "0 nan 0\r\n")},
        {"an infinity", replaced("0 2 0\r\n", "0 2 -inf\r\n")},
        {"an overflow", replaced("0 2 0\r\n", "1e999 2 0\r\n")},
        {"a root line of nothing", replaced("frame 0\r\n0 0 0\r\n", "frame 0\r\nroot\r\n")},
        {"DATA cut in the last frame", cut(26)},
        {"DATA cut before the frames", cut(3)},
        {"two billion frames in a short file", replaced("\r\n2\r\n2\r\n", "\r\n2\r\n2000000000\r\n")},
        {"no DATA", replaced("<DATA>", "<DAT>")},
        {"not XML", "Root VERSION 2"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        DebugOutputCapture output;
        EXPECT_FALSE(Import(c.text));
        EXPECT_NE(output.Text().find("anim reimport reading xan '"), std::string::npos) << output.Text();
        // The cases share one header and none may succeed, so data left behind by a refused file
        // would show here.
        EXPECT_EQ(Data(), nullptr);
    }
}

} // namespace
