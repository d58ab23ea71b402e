// The world map, the results screen and the league start drawn through the OpenGL back end with
// the repository's content, saved as shots/worldmap.png, shots/results.png and
// shots/league_start.png and read back; the world map's names through either back end. Pictures the repository does not ship yet are one-colour
// stand-ins of the sizes below; item icons, drawn by the run library, are a stand-in square.
#include "FixtureImage.h"
#include "GameDisplay.h"

#include "code/Board.h"
#include "code/GameApp.h"
#include "code/GameAssets.h"
#include "code/GameNew.h"
#include "code/objects/GameObject.h"
#include "code/Gorb.h"
#include "code/screens/AdventureCompleteScreen.h"
#include "code/screens/PickLeagueScreen.h"
#include "code/screens/Player.h"
#include "code/screens/WorldQuest.h"
#include "code/screens/WorldScreen.h"
#include "app/GameState.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "math/Random.h"
#include "math/Transform2D.h"
#include "render/Font.h"
#include "render/Sprite.h"
#include "render/TextWrap.h"
#include "support/DoubleRecorder.h"
#include "support/Shots.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

const fs::path kRepository = fs::path(TEST_DATA_DIR).parent_path().parent_path().parent_path();

constexpr ColorRgbaI SCENE = {128, 128, 128, 255};
constexpr ColorRgbaI ITEM = {200, 30, 200, 255};
constexpr int ITEM_SIZE = 40;

struct Picture
{
    XAsset** ppHandle;
    const char* file;       // under res/
    int width;
    int height;
    ColorRgbaI color;       // of the stand-in
};

const Picture kPictures[] = {
    {&gTex_world_background, "world/background.png", 1024, 768, {60, 120, 60, 255}},
    {&gTex_world_dot_checked, "world/dot_checked.png", 32, 32, {250, 250, 250, 255}},
    {&gTex_world_gravestone, "world/gravestone.png", 38, 47, {120, 120, 120, 255}},
    {&gTex_world_new_adventure_sign, "world/new_adventure_sign.png", 120, 50, {200, 60, 40, 255}},
    {&gTex_world_popup_back, "world/popup_back.png", 742, 552, {100, 70, 40, 255}},
    {&gTex_world_map_icons_castle_dark, "world/map_icons/castle_dark.png", 133, 127, {60, 60, 90, 255}},
    {&gTex_reticle, "reticle.png", 76, 80, {255, 0, 0, 255}},
    {&gTex_bossimage_skeleton_shield, "bossimage_skeleton_shield.png", 120, 120, {150, 40, 150, 255}},
    {&gTex_bossimage_batmaster_with_bat, "bossimage_batmaster_with_bat.png", 120, 120, {150, 40, 150, 255}},
    {&gTex_bossimage_batmaster_with_firebat, "bossimage_batmaster_with_firebat.png", 120, 120, {150, 40, 150, 255}},
    {&gTex_bossimage_batmaster_with_icebat, "bossimage_batmaster_with_icebat.png", 120, 120, {150, 40, 150, 255}},
    {&gTex_bossimage_axe_orc, "bossimage_axe_orc.png", 120, 120, {150, 40, 150, 255}},
    {&gTex_bossimage_orc_witch, "bossimage_orc_witch.png", 120, 120, {150, 40, 150, 255}},
    {&gTex_bossimage_skelking, "bossimage_skelking.png", 120, 120, {150, 40, 150, 255}},
    {&gTex_bossimage_ogre, "bossimage_ogre.png", 120, 120, {150, 40, 150, 255}},
    {&gTex_bossimage_bunny, "bossimage_bunny.png", 120, 120, {150, 40, 150, 255}},
    {&gTex_bossimage_wizard, "bossimage_wizard.png", 120, 120, {150, 40, 150, 255}},
    {&gTex_monster_star_wubbet_star_wubbet, "monster/star_wubbet/star_wubbet.png", 120, 120, {150, 40, 150, 255}},
    {&gTex_gohome_result_bar_back, "gohome/result_bar_back.png", 560, 58, {70, 50, 30, 255}},
    {&gTex_gohome_result_bar_front, "gohome/result_bar_front.png", 560, 58, {240, 200, 40, 255}},
    {&gTex_gohome_result_room_line, "gohome/result_room_line.png", 4, 48, {30, 20, 10, 255}},
    {&gTex_gohome_mini_coin, "gohome/mini_coin.png", 20, 20, {250, 210, 0, 255}},
    {&gTex_ui_splash_at_start, "ui/splash_at_start.png", 1024, 768, {40, 90, 160, 255}},
    {&gTex_ui_splash_one_life, "ui/splash_one_life.png", 1024, 768, {160, 40, 40, 255}},
    {&gTex_dialog_gold_button, "dialog/gold_button.png", 30, 30, {230, 180, 40, 255}},
    {&gTex_dialog_gold_button_over, "dialog/gold_button_over.png", 30, 30, {240, 200, 60, 255}},
    {&gTex_dialog_gold_button_down, "dialog/gold_button_down.png", 30, 30, {200, 150, 30, 255}},
    {&gTex_dialog_gold_button_dark, "dialog/gold_button_dark.png", 30, 30, {120, 90, 20, 255}},
    {&gTex_dialog_grey_button, "dialog/grey_button.png", 30, 30, {120, 120, 120, 255}},
    {&gTex_dialog_grey_button_over, "dialog/grey_button_over.png", 30, 30, {200, 200, 200, 255}},
    {&gTex_dialog_grey_button_dark, "dialog/grey_button_dark.png", 30, 30, {60, 60, 60, 255}},
};

