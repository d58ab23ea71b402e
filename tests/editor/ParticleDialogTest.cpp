/*
 * Runs the particle dialog's commands on a small effect in the fixture's asset tree and checks the
 * lines shown, the selection, the modified flag and the files that saves leave. The commands are
 * free functions that work on shared state: the viewed asset and the ParticleDialogState, whose
 * selection decides what an edit touches. A test therefore selects first, queues in mUi the picks
 * the command will ask for, calls the command, and then reads the state or the source file.
 */
#include "Editor/ParticleDialog.h"

#include "Editor/EditorViewer.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/AssetUtil.h"
#include "data/DefHeader.h"
#include "data/ParticleSchema.h"
#include "support/AssetFixture.h"
#include "support/ScriptedToolUi.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace
{

const char* const kEffectPath = "res/fx/spark.particle";

// Three emitters: a named one with an image and tracks of each label kind, an indented one, an
// unnamed one.
const char* const kEffect = R"(<Particle>
  <emitter>
    <Name>glow</Name>
    <Image>dot</Image>
    <Additive>1</Additive>
    <Scale><p><min>2</min><max>2</max><t>0</t></p></Scale>
    <Alpha><p><min>0.5</min><max>1.25</max><t>0</t></p></Alpha>
    <Red><p><min>0</min><max>0</max><t>0</t></p><p><min>1</min><max>1</max><t>1</t></p></Red>
  </emitter>
  <emitter>
    <Name>spark</Name>
    <Indent>2</Indent>
  </emitter>
  <emitter>
    <Loops>0</Loops>
  </emitter>
</Particle>
)";

class ParticleDialogTest : public AssetFixture
{
protected:
    // The effect must be viewed before the dialog opens on it. A failed ASSERT here keeps the test
    // body from running, though TearDown still runs.
    void SetUp() override
    {
        AssetFixture::SetUp();
        WriteFile(kEffectPath, kEffect);
        StartSources();
        // Started as the program starts it: saves go the way the dirty assets' do.
        AssetUtilInitForApp();
        mpEffect = AssetPtrFromPath(kEffectPath, ASSET_TYPE_PARTICLE);
        EditModeSetViewedAsset(mpEffect);
        EditorParticleDialogOpen();
        ASSERT_TRUE(EditorParticleDialogIsOpen());
    }

    // Undoes SetUp from the last step to the first. Pending edits are dropped while the effect is
    // still viewed, because the discard takes no argument and works on the editor's current
    // effect.
    void TearDown() override
    {
        EditorParticleDialogClose();
        if (EditorIsParticleModified())
            EditorDiscardParticleEdits();
        EditModeClearViewedAsset();
        AssetUtilDisposeForApp();
        AssetFixture::TearDown();
    }

    ParticleDialogState* State() { return EditorParticleDialogGetState(); }
    std::vector<std::string> Emitters() { return State()->mEmitterLines; }
    std::vector<std::string> Params()
    {
        std::vector<std::string> lines;
        for (const ParticleDialogParamLine& line : State()->mParamLines)
            lines.push_back(line.mText);
        return lines;
    }
    std::string Source() const { return mTree.Read("res/fx/spark.particle"); }

    XAsset* mpEffect = nullptr;
    // Plays the user: mFiles, mIndices and mAnswers hold the replies to give, and mAsked records
    // what was asked or reported. A file pick with nothing queued counts as cancelled.
    ScriptedToolUi mUi;
};

TEST_F(ParticleDialogTest, ListsNameEmittersAndLabelParametersByKind)
{
    // A label joins name and image. An Indent of 2 puts six spaces before the name, and an emitter
    // without a name is called by its place counted from 1, so the third is Particle 3.
    EXPECT_EQ(Emitters(), (std::vector<std::string>{"glow - dot", "      spark", "Particle 3"}));
    EXPECT_EQ(State()->mEmitterSelection, 0);
    // A single node with equal ends shows one number, unequal ends show both, and a track with two
    // nodes, like Red, shows only [path].
    EXPECT_EQ(Params(), (std::vector<std::string>{"Name   glow", "Image   [dot]", "Additive   [true]", "Scale   [2]",
                                                  "Alpha   [0.5 to 1.25]", "Red   [path]"}));
    EditorParticleSelect(1, -1);
    EXPECT_EQ(Params(), (std::vector<std::string>{"Name   spark", "Indent   2"}));
    EditorParticleSelect(2, -1);
    EXPECT_EQ(Params(), (std::vector<std::string>{"Loops   [false]"}));
    EXPECT_FALSE(EditorIsParticleModified());
}

