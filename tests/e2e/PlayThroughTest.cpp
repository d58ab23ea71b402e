// The program played through its window as a developer tries its content: test encounters picked
// from the title's pick list and fought at the kid's buttons, the results, the hub, the world map
// with a quest's map, a league run's full map. Each check asks that the pictures, animations and
// effects on the way loaded from the repository's files, none as its failure copy.
#include "RealGame.h"

#include "support/DebugOutputCapture.h"
#include "support/KidButtonDriver.h"
#include "support/PictureFile.h"
#include "support/Shots.h"
#include "support/TestShell.h"

#include "code/Board.h"
#include "code/GameApp.h"
#include "code/GameAssets.h"
#include "code/Parallax.h"
#include "code/objects/GameObject.h"
#include "code/screens/AdventureCompleteScreen.h"
#include "code/screens/InventoryScreen.h"
#include "code/screens/PickLeagueScreen.h"
#include "code/screens/Player.h"
#include "code/screens/WorldScreen.h"
#include "data/AssetCatalog.h"

#include "WinUser.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{

// Few frames drawn, as each costs much under the sanitizers; clicks and keys land between frames.
constexpr int STEPS_PER_FRAME = 8;
constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;
// Where the results and the hub take their clicks, in virtual pixels.
const Vec2 kContinueButton = {512.0f, 730.0f};
const Vec2 kEndAdventureButton = {125.0f, 686.0f};
const Vec2 kFieldsPlace = {850.0f, 540.0f};       // the fields on the world map
constexpr int32_t GAME_MODE_SKIP_TO_TREASURE = 10;   // a test jump: the hub outside the league

// Loaded from its own file: not absent, not replaced by the failure copy.
bool LoadedFromItsFile(XAsset* pAsset)
{
    return pAsset != nullptr && AssetIsLoaded(pAsset) && pAsset->attached;
}

bool Near(const uint8_t* pRgb, ColorRgbaI color)
{
    return std::abs(pRgb[0] - color.r) <= 3 && std::abs(pRgb[1] - color.g) <= 3 && std::abs(pRgb[2] - color.b) <= 3;
}

// The share of a 16-pixel grid over the window that shows the picture's own pixels, among the
// grid points where the picture is opaque (and, with pCover, where that one is clear).
float ShareShowing(const char* picturePath, const PictureFile* pCover = nullptr)
{
    PictureFile picture((RepositoryFolder() / picturePath).string());
    std::vector<uint8_t> rgb;
    int width = 0, height = 0;
    if (!picture.Read() || !TestReadWindow(&rgb, &width, &height) || width != SCREEN_WIDTH || height != SCREEN_HEIGHT)
    {
        ADD_FAILURE() << "no picture " << picturePath << " or no window of " << SCREEN_WIDTH << " × " << SCREEN_HEIGHT;
        return 0.0f;
    }
    int points = 0, showing = 0;
    for (int y = 8; y < SCREEN_HEIGHT && y < picture.Height(); y += 16)
    {
        for (int x = 8; x < SCREEN_WIDTH && x < picture.Width(); x += 16)
        {
            if (picture.At(x, y).a != 255 || (pCover != nullptr && pCover->At(x, y).a != 0))
                continue;
            points++;
            showing += Near(&rgb[(size_t)(y * width + x) * 3], picture.At(x, y)) ? 1 : 0;
        }
    }
    return points > 0 ? (float)showing / (float)points : 0.0f;
}

// A quest map drawn over the whole screen: its backdrop round the field, the field in the middle.
void ExpectTheQuestMapFillsTheScreen()
{
    PictureFile field((RepositoryFolder() / "res/map/fields_area_001.png").string());
    ASSERT_TRUE(field.Read());
    EXPECT_GT(ShareShowing("res/map/bg_fullscreen.png", &field), 0.8f) << "no map backdrop";
    EXPECT_GT(ShareShowing("res/map/fields_area_001.png"), 0.6f) << "no map field";
}

class PlayThrough : public RealGameTest
{
protected:
    PlayThrough() : RealGameTest("play-through", STEPS_PER_FRAME) {}

    void SetUp() override
    {
        RealGameTest::SetUp();
        if (!IsSkipped() && !HasFatalFailure())
            RunToTheTitle();
    }

