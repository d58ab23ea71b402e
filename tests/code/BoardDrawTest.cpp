/*
 * Checks what the board draws, in which order and where. Two kinds of evidence are used:
 * SpriteRecorder captures the quads that real drawing code emits, and the call recorder shows
 * which screens and dialogs were asked to draw. For the sorted list, objects answer their sort
 * keys from mKeys, so a test sets the keys through AddKeyed and compares the built and sorted list
 * as text. Textures get fixed sizes in SetUp, from which the expected coordinates are worked out.
 * The tests enter a room before they draw, except the last, which needs no board state.
 */
#include "RunFixture.h"

#include "code/BoardDraw.h"
#include "code/BoardGrid.h"
#include "code/GameAssets.h"
#include "code/RoomInstance.h"
#include "code/screens/AdventureCompleteScreen.h"
#include "code/screens/EntranceScreen.h"
#include "code/screens/QuestsScreen.h"
#include "code/screens/WorldScreen.h"
#include "data/AssetCatalog.h"
#include "render/Particle.h"

#include "support/DebugOutputCapture.h"
#include "support/DoubleRecorder.h"
#include "support/SpriteRecorder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{

class BoardDrawTest : public RunFixture
{
protected:
    void SetUp() override
    {
        RunFixture::SetUp();
        mSprites.Start();
        SpriteRecorder::SizedTexture(gTex_backgrounds_castle_background_new, 1344, 768);
        SpriteRecorder::SizedTexture(gTex_backgrounds_entrance_field_orctent, 1344, 768);
        SpriteRecorder::SizedTexture(gTex_gohome_background, 1024, 768);
        SpriteRecorder::SizedTexture(gTex_arrow_up, 40, 60);
        // Objects answer their keys from this table.
        DoubleAnswerWith<int, const GameObject*>("GameObject::GetSortKey",
                                                 [this](const GameObject* p) { return mKeys[p].main; });
        DoubleAnswerWith<int, const GameObject*>("GameObject::GetShadowSortKey",
                                                 [this](const GameObject* p) { return mKeys[p].shadow; });
        // A shadow key of 0 means no shadow pass. An object that wasn't added through AddKeyed
        // gets a zeroed entry on its first lookup, so it sorts at 0 without a shadow.
        DoubleAnswerWith<bool, const GameObject*>("GameObject::HasShadowPass",
                                                  [this](const GameObject* p) { return mKeys[p].shadow != 0; });
    }

    void TearDown() override
    {
        // The recorder starts after the base setup and stops after the base teardown, so it is
        // still running while the run is taken down.
        RunFixture::TearDown();
        mSprites.Stop();
    }

    GameObject* AddKeyed(int type, int main, int shadow)
    {
        GameObject* pObject = mpBoard->CreateObjectOfType(type);
        mKeys[pObject] = {main, shadow};
        return pObject;
    }

    // Draws once and keeps just the quads with the given texture, in drawing order, so that other
    // sprites don't disturb counts and indexes.
    std::vector<KitQuad> Quads(XAsset* pTexture, const std::function<void()>& draw)
    {
        std::vector<KitQuad> quads = mSprites.Draw(draw);
        std::erase_if(quads, [&](const KitQuad& quad) { return quad.mpTexture != pTexture; });
        return quads;
    }

    struct Keys
    {
        int main;
        int shadow;
    };
    std::map<const GameObject*, Keys> mKeys;
    SpriteRecorder mSprites;
};

// Gives kind@key, with /pass added for kind 0, the objects. An object can appear several times
// under different passes, as in 0@130000/0 for its main entry and 0@110005/1 for its shadow.
std::string ItemText(const BoardDrawItem& item)
{
    return std::to_string(item.kind) + "@" + std::to_string(item.key) + (item.kind == 0 ? "/" + std::to_string(item.pass) : "");
}

// Builds and sorts as two separate steps; the entries beyond the returned count are not filled in
// and mustn't be read.
std::vector<std::string> SortedList()
{
    BoardDrawItem items[MAX_OBJECTS_TO_DRAW];
    int count = BoardBuildDrawList(items);
    BoardSortDrawList(items, count);
    std::vector<std::string> texts;
    for (int i = 0; i < count; i++)
        texts.push_back(ItemText(items[i]));
    return texts;
}

