// The Board's HUD and item icons drawn through the sprite batch and the OpenGL back end, read back
// from the window and saved as shots. The pictures are small fixture images written here, each of
// one colour (outlines a white ring, so their tint shows), so that no failure picture is drawn and
// the colours read back do not follow the shipped art; the kid's buttons are read in their shipped
// pictures as well, through both back ends, and the top of the screen's lines through both too.
#include "GameDisplay.h"

#include "code/Board.h"
#include "code/GameApp.h"
#include "code/GameAssets.h"
#include "code/GameNew.h"
#include "code/Gorb.h"
#include "code/GorbImage.h"
#include "code/GorbPower.h"
#include "code/KidButtons.h"
#include "code/RoomInstance.h"
#include "code/screens/KnightCard.h"
#include "code/screens/Player.h"
#include "app/GameState.h"
#include "data/AssetCatalog.h"
#include "render/Font.h"
#include "render/Sprite.h"
#include "support/Shots.h"

#include <png.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

constexpr ColorRgbaI BLACK = {0, 0, 0, 255};
constexpr ColorRgbaI BACKGROUND = {70, 110, 160, 255};
constexpr ColorRgbaI MANA_BANK = {40, 90, 220, 255};
constexpr ColorRgbaI ICON = {150, 150, 150, 255};
constexpr ColorRgbaI WHITE = {255, 255, 255, 255};

struct Fixture
{
    XAsset** ppHandle;
    int width;
    int height;
    ColorRgbaI color;
    bool ring;                  // only a border of 4 pixels
};

const Fixture kHud[] = {
    {&gTex_backgrounds_castle_background_new, 1344, 768, BACKGROUND, false},
    {&gTex_ui_mana_bank, 180, 56, MANA_BANK, false},
    {&gTex_ui_bag_empty_closed, 120, 110, {140, 90, 40, 255}, false},
    {&gTex_ui_yellow_button_normal, 96, 90, {240, 200, 40, 255}, false},
    {&gTex_ui_yellow_button_shine, 96, 90, {255, 255, 255, 40}, false},
    {&gTex_ui_yellow_button_refresh, 96, 90, {60, 60, 60, 140}, false},
    {&gTex_ui_yellow_button_cost, 32, 24, {60, 140, 230, 255}, false},
    {&gTex_ui_move_back, 112, 112, {120, 80, 50, 255}, false},
    {&gTex_ui_move_arrows, 128, 96, {230, 230, 230, 255}, true},
    {&gTex_ui_slash_icon, 48, 48, {200, 40, 40, 255}, false},
};

class BoardDisplay : public GameDisplay
{
protected:
    void SetUp() override
    {
        GraphicsDisplay::SetUp();
        if (IsSkipped())
            return;
        mRoot = TEST_DATA_DIR "/../../..";
        fs::create_directories(mTree.Path() / "res/font");
        for (const auto& entry : fs::directory_iterator(mRoot / "res/font"))
            fs::copy_file(entry.path(), mTree.Path() / "res/font" / entry.path().filename());
        ASSERT_TRUE(StartShell(OpenGL()));
        GameAssetsBind();
        // Sources are read when an asset is first used, so they may follow the binding.
        for (const Fixture& fixture : kHud)
            Provide(fixture);
        for (int type = 1; type <= MAX_GORB_TYPE; type++)
        {
            GorbImage icon = GetGorbImageForType(type);
            Provide(Fixture{nullptr, 48, 48, ICON, false}, icon.mImage);
            if (icon.mImage2 != nullptr)
                Provide(Fixture{nullptr, 48, 48, WHITE, true}, icon.mImage2);
        }
        StartGameState();
        gPlayer = mpPlayer = GameNew<Player>();
        mpPlayer->Init();
        mpBoard = GameNew<Board>();
        mpBoard->Init();
    }

