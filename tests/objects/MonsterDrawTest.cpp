/*
 * Draws one monster, smoke puff or projectile at a time and checks which texture its first quad
 * uses and where that quad's top-left corner lands on the screen. A table gives each case a type,
 * a set-up function that forces a state, and the expected image with its offset. The fixture gives
 * the textures fixed sizes on top of the monster kit's set-up. Each case spawns its object, takes
 * one step, forces the state, draws, compares, and then clears the board for the next.
 */
#include "MonsterKit.h"

#include "code/Board.h"
#include "code/GameAssets.h"
#include "code/objects/GameObject.h"
#include "code/objects/ObjectDraw.h"
#include "code/objects/Projectiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{

class MonsterDrawTest : public MonsterKit
{
protected:
    void SetUp() override
    {
        MonsterKit::SetUp();
        StartDrawing();
        for (XAsset* pTexture :
             {gTex_ogre_2, gTex_ogre_2_hi_swing, gTex_ogre_2_swing, gTex_ogre_2_weak_swing,
              gTex_monster_snakedeusa_snakedeusa_idle, gTex_monster_snakedeusa_snakedeusa_swing,
              gTex_monster_snakedeusa_gaze_effect, gTex_monster_bunny_bunny, gTex_monster_bunny_bunny_carrot,
              gTex_monster_bunny_bunny_eat_001, gTex_monster_bunny_bunny_eat_002, gTex_monster_bunny_bunny_eat_003,
              gTex_summon_smoke})
            SizedTexture(pTexture, 100, 80);
        // The arrow has its own size because its expected corner is half of it: 40 by 10, centred,
        // starts at (-20, -5).
        SizedTexture(gTex_monster_skeleton_skel_bow_arrow, 40, 10);
    }
};

struct SpriteCase
{
    const char* mLabel;
    int mType;
    std::function<void(GameObject*)> mSetUp;
    XAsset* mTexture;
    Vec2 mTopLeft;   // in the object's frame, from its draw offset
};

TEST_F(MonsterDrawTest, SpriteMonstersShowTheirStateAndEffectsTheirImage)
{
    // Sets state and timer together, since the image can depend on both: in GOSTATE_SELF_HEAL a
    // timer of 66 shows the first bite, 33 the second and 32 already the last.
    auto state = [](int s, int timer) {
        return [s, timer](GameObject* p) {
            p->mState = s;
            p->mStateTimer = timer;
        };
    };
    auto nothing = [](GameObject*) {};
    const SpriteCase cases[] = {
        {"ogre", GO_OGRE, nothing, gTex_ogre_2, {-162, -164}},
        {"ogre winding up", GO_OGRE, state(GOSTATE_OGRE_WINDUP, 0), gTex_ogre_2_hi_swing, {-162, -164}},
        {"ogre swinging", GO_OGRE, state(GOSTATE_OGRE_SWING, 10), gTex_ogre_2_weak_swing, {-172, -164}},
        {"ogre smashing", GO_OGRE, state(GOSTATE_OGRE_SMASH, 10), gTex_ogre_2_swing, {-192, -164}},
        {"snakedeusa", GO_SNAKEDEUSA, nothing, gTex_monster_snakedeusa_snakedeusa_idle, {-63, -133}},
        {"snakedeusa gazing", GO_SNAKEDEUSA, state(GOSTATE_GAZE, 10), gTex_monster_snakedeusa_snakedeusa_swing,
         {-63, -133}},
        {"bunny with its carrot", GO_BUNNY, nothing, gTex_monster_bunny_bunny_carrot, {-40, -137}},
        {"bunny's first bite", GO_BUNNY, state(GOSTATE_SELF_HEAL, 66), gTex_monster_bunny_bunny_eat_001, {-40, -137}},
        {"bunny's second bite", GO_BUNNY, state(GOSTATE_SELF_HEAL, 33), gTex_monster_bunny_bunny_eat_002, {-40, -137}},
        {"bunny's last bite", GO_BUNNY, state(GOSTATE_SELF_HEAL, 32), gTex_monster_bunny_bunny_eat_003, {-40, -137}},
        {"bunny without its carrot", GO_BUNNY, [](GameObject* p) { p->mCanSelfHeal = 0; }, gTex_monster_bunny_bunny,
         {-40, -137}},
        {"summon smoke", GO_SUMMON_SMOKE, nothing, gTex_summon_smoke, {-30, -112}},
        {"arrow, centred", GO_PROJECTILE, [](GameObject* p) { p->mSubtype = PROJECTILE_ARROW; },
         gTex_monster_skeleton_skel_bow_arrow, {-20, -5}},
    };
    for (const SpriteCase& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        GameObject* pObject = c.mType == GO_SUMMON_SMOKE || c.mType == GO_PROJECTILE ? Spawn(c.mType, Cell(2, 1))
                                                                                      : Monster(c.mType, Cell(2, 1));
        Step();
        // Forced after the step and right before the draw, so that no update can run the timer
        // down or leave the state first.
        c.mSetUp(pObject);
        std::vector<KitQuad> quads = Draw([&] { pObject->GameObjectDraw(0); });
        ASSERT_FALSE(quads.empty());
        EXPECT_EQ(quads[0].mpTexture, c.mTexture);
        Mat3 frame;
        pObject->GetObjectToScreenMatrix(&frame);
        Vec2 topLeft = Mat3TransformPoint2D(frame, GameObjectGetDrawOffset(pObject) + c.mTopLeft);
        // A projectile is placed from its own origin without the draw offset, so the corner worked
        // out above is replaced.
        if (c.mType == GO_PROJECTILE)
            topLeft = Mat3TransformPoint2D(frame, c.mTopLeft);
        EXPECT_NEAR(quads[0].mPoints[0].x, topLeft.x, 1e-3f);
        EXPECT_NEAR(quads[0].mPoints[0].y, topLeft.y, 1e-3f);
        bool gaze = c.mType == GO_SNAKEDEUSA && pObject->mState == GOSTATE_GAZE;
        // Both sides must agree: the effect has to be the second quad while gazing and must not be
        // there in the other cases. The size test keeps the index in range when a single quad is
        // drawn.
        EXPECT_EQ(quads.size() > 1 && quads[1].mpTexture == gTex_monster_snakedeusa_gaze_effect, gaze);
        gBoard->ClearAllObjects();
    }
}

} // namespace