    // Each frame notes the knights' actions, so a test can ask which were played.
    void Frame() override
    {
        RealGameTest::Frame();
        if (gBoard == nullptr)
            return;
        GameObject* pKnight = nullptr;
        while (IterateNextKnight(&pKnight))
        {
            for (const char* action : {pKnight->mActionAnimName, pKnight->mIdleAnimName})
            {
                if (action != nullptr)
                    mKnightActions.insert(action);
            }
        }
    }

    // The kid's buttons pressed as the driver picks them, until the room is cleared or the
    // presses are used up.
    void Fight(KidButtonDriver* pDriver, int presses, int maxSteps)
    {
        RunUntil(maxSteps, [&] {
            PlayKidTurn(pDriver);
            return gBoard->CountRemainingMonsters() == 0 || (int)pDriver->Presses().size() >= presses;
        });
    }

    std::set<std::string> mKnightActions;
};

struct EncounterCase
{
    const char* mName;
    std::vector<int32_t> mMonsters;     // object types that must be in the room
    XAsset** ppMonsterFlanim;           // the animation they fight with
    XAsset** ppBackground;              // a picture of the scrolling background behind them
};

// Orcs, bats, oozes, skeletons and a swalligator fight the party before the woods and the fields;
// the knights walk in, swing and use their specials; hits flash, the dead burst into confetti.
TEST_F(PlayThrough, TestEncountersFightWithTheShippedMonstersKnightsAndEffects)
{
    const EncounterCase cases[] = {
        {"Orc (3) + Orc Spear", {GO_ORC, GO_ORC_SPEAR}, &gFla_monster_orc_orc, &gTex_backgrounds_woods_road},
        {"Bat Guy", {GO_BAT_GUY, GO_BAT2}, &gFla_monster_bat_guy_bat_guy, &gTex_backgrounds_woods_road},
        {"Ooze", {GO_OOZE}, &gFla_monster_ooze_ooze, &gTex_backgrounds_woods_road},
        {"Background Field", {GO_SKELETON}, &gFla_monster_skeleton_skeleton, &gTex_backgrounds_fields_road},
        {"Swalligator", {GO_SWALLIGATOR}, &gFla_monster_swalligator_swalligator, &gTex_backgrounds_woods_road},
    };
    DebugOutputCapture output;
    int number = 0;
    for (const EncounterCase& c : cases)
    {
        SCOPED_TRACE(c.mName);
        if (number++ > 0)
        {
            // Back to the title, as the menu's "Yes" goes.
            gGameApp->requestedMode = GAME_MODE_TITLE;
            ASSERT_TRUE(RunUntil(100, [] { return gGameApp->mode == GAME_MODE_TITLE; }));
        }
        PickTestEncounter(c.mName);
        ASSERT_FALSE(HasFatalFailure());
        float startCamera = gBoard->mCamera.x;
        KidButtonDriver driver;
        ASSERT_TRUE(RunUntil(600, [&] { return driver.Choose() >= 0; })) << "no kid's turn; Board state " << gBoard->mState;
        // The party walked in along a background that scrolls in layers.
        EXPECT_NE(gBoard->mCamera.x, startCamera);
        EXPECT_TRUE(gBoard->UsesParallaxBackground());
        EXPECT_GT(ParallaxGetActiveLayerCount(), 0);
        EXPECT_TRUE(LoadedFromItsFile(*c.ppBackground));
        for (int32_t type : c.mMonsters)
        {
            int present = 0;
            GameObject* pObject = nullptr;
            while (gBoard->IterateNextObject(&pObject))
                present += pObject->mObjectType == type ? 1 : 0;
            EXPECT_GT(present, 0) << "no monster of type " << type;
        }
        // Every other fight with the mana the developer key gives: the kids use their specials.
        bool specials = number % 2 == 0;
        if (specials)
            Key('c');
        KidButtonDriver fighter(specials ? std::vector<int>{KID_SLOT_SPECIAL, KID_SLOT_ATTACK, KID_SLOT_PASS}
                                         : std::vector<int>{KID_SLOT_ATTACK, KID_SLOT_PASS});
        Fight(&fighter, 6, 1600);
        Idle(40);
        TestSaveShot((std::string("play_encounter_") + std::to_string(number)).c_str());
        EXPECT_TRUE(LoadedFromItsFile(*c.ppMonsterFlanim));
        // The developer's clearing key: whatever still stands dies at once (an endless run then
        // walks on to its next room).
        if (gBoard->CountRemainingMonsters() > 0)
            Key('k');
        Idle(40);
    }
    for (const char* action : {"walk", "basic_attack", "special_attack", "chargeup"})
        EXPECT_EQ(mKnightActions.count(action), 1u) << "no knight played " << action;
    for (XAsset* pAsset : {gFla_knight_sword_knight_sword_knight, gFla_knight_dagger_knight_dagger_knight,
                           gFla_knight_hammer_knight_hammer_knight, gFla_effects_flash_hits,
                           gPrt_particle_confetti_death, gPrt_particle_confetti_wind, gFla_backgrounds_woods_woods,
                           gTex_backgrounds_fields_sky, gTex_backgrounds_fields_back_hills})
        EXPECT_TRUE(LoadedFromItsFile(pAsset)) << AssetGetPath(pAsset).CStr();
    EXPECT_EQ(FailedLoads(output.Text(), {"res/monster/", "res/knight/", "res/ui/", "res/backgrounds/",
                                          "res/effects/", "res/particle/"}),
              "");
}