class RunScreensShot : public GameDisplay
{
protected:
    void SetUp() override
    {
        GraphicsDisplay::SetUp();
        if (IsSkipped())
            return;
        fs::copy(kRepository / "res", mTree.Path() / "res",
                 fs::copy_options::recursive | fs::copy_options::skip_existing);
        for (const char* name : {"debugfont.font.xml", "debugfont-0.png"})
            fs::copy_file(kRepository / "sys" / name, mTree.Path() / "sys" / name);
        for (const Picture& picture : kPictures)
        {
            if (!fs::exists(mTree.Path() / "res" / picture.file))
            {
                ASSERT_TRUE(WriteFixtureImage(mTree.Path() / "res" / picture.file, picture.width, picture.height,
                                              picture.color));
            }
        }
        ASSERT_TRUE(WriteFixtureImage(mTree.Path() / "res/test/item.png", ITEM_SIZE, ITEM_SIZE, ITEM));
        ASSERT_TRUE(StartShell(OpenGL()));
        GameAssetsBind();
        StartGameState();
        RandomSeed(&gRandom, 3);
        gPlayer = mpPlayer = GameNew<Player>();
        mpPlayer->Init();
        mpBoard = GameNew<Board>();
        mpBoard->Init();
        DoubleReset();
    }

    void TearDown() override
    {
        if (gGameApp != nullptr)
        {
            DoubleReset();
            GameDelete(mpBoard);
            GameDelete(mpPlayer);
            gPlayer = nullptr;
        }
        StopGameState();
        GraphicsDisplay::TearDown();
    }

    virtual bool OpenGL() const { return true; }

    template <typename Draw>
    WindowImage Frame(Draw draw)
    {
        return GraphicsDisplay::Frame(SCENE, draw);
    }

    // The whole map with every place of a player at quest level 6 open, past the blinking of new quests.
    WorldScreen* OpenUnlockedWorld()
    {
        mpPlayer->mHighestQuestLevel = 6;
        PlayerUnlockMapPlaces();
        WorldScreen* pWorld = mpBoard->mWorldScreen;
        pWorld->Open();
        pWorld->mSelectedQuestPlace = 0;
        pWorld->mFrame = 1000;
        return pWorld;
    }

    // Every picture of the list the screen drew is taken from its source, not the failure asset.
    void ExpectLoadedFromSources(const std::vector<XAsset*>& assets)
    {
        for (XAsset* pAsset : assets)
        {
            SCOPED_TRACE(AssetGetPath(pAsset).CStr());
            EXPECT_TRUE(AssetIsLoaded(pAsset));
            EXPECT_NE(pAsset->assetLocation, ASSET_LOCATION_FAILURE);
        }
    }

