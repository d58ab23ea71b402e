// Treasure played through the program's window: the title's developer jump to a chest-room run, the
// chest opened by a click and raining candy, a tapped candy seen on its flight to the HUD's bag, and
// every item of the rain banked by taps.
#include "LeagueRunFixture.h"

#include "support/DebugOutputCapture.h"
#include "support/PictureFile.h"
#include "support/Shots.h"

#include "code/Board.h"
#include "code/GameApp.h"
#include "code/Gorb.h"
#include "code/GorbImage.h"
#include "code/objects/GameObject.h"
#include "code/objects/ItemPickups.h"
#include "code/objects/Treasure.h"
#include "data/AssetCatalog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <set>
#include <vector>

namespace
{

constexpr int CHEST_ROOMS_JUMP = 12;           // the title's developer jump to run type 6
constexpr int SHOT_INTO_THE_RAIN = 200;        // steps after the click: candy falling and lying
constexpr int CANDY_LOOK_RADIUS = 40;          // pixels round a flying candy's point
constexpr int CANDY_COLOR_TOLERANCE = 8;
constexpr int BAG_HIDDEN = 0;                  // the Board's bag indicator, shown while items fly to it

bool IsSpawner(const GameObject* pObject) { return pObject->mObjectType == GO_GORB_SPAWNER; }
bool IsCandyItem(const GameObject* pObject)
{
    return pObject->mObjectType == GO_GORB && pObject->mItem.mGorbType == GORB_CANDY;
}

bool IsLyingInTheWindow(const GameObject* pObject)
{
    if (!IsLyingItem(pObject))
        return false;
    Mat3 toScreen;
    pObject->GetObjectToScreenMatrix(&toScreen);
    Vec2 at = Mat3TransformPoint2D(toScreen, Vec2{0.0f, 0.0f});
    return at.x >= 0.0f && at.y >= 0.0f && at.x < gGameApp->screenSize.x && at.y < gGameApp->screenSize.y;
}

// Window pixels of the colour within the square round a screen point.
int PixelsOfColorAround(const std::vector<uint8_t>& rgb, int width, int height, Vec2 at, ColorRgbaI color)
{
    int count = 0;
    for (int y = (int)at.y - CANDY_LOOK_RADIUS; y <= (int)at.y + CANDY_LOOK_RADIUS; y++)
    {
        for (int x = (int)at.x - CANDY_LOOK_RADIUS; x <= (int)at.x + CANDY_LOOK_RADIUS; x++)
        {
            if (x < 0 || y < 0 || x >= width || y >= height)
                continue;
            const uint8_t* p = &rgb[(size_t)(y * width + x) * 3];
            bool near = std::abs(p[0] - color.r) <= CANDY_COLOR_TOLERANCE &&
                        std::abs(p[1] - color.g) <= CANDY_COLOR_TOLERANCE &&
                        std::abs(p[2] - color.b) <= CANDY_COLOR_TOLERANCE;
            count += near ? 1 : 0;
        }
    }
    return count;
}

class TreasurePlay : public LeagueRun
{
protected:
    // Title, the developer jump, the chest room with nothing to fight: the chest waits.
    void EnterTheChestRoom()
    {
        ASSERT_NO_FATAL_FAILURE(JumpToTheBoard(CHEST_ROOMS_JUMP));
        ASSERT_EQ(gBoard->mRunType, RUN_TYPE_CHEST_ROOMS);
        ASSERT_TRUE(RunUntil(2000, [] { return gBoard->mState == BOARD_STATE_CLEARED_CENTRE; }))
            << "Board state " << gBoard->mState;
        ASSERT_EQ(CountLiveObjects(IsChest), 1);
    }
};

TEST_F(TreasurePlay, AClickedChestRainsCandyAndEachTappedItemFliesToTheHudAndBanks)
{
    DebugOutputCapture output;
    EnterTheChestRoom();
    ASSERT_FALSE(HasFatalFailure());
    GameObject* pChest = FirstLiveObject(IsChest);
    ASSERT_EQ(gBoard->mRunCandy, 0);

    // The chest opens at a click and a spawner rains candy behind it for its whole life.
    ASSERT_TRUE(TapObject(pChest));
    EXPECT_TRUE(pChest->mChestOpened);
    EXPECT_FALSE(pChest->IsClickable()) << "an open chest takes no second tap";
    ASSERT_EQ(CountLiveObjects(IsSpawner), 1);
    std::set<DataId> candies, extras;
    auto noteItems = [&] {
        GameObject* pObject = nullptr;
        while (gBoard->IterateNextObject(&pObject))
        {
            if (pObject->mObjectType == GO_GORB)
                (IsCandyItem(pObject) ? candies : extras).insert(GameObjectGetId(pObject));
        }
    };
    // The click's own frame launched the first candy.
    const int opened = mSteps - mStepsPerFrame;
    noteItems();
    bool shot = false;
    ASSERT_TRUE(RunUntil(SPAWNER_LIFE_STEPS + 20, [&] {
        noteItems();
        if (!shot && mSteps - opened >= SHOT_INTO_THE_RAIN)
            shot = TestSaveShot("treasure_board");
        return CountLiveObjects(IsSpawner) == 0;
    }));
    EXPECT_TRUE(shot);
    EXPECT_GE(candies.size(), 28u);
    EXPECT_LE(candies.size(), 34u);
    EXPECT_GE(extras.size(), 1u) << "a plain chest adds a power-up, herb or gear";
    EXPECT_EQ(gBoard->mRunCandy, 0) << "nothing banks before a tap";

    // Once landed, a tapped candy flies in screen space to the bag and banks as it arrives.
    ASSERT_TRUE(RunUntil(200, [] { return CountLiveObjects(IsLyingItem) > 0; }));
    Idle(100);
    GameObject* pCandy = nullptr;
    for (DataId id : candies)
    {
        GameObject* pObject = GameObjectTryToGet(id);
        if (pObject != nullptr && IsLyingItem(pObject))
        {
            pCandy = pObject;
            break;
        }
    }
    ASSERT_NE(pCandy, nullptr);
    const DataId flying = GameObjectGetId(pCandy);
    const int value = GorbGetCandyValue(&pCandy->mItem);
    ASSERT_TRUE(TapObject(pCandy));
    ASSERT_EQ(pCandy->mState, GORB_STATE_TO_SCORE);
    ASSERT_TRUE(pCandy->mIsInScreenSpace);
    EXPECT_TRUE(pCandy->IsGorbFlyingToHud());
    const Vec2 bag = gBoard->GetBagFlyTarget(pCandy->mItemSlot);
    const Vec3 end = pCandy->mStateEndPos;
    EXPECT_TRUE((Vec2{end.x, end.y} == bag)) << end.x << ", " << end.y;
    const int flightSteps = pCandy->mMoveDuration;
    EXPECT_GE(flightSteps, 25);
    EXPECT_LE(flightSteps, 45);

    // In flight a candy shows its item icon: the colour looked for is the middle of its source
    // picture's.
    std::filesystem::path iconPath = GetGorbImage(&pCandy->mItem).mImage->assetPath.CStr();
    PictureFile icon((RepositoryFolder() / iconPath.replace_extension(".png")).string());
    ASSERT_TRUE(icon.Read()) << iconPath;
    const ColorRgbaI middle = icon.At(icon.Width() / 2, icon.Height() / 2);
    std::vector<uint8_t> midFlight;
    int width = 0, height = 0;
    Vec2 seenAt = {};
    float lastDistance = std::numeric_limits<float>::max();
    bool nearer = true, bagShown = false;
    ASSERT_TRUE(RunUntil(flightSteps + 10, [&] {
        GameObject* pObject = GameObjectTryToGet(flying);
        if (pObject == nullptr)
            return true;
        Vec2 at = {pObject->mPosition.x, pObject->mPosition.y};
        // Straight on to the bag, until the last steps dip it into the counter.
        if (pObject->mStateTimer > flightSteps / 4)
        {
            float distance = Len(bag - at);
            nearer = nearer && distance <= lastDistance;
            lastDistance = distance;
        }
        bagShown = bagShown || gBoard->mBagState != BAG_HIDDEN;
        if (midFlight.empty() && pObject->mStateTimer <= flightSteps / 2)
        {
            EXPECT_EQ(gBoard->mRunCandy, 0) << "banked before it arrived";
            EXPECT_TRUE(TestReadWindow(&midFlight, &width, &height));
            TestSaveShot("play_treasure");
            seenAt = at;
        }
        return false;
    }));
    EXPECT_TRUE(nearer) << "the candy turned away from the bag";
    EXPECT_TRUE(bagShown) << "the bag never showed for the candy";
    EXPECT_EQ(gBoard->mRunCandy, value);
    ASSERT_FALSE(midFlight.empty());
    std::vector<uint8_t> after;
    ASSERT_TRUE(TestReadWindow(&after, &width, &height));
    int inFlight = PixelsOfColorAround(midFlight, width, height, seenAt, middle);
    int afterwards = PixelsOfColorAround(after, width, height, seenAt, middle);
    EXPECT_GT(inFlight - afterwards, 20) << "the flying candy was not on screen at (" << seenAt.x << ", " << seenAt.y
                                         << "): " << inFlight << " pixels of its icon then, " << afterwards << " after";

    // The rest of the rain within the window, tapped item by item, banks in full; what rolled out
    // of the view stays.
    ASSERT_TRUE(BankTheDrops(6000)) << CountLiveObjects(IsTappableItem) << " items still to tap";
    EXPECT_EQ(CountLiveObjects(IsLyingInTheWindow), 0);
    EXPECT_EQ(mTappedItems + CountLiveObjects(IsLyingItem), (int)(candies.size() + extras.size()) - 1);
    EXPECT_GT(mTappedCandy, 0);
    EXPECT_EQ(gBoard->mRunCandy, value + mTappedCandy);
    EXPECT_TRUE(AssetsMissedOutsideTheManifest(output.Text()).empty())
        << AssetsMissedOutsideTheManifest(output.Text())[0];
}

}   // namespace
