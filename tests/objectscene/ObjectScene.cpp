/*
 * Builds a throwaway game around a real window so that a test can draw objects and check the
 * resulting pixels. SetUp prepares a scratch folder and makes it the current one. The test then
 * fills its res folder and calls Start, which brings up the shell, the game's globals and the
 * Board in that order. Frame runs a test's drawing inside one rendered frame and returns the
 * window's pixels, which the free functions at the end help to fill and to search. The globals
 * point into the fixture, so TearDown clears them before the fixture goes.
 */
#include "ObjectScene.h"

#include "support/DoubleRecorder.h"
#include "support/ObjectKit.h"
#include "support/Shots.h"
#include "support/TestShell.h"

#include "Windows/WindowsApp.h"
#include "code/Board.h"
#include "code/GameAssets.h"
#include "code/Gorb.h"
#include "code/GorbImage.h"
#include "code/GameNew.h"
#include "code/objects/GameObject.h"
#include "code/screens/Player.h"
#include "data/AssetCatalog.h"
#include "render/GraphicsInterface.h"
#include "render/Attachment.h"
#include "render/Flanim.h"
#include "render/Particle.h"
#include "render/Renderer.h"
#include "render/Sprite.h"

#include <png.h>

#include <algorithm>
#include <cstdlib>

namespace fs = std::filesystem;

// The area has no data of its own: the repository is three levels above where it would be.
static const fs::path kRepository = fs::path(TEST_DATA_DIR).parent_path().parent_path().parent_path();

bool ScenePixels::Contains(Vec2 point) const
{
    // The far edges are excluded: in a window 100 wide, x = 99.9 is inside and x = 100 is not.
    return point.x >= 0.0f && point.y >= 0.0f && point.x < (float)mWidth && point.y < (float)mHeight;
}

ColorRgbaI ScenePixels::At(Vec2 point) const
{
    // Fractions are cut off, so at width 100 the point (2.7, 1.2) reads pixel (2, 1) at byte (1 *
    // 100 + 2) * 3 = 306. Nothing is checked here: ask Contains first.
    const uint8_t* p = &mRgb[((size_t)point.y * mWidth + (size_t)point.x) * 3];
    return ColorRgbaI{p[0], p[1], p[2], 255};
}

bool SceneColorNear(ColorRgbaI a, ColorRgbaI b)
{
    // Alpha takes no part. The channels widen to int before the subtraction, so 3 - 5 gives -2 and
    // does not wrap.
    return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
}

