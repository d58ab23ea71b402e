/*
 * Runs a monster whose hit is dealt as its action starts, and draws it as a swirl of leaf sprites
 * worked out afresh on each draw. LeafMonsterActionStart puts the monster in the attack state with
 * a timer, and LeafMonsterUpdate keeps it there until the timer reads 0; the particle and looping
 * sound go on the updates outside that state. No leaf is stored between draws: sPlaceLeaves
 * derives the pile from the object's id, age and height and sorts it by depth, then
 * LeafMonsterDraw paints it with the eyes slipped in near the end.
 */
#include "LeafMonster.h"

#include "Buffs.h"
#include "GameObject.h"
#include "MonsterDraw.h"
#include "MonsterTurns.h"
#include "Monsters.h"
#include "ObjectDraw.h"

#include "code/Board.h"
#include "code/GameAssets.h"
#include "math/Scalar.h"
#include "render/Attachment.h"
#include "render/Sprite.h"
#include "render/Texture.h"
#include "sound/Sound.h"

#include <algorithm>
#include <cmath>

constexpr int LEAF_BASE_DAMAGE = 24;
constexpr int LEAF_ATTACK_TIME_MIN = 100;
constexpr int LEAF_ATTACK_TIME_MAX = 160;
constexpr Vec2 LEAF_ATTACK_OFFSET = {0.0f, -80.0f};
constexpr int LEAF_EYES_AFTER = 95;        // the eyes go in after this many leaves
constexpr float LEAF_MIN_SCALE_SUM = 1.5f;

// Between 0.0418 and 0.9931; the pile's pattern depends on every value.
static constexpr float kLeafRandomTable[LEAF_TABLE_SIZE] = {
    0.8544547f, 0.6763117f, 0.8374193f, 0.9746706f, 0.5756299f, 0.9341919f,
    0.7028205f, 0.1694851f, 0.3882674f, 0.1511609f, 0.7292930f, 0.3709820f,
    0.4512208f, 0.1335668f, 0.9596173f, 0.6349213f, 0.8790629f, 0.5381199f,
    0.4904696f, 0.7209422f, 0.6340516f, 0.1686928f, 0.3306830f, 0.4570549f,
    0.4378841f, 0.8387640f, 0.5245148f, 0.5954253f, 0.8163041f, 0.3124268f,
    0.7383990f, 0.7422612f, 0.9858182f, 0.9000392f, 0.9287757f, 0.0696983f,
    0.4545850f, 0.2869990f, 0.7085280f, 0.8175910f, 0.8825678f, 0.2972216f,
    0.3878900f, 0.9321416f, 0.4107546f, 0.0418000f, 0.8699561f, 0.5929045f,
    0.8227958f, 0.5002652f, 0.1855589f, 0.9815382f, 0.5055352f, 0.2162294f,
    0.2702479f, 0.7334594f, 0.3489438f, 0.4986119f, 0.2956971f, 0.1716354f,
    0.0766054f, 0.5744573f, 0.5851672f, 0.8092939f, 0.6527931f, 0.8437110f,
    0.1045406f, 0.7304508f, 0.0670317f, 0.2794853f, 0.4329045f, 0.5575976f,
    0.9327301f, 0.7873453f, 0.1031669f, 0.2508685f, 0.6803966f, 0.6825073f,
    0.3919455f, 0.7868138f, 0.1938954f, 0.9523250f, 0.4218005f, 0.9115185f,
    0.7430482f, 0.7514673f, 0.5771946f, 0.1847702f, 0.4951611f, 0.9442596f,
    0.5318282f, 0.4664027f, 0.7896659f, 0.2617216f, 0.2358335f, 0.2120837f,
    0.4874622f, 0.3479254f, 0.2891221f, 0.9931000f,
};

static constexpr ColorRgbaI kLeafColors[] = {
    {172, 135, 66, 255}, {172, 105, 66, 255}, {186, 147, 52, 255}, {158, 172, 66, 255}};

float LeafRandom(int index)
{
    // The unsigned cast keeps a negative index inside the table, where a signed remainder could be
    // negative. Index 203 reads entry 3.
    return kLeafRandomTable[(unsigned)index % LEAF_TABLE_SIZE];
}

// ---- Life ----

void LeafMonsterInit(GameObject* pLeaf)
{
    MonsterInitHealth(pLeaf);
    pLeaf->mBaseDamage = LEAF_BASE_DAMAGE;
    pLeaf->mAttackTimeMin = LEAF_ATTACK_TIME_MIN;
    pLeaf->mAttackTimeMax = LEAF_ATTACK_TIME_MAX;
    pLeaf->SetHealth(pLeaf->mHealthTotal);
    pLeaf->mState = GOSTATE_READY;
}