TEST_F(ParticleDialogTest, FloatsAreShownWithTheDecimalsTheyNeed)
{
    struct FormatCase
    {
        float x;
        const char* expected;
    };
    // Values that need one or two decimals show just those, while 0.125 needs three and gets six.
    // Floats near 100 lie about 0.0000076 apart, so the literal 100.000001f is already exactly
    // 100.
    const FormatCase cases[] = {{2.0f, "2"},     {-3.0f, "-3"},    {0.5f, "0.5"},
                                {1.25f, "1.25"}, {0.125f, "0.125000"}, {100.000001f, "100"}};
    for (const FormatCase& c : cases)
    {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(EditorFormatFloat(c.x), c.expected);
    }
}

TEST_F(ParticleDialogTest, EmitterCommandsReshapeTheListAndMarkTheEffectModified)
{
    mUi.mFiles.push_back(TreePath("res/fx/star.png"));
    EditorAddEmitter();
    // The new emitter goes in after the selected one, index 0, and becomes the selection. The
    // unnamed one moves from third to fourth place, so its label changes without an edit of its
    // own.
    EXPECT_EQ(Emitters(), (std::vector<std::string>{"glow - dot", "Particle 2 - star", "      spark", "Particle 4"}));
    EXPECT_EQ(State()->mEmitterSelection, 1);
    EXPECT_TRUE(EditorIsParticleModified());

    // A cancelled image pick adds nothing.
    EditorAddEmitter();
    EXPECT_EQ(Emitters().size(), 4u);

    EditorParticleSelect(0, -1);
    EditorDuplicateEmitter();
    EXPECT_EQ(Emitters()[1], "glow - dot");
    EXPECT_EQ(State()->mEmitterSelection, 1);
    EXPECT_EQ(Params().size(), 6u);

    // The selection follows the moved emitter: the copy trades places with the star emitter and
    // goes from 1 to 2. Two moves up then bring it to 0, and a third has nowhere to go and leaves
    // it there.
    EditorMoveEmitter(1);
    EXPECT_EQ(Emitters(), (std::vector<std::string>{"glow - dot", "Particle 2 - star", "glow - dot", "      spark",
                                                    "Particle 5"}));
    EXPECT_EQ(State()->mEmitterSelection, 2);
    EditorMoveEmitter(-1);
    EditorMoveEmitter(-1);
    EXPECT_EQ(State()->mEmitterSelection, 0);
    EditorMoveEmitter(-1);
    EXPECT_EQ(State()->mEmitterSelection, 0);

    // Removing keeps the place, or takes the new last one after the last.
    EditorRemoveEmitter();
    EXPECT_EQ(Emitters(), (std::vector<std::string>{"glow - dot", "Particle 2 - star", "      spark", "Particle 4"}));
    EXPECT_EQ(State()->mEmitterSelection, 0);
    EditorParticleSelect(3, -1);
    EditorRemoveEmitter();
    EXPECT_EQ(State()->mEmitterSelection, 2);
    EXPECT_EQ(Emitters().size(), 3u);
}