    Player* mpPlayer = nullptr;
    Board* mpBoard = nullptr;
};

// Pixels of the rectangle that differ between two frames.
int CountChanged(const WindowImage& a, const WindowImage& b, RectI rect)
{
    int changed = 0;
    for (int y = rect.t; y < rect.b; y++)
        for (int x = rect.l; x < rect.r; x++)
            changed += memcmp(a.At(x, y), b.At(x, y), 3) != 0;
    return changed;
}

int CountNear(const WindowImage& image, RectI rect, ColorRgbaI color, int tolerance)
{
    int count = 0;
    for (int y = rect.t; y < rect.b; y++)
        for (int x = rect.l; x < rect.r; x++)
        {
            const uint8_t* p = image.At(x, y);
            count += abs(p[0] - color.r) <= tolerance && abs(p[1] - color.g) <= tolerance &&
                     abs(p[2] - color.b) <= tolerance;
        }
    return count;
}

RectI Around(Vec2 point, int left, int up, int right, int down)
{
    return RectI{(int)point.x - left, (int)point.y - up, (int)point.x + right, (int)point.y + down};
}

TEST_F(RunScreensShot, TheWorldMapShowsTheFieldsAndTheTowerWithTheirQuests)
{
    mpPlayer->mHighestQuestLevel = 6;
    WorldScreen* pWorld = mpBoard->mWorldScreen;
    pWorld->Open();
    // The whole map, past the blinking of new quests.
    pWorld->mSelectedQuestPlace = 0;
    pWorld->mFrame = 1000;
    WorldQuest* pFields = WorldQuestAtMapPlace(PLAYER_MAP_PLACE_FIELDS);
    WorldQuest* pTower = WorldQuestAtMapPlace(MAP_PLACE_TOWER);
    ASSERT_NE(pFields, nullptr);
    ASSERT_NE(pTower, nullptr);
    WindowImage window = Frame([&] { pWorld->Draw(); });
    TestSavePixels("worldmap", window.rgb, window.width, window.height);

    // The same map without the two quests: their markers are what differs.
    pFields->mMapPlace = 0;
    pTower->mMapPlace = 0;
    WindowImage bare = Frame([&] { pWorld->Draw(); });
    const Vec2 fieldsMarker = {850.0f + 43.0f, 540.0f + 40.0f};
    const Vec2 towerMarker = {530.0f - 1.0f, 340.0f + 37.0f};
    EXPECT_GT(CountChanged(window, bare, Around(fieldsMarker, 40, 65, 40, 20)), 100) << "the Fields' marker";
    EXPECT_GT(CountChanged(window, bare, Around(towerMarker, 40, 10, 40, 20)), 30) << "the tower's level";
    // The tower's castle stands on the map either way.
    EXPECT_EQ(CountChanged(window, bare, Around(Vec2{530.0f, 340.0f}, 50, 95, 30, -45)), 0);
    ExpectLoadedFromSources({gTex_world_background, gTex_world_map_icons_castle_dark, gTex_dialog_grey_button,
                             WorldQuestGetBossImage(pFields), gFnt_font_manatee12, gFnt_font_manatee22,
                             gFnt_font_manatee36});
}

TEST_F(RunScreensShot, APlaceNameBreaksAtItsLineBreak)
{
    mpPlayer->mHighestQuestLevel = 6;
    WorldScreen* pWorld = mpBoard->mWorldScreen;
    pWorld->Open();
    pWorld->mSelectedQuestPlace = 0;
    pWorld->mFrame = 1000;
    WindowImage plain = Frame([&] { pWorld->Draw(); });
    pWorld->mHover = {WORLD_HOVER_PLACE, MAP_PLACE_TOWER};
    WindowImage hovered = Frame([&] { pWorld->Draw(); });

    // The hovered name turns red: the rows of the tower's name square holding it, in bands.
    auto red = [](const uint8_t* p) { return p[0] > 150 && p[1] < 80 && p[2] < 80; };
    const RectI square = Around(Vec2{530.0f, 340.0f}, 100, 120, 100, 80);
    int bands = 0;
    int lastRow = -10;
    for (int y = square.t; y < square.b; y++)
    {
        bool nameRow = false;
        for (int x = square.l; x < square.r && !nameRow; x++)
            nameRow = red(hovered.At(x, y)) && !red(plain.At(x, y));
        if (!nameRow)
            continue;
        bands += y > lastRow + 3;
        lastRow = y;
    }
    EXPECT_EQ(bands, 2) << "\"BOSS\" over \"TOWER\"";
}

