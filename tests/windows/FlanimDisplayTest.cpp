// Flanims drawn through the sprite batch and the OpenGL back end, read back from the window: a
// shape layer's texels land exactly on its corners, the shipped wizard and knights stay inside their
// bounds (their poses saved as shots), the knights' closed eyelids land on their faces, and a
// missing flanim shows the failure flanim.
#include "GraphicsDisplay.h"

#include "app/GameState.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/AssetUtil.h"
#include "render/Flanim.h"
#include "render/FlanimSample.h"
#include "render/Sprite.h"
#include "support/Shots.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace
{

constexpr ColorRgbaI BLACK = {0, 0, 0, 255};
constexpr ColorRgbaI NIGHT = {20, 24, 40, 255};
const std::filesystem::path kRepository = std::filesystem::path(TEST_DATA_DIR) / "../../..";

class FlanimDisplay : public GraphicsDisplay
{
protected:
    void SetUp() override
    {
        GraphicsDisplay::SetUp();
        if (IsSkipped())
            return;
        std::filesystem::create_directories(mTree.Path() / "res/fx");
        ASSERT_TRUE(StartShell(true));
        gpGameData = &mGameData;
        FlanimInitForGame();
    }

    void TearDown() override
    {
        if (gpGameData != nullptr)
            FlanimDisposeForGame();
        gpGameData = nullptr;
        GraphicsDisplay::TearDown();
    }

    // Files of the repository copied into the tree at the same paths.
    void CopyContent(std::initializer_list<const char*> paths)
    {
        for (const char* path : paths)
        {
            std::filesystem::create_directories((mTree.Path() / path).parent_path());
            std::filesystem::copy(kRepository / path, mTree.Path() / path, std::filesystem::copy_options::recursive);
        }
    }

    XAsset* Export(const char* name, const std::string& text)
    {
        std::ofstream(mTree.Path() / "res/fx" / (std::string(name) + ".anim.xml")) << text;
        return AssetPtrFromPath(("res/fx/" + std::string(name) + ".flanim").c_str(), ASSET_TYPE_FLANIM);
    }


    GameData mGameData = {};
};

int Distance(const uint8_t* pPixel, ColorRgbaI color)
{
    return std::max({std::abs(pPixel[0] - color.r), std::abs(pPixel[1] - color.g), std::abs(pPixel[2] - color.b)});
}

// A 2 × 2 texture on a shape at (4, 6) scaled 16, placed by the instance at (196, 94): each texel
// covers its 16-pixel square of (200, 100)-(232, 132), give or take a pixel at each edge.
TEST_F(FlanimDisplay, AShapeLayersTexelsCoverExactlyItsCorners)
{
    const ColorRgbaI texels[4] = {{220, 40, 40, 255}, {40, 200, 60, 255}, {40, 80, 220, 255}, {240, 210, 60, 255}};
    XAsset* pTexture = MemoryTexture(2, 2, {ColorRgbaIToArgb8888(texels[0]), ColorRgbaIToArgb8888(texels[1]),
                                            ColorRgbaIToArgb8888(texels[2]), ColorRgbaIToArgb8888(texels[3])});
    XAsset* pAsset = Export("four", "<flanim><frcnt>1</frcnt><l><n>four</n><v><f><p>4 6</p><s>16 16</s>"
                                    "<i>four.texture</i></f></v></l></flanim>");
    // The layer shows the memory texture in place of the file it names.
    Flanim* pDef = FlanimGetDef(pAsset);
    ASSERT_EQ(pDef->mImageCount, 1);
    pDef->mImages[0] = pTexture;
    FlanimInstance* pFlanim = FlanimCreate(pAsset);
    ASSERT_NE(pFlanim, nullptr);
    FlanimSetPosition(pFlanim, Vec2{196.0f, 94.0f});
    WindowImage window = Frame(BLACK, [&] { FlanimDraw(pFlanim); });
    ASSERT_EQ(window.width, 1024);
    TestSavePixels("flanim_four_texels", window.rgb, window.width, window.height);
    auto nearEdge = [](int v, int a, int b, int c) { return std::abs(v - a) <= 1 || std::abs(v - b) <= 1 || std::abs(v - c) <= 1; };
    int wrong = 0;
    int checked = 0;
    for (int y = 90; y < 142; y++)
    {
        for (int x = 190; x < 242; x++)
        {
            if (nearEdge(x, 200, 216, 232) || nearEdge(y, 100, 116, 132))
                continue;
            bool inside = x >= 200 && x < 232 && y >= 100 && y < 132;
            ColorRgbaI expected = inside ? texels[(y - 100) / 16 * 2 + (x - 200) / 16] : BLACK;
            wrong += Distance(window.At(x, y), expected) != 0;
            checked++;
        }
    }
    EXPECT_EQ(wrong, 0) << "of " << checked;
    EXPECT_EQ(Distance(window.At(200, 100), texels[0]), 0) << "the top-left corner pixel";
    EXPECT_EQ(Distance(window.At(231, 131), texels[3]), 0) << "the bottom-right corner pixel";
    EXPECT_EQ(Distance(window.At(199, 99), BLACK), 0);
    EXPECT_EQ(Distance(window.At(232, 132), BLACK), 0);
}

// The idle at a few frames, and a pose of the other actions: every pixel the wizard lights lies
// inside the bounds of its layers at that frame (a pixel more for the filtered edge).
TEST_F(FlanimDisplay, TheWizardStaysInsideItsBounds)
{
    CopyContent({"res/monster/wizard"});
    XAsset* pWizard = AssetPtrFromPath("res/monster/wizard/wizard.flanim", ASSET_TYPE_FLANIM);
    FlanimInstance* pFlanim = FlanimCreate(pWizard);
    ASSERT_NE(pFlanim, nullptr);
    ASSERT_EQ(FlanimGetDef(pWizard)->mLayerCount, 5);
    FlanimSetLocator(pFlanim, "world locator");
    const Vec2 place = {512.0f, 560.0f};
    FlanimSetPosition(pFlanim, place);
    pFlanim->mNoInterpolation = true;
    struct Case
    {
        const char* action;
        int frame;
    } cases[] = {{"idle", 0}, {"idle", 6}, {"idle", 12}, {"idle", 18}, {"asleep", 36}, {"attack", 56}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.action << " frame " << c.frame);
        FlanimPlayAction(pFlanim, c.action, FLANIM_PLAY_LOOP, 1.0f);
        // A quarter past the frame, shown without in-betweens.
        pFlanim->mTime = ((float)(c.frame - pFlanim->mStartFrame) + 0.25f) / (float)(pFlanim->mFrameCount - 1);
        WindowImage window = Frame(NIGHT, [&] { FlanimDraw(pFlanim); });
        ASSERT_EQ(window.width, 1024);
        TestSavePixels((std::string("flanim_wizard_") + c.action + "_" + std::to_string(c.frame)).c_str(), window.rgb,
                       window.width, window.height);
        RectF bounds;
        FlanimGetBoundsAtFrame(pWizard, nullptr, c.frame, &bounds);
        bounds = RectGrow(RectOffset(bounds, place), 1.0f);
        int lit = 0;
        int outside = 0;
        for (int y = 0; y < window.height; y++)
        {
            for (int x = 0; x < window.width; x++)
            {
                if (Distance(window.At(x, y), NIGHT) == 0)
                    continue;
                lit++;
                outside += x < bounds.x0 || x >= bounds.x1 || y < bounds.y0 || y >= bounds.y1;
            }
        }
        EXPECT_GT(lit, 5000) << "the whole wizard shows";
        EXPECT_EQ(outside, 0);
        if (strcmp(c.action, "idle") == 0)
        {
            EXPECT_NEAR(bounds.y1, place.y + 1.0f, 0.5f) << "the hem stands on the wizard's place";
        }
    }
}

