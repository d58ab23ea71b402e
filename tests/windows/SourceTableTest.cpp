// Every kind of source the program reads, given each defect a file can have (a word for a number, a
// number for a name, nan, inf, empty, cut short, other bytes, missing, a folder, a dangling link, a
// link to a device, a named pipe, a picture past what its stored texture holds), to every command
// that loads it, and to the game: a command refuses it with a line naming it and exit 1, before any
// window, writing nothing; the menu's makers refuse it writing nothing; the game draws what uses it
// and plays on.
#include "SourceTable.h"

#include "Editor/EditorViewer.h"
#include "data/AssetCatalog.h"
#include "data/AssetSource.h"
#include "data/AssetType.h"
#include "sound/Sound.h"
#include "support/AssetFixture.h"
#include "support/ChildCheck.h"
#include "support/ChildRun.h"
#include "support/DebugOutputCapture.h"
#include "support/ScratchFolder.h"
#include "support/TestShell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{

constexpr int GAME_STEPS = 10;
constexpr int DISPLAY_WAIT_SECONDS = 120;
constexpr size_t OUTPUT_TAIL = 3000;

// The end of a long output, where a run says why it stopped.
std::string Tail(const std::string& output)
{
    return output.size() > OUTPUT_TAIL ? "..." + output.substr(output.size() - OUTPUT_TAIL) : output;
}

bool IsToolFile(const SourceKind& kind)
{
    return kind.mGameUse == SOURCE_GAME_MAKER;
}

// The kinds the registry names, as "<type>:<suffix>": each registered type's source extensions, its
// text definition when it has none, and its side-car; a type without paths by its schema's name.
std::vector<std::string> RegisteredKinds()
{
    std::vector<std::string> kinds;
    for (int32_t type = 1; type < ASSET_TYPE_COUNT; type++)
    {
        if (AssetTypeGetDefMap(type) == nullptr)
            continue;
        std::string extension = AssetTypeGetExtension(type);
        if (extension.empty())
        {
            kinds.push_back(AssetTypeGetName(type));
            continue;
        }
        const char* const* extensions = nullptr;
        int count = 0;
        AssetSourceGetExtensions(type, &extensions, &count);
        for (int i = 0; i < count; i++)
            kinds.push_back(extension + ":" + extensions[i]);
        if (count == 0 || !AssetSideCarMakeFullPath(("res/a." + extension).c_str(), type).IsEmpty())
            kinds.push_back(extension + ":." + extension + ".xml");
    }
    return kinds;
}

using SourceTableRegistry = AssetFixture;

// A kind the registry gains joins the table by failing here until it has a row.
TEST_F(SourceTableRegistry, EveryKindOfSourceTheRegistryNamesHasARow)
{
    StartSources();
    const std::vector<SourceKind>& rows = SourceTableKinds();
    std::vector<std::string> registered = RegisteredKinds();
    for (const std::string& kind : registered)
    {
        bool row = std::any_of(rows.begin(), rows.end(), [&](const SourceKind& r) { return kind == r.mSuffix; });
        EXPECT_TRUE(row || SourceTableNoFixture().count(kind) != 0) << kind << " has no row in the source table";
        EXPECT_FALSE(row && SourceTableNoFixture().count(kind) != 0) << kind << " has a row and a reason for none";
    }
    for (const SourceKind& row : rows)
    {
        bool named = std::find(registered.begin(), registered.end(), row.mSuffix) != registered.end();
        EXPECT_TRUE(named || IsToolFile(row)) << row.mSuffix << " is no kind of source the registry names";
    }
}

class SourceTable : public testing::TestWithParam<SourceKind>
{
protected:
    void SetUp() override
    {
        std::string why;
        ASSERT_TRUE(SourceTableMakeTree(GetParam(), Tree(), &why)) << why;
    }

    fs::path Tree() const { return mScratch.Path() / "shipped"; }

    // A copy of the shipped tree with the defect made in the kind's file; null defect: as shipped.
    fs::path Copy(const SourceDefect* pDefect)
    {
        fs::path copy = mScratch.Path() / ("copy" + std::to_string(mCopies++));
        SourceTableCopyTree(Tree(), copy);
        copy = fs::canonical(copy);
        if (pDefect != nullptr)
            pDefect->mMake(copy / GetParam().mFile, GetParam());
        return copy;
    }

    fs::path Data() const { return mScratch.Path() / "data"; }

    // A command that opens a window opens an invisible one and ends after the first frame that
    // shows its world or asset: one that exits 1 with its refusal refused before any window.
    ChildProgramEnd Run(const fs::path& tree, std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), TEST_PROGRAM);
        arguments.insert(arguments.end(), {"-offscreen", "-quit_at_title"});
        return ChildRunProgramIn(tree, arguments, {"XDG_DATA_HOME=" + Data().string()});
    }

    ScratchFolder mScratch{"sourcetable"};
    int mCopies = 0;
};

// What the command does with the shipped tree: it reads, so a refusal below is the defect's.
void ExpectTakes(const SourceCommand& command, const SourceKind& kind, const fs::path& tree,
                 const ChildProgramEnd& run)
{
    EXPECT_EQ(run.mExitCode, 0) << Tail(run.mOutput);
    EXPECT_FALSE(SourceTableSays(run.mOutput, command.mRefusals, kind, tree)) << Tail(run.mOutput);
    EXPECT_EQ(run.mOutput.find("Can't load asset"), std::string::npos) << Tail(run.mOutput);
}

void ExpectRefuses(const SourceCommand& command, const SourceKind& kind, const fs::path& tree,
                   const ChildProgramEnd& run)
{
    EXPECT_EQ(run.mExitCode, 1) << Tail(run.mOutput);
    EXPECT_TRUE(SourceTableSays(run.mOutput, command.mRefusals, kind, tree))
        << "no line names " << kind.mAsset << "\n" << Tail(run.mOutput);
}