// Each boss a place's quest may show stands beside the place's name, not on it: every pixel of
// the name in its colour is still there once the quest's marker is drawn.
TEST_F(RunScreensShot, AQuestsBossLeavesItsPlacesNameWhole)
{
    WorldScreen* pWorld = OpenUnlockedWorld();
    mpPlayer->mLastRunQuestIndex = -1;
    const ColorRgbaI nameColor = {255, 180, 0, 255};
    const int bosses[] = {GO_BAT_GUY, GO_SKELETON_SHIELD, GO_ORC_AXE, GO_ORC_WITCH,
                          GO_SKELETON_KING, GO_ORC_WIZARD, GO_BUNNY, GO_OGRE};
    for (int id : {MAP_PLACE_WOODS, MAP_PLACE_CAVES, PLAYER_MAP_PLACE_FIELDS, MAP_PLACE_LAKE})
    {
        WorldQuest* pQuest = WorldQuestAtMapPlace(id);
        ASSERT_NE(pQuest, nullptr) << id;
        pQuest->questState = QS_OPEN;
        pQuest->mLevel = 3;
        const MapPlace* pPlace = GetMapPlace(id);
        const RectI name = Around(Vec2{pPlace->mX, pPlace->mY}, 100, 120, 100, 80);
        for (int boss : bosses)
        {
            SCOPED_TRACE(std::string(pPlace->mName) + " with boss " + std::to_string(boss));
            pQuest->mBossType = boss;
            pQuest->mMapPlace = 0;
            WindowImage bare = Frame([&] { pWorld->Draw(); });
            pQuest->mMapPlace = id;
            WindowImage window = Frame([&] { pWorld->Draw(); });
            if (id == MAP_PLACE_WOODS && boss == GO_OGRE)
                TestSavePixels("worldmap_woods_ogre", window.rgb, window.width, window.height);
            int letters = CountNear(bare, name, nameColor, 8);
            ASSERT_GT(letters, 100) << "the name";
            EXPECT_EQ(CountNear(window, name, nameColor, 8), letters);
        }
    }
}

// The sign over the quest of the last run stands below its place's name, clear of it and of the
// quest's level: no pixel the sign changes is one of the words' pixels (those that leaving the
// words out changes) or beside one, whether the quest's marker stands in its usual place or, for
// the bat guy, further right and down.
TEST_F(RunScreensShot, TheLastRunsSignStandsClearOfItsPlacesWords)
{
    WorldScreen* pWorld = OpenUnlockedWorld();
    auto draw = [&] { pWorld->Draw(); };
    for (int id : {MAP_PLACE_WOODS, MAP_PLACE_CAVES, PLAYER_MAP_PLACE_FIELDS, MAP_PLACE_LAKE, MAP_PLACE_TOWER})
    {
        WorldQuest* pQuest = WorldQuestAtMapPlace(id);
        ASSERT_NE(pQuest, nullptr) << id;
        pQuest->questState = QS_OPEN;
        for (int boss : {GO_ORC_AXE, GO_BAT_GUY})
        {
            SCOPED_TRACE(std::string(GetMapPlace(id)->mName) + " with boss " + std::to_string(boss));
            if (id != MAP_PLACE_TOWER)
                pQuest->mBossType = boss;
            mpPlayer->mLastRunQuestIndex = -1;
            WindowImage plain = Frame(draw);
            WindowImage wordless = FrameWithoutWords(SCENE, draw);
            mpPlayer->mLastRunQuestIndex = pQuest->mIndex;
            WindowImage sign = Frame(draw);
            if (id == MAP_PLACE_TOWER)
                TestSavePixels("worldmap_tower_sign", sign.rgb, sign.width, sign.height);
            int signPixels = 0, touching = 0;
            for (int y = 1; y < sign.height - 1; y++)
                for (int x = 1; x < sign.width - 1; x++)
                {
                    if (memcmp(sign.At(x, y), plain.At(x, y), 3) == 0)
                        continue;
                    signPixels++;
                    for (int dy = -1; dy <= 1; dy++)
                        for (int dx = -1; dx <= 1; dx++)
                            touching += memcmp(plain.At(x + dx, y + dy), wordless.At(x + dx, y + dy), 3) != 0;
                }
            EXPECT_GT(signPixels, 1000) << "no sign";
            EXPECT_EQ(touching, 0) << "pixels of words under or beside the sign";
        }
    }
}