TEST_F(BoardDrawTest, ShadowsLieBetweenTheBackgroundsAndTheHookAndTheHudOverEveryObject)
{
    EnterOneRoom(ROOM_KIND_ENCOUNTER);
    // The keys are picked around the fixed entries at 100000, 120000, 600000 and 800000: the orc's
    // 599999 falls just below the third and the nova's 700000 above it. The barrel has no shadow
    // and the nova has three passes, so the objects give eight entries and the list twelve.
    AddKeyed(GO_SKELETON, 130000, 110005);
    AddKeyed(GO_BARREL, 90000, 0);          // drawn before the backgrounds
    AddKeyed(GO_NOVA, 700000, 110002);      // its extra pass shares the shadow's key
    AddKeyed(GO_ORC, 599999, 110001);
    EXPECT_EQ(SortedList(), (std::vector<std::string>{"0@90000/0", "3@100000", "0@110001/1", "0@110002/1", "0@110002/2",
                                                      "0@110005/1", "4@120000", "0@130000/0", "0@599999/0", "5@600000",
                                                      "0@700000/0", "6@800000"}));
}

TEST_F(BoardDrawTest, EqualKeysDrawInRecordOrderAndOnlyBoardOwnedEffectsAreListed)
{
    EnterOneRoom(ROOM_KIND_ENCOUNTER);
    GameObject* pFirst = AddKeyed(GO_SKELETON, 200000, 0);
    GameObject* pSecond = AddKeyed(GO_SKELETON, 200000, 0);
    struct Case
    {
        const char* label;
        int ownerMode;
        bool listed;
    } cases[] = {{"drawn by its creator", 0, false}, {"Board-owned", PARTICLE_OWNER_BOARD, true}, {"attached", 3, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        ParticleSystem* pSystem = ParticleCreateAtVec2(gPrt_particle_confetti_gorb_pickup, Vec2{0.0f, 0.0f});
        ASSERT_NE(pSystem, nullptr);
        pSystem->mOwnerMode = c.ownerMode;
        pSystem->mSortKey = 150000;
        std::vector<std::string> list = SortedList();
        // Kind 1 stands for particle systems here. The key 150000 belongs to no other entry, so
        // the count is 1 or 0 according to the owner mode alone.
        EXPECT_EQ(std::count(list.begin(), list.end(), "1@150000"), c.listed ? 1 : 0);
        // Without this the system would still be there when the next case builds its list.
        ParticleDestroy(pSystem);
    }
    BoardDrawItem items[MAX_OBJECTS_TO_DRAW];
    int count = BoardBuildDrawList(items);
    // Disturbing the built order shows that the result for equal keys comes from the sort and not
    // from the order of insertion.
    std::swap(items[0], items[1]);
    BoardSortDrawList(items, count);
    std::vector<const void*> equal;
    for (int i = 0; i < count; i++)
    {
        if (items[i].key == 200000)
            equal.push_back(items[i].record);
    }
    // Ties go by the address of the record, lower first. The test takes the minimum and maximum
    // because the second object created need not have the higher address.
    EXPECT_EQ(equal, (std::vector<const void*>{std::min<const void*>(pFirst, pSecond), std::max<const void*>(pFirst, pSecond)}));
}

TEST_F(BoardDrawTest, TheWalkHomeBackgroundScrollsAScreenEvery300StepsAndWraps)
{
    EnterOneRoom(ROOM_KIND_ENCOUNTER);
    // The offset is 1024 × (step mod 300) / 300: step 450 is 150 steps into the second round and
    // gives 512 again, while 299 gives about 1020.6.
    mpBoard->GetRoomInstance(mpBoard->mCurrentRoomID)->mBackground = BACKGROUND_WALK_HOME;
    struct Case
    {
        int step;
        float x;
    } cases[] = {{0, 0.0f}, {150, 512.0f}, {299, 1024.0f * 299.0f / 300.0f}, {300, 0.0f}, {450, 512.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.step);
        // The step count is set directly, since the position follows from it alone and nothing
        // builds up between draws.
        mpBoard->mStepCount = c.step;
        std::vector<KitQuad> quads = Quads(gTex_gohome_background, [&] { mpBoard->DrawBackgrounds(); });
        ASSERT_EQ(quads.size(), 2u);
        EXPECT_NEAR(quads[0].mPoints[0].x, c.x, 0.01f);
        // The second copy lies one width to the left and fills the gap that the first leaves as it
        // moves right.
        EXPECT_NEAR(quads[1].mPoints[0].x, c.x - 1024.0f, 0.01f);
        EXPECT_EQ(quads[0].mPoints[0].y, 0.0f);
    }
}

TEST_F(BoardDrawTest, DuringAWalkBothRoomsBackgroundsAreDrawnARoomApart)
{
    EnterOneRoom(ROOM_KIND_ENCOUNTER);
    uint32_t first = mpBoard->mCurrentRoomID;
    // Both rooms show the same texture, so the two quads can be compared directly; the one drawn
    // first lies a room's width, 1344 times the zoom, to the right of the other.
    uint32_t second = RoomInstanceCreate(first, 0);
    mpBoard->mPreviousRoomID = first;
    mpBoard->mCurrentRoomID = second;
    mpBoard->mState = BOARD_STATE_WALK_ON;
    std::vector<KitQuad> quads = Quads(gTex_backgrounds_castle_background_new, [&] { mpBoard->DrawBackgrounds(); });
    ASSERT_EQ(quads.size(), 2u);
    float scale = mpBoard->GetZoom();
    EXPECT_NEAR(quads[0].mPoints[0].x - quads[1].mPoints[0].x, 1344.0f * scale, 0.01f);
    EXPECT_NEAR(quads[0].mPoints[0].y, quads[1].mPoints[0].y, 0.01f);
    EXPECT_NEAR(quads[0].mPoints[3].x - quads[0].mPoints[0].x, 1344.0f * scale, 0.01f);
}

TEST_F(BoardDrawTest, ARoomWithParallaxLayersDrawsNoBackground)
{
    EnterOneRoom(ROOM_KIND_ENCOUNTER);
    mpBoard->GetRoomInstance(mpBoard->mCurrentRoomID)->mBackground = 2;
    // The texture is given a size, so an empty recording means that the background pass itself
    // drew nothing.
    SpriteRecorder::SizedTexture(gTex_backgrounds_env_fields_scrolling, 1344, 768);
    EXPECT_TRUE(mpBoard->UsesParallaxBackground());
    EXPECT_TRUE(mSprites.Draw([&] { mpBoard->DrawBackgrounds(); }).empty());
}

TEST_F(BoardDrawTest, AnUnknownBackgroundDrawsNoneWithOneMessage)
{
    EnterOneRoom(ROOM_KIND_ENCOUNTER);
    mpBoard->GetRoomInstance(mpBoard->mCurrentRoomID)->mBackground = 9;
    DebugOutputCapture output;
    EXPECT_TRUE(mSprites.Draw([&] {
                    // Two draws must leave a single message, or a bad background would repeat it
                    // in each frame. Background 8 has its own message, so the reports are kept
                    // apart by number.
                    mpBoard->DrawBackgrounds();
                    mpBoard->DrawBackgrounds();
                }).empty());
    EXPECT_EQ(GetBackgroundTexture(8), nullptr);
    std::string text = output.Text();
    // Counts the occurrences by searching again from one character past the last match.
    auto count = [&](const std::string& needle) {
        int n = 0;
        for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
            n++;
        return n;
    };
    EXPECT_EQ(count("no background 9"), 1) << text;
    EXPECT_EQ(count("no background 8"), 1) << text;
    EXPECT_EQ(GetBackgroundTexture(14), gTex_backgrounds_castle_background_new);
    EXPECT_EQ(GetBackgroundTexture(17), nullptr);
    EXPECT_EQ(GetBackgroundOverlayTexture(5), gTex_backgrounds_entrance_field_orctent_overlay);
    EXPECT_EQ(GetBackgroundOverlayTexture(14), nullptr);
}

TEST_F(BoardDrawTest, TheDefeatFadeDarkensAsItsTimerRunsDown)
{
    EnterOneRoom(ROOM_KIND_ENCOUNTER);
    // Alpha is 255 × (150 − timer) / 150: 75 gives 127.5, rounded to 128, and 1 gives 253.3, cut
    // to 253. At 150 the fade is drawn with alpha 0, but at 0 the timer is off and there is no
    // fade at all.
    struct Case
    {
        int timer;
        int alpha;      // -1: no fade
    } cases[] = {{150, 0}, {75, 128}, {1, 253}, {0, -1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.timer);
        mpBoard->mDefeatTimer = c.timer;
        std::vector<KitQuad> quads = mSprites.Draw([&] { mpBoard->DrawSortedObjects(); });
        ASSERT_FALSE(quads.empty());
        const KitQuad& last = quads.back();
        // The fade is recognised by its shape, a quad over the full 1024 × 768 screen without red,
        // and it has to be the last one so that it covers the rest.
        bool fade = last.mPoints[0].x == 0.0f && last.mPoints[3].x == 1024.0f && last.mPoints[3].y == 768.0f &&
                    last.mColor.mColorNormal.r == 0;
        EXPECT_EQ(fade, c.alpha >= 0);
        if (fade)
        {
            EXPECT_EQ(last.mColor.mColorNormal.a, c.alpha);
        }
    }
}

TEST_F(BoardDrawTest, TheEntranceScreenLeavesOnlyTheResultsAndDialogs)
{
    EnterOneRoom(ROOM_KIND_ENCOUNTER);
    mpBoard->mEntranceScreen->mVisible = true;
    mpBoard->mAdventureCompleteScreen->mVisible = 1;
    // Setup has already recorded calls of its own; remembering their number lets the test cut them
    // off and compare exactly what this Draw did, in order.
    size_t before = DoubleCalls().size();
    EXPECT_TRUE(mSprites.Draw([&] { mpBoard->Draw(); }).empty());
    std::vector<std::string> calls = DoubleCallTexts();
    calls.erase(calls.begin(), calls.begin() + (long)before);
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "AdventureCompleteScreen::AdventureCompleteScreenDraw(" +
                             DoubleArgText(mpBoard->mAdventureCompleteScreen) + ")",
                         "GameDialog::GameDialogDraw(" + DoubleArgText(mpBoard->mGameDialog) + ")",
                         "CheatDialog::CheatDialogDraw(" + DoubleArgText(mpBoard->mCheatDialog) + ")"}));
}

