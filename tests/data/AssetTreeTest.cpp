// The tree's hold and its putting back: a run holds the working folder while it changes it; the
// start that takes the hold next puts back a set a killed run left, sweeps the leftovers of the
// tree's folders (never one a link leads out to) and says so in one line; no start puts back a run
// under way; a run the tree is held from is told who holds it.
#include "data/AssetTree.h"

#include "AssetFixture.h"
#include "core/XFileReplace.h"
#include "support/ChildRun.h"
#include "support/DebugOutputCapture.h"
#include "support/LockHook.h"
#include "support/NameHook.h"
#include "support/ScratchFolder.h"

#include "WinProcess.h"
#include "WinSignal.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// The program's name as the system gives it, which a holder's command line begins with.
std::string ProgramName()
{
    return fs::read_symlink("/proc/self/exe").filename().string();
}

class AssetTreeTest : public AssetFixture
{
protected:
    void SetUp() override
    {
        AssetFixture::SetUp();
        for (const auto& [path, bytes] : kOld)
            WriteFile(path, bytes);
    }

    void TearDown() override
    {
        NameHookClear();
        LockHookClear();
        AssetFixture::TearDown();
    }

    // Every file under the tree, by its path inside it, with its bytes.
    std::map<std::string, std::string> Files() const
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(mTree.Path()))
        {
            if (!entry.is_regular_file())
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            files[entry.path().lexically_relative(mTree.Path()).string()] =
                std::string(std::istreambuf_iterator<char>(in), {});
        }
        return files;
    }

    bool Replace(const char* path, const std::string& bytes)
    {
        return XFileReplaceWithBytes(TreePath(path).c_str(), bytes.data(), bytes.size());
    }

    // A run in a child: it starts on the tree, holds it and changes files in a set, killed where
    // the hook says.
    ChildEnd KilledRun(const std::function<void()>& changes)
    {
        return ChildRun([&] {
            StartSources();
            XString holder;
            AssetTreeHold(ASSET_TREE_WAIT, "a run", &holder);
            XFileReplaceSet* pSet = XFileReplaceSetBegin();
            changes();
            XFileReplaceSetCommit(pSet);
        });
    }

    const std::map<std::string, std::string> kOld = {
        {"res/ui/a.png", "old a"}, {"sys/b.xml", "old b"}, {"xbin/res/ui/a.texture.xbin", "old c"}};
};

// A run killed in the middle of its set: the next start puts every file back as it was, removes
// the files the run made and the temporary files left in any folder of the tree (those a link
// leads to outside it stay, as does a file whose name only looks like one), and says so in one
// line naming the tree.
TEST_F(AssetTreeTest, TheNextStartPutsBackAKilledRunAndSweepsTheTree)
{
    ScratchFolder outside("tree-outside");
    std::ofstream(outside.File("xfr0004.tmp")) << "not the tree's";
    fs::create_directory_symlink(outside.Path(), mTree.Path() / "res/outside");
    WriteFile("res/xfr1.tmpx", "no temporary name");
    std::map<std::string, std::string> expected = Files();

    ChildEnd end = KilledRun([this] {
        NameHookAtRename("/sys/b.xml", NAME_HOOK_AFTER, [] { raise(SIGKILL); });
        Replace("res/ui/a.png", "new a");
        Replace("xbin/res/ui/d.texture.xbin", "new d");
        Replace("sys/b.xml", "new b");
    });
    ASSERT_TRUE(ChildEndedBySignal(end, SIGKILL));
    // And what earlier kills left, between a kept name's making and its entry.
    for (const char* leftover : {"res/deep/er/xfr0001.tmp", "xbin/xfr0002.tmp", "sys/xfr0003.tmp"})
        WriteFile(leftover, "a leftover no journal holds");
    DebugOutputCapture output;
    StartSources();
    EXPECT_EQ(Files(), expected);
    EXPECT_EQ(output.Text(), "Put back the files of a run stopped before its end in " + mTree.Path().string() +
                                 ": 2 old files back, 1 new files removed, 3 temporary files removed\n");
    EXPECT_EQ(outside.Read("xfr0004.tmp"), "not the tree's");
}

