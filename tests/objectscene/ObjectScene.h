// Game objects drawn for real: the program's shell under the test display (the default graphics
// back end, its window read back), with the game's asset handles bound and a Board as the object
// kit makes it (one combat room at the origin, the run's powers answered). Textures compile from
// the scratch tree's res/: a test writes solid-colour strips there, or ships the repository's own
// content, before Start.
#pragma once

#include "code/GameApp.h"
#include "code/objects/CombatPlace.h"
#include "app/GameState.h"
#include "math/Mat3.h"
#include "render/Color.h"
#include "support/ScratchFolder.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

struct GameObject;
struct Player;

// The window's pixels, rows of r, g, b bytes from the top.
struct ScenePixels
{
    int mWidth = 0;
    int mHeight = 0;
    std::vector<uint8_t> mRgb;

    bool Contains(Vec2 point) const;
    ColorRgbaI At(Vec2 point) const;   // the pixel under the point, alpha 255
};

class ObjectScene : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Copies the repository's res/ into the tree, so assets are what it ships.
    void ShipContent();
    // res/<name>.png: a strip of equal cells of one colour each, left to right.
    void WriteStrip(const char* name, int cellWidth, int cellHeight, const std::vector<ColorRgbaI>& cells);
    // The shell, the handles and the Board; false (with a failure) when the window did not come up.
    bool Start();

    CombatPlace Cell(int x, int z) const;
    GameObject* Monster(int type, CombatPlace place, int hearts);
    GameObject* Knight(int type, CombatPlace place, int hearts);

    // One frame over the colour with whatever draw does in a sprite span, as the window shows it.
    ScenePixels Frame(ColorRgbaI clear, const std::function<void()>& draw);

    RecordingApp mApp;
    ScratchFolder mTree{"object-scene"};
    GameApp mGameApp = {};
    GameData mGameData = {};
    Player* mpPlayer = nullptr;
    uint32_t mRoomId = 0;

private:
    std::filesystem::path mPreviousFolder;
    bool mStarted = false;
};

// Near enough for a blended, filtered texel: each channel within 2.
bool SceneColorNear(ColorRgbaI a, ColorRgbaI b);
// Something other than the ground colour lies within the box about the point.
bool SceneShowsAround(const ScenePixels& pixels, ColorRgbaI ground, Vec2 centre, float halfWidth, float halfHeight);
// Where a point in the object's own frame lands on the screen.
Vec2 SceneOnScreen(const GameObject* pObject, Vec2 local);

std::vector<GameObject*> SceneLiveObjects();   // the Board's live objects, in pool order
// The Board's two passes over its objects: the shadow pass, then the bodies by sort key, each
// followed by afterBody when given.
void SceneDrawPasses(void (*afterBody)(GameObject* pObject));