TEST_F(BoardDrawTest, TheFirstOpenFullScreenIsDrawnInsteadOfTheRun)
{
    EnterOneRoom(ROOM_KIND_ENCOUNTER);
    // With both screens open only the quests screen is drawn, so it comes before the world screen
    // in the choice. The game dialog is still drawn over it.
    mpBoard->mWorldScreen->mVisible = true;
    mpBoard->mQuestsScreen->mVisible = true;
    EXPECT_TRUE(mSprites.Draw([&] { mpBoard->Draw(); }).empty());
    EXPECT_EQ(DoubleCount("QuestsScreenDraw"), 1);
    EXPECT_EQ(DoubleCount("WorldScreen::Draw"), 0);
    EXPECT_EQ(DoubleCount("GameDialog::GameDialogDraw"), 1);
}

TEST_F(BoardDrawTest, TheContinueArrowPointsOnAndBrightensUnderTheMouse)
{
    EnterOneRoom(ROOM_KIND_ENCOUNTER);
    struct Case
    {
        const char* label;
        int state;
        int hover;
        int red;        // -1: not drawn
        int green;
    } cases[] = {
        {"in combat", BOARD_STATE_COMBAT, HOVER_NONE, -1, 0},
        {"cleared", BOARD_STATE_CLEARED, HOVER_NONE, 212, 0},
        {"cleared, hovered", BOARD_STATE_CLEARED, HOVER_CONTINUE, 255, 37},
        {"centre cleared", BOARD_STATE_CLEARED_CENTRE, HOVER_NONE, 212, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        mpBoard->mState = c.state;
        mpBoard->mHover.kind = c.hover;
        std::vector<KitQuad> quads = Quads(gTex_arrow_up, [&] { mpBoard->DrawContinueArrow(); });
        ASSERT_EQ(quads.size(), c.red < 0 ? 0u : 1u);
        // The arrow is absent in combat, so there is no quad to look at.
        if (c.red < 0)
            continue;
        const KitQuad& quad = quads[0];
        EXPECT_EQ(quad.mColor.mColorNormal.r, c.red);
        EXPECT_EQ(quad.mColor.mColorNormal.g, c.green);
        // Points 0 and 3 are opposite corners, so their midpoint is the centre however the sprite
        // is turned.
        Vec2 centre = (quad.mPoints[0] + quad.mPoints[3]) * 0.5f;
        EXPECT_NEAR(centre.x, 960.0f, 0.01f);
        EXPECT_NEAR(centre.y, 370.0f, 0.01f);
        // Turned a quarter: the 40 × 60 arrow lies 60 wide.
        RectF bounds = RectFromPoints(quad.mPoints[0], quad.mPoints[3]);
        EXPECT_NEAR(RectWidth(bounds), 60.0f, 0.01f);
        // Its tip (the image's top edge) points right.
        EXPECT_GT((quad.mPoints[0].x + quad.mPoints[1].x) / 2.0f, centre.x);
    }
}

TEST_F(BoardDrawTest, ColorFromSeedIsOpaqueAndRepeatable)
{
    SpriteColor a = ColorFromSeed(120127);
    SpriteColor b = ColorFromSeed(120127);
    // A different seed gives a different colour for this pair; the test doesn't claim that two
    // seeds can never share one.
    SpriteColor c = ColorFromSeed(127);
    EXPECT_EQ(a.mColorNormal.a, 255);
    EXPECT_TRUE(ColorRgbaIEqual(a.mColorNormal, b.mColorNormal));
    EXPECT_FALSE(ColorRgbaIEqual(a.mColorNormal, c.mColorNormal));
}

} // namespace
