/*
 * Tests how profiles are named, loaded, mended, saved and deleted as files, in a real scratch
 * folder. Most tests write files byte by byte, load them into a new PlayerManager and then compare
 * three things: the list in memory, the files in the folder, and the notes and output lines about
 * trouble. A file number comes from the file's name, and a number whose file is still there is not
 * given to a new profile. Damaged files go through one shared routine, which also saves and
 * reloads whatever was accepted.
 */
#include "code/screens/PlayerManager.h"

#include "code/GameNew.h"
#include "code/objects/GameObject.h"
#include "code/screens/Mission.h"
#include "code/screens/Player.h"
#include "math/Random.h"

#include "PlayerTestItems.h"
#include "support/AssertCapture.h"
#include "support/ChildCheck.h"
#include "support/DebugOutputCapture.h"
#include "support/GameFixture.h"
#include "support/NamedPipe.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace
{

// A name counts when it is "player", a number from 0 to 999 without leading zeros or a sign, and
// ".sav", with letter case as shown. All else gives -1, including player01.sav, which would
// otherwise share number 1 with player1.sav, and a number too long for an int.
TEST(PlayerFileNumber, OnlyCanonicalNamesCount)
{
    struct Case
    {
        const char* mName;
        int mNumber;
    } cases[] = {
        {"player1.sav", 1},           {"player0.sav", 0},          {"player999.sav", 999},
        {"player10.sav", 10},         {"player01.sav", -1},        {"player00.sav", -1},
        {"player1 copy.sav", -1},     {"player1x.sav", -1},        {"player-3.sav", -1},
        {"player+3.sav", -1},         {"player 3.sav", -1},        {"player1000.sav", -1},
        {"player99999999999.sav", -1}, {"player.sav", -1},         {"Player1.sav", -1},
        {"player1.SAV", -1},          {"player1.sav.bad", -1},     {"player1.sav.v12", -1},
        {"xfr1a2b.tmp", -1},          {"player1.savx", -1},        {"", -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        EXPECT_EQ(PlayerFileNumberFromName(c.mName), c.mNumber);
    }
}

// Header and record bytes of a profile file.
std::string FileBytes(const Player& player, uint32_t version = PLAYER_FILE_VERSION,
                      uint32_t magic = PLAYER_FILE_MAGIC)
{
    // The file is four bytes of magic, four of version and then the record exactly as it lies in
    // memory, so a change to the layout of Player changes the file format as well.
    std::string bytes(8, '\0');
    memcpy(&bytes[0], &magic, 4);
    memcpy(&bytes[4], &version, 4);
    bytes.append((const char*)&player, sizeof(Player));
    return bytes;
}

// The save folder (the working folder while compiling) on the item rules of the tests.
class PlayerFilesTest : public GameFixture
{
public:
    // A new profile's record with a name and a time stamp of its own.
    Player Record(const char* name, uint32_t time, int storedNumber)
    {
        Player player;
        PlayerTestInitRecord(&player);
        // The name must fit with its terminator, as strcpy does not check: at most 30 characters.
        strcpy(player.mName, name);
        player.mCreationTime = time;
        // This is the number inside the record, which may differ from the one in the file name.
        player.mFileNumber = storedNumber;
        return player;
    }

    void Write(const std::string& name, const std::string& bytes)
    {
        // The stream is a temporary, closed at the end of this statement, so the bytes are in the
        // file before any load that follows.
        std::ofstream(mFolder.Path() / name, std::ios::binary) << bytes;
    }

    std::string Read(const std::string& name) const { return mFolder.Read(name.c_str()); }
    const std::filesystem::path& Folder() const { return mFolder.Path(); }
    bool Exists(const std::string& name) const { return std::filesystem::exists(mFolder.Path() / name); }

    void WriteProfile(int number, const char* name)
    {
        // The time stamp, 1000 plus the number, differs from profile to profile.
        Write("player" + std::to_string(number) + ".sav", FileBytes(Record(name, 1000 + number, number)));
    }

    // A new list that has loaded the folder.
    PlayerManager* Load()
    {
        // The old list goes first, so later checks see what came from disk. Don't use profile
        // pointers taken from the earlier list after this call.
        GameDelete(mpList);
        mpList = GameNew<PlayerManager>();
        mpList->LoadAllPlayers();
        return mpList;
    }

    // "name@number" of each loaded profile, in list order.
    std::vector<std::string> Loaded() const
    {
        std::vector<std::string> profiles;
        for (int i = 0; i < mpList->mNumPlayers; i++)
            profiles.push_back(std::string(mpList->mPlayers[i]->mName) + "@" +
                               std::to_string(mpList->mPlayers[i]->mFileNumber));
        return profiles;
    }

    // The files of the save folder (the game's asset folders stand beside them).
    std::set<std::string> Entries() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(mFolder.Path()))
            if (entry.is_regular_file())
                names.insert(entry.path().filename().string());
        return names;
    }

    void EmptyFolder()
    {
        // Walks a finished copy of the names, so removing files does not disturb a directory walk
        // in progress. A folder made by a test stays behind, which is why the case that makes one
        // comes last in its table.
        for (const std::string& name : Entries())
            std::filesystem::remove_all(mFolder.Path() / name);
    }

protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        PlayerTestInstallItemRules();
        // Replacing a bad mission draws a random type; the seed keeps those draws the same from
        // run to run.
        RandomSeed(&gRandom, 7);
        mOutput.emplace();
    }

    void TearDown() override
    {
        // The profiles go before the base class takes down the game around them.
        GameDelete(mpList);
        GameFixture::TearDown();
    }

    // Owned by the fixture: Load replaces it and TearDown deletes it. It is null until a test
    // first loads.
    PlayerManager* mpList = nullptr;
    std::optional<DebugOutputCapture> mOutput;      // from the end of the set-up, which resets the capture
};

