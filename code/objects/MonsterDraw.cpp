/*
 * Draws the monsters, and two effects, from the state their updates leave behind. A monster's draw
 * function paints the body first and then calls MonsterDrawBarAndOverlays, so the health bar and
 * status icons lie on top. Types with a flanim draw its layers, while the ogre, snakedeusa and
 * bunny choose a still image by state and place it through sDrawAt. The pass argument is ignored
 * throughout.
 */
#include "MonsterDraw.h"

#include "Buffs.h"
#include "GameObject.h"
#include "ObjectAnim.h"
#include "ObjectDraw.h"

#include "code/GameAssets.h"
#include "core/XAssert.h"
#include "math/XCurve.h"
#include "render/Flanim.h"

constexpr int SHIELD_FLASH_GROUP = 2;
constexpr int SHIELD_FLASH_STEPS = 10;
constexpr float SHIELD_FLASH_SHIFT = 10.0f;
constexpr Vec2 OGRE_ORIGIN = {-162.0f, -164.0f};
constexpr float OGRE_STRONG_SWING_LEFT = 30.0f;
constexpr float OGRE_WEAK_SWING_LEFT = 10.0f;
constexpr Vec2 SNAKEDEUSA_ORIGIN = {-63.0f, -133.0f};
constexpr Vec2 GAZE_ORIGIN = {-225.0f, -220.0f};
constexpr Vec2 BUNNY_ORIGIN = {-40.0f, -137.0f};
constexpr int BUNNY_FIRST_BITE_ABOVE = 65;
constexpr int BUNNY_LAST_BITE_FROM = 32;
constexpr Vec2 SUMMON_SMOKE_ORIGIN = {-30.0f, -112.0f};
constexpr Vec2 LIGHTNING_ORIGIN = {-105.0f, -233.0f};
constexpr float LIGHTNING_SCALE = 0.5f;

// Where the stun stars and the status icons sit over each type (x, stun y, icons y).
struct OverlayRow
{
    int mType;
    Vec3 mOffsets;
};
// A type drawn through MonsterDrawBarAndOverlays needs a row here, or it ends in the assert there.
static constexpr OverlayRow kOverlays[] = {
    {GO_BAT2, {0, -40, 0}},           {GO_SKELETON, {0, -113, 8}},      {GO_SKELETON_ARCHER, {0, -113, 8}},
    {GO_SKELETON_SHIELD, {0, -113, 8}}, {GO_SKELETON_KING, {0, -160, 0}}, {GO_PUNCHING_BAG, {0, -68, 10}},
    {GO_ORC, {0, -113, 0}},           {GO_ORC_ARMOR, {0, -113, 0}},     {GO_ORC_AXE, {0, -113, 0}},
    {GO_ORC_SPEAR, {0, -113, 0}},     {GO_BAT_GUY, {0, -68, 10}},       {GO_ORC_WITCH, {0, -113, 0}},
    {GO_OGRE, {0, -68, 0}},           {GO_SNAKEDEUSA, {0, -68, 0}},     {GO_OOZE, {0, -100, 0}},
    {GO_OOZE_POISON, {0, -100, 0}},   {GO_BUNNY, {0, -98, 0}},          {GO_ORC_WIZARD, {0, -113, 0}},
    {GO_SWALLIGATOR, {0, -100, 0}},   {GO_SCARECROW, {0, -100, 0}},     {GO_TURTLE, {0, -68, 8}},
    {GO_LEAF_MONSTER, {0, -98, 0}},
};

void MonsterDrawBarAndOverlays(GameObject* pMonster)
{
    pMonster->HealthBarDraw();
    for (const OverlayRow& row : kOverlays)
    {
        if (row.mType == pMonster->mObjectType)
        {
            GameObjectDrawStatusOverlays(pMonster, row.mOffsets.x, row.mOffsets.y, row.mOffsets.z);
            return;
        }
    }
    // Reached only when no row matches; by then the bar is drawn but the overlays are not.
    XASSERTFAIL("");
}

void MonsterDraw(GameObject* pMonster, int)
{
    GameObjectDrawFlanimBody(pMonster);
    MonsterDrawBarAndOverlays(pMonster);
}