void ObjectScene::SetUp()
{
    if (getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs a display";
    mApp.mTitle = "Gorb Wubbet";
    fs::create_directories(mTree.Path() / "res");
    fs::copy(kRepository / "sys", mTree.Path() / "sys", fs::copy_options::recursive);
    mPreviousFolder = fs::current_path();
    fs::current_path(mTree.Path());
}

void ObjectScene::TearDown()
{
    // Also reached after a skip or a failed Start, when there is no Board or player to delete.
    if (mStarted)
    {
        DoubleReset();
        GameDelete(gBoard);
        GameDelete(mpPlayer);
        gPlayer = nullptr;
        FlanimDisposeForGame();
        AttachmentDisposeForGame();
        ParticleDisposeForGame();
        gpGameData = nullptr;
        gGameApp = nullptr;
    }
    TestShellStop();
    // The path is still empty when SetUp skipped, as the folder was never changed.
    if (!mPreviousFolder.empty())
        fs::current_path(mPreviousFolder);
}

void ObjectScene::ShipContent()
{
    // Files already in res stay unless the repository has one of the same name, which replaces
    // them.
    fs::copy(kRepository / "res", mTree.Path() / "res",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// Written by libpng itself, before the program's allocators exist.
void ObjectScene::WriteStrip(const char* name, int cellWidth, int cellHeight, const std::vector<ColorRgbaI>& cells)
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = (png_uint_32)(cellWidth * (int)cells.size());
    image.height = (png_uint_32)cellHeight;
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba;
    for (int y = 0; y < cellHeight; y++)
        for (int x = 0; x < (int)image.width; x++)
        {
            // With cells 10 wide, x from 0 to 9 takes colour 0 and x from 10 to 19 takes colour 1.
            const ColorRgbaI& c = cells[(size_t)(x / cellWidth)];
            rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
        }
    fs::path file = mTree.Path() / "res" / (std::string(name) + ".png");
    // A name may hold a subfolder, such as "ui/resource_bar_back".
    fs::create_directories(file.parent_path());
    // A row stride of 0 tells libpng that the rows are packed without padding, as the loop wrote
    // them.
    EXPECT_TRUE(png_image_write_to_file(&image, file.c_str(), 0, rgba.data(), 0, nullptr)) << file;
}

// The catalog that the handles made before main goes first, as the program's own start leaves it;
// the game then binds them anew, as its start does.
bool ObjectScene::Start()
{
    AssetCatalogDisposeForApp();
    if (!TestShellStart(&mApp, {"gorb"}) || gMainWindow == nullptr)
    {
        ADD_FAILURE() << "the shell did not start";
        return false;
    }
    GameAssetsBind();
    mGameApp.screenSize = Vec2{(float)mApp.mWidth, (float)mApp.mHeight};
    gGameApp = &mGameApp;
    gpGameData = &mGameData;
    ParticleInitForGame();
    FlanimInitForGame();
    AttachmentInitForGame();
    mpPlayer = GameNew<Player>();
    gPlayer = mpPlayer;
    // The reset comes before the answers set below. A test that wants its own answers gives them
    // after Start has returned.
    DoubleReset();
    mRoomId = ObjectKitStartBoard();
    ObjectKitAnswerPowers();
    // Items dropped in a scene (a hit's candy) are made and placed as the run makes them.
    DoubleAnswerWith<void, int, GorbItem*>("GorbItemInitOfType", [](int type, GorbItem* pItem) {
        *pItem = GorbItem{};
        pItem->mGorbType = type;
    });
    DoubleAnswerWith<GorbImage, const GorbItem*>("GetGorbImage", [](const GorbItem*) {
        return GorbImage{gTex_candy, nullptr, 0.0f, 0.0f, 0.0f, 1.0f};
    });
    mStarted = true;
    return true;
}

CombatPlace ObjectScene::Cell(int x, int z) const
{
    return RoomGetPlace(mRoomId, x, 0, z);
}

GameObject* ObjectScene::Monster(int type, CombatPlace place, int hearts)
{
    return ObjectKitMakeMonster(mRoomId, type, place, hearts, 3);
}

GameObject* ObjectScene::Knight(int type, CombatPlace place, int hearts)
{
    return ObjectKitMakeKnight(mRoomId, type, place, hearts);
}

ScenePixels ObjectScene::Frame(ColorRgbaI clear, const std::function<void()>& draw)
{
    // The clear settings are in place before StartFrame, so the frame begins on this colour and
    // untouched pixels can be told from drawn ones.
    gpRendererAppData->clearColor = clear;
    gpRendererAppData->clearTarget = true;
    EXPECT_TRUE(gGraphicsInterface->StartFrame() && gGraphicsInterface->BeginScene());
    gGraphicsInterface->SetViewport(RectI{0, 0, mApp.mWidth, mApp.mHeight});
    SpriteDrawBegin();
    draw();
    SpriteDrawEnd();
    gGraphicsInterface->EndScene();
    ScenePixels pixels;
    EXPECT_TRUE(TestReadWindow(&pixels.mRgb, &pixels.mWidth, &pixels.mHeight));
    return pixels;
}

bool SceneShowsAround(const ScenePixels& pixels, ColorRgbaI ground, Vec2 centre, float halfWidth, float halfHeight)
{
    // Samples one pixel apart with both ends included: half sizes of 6 give 13 by 13 points.
    // Points outside the window are passed over, so a box wholly off the screen gives false. A
    // picture within 2 of the ground colour counts as ground.
    for (float y = centre.y - halfHeight; y <= centre.y + halfHeight; y += 1.0f)
        for (float x = centre.x - halfWidth; x <= centre.x + halfWidth; x += 1.0f)
        {
            Vec2 point = {x, y};
            if (pixels.Contains(point) && !SceneColorNear(pixels.At(point), ground))
                return true;
        }
    return false;
}

Vec2 SceneOnScreen(const GameObject* pObject, Vec2 local)
{
    Mat3 frame;
    pObject->GetObjectToScreenMatrix(&frame);
    return Mat3TransformPoint2D(frame, local);
}

std::vector<GameObject*> SceneLiveObjects()
{
    std::vector<GameObject*> objects;
    // Null starts the walk at the first object; each call then moves the pointer on.
    GameObject* pObject = nullptr;
    while (gBoard->IterateNextObject(&pObject))
        objects.push_back(pObject);
    return objects;
}

void SceneDrawPasses(void (*afterBody)(GameObject* pObject))
{
    // All shadows are drawn before the first body, so no shadow covers a body. Call this from
    // within Frame's draw, where the sprite span is open.
    std::vector<GameObject*> shadows = SceneLiveObjects();
    shadows.erase(std::remove_if(shadows.begin(), shadows.end(), [](GameObject* p) { return !p->HasShadowPass(); }),
                  shadows.end());
    // A stable sort keeps pool order among equal keys, so overlapping objects draw in a repeatable
    // order: keys 5, 3, 5 become 3, then the first 5, then the second.
    std::stable_sort(shadows.begin(), shadows.end(),
                     [](GameObject* a, GameObject* b) { return a->GetShadowSortKey() < b->GetShadowSortKey(); });
    for (GameObject* pObject : shadows)
        pObject->GameObjectDrawShadow();
    std::vector<GameObject*> bodies = SceneLiveObjects();
    std::stable_sort(bodies.begin(), bodies.end(),
                     [](GameObject* a, GameObject* b) { return a->GetSortKey() < b->GetSortKey(); });
    for (GameObject* pObject : bodies)
    {
        pObject->GameObjectDraw(0);
        if (afterBody != nullptr)
            afterBody(pObject);
    }
}