TEST_F(PlayerFilesTest, AnEmptyFolderGivesPlayerOneAndTheNextStartLoadsIt)
{
    Load();
    ASSERT_EQ(mpList->mNumPlayers, 0);
    // Adding a profile also makes it the current one and writes its file at once, with no separate
    // save call.
    mpList->AddPlayer("Player");
    ASSERT_EQ(mpList->mNumPlayers, 1);
    const Player* pPlayer = mpList->mPlayers[0];
    EXPECT_EQ(gPlayer, pPlayer);
    EXPECT_EQ(pPlayer->mFileNumber, 1);
    EXPECT_TRUE(pPlayer->IsValid());
    EXPECT_NE(pPlayer->mCreationTime, 0u);
    EXPECT_EQ(Entries(), (std::set<std::string>{"player1.sav"}));
    std::string saved = Read("player1.sav");
    ASSERT_EQ(saved.size(), (size_t)PLAYER_FILE_SIZE);
    // The length is given because the text starts with a zero byte and holds more of them; without
    // it the string would be empty. The last four bytes are the version, lowest byte first: 0x1E
    // is 30.
    EXPECT_EQ(saved.substr(0, 8), std::string("\x00\xCE\xEA\xAC\x1E\x00\x00\x00", 8));
    EXPECT_EQ(saved.substr(8), std::string((const char*)pPlayer, sizeof(Player)));

    Load();
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"Player@1"}));
    // Skips the 8 header bytes. The whole record has to survive the trip, including fields that no
    // check looks at.
    EXPECT_EQ(memcmp(mpList->mPlayers[0], saved.data() + 8, sizeof(Player)), 0);
    EXPECT_TRUE(mpList->SavePlayerFile(mpList->mPlayers[0]));
    // Saving what was just loaded must give the same bytes, so loading has not changed the record
    // quietly.
    EXPECT_EQ(Read("player1.sav"), saved);
    EXPECT_EQ(mpList->mNumFileNotes, 0);
    EXPECT_EQ(mOutput->Text().find("Player File Error"), std::string::npos) << mOutput->Text();
}

TEST_F(PlayerFilesTest, TheNumberInTheNameWinsOverTheStoredOne)
{
    // Named 7 but storing 3. If the stored number won, the save below would make a player3.sav and
    // leave two files for one profile.
    Write("player7.sav", FileBytes(Record("Seven", 1, 3)));
    Load();
    ASSERT_EQ(Loaded(), (std::vector<std::string>{"Seven@7"}));
    ASSERT_TRUE(mpList->SavePlayerFile(mpList->mPlayers[0]));
    EXPECT_EQ(Entries(), (std::set<std::string>{"player7.sav"}));
    Player stored;
    // The string returned by Read lives until the end of this statement, long enough for the copy.
    memcpy(&stored, Read("player7.sav").data() + 8, sizeof(Player));
    EXPECT_EQ(stored.mFileNumber, 7);
}

TEST_F(PlayerFilesTest, NewProfilesTakeTheNumberAfterEveryFileFound)
{
    struct Case
    {
        const char* mLabel;
        std::function<void(PlayerFilesTest*)> mSetUp;
        int mExpected;
    } cases[] = {
        {"2 unreadable, 5 valid",
         [](PlayerFilesTest* p) {
             // Refused as a profile, but its number still counts as taken. The highest number here
             // is 5, so the next is 6.
             p->Write("player2.sav", "junk");
             p->WriteProfile(5, "Five");
         },
         6},
        {"nothing but names that are not profiles",
         [](PlayerFilesTest* p) {
             // Sound content under a name that is not canonical: it takes no number, so the new
             // profile gets 1.
             p->Write("player01.sav", FileBytes(p->Record("Zero-one", 1, 1)));
             p->Write("player12 copy.sav", "x");
             p->Write("player1000.sav", "x");
         },
         1},
        {"files beyond the eight loaded",
         [](PlayerFilesTest* p) {
             // Nine good files are one more than the list can hold. The next number must come from
             // the names found, not from the profiles loaded, and with file 40 there too it is 41.
             for (int number = 1; number <= 9; number++)
                 p->WriteProfile(number, "Many");
             p->Write("player40.sav", "refused");
         },
         41},
        {"999 taken: the lowest free number",
         [](PlayerFilesTest* p) {
             // After 999 no higher number is allowed, so the search turns to the lowest gap: 0 is
             // taken and 1 is free.
             p->WriteProfile(999, "Last");
             p->WriteProfile(0, "First");
         },
         1},
        {"a folder keeps its number too",
         [](PlayerFilesTest* p) { std::filesystem::create_directory(p->Folder() / "player4.sav"); }, 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        EmptyFolder();
        c.mSetUp(this);
        std::set<std::string> before = Entries();
        Load();
        int loaded = mpList->mNumPlayers;
        // AddPlayer insists on room in the list. A full one gives up its last profile, in memory
        // alone; the file stays and keeps its number.
        if (loaded == MAX_PLAYERS)
            GameDelete(mpList->mPlayers[--mpList->mNumPlayers]);
        mpList->AddPlayer("New");
        EXPECT_EQ(mpList->mPlayers[mpList->mNumPlayers - 1]->mFileNumber, c.mExpected);
        std::set<std::string> after = Entries();
        // Each earlier file must still be there, and the size check below allows exactly one more:
        // the new profile took over no existing name.
        for (const std::string& name : before)
            EXPECT_EQ(after.count(name), 1u) << name;
        EXPECT_EQ(after.size(), before.size() + 1);
    }
}

TEST_F(PlayerFilesTest, WithEveryNumberTakenANewProfileStaysInMemory)
{
    // Fills the 1000 numbers from 0 to 999 with empty files: none loads, yet each holds its
    // number.
    for (int number = 0; number <= MAX_PLAYER_FILE_NUMBER; number++)
        Write("player" + std::to_string(number) + ".sav", "");
    Load();
    EXPECT_EQ(mpList->mNumPlayers, 0);
    // Removes the lines about the 1000 refused files, so the text found below comes from
    // AddPlayer.
    mOutput->Clear();
    mpList->AddPlayer("Homeless");
    ASSERT_EQ(mpList->mNumPlayers, 1);
    EXPECT_EQ(mpList->mPlayers[0]->mFileNumber, PLAYER_FILE_NUMBER_NONE);
    EXPECT_NE(mOutput->Text().find("Player File Error: Every player file number is taken"), std::string::npos);
    // A profile without a number has no file to go to. Saving must fail and not fall back on a
    // name in use, hence the checks on the file count and on player0.sav.
    EXPECT_FALSE(mpList->SavePlayerFile(mpList->mPlayers[0]));
    EXPECT_EQ(Entries().size(), (size_t)MAX_PLAYER_FILE_NUMBER + 1);
    EXPECT_EQ(Read("player0.sav"), "");
}

TEST_F(PlayerFilesTest, ProfilesLoadInFileNumberOrderAndOthersAreIgnored)
{
    // Written out of order on purpose, and sorting by text would put player10 before player2; the
    // order has to come from the number.
    WriteProfile(10, "Ten");
    WriteProfile(2, "Two");
    WriteProfile(7, "Seven");
    // These hold complete, sound profiles, so nothing but the name can keep them out.
    for (const char* name : {"player01.sav", "player1 copy.sav", "player1x.sav", "player-3.sav", "player1000.sav",
                             "player2.sav.bad", "xfr0042.tmp"})
        Write(name, FileBytes(Record("Stray", 1, 1)));
    Load();
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"Two@2", "Seven@7", "Ten@10"}));
    EXPECT_EQ(mpList->mNumFileNotes, 0);
}