    void TearDown() override
    {
        if (gGameApp != nullptr)
        {
            GameDelete(mpBoard);
            GameDelete(mpPlayer);
            gPlayer = nullptr;
        }
        StopGameState();
        GraphicsDisplay::TearDown();
    }

    virtual bool OpenGL() const { return true; }

    // A fixture image of that size and colour, shipped picture or not, so the colours read back
    // are the fixture's whatever the art looks like.
    void Provide(const Fixture& fixture, XAsset* pHandle = nullptr)
    {
        std::string path = AssetGetPath(pHandle != nullptr ? pHandle : *fixture.ppHandle).CStr();
        std::string png = path.substr(0, path.rfind('.')) + ".png";
        fs::path target = mTree.Path() / png;
        if (fs::exists(target))
            return;
        fs::create_directories(target.parent_path());
        WriteImage(target, fixture);
    }

    // Written by libpng itself, before the program's allocators exist.
    static void WriteImage(const fs::path& file, const Fixture& fixture)
    {
        png_image image = {};
        image.version = PNG_IMAGE_VERSION;
        image.width = (png_uint_32)fixture.width;
        image.height = (png_uint_32)fixture.height;
        image.format = PNG_FORMAT_RGBA;
        std::vector<uint8_t> rgba;
        for (int y = 0; y < fixture.height; y++)
        {
            for (int x = 0; x < fixture.width; x++)
            {
                bool border = x < 4 || y < 4 || x >= fixture.width - 4 || y >= fixture.height - 4;
                uint8_t alpha = fixture.ring && !border ? 0 : fixture.color.a;
                rgba.insert(rgba.end(), {fixture.color.r, fixture.color.g, fixture.color.b, alpha});
            }
        }
        ASSERT_TRUE(png_image_write_to_file(&image, file.c_str(), 0, rgba.data(), 0, nullptr)) << file;
    }

    template <typename Draw>
    WindowImage Frame(const char* shot, Draw draw)
    {
        WindowImage window = GraphicsDisplay::Frame(BLACK, draw);
        TestSavePixels(shot, window.rgb, window.width, window.height);
        return window;
    }

    // A combat room of the castle, the party in a quick run of the league.
    void EnterCombat()
    {
        mpBoard->mRunType = RUN_TYPE_QUICK;
        mpBoard->mRunLayout.numRooms = 1;
        mpBoard->mRunLayout.rooms[0] = RoomLayout{};
        mpBoard->mRunLayout.rooms[0].background = 14;
        mpBoard->mRoomLayoutIndex = 0;
        mpBoard->mCurrentRoomID = RoomInstanceCreate(ROOMINSTANCEID_NONE, 0);
        mpBoard->mState = BOARD_STATE_COMBAT;
        mpBoard->mLeagueMode = true;
        mpBoard->mMana = 5;
        mpBoard->mBagState = 2;
        SetKid(GO_KNIGHT_SWORD);
    }

    GameObject* SetKid(int objectType)
    {
        GameObject* pKid = mpBoard->CreateObjectOfType(objectType);
        mpBoard->mActingKnightId = GameObjectGetId(pKid);
        return pKid;
    }

    void DrawRun()
    {
        mpBoard->DrawBackgrounds();
        mpBoard->DrawHud();
    }

    static ColorRgbaI At(const WindowImage& image, int x, int y)
    {
        const uint8_t* p = image.At(x, y);
        return ColorRgbaI{p[0], p[1], p[2], 255};
    }

    static void ExpectColor(const WindowImage& image, int x, int y, ColorRgbaI expected)
    {
        ColorRgbaI got = At(image, x, y);
        SCOPED_TRACE(testing::Message() << "at (" << x << ", " << y << ")");
        EXPECT_NEAR(got.r, expected.r, 12);
        EXPECT_NEAR(got.g, expected.g, 12);
        EXPECT_NEAR(got.b, expected.b, 12);
    }