// The five knights side by side as the game shows them (eyelids in group 1, so open eyes), in each
// action at its middle frame: every lit pixel lies inside the bounds of its knight's layers, and
// closing the eyes changes pixels only inside the head.
TEST_F(FlanimDisplay, TheKnightsStayInsideTheirBoundsAndBlinkOnTheirFaces)
{
    CopyContent({"res/knight"});
    const char* const names[] = {"sword", "dagger", "hammer", "heal", "shield"};
    const char* const heads[] = {"hero1_head1", "hero4_head_1", "hero3_head", "heal_head", "hero2_head1"};
    constexpr int KNIGHTS = 5;
    constexpr float SPACING = 190.0f;
    FlanimInstance* knights[KNIGHTS];
    XAsset* assets[KNIGHTS];
    for (int i = 0; i < KNIGHTS; i++)
    {
        std::string path = std::string("res/knight/") + names[i] + "_knight/" + names[i] + "_knight.flanim";
        assets[i] = AssetPtrFromPath(path.c_str(), ASSET_TYPE_FLANIM);
        knights[i] = FlanimCreate(assets[i]);
        ASSERT_NE(knights[i], nullptr);
        FlanimSetLocator(knights[i], "world locator");
        FlanimSetPosition(knights[i], Vec2{130.0f + SPACING * (float)i, 560.0f});
        FlanimSetLayerGroup(knights[i], "eyelids", 1);
        knights[i]->mNoInterpolation = true;
    }
    auto frameOf = [&](int i, const char* action) {
        FlanimPlayAction(knights[i], action, FLANIM_PLAY_LOOP, 1.0f);
        knights[i]->mTime = 0.5f;
        return knights[i]->mStartFrame + (knights[i]->mFrameCount - 1) / 2;
    };
    auto drawAll = [&] {
        for (FlanimInstance* pKnight : knights)
            FlanimDraw(pKnight);
    };
    for (const char* action : {"idle", "walk", "basic_attack", "special_attack", "chargeup", "special_loop"})
    {
        SCOPED_TRACE(action);
        RectF bounds[KNIGHTS];
        for (int i = 0; i < KNIGHTS; i++)
        {
            int frame = FlanimHasAction(knights[i], action) ? frameOf(i, action) : frameOf(i, "idle");
            FlanimGetBoundsAtFrame(assets[i], nullptr, frame, &bounds[i]);
            bounds[i] = RectGrow(RectOffset(bounds[i], Vec2{130.0f + SPACING * (float)i, 560.0f}), 1.0f);
        }
        WindowImage window = Frame(NIGHT, drawAll);
        ASSERT_EQ(window.width, 1024);
        TestSavePixels((std::string("flanim_knights_") + action).c_str(), window.rgb, window.width, window.height);
        int lit[KNIGHTS] = {};
        int outside = 0;
        for (int y = 0; y < window.height; y++)
        {
            for (int x = 0; x < window.width; x++)
            {
                if (Distance(window.At(x, y), NIGHT) == 0)
                    continue;
                bool inside = false;
                for (int i = 0; i < KNIGHTS; i++)
                {
                    const RectF& b = bounds[i];
                    if (x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1)
                    {
                        lit[i]++;
                        inside = true;
                    }
                }
                outside += !inside;
            }
        }
        EXPECT_EQ(outside, 0);
        for (int i = 0; i < KNIGHTS; i++)
            EXPECT_GT(lit[i], 3000) << names[i] << " shows whole";
    }

    // Idle with the eyes open, then closed: the lids change pixels, all of them on the face.
    for (int i = 0; i < KNIGHTS; i++)
        frameOf(i, "idle");
    WindowImage open = Frame(NIGHT, drawAll);
    for (FlanimInstance* pKnight : knights)
        FlanimSetLayerGroup(pKnight, "eyelids", 0);
    WindowImage closed = Frame(NIGHT, drawAll);
    TestSavePixels("flanim_knights_eyes_closed", closed.rgb, closed.width, closed.height);
    for (int i = 0; i < KNIGHTS; i++)
    {
        SCOPED_TRACE(names[i]);
        RectF head;
        int layer = FlanimGetLayerIndex(knights[i], heads[i]);
        ASSERT_GE(layer, 0);
        FlanimGetBoundsAtFrame(assets[i], heads[i], knights[i]->mStartFrame + (knights[i]->mFrameCount - 1) / 2, &head);
        head = RectGrow(RectOffset(head, Vec2{130.0f + SPACING * (float)i, 560.0f}), 1.0f);
        int changed = 0;
        int offFace = 0;
        for (int y = 0; y < open.height; y++)
        {
            for (int x = (int)(35.0f + SPACING * (float)i); x < (int)(35.0f + SPACING * (float)(i + 1)); x++)
            {
                const uint8_t* pOpen = open.At(x, y);
                if (Distance(closed.At(x, y), ColorRgbaI{pOpen[0], pOpen[1], pOpen[2], 255}) <= 2)
                    continue;
                changed++;
                offFace += x < head.x0 || x >= head.x1 || y < head.y0 || y >= head.y1;
            }
        }
        EXPECT_GT(changed, 20);
        EXPECT_EQ(offFace, 0);
    }
}