TEST_F(ParticleDialogTest, AddedParameterLandsAfterTheSelectedOne)
{
    EditorParticleSelect(1, -1);
    // Only the parameters the emitter lacks are offered; "Preroll" is the first of them.
    mUi.mIndices.push_back(0);
    // With no parameter selected there is none to land after, so the new one goes to the top of
    // the list.
    State()->mParamSelection = -1;
    EditorAddParam();
    EXPECT_EQ(Params(), (std::vector<std::string>{"Preroll   0", "Name   spark", "Indent   2"}));
    EXPECT_EQ(State()->mParamSelection, 0);
    EXPECT_TRUE(EditorIsParticleModified());

    // With the second selected the new one lands third; "Image" is next on the list.
    EditorParticleSelect(-1, 1);
    mUi.mIndices.push_back(0);
    EditorAddParam();
    EXPECT_EQ(Params(), (std::vector<std::string>{"Preroll   0", "Name   spark", "Image", "Indent   2"}));
    EXPECT_EQ(State()->mParamSelection, 2);

    // A string parameter starts empty; a track gets the table's default.
    EditorParticleSelect(2, 0);
    // The queued index counts in the offered list, not in the full table. This emitter has only
    // Loops, so 0 means Name here; for the emitter that had Name and Indent it meant Preroll.
    mUi.mIndices.push_back(0);
    EditorAddParam();
    EXPECT_EQ(Params(), (std::vector<std::string>{"Loops   [false]", "Name   "}));
    // Indent, Preroll and Image come before it.
    mUi.mIndices.push_back(3);
    EditorAddParam();
    EXPECT_EQ(Params()[2], "ImageRows   [1]");

    // The add left ImageRows selected at index 2, so moving up puts it at 1, ahead of Name.
    // Removing Name, by then the last, moves the selection to the new last parameter.
    EditorMoveParam(-1);
    EXPECT_EQ(Params(), (std::vector<std::string>{"Loops   [false]", "ImageRows   [1]", "Name   "}));
    EXPECT_EQ(State()->mParamSelection, 1);
    EditorParticleSelect(-1, 2);
    EditorRemoveParam();
    EXPECT_EQ(Params(), (std::vector<std::string>{"Loops   [false]", "ImageRows   [1]"}));
    EXPECT_EQ(State()->mParamSelection, 1);
}

TEST_F(ParticleDialogTest, ValueEditsMarkTheEffectModifiedOnlyWhenTheyChangeIt)
{
    struct EditCase
    {
        const char* label;
        int emitter;
        int param;
        void (*edit)();
        bool modified;
        const char* line;   // the parameter's line afterwards
    };
    // An edit counts only if the stored value ends up different. A number must fill the whole
    // text: 2x is turned away for its tail and 99999999999 because it exceeds 2147483647, while
    // the blanks around 1 are accepted.
    const EditCase cases[] = {
        {"the same name", 0, 0, [] { EditorSetString("glow"); }, false, "Name   glow"},
        {"a new name", 0, 0, [] { EditorSetString("ember"); }, true, "Name   ember"},
        {"the same indent", 1, 1, [] { EditorSetInt("2"); }, false, "Indent   2"},
        {"no number", 1, 1, [] { EditorSetInt("2x"); }, false, "Indent   2"},
        {"beyond an int", 1, 1, [] { EditorSetInt("99999999999"); }, false, "Indent   2"},
        {"a new indent", 1, 1, [] { EditorSetInt(" 1 "); }, true, "Indent   1"},
        {"the same bool", 0, 2, [] { EditorSetBool(true); }, false, "Additive   [true]"},
        {"a new bool", 0, 2, [] { EditorSetBool(false); }, true, "Additive   [false]"},
    };
    for (const EditCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        // Goes back to the saved effect and clears the flag, so each case starts from the same
        // values and reads a flag of its own making.
        EditorDiscardParticleEdits();
        EditorParticleSelect(c.emitter, c.param);
        c.edit();
        EXPECT_EQ(EditorIsParticleModified(), c.modified);
        EXPECT_EQ(Params()[(size_t)c.param], c.line);
    }
}

