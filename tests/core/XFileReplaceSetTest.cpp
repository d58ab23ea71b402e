// Sets of replacements: the files a set replaces and removes change together or not at all, and
// nothing of the set is left beside them.
#include "core/XFileReplace.h"
#include "core/XPlatform.h"

#include "support/ChildRun.h"
#include "support/DebugOutputCapture.h"
#include "support/LockHook.h"
#include "support/NameHook.h"
#include "support/ScratchFolder.h"
#include "support/SmallDisk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace
{

namespace fs = std::filesystem;

// Each file of the folder with its bytes, and its time.
struct FolderState
{
    std::map<std::string, std::string> mBytes;
    std::map<std::string, fs::file_time_type> mTimes;
};

class XFileReplaceSetTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Write("a.png", "old a");
        Write("b.xml", "old b");
        Write("c.xbin", "old c");
        // Older than any write of the test: a file put back keeps its time.
        for (const char* name : {"a.png", "b.xml", "c.xbin"})
            fs::last_write_time(mFolder.Path() / name, fs::file_time_type::clock::now() - std::chrono::hours(1));
    }

    void Write(const char* name, const std::string& bytes) { std::ofstream(mFolder.Path() / name) << bytes; }

public:
    // What the cases' changes call.
    bool Replace(const char* name, const std::string& bytes)
    {
        std::string path = mFolder.File(name);
        return XFileReplaceWithBytes(path.c_str(), bytes.data(), bytes.size());
    }

    bool Remove(const char* name) { return XFileReplaceRemove(mFolder.File(name).c_str()); }

    // The folders of the file's path that are not there yet, as a maker makes them.
    void MakeFoldersFor(const char* name) { MakeDirectoriesInFullPath(mFolder.File(name).c_str()); }

    // The kept names of old files and temporary files in the folder.
    std::vector<std::string> Leftovers() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(mFolder.Path()))
        {
            std::string name = entry.path().filename().string();
            if (name.rfind("xfr", 0) == 0)
                names.push_back(name);
        }
        return names;
    }

protected:
    void TearDown() override
    {
        XFileReplaceJournalAt(nullptr);
        NameHookClear();
        LockHookClear();
    }

    FolderState State() const
    {
        FolderState state;
        for (const auto& entry : fs::directory_iterator(mFolder.Path()))
        {
            std::string name = entry.path().filename().string();
            state.mBytes[name] = mFolder.Read(name.c_str());
            state.mTimes[name] = entry.last_write_time();
        }
        return state;
    }

    // The journal of the folder put back, acting only in it.
    void Recover(XFileReplaceRecovery* pRecovery) const
    {
        XFileReplaceJournalRecover(mJournal.c_str(), {mFolder.Path().string()}, pRecovery);
    }

    ScratchFolder mFolder{"replaceset"};
    ScratchFolder mJournalFolder{"replaceset-journal"};
    const std::string mJournal = mJournalFolder.File("outputs.journal");
    DebugOutputCapture mOutput;
};

// What a maker does inside its set: each change must hold.
struct SetCase
{
    const char* mLabel;
    std::function<bool(XFileReplaceSetTest&)> mChanges;
    std::map<std::string, std::string> mCommitted;   // the folder after the commit
};

TEST_F(XFileReplaceSetTest, AnAbortPutsEveryFileBackAndACommitKeepsTheNewOnes)
{
    const std::map<std::string, std::string> old = {{"a.png", "old a"}, {"b.xml", "old b"}, {"c.xbin", "old c"}};
    const SetCase cases[] = {
        {"replaced", [](XFileReplaceSetTest& t) { return t.Replace("a.png", "new a") && t.Replace("b.xml", "new b"); },
         {{"a.png", "new a"}, {"b.xml", "new b"}, {"c.xbin", "old c"}}},
        {"made new", [](XFileReplaceSetTest& t) { return t.Replace("d.png", "new d"); },
         {{"a.png", "old a"}, {"b.xml", "old b"}, {"c.xbin", "old c"}, {"d.png", "new d"}}},
        {"removed", [](XFileReplaceSetTest& t) { return t.Remove("c.xbin") && t.Remove("none.xbin"); },
         {{"a.png", "old a"}, {"b.xml", "old b"}}},
        {"replaced twice, then removed and made again",
         [](XFileReplaceSetTest& t) {
             return t.Replace("a.png", "first a") && t.Replace("a.png", "second a") && t.Remove("a.png") &&
                    t.Replace("a.png", "third a");
         },
         {{"a.png", "third a"}, {"b.xml", "old b"}, {"c.xbin", "old c"}}},
        {"made new and removed", [](XFileReplaceSetTest& t) { return t.Replace("d.png", "new d") && t.Remove("d.png"); },
         old},
    };
    for (const SetCase& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        for (bool commit : {false, true})
        {
            FolderState before = State();
            XFileReplaceSet* pSet = XFileReplaceSetBegin();
            ASSERT_TRUE(c.mChanges(*this));
            if (commit)
            {
                XFileReplaceSetCommit(pSet);
                EXPECT_EQ(State().mBytes, c.mCommitted);
            }
            else
            {
                XFileReplaceSetAbort(pSet);
                FolderState after = State();
                EXPECT_EQ(after.mBytes, old);
                EXPECT_EQ(after.mTimes, before.mTimes) << "a file put back keeps its time";
            }
        }
        // The next case starts from the old files.
        for (const char* name : {"d.png"})
            fs::remove(mFolder.Path() / name);
        for (const auto& [name, bytes] : old)
            Write(name.c_str(), bytes);
    }
    EXPECT_EQ(mOutput.Text().find("can't"), std::string::npos) << mOutput.Text();
}