    static int CountNear(const WindowImage& image, RectI rect, ColorRgbaI color)
    {
        int count = 0;
        for (int y = rect.t; y < rect.b; y++)
        {
            for (int x = rect.l; x < rect.r; x++)
            {
                ColorRgbaI got = At(image, x, y);
                count += std::abs(got.r - color.r) < 16 && std::abs(got.g - color.g) < 16 && std::abs(got.b - color.b) < 16;
            }
        }
        return count;
    }

    static void ExpectNoFailure(XAsset* pAsset)
    {
        SCOPED_TRACE(AssetGetPath(pAsset).CStr());
        EXPECT_TRUE(AssetIsLoaded(pAsset));
        EXPECT_NE(pAsset->assetLocation, ASSET_LOCATION_FAILURE);
    }

    fs::path mRoot;
    Player* mpPlayer = nullptr;
    Board* mpBoard = nullptr;
};

TEST_F(BoardDisplay, ARoomInCombatShowsTheKidsButtonsTheManaBankTheBagAndTheTopLine)
{
    EnterCombat();
    WindowImage window = Frame("board_combat", [&] { DrawRun(); });
    ASSERT_EQ(window.width, 1024);
    ExpectColor(window, 300, 300, BACKGROUND);
    ExpectColor(window, 3 + 20, 707 + 40, MANA_BANK);
    // The knights' rules are not in yet, so every button wears its veil over the yellow face.
    ColorRgbaI face = At(window, 385 + 40 + 10, 628 + 42 + 45);
    EXPECT_GT(face.r, face.b + 40) << "a yellow face, darkened";
    // The move pad's arrows, and the league's line in white at the top.
    EXPECT_GT(CountNear(window, RectI{181, 653, 293, 765}, ColorRgbaI{120, 80, 50, 255}), 1000);
    EXPECT_GT(CountNear(window, RectI{380, 2, 644, 30}, WHITE), 40);
    for (const Fixture& fixture : kHud)
        ExpectNoFailure(*fixture.ppHandle);
    for (XAsset* pFont : {gFnt_font_manatee22nooutline, gFnt_font_manatee12nooutline, gFnt_font_manatee22})
        ExpectNoFailure(pFont);
}

TEST_F(BoardDisplay, TheBossIsNamedInABandDuringTheCountdown)
{
    EnterCombat();
    mpBoard->mRunLayout.rooms[0].content = ROOM_CONTENT_BOSS;
    mpBoard->mRunLayout.rooms[0].parameter = GO_SKELETON_KING;
    mpBoard->mState = BOARD_STATE_COUNTDOWN;
    mpBoard->mStateTimer = 100;
    WindowImage window = Frame("board_boss_banner", [&] { DrawRun(); });
    // The band halves the background below the league's line; the name is written in gold within it.
    ColorRgbaI band = At(window, 8, 45);
    EXPECT_NEAR(band.b, BACKGROUND.b / 2, 12);
    ExpectColor(window, 8, 140, BACKGROUND);
    EXPECT_GT(CountNear(window, RectI{300, 40, 724, 75}, ColorRgbaI{231, 176, 28, 255}), 40);
}

// The league's line over the top of a run, a banner's band below it, through either back end.
class BannerDisplay : public BoardDisplay, public testing::WithParamInterface<bool>
{
protected:
    bool OpenGL() const override { return GetParam(); }
};