TEST_F(ParticleDialogTest, NodeFieldsEditTheSelectedNodeAndIgnoreWhatIsNoNumber)
{
    EditorParticleSelect(0, 4);   // Alpha, 0.5 to 1.25
    ParticleNodeFields& fields = State()->mFields;
    ASSERT_TRUE(fields.mShown);
    EXPECT_EQ(fields.mLow, "0.5");
    // The second field holds the width of the range, not its upper end: 1.25 - 0.5 = 0.75.
    EXPECT_EQ(fields.mRange, "0.75");
    EXPECT_EQ(fields.mTime, "0");

    struct FieldCase
    {
        const char* label;
        std::string ParticleNodeFields::*field;
        const char* text;
        float low, high;
    };
    // The cases build on each other, so their order matters. A low of 1 carries the width of 0.75
    // along and gives 1 to 1.75; the two unusable texts change nothing; a range of 3 gives 1 to 4;
    // and -2 counts as 0, which leaves 1 to 1.
    const FieldCase cases[] = {
        {"a low keeps the range", &ParticleNodeFields::mLow, "1", 1.0f, 1.75f},
        {"no number", &ParticleNodeFields::mLow, "abc", 1.0f, 1.75f},
        {"beyond a float", &ParticleNodeFields::mLow, "1e999", 1.0f, 1.75f},
        {"a range", &ParticleNodeFields::mRange, "3", 1.0f, 4.0f},
        {"a negative range is clamped", &ParticleNodeFields::mRange, "-2", 1.0f, 1.0f},
    };
    for (const FieldCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        // Refills the fields from the node first. Without it the rejected text of the case before,
        // such as abc, would still stand in its field when the next value is applied.
        EditorUpdateNodeFields();
        fields.*c.field = c.text;
        EditorNodeDataChanged();
        const DefScalarTrack* pTrack = EditorGetSelectedParam();
        ASSERT_NE(pTrack, nullptr);
        EXPECT_EQ(pTrack->p[0].min, c.low);
        EXPECT_EQ(pTrack->p[0].max, c.high);
    }
    EXPECT_TRUE(EditorIsParticleModified());
    EXPECT_EQ(Params()[4], "Alpha   [1]");
    EXPECT_EQ(fields.mRange, "-2") << "the field keeps what was typed";

    // One call applies all four changes. The time is held to at most 1, so 7 ends as 1, while the
    // other three are stored as given.
    fields.mTime = "7";
    fields.mCurve = 4;
    fields.mDistribution = 2;
    fields.mInherit = false;
    EditorNodeDataChanged();
    const DefScalarTrack* pTrack = EditorGetSelectedParam();
    EXPECT_EQ(pTrack->p[0].t, 1.0f);
    EXPECT_EQ(pTrack->p[0].curve, 4);
    EXPECT_EQ(pTrack->distribution, 2);
    EXPECT_FALSE(pTrack->inherit);
}

TEST_F(ParticleDialogTest, AClickInTheGraphAddsANodeAndADragMovesIt)
{
    EditorParticleSelect(0, 3);   // Scale, one node at 2: the graph shows 0..5
    State()->mGraph.mOuter = RectI{0, 0, 130, 130};   // the plot runs from (22, 10) to (122, 110)
    EditorParticleDialogRefresh(-1, -1);
    EXPECT_EQ(State()->mGraph.mMaximum, 5.0f);
    // The plot is 100 pixels each way with y growing downwards, and 5 is its top value. x = 72
    // gives t = (72 - 22) / 100 = 0.5, and y = 50 gives (110 - 50) / 100 * 5 = 3.
    NodeGraphResponse down = EditorParticleGraphLeftDown(72, 50);
    EXPECT_TRUE(down.mCapture);
    EXPECT_TRUE(EditorIsParticleModified());
    EXPECT_EQ(Params()[3], "Scale   [path]");
    const DefScalarTrack* pTrack = EditorGetSelectedParam();
    ASSERT_EQ(pTrack->pCount, 2);
    EXPECT_FLOAT_EQ(pTrack->p[1].t, 0.5f);
    EXPECT_FLOAT_EQ(pTrack->p[1].min, 3.0f);
    EXPECT_EQ(State()->mFields.mLow, "3");

    // The button is still down, so the move drags the node just added: (110 - 90) / 100 * 5 = 1.
    EditorParticleGraphMouseMove(72, 90);
    EditorParticleGraphLeftUp();
    EXPECT_FLOAT_EQ(EditorGetSelectedParam()->p[1].min, 1.0f);
    EXPECT_EQ(State()->mFields.mLow, "1");

    // A right-click on a low handle deletes the node.
    Vec2I low = EditorGetNodePoint(State()->mGraph, 1, false);
    EditorParticleGraphRightDown(low.x, low.y);
    EXPECT_EQ(Params()[3], "Scale   [2]");
}