TEST_F(XFileReplaceSetTest, ANestedSetBecomesTheOuterOnesAtItsCommit)
{
    XFileReplaceSet* pOuter = XFileReplaceSetBegin();
    ASSERT_TRUE(Replace("a.png", "new a"));
    XFileReplaceSet* pKept = XFileReplaceSetBegin();
    ASSERT_TRUE(Replace("b.xml", "new b"));
    XFileReplaceSetCommit(pKept);
    XFileReplaceSet* pDropped = XFileReplaceSetBegin();
    ASSERT_TRUE(Replace("c.xbin", "new c"));
    ASSERT_TRUE(Replace("a.png", "newer a"));
    XFileReplaceSetAbort(pDropped);
    EXPECT_EQ(mFolder.Read("a.png"), "new a") << "the inner abort puts back what the inner set changed";
    EXPECT_EQ(mFolder.Read("c.xbin"), "old c");
    EXPECT_EQ(mFolder.Read("b.xml"), "new b");
    XFileReplaceSetAbort(pOuter);
    EXPECT_EQ(State().mBytes,
              (std::map<std::string, std::string>{{"a.png", "old a"}, {"b.xml", "old b"}, {"c.xbin", "old c"}}));
}

TEST_F(XFileReplaceSetTest, WhatIsWrittenWhileTheSetIsLeftIsNotItsOwn)
{
    XFileReplaceSet* pSet = XFileReplaceSetBegin();
    ASSERT_TRUE(Replace("a.png", "new a"));
    XFileReplaceSetLeave(pSet);
    ASSERT_TRUE(Replace("b.xml", "a profile saved between two steps"));
    XFileReplaceSetEnter(pSet);
    ASSERT_TRUE(Replace("c.xbin", "new c"));
    XFileReplaceSetAbort(pSet);
    EXPECT_EQ(State().mBytes, (std::map<std::string, std::string>{
                                  {"a.png", "old a"}, {"b.xml", "a profile saved between two steps"}, {"c.xbin", "old c"}}));
}

// A replacement that fails inside a set leaves the set to its caller, who aborts it: the files
// changed before are put back.
TEST_F(XFileReplaceSetTest, AFailedReplacementInASetIsUndoneWithTheRest)
{
    fs::create_directories(mFolder.Path() / "d.png" / "inside");
    FolderState before = State();
    XFileReplaceSet* pSet = XFileReplaceSetBegin();
    EXPECT_TRUE(Replace("a.png", "new a"));
    EXPECT_FALSE(Replace("d.png", "new d")) << "a folder is at its path";
    XFileReplaceSetAbort(pSet);
    EXPECT_EQ(State().mBytes, before.mBytes);
    EXPECT_EQ(State().mTimes, before.mTimes);
}

// Every folder below the test's folder.
std::set<std::string> Folders(const fs::path& root)
{
    std::set<std::string> folders;
    for (const auto& entry : fs::recursive_directory_iterator(root))
    {
        if (entry.is_directory())
            folders.insert(entry.path().lexically_relative(root).string());
    }
    return folders;
}