// The title's Space takes a new player to the league start; the league run, paused, shows its full
// map, and "End Adventure" leads to the results and the hub. A player past the first level goes
// from the title to the hub. The developer's skip-to-treasure jump opens the hub outside the
// league, whose "Go" shows the world map with the last quest's map. No picture of the interface
// or the maps is missing on the way.
TEST_F(PlayThrough, RunMapResultsHubAndWorldMapShowTheirScreens)
{
    DebugOutputCapture output;
    TestShellPressKey(' ', ' ');
    ASSERT_TRUE(RunUntil(300, [] { return gBoard != nullptr && gBoard->mPickLeagueScreen->mVisible; }));
    EXPECT_EQ(gPlayer->mLevel, 1);
    TestShellPressKey(VK_RETURN);
    KidButtonDriver driver;
    ASSERT_TRUE(RunUntil(1000, [&] { return driver.Choose() >= 0; })) << "no kid's turn; Board state " << gBoard->mState;
    Key('m');
    EXPECT_TRUE(gBoard->IsFullMapShown());
    Idle(16);
    TestSaveShot("play_run_map");
    ExpectTheQuestMapFillsTheScreen();
    Click(kEndAdventureButton);
    ASSERT_TRUE(RunUntil(300, [] { return gBoard->mAdventureCompleteScreen->mVisible != 0; }))
        << "Board state " << gBoard->mState;
    EXPECT_EQ(gBoard->mRunResult, RUN_RESULT_LEFT);
    Idle(60);
    Click(kContinueButton);
    ASSERT_TRUE(RunUntil(100, [] { return gBoard->mInventoryScreen->mVisible != 0; }));
    Idle(16);
    EXPECT_GT(ShareShowing("res/inventory/inv_background.png"), 0.3f) << "no hub";

    gPlayer->mLevel = 2;
    gGameApp->requestedMode = GAME_MODE_TITLE;
    ASSERT_TRUE(RunUntil(100, [] { return gGameApp->mode == GAME_MODE_TITLE; }));
    TestShellPressKey(' ', ' ');
    EXPECT_TRUE(RunUntil(300, [] { return gBoard != nullptr && gBoard->mInventoryScreen->mVisible; }));
    EXPECT_FALSE(gBoard->mPickLeagueScreen->mVisible);

    gGameApp->requestedMode = GAME_MODE_SKIP_TO_TREASURE;
    ASSERT_TRUE(RunUntil(100, [] { return gBoard != nullptr && gBoard->mInventoryScreen->mVisible; }));
    EXPECT_FALSE(gBoard->mLeagueMode);
    Idle(16);
    // Space is the hub's "Go": outside the league it opens the world map. The jump's new profile
    // has played no quest there, so the whole world shows, and the fields show their quest's map.
    TestShellPressKey(' ', ' ');
    ASSERT_TRUE(RunUntil(100, [] { return gBoard->mWorldScreen->mVisible != 0; }));
    EXPECT_EQ(gBoard->mWorldScreen->mSelectedQuestPlace, 0);
    Click(kFieldsPlace);
    EXPECT_EQ(gBoard->mWorldScreen->mSelectedQuestPlace, PLAYER_MAP_PLACE_FIELDS);
    Idle(16);
    TestSaveShot("play_world_map");
    ExpectTheQuestMapFillsTheScreen();
    EXPECT_EQ(FailedLoads(output.Text(), {"res/ui/", "res/map/", "res/inventory/", "res/world/", "res/dialog/"}), "");
}

}   // namespace