bool LeafMonsterActionStart(GameObject* pLeaf)
{
    // The search comes before anything is changed, so a false return leaves no particle, sound or
    // state behind.
    GameObject* pTarget = MonsterFindTarget(pLeaf);
    if (pTarget == nullptr)
        return false;
    pLeaf->AttachParticle(0, gPrt_particle_leaf_attack, LEAF_ATTACK_OFFSET);
    // A loop already playing is kept, because a second one would overwrite the id needed to stop
    // the first.
    if (pLeaf->mChannelingSound == DATAID_NULL)
        pLeaf->mChannelingSound = SoundPlayLooping(gSnd_sound_new_fireball_loop);
    pLeaf->mTargetId = GameObjectGetId(pTarget);
    pLeaf->mState = GOSTATE_LEAF_ATTACK;
    pLeaf->mStateTimer = LEAF_ATTACK_STEPS;
    pLeaf->MonsterHit(pTarget, 0, pLeaf->mBaseDamage);
    return true;
}

void LeafMonsterUpdate(GameObject* pLeaf)
{
    // Forced before the test below, so an attack cut off by the end of combat is cleaned up in
    // this same update.
    if (gBoard->mState != BOARD_STATE_COMBAT)
        pLeaf->mState = GOSTATE_READY;
    if (pLeaf->mState != GOSTATE_LEAF_ATTACK)
    {
        // Runs on each update outside the attack, not just the first, so the effects go whichever
        // way the attack ended.
        AttachmentDestroyByParticleAsset(&pLeaf->mAttachments[0], gPrt_particle_leaf_attack);
        pLeaf->StopChannelingSound();
        MonsterDefaultUpdate(pLeaf);
    }
    else if (pLeaf->mStateTimer == 0)
        MonsterIdleOrReady(pLeaf);
}

// ---- The pile ----

struct Leaf
{
    // The number from before the sort. Scale and angle are looked up by it, so a leaf keeps its
    // looks when its place in the order changes.
    int mNumber;
    Vec2 mOffset;
    float mDepth;
    ColorRgbaI mColor;
};

static uint8_t sClampByte(float value)
{
    // Clamped before the cast, since converting a float outside the byte's range is undefined.
    return (uint8_t)Clamp(value, 0.0f, 255.0f);
}

// Brighter inside the swirl and at its rim; greyer or more coloured with the height.
static ColorRgbaI sLeafColor(float b, float c, float u, float heightFactor)
{
    // The largest table value, 0.9931, gives 3.97 and so index 3. A value of 1.0 would read past
    // the four colours.
    ColorRgbaI base = kLeafColors[(int)(c * 4.0f)];
    // The two factors and the 1.3 give a light between about 0.33 and 1.57. u is the root of a
    // table value, at least about 0.2, so the division by it is sound.
    float light = Lerp(0.5f, 1.1f, Clamp01(InverseLerp(0.0f, u, b))) *
                  Lerp(0.5f, 1.1f, Clamp01(InverseLerp(0.0f, 0.5f, std::fabs(u - 0.5f)))) * 1.3f;
    float rgb[3] = {base.r * light, base.g * light, base.b * light};
    for (float& channel : rgb)
        channel = Clamp(channel, 0.0f, 255.0f);
    // A positive heightFactor mixes the channel towards grey and a negative one pushes it away.
    // With -0.2, a channel of 200 against a grey of 150 becomes 210, so the result can leave the
    // byte range and is clamped again.
    float grey = (rgb[0] + rgb[1] + rgb[2]) * 0.333f / 255.0f;
    for (float& channel : rgb)
        channel = grey * 255.0f * heightFactor + (1.0f - heightFactor) * channel;
    return ColorRgbaI{sClampByte(rgb[0]), sClampByte(rgb[1]), sClampByte(rgb[2]), base.a};
}