// The screens through either back end.
class BackEndDisplay : public RunScreensShot, public testing::WithParamInterface<bool>
{
protected:
    bool OpenGL() const override { return GetParam(); }
};

class WorldMapDisplay : public BackEndDisplay
{
};

class ResultsDisplay : public BackEndDisplay
{
};

// Each place's name lies on the map's bare ground: every pixel its words change, and the eight
// around each, are one colour once the words are left out, clear of the place's own picture (the
// tower's castle stands above its name) and of the quests' markers.
TEST_P(WorldMapDisplay, EachPlacesNameLiesOnBareGround)
{
    constexpr int CLEAR = 1;
    WorldScreen* pWorld = OpenUnlockedWorld();
    mpPlayer->mLastRunQuestIndex = -1;
    auto draw = [&] { pWorld->Draw(); };
    WindowImage shown = Frame(draw);
    TestSavePixels(GetParam() ? "worldmap_names_gl" : "worldmap_names_d3d9", shown.rgb, shown.width, shown.height);
    WindowImage bare = FrameWithoutWords(SCENE, draw);
    for (int id : {MAP_PLACE_WOODS, MAP_PLACE_CAVES, PLAYER_MAP_PLACE_FIELDS, MAP_PLACE_LAKE, MAP_PLACE_TOWER})
    {
        const MapPlace* pPlace = GetMapPlace(id);
        SCOPED_TRACE(pPlace->mName);
        ASSERT_TRUE(pWorld->IsMapPlaceOpen(id));
        // The name is centred in the 200 by 200 square from the place's point - (100, 120).
        float width = 0.0f;
        std::string name = pPlace->mName;
        for (size_t start = 0; start <= name.size();)
        {
            size_t end = std::min(name.find('\r', start), name.size());
            width = std::max(width, FontGetStringWidth(gFnt_font_manatee22, name.substr(start, end - start).c_str()));
            start = end + 1;
        }
        float height = MeasureStringWrappedHeight(pPlace->mName, 200.0f, gFnt_font_manatee22, 1.0f);
        const Vec2 centre = {pPlace->mX, pPlace->mY - 20.0f};
        RectI box = {(int)(centre.x - width / 2) - 2 * CLEAR, (int)(centre.y - height / 2) - 2 * CLEAR,
                     (int)(centre.x + width / 2) + 2 * CLEAR, (int)(centre.y + height / 2) + 2 * CLEAR};
        GroundCount words = CountOnEvenGround(shown, bare, box, CLEAR, 6);
        EXPECT_GT(words.mAdded, 300) << "no name";
        EXPECT_EQ(words.mSpoilt, 0) << "pixels by the name that are not the map's bare ground";
    }
}