// The folders a set made for its files go at its abort once the files are put back, deepest first:
// a failed run leaves no empty tree behind. One that was there before stays, and so does one that
// something outside the set wrote into meanwhile; a nested set hands its folders to the outer one,
// and a commit keeps them.
TEST_F(XFileReplaceSetTest, AnAbortRemovesTheFoldersTheSetMadeAndNoOther)
{
    fs::create_directories(mFolder.Path() / "had");
    auto made = [this](const char* file) {
        MakeDirectoriesInFullPath(mFolder.File(file).c_str());
        return Replace(file, "new");
    };
    const struct
    {
        const char* mLabel;
        std::function<bool()> mChanges;
        std::set<std::string> mAfterAbort;
    } cases[] = {
        {"made for its file", [&] { return made("new/deep/d.png"); }, {"had"}},
        {"made inside one that was there", [&] { return made("had/inner/e.png"); }, {"had"}},
        {"written into from outside the set",
         [&] {
             bool changed = made("new/deep/d.png");
             Write("new/profile.sav", "saved beside the set's files");
             return changed;
         },
         {"had", "new"}},
        {"made by a nested set",
         [&] {
             XFileReplaceSet* pInner = XFileReplaceSetBegin();
             bool changed = made("new/deep/d.png");
             XFileReplaceSetCommit(pInner);
             return changed;
         },
         {"had"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        for (bool commit : {false, true})
        {
            XFileReplaceSet* pSet = XFileReplaceSetBegin();
            std::set<std::string> before = Folders(mFolder.Path());
            ASSERT_TRUE(c.mChanges());
            std::set<std::string> during = Folders(mFolder.Path());
            ASSERT_NE(during, before);
            if (commit)
                XFileReplaceSetCommit(pSet);
            else
                XFileReplaceSetAbort(pSet);
            EXPECT_EQ(Folders(mFolder.Path()), commit ? during : c.mAfterAbort) << (commit ? "committed" : "aborted");
            fs::remove_all(mFolder.Path() / "new");
            fs::remove_all(mFolder.Path() / "had/inner");
        }
    }
}

// A disk that fills part way through a set: the file that does not fit fails, and the abort puts
// back the one replaced before it, though the old files it keeps aside take room too.
TEST_F(XFileReplaceSetTest, AFullDiskPartWayThroughASetPutsBackWhatItChanged)
{
    const std::string oldText(8000, 'o');
    ChildCheckResult result = SmallDiskRun(mFolder.Path(), 64, [&] {
        if (!Replace("a.png", oldText) || !Replace("b.xml", oldText))
            return false;
        XFileReplaceSet* pSet = XFileReplaceSetBegin();
        bool first = Replace("a.png", std::string(8000, 'n'));
        bool second = Replace("b.xml", std::string(256 * 1024, 'n'));
        XFileReplaceSetAbort(pSet);
        FolderState after = State();
        bool back = after.mBytes == std::map<std::string, std::string>{{"a.png", oldText}, {"b.xml", oldText}};
        fprintf(stderr, "first replaced %d, second replaced %d, both back and nothing else %d\n", first, second, back);
        return first && !second && back;
    });
    if (result == CHILD_CHECK_UNAVAILABLE)
        GTEST_SKIP() << "no small file system can be mounted here (needs root or user namespaces)";
    EXPECT_EQ(result, CHILD_CHECK_PASSED);
}

// A remove whose deletion fails leaves the path's file there, its kept name a second name of it: the
// abort's rename between the two names does nothing, and the kept name goes.
TEST_F(XFileReplaceSetTest, AnAbortLeavesNoSecondNameOfAFileThatStayed)
{
    FolderState before = State();
    XFileReplaceSet* pSet = XFileReplaceSetBegin();
    ASSERT_TRUE(Replace("a.png", "new a"));
    LockHookRefuse(1, EAGAIN);
    EXPECT_FALSE(Remove("c.xbin")) << "the deletion counts the file as held";
    EXPECT_TRUE(XFileReplaceSetAbort(pSet));
    EXPECT_EQ(State().mBytes, before.mBytes);
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
}

// An old file that cannot be given its second name is no change the set could put back: the
// replacement fails, saying so, and the file stays as it was.
TEST_F(XFileReplaceSetTest, AReplacementWhoseOldFileCannotBeKeptAsideFails)
{
    FolderState before = State();
    XFileReplaceSet* pSet = XFileReplaceSetBegin();
    NameHookRefuseLinks(1, EMLINK);
    EXPECT_FALSE(Replace("a.png", "new a"));
    EXPECT_NE(std::string(XFileReplaceGetFailure()).find("can't keep the old file aside for '" + mFolder.File("a.png")),
              std::string::npos)
        << XFileReplaceGetFailure();
    EXPECT_EQ(mFolder.Read("a.png"), "old a");
    EXPECT_TRUE(XFileReplaceSetAbort(pSet));
    EXPECT_EQ(State().mBytes, before.mBytes);
}

// ---- The journal ----

// What a run does in its set before a kill, and where the kill lands: at a rename onto a file of
// the name, just before or just after it, or, with none named, in the commit, at the first lock of
// its letting the old files go.
struct KillCase
{
    const char* mLabel;
    std::function<void(XFileReplaceSetTest&, XFileReplaceSet* pSet)> mChanges;
    const char* mAt;
    NameHookWhen mWhen;
    std::map<std::string, std::string> mPutBack;      // the folder once the journal is put back
};

const char kOddName[] = "odd\tname\nover two lines.png";

// A run killed in the middle of its set, the journal kept: the next start puts the set back whole
// old, each old file with its time, or, committed, lets its old files go; once the folder's
// leftovers are swept, no kept name or temporary file is there, and the journal is gone. What was
// written while the set was left, or a nested set put back, is not the set's.
TEST_F(XFileReplaceSetTest, AKilledRunsSetIsPutBackWholeFromItsJournal)
{
    const std::map<std::string, std::string> old = {{"a.png", "old a"}, {"b.xml", "old b"}, {"c.xbin", "old c"}};
    std::map<std::string, std::string> savedBetween = old;
    savedBetween["d.png"] = "a profile saved between two steps";
    const KillCase cases[] = {
        {"a replacement, killed once it took the path",
         [](XFileReplaceSetTest& t, XFileReplaceSet*) { t.Replace("a.png", "new a"); }, "a.png", NAME_HOOK_AFTER, old},
        {"a replacement, killed between its entry and its rename",
         [](XFileReplaceSetTest& t, XFileReplaceSet*) { t.Replace("a.png", "new a"); }, "a.png", NAME_HOOK_BEFORE, old},
        {"replaced, made new and removed, killed at the next replacement",
         [](XFileReplaceSetTest& t, XFileReplaceSet*) {
             t.Replace("a.png", "new a");
             t.Replace("d.png", "new d");
             t.Remove("c.xbin");
             t.Replace("b.xml", "new b");
         },
         "b.xml", NAME_HOOK_AFTER, old},
        {"a new file, killed between its entry and its rename",
         [](XFileReplaceSetTest& t, XFileReplaceSet*) {
             t.Replace("a.png", "new a");
             t.Replace("d.png", "new d");
         },
         "d.png", NAME_HOOK_BEFORE, old},
        {"a nested set committed into the outer one",
         [](XFileReplaceSetTest& t, XFileReplaceSet*) {
             t.Replace("a.png", "new a");
             XFileReplaceSet* pInner = XFileReplaceSetBegin();
             t.Replace("b.xml", "new b");
             t.Replace("d.png", "new d");
             XFileReplaceSetCommit(pInner);
             t.Replace("c.xbin", "new c");
         },
         "c.xbin", NAME_HOOK_AFTER, old},
        {"a nested set put back, then its new file written while the set was left",
         [](XFileReplaceSetTest& t, XFileReplaceSet* pSet) {
             t.Replace("a.png", "new a");
             XFileReplaceSet* pInner = XFileReplaceSetBegin();
             t.Replace("d.png", "new d");
             t.Remove("c.xbin");
             XFileReplaceSetAbort(pInner);
             XFileReplaceSetLeave(pSet);
             t.Replace("d.png", "a profile saved between two steps");
             XFileReplaceSetEnter(pSet);
             t.Replace("b.xml", "new b");
         },
         "b.xml", NAME_HOOK_AFTER, savedBetween},
        {"a new file in folders made for it, killed once it took its name",
         [](XFileReplaceSetTest& t, XFileReplaceSet*) {
             t.Replace("a.png", "new a");
             t.MakeFoldersFor("new/deep/e.png");
             t.Replace("new/deep/e.png", "new e");
         },
         "new/deep/e.png", NAME_HOOK_AFTER, old},
        {"a new file whose name holds the journal's separators, a tab and a line end",
         [](XFileReplaceSetTest& t, XFileReplaceSet*) { t.Replace(kOddName, "new"); }, kOddName, NAME_HOOK_AFTER, old},
        {"committed, killed as it lets its old files go",
         [](XFileReplaceSetTest& t, XFileReplaceSet*) {
             t.Replace("a.png", "new a");
             t.Replace("d.png", "new d");
             t.Remove("c.xbin");
         },
         nullptr, NAME_HOOK_AFTER, {{"a.png", "new a"}, {"b.xml", "old b"}, {"d.png", "new d"}}},
    };
    for (const KillCase& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        FolderState before = State();
        ChildEnd end = ChildRun([&] {
            XFileReplaceJournalAt(mJournal.c_str());
            if (c.mAt != nullptr)
                NameHookAtRename(std::string("/") + c.mAt, c.mWhen, [] { raise(SIGKILL); });
            XFileReplaceSet* pSet = XFileReplaceSetBegin();
            c.mChanges(*this, pSet);
            if (c.mAt == nullptr)
                LockHookAfterNext([] { raise(SIGKILL); });
            XFileReplaceSetCommit(pSet);
        });
        ASSERT_TRUE(ChildEndedBySignal(end, SIGKILL));
        ASSERT_TRUE(fs::exists(mJournal));
        XFileReplaceRecovery recovery;
        Recover(&recovery);
        // What is left for the sweep are the new bytes a kill kept from their name, never a second
        // name of a file.
        for (const std::string& name : Leftovers())
            EXPECT_EQ(fs::hard_link_count(mFolder.Path() / name), 1u) << name;
        XFileReplaceRemoveLeftovers((mFolder.Path().string() + "/").c_str());
        EXPECT_TRUE(recovery.mFound);
        EXPECT_EQ(recovery.mCommitted, c.mAt == nullptr);
        EXPECT_EQ(recovery.mFailure, "");
        EXPECT_EQ(std::count(recovery.mFolders.begin(), recovery.mFolders.end(), mFolder.Path().string() + "/"), 1);
        EXPECT_FALSE(fs::exists(mJournal));
        FolderState after = State();
        EXPECT_EQ(after.mBytes, c.mPutBack);
        for (const auto& [name, bytes] : old)
        {
            if (c.mPutBack.count(name) != 0 && c.mPutBack.at(name) == bytes)
            {
                EXPECT_EQ(after.mTimes[name], before.mTimes[name]) << name << " put back keeps its time";
            }
        }
        for (const char* name : {"d.png", "new", kOddName})
            fs::remove_all(mFolder.Path() / name);
        for (const auto& [name, bytes] : old)
            Write(name.c_str(), bytes);
    }
}

// A set that ends, committed or put back, leaves no journal, nor the folder made for it; one that
// changes nothing (every file already holding its bytes) writes none at all.
TEST_F(XFileReplaceSetTest, AJournalLastsFromASetsFirstChangeToItsEnd)
{
    const fs::path folder = mJournalFolder.Path() / "xbin";
    const fs::path journal = folder / "outputs.journal";
    XFileReplaceJournalAt(journal.c_str());
    const struct
    {
        const char* mLabel;
        bool mChanges;
        bool mCommit;
    } cases[] = {{"committed", true, true}, {"put back", true, false}, {"nothing changed", false, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        XFileReplaceSet* pSet = XFileReplaceSetBegin();
        std::string bytes = c.mChanges ? "new a" : "old a";
        std::string path = mFolder.File("a.png");
        ASSERT_TRUE(XFileReplaceWithBytesKeepingSame(path.c_str(), bytes.data(), bytes.size()));
        EXPECT_EQ(fs::exists(journal), c.mChanges);
        EXPECT_TRUE(c.mCommit ? XFileReplaceSetCommit(pSet) : XFileReplaceSetAbort(pSet));
        EXPECT_FALSE(fs::exists(folder));
        Write("a.png", "old a");
    }
}

// The last entry a kill cut short (no line end) never took effect: the file it names is left as it
// is, and the whole entries before it are put back.
TEST_F(XFileReplaceSetTest, AnEntryCutShortIsNoChange)
{
    ASSERT_EQ(ChildRunProgram({"ln", mFolder.File("a.png"), mFolder.File("xfrA001.tmp")}), 0);
    fs::remove(mFolder.Path() / "a.png");
    Write("a.png", "new a");
    Write("d.png", "not the set's");
    std::ofstream(mJournal) << "XFileReplace journal 1\nkept\t" << mFolder.File("a.png") << "\t"
                            << mFolder.File("xfrA001.tmp") << "\nnew\t" << mFolder.File("d.png");
    XFileReplaceRecovery recovery;
    Recover(&recovery);
    EXPECT_EQ(recovery.mFailure, "");
    EXPECT_EQ(recovery.mPutBack, 1);
    EXPECT_EQ(recovery.mRemoved, 0);
    EXPECT_EQ(State().mBytes, (std::map<std::string, std::string>{
                                  {"a.png", "old a"}, {"b.xml", "old b"}, {"c.xbin", "old c"}, {"d.png", "not the set's"}}));
    EXPECT_FALSE(fs::exists(mJournal));
}

// A journal that is not one of these sets' as they write it is never acted on: it is left as it
// is, the files too, and the recovery says why.
TEST_F(XFileReplaceSetTest, AJournalItCannotTakeIsLeftAsItIs)
{
    ASSERT_EQ(ChildRunProgram({"ln", mFolder.File("a.png"), mFolder.File("xfrA001.tmp")}), 0);
    const std::string a = mFolder.File("a.png");
    const std::string kept = mFolder.File("xfrA001.tmp");
    const struct
    {
        const char* mLabel;
        std::string mText;
        const char* mWhy;
    } cases[] = {
        {"another kind of file", "<journal/>\n", "is no journal of this program's"},
        {"an entry of no kind it knows", "XFileReplace journal 1\nmoved\t" + a + "\n", "(line 2)"},
        {"a kept name away from its file", "XFileReplace journal 1\nkept\t" + a + "\t/tmp/xfrA001.tmp\n", "(line 2)"},
        {"a kept name no set gives", "XFileReplace journal 1\nkept\t" + a + "\t" + mFolder.File("b.xml") + "\n",
         "(line 2)"},
        {"a path inside the working folder", "XFileReplace journal 1\nnew\tb.xml\n", "(line 2)"},
        {"a bad escape", "XFileReplace journal 1\nnew\t" + mFolder.File("b\\x.xml") + "\n", "(line 2)"},
        {"more undone than done", "XFileReplace journal 1\nnew\t" + mFolder.File("b.xml") + "\nundone\t2\n",
         "(line 3)"},
    };
    FolderState before = State();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        std::ofstream(mJournal, std::ios::trunc) << c.mText;
        XFileReplaceRecovery recovery;
        Recover(&recovery);
        EXPECT_TRUE(recovery.mFound);
        EXPECT_NE(recovery.mFailure.find(c.mWhy), std::string::npos) << recovery.mFailure;
        EXPECT_NE(recovery.mFailure.find(mJournal), std::string::npos) << recovery.mFailure;
        std::ifstream left(mJournal);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(left), {}), c.mText);
        EXPECT_EQ(State().mBytes, before.mBytes);
    }
}