TEST_F(ParticleDialogTest, SaveWritesTheSourceThatLoadsBackEqual)
{
    EditorParticleSelect(0, 0);
    EditorSetString("ember");
    mUi.mFiles.push_back(TreePath("res/fx/sub/star.png"));
    EditorAddEmitter();
    std::vector<std::string> emitters = Emitters();
    ASSERT_TRUE(EditorSaveParticle());
    EXPECT_FALSE(EditorIsParticleModified());
    std::string source = Source();
    // References are written from the effect's own folder.
    EXPECT_NE(source.find("<Image>dot.texture</Image>"), std::string::npos) << source;
    // The picked star.png is stored as a reference to its texture asset. A reference into a
    // subfolder starts with ./ while one to the same folder is the bare file name.
    EXPECT_NE(source.find("<Image>./sub/star.texture</Image>"), std::string::npos) << source;

    // Loaded afresh from the file, the effect is the one edited.
    EditorParticleDialogClose();
    // The viewer's lock is let go so that the purge can drop the edited data; locking again loads
    // the file and restores the lock that TearDown releases. Without the purge the comparison
    // would say nothing about the file.
    AssetCatalogUnlockAsset(mpEffect);
    AssetCatalogPurgeAsset(mpEffect);
    AssetCatalogLockAsset(mpEffect);
    EditorParticleDialogOpen();
    EXPECT_EQ(Emitters(), emitters);
    EXPECT_EQ(Params(), (std::vector<std::string>{"Name   ember", "Image   [dot]", "Additive   [true]", "Scale   [2]",
                                                  "Alpha   [0.5 to 1.25]", "Red   [path]"}));
}

// A save that would write what the file already holds leaves the file, its time included, so
// nothing built from it looks stale; a changed effect is written.
TEST_F(ParticleDialogTest, SavingAnUnchangedEffectLeavesItsFileAsItIs)
{
    // The first save puts the effect in the writer's form.
    ASSERT_TRUE(EditorSaveParticle());
    std::string written = Source();
    // The fixture's text is laid out by hand, so the first save must change it; only from here on
    // does the file hold what a further save would write.
    ASSERT_NE(written, kEffect);
    std::filesystem::path file = TreePath(kEffectPath);
    // A year back, so that a write would show as a different time even with a coarse file clock.
    const auto oldTime = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 365);
    std::filesystem::last_write_time(file, oldTime);

    ASSERT_TRUE(EditorSaveParticle());
    EXPECT_EQ(Source(), written);
    EXPECT_TRUE(std::filesystem::last_write_time(file) == oldTime);

    EditorParticleSelect(0, 0);
    EditorSetString("ember");
    ASSERT_TRUE(EditorSaveParticle());
    EXPECT_NE(Source().find("<Name>ember</Name>"), std::string::npos);
    EXPECT_FALSE(std::filesystem::last_write_time(file) == oldTime);
}

TEST_F(ParticleDialogTest, SaveAsWritesANewEffectAndLeavesTheOldFileAsItWas)
{
    std::string before = Source();
    EditorParticleSelect(0, 0);
    EditorSetString("ember");
    mUi.mFiles.push_back(TreePath("res/fx/copy"));
    EditorSaveParticleAs();
    EXPECT_EQ(mUi.mAsked.back(), "Save Particle As: save");
    EXPECT_EQ(Source(), before);
    XAsset* pCopy = AssetPtrFromPath("res/fx/copy.particle", ASSET_TYPE_PARTICLE);
    EXPECT_EQ(EditModeGetViewedAsset(), pCopy);
    EXPECT_FALSE(EditorIsParticleModified());
    std::string copy = mTree.Read("res/fx/copy.particle");
    EXPECT_NE(copy.find("<Name>ember</Name>"), std::string::npos) << copy;
    EXPECT_NE(copy.find("<Image>dot.texture</Image>"), std::string::npos) << copy;
    EXPECT_EQ(Params()[0], "Name   ember");
    // The old effect is no longer held by the viewer.
    EXPECT_EQ(mpEffect->lockCount, 0);
}