TEST_F(PlayerFilesTest, AtMostEightProfilesAreLoaded)
{
    for (int number = 12; number >= 1; number--)
        WriteProfile(number, std::to_string(number).c_str());
    Load();
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"1@1", "2@2", "3@3", "4@4", "5@5", "6@6", "7@7", "8@8"}));
    // Files 9 to 12 were not loaded, but the highest number seen still covers them, so a new
    // profile cannot land on one.
    EXPECT_EQ(mpList->mLastFileNumber, 12);
}

std::string Truncated(const std::string& bytes, size_t size)
{
    return bytes.substr(0, size);
}

// DamagedCase needs the name for its function type before the class can be defined, and the class
// in turn uses DamagedCase.
class PlayerDamagedFilesTest;

// One damaged profile file beside two good ones.
struct DamagedCase
{
    const char* mLabel;
    std::function<std::string(PlayerDamagedFilesTest*)> mBytes;
    int mOutcome;
    const char* mName;          // the loaded profile's name; null: refused
    const char* mCopy;          // the copy aside; null: none
    // May be empty, in which case just the general checks on a loaded profile are made.
    std::function<void(const Player&)> mCheck;
};

class PlayerDamagedFilesTest : public PlayerFilesTest
{
public:
    // The sound profile that the damaged files start from. Its name and its time stamp 333 show
    // later how much of it was kept.
    Player Three() { return Record("Three", 333, 3); }

    // Damages the record but wraps it in a correct header, so the file passes as the current
    // version and the fault lies in the fields alone.
    std::string ThreeWith(const std::function<void(Player*)>& change)
    {
        Player player = Three();
        change(&player);
        return FileBytes(player);
    }

protected:
    // Puts the case's bytes between two good profiles, loads the folder, and compares list, files
    // and note. The neighbours must load whatever is wrong with the third file.
    void Run(const DamagedCase& c)
    {
        SCOPED_TRACE(c.mLabel);
        EmptyFolder();
        WriteProfile(1, "One");
        WriteProfile(2, "Two");
        // Kept for the comparisons below: both the file itself and its copy aside have to hold
        // exactly these bytes after the load.
        std::string bytes = c.mBytes(this);
        Write("player3.sav", bytes);
        mOutput->Clear();
        Load();

        std::vector<std::string> expected = {"One@1", "Two@2"};
        if (c.mName != nullptr)
            expected.push_back(std::string(c.mName) + "@3");
        ASSERT_EQ(Loaded(), expected);
        EXPECT_EQ(Read("player3.sav"), bytes) << "loading never writes the file";
        std::set<std::string> entries = {"player1.sav", "player2.sav", "player3.sav"};
        if (c.mCopy != nullptr)
        {
            entries.insert(c.mCopy);
            EXPECT_EQ(Read(c.mCopy), bytes);
        }
        // The full set of names, so a temporary file or an unexpected second copy fails as well.
        EXPECT_EQ(Entries(), entries);
        // Has to come before ExpectLoaded, which loads the folder again and thereby replaces the
        // list whose notes are checked here.
        ExpectNote(c);
        if (c.mName != nullptr)
            ExpectLoaded(c);
    }

    void ExpectNote(const DamagedCase& c)
    {
        // A file taken as it is leaves no trace; any other outcome needs one note and one output
        // line, which must agree on the reason.
        if (c.mOutcome == PLAYER_FILE_TAKEN)
        {
            EXPECT_EQ(mpList->mNumFileNotes, 0);
            EXPECT_EQ(mOutput->Text().find("Player File Error"), std::string::npos) << mOutput->Text();
            return;
        }
        ASSERT_EQ(mpList->mNumFileNotes, 1);
        const PlayerFileNote& note = mpList->mFileNotes[0];
        EXPECT_EQ(note.mFileNumber, 3);
        EXPECT_EQ(note.mOutcome, c.mOutcome);
        EXPECT_STREQ(note.mCopyName, c.mCopy != nullptr ? c.mCopy : "");
        ASSERT_NE(note.mReason, nullptr);
        const std::string& output = mOutput->Text();
        // A search from the end limited to position 0 matches only at the start, so nothing may be
        // printed before this line.
        EXPECT_EQ(output.rfind("Player File Error: ", 0), 0u) << output;
        EXPECT_NE(output.find(note.mReason), std::string::npos) << output;
    }

    // What was loaded is valid, saves as it is and loads back the same without a note.
    void ExpectLoaded(const DamagedCase& c)
    {
        // Index 2, since profiles 1 and 2 come first in number order.
        const Player& loaded = *mpList->mPlayers[2];
        EXPECT_TRUE(loaded.IsValid());
        if (c.mCheck)
            c.mCheck(loaded);
        // A copy by value, because the Load below deletes the list that the reference points into.
        Player copy = loaded;
        ASSERT_TRUE(mpList->SavePlayerFile(mpList->mPlayers[2]));
        Load();
        EXPECT_EQ(mpList->mNumFileNotes, 0);
        ASSERT_EQ(mpList->mNumPlayers, 3);
        EXPECT_EQ(memcmp(mpList->mPlayers[2], &copy, sizeof(Player)), 0);
    }
};

// The time stamp tells where a profile came from: 333 means that it was kept from the file, 0 that
// a new record took its place.
void ExpectIdentity(const Player& player, uint32_t time)
{
    EXPECT_EQ(player.mCreationTime, time);
}