// A journal an earlier run left holds what the next start puts back: a set never writes over it,
// and its first change fails naming it.
TEST_F(XFileReplaceSetTest, AnEarlierRunsJournalFailsTheFirstChange)
{
    std::ofstream(mJournal) << "XFileReplace journal 1\n";
    XFileReplaceJournalAt(mJournal.c_str());
    XFileReplaceSet* pSet = XFileReplaceSetBegin();
    EXPECT_FALSE(Replace("a.png", "new a"));
    EXPECT_NE(std::string(XFileReplaceGetFailure()).find(mJournal), std::string::npos) << XFileReplaceGetFailure();
    EXPECT_TRUE(XFileReplaceSetAbort(pSet));
    EXPECT_EQ(mFolder.Read("a.png"), "old a");
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
}

// An old file the commit cannot remove fails the commit with its name and why: the new files stand,
// and the journal keeps the old file for the next start, which removes it.
TEST_F(XFileReplaceSetTest, ACommitThatCannotLetAnOldFileGoSaysSo)
{
    XFileReplaceJournalAt(mJournal.c_str());
    XFileReplaceSet* pSet = XFileReplaceSetBegin();
    ASSERT_TRUE(Replace("a.png", "new a"));
    std::vector<std::string> kept = Leftovers();
    ASSERT_EQ(kept.size(), 1u);
    LockHookRefuse(1, EAGAIN);
    EXPECT_FALSE(XFileReplaceSetCommit(pSet));
    std::string failure = XFileReplaceGetFailure();
    EXPECT_NE(failure.find(mFolder.File("a.png")), std::string::npos) << failure;
    EXPECT_NE(failure.find(mFolder.File(kept[0].c_str())), std::string::npos) << failure;
    EXPECT_NE(failure.find("Device or resource busy"), std::string::npos) << failure;
    EXPECT_EQ(mFolder.Read("a.png"), "new a");
    EXPECT_EQ(Leftovers(), kept);
    XFileReplaceJournalAt(nullptr);
    XFileReplaceRecovery recovery;
    Recover(&recovery);
    EXPECT_TRUE(recovery.mCommitted);
    EXPECT_EQ(recovery.mDropped, 1);
    EXPECT_EQ(mFolder.Read("a.png"), "new a");
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
}