// Every line of the top of the screen lies on an even ground, clear of the others and of the
// band's edge: the pixels its words change, and the eight around each, are one colour once the
// words are left out. In a league run the banner of a boss and the pit's both stand under the line.
TEST_P(BannerDisplay, TheLeaguesLineStandsClearOfTheBannersBand)
{
    constexpr int CLEAR = 1;
    // Each line is centred across the screen.
    struct Line
    {
        const char* text;
        XAsset* pFont;
        float top;
        bool wrapped;       // centred in the band rather than hung from its top
    };
    struct Banner
    {
        const char* label;
        int kind;
        std::vector<Line> lines;
    } banners[] = {
        {"boss", ROOM_KIND_BOSS,
         {{"LEVEL 1 - FIGHT 1 of 1", gFnt_font_manatee22, 5.0f, false},
          {"LEO", gFnt_font_manatee22, 42.0f, false},
          {"THE SKELETON KING", gFnt_font_manatee12, 77.0f, false}}},
        {"pit", ROOM_KIND_PIT,
         {{"LEVEL 1 - FIGHT 1 of 1", gFnt_font_manatee22, 5.0f, false},
          {"Jump over the pit!", gFnt_font_manatee36, (27.0f + 120.0f) / 2.0f, true}}},
    };
    for (const Banner& banner : banners)
    {
        SCOPED_TRACE(banner.label);
        EnterCombat();
        RoomLayout& room = mpBoard->mRunLayout.rooms[0];
        room.content = banner.kind == ROOM_KIND_BOSS ? ROOM_CONTENT_BOSS : room.content;
        room.parameter = GO_SKELETON_KING;
        mpBoard->GetRoomInstance(mpBoard->mCurrentRoomID)->mKind = banner.kind;
        mpBoard->mState = banner.kind == ROOM_KIND_BOSS ? BOARD_STATE_COUNTDOWN : BOARD_STATE_COMBAT;
        mpBoard->mStateTimer = 100;
        std::string shot = std::string("board_banner_") + banner.label + (GetParam() ? "_gl" : "_d3d9");
        WindowImage shown = Frame(shot.c_str(), [&] { DrawRun(); });
        WindowImage bare = FrameWithoutWords(BLACK, [&] { DrawRun(); });
        for (const Line& line : banner.lines)
        {
            SCOPED_TRACE(line.text);
            int half = (int)(FontGetStringWidth(line.pFont, line.text) / 2.0f) + 2 * CLEAR;
            int height = FontGetHeight(line.pFont);
            int top = (int)(line.wrapped ? line.top - (float)height / 2.0f : line.top);
            RectI box = {512 - half, top - 2 * CLEAR, 512 + half, top + height + 2 * CLEAR};
            GroundCount words = CountOnEvenGround(shown, bare, box, CLEAR, 6);
            EXPECT_GT(words.mAdded, 100) << "no words";
            EXPECT_EQ(words.mSpoilt, 0) << "pixels by the words that are not their bare ground";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BackEnds, BannerDisplay, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "OpenGL" : "Direct3D9"; });

TEST_F(BoardDisplay, EveryItemTypeShowsItsIconAndEachQualityTint)
{
    struct Tint
    {
        int quality;
        ColorRgbaI color;
    } tints[] = {{1, ICON}, {5, {1, 175, 212, 255}}, {7, {154, 217, 96, 255}}, {10, {240, 156, 37, 255}}};
    auto cell = [](int type) { return Vec2{40.0f + 70.0f * (float)((type - 1) % 14), 40.0f + 70.0f * (float)((type - 1) / 14)}; };
    WindowImage window = Frame("item_icons", [&] {
        for (int type = 1; type <= MAX_GORB_TYPE; type++)
        {
            GorbItem item;
            memset(&item, 0, sizeof(item));
            item.mGorbType = type;
            item.mQuality = 1;
            DrawGorbItemAt(&item, cell(type));
        }
        // The outlined types once for each tint, in rows below.
        int column = 0;
        for (int type = 1; type <= MAX_GORB_TYPE; type++)
        {
            if (GetGorbImageForType(type).mImage2 == nullptr)
                continue;
            for (int t = 1; t < 4; t++)
            {
                GorbItem item;
                memset(&item, 0, sizeof(item));
                item.mGorbType = type;
                item.mQuality = tints[t].quality;
                DrawGorbItemAt(&item, Vec2{40.0f + 70.0f * (float)(column % 14), 330.0f + 70.0f * (float)(t - 1)});
            }
            column++;
        }
    });
    // The penny's icon, plain; the dagger (type 22) in each tint at the top edge of its ring.
    ExpectColor(window, 40, 40, ICON);
    int daggerColumn = 2;   // types 20, 21, 22, ...
    for (int t = 1; t < 4; t++)
    {
        SCOPED_TRACE(tints[t].quality);
        ExpectColor(window, 40 + 70 * daggerColumn, 330 + 70 * (t - 1) - 22, tints[t].color);
    }
    // Kid cards draw as their knight card, not their icon.
    for (int type = 1; type <= MAX_GORB_TYPE; type++)
    {
        if (GorbTypeIsKid(type))
            continue;
        GorbImage icon = GetGorbImageForType(type);
        ExpectNoFailure(icon.mImage);
        if (icon.mImage2 != nullptr)
            ExpectNoFailure(icon.mImage2);
    }
}

// The kid's buttons in their shipped pictures, through either back end: the pictures the stand-ins
// above fill in only where the tree has none.
class KidButtonDisplay : public BoardDisplay, public testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        fs::create_directories(mTree.Path() / "res");
        for (const auto& entry : fs::directory_iterator(fs::path(TEST_DATA_DIR "/../../..") / "res"))
        {
            if (entry.path().filename() != "font")
                fs::copy(entry.path(), mTree.Path() / "res" / entry.path().filename(), fs::copy_options::recursive);
        }
        BoardDisplay::SetUp();
    }

    bool OpenGL() const override { return GetParam(); }
};