TEST_F(PlayerDamagedFilesTest, HeaderFaultsRefuseAndTheRestIsTakenAsFarAsItCanBe)
{
    const int R = PLAYER_FILE_REFUSED, S = PLAYER_FILE_RESET, U = PLAYER_FILE_UPDATED;
    // Makes a version 12 file of the given size: the current record under an older version number,
    // cut off at that length.
    auto old = [](size_t size) {
        return [size](PlayerDamagedFilesTest* p) { return Truncated(FileBytes(p->Three(), 12), size); };
    };
    // An older version needs 48 bytes, 8 of header and 40 of record, to keep its name and time; 47
    // are refused. The current version must be exactly 26,840 bytes: one less or one more resets
    // the profile, name included. A wrong magic or a newer version is refused without a copy. A
    // wrong marker in a file of the right size resets the progress but keeps name and time.
    const DamagedCase cases[] = {
        {"0 bytes", [](PlayerDamagedFilesTest*) { return std::string(); }, R, nullptr, nullptr, nullptr},
        {"7 bytes", [](PlayerDamagedFilesTest*) { return std::string("\x00\xCE\xEA\xAC\x1E\x00\x00", 7); }, R, nullptr,
         nullptr, nullptr},
        {"8 bytes of an older version", old(8), R,
         nullptr, nullptr, nullptr},
        {"47 bytes of an older version", old(47), R,
         nullptr, nullptr, nullptr},
        {"48 bytes of version 12", old(48), U, "Three",
         "player3.sav.v12", [](const Player& player) { ExpectIdentity(player, 333); }},
        {"a whole file of version 12", old(26840), U,
         "Three", "player3.sav.v12", [](const Player& player) { ExpectIdentity(player, 333); }},
        {"26,839 bytes of version 30",
         [](PlayerDamagedFilesTest* p) { return Truncated(FileBytes(p->Three()), 26839); }, S,
         "", "player3.sav.bad", [](const Player& player) { ExpectIdentity(player, 0); }},
        {"26,841 bytes of version 30",
         [](PlayerDamagedFilesTest* p) { return FileBytes(p->Three()) + "x"; }, S, "",
         "player3.sav.bad", [](const Player& player) { ExpectIdentity(player, 0); }},
        {"8 bytes of version 30",
         [](PlayerDamagedFilesTest* p) { return Truncated(FileBytes(p->Three()), 8); }, S, "",
         "player3.sav.bad", nullptr},
        {"version 31", [](PlayerDamagedFilesTest* p) { return FileBytes(p->Three(), 31); }, R,
         nullptr, nullptr, nullptr},
        {"bad magic",
         [](PlayerDamagedFilesTest* p) {
             return FileBytes(p->Three(), PLAYER_FILE_VERSION, 0xACEACE01);
         },
         R, nullptr, nullptr, nullptr},
        {"marker 56",
         [](PlayerDamagedFilesTest* p) {
             return p->ThreeWith([](Player* pPlayer) {
                 // The candy is set as well, so that its return to 0 shows that the rest of the
                 // record was not trusted.
                 pPlayer->mValidMarker = 56;
                 pPlayer->mCandy = 500;
             });
         },
         S, "Three", "player3.sav.bad",
         [](const Player& player) {
             ExpectIdentity(player, 333);
             EXPECT_EQ(player.mCandy, 0);
         }},
    };
    for (const DamagedCase& c : cases)
        Run(c);
}

// A record change and what the loaded record must hold instead.
struct FieldCase
{
    const char* mLabel;
    std::function<void(Player*)> mDamage;
    std::function<void(const Player&)> mCheck;
    const char* mName = "Three";    // the loaded profile's
};

// Thirty letters, the longest name allowed. Longer or unterminated names are cut to this.
const char kThirtyN[] = "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnn";

// Record 3 in play as a copy of the first quest, at that place and of that kind.
void FirstQuestCopy(Player* pPlayer, int place, int kind)
{
    WorldQuest& quest = pPlayer->mWorldQuests[3];
    // Starts from a quest that is valid in full, so the place or kind given is the one thing that
    // can be wrong with the copy.
    quest = pPlayer->mWorldQuests[0];
    // A record's index has to match its position; left at 0, it would add a second fault to the
    // case.
    quest.mIndex = 3;
    quest.mMapPlace = place;
    quest.mKind = kind;
}