// A file the abort cannot put back (another program put a folder at its path) fails the abort,
// naming the file and where its old bytes are kept; the journal keeps them, and once the path is
// free the next start puts them back.
TEST_F(XFileReplaceSetTest, AnAbortThatCannotPutAFileBackSaysWhereItsOldBytesAre)
{
    for (bool journal : {false, true})
    {
        SCOPED_TRACE(journal ? "with a journal" : "without one");
        XFileReplaceJournalAt(journal ? mJournal.c_str() : nullptr);
        XFileReplaceSet* pSet = XFileReplaceSetBegin();
        ASSERT_TRUE(Replace("a.png", "new a"));
        ASSERT_TRUE(Replace("b.xml", "new b"));
        std::vector<std::string> kept = Leftovers();
        fs::remove(mFolder.Path() / "a.png");
        fs::create_directories(mFolder.Path() / "a.png" / "in the way");
        EXPECT_FALSE(XFileReplaceSetAbort(pSet));
        std::string failure = XFileReplaceGetFailure();
        EXPECT_NE(failure.find("can't put '" + mFolder.File("a.png") + "' back"), std::string::npos) << failure;
        EXPECT_EQ(failure.find("until the next start") != std::string::npos, journal) << failure;
        EXPECT_EQ(mFolder.Read("b.xml"), "old b") << "the others are put back";
        ASSERT_EQ(Leftovers().size(), 1u);
        EXPECT_NE(failure.find(mFolder.File(Leftovers()[0].c_str())), std::string::npos) << failure;
        EXPECT_EQ(fs::exists(mJournal), journal);
        fs::remove_all(mFolder.Path() / "a.png");
        XFileReplaceJournalAt(nullptr);
        XFileReplaceRecovery recovery;
        Recover(&recovery);
        EXPECT_EQ(recovery.mFailure, "");
        if (!journal)
            fs::rename(mFolder.Path() / Leftovers()[0], mFolder.Path() / "a.png");
        EXPECT_EQ(State().mBytes,
                  (std::map<std::string, std::string>{{"a.png", "old a"}, {"b.xml", "old b"}, {"c.xbin", "old c"}}));
        EXPECT_FALSE(fs::exists(mJournal));
    }
}