TEST_F(ParticleDialogTest, SaveAsOntoItsOwnFileIsASaveAndOntoAnEffectInUseIsRefused)
{
    EditorParticleSelect(0, 0);
    EditorSetString("ember");
    mUi.mFiles.push_back(TreePath(kEffectPath));
    EditorSaveParticleAs();
    EXPECT_FALSE(EditorIsParticleModified());
    EXPECT_NE(Source().find("<Name>ember</Name>"), std::string::npos);
    EXPECT_EQ(EditModeGetViewedAsset(), mpEffect);

    WriteFile("res/fx/busy.particle", "<Particle><emitter><Name>busy</Name></emitter></Particle>\n");
    XAsset* pBusy = AssetPtrFromPath("res/fx/busy.particle", ASSET_TYPE_PARTICLE);
    // A lock is what marks an effect as in use, and here the test itself holds one. The unlock at
    // the end pairs with this call.
    AssetCatalogLockAsset(pBusy);
    EditorSetString("flare");
    mUi.mFiles.push_back(TreePath("res/fx/busy.particle"));
    EditorSaveParticleAs();
    EXPECT_EQ(mUi.mAsked.back().rfind("Can't save: ", 0), 0u) << mUi.mAsked.back();
    EXPECT_TRUE(EditorIsParticleModified());
    EXPECT_EQ(EditModeGetViewedAsset(), mpEffect);
    EXPECT_NE(mTree.Read("res/fx/busy.particle").find("busy"), std::string::npos);
    AssetCatalogUnlockAsset(pBusy);
}

// Its images usually lie beside the effect, so the image browser starts there.
TEST_F(ParticleDialogTest, TheImageBrowserStartsInTheEffectsFolder)
{
    EditorAddEmitter();
    EXPECT_EQ(mUi.mAsked.back(), "Pick Image File: file");
    EXPECT_TRUE(std::filesystem::equivalent(mUi.mLastFolder, TreePath("res/fx"))) << mUi.mLastFolder;
}

TEST_F(ParticleDialogTest, SaveAsOntoAnExistingFileAsksBeforeReplacingIt)
{
    const std::string other = "<Particle><emitter><Name>other</Name></emitter></Particle>\n";
    WriteFile("res/fx/other.particle", other);
    EditorParticleSelect(0, 0);
    EditorSetString("ember");
    const std::string question = "Save Particle As: '" + TreePath("res/fx/other.particle") +
                                 "' already exists. Replace it?";
    // No and Cancel must come to the same. Since neither changes anything, the second round starts
    // from the same state and the Yes below still has the edit to write.
    for (ToolUiAnswer answer : {TOOLUI_NO, TOOLUI_CANCEL})
    {
        mUi.mFiles.push_back(TreePath("res/fx/other.particle"));
        mUi.mAnswers.push_back(answer);
        EditorSaveParticleAs();
        EXPECT_EQ(mUi.mAsked.back(), question);
        EXPECT_EQ(mTree.Read("res/fx/other.particle"), other);
        EXPECT_EQ(EditModeGetViewedAsset(), mpEffect);
        EXPECT_TRUE(EditorIsParticleModified());
    }
    mUi.mFiles.push_back(TreePath("res/fx/other.particle"));
    mUi.mAnswers.push_back(TOOLUI_YES);
    EditorSaveParticleAs();
    EXPECT_NE(mTree.Read("res/fx/other.particle").find("<Name>ember</Name>"), std::string::npos);
    EXPECT_EQ(EditModeGetViewedAsset(), AssetPtrFromPath("res/fx/other.particle", ASSET_TYPE_PARTICLE));
    EXPECT_FALSE(EditorIsParticleModified());

    // A new file is written without a question.
    size_t asked = mUi.mAsked.size();
    mUi.mFiles.push_back(TreePath("res/fx/fresh.particle"));
    EditorSaveParticleAs();
    ASSERT_EQ(mUi.mAsked.size(), asked + 1);
    EXPECT_EQ(mUi.mAsked.back(), "Save Particle As: save");
    EXPECT_NE(mTree.Read("res/fx/fresh.particle").find("<Name>ember</Name>"), std::string::npos);
}