TEST_F(PlayerDamagedFilesTest, EachBadFieldIsMendedAndTheFileCopiedAside)
{
    auto slotEmpty = [](int slot) { return [slot](const Player& p) { EXPECT_EQ(p.mSlots[slot].mGorbType, 0); }; };
    // Three kinds of mending appear below. Numbers go to the nearest limit, so level 11 becomes 10
    // and level 0 becomes 1. Items and list entries that cannot stand where they are get removed.
    // A quest with a bad field is put out of play as a whole.
    const FieldCase cases[] = {
        {"an unterminated name", [](Player* p) { memset(p->mName, 'n', sizeof(p->mName)); }, nullptr, kThirtyN},
        {"a name of 31 bytes", [](Player* p) { memset(p->mName, 'n', 31); }, nullptr, kThirtyN},
        {"level 11", [](Player* p) { p->mLevel = 11; }, [](const Player& p) { EXPECT_EQ(p.mLevel, 10); }},
        {"level 0", [](Player* p) { p->mLevel = 0; }, [](const Player& p) { EXPECT_EQ(p.mLevel, 1); }},
        {"candy below 0", [](Player* p) { p->mCandy = -5; }, [](const Player& p) { EXPECT_EQ(p.mCandy, 0); }},
        {"pennies near overflow", [](Player* p) { p->mPennies = 2147483647; },
         [](const Player& p) { EXPECT_EQ(p.mPennies, 1000000000); }},
        {"no heart container", [](Player* p) { p->mHeartContainers = 0; },
         [](const Player& p) { EXPECT_EQ(p.mHeartContainers, 1); }},
        {"the last run's quest 6", [](Player* p) { p->mLastRunQuestIndex = 6; },
         [](const Player& p) { EXPECT_EQ(p.mLastRunQuestIndex, 5); }},
        {"the highest quest level -1", [](Player* p) { p->mHighestQuestLevel = -1; },
         [](const Player& p) { EXPECT_EQ(p.mHighestQuestLevel, 0); }},
        {"run steps below 0", [](Player* p) { p->mRunSteps[31] = -1; },
         [](const Player& p) { EXPECT_EQ(p.mRunSteps[31], 0); }},
        {"an item its check refuses",
         [](Player* p) {
             // A real item type with a quality its check refuses: the slot is emptied, not given a
             // lower quality.
             p->mSlots[40].mGorbType = GORB_BOW;
             p->mSlots[40].mQuality = 99;
         },
         slotEmpty(40)},
        {"an empty slot with other fields set",
         [](Player* p) {
             // Type 0 already means empty, but the leftover values in the other fields must be
             // cleared too.
             p->mSlots[60] = GorbItem{};
             p->mSlots[60].mNumAffixes = 24;
             p->mSlots[60].mQuality = 1992078080;
             p->mSlots[61] = GorbItem{};
             p->mSlots[61].mNumAffixes = -327680;
         },
         [](const Player& p) {
             EXPECT_EQ(p.mSlots[60].mNumAffixes, 0);
             EXPECT_EQ(p.mSlots[60].mQuality, 0);
             EXPECT_EQ(p.mSlots[61].mNumAffixes, 0);
         }},
        {"a weapon in a team slot", [](Player* p) { p->mSlots[10].mGorbType = GORB_BAT; }, slotEmpty(10)},
        {"a weapon in another weapon's slot", [](Player* p) { p->mSlots[0].mGorbType = GORB_HAMMER; },
         slotEmpty(0)},
        {"a kid card on a gear slot", [](Player* p) { p->mSlots[4].mGorbType = GORB_BAT_KID; }, slotEmpty(4)},
        {"an item in slot 24, which nothing fills", [](Player* p) { p->mSlots[24].mGorbType = GORB_HEALING_HEARTS; },
         slotEmpty(24)},
        {"science armour on the sword kid", [](Player* p) { p->mSlots[237].mGorbType = GORB_SCIENCE_ARMOR; },
         slotEmpty(237)},
        {"a herb in the backpack", [](Player* p) { p->mSlots[50].mGorbType = GORB_SWEETBLOOM; }, slotEmpty(50)},
        {"armour waiting for the chest dialog", [](Player* p) { p->mSlots[214].mGorbType = GORB_SPORT_ARMOR; },
         slotEmpty(214)},
        {"an empty team",
         [](Player* p) {
             // Clears the six team slots, 7 to 12. The healer outside them does not count as a
             // team, so three starting kids fill slots 7 to 9 and the healer stays where it is.
             for (int slot = 7; slot <= 12; slot++)
                 p->mSlots[slot] = GorbItem{};
             p->mSlots[229].mGorbType = GORB_HEALER_KID;
         },
         [](const Player& p) {
             EXPECT_EQ(p.mSlots[7].mGorbType, GORB_BAT_KID);
             EXPECT_EQ(p.mSlots[8].mGorbType, GORB_DAGGER_KID);
             EXPECT_EQ(p.mSlots[9].mGorbType, GORB_HAMMER_KID);
             EXPECT_EQ(p.mSlots[229].mGorbType, GORB_HEALER_KID);
         }},
        {"101 shop entries", [](Player* p) { p->mNumShopItems = 101; },
         [](const Player& p) { EXPECT_EQ(p.mNumShopItems, 4); }},
        {"a shop entry outside the shop", [](Player* p) { p->mShopItems[1].mSlot = 300; },
         [](const Player& p) {
             // The entry with slot 300 is dropped and the later ones move up: four become three,
             // and the herb bag now stands at index 1.
             ASSERT_EQ(p.mNumShopItems, 3);
             EXPECT_EQ(p.mShopItems[1].mGorbType, GORB_HERB_BAG);
         }},
        {"purchases past overflow", [](Player* p) { p->mShopItems[0].mTimesBought = 2000000000; },
         [](const Player& p) { EXPECT_EQ(p.mNumShopItems, 3); }},
        {"a last-run list of 21", [](Player* p) { p->mGorbLastRunCount = 21; },
         [](const Player& p) { EXPECT_EQ(p.mGorbLastRunCount, 20); }},
        {"a last-run item from zone 10",
         [](Player* p) {
             p->mGorbLastRunCount = 2;
             // Zone 10 is one too many and zone 9 is still good, so the second entry moves to the
             // front and the count falls from 2 to 1.
             p->mGorbLastRun[0] = GorbLastRunEntry{40, 10};
             p->mGorbLastRun[1] = GorbLastRunEntry{41, 9};
         },
         [](const Player& p) {
             ASSERT_EQ(p.mGorbLastRunCount, 1);
             EXPECT_EQ(p.mGorbLastRun[0].mSlot, 41);
         }},
        {"mission type 14", [](Player* p) { p->mMissions[1].mType = 14; },
         [](const Player& p) {
             // The replacement is drawn at random, so the check allows the whole valid range.
             EXPECT_GE(p.mMissions[1].mType, 1);
             EXPECT_LE(p.mMissions[1].mType, MISSION_TYPE_COUNT);
         }},
        {"two missions of one type", [](Player* p) { p->mMissions[2].mType = p->mMissions[0].mType; },
         [](const Player& p) {
             // The later of the two equal missions is the one replaced, and its new type must
             // differ from both others.
             EXPECT_NE(p.mMissions[2].mType, p.mMissions[0].mType);
             EXPECT_NE(p.mMissions[2].mType, p.mMissions[1].mType);
         }},
        {"mission progress past its total",
         [](Player* p) { p->mMissions[0] = Mission{MISSION_DEFEAT_SKELETONS, 51, MISSION_STATE_ACTIVE}; },
         [](const Player& p) { EXPECT_EQ(p.mMissions[0].mProgress, 0); }},
        {"mission state 4", [](Player* p) { p->mMissions[0].mState = 4; },
         [](const Player& p) { EXPECT_EQ(p.mMissions[0].mState, MISSION_STATE_ACTIVE); }},
        {"quest state 3", [](Player* p) { p->mWorldQuests[0].questState = 3; },
         [](const Player& p) {
             // Taking a quest out of play also clears its boss, not just its state.
             EXPECT_EQ(p.mWorldQuests[0].questState, QS_NONE);
             EXPECT_EQ(p.mWorldQuests[0].mBossType, 0);
         }},
        {"a quest boss that is no boss", [](Player* p) { p->mWorldQuests[0].mBossType = GO_SKELETON; },
         [](const Player& p) { EXPECT_EQ(p.mWorldQuests[0].questState, QS_NONE); }},
        {"a quest of level 0 in play", [](Player* p) { p->mWorldQuests[0].mLevel = 0; },
         [](const Player& p) { EXPECT_EQ(p.mWorldQuests[0].questState, QS_NONE); }},
        {"a quest of run type 32", [](Player* p) { p->mWorldQuests[0].mRunType = 32; },
         [](const Player& p) { EXPECT_EQ(p.mWorldQuests[0].questState, QS_NONE); }},
        {"a quest at map place 12", [](Player* p) { p->mWorldQuests[0].mMapPlace = 12; },
         [](const Player& p) { EXPECT_EQ(p.mWorldQuests[0].questState, QS_NONE); }},
        // It would keep one of the records that the map's five places need.
        {"a quest in play at a place the map does not have", [](Player* p) { FirstQuestCopy(p, 3, 20); },
         [](const Player& p) { EXPECT_EQ(p.mWorldQuests[3].questState, QS_NONE); }},
        {"an ordinary quest at the first quest's place",
         [](Player* p) { FirstQuestCopy(p, PLAYER_MAP_PLACE_FIRST_QUEST, 20); },
         [](const Player& p) { EXPECT_EQ(p.mWorldQuests[3].questState, QS_NONE); }},
        {"a second quest in play at one place", [](Player* p) { FirstQuestCopy(p, PLAYER_MAP_PLACE_FIRST_QUEST, 0); },
         [](const Player& p) {
             // The earlier record keeps the place and the later one gives way.
             EXPECT_EQ(p.mWorldQuests[0].questState, QS_OPEN);
             EXPECT_EQ(p.mWorldQuests[3].questState, QS_NONE);
         }},
        {"a quest minimap its check refuses", [](Player* p) { p->mWorldQuests[4].mMinimap.numLocations = 33; },
         [](const Player& p) {
             // A minimap that cannot be trusted is emptied as well, along with the quest that owns
             // it.
             EXPECT_EQ(p.mWorldQuests[4].mMinimap.numLocations, 0);
             EXPECT_EQ(p.mWorldQuests[4].questState, QS_NONE);
         }},
        {"a quest index that is not its place", [](Player* p) { p->mWorldQuests[0].mIndex = 4; },
         [](const Player& p) {
             // The position gives the right index, so this is corrected in place and the quest
             // stays open.
             EXPECT_EQ(p.mWorldQuests[0].mIndex, 0);
             EXPECT_EQ(p.mWorldQuests[0].questState, QS_OPEN);
         }},
    };
    for (const FieldCase& field : cases)
    {
        // The two lambdas hold field by reference, which works because Run finishes with them
        // before the loop moves on.
        Run(DamagedCase{field.mLabel, [&](PlayerDamagedFilesTest* p) { return p->ThreeWith(field.mDamage); },
                        PLAYER_FILE_REPAIRED, field.mName, "player3.sav.bad", [&](const Player& player) {
                            // The stamp is still 333, so the bad field was mended and the record
                            // was not started afresh.
                            ExpectIdentity(player, 333);
                            if (field.mCheck)
                                field.mCheck(player);
                        }});
    }
}