// A journal's bytes may come from anywhere a tree does: a change it names outside the folders it
// serves, by its path, through a link inside them that leads out, or by a climb of "..", is left as
// it is and named, while those inside are put back. So are its folders' leftovers.
TEST_F(XFileReplaceSetTest, AJournalActsOnlyInsideTheFoldersItServes)
{
    ScratchFolder outside("replaceset-outside");
    std::ofstream(outside.Path() / "victim.txt") << "not the tree's";
    std::ofstream(outside.Path() / "xfr0B0B.tmp") << "not the tree's either";
    fs::create_directory_symlink(outside.Path(), mFolder.Path() / "out");
    ASSERT_EQ(ChildRunProgram({"ln", mFolder.File("a.png"), mFolder.File("xfrA001.tmp")}), 0);
    fs::remove(mFolder.Path() / "a.png");
    Write("a.png", "new a");
    const std::string inside = mFolder.Path().string();
    const std::vector<std::string> strays = {outside.File("victim.txt"), inside + "/out/victim.txt",
                                             inside + "/../" + outside.Path().filename().string() + "/victim.txt",
                                             inside + "/./out/victim.txt"};
    XFileReplaceJournalContents contents;
    for (const std::string& stray : strays)
        contents.mEntries.push_back({stray, "", false});
    contents.mEntries.push_back({mFolder.File("a.png"), mFolder.File("xfrA001.tmp"), false});
    std::ofstream(mJournal) << XFileReplaceJournalFormat(contents);
    XFileReplaceRecovery recovery;
    Recover(&recovery);
    EXPECT_EQ(recovery.mFailure, "");
    EXPECT_EQ(recovery.mPutBack, 1);
    EXPECT_EQ(recovery.mRemoved, 0);
    std::vector<std::string> left = recovery.mOutside;
    std::sort(left.begin(), left.end());
    std::vector<std::string> expected = strays;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
    EXPECT_EQ(recovery.mFolders, std::vector<std::string>{inside + "/"});
    EXPECT_EQ(outside.Read("victim.txt"), "not the tree's");
    EXPECT_EQ(outside.Read("xfr0B0B.tmp"), "not the tree's either");
    EXPECT_EQ(mFolder.Read("a.png"), "old a");
    EXPECT_FALSE(fs::exists(mJournal));
}

