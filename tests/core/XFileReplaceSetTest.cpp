// Sets of replacements: the files a set replaces and removes change together or not at all, and
// nothing of the set is left beside them.
#include "core/XFileReplace.h"
#include "core/XPlatform.h"

#include "support/DebugOutputCapture.h"
#include "support/ScratchFolder.h"
#include "support/SmallDisk.h"

#include <gtest/gtest.h>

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

protected:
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

    ScratchFolder mFolder{"replaceset"};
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

} // namespace