TEST_F(ParticleDialogTest, AFileThatCannotBeWrittenIsReported)
{
    // A folder where the effect's file would be: nothing can open it for writing.
    std::filesystem::create_directories(mTree.Path() / "res/fx/folder.particle");
    XAsset* pFolder = AssetPtrFromPath("res/fx/folder.particle", ASSET_TYPE_PARTICLE);
    AssetCatalogNewSourceAsset(AssetGetPath(pFolder), ASSET_TYPE_PARTICLE,
                               DefHeaderDuplicate(mpEffect->pAssetData, gpParticleDefMap));
    EditModeSetViewedAsset(pFolder);
    EditorParticleDialogOpen();
    // Sets the flag without a real edit, so that the check after the failed save shows that
    // failing does not clear it.
    EditorSetModified();
    EXPECT_FALSE(EditorSaveParticle());
    ASSERT_FALSE(mUi.mAsked.empty());
    EXPECT_EQ(mUi.mAsked.back().rfind("Can't save: Failed to save '", 0), 0u) << mUi.mAsked.back();
    EXPECT_TRUE(EditorIsParticleModified());
    EditorParticleDialogClose();
    EditModeSetViewedAsset(mpEffect);
    EditorParticleDialogGetState()->mModified = false;
}

// The disk as good as full: no file may grow past a few bytes until the scope ends (the signal a
// write past the limit sends is ignored, so the write itself fails).
class FullDisk
{
public:
    // The signal is ignored before the limit drops, since its default action would end the process
    // at the first write past it. Only the soft limit is lowered: an unprivileged process may not
    // raise its hard limit again, so the restore would fail.
    FullDisk()
    {
        getrlimit(RLIMIT_FSIZE, &mPrevious);
        mPreviousHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit small = {16, mPrevious.rlim_max};
        setrlimit(RLIMIT_FSIZE, &small);
    }
    // Lifts the limit before the old handler returns, so that handler never meets the low limit.
    ~FullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &mPrevious);
        signal(SIGXFSZ, mPreviousHandler);
    }

private:
    rlimit mPrevious;
    void (*mPreviousHandler)(int);
};

// Saved as a new effect on a full disk: the save fails and leaves nothing where the source is
// looked for (an empty file there would be read as a broken effect at the next start).
TEST_F(ParticleDialogTest, AFailedSaveAsCreatesNoFile)
{
    const char* const kNewPath = "res/fx/new.particle";
    EditorParticleSelect(0, 0);
    EditorSetString("ember");
    mUi.mFiles.push_back(TreePath(kNewPath));
    {
        FullDisk full;
        EditorSaveParticleAs();
    }
    ASSERT_FALSE(mUi.mAsked.empty());
    EXPECT_EQ(mUi.mAsked.back().rfind("Can't save: Failed to save '", 0), 0u) << mUi.mAsked.back();
    EXPECT_TRUE(EditorIsParticleModified());
    EXPECT_FALSE(std::filesystem::exists(TreePath(kNewPath)));
    // A default-constructed directory_iterator is the end, so the distance counts the folder's
    // entries; a partly written or temporary file left behind would make it more than 1.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(TreePath("res/fx")), {}), 1) << "spark.particle alone";

    // With room again the same save writes the effect.
    EXPECT_TRUE(EditorSaveParticle());
    // The plain save went to the new path, so the failed Save As had already made the new effect
    // the viewed one, with the edit still pending.
    EXPECT_NE(mTree.Read(kNewPath).find("<Name>ember</Name>"), std::string::npos);
}

} // namespace