// What a set writes reads back as it was: the paths whatever their bytes, the kept names, the
// folders, a nested set's undone entries gone and the mark of a commit.
TEST_F(XFileReplaceSetTest, AJournalReadsBackAsWritten)
{
    const std::string a = mFolder.File("a.png");
    const std::string kept = mFolder.File("xfrA001.tmp");
    const std::string odd = mFolder.File("a\tb\\c\nd");
    const struct
    {
        const char* mLabel;
        XFileReplaceJournalContents mContents;
    } cases[] = {
        {"nothing yet", {}},
        {"a change of each kind",
         {{{a, kept, false}, {mFolder.File("new"), "", true}, {odd, "", false}}, {mFolder.Path().string(), odd}, false}},
        {"committed", {{{a, kept, false}}, {}, true}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        std::string bytes = XFileReplaceJournalFormat(c.mContents);
        XFileReplaceJournalContents read;
        std::string why;
        ASSERT_TRUE(XFileReplaceJournalParse(bytes, &read, &why)) << why;
        EXPECT_EQ(read.mEntries, c.mContents.mEntries);
        EXPECT_EQ(read.mWritesIn, c.mContents.mWritesIn);
        EXPECT_EQ(read.mCommitted, c.mContents.mCommitted);
    }
}

// A folder named again, by a journal's own lines or by a hand's, is read once, where it was first
// named, among the other changes.
TEST_F(XFileReplaceSetTest, AJournalNamesEachFolderItWritesInOnceWhereFirstNamed)
{
    const std::string a = mFolder.File("a"), b = mFolder.File("b"), c = mFolder.File("c");
    const std::string bytes = "XFileReplace journal 1\nin\t" + a + "\nin\t" + b + "\nin\t" + a + "\nnew\t" + a +
                              "/x.png\nin\t" + c + "\nin\t" + b + "\n";
    XFileReplaceJournalContents read;
    std::string why;
    ASSERT_TRUE(XFileReplaceJournalParse(bytes, &read, &why)) << why;
    EXPECT_EQ(read.mWritesIn, (std::vector<std::string>{a, b, c}));
    ASSERT_EQ(read.mEntries.size(), 1u);
    EXPECT_EQ(read.mEntries[0].mPath, a + "/x.png");
}

// A set writes down each folder it makes a file of its own in (a temporary file, a second name)
// before it makes the first there, wherever that is: a kill before the file's change was written
// down leaves a temporary file the start after it finds, in a folder no other change names.
TEST_F(XFileReplaceSetTest, AKilledSetsFoldersAreKnownBeforeItsFirstFileThere)
{
    ScratchFolder sheets("replaceset-sheets");
    ChildEnd end = ChildRun([&] {
        XFileReplaceJournalAt(mJournal.c_str());
        XFileReplaceSetBegin();
        Replace("a.png", "new a");
        XFileReplace replace;
        XFileReplaceBegin(&replace, sheets.File("sheet.png").c_str());
        XFileReplaceWrite(&replace, "half a sheet", 12);
        raise(SIGKILL);
    });
    ASSERT_TRUE(ChildEndedBySignal(end, SIGKILL));
    ASSERT_EQ(std::distance(fs::directory_iterator(sheets.Path()), fs::directory_iterator()), 1);
    XFileReplaceRecovery recovery;
    XFileReplaceJournalRecover(mJournal.c_str(), {mFolder.Path().string(), sheets.Path().string()}, &recovery);
    EXPECT_EQ(recovery.mFailure, "");
    std::vector<std::string> folders = recovery.mFolders;
    EXPECT_NE(std::find(folders.begin(), folders.end(), sheets.Path().string() + "/"), folders.end())
        << testing::PrintToString(folders);
    for (const std::string& folder : folders)
        XFileReplaceRemoveLeftovers(folder.c_str());
    EXPECT_EQ(std::distance(fs::directory_iterator(sheets.Path()), fs::directory_iterator()), 0);
    EXPECT_EQ(mFolder.Read("a.png"), "old a");
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
}

} // namespace
