// Treasure played through the program's window: the title's developer jump to a chest-room run, the
// chest opened by a click and raining candy, a tapped candy seen on its flight to the HUD's bag, and
// every item of the rain banked by taps.
#include "LeagueRunFixture.h"

#include "support/DebugOutputCapture.h"
#include "support/PictureFile.h"
#include "support/Shots.h"

#include "code/Board.h"
#include "code/BoardHover.h"
#include "code/GameApp.h"
#include "code/GameAssets.h"
#include "code/Gorb.h"
#include "code/GorbImage.h"
#include "code/objects/GameObject.h"
#include "code/objects/ItemPickups.h"
#include "code/objects/Treasure.h"
#include "data/AssetCatalog.h"

#include <gtest/gtest.h>

#include <algorithm>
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
constexpr int RAIN_SETTLES = 200;              // steps after the rain for the last candy to come to rest
constexpr int WALK_ON_LIMIT = 2000;            // steps for the party to reach the next room
constexpr int LEFT_EDGE_STRIP = 120;           // window pixels along the left edge looked at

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

// Window pixels of the colour within the rectangle, edges included.
int PixelsOfColorIn(const std::vector<uint8_t>& rgb, int width, int height, RectI area, ColorRgbaI color)
{
    int count = 0;
    for (int y = std::max(area.t, 0); y <= area.b && y < height; y++)
    {
        for (int x = std::max(area.l, 0); x <= area.r && x < width; x++)
        {
            const uint8_t* p = &rgb[(size_t)(y * width + x) * 3];
            bool near = std::abs(p[0] - color.r) <= CANDY_COLOR_TOLERANCE &&
                        std::abs(p[1] - color.g) <= CANDY_COLOR_TOLERANCE &&
                        std::abs(p[2] - color.b) <= CANDY_COLOR_TOLERANCE;
            count += near ? 1 : 0;
        }
    }
    return count;
}

// Window pixels of the colour within the square round a screen point.
int PixelsOfColorAround(const std::vector<uint8_t>& rgb, int width, int height, Vec2 at, ColorRgbaI color)
{
    RectI square = {(int)at.x - CANDY_LOOK_RADIUS, (int)at.y - CANDY_LOOK_RADIUS, (int)at.x + CANDY_LOOK_RADIUS,
                    (int)at.y + CANDY_LOOK_RADIUS};
    return PixelsOfColorIn(rgb, width, height, square, color);
}

// The colour of the middle of a picture of the repository's, as its sprite shows it.
ColorRgbaI MiddleColorOf(XAsset* pTexture)
{
    std::filesystem::path path = pTexture->assetPath.CStr();
    PictureFile picture((RepositoryFolder() / path.replace_extension(".png")).string());
    EXPECT_TRUE(picture.Read()) << path;
    return picture.Read() ? picture.At(picture.Width() / 2, picture.Height() / 2) : ColorRgbaI{};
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
    const ColorRgbaI middle = MiddleColorOf(GetGorbImage(&pCandy->mItem).mImage);
    ASSERT_FALSE(HasFailure());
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

// Candy left lying in a chest room stays in that room: the party walks on past it to the next
// chest room, whose window shows no candy heaped along its left edge, and the room left behind
// keeps none of its items. The arrow on takes the first click, whatever lies near it.
TEST_F(TreasurePlay, CandyLeftInAChestRoomStaysBehindWhenThePartyWalksOn)
{
    EnterTheChestRoom();
    ASSERT_FALSE(HasFatalFailure());
    const uint32_t chestRoom = gBoard->mCurrentRoomID;
    ASSERT_TRUE(TapObject(FirstLiveObject(IsChest)));
    ASSERT_TRUE(RunUntil(SPAWNER_LIFE_STEPS + 20, [] { return CountLiveObjects(IsSpawner) == 0; }));
    Idle(RAIN_SETTLES);
    ASSERT_GT(CountLiveObjects(IsLyingInTheWindow), 0) << "the rain left nothing lying to walk past";
    const ColorRgbaI candy = MiddleColorOf(gTex_candy);
    ASSERT_FALSE(HasFailure());
    // The colour looked for shows where a candy lies.
    std::vector<uint8_t> rgb;
    int width = 0, height = 0;
    ASSERT_TRUE(TestReadWindow(&rgb, &width, &height));
    int oneCandy = 0;
    GameObject* pObject = nullptr;
    while (gBoard->IterateNextObject(&pObject))
    {
        if (IsCandyItem(pObject) && IsLyingInTheWindow(pObject))
        {
            Mat3 toScreen;
            pObject->GetObjectToScreenMatrix(&toScreen);
            Vec2 at = Mat3TransformPoint2D(toScreen, Vec2{0.0f, 0.0f});
            oneCandy = std::max(oneCandy, PixelsOfColorAround(rgb, width, height, at, candy));
        }
    }
    ASSERT_GT(oneCandy, 20) << "no candy's colour where a candy lies";

    // Hovered, the arrow takes the click: the party sets off at once.
    HoverTarget hover;
    ASSERT_TRUE(gBoard->UpdateHover(LEAGUE_CONTINUE_ARROW, &hover));
    EXPECT_EQ(hover.kind, HOVER_CONTINUE) << "the arrow is covered";
    Click(LEAGUE_CONTINUE_ARROW);
    EXPECT_NE(gBoard->mState, BOARD_STATE_CLEARED_CENTRE) << "the click on the arrow went elsewhere";
    // Clicked on until the party goes, so that the walk on is seen whatever took the first click.
    ASSERT_TRUE(RunUntil(100, [this] {
        if (gBoard->mState == BOARD_STATE_CLEARED_CENTRE)
            Click(LEAGUE_CONTINUE_ARROW);
        return gBoard->mState != BOARD_STATE_CLEARED_CENTRE;
    }));
    ASSERT_TRUE(RunUntil(WALK_ON_LIMIT, [chestRoom] {
        return gBoard->mCurrentRoomID != chestRoom && gBoard->mState == BOARD_STATE_CLEARED_CENTRE;
    })) << "Board state " << gBoard->mState;
    Idle(20);
    TestSaveShot("treasure_next_room");

    ASSERT_TRUE(TestReadWindow(&rgb, &width, &height));
    RectI leftEdge = {0, 0, LEFT_EDGE_STRIP - 1, height - 1};
    EXPECT_LT(PixelsOfColorIn(rgb, width, height, leftEdge, candy), oneCandy) << "candy heaped at the left edge";
    int leftBehind = 0;
    pObject = nullptr;
    while (gBoard->IterateNextObject(&pObject))
        leftBehind += pObject->mObjectType == GO_GORB && pObject->mRoomInstanceId == chestRoom ? 1 : 0;
    EXPECT_EQ(leftBehind, 0) << "items of the room left behind came along";
}

}   // namespace
