#include "LeagueRunFixture.h"

#include "support/Shots.h"
#include "support/TestShell.h"

#include "code/Board.h"
#include "code/BoardHover.h"
#include "code/GameApp.h"
#include "code/Gorb.h"
#include "code/KidButtons.h"
#include "code/objects/GameObject.h"
#include "code/objects/ItemPickups.h"
#include "code/screens/PickLeagueScreen.h"
#include "code/screens/Player.h"
#include "math/Random.h"

#include "WinUser.h"

#include <fstream>
#include <map>
#include <sstream>

int CountLiveObjects(bool (*pick)(const GameObject* pObject))
{
    int count = 0;
    GameObject* pObject = nullptr;
    while (gBoard->IterateNextObject(&pObject))
        count += pick(pObject) ? 1 : 0;
    return count;
}

GameObject* FirstLiveObject(bool (*pick)(const GameObject* pObject))
{
    GameObject* pObject = nullptr;
    while (gBoard->IterateNextObject(&pObject))
    {
        if (pick(pObject))
            return pObject;
    }
    return nullptr;
}

bool IsChest(const GameObject* pObject) { return pObject->mObjectType == GO_CHEST; }
bool IsStandingKnight(const GameObject* pObject) { return IsActiveKnight(pObject); }
bool IsPopup(const GameObject* pObject) { return pObject->mObjectType == GO_FLOATING_TEXT; }

bool IsLyingItem(const GameObject* pObject)
{
    return pObject->mObjectType == GO_GORB && pObject->mHeldInBoxId == DATAID_NULL &&
           (pObject->mState == GORB_STATE_LAUNCHED || pObject->mState == GORB_STATE_WAITING) &&
           pObject->IsClickable();
}

bool IsItemFlyingToTheBank(const GameObject* pObject)
{
    return pObject->mObjectType == GO_GORB && pObject->IsGorbFlyingToScore();
}

std::vector<std::string> AssetsMissedOutsideTheManifest(const std::string& output)
{
    std::map<std::string, std::string> states;
    std::ifstream manifest(RepositoryFolder() / "res" / "manifest.txt");
    for (std::string line; std::getline(manifest, line);)
    {
        std::istringstream fields(line);
        std::string path, group, state;
        if (std::getline(fields, path, '\t') && std::getline(fields, group, '\t') && std::getline(fields, state, '\t'))
            states[path] = state;
    }
    const std::string kMessage = "Can't load asset: '";
    std::vector<std::string> missed;
    for (size_t at = output.find(kMessage); at != std::string::npos; at = output.find(kMessage, at + 1))
    {
        size_t start = at + kMessage.size();
        std::string path = output.substr(start, output.find('\'', start) - start);
        if (states[path] != "absent")
            missed.push_back(path);
    }
    return missed;
}

void LeagueRun::StartTheLeague(const char* titleShot, uint32_t seed)
{
    ASSERT_NO_FATAL_FAILURE(RunToTheTitle());
    if (titleShot != nullptr)
    {
        Idle(20);
        TestSaveShot(titleShot);
    }
    TestShellPressKey(' ', ' ');
    ASSERT_TRUE(RunUntil(300, [] { return gBoard != nullptr && gBoard->mPickLeagueScreen->mVisible; }));
    if (seed != 0)
        RandomSeed(&gRandom, seed);
    EXPECT_EQ(gPlayer->mLevel, 1);
    Idle(20);
    TestSaveShot("play_league");
    TestShellPressKey(VK_RETURN);
    ASSERT_TRUE(RunUntil(300, [] { return !gBoard->mPickLeagueScreen->mVisible; }));
    EXPECT_TRUE(gBoard->mLeagueMode);
    EXPECT_EQ(gBoard->mRunResult, RUN_RESULT_RUNNING);
    ASSERT_TRUE(RunUntil(2000, [this] { return mDriver.Choose() >= 0; }))
        << "no kid's turn; Board state " << gBoard->mState;
}

void LeagueRun::FollowTheArrow()
{
    EXPECT_TRUE(RunUntil(100, [] {
        TestShellWarpTo((int)LEAGUE_CONTINUE_ARROW.x, (int)LEAGUE_CONTINUE_ARROW.y);
        return gBoard->mHover.kind == HOVER_CONTINUE;
    })) << "no arrow hovered in Board state " << gBoard->mState;
    Click(LEAGUE_CONTINUE_ARROW);
}