TEST_P(SourceTable, EveryCommandThatLoadsItRefusesEachDefectWritingNothing)
{
    const SourceKind& kind = GetParam();
    for (const SourceCommand& command : SourceTableCommands())
    {
        std::vector<std::string> arguments = command.mArguments(kind);
        if (arguments.empty())
            continue;
        SCOPED_TRACE(std::string("as shipped, ") + command.mLabel);
        fs::path tree = Copy(nullptr);
        ExpectTakes(command, kind, tree, Run(tree, arguments));
    }
    for (const SourceDefect& defect : SourceTableDefects())
    {
        for (const SourceCommand& command : SourceTableCommands())
        {
            std::vector<std::string> arguments = command.mArguments(kind);
            if (arguments.empty() || !SourceTableMeets(defect, kind, command.mNames))
                continue;
            SCOPED_TRACE(std::string(defect.mLabel) + ", " + command.mLabel);
            fs::path tree = Copy(&defect);
            SourceTableSnapshot before = SourceTableTakeSnapshot(tree);
            ChildProgramEnd run = Run(tree, arguments);
            ExpectRefuses(command, kind, tree, run);
            EXPECT_EQ(SourceTableChanges(before, SourceTableTakeSnapshot(tree), command.mWrites), "");
            EXPECT_EQ(SourceTableChanges({}, SourceTableTakeSnapshot(Data())), "") << "in the data folder";
        }
    }
}

// ---- The game ----

bool Fail(const std::string& why)
{
    fprintf(stderr, "%s\n", why.c_str());
    return false;
}

// Each menu maker that loads the kind, as the menu runs it in the game: with a defect it meets it
// makes nothing, says why naming the source and writes nothing; otherwise it makes its output.
bool MakersTake(const SourceKind& kind, const fs::path& tree, const SourceDefect* pDefect)
{
    bool ok = true;
    for (const SourceMaker& maker : SourceTableMakers())
    {
        if (!maker.mLoads(kind))
            continue;
        DebugOutputCapture output;
        SourceTableSnapshot before = SourceTableTakeSnapshot(tree);
        std::string shown;
        bool made = maker.mRun(kind, &shown);
        std::string label = std::string(maker.mLabel) + ": ";
        if (pDefect == nullptr || !SourceTableMeets(*pDefect, kind, maker.mNames))
        {
            ok = (made || Fail(label + "made nothing\n" + Tail(output.Text()))) && ok;
            continue;
        }
        ok = (!made || Fail(label + "made its output")) && ok;
        std::string said = output.Text() + "\n" + shown;
        ok = (SourceTableSays(said, maker.mRefusals, kind, tree) ||
              Fail(label + "no line names " + kind.mAsset + "\n" + Tail(said))) &&
             ok;
        std::string changes = SourceTableChanges(before, SourceTableTakeSnapshot(tree));
        ok = (changes.empty() || Fail(label + changes)) && ok;
    }
    return ok;
}

// The game's use of the kind, then a few more steps, each drawing a frame with what is viewed or
// laid out (a failure copy draws nothing).
bool GameUses(const SourceKind& kind)
{
    XAsset* pAsset = kind.mGameAsset != nullptr ? AssetPtrFromPath(kind.mGameAsset, AssetTypeFromPath(kind.mGameAsset))
                                                : nullptr;
    bool ok = true;
    switch (kind.mGameUse)
    {
    case SOURCE_GAME_VIEW:
        ok = EditModeViewAsset(pAsset) || Fail(std::string("the viewer does not show ") + kind.mGameAsset);
        break;
    case SOURCE_GAME_WORLD:
        EditModeEditWorld(pAsset);
        break;
    case SOURCE_GAME_SOUND:
        SoundPlay(pAsset);
        break;
    case SOURCE_GAME_MAKER:
        break;
    }
    for (int step = 0; step < GAME_STEPS; step++)
        TestShellRunSteps(1);
    return ok;
}

// In a child of its own, which an assertion ends: the game started in the tree as a player starts
// it, the menu's makers, then the game's use of the kind.
bool GameTakes(const SourceKind& kind, const fs::path& tree, const SourceDefect* pDefect)
{
    ChildCheckResult result = ChildCheckRun([&] { return chdir(tree.c_str()) == 0; }, [&] {
        RecordingApp app;
        if (!TestShellAwaitDisplay(DISPLAY_WAIT_SECONDS))
            return Fail("the display takes no connection");
        if (!TestShellStart(&app, {"gorb"}))
            return Fail("the game did not start");
        // The game is running once its first step has run.
        TestShellRunSteps(1);
        bool ok = MakersTake(kind, tree, pDefect);
        ok = GameUses(kind) && ok;
        TestShellStop();
        return ok;
    });
    return result == CHILD_CHECK_PASSED;
}

TEST_P(SourceTable, TheGameDrawsEachDefectAndItsMakersRefuseIt)
{
    if (getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs a display";
    const SourceKind& kind = GetParam();
    EXPECT_TRUE(GameTakes(kind, Copy(nullptr), nullptr)) << "as shipped; the child's output says why";
    for (const SourceDefect& defect : SourceTableDefects())
    {
        if (defect.mApplies(kind))
        {
            EXPECT_TRUE(GameTakes(kind, Copy(&defect), &defect)) << defect.mLabel << "; the child's output says why";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, SourceTable, testing::ValuesIn(SourceTableKinds()),
                         [](const testing::TestParamInfo<SourceKind>& info) { return std::string(info.param.mLabel); });

} // namespace