// Each quest's "Level n" lies on the map's bare ground, under its boss's portrait or its finished
// quest's gravestone, not against them: every pixel its words change, and the eight around each,
// are one colour once the words are left out. Every boss a quest may bring is seen at each place
// (the batmaster's marker stands further right and down), and the tower's own quest.
TEST_P(WorldMapDisplay, EachQuestsLevelLiesOnBareGround)
{
    constexpr int CLEAR = 1;
    WorldScreen* pWorld = OpenUnlockedWorld();
    mpPlayer->mLastRunQuestIndex = -1;
    auto draw = [&] { pWorld->Draw(); };
    struct Showing
    {
        const char* label;
        int boss;
        int state;
    };
    const Showing showings[] = {{"the batmaster", GO_BAT_GUY, QS_OPEN},
                                {"the shield skeleton", GO_SKELETON_SHIELD, QS_OPEN},
                                {"the axe orc", GO_ORC_AXE, QS_OPEN},
                                {"the necromancer", GO_ORC_WITCH, QS_OPEN},
                                {"the skeleton king", GO_SKELETON_KING, QS_OPEN},
                                {"the wizard", GO_ORC_WIZARD, QS_OPEN},
                                {"the bunny", GO_BUNNY, QS_OPEN},
                                {"the ogre", GO_OGRE, QS_OPEN},
                                {"a finished quest", GO_ORC_AXE, QS_COMPLETED},
                                {"a finished batmaster's quest", GO_BAT_GUY, QS_COMPLETED}};
    for (int id : {MAP_PLACE_WOODS, MAP_PLACE_CAVES, PLAYER_MAP_PLACE_FIELDS, MAP_PLACE_LAKE, MAP_PLACE_TOWER})
    {
        WorldQuest* pQuest = WorldQuestAtMapPlace(id);
        ASSERT_NE(pQuest, nullptr) << id;
        const MapPlace* pPlace = GetMapPlace(id);
        for (const Showing& showing : showings)
        {
            SCOPED_TRACE(std::string(pPlace->mName) + " with " + showing.label);
            if (id != MAP_PLACE_TOWER)
                pQuest->mBossType = showing.boss;
            pQuest->questState = showing.state;
            Vec2 marker = Vec2{pPlace->mX, pPlace->mY} + Vec2{43.0f, 40.0f};
            if (id == MAP_PLACE_TOWER)
                marker = marker + Vec2{-44.0f, -3.0f};
            else if (pQuest->mBossType == GO_BAT_GUY)
                marker = marker + Vec2{20.0f, 12.0f};
            WindowImage shown = Frame(draw);
            if (id == MAP_PLACE_LAKE && showing.boss == GO_BAT_GUY && showing.state == QS_OPEN)
                TestSavePixels(GetParam() ? "worldmap_level_gl" : "worldmap_level_d3d9", shown.rgb, shown.width,
                               shown.height);
            WindowImage bare = FrameWithoutWords(SCENE, draw);
            std::string text = "Level " + std::to_string(pQuest->mLevel);
            RectI box = TextBox(text.c_str(), gFnt_font_manatee12, marker, 2, 2 * CLEAR);
            GroundCount words = CountOnEvenGround(shown, bare, box, CLEAR, 6);
            EXPECT_GT(words.mAdded, 100) << "no level";
            EXPECT_EQ(words.mSpoilt, 0) << "pixels by the level that are not the map's bare ground";
        }
    }
}

// The results' candy line keeps its coin a pixel clear of the count before it: no pixel the coin
// changes lies on or beside one the words change, whatever digit the count ends in.
TEST_P(ResultsDisplay, TheCandysCoinStandsClearOfItsCount)
{
    mpBoard->mRunResult = RUN_RESULT_COMPLETED;
    AdventureCompleteScreen* pResults = mpBoard->mAdventureCompleteScreen;
    for (int candy : {120, 7, 31, 1000})
    {
        SCOPED_TRACE(candy);
        mpBoard->mRunCandy = candy;
        pResults->AdventureCompleteScreenShow();
        LettersAndPictures line = FrameLettersAndPictures(SCENE, [&] { pResults->AdventureCompleteScreenDraw(); });
        EXPECT_GT(line.mLetters, 300) << "no words";
        EXPECT_GT(line.mPictures, 100) << "no coin";
        EXPECT_EQ(line.mTouching, 0) << "the coin's pixels on or beside a letter";
    }
}

INSTANTIATE_TEST_SUITE_P(BackEnds, WorldMapDisplay, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "OpenGL" : "Direct3D9"; });
INSTANTIATE_TEST_SUITE_P(BackEnds, ResultsDisplay, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "OpenGL" : "Direct3D9"; });