TEST_F(PlayerDamagedFilesTest, WhatTheGameCanHoldIsTakenAsItIs)
{
    // Neighbours of the mended cases above that must pass untouched: a name of 30 bytes where 31
    // is too long, and clean-room progress of -1, which play itself produces after a missed candy.
    // A note or a copy aside here would mean that the checks are too strict.
    const FieldCase cases[] = {
        {"a kid card in the backpack", [](Player* p) { p->mSlots[161].mGorbType = GORB_SHIELD_KID; }, nullptr},
        {"a kid card waiting for the chest dialog", [](Player* p) { p->mSlots[214].mGorbType = GORB_HEALER_KID; },
         nullptr},
        {"a quest reward waiting", [](Player* p) { p->mSlots[214].mGorbType = GORB_HEART_CONTAINER; }, nullptr},
        {"a name of 30 bytes", [](Player* p) { memset(p->mName, 'n', 30); }, nullptr, kThirtyN},
        {"a clean-rooms mission after a missed candy",
         [](Player* p) { p->mMissions[0] = Mission{MISSION_TWO_CLEAN_ROOMS, -1, MISSION_STATE_ACTIVE}; }, nullptr},
        {"the first quest, done, as the last run's quest",
         [](Player* p) {
             p->mIntroDone = 1;
             p->mLastRunQuestIndex = 0;
         },
         nullptr},
        {"a team in the locked slots only",
         [](Player* p) {
             // One kid in slot 12 is enough to count as a team, so the starting kids are not
             // handed out.
             for (int slot = 7; slot <= 12; slot++)
                 p->mSlots[slot] = GorbItem{};
             p->mSlots[12].mGorbType = GORB_BAT_KID;
         },
         nullptr},
    };
    for (const FieldCase& field : cases)
    {
        Run(DamagedCase{field.mLabel, [&](PlayerDamagedFilesTest* p) { return p->ThreeWith(field.mDamage); },
                        PLAYER_FILE_TAKEN, field.mName, nullptr, nullptr});
    }
}

TEST_F(PlayerFilesTest, ACopyAsideNeverReplacesAnEarlierOne)
{
    Player bad = Record("Bad", 1, 3);
    // Any field that needs mending will do here; its purpose is to make the load want a copy
    // aside.
    bad.mLevel = 99;
    Write("player3.sav", FileBytes(bad));
    Write("player3.sav.bad", "the first copy");
    Write("player3.sav.bad.2", "the second copy");
    Load();
    ASSERT_EQ(mpList->mNumFileNotes, 1);
    // The plain name and .2 are in use, so the search goes on to .3 and the two older copies keep
    // their text.
    EXPECT_STREQ(mpList->mFileNotes[0].mCopyName, "player3.sav.bad.3");
    EXPECT_EQ(Read("player3.sav.bad"), "the first copy");
    EXPECT_EQ(Read("player3.sav.bad.2"), "the second copy");
    EXPECT_EQ(Read("player3.sav.bad.3"), FileBytes(bad));
}