// A flanim without a source is the failure flanim: its checker shows, and an action played once on
// it (unknown there, so the whole of it) ends after its four frames at 10 fps.
TEST_F(FlanimDisplay, AMissingFlanimShowsTheFailureFlanim)
{
    CopyContent({"sys/failureasset.anim.xml", "sys/failureflanim.png"});
    FlanimInstance* pFlanim = FlanimCreate(AssetPtrFromPath("res/fx/missing.flanim", ASSET_TYPE_FLANIM));
    ASSERT_NE(pFlanim, nullptr);
    FlanimSetPosition(pFlanim, Vec2{300.0f, 300.0f});
    FlanimPlayAction(pFlanim, "walk", FLANIM_PLAY_ONCE, 1.0f);
    WindowImage window = Frame(BLACK, [&] { FlanimDraw(pFlanim); });
    ASSERT_EQ(window.width, 1024);
    TestSavePixels("flanim_failure", window.rgb, window.width, window.height);
    // The 32-pixel checker stands on the place: squares' centres alternate pink and ink.
    const ColorRgbaI pink = {0xD9, 0x7F, 0xA6, 255};
    const ColorRgbaI ink = {0x2A, 0x1F, 0x33, 255};
    for (int row = 0; row < 4; row++)
        for (int column = 0; column < 4; column++)
            EXPECT_LE(Distance(window.At(288 + 8 * column, 272 + 8 * row), (row + column) % 2 == 0 ? pink : ink), 2)
                << column << ", " << row;
    EXPECT_EQ(Distance(window.At(280, 300), BLACK), 0);
    int updates = 0;
    while (!pFlanim->mDone && updates < 1000)
    {
        FlanimUpdate(pFlanim);
        updates++;
    }
    EXPECT_GE(updates, 30) << "three frame intervals at 10 fps";
    EXPECT_LE(updates, 31);
}

} // namespace