// A point of the object, inside the window, where the Board's hover finds it.
bool TapPointOf(const GameObject* pObject, Vec2* pPoint)
{
    // The exact rectangle first: the hover takes what holds the point there before the grown ones.
    RectF pick = pObject->mPickRect;
    if (!RectIsNormalized(pick))
        pObject->GetPickRect(&pick);
    Mat3 toScreen;
    pObject->GetObjectToScreenMatrix(&toScreen);
    const RectF window = {0.0f, 0.0f, gGameApp->screenSize.x - 1.0f, gGameApp->screenSize.y - 1.0f};
    // The middle first, then towards the corners: a knight or a monster may stand over part of it.
    static constexpr Vec2 kFractions[] = {{0.5f, 0.5f}, {0.5f, 0.25f}, {0.5f, 0.75f}, {0.25f, 0.5f}, {0.75f, 0.5f},
                                          {0.25f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}};
    for (Vec2 f : kFractions)
    {
        Vec2 local = {pick.x0 + (pick.x1 - pick.x0) * f.x, pick.y0 + (pick.y1 - pick.y0) * f.y};
        Vec2 point = Mat3TransformPoint2D(toScreen, local);
        HoverTarget hover;
        if (RectContains(window, point) && gBoard->UpdateHover(point, &hover) && hover.kind == HOVER_OBJECT &&
            hover.object == pObject)
        {
            *pPoint = point;
            return true;
        }
    }
    return false;
}

bool IsTappableItem(const GameObject* pObject)
{
    Vec2 point;
    return IsLyingItem(pObject) && TapPointOf(pObject, &point);
}

bool LeagueRun::TapObject(GameObject* pObject)
{
    Vec2 point;
    if (!TapPointOf(pObject, &point))
        return false;
    Click(point);
    return true;
}

bool LeagueRun::TapOneDrop()
{
    GameObject* pObject = nullptr;
    while (gBoard->IterateNextObject(&pObject))
    {
        if (!IsLyingItem(pObject))
            continue;
        GorbItem item = pObject->mItem;
        DataId id = GameObjectGetId(pObject);
        if (!TapObject(pObject))
            continue;
        const GameObject* pAfter = GameObjectTryToGet(id);
        if (pAfter != nullptr && IsLyingItem(pAfter))
            return true;    // refused: it stays where it lies
        mTappedItems++;
        if (item.mGorbType == GORB_CANDY || item.mGorbType == GORB_DIAMOND)
            mTappedCandy += GorbGetCandyValue(&item);
        mTappedHearts += item.mGorbType == GORB_HEALING_HEARTS ? 1 : 0;
        return true;
    }
    return false;
}

bool LeagueRun::BankTheDrops(int maxSteps)
{
    return RunUntil(maxSteps, [this] {
        TapOneDrop();
        return CountLiveObjects(IsTappableItem) == 0 && CountLiveObjects(IsItemFlyingToTheBank) == 0;
    });
}

bool LeagueRun::PlayTheRun(int maxSteps, const std::function<void()>& onFrame,
                           const std::function<void()>& onCleared)
{
    return RunUntil(maxSteps, [&] {
        onFrame();
        if (gBoard->mState == BOARD_STATE_CLEARED)
        {
            EXPECT_TRUE(BankTheDrops(LEAGUE_DROPS_STEPS)) << "room " << gBoard->mRoomsEnteredThisRun;
            EXPECT_EQ(CountLiveObjects(IsLyingItem), 0) << "left lying in room " << gBoard->mRoomsEnteredThisRun;
            onCleared();
            FollowTheArrow();
        }
        else if (!TapOneDrop())
            PlayKidTurn(&mDriver);
        return gBoard->mState == BOARD_STATE_BOSS_CHEST || gBoard->mRunResult != RUN_RESULT_RUNNING;
    });
}

void LeagueRun::JumpToTheBoard(int mode)
{
    ASSERT_NO_FATAL_FAILURE(RunToTheTitle());
    gGameApp->requestedMode = mode;
    ASSERT_TRUE(RunUntil(300, [] { return gGameApp->mode == GAME_MODE_BOARD && gBoard != nullptr; }));
}

void LeagueRun::JumpFromTheTitle(int mode)
{
    ASSERT_NO_FATAL_FAILURE(JumpToTheBoard(mode));
    ASSERT_TRUE(RunUntil(2000, [this] { return mDriver.Choose() >= 0; }))
        << "no kid's turn; Board state " << gBoard->mState;
}

void LeagueRun::PressDeveloperKey(char key)
{
    gGameApp->debug = true;
    TestShellPressKey(key, key);
    Frame();
    gGameApp->debug = false;
}