TEST_F(PlayerFilesTest, AFileThatCannotBeCopiedAsideIsLeftAlone)
{
    Player bad = Record("Bad", 1, 3);
    bad.mLevel = 99;
    Write("player3.sav", FileBytes(bad));
    Write("player3.sav.bad", "taken");
    // With the plain name this takes all hundred names that a copy could have.
    for (int attempt = 2; attempt <= 100; attempt++)
        Write("player3.sav.bad." + std::to_string(attempt), "taken");
    Load();
    // Mending depends on the copy: without one the profile is refused, not loaded, so that no
    // later save can overwrite the sole record of the damage.
    EXPECT_EQ(mpList->mNumPlayers, 0);
    ASSERT_EQ(mpList->mNumFileNotes, 1);
    EXPECT_EQ(mpList->mFileNotes[0].mOutcome, PLAYER_FILE_REFUSED);
    EXPECT_EQ(gPlayer, mpPlayer) << "the current profile is as it was";
    mpList->AddPlayer("Next");
    // The refused file still holds number 3, so the new profile gets 4 and the bytes of
    // player3.sav stay as they were.
    EXPECT_EQ(mpList->mPlayers[0]->mFileNumber, 4);
    EXPECT_EQ(Read("player3.sav"), FileBytes(bad));
}

// A named pipe under a profile's name is refused at once with its line and left as it is; its number
// is never given to a new profile. The load runs in a child that a wait on the pipe would see ended.
TEST_F(PlayerFilesTest, ANamedPipeIsRefusedAtOnceAndKeepsItsNumber)
{
    WriteProfile(1, "One");
    ASSERT_TRUE(NamedPipeMake(mFolder.File("player3.sav")));
    EXPECT_TRUE(NamedPipeRefusedSaying(
        [&] {
            Load();
            // The note count is tested before the first note is read, so a load without notes
            // gives false here and reads no stale entry.
            bool refused = Loaded() == std::vector<std::string>{"One@1"} && mpList->mNumFileNotes == 1 &&
                           mpList->mFileNotes[0].mFileNumber == 3 &&
                           mpList->mFileNotes[0].mOutcome == PLAYER_FILE_REFUSED;
            // The new profile lands at index 1, behind the one that loaded, and must skip number
            // 3, which the pipe holds.
            mpList->AddPlayer("Next");
            return refused && mpList->mPlayers[1]->mFileNumber == 4;
        },
        NamedPipeRefusal("player3.sav")));
    EXPECT_TRUE(std::filesystem::is_fifo(mFolder.Path() / "player3.sav"));
}

TEST_F(PlayerFilesTest, AFailedSaveKeepsTheOldFileAndSaysSo)
{
    WriteProfile(1, "One");
    std::string old = Read("player1.sav");
    Load();
    ASSERT_EQ(mpList->mNumPlayers, 1);
    Player* pPlayer = mpList->mPlayers[0];
    // Makes the record differ from its file. An unchanged one would count as saved without any
    // writing, and the failure would not occur.
    pPlayer->mCandy = 77;
    // A read-only file is not replaced.
    std::filesystem::permissions(Folder() / "player1.sav", std::filesystem::perms::owner_read);
    mOutput->Clear();
    EXPECT_FALSE(mpList->SavePlayerFile(pPlayer));
    EXPECT_NE(mOutput->Text().find("Player File Error: Can't open player file for writing: player1.sav"),
              std::string::npos)
        << mOutput->Text();
    EXPECT_EQ(Read("player1.sav"), old);
    EXPECT_EQ(pPlayer->mCandy, 77) << "the record in memory is unchanged";
    // The failed save must not leave its temporary file behind either.
    EXPECT_EQ(Entries(), (std::set<std::string>{"player1.sav"}));

    // Once the file can be written again the same call succeeds, so the failure has left nothing
    // behind that blocks a later save.
    std::filesystem::permissions(Folder() / "player1.sav", std::filesystem::perms::owner_all);
    EXPECT_TRUE(mpList->SavePlayerFile(pPlayer));
    Load();
    EXPECT_EQ(mpList->mPlayers[0]->mCandy, 77);
}