// The journal is a file of the tree, which may come from anywhere: a change it names outside the
// tree (or through a link of the tree that leads out of it) is left as it is, and said, while the
// rest is put back.
TEST_F(AssetTreeTest, AStartActsOnlyOnWhatAJournalNamesInsideTheTree)
{
    ScratchFolder outside("tree-outside");
    std::ofstream(outside.File("victim.txt")) << "not the tree's";
    fs::create_directory_symlink(outside.Path(), mTree.Path() / "res/outside");
    WriteFile("res/ui/new.png", "made by the run");
    XFileReplaceJournalContents contents;
    contents.mEntries = {{outside.File("victim.txt"), "", false},
                         {(mTree.Path() / "res/outside/victim.txt").string(), "", false},
                         {(mTree.Path() / "res/ui/new.png").string(), "", false}};
    WriteFile("xbin/outputs.journal", XFileReplaceJournalFormat(contents));
    DebugOutputCapture output;
    StartSources();
    EXPECT_EQ(outside.Read("victim.txt"), "not the tree's");
    EXPECT_EQ(Files(), kOld);
    EXPECT_EQ(output.Text(), "Can't put back what a run stopped before its end changed outside " +
                                 mTree.Path().string() + " (2 files, '" +
                                 (mTree.Path() / "res/outside/victim.txt").string() +
                                 "' among them): they are left as they are\n"
                                 "Put back the files of a run stopped before its end in " +
                                 mTree.Path().string() + ": 0 old files back, 1 new files removed, 0 temporary files "
                                 "removed\n");
}

// A run killed once its set was committed, as it let its old files go: the next start removes
// them, the new files staying, and says so. A start with nothing to put back says nothing.
TEST_F(AssetTreeTest, TheNextStartFinishesARunKilledOnceItsFilesWereMade)
{
    ChildEnd end = ChildRun([&] {
        StartSources();
        XString holder;
        AssetTreeHold(ASSET_TREE_WAIT, "a run", &holder);
        XFileReplaceSet* pSet = XFileReplaceSetBegin();
        Replace("res/ui/a.png", "new a");
        Replace("sys/b.xml", "new b");
        LockHookAfterNext([] { raise(SIGKILL); });
        XFileReplaceSetCommit(pSet);
    });
    ASSERT_TRUE(ChildEndedBySignal(end, SIGKILL));
    std::map<std::string, std::string> made = kOld;
    made["res/ui/a.png"] = "new a";
    made["sys/b.xml"] = "new b";
    for (int start = 0; start < 2; start++)
    {
        SCOPED_TRACE(start == 0 ? "the first start" : "the next");
        DebugOutputCapture output;
        StartSources();
        EXPECT_EQ(Files(), made);
        EXPECT_EQ(output.Text(), start == 0 ? "Finished a run stopped once its files were made in " +
                                                  mTree.Path().string() +
                                                  ": 2 old files it kept aside removed, 0 temporary files removed\n"
                                            : "");
        StopSources();
    }
}

// A run that holds the tree is under way: a start beside it puts nothing back, its kept old files
// and journal staying; once it is killed, the next start puts its set back.
TEST_F(AssetTreeTest, NoStartPutsBackARunUnderWay)
{
    ChildBeside run([this](ChildBeside& self) {
        StartSources();
        XString holder;
        AssetTreeHold(ASSET_TREE_WAIT, "a run", &holder);
        XFileReplaceSetBegin();
        if (!Replace("res/ui/a.png", "new a") || !self.Tell())
            _exit(1);
        for (;;)
            pause();
    });
    ASSERT_TRUE(run.Heard());
    std::map<std::string, std::string> underWay = Files();
    {
        DebugOutputCapture output;
        StartSources();
        EXPECT_EQ(Files(), underWay);
        EXPECT_EQ(output.Text(), "");
        StopSources();
    }
    run.Kill();
    StartSources();
    EXPECT_EQ(Files(), kOld);
}

// Another process holds the tree: a start gives up at once and a maker after a moment, each told
// who holds it (its process and command line); a command waits, and a stop signal ends its wait.
TEST_F(AssetTreeTest, AHeldTreeIsRefusedNamingItsHolderOrWaitedFor)
{
    StartSources();
    ChildBeside holder(HoldTreeUntilKilled);
    ASSERT_TRUE(holder.Heard());
    const std::string named = "pid " + std::to_string(holder.Pid()) + " (" + ProgramName() + " ";
    for (AssetTreeWait wait : {ASSET_TREE_TRY, ASSET_TREE_BRIEFLY})
    {
        SCOPED_TRACE(wait == ASSET_TREE_TRY ? "tried" : "briefly");
        XString other;
        EXPECT_FALSE(AssetTreeHold(wait, "a maker", &other));
        EXPECT_EQ(std::string(other.CStr()).rfind(named, 0), 0u) << other.CStr();
    }
    ChildEnd waited = ChildRun([] {
        PlatformCatchStopSignals();
        raise(SIGTERM);
        XString other;
        bool held = AssetTreeHold(ASSET_TREE_WAIT, "a command", &other);
        _exit(!held && other.IsEmpty() ? 0 : 1);
    });
    EXPECT_TRUE(waited.mInTime && WIFEXITED(waited.mStatus) && WEXITSTATUS(waited.mStatus) == 0)
        << "a stop signal ends the wait, naming no holder";
    holder.Kill();
    XString other;
    EXPECT_TRUE(AssetTreeHold(ASSET_TREE_TRY, "a maker", &other)) << "a killed holder holds nothing";
    AssetTreeLetGo();
}

} // namespace