// Each kid's words (Swing, its special's name, Pass) lie on the bare face: every pixel the words
// change, and the eight around each, are the face's own colour once the words are left out, so
// no letter touches its outline, its shine or its icon. The cost's digits have their own badge.
TEST_P(KidButtonDisplay, EachKidsButtonWordsLieOnTheBareFace)
{
    constexpr int CLEAR = 1;
    EnterCombat();
    for (int kidType = GO_KNIGHT_DAGGER; kidType <= GO_KNIGHT_HEAL; kidType++)
    {
        SCOPED_TRACE(testing::Message() << "kid of object type " << kidType);
        GameObject* pKid = SetKid(kidType);
        KnightType knightType = KnightGetType(pKid);
        KnightGetGorbItem(knightType, GORB_SLOT_KIND_WEAPON)->mGorbType = KidDefGet(knightType)->mWeaponType;
        auto draw = [&] {
            for (int slot : {0, 1, 3})
                DrawKidActionButton(slot, pKid);
        };
        std::string shot = std::string(GetParam() ? "kid_buttons_gl_" : "kid_buttons_d3d9_") + std::to_string(kidType);
        WindowImage shown = Frame(shot.c_str(), draw);
        WindowImage bare = FrameWithoutWords(BLACK, draw);
        for (int slot : {0, 1, 3})
        {
            SCOPED_TRACE(testing::Message() << "slot " << slot);
            // The face: the slot's corner moved by (40, 42), and its cost badge 63 below the face's top.
            RectF slotRect = GetKidActionSlotRect(slot);
            RectI face = {(int)slotRect.x0 + 40, (int)slotRect.y0 + 42, (int)slotRect.x0 + 40 + 96,
                          (int)slotRect.y0 + 42 + 90};
            RectI badge = slot == 1 ? RectI{face.l + 2, face.t + 63, face.r, face.b} : RectI{0, 0, 0, 0};
            RectI around = {face.l - CLEAR, face.t - CLEAR, face.r + CLEAR, face.b + CLEAR};
            GroundCount words = CountOnEvenGround(shown, bare, around, CLEAR, 6, badge);
            EXPECT_GT(words.mAdded, 30) << "no words";
            EXPECT_EQ(words.mSpoilt, 0) << "pixels by the words that are not the bare face";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BackEnds, KidButtonDisplay, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "OpenGL" : "Direct3D9"; });

} // namespace