// A file that already holds the profile byte for byte is left as it is (no new file takes its
// place); any other file is replaced by exactly the profile.
TEST_F(PlayerFilesTest, ASaveLeavesAFileThatAlreadyHoldsTheProfileAlone)
{
    WriteProfile(1, "One");
    Load();
    ASSERT_EQ(mpList->mNumPlayers, 1);
    Player* pPlayer = mpList->mPlayers[0];
    struct Case
    {
        const char* label;
        std::function<std::string(const std::string&)> file;   // from the profile's own bytes
        bool changeRecord;
        bool replaced;
    } cases[] = {
        {"the same bytes", [](const std::string& b) { return b; }, false, false},
        {"a record changed in memory", [](const std::string& b) { return b; }, true, true},
        {"one byte more", [](const std::string& b) { return b + "x"; }, false, true},
        {"one byte less", [](const std::string& b) { return b.substr(0, b.size() - 1); }, false, true},
        {"another version", [&](const std::string&) { return FileBytes(*pPlayer, PLAYER_FILE_VERSION - 1); },
         false, true},
        {"the last byte differs",
         [](const std::string& b) { return b.substr(0, b.size() - 1) + (char)(b.back() ^ 1); }, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // Writes the file from the record as it is now; the change below comes afterwards, so in
        // that case the file is one candy behind.
        Write("player1.sav", c.file(FileBytes(*pPlayer)));
        if (c.changeRecord)
            pPlayer->mCandy++;
        // The word struct is needed because a function has the same name. The inode number tells
        // the two outcomes apart: it stays when the file is left alone and differs when a new file
        // has taken its place.
        struct stat before = {};
        ASSERT_EQ(stat((Folder() / "player1.sav").c_str(), &before), 0);
        EXPECT_TRUE(mpList->SavePlayerFile(pPlayer));
        struct stat after = {};
        ASSERT_EQ(stat((Folder() / "player1.sav").c_str(), &after), 0);
        EXPECT_EQ(after.st_ino != before.st_ino, c.replaced);
        // Holds for both outcomes: replaced or not, the file ends up with exactly the profile's
        // bytes.
        EXPECT_EQ(Read("player1.sav"), FileBytes(*pPlayer));
    }
    EXPECT_EQ(Entries(), (std::set<std::string>{"player1.sav"}));
}

// In a save folder this user cannot write (read-only media, a shared install), every quit saves the
// profile unchanged: that is no error and writes nothing; a changed profile fails and says so.
TEST_F(PlayerFilesTest, InAFolderThisUserCannotWriteOnlyAChangedSaveFails)
{
    WriteProfile(1, "One");
    const std::string old = Read("player1.sav");
    Load();
    ASSERT_EQ(mpList->mNumPlayers, 1);
    Player* pPlayer = mpList->mPlayers[0];
    // The unchanged case depends on this: if loading had altered the record, the first save would
    // have something to write.
    ASSERT_EQ(FileBytes(*pPlayer), old);
    const std::set<std::string> entries = Entries();
    FolderWithoutWrite readOnly(Folder());
    struct Case
    {
        const char* mLabel;
        bool mChanged;
    } cases[] = {
        {"unchanged", false},
        {"changed", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        // Runs as a user without special rights, since a privileged one could write in spite of
        // the folder's permissions.
        ChildCheckResult result = ChildCheckRunUnprivileged(Folder(), [&] {
            mOutput->Clear();
            if (c.mChanged)
                pPlayer->mCandy++;
            bool saved = mpList->SavePlayerFile(pPlayer);
            bool told = mOutput->Text().find("Player File Error: Can't write player file: player1.sav") != std::string::npos;
            // Prints what happened, because the check itself gives back just true or false.
            fprintf(stderr, "saved %d, told %d: %s\n", saved, told, mOutput->Text().c_str());
            // The unchanged save must succeed in silence; the changed one must fail and name the
            // file.
            return saved != c.mChanged && told == c.mChanged && (c.mChanged || mOutput->Text().empty());
        });
        // Where no such user can reach the folder the rule cannot be tested, so the test is
        // skipped and not failed.
        if (result == CHILD_CHECK_UNAVAILABLE)
            GTEST_SKIP() << "no unprivileged user can reach the folder here";
        EXPECT_EQ(result, CHILD_CHECK_PASSED);
        EXPECT_EQ(Read("player1.sav"), old);
        EXPECT_EQ(Entries(), entries);
    }
}

// A save killed before its commit leaves its temporary file, never taken for a profile and gone at
// the next start; names of other forms stay.
TEST_F(PlayerFilesTest, LeftoverTemporaryFilesAreRemovedAtTheStart)
{
    WriteProfile(1, "One");
    // Names made of xfr, hexadecimal digits and .tmp, in either letter case, holding the first 100
    // bytes of a profile as an interrupted save might.
    for (const char* name : {"xfr1f2e.tmp", "xfrA3C0.tmp", "XFR00FF.TMP"})
        Write(name, Read("player1.sav").substr(0, 100));
    // Near misses that must stay: no digits at all, letters that are not hexadecimal, something
    // after .tmp and something before xfr.
    for (const char* name : {"xfr.tmp", "xfrnote.tmp", "xfr12.tmp.bak", "myxfr12.tmp"})
        Write(name, "kept");
    Load();
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"One@1"}));
    EXPECT_TRUE(mpList->SavePlayerFile(mpList->mPlayers[0]));
    EXPECT_EQ(Entries(), (std::set<std::string>{"player1.sav", "xfr.tmp", "xfrnote.tmp", "xfr12.tmp.bak",
                                                "myxfr12.tmp"}));
}

TEST_F(PlayerFilesTest, ProfilesAreFoundRenamedAndDeletedByName)
{
    Load();
    // Thirty characters are the limit and must be accepted; 31 are a precondition failure, tested
    // further down.
    mpList->AddPlayer(std::string(30, 'a').c_str());
    mpList->AddPlayer("Twin");
    mpList->AddPlayer("Twin");
    // The latest profile is the one with the highest stamp. The two twins tie at 90, and the first
    // in the list must win.
    mpList->mPlayers[0]->mCreationTime = 50;
    mpList->mPlayers[1]->mCreationTime = 90;
    mpList->mPlayers[2]->mCreationTime = 90;
    EXPECT_EQ(mpList->FindPlayer("Twin"), mpList->mPlayers[1]);
    EXPECT_EQ(mpList->FindPlayer("Twi"), nullptr);
    EXPECT_EQ(mpList->GetPlayerLastAccessed(), mpList->mPlayers[1]);

    Player* pFirstTwin = mpList->mPlayers[1];
    // Finding by name gives the first twin, but deleting takes the last: Twin@2 keeps its address
    // and its file, while player3.sav goes and the freed list place becomes null.
    mpList->DeletePlayer("Twin");
    EXPECT_EQ(Loaded(), (std::vector<std::string>{std::string(30, 'a') + "@1", "Twin@2"}));
    EXPECT_EQ(mpList->mPlayers[1], pFirstTwin);
    EXPECT_EQ(mpList->mPlayers[2], nullptr);
    EXPECT_EQ(Entries(), (std::set<std::string>{"player1.sav", "player2.sav"}));

    mpList->RenamePlayer("Twin", "Solo");
    // Loading from disk shows that the rename was saved at once, under the same file number.
    Load();
    EXPECT_EQ(Loaded(), (std::vector<std::string>{std::string(30, 'a') + "@1", "Solo@2"}));

    EXPECT_XASSERT(mpList->AddPlayer(std::string(31, 'b').c_str()), "MAX_PLAYER_NAME_LENGTH");
    EXPECT_XASSERT(mpList->DeletePlayer("Nobody"), "index >= 0");
    EXPECT_XASSERT(mpList->RenamePlayer("Nobody", "X"), "pPlayer != nullptr");
    // Fills the list to its limit, so the add below fails for lack of room and not because of its
    // name.
    while (mpList->mNumPlayers < MAX_PLAYERS)
        mpList->AddPlayer("More");
    EXPECT_XASSERT(mpList->AddPlayer("Ninth"), "mNumPlayers < MAX_PLAYERS");
    GameDelete(mpList);
    // A new list holds no profile, and asking for the latest one then is a precondition failure,
    // not a null result.
    mpList = GameNew<PlayerManager>();
    EXPECT_XASSERT(mpList->GetPlayerLastAccessed(), "pLatest != nullptr");
}

}   // namespace