TEST_F(RunScreensShot, TheResultsOfAWonRunListItsCandyAndThreeItems)
{
    XAsset* pItem = AssetPtrFromPath("res/test/item.texture", ASSET_TYPE_TEXTURE);
    DoubleAnswerWith<void, const GorbItem*, const Transform2D*>(
        "DrawGorbItem", [&](const GorbItem*, const Transform2D* pPlacement) {
            float half = 0.5f * ITEM_SIZE * pPlacement->scale.x;
            SpriteDrawScaled(pItem, pPlacement->position.x - half, pPlacement->position.y - half,
                             pPlacement->scale.x, pPlacement->scale.y);
        });
    for (int slot : {34, 35, 36})
    {
        mpPlayer->mSlots[slot] = GorbItem{};
        mpPlayer->mSlots[slot].mGorbType = GORB_HAMMER;
        mpPlayer->mSlots[slot].mFoundThisRun = 1;
    }
    mpBoard->mRunResult = RUN_RESULT_COMPLETED;
    mpBoard->mRunCandy = 120;
    AdventureCompleteScreen* pResults = mpBoard->mAdventureCompleteScreen;
    pResults->AdventureCompleteScreenShow();
    WindowImage window = Frame([&] { pResults->AdventureCompleteScreenDraw(); });
    TestSavePixels("results", window.rgb, window.width, window.height);

    // The title's gold in the band; the candy line's black text and its coin right of the centre.
    EXPECT_GT(CountNear(window, RectI{300, 48, 724, 90}, ColorRgbaI{251, 195, 0, 255}, 30), 200);
    EXPECT_GT(CountNear(window, RectI{380, 145, 512, 175}, ColorRgbaI{0, 0, 0, 255}, 40), 40);
    EXPECT_GT(CountNear(window, RectI{512, 145, 600, 175}, ColorRgbaI{0, 0, 0, 255}, 40), 20);
    // The three items in one row, 40 pixels apart at scale 0.7.
    for (float x : {530.0f, 570.0f, 610.0f})
    {
        SCOPED_TRACE(x);
        EXPECT_EQ(CountNear(window, Around(Vec2{x, 223.0f}, 12, 12, 12, 12), ITEM, 2), 24 * 24);
    }
    EXPECT_EQ(CountNear(window, RectI{630, 190, 1024, 260}, ITEM, 2), 0);
    EXPECT_EQ(CountNear(window, RectI{0, 300, 1024, 690}, SCENE, 0), 1024 * 390) << "the scene below the band";
    ExpectLoadedFromSources({gTex_gohome_mini_coin, gTex_dialog_gold_button, gFnt_font_manatee36,
                             gFnt_font_manatee18nooutline});
}

TEST_F(RunScreensShot, TheLeagueStartShowsItsSplashAndButtons)
{
    PickLeagueScreen* pLeague = mpBoard->mPickLeagueScreen;
    PickLeagueScreenOpen(*pLeague);
    WindowImage window = Frame([&] { PickLeagueScreenDraw(*pLeague); });
    TestSavePixels("league_start", window.rgb, window.width, window.height);
    WindowImage splash = Frame([&] { SpriteDraw(gTex_ui_splash_at_start, 0.0f, 0.0f); });

    EXPECT_EQ(CountNear(splash, RectI{0, 0, 1024, 768}, SCENE, 0), 0) << "the splash covers the screen";
    EXPECT_GT(CountChanged(window, splash, RectI{362, 290, 662, 410}), 300 * 120 / 2) << "Let's Go!";
    EXPECT_GT(CountChanged(window, splash, RectI{5, 723, 105, 763}), 100 * 40 / 2) << "Back";
    EXPECT_EQ(CountChanged(window, splash, RectI{0, 0, 1024, 280}), 0);
    // The panel around the button says what starts: a gold title over it, a dark line under it.
    EXPECT_GT(CountNear(window, RectI{262, 200, 762, 262}, ColorRgbaI{0xf2, 0xc9, 0x4c, 255}, 12), 1500) << "the title";
    EXPECT_GT(CountNear(window, RectI{262, 430, 762, 462}, ColorRgbaI{0x2a, 0x1f, 0x33, 255}, 12), 400) << "the line";
    ExpectLoadedFromSources({gTex_ui_splash_at_start, gTex_dialog_gold_button, gFnt_font_manatee18nooutline});
}

} // namespace