// After a block the shield layers are drawn a second time, lightened, sliding back into place.
void ShieldSkeletonDraw(GameObject* pSkeleton, int)
{
    FlanimInstance* pFlanim = GameObjectGetFlanim(pSkeleton);
    // The flash needs a flanim, at least one block left and flash time still running; otherwise
    // the body is drawn plainly.
    if (pFlanim == nullptr || pSkeleton->mShieldBlocks < 1 || pSkeleton->mBlockFlashTime < 1)
        GameObjectDrawFlanimBody(pSkeleton);
    else
    {
        // A group of their own lets the shield layers be drawn separately below, with another
        // colour and position.
        FlanimSetLayerGroup(pFlanim, "shield", SHIELD_FLASH_GROUP);
        GameObjectDrawFlanimBody(pSkeleton);
        // The shift shrinks with the time left: 10 units at 10 steps, 4 at 4, and 0 as the flash
        // ends.
        float shift = XCurveEvalFloat(SHIELD_FLASH_STEPS, 0, pSkeleton->mBlockFlashTime, SHIELD_FLASH_SHIFT, 0.0f,
                                      XCURVE_LINEAR);
        SpriteColor flash = GameObjectGetBodyTint(pSkeleton);
        // Adds half of full brightness to each colour and nothing to alpha, so the shield lightens
        // without changing its outline.
        flash.mColorAdditive = ColorRgbaI{128, 128, 128, 0};
        GameObjectDrawFlanim(pSkeleton, SHIELD_FLASH_GROUP, flash, Vec2{shift, 0.0f});
        // Put back because the group stays set on the flanim, and later draws would find the
        // shield layers still apart.
        FlanimSetLayerGroup(pFlanim, "shield", 0);
    }
    MonsterDrawBarAndOverlays(pSkeleton);
}

static void sDrawAt(GameObject* pMonster, XAsset* pTexture, Vec2 origin)
{
    // The object's own draw offset is added, so a still image moves with it just as its other
    // drawing does.
    Vec2 at = GameObjectGetDrawOffset(pMonster) + origin;
    ObjDrawSprite(pMonster, pTexture, at.x, at.y);
}

// The smash shows the strong swing: the one image of the swing that a wind-up leads to.
void OgreDraw(GameObject* pOgre, int)
{
    // The strong swing is drawn 30 further left than the standing ogre, at x -192, and the weak
    // one 10 further, at -172. States not named here, such as a knock-back, show the standing
    // image.
    int state = pOgre->mState;
    if (state == GOSTATE_OGRE_WINDUP)
        sDrawAt(pOgre, gTex_ogre_2_hi_swing, OGRE_ORIGIN);
    else if (state == GOSTATE_OGRE_SMASH || (state == GOSTATE_OGRE_SWING && pOgre->mOgreWoundUp))
        sDrawAt(pOgre, gTex_ogre_2_swing, OGRE_ORIGIN - Vec2{OGRE_STRONG_SWING_LEFT, 0.0f});
    else if (state == GOSTATE_OGRE_SWING)
        sDrawAt(pOgre, gTex_ogre_2_weak_swing, OGRE_ORIGIN - Vec2{OGRE_WEAK_SWING_LEFT, 0.0f});
    else
        sDrawAt(pOgre, gTex_ogre_2, OGRE_ORIGIN);
    MonsterDrawBarAndOverlays(pOgre);
}

void SnakedeusaDraw(GameObject* pSnakedeusa, int)
{
    bool gazing = pSnakedeusa->mState == GOSTATE_GAZE;
    sDrawAt(pSnakedeusa, gazing ? gTex_monster_snakedeusa_snakedeusa_swing : gTex_monster_snakedeusa_snakedeusa_idle,
            SNAKEDEUSA_ORIGIN);
    // Drawn after the body so that the effect lies over it.
    if (gazing)
        sDrawAt(pSnakedeusa, gTex_monster_snakedeusa_gaze_effect, GAZE_ORIGIN);
    MonsterDrawBarAndOverlays(pSnakedeusa);
}

static XAsset* sBunnyImage(const GameObject* pBunny)
{
    if (pBunny->mState == GOSTATE_SELF_HEAL)
    {
        // The heal's timer runs down from 100, so the images change at 65 and 32, one step after
        // the bite sounds BunnyUpdate plays at 66 and 33.
        if (pBunny->mStateTimer > BUNNY_FIRST_BITE_ABOVE)
            return gTex_monster_bunny_bunny_eat_001;
        return pBunny->mStateTimer > BUNNY_LAST_BITE_FROM ? gTex_monster_bunny_bunny_eat_002
                                                          : gTex_monster_bunny_bunny_eat_003;
    }
    // The carrot shows as long as the heal is unused; BunnyUpdate clears mCanSelfHeal when the
    // heal completes, and the plain bunny follows.
    return pBunny->mCanSelfHeal ? gTex_monster_bunny_bunny_carrot : gTex_monster_bunny_bunny;
}

void BunnyDraw(GameObject* pBunny, int)
{
    sDrawAt(pBunny, sBunnyImage(pBunny), BUNNY_ORIGIN);
    MonsterDrawBarAndOverlays(pBunny);
}

void SummonSmokeDraw(GameObject* pSmoke, int)
{
    ObjDrawSprite(pSmoke, gTex_summon_smoke, SUMMON_SMOKE_ORIGIN.x, SUMMON_SMOKE_ORIGIN.y);
}

void LightningDraw(GameObject* pLightning, int)
{
    // Both images share one origin and scale, so the change from cloud to strike does not move the
    // effect.
    XAsset* pImage = pLightning->mLightningFlag ? gTex_lightning_strike : gTex_lightning_cloud;
    ObjDrawSpriteScaled(pLightning, pImage, LIGHTNING_ORIGIN.x, LIGHTNING_ORIGIN.y, LIGHTNING_SCALE, LIGHTNING_SCALE);
}