static void sPlaceLeaves(const GameObject* pLeaf, Leaf* pLeaves)
{
    // The low 16 bits of the id pick where in the table this monster reads, which gives it a
    // pattern of its own that holds from draw to draw.
    int s = (int)(GameObjectGetId(pLeaf) & 0xFFFF);
    float age = (float)pLeaf->mObjectAge;
    float r0 = LeafRandom(s);
    float a0 = r0 * 20.0f + 130.0f;
    float b0 = r0 * 20.0f + 55.0f;
    float w = 6.0f * PI + 4.0f * PI * r0;
    float period = r0 * 20.0f + 100.0f;
    // Falls from 0.3 at y 0 to -0.2 at y 220, passing 0 at y 132.
    float heightFactor = Lerp(0.3f, -0.2f, InverseLerp(0.0f, 220.0f, pLeaf->mPosition.y));
    for (int i = 0; i < LEAF_COUNT; i++)
    {
        float a = LeafRandom(i + s + 3);
        float b = LeafRandom(i + s + 2);
        float c = LeafRandom(i + s + 4);
        // Leaves are staggered by a hundredth of the period. With a period of 110 at age 0, leaf
        // 50 is at 55 / 110 = 0.5 before r0 is added.
        float t = std::fmod(age + (float)i * period / 100.0f, period) / period + r0;
        if (t < 1.0f)
            t -= 1.0f;
        // u sets both the radius and the height, so the pile widens upwards. An entry of 0.25
        // gives u 0.5, and with a0 at 140 a height of 0.5 * 140 - 40 = 30.
        float u = std::sqrt(a);
        float k = Lerp(1.0f, 0.5f, u);
        float spread = b > 0.2f ? b : 0.2f;
        float x = std::sin(w * t * k + b) * b0 * u * spread + 40.0f;
        float y = std::cos(w * t * k + a) * b0 * u * spread;
        float z = u * a0 - 40.0f;
        // The circle is flattened to 0.3 of its depth on screen. A leaf with a larger y is drawn
        // higher and counts as farther away, hence the negated depth.
        pLeaves[i] = Leaf{i, Vec2{x, -z - 0.3f * y}, -y, sLeafColor(b, c, u, heightFactor)};
    }
    std::stable_sort(pLeaves, pLeaves + LEAF_COUNT, [](const Leaf& l, const Leaf& r) { return l.mDepth < r.mDepth; });
}

static void sDrawLeaf(const GameObject* pLeaf, const Leaf& leaf, const Mat3& frame, SpriteColor tint)
{
    int s = (int)(GameObjectGetId(pLeaf) & 0xFFFF);
    float sx = LeafRandom(leaf.mNumber + s + 1);
    float sy = LeafRandom(leaf.mNumber + s + 2);
    // Half the shortfall goes to each side, which keeps their difference: 0.4 and 0.5 become 0.7
    // and 0.8.
    if (sx + sy < LEAF_MIN_SCALE_SUM)
    {
        float grow = (LEAF_MIN_SCALE_SUM - (sx + sy)) * 0.5f;
        sx += grow;
        sy += grow;
    }
    Vec2 size = TextureGetSize(gTex_monster_leaf_monster_leaf_neutral);
    SpriteColor color = tint;
    color.mColorNormal = ColorRgbaI{(uint8_t)(leaf.mColor.r * tint.mColorNormal.r / 255),
                                    (uint8_t)(leaf.mColor.g * tint.mColorNormal.g / 255),
                                    (uint8_t)(leaf.mColor.b * tint.mColorNormal.b / 255),
                                    (uint8_t)(leaf.mColor.a * tint.mColorNormal.a / 255)};
    // The angle depends on the id and the leaf's number but not on the age, so a leaf keeps its
    // tilt while it circles.
    SpriteDrawParentedRotated(gTex_monster_leaf_monster_leaf_neutral, frame, leaf.mOffset.x - size.x,
                              leaf.mOffset.y - size.y, LeafRandom(leaf.mNumber + s + 1) * TWO_PI, sx, sy, color);
}

static void sDrawEyes(GameObject* pLeaf)
{
    int s = (int)(GameObjectGetId(pLeaf) & 0xFFFF);
    float d = (float)pLeaf->mObjectAge / 400.0f + (float)s;
    // The eyes drift up to 5 units each way around (-50, -136). x repeats every 160 steps of age
    // and y about every 267, so the path is a slow loop and not a line.
    ObjDrawSprite(pLeaf, gTex_monster_leaf_monster_leaf_eyes_2, std::cos(d * 5.0f * PI + LeafRandom(1)) * 5.0f - 50.0f,
                  std::sin(d * 3.0f * PI + LeafRandom(0)) * 5.0f - 136.0f);
}

// Drawn back to front, by depth then by leaf number, the eyes among the front leaves.
void LeafMonsterDraw(GameObject* pLeaf, int)
{
    Leaf leaves[LEAF_COUNT];
    sPlaceLeaves(pLeaf, leaves);
    Mat3 frame;
    pLeaf->GetObjectToScreenMatrix(&frame);
    SpriteColor tint = GameObjectGetBodyTint(pLeaf);
    for (int i = 0; i < LEAF_COUNT; i++)
    {
        sDrawLeaf(pLeaf, leaves[i], frame, tint);
        // i is the place in the sorted order, so 96 leaves lie behind the eyes and the last four
        // can cover them.
        if (i == LEAF_EYES_AFTER)
            sDrawEyes(pLeaf);
    }
    MonsterDrawBarAndOverlays(pLeaf);
}
