// The combat rules on a real Board: every hit through GameObject::TakeDamage, with its affixes,
// buffs, flags, blocks, armour and health, and what it shows and plays.
#include "code/Board.h"
#include "code/GameAssets.h"
#include "code/Gorb.h"
#include "code/objects/Buffs.h"
#include "code/objects/EffectObjects.h"
#include "code/objects/GameObject.h"
#include "code/objects/ObjectCombat.h"
#include "code/objects/ObjectDraw.h"
#include "code/screens/Player.h"
#include "render/Attachment.h"
#include "render/Flanim.h"
#include "render/Particle.h"

#include "support/AssertCapture.h"
#include "support/FlanimFixture.h"
#include "support/DoubleRecorder.h"
#include "support/ObjectKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{

// These are compared with the sorted list from SoundsPlayed, so expected lists must follow the
// order of the paths: player_got_hit before player_ouch, shield_metal_hit_big before
// shield_metal_hit_small.
const std::string OUCH = "res/sound_new/player_ouch.sound";
const std::string GOT_HIT = "res/sound_new/player_got_hit.sound";
const std::string SLASH_HIT = "res/sound_new/enemy_got_hit_slash.sound";
const std::string SHIELD_SMALL = "res/sound_new/shield_metal_hit_small.sound";
const std::string SHIELD_SLASH = "res/sound_new/shield_metal_hit_slash.sound";
const std::string SHIELD_BIG = "res/sound_new/shield_metal_hit_big.sound";
const std::string FREEZE = "res/sound_new/freeze.sound";
const std::string ON_FIRE = "res/sound_new/on_fire.sound";
const std::string LIGHTNING = "res/sound_new/enemy_lightning_strike.sound";
const std::string FLIPPY = "res/sound_new/gorb_flippy.sound";

class ObjectCombatTest : public ObjectKit
{
protected:
    // A heart is worth 24 health, so the default three hearts give the 72 that most expectations
    // start from, and a hit of 24 takes exactly one heart. Knight and orc stand on neighbouring
    // cells.
    GameObject* Knight(int hearts = 3) { return MakeKnight(GO_KNIGHT_SWORD, Cell(0, 1), hearts); }
    GameObject* Orc(int hearts = 3) { return MakeMonster(GO_ORC, Cell(1, 1), hearts); }
    int CandiesLaunched() { return ItemsOfType(GORB_CANDY); }
    int ItemsOfType(int itemType)
    {
        // Every dropped item is a GO_GORB object, so the kinds are told apart only by the item's
        // gorb type.
        int count = 0;
        for (GameObject* pItem : ObjectsOfType(GO_GORB))
            count += pItem->mItem.mGorbType == itemType ? 1 : 0;
        return count;
    }
};

// One hit: who takes it from whom, with what; and what the target and the Board show after it.
struct HitCase
{
    const char* mName;
    bool mKnightTarget;                     // else an orc; the attacker is the other side
    // When false, TakeDamage gets a null attacker, as the burn and poison ticks do; the other
    // object still stands on the Board.
    bool mAttacker;
    int mBaseDamage;
    int mFlags;
    // Runs once both objects exist and before the sounds are forgotten, so a sound made by the
    // preparation itself is not counted as the hit's.
    std::function<void(ObjectKit*, GameObject* pTarget, GameObject* pAttacker)> mSetUp;
    int mHealthAfter;                       // of 72
    std::vector<std::string> mPopups;
    std::vector<std::string> mSounds;       // sorted
    int mCandies;
};

// Adds nothing to the fixture; it gives the table test a suite name of its own.
class HitTable : public ObjectCombatTest
{
};

TEST_F(HitTable, EachHitDealsShowsAndPlaysWhatItsRulesSay)
{
    auto none = [](ObjectKit*, GameObject*, GameObject*) {};
    // The inner lambda runs long after this call has returned, so it must capture the affix by
    // value.
    auto targetAffix = [](int affix) {
        return [affix](ObjectKit* pKit, GameObject* pTarget, GameObject*) { pKit->GiveAffix(pTarget, affix); };
    };
    auto attackerAffix = [](int affix) {
        return [affix](ObjectKit* pKit, GameObject*, GameObject* pAttacker) { pKit->GiveAffix(pAttacker, affix); };
    };
    // Health is 72 less what got through. Burninator raises 24 to 36 and leaves 36; weakness
    // lowers 36 to 24; vulnerability doubles 24 to 48; Reinforced lowers 36 to 24 but leaves a hit
    // of 12 whole. A knight struck by an orc says "Ouch!", even for 0 damage, while an orc shows
    // no popup but launches one candy when a knight's hit lands. Hits that are blocked, absorbed
    // or ignored launch none.
    const HitCase cases[] = {
        {"knight hits an orc", false, true, 24, 0, none, 48, {}, {GOT_HIT}, 1},
        {"knight slashes an orc", false, true, 24, DAMAGE_SLASH, none, 48, {}, {SLASH_HIT}, 1},
        {"orc hits a knight", true, true, 24, 0, none, 48, {"Ouch!"}, {GOT_HIT, OUCH}, 0},
        {"burn tick", false, false, 24, 0x83, none, 48, {"Burned!"}, {OUCH}, 0},
        {"poison tick on a knight", true, false, 24, 0x88, none, 48, {"Poisoned!"}, {OUCH}, 0},
        {"Burninator's fire", false, true, 24, DAMAGE_FIRE, attackerAffix(AFFIX_BURNINATOR), 36, {}, {GOT_HIT}, 1},
        {"fire on a Fireproof knight", true, true, 24, DAMAGE_FIRE, targetAffix(AFFIX_FIREPROOF), 72, {"Immune!"},
         {}, 0},
        {"burn tick on a Fireproof knight", true, false, 24, 0x83, targetAffix(AFFIX_FIREPROOF), 72, {"Immune!"},
         {}, 0},
        {"Reinforced knight", true, true, 36, 0, targetAffix(AFFIX_REINFORCED), 48, {"Ouch!"}, {GOT_HIT, OUCH}, 0},
        {"Reinforced keeps 12", true, true, 12, 0, targetAffix(AFFIX_REINFORCED), 60, {"Ouch!"}, {GOT_HIT, OUCH}, 0},
        {"weakened attacker", false, true, 36,
         0, [](ObjectKit*, GameObject*, GameObject* pAttacker) { BuffApply(pAttacker, BUFF_WEAKEN, 2); }, 48, {},
         {GOT_HIT}, 1},
        {"vulnerable target", false, true, 24,
         0, [](ObjectKit*, GameObject* pTarget, GameObject*) { BuffApply(pTarget, BUFF_VULNERABLE, 2); }, 24, {},
         {GOT_HIT}, 1},
        {"vulnerable after Reinforced", true, true, 24, 0,
         [](ObjectKit* pKit, GameObject* pTarget, GameObject*) {
             pKit->GiveAffix(pTarget, AFFIX_REINFORCED);
             // The order shows in the result: Reinforced first cuts 24 to 12, then vulnerability
             // doubles it to 24, which leaves 48. Doubling first would give 48 - 12 = 36 and leave
             // only 36.
             BuffApply(pTarget, BUFF_VULNERABLE, 2);
         },
         48, {"Ouch!"}, {GOT_HIT, OUCH}, 0},
        {"shield cover blocks", true, true, 24,
         0, [](ObjectKit*, GameObject* pTarget, GameObject*) { pTarget->mShieldCovers = 1; }, 72, {"Blocked!"},
         {SHIELD_BIG, SHIELD_SMALL}, 0},
        {"unblockable passes a cover", true, true, 24, DAMAGE_UNBLOCKABLE,
         [](ObjectKit*, GameObject* pTarget, GameObject*) { pTarget->mShieldCovers = 1; }, 48, {"Ouch!"},
         {GOT_HIT, OUCH}, 0},
        {"monster shield blocks", false, true, 24,
         0, [](ObjectKit*, GameObject* pTarget, GameObject*) { pTarget->mShieldBlocks = 2; }, 72, {},
         {SHIELD_SMALL}, 0},
        {"hiding turtle blocks a slash", false, true, 24, DAMAGE_SLASH,
         [](ObjectKit*, GameObject* pTarget, GameObject*) { pTarget->mState = GOSTATE_TURTLE_HIDING; }, 72, {},
         {SHIELD_SLASH}, 0},
        {"hiding turtle blocks a blow", false, true, 24, 0,
         [](ObjectKit*, GameObject* pTarget, GameObject*) { pTarget->mState = GOSTATE_TURTLE_HIDING; }, 72, {},
         {SHIELD_SMALL}, 0},
        {"armour takes the whole hit", false, true, 48, 0,
         [](ObjectKit*, GameObject* pTarget, GameObject*) { pTarget->mArmor = pTarget->mArmorTotal = 1; }, 72, {},
         {}, 0},
        {"a hit of no base damage", true, true, 0, 0, none, 72, {"Ouch!"}, {GOT_HIT, OUCH}, 0},
        {"never below 0", false, true, 100, 0, none, 0, {}, {FLIPPY, GOT_HIT}, 1},
        {"running away", true, true, 24, 0, [](ObjectKit*, GameObject* pTarget, GameObject*) { pTarget->mIsRunningAway = 1; },
         72, {}, {}, 0},
        {"backstabbing", true, true, 24, 0, [](ObjectKit*, GameObject* pTarget, GameObject*) { pTarget->mBackstabbing = 1; },
         72, {}, {}, 0},
        {"swallowed", true, true, 24, 0,
         [](ObjectKit*, GameObject* pTarget, GameObject*) { BuffApply(pTarget, BUFF_SWALLOWED, -1); }, 72, {}, {}, 0},
        {"morphing", false, true, 24, 0, [](ObjectKit*, GameObject* pTarget, GameObject*) { pTarget->mState = GOSTATE_OOZE_MORPH; },
         72, {}, {}, 0},
        {"the party is beaten", false, true, 24, 0, [](ObjectKit*, GameObject*, GameObject*) { gBoard->mState = BOARD_STATE_DEFEAT; },
         72, {}, {}, 0},
    };
    for (const HitCase& c : cases)
    {
        SCOPED_TRACE(c.mName);
        GameObject* pKnight = Knight();
        GameObject* pOrc = Orc();
        // Both objects are made for every row, and the one that is not the target serves as
        // attacker, so a row needs only one flag to choose the sides.
        GameObject* pTarget = c.mKnightTarget ? pKnight : pOrc;
        GameObject* pAttacker = c.mKnightTarget ? pOrc : pKnight;
        c.mSetUp(this, pTarget, pAttacker);
        ForgetSounds();
        // Each row takes a new damage id, so an id remembered from an absorbed hit cannot swallow
        // a later one.
        pTarget->TakeDamage(c.mAttacker ? pAttacker : nullptr, 5.0f, c.mBaseDamage, c.mFlags, NextDamageId());
        EXPECT_EQ(pTarget->mHealth, c.mHealthAfter);
        EXPECT_EQ(Popups(), c.mPopups);
        EXPECT_EQ(SoundsPlayed(), c.mSounds);
        EXPECT_EQ(CandiesLaunched(), c.mCandies);
        // Popups and candies are counted over the whole Board, so leftovers would be added to the
        // next row. The state is put back because a set-up may leave the Board in defeat, where
        // hits do nothing.
        gBoard->ClearAllObjects();
        gBoard->mState = BOARD_STATE_COMBAT;
    }
}

TEST_F(ObjectCombatTest, TheAttackPowerScalesNothing)
{
    GameObject* pWeak = Orc();
    GameObject* pStrong = MakeMonster(GO_ORC, Cell(2, 1), 3);
    GameObject* pKnight = Knight();
    // Powers of 0.01 and 900 with the same base damage of 24 must leave equal health. The power is
    // still checked: zero fails the assertion below.
    pWeak->TakeDamage(pKnight, 0.01f, 24, 0, NextDamageId());
    pStrong->TakeDamage(pKnight, 900.0f, 24, 0, NextDamageId());
    EXPECT_EQ(pWeak->mHealth, pStrong->mHealth);
    EXPECT_XASSERT(pWeak->TakeDamage(pKnight, 0.0f, 24, 0, NextDamageId()), "aAttackPower > 0");
}

TEST_F(ObjectCombatTest, AnAbsorbedHitsIdHurtsTheObjectNoMore)
{
    GameObject* pOrc = MakeMonster(GO_ORC_ARMOR, Cell(1, 1), 3);
    // One point of armour absorbs one whole hit, whatever its size, and the id of that hit is then
    // remembered on the orc.
    pOrc->mArmor = pOrc->mArmorTotal = 1;
    int id = NextDamageId();
    pOrc->TakeDamage(nullptr, 1.0f, 24, 0, id);
    EXPECT_EQ(pOrc->mArmor, 0);
    EXPECT_EQ(pOrc->mNumHitPreventions, 1);
    EXPECT_EQ(pOrc->mHitPreventions[0], id);
    // Clears the sounds of the absorbed hit, so the check after the second hit sees only what that
    // one plays, which must be nothing.
    ForgetSounds();
    pOrc->TakeDamage(nullptr, 1.0f, 24, 0, id);   // the same attack's second hit
    EXPECT_EQ(pOrc->mHealth, 72);
    EXPECT_TRUE(SoundsPlayed().empty());
    EXPECT_TRUE(Popups().empty());
    // The armour is gone and this id is new, so the hit goes through: 72 - 24 = 48.
    pOrc->TakeDamage(nullptr, 1.0f, 24, 0, NextDamageId());
    EXPECT_EQ(pOrc->mHealth, 48);
}

TEST_F(ObjectCombatTest, WithoutArmourEveryHitOfOneAttackHurts)
{
    GameObject* pOrc = Orc();
    // Both hits share one id on purpose. An id is remembered only when a hit is absorbed, so here
    // each takes 24 and 72 falls to 24.
    int id = NextDamageId();
    pOrc->TakeDamage(nullptr, 1.0f, 24, 0, id);
    pOrc->TakeDamage(nullptr, 1.0f, 24, 0, id);
    EXPECT_EQ(pOrc->mHealth, 24);
    EXPECT_EQ(pOrc->mNumHitPreventions, 0);
}

TEST_F(ObjectCombatTest, AFifthRememberedIdIsAPreconditionFailure)
{
    GameObject* pOrc = Orc();
    // Fills every slot with a different id, from 100 upwards; each call gives back the id it
    // stored. One more has no slot and must assert.
    for (int i = 0; i < MAX_HIT_PREVENTIONS; i++)
        EXPECT_EQ(HitPreventionAlloc(pOrc, 100 + i), 100 + i);
    EXPECT_XASSERT(HitPreventionAlloc(pOrc, 200), "obj.mNumHitPreventions < 4");
}

TEST_F(ObjectCombatTest, DamageIdsComeFromTheBoardsCounter)
{
    // The counter is read first and raised afterwards: starting at 41, the calls return 41 and 42
    // and leave 43 for the next.
    gBoard->mNextDamageId = 41;
    EXPECT_EQ(NextDamageId(), 41);
    EXPECT_EQ(NextDamageId(), 42);
    EXPECT_EQ(gBoard->mNextDamageId, 43);
}

TEST_F(ObjectCombatTest, AKnightAtZeroKeepsOneHealthWhileItMayNotFall)
{
    // Either rule is enough alone, so each is switched on by itself and both are reset after its
    // round.
    const std::function<void()> mayNotFall[] = {
        [] { gBoard->mRunType = 10; },
        [] { gBoard->mKnightsCannotDie = true; },
    };
    for (const auto& rule : mayNotFall)
    {
        GameObject* pKnight = Knight(1);
        rule();
        // 48 against 24 health would go well past zero, yet the knight stops at 1 and is not
        // marked for removal.
        pKnight->TakeDamage(nullptr, 1.0f, 48, 0, NextDamageId());
        EXPECT_EQ(pKnight->mHealth, 1);
        EXPECT_FALSE(pKnight->mRemove);
        gBoard->mRunType = 0;
        gBoard->mKnightsCannotDie = false;
    }
    // Otherwise it is defeated (its own Part) and does not die as monsters do.
    GameObject* pKnight = Knight(1);
    // With both rules off, the same knight's 24 health goes to exactly 0. The count of
    // MissionOnObjectKilled calls shows that the monsters' way of dying was not taken.
    pKnight->TakeDamage(nullptr, 1.0f, 24, 0, NextDamageId());
    EXPECT_EQ(pKnight->mHealth, 0);
    EXPECT_FALSE(pKnight->mRemove);
    EXPECT_EQ(DoubleCount("MissionOnObjectKilled"), 0);
}

TEST_F(ObjectCombatTest, AMonsterAtZeroDies)
{
    GameObject* pOrc = Orc(1);
    // A hit equal to the orc's whole health of 24 is enough: it is marked for removal and the
    // mission hears of one kill.
    pOrc->TakeDamage(Knight(), 6.0f, 24, 0, NextDamageId());
    EXPECT_TRUE(pOrc->mRemove);
    EXPECT_EQ(DoubleCount("MissionOnObjectKilled"), 1);
}

// The mark sits on the attacker, not on the target, and stops a second berry while it is set.
// Candies do not depend on it, so two hits give two candies but one berry.
TEST_F(ObjectCombatTest, OnlyAnAttackersFirstHitInARoomMarksItAndDropsItsBerry)
{
    GameObject* pKnight = Knight();
    GiveAffix(pKnight, AFFIX_BERRYLAND);
    GameObject* pOrc = Orc();
    pOrc->TakeDamage(pKnight, 6.0f, 24, 0, NextDamageId());
    EXPECT_TRUE(pKnight->mAttackedThisRoom);
    EXPECT_EQ(ItemsOfType(GORB_MANA_BERRIES), 1);
    pOrc->TakeDamage(pKnight, 6.0f, 24, 0, NextDamageId());
    EXPECT_EQ(ItemsOfType(GORB_MANA_BERRIES), 1);
    EXPECT_EQ(CandiesLaunched(), 2);
}

TEST_F(ObjectCombatTest, LifestealHealsTheAttacker)
{
    GameObject* pKnight = Knight();
    pKnight->mHealth = 50;
    GiveAffix(pKnight, AFFIX_LIFESTEAL);
    GameObject* pOrc = Orc();
    // Half of the 24 dealt comes back to the knight: 50 + 12 = 62.
    pOrc->TakeDamage(pKnight, 6.0f, 24, 0, NextDamageId());
    EXPECT_EQ(pKnight->mHealth, 62);
    std::vector<ParticleSystem*> steals = ParticlesOf(gPrt_particle_life_steal);
    ASSERT_EQ(steals.size(), 1u);
    // The particle belongs to the Board and is sorted one place after the orc; its matrix carries
    // the orc's x and z, so it appears where the health was taken, not at the knight.
    EXPECT_EQ(steals[0]->mSortKey, pOrc->GetSortKey() + 1);
    EXPECT_EQ(steals[0]->mOwnerMode, PARTICLE_OWNER_BOARD);
    EXPECT_EQ(steals[0]->mMatrix.m14, pOrc->mPosition.x);
    EXPECT_EQ(steals[0]->mMatrix.m34, pOrc->mPosition.z);
    // 62 + 12 would be 74, so the healing stops at the full 72.
    Orc()->TakeDamage(pKnight, 6.0f, 24, 0, NextDamageId());
    EXPECT_EQ(pKnight->mHealth, 72);   // never above its full health
    // A special steals only with the special's own affix.
    pKnight->mHealth = 50;
    // The knight carries plain Lifesteal alone at this point, and the special is expected to heal
    // 12 again, from 50 to 62.
    Orc()->TakeDamage(pKnight, 6.0f, 24, DAMAGE_SPECIAL, NextDamageId());
    EXPECT_EQ(pKnight->mHealth, 62);
    GiveAffix(pKnight, AFFIX_SPECIAL_LIFESTEAL);
    Orc()->TakeDamage(pKnight, 6.0f, 24, DAMAGE_SPECIAL, NextDamageId());
    EXPECT_EQ(pKnight->mHealth, 72);
}

// Both knights have Thorns, so a reflected hit that could itself be reflected would bounce between
// them. Each ends at 48, having lost 24 exactly once.
TEST_F(ObjectCombatTest, ThornsHitBackOnceAndAReflectedHitIsNotReflectedAgain)
{
    GameObject* pKnight = Knight();
    GameObject* pOther = MakeKnight(GO_KNIGHT_HAMMER, Cell(-1, 1), 3);
    GiveAffix(pKnight, AFFIX_THORNS);
    GiveAffix(pOther, AFFIX_THORNS);
    pKnight->TakeDamage(pOther, 6.0f, 24, 0, NextDamageId());
    EXPECT_EQ(pKnight->mHealth, 48);
    EXPECT_EQ(pOther->mHealth, 48);   // one reflected hit of 24, not reflected back
    GameObject* pOrc = Orc();
    // An attacker without Thorns gets the full 24 back too. The knight is now at 72 - 24 - 24 =
    // 24, the value the direct calls below must leave alone.
    pKnight->TakeDamage(pOrc, 5.0f, 24, 0, NextDamageId());
    EXPECT_EQ(pOrc->mHealth, 48);
    // Nothing reflects onto a projectile or back onto oneself.
    GameObject* pArrow = gBoard->CreateObjectOfType(GO_PROJECTILE);
    // ReflectDamage is called directly, because the knight must not lose health to a hit here;
    // only the refusal to reflect is under test.
    pKnight->ReflectDamage(pArrow, 6.0f, 24, 0);
    pKnight->ReflectDamage(pKnight, 6.0f, 24, 0);
    EXPECT_EQ(pKnight->mHealth, 24);
}

TEST_F(ObjectCombatTest, BlockingWithThornsReflects)
{
    GameObject* pKnight = Knight();
    // The cover stops the knight's own loss, so he stays at 72, but the orc still takes the 24 he
    // aimed at him. This comes from the affix for blocking, with no plain Thorns on the knight.
    pKnight->mShieldCovers = 1;
    GiveAffix(pKnight, AFFIX_BLOCK_THORNS);
    GameObject* pOrc = Orc();
    pKnight->TakeDamage(pOrc, 5.0f, 24, 0, NextDamageId());
    EXPECT_EQ(pKnight->mHealth, 72);
    EXPECT_EQ(pKnight->mBlockFlashTime, 10);
    EXPECT_EQ(pOrc->mHealth, 48);
}

TEST_F(ObjectCombatTest, OrdinaryHitsShakeAndSpecialsFlash)
{
    GameObject* pKnight = Knight();
    GameObject* pOrc = Orc();
    pOrc->TakeDamage(pKnight, 6.0f, 24, 0, NextDamageId());
    pKnight->TakeDamage(pOrc, 5.0f, 24, 0, NextDamageId());
    EXPECT_EQ(pOrc->mHitShakeTime, HIT_SHAKE_MONSTER);
    EXPECT_EQ(pKnight->mHitShakeTime, HIT_SHAKE_KNIGHT);
    GameObject* pSwinging = MakeMonster(GO_ORC, Cell(2, 1), 3);
    // Set before the hit: a monster in the middle of its basic attack takes the damage but does
    // not shake.
    pSwinging->mState = GOSTATE_MONSTER_BASIC_ATTACK;
    pSwinging->TakeDamage(pKnight, 6.0f, 24, 0, NextDamageId());
    EXPECT_EQ(pSwinging->mHitShakeTime, 0);
    GameObject* pFlashed = MakeMonster(GO_ORC, Cell(3, 1), 3);
    // A special sets the flash time in place of the shake time, so the two never run together for
    // this hit.
    pFlashed->TakeDamage(pKnight, 6.0f, 24, DAMAGE_SPECIAL, NextDamageId());
    EXPECT_EQ(pFlashed->mFlashTime, FLASH_STEPS);
    EXPECT_EQ(pFlashed->mHitShakeTime, 0);
}

// The flash's local matrix on the target's slot 0, and its flanim; none: a null flanim.
static FlanimInstance* sHitFlash(GameObject* pTarget, Mat4* pLocal)
{
    AttachIter iter;
    AttachIterInit(&iter, &pTarget->mAttachments[0]);
    while (Attachment* pAttachment = AttachIterNext(&iter))
    {
        // An id may no longer lead to a flanim, so the result is tested for null before its asset
        // is read.
        FlanimInstance* pFlanim = FlanimTryToGet(pAttachment->mFlanimId);
        if (pAttachment->mKind == ATTACHMENT_KIND_FLANIM && pFlanim != nullptr && pFlanim->mAsset == gFla_effects_flash_hits)
        {
            *pLocal = pAttachment->mLocalMatrix;
            return pFlanim;
        }
    }
    return nullptr;
}

// A fifth of the way to the attacker, raised by 0.7 of the attacker's height, facing it.
TEST_F(ObjectCombatTest, TheHitFlashPlaysOnceBetweenTargetAndAttackerFacingTheAttacker)
{
    FlanimFixture flash(gFla_effects_flash_hits, {{"hit1", 0, 5, 30.0f}}, 6);
    GameObject* pKnight = Knight();
    GameObject* pOrc = Orc();
    // The two heights differ, 150 and 100, so the raise shows whose height was used: 0.7 * 150 =
    // 105 when the orc is hit, 0.7 * 100 = 70 when the knight is hit.
    pKnight->mPickRect = RectF{-40.0f, -150.0f, 40.0f, 0.0f};
    pOrc->mPickRect = RectF{-50.0f, -100.0f, 50.0f, 0.0f};
    struct FlashCase
    {
        GameObject* pTarget;
        GameObject* pAttacker;
        float mRaise;
        // The knight stands on the lower cell x. A flash on the orc faces him with scale 1, and
        // one on the knight is mirrored with -1 to face the orc.
        float mScaleX;
    } cases[] = {{pOrc, pKnight, 0.7f * 150.0f, 1.0f}, {pKnight, pOrc, 0.7f * 100.0f, -1.0f}};
    for (const FlashCase& c : cases)
    {
        SCOPED_TRACE(c.pTarget == pOrc ? "orc hit" : "knight hit");
        c.pTarget->TakeDamage(c.pAttacker, 6.0f, 24, 0, NextDamageId());
        Mat4 local;
        FlanimInstance* pFlash = sHitFlash(c.pTarget, &local);
        ASSERT_NE(pFlash, nullptr);
        EXPECT_EQ(pFlash->mPlayMode, FLANIM_PLAY_ONCE);
        // The matrix is local to the target, so the expected offset is a fifth of the vector from
        // target to attacker, not a place on the Board.
        Vec3 toward = (GameObjectGetGroundPos(c.pAttacker) - GameObjectGetGroundPos(c.pTarget)) * 0.2f;
        EXPECT_NEAR(local.m14, toward.x, 1e-3f);
        // Up is negative y, so the raise is subtracted.
        EXPECT_NEAR(local.m24, toward.y - c.mRaise, 1e-3f);
        EXPECT_NEAR(local.m34, toward.z, 1e-3f);
        EXPECT_FLOAT_EQ(local.m11, c.mScaleX);
        EXPECT_FLOAT_EQ(local.m22, 1.0f);
    }
    // Without an attacker: at the target's feet, raised by its own height.
    GameObject* pLone = MakeMonster(GO_ORC, Cell(2, 1), 3);
    pLone->mPickRect = RectF{-50.0f, -80.0f, 50.0f, 0.0f};
    // No attacker gives no direction: the offset in x is 0, the scale stays 1, and the raise is
    // 0.7 * 80 = 56 from the target's own height.
    pLone->TakeDamage(nullptr, 6.0f, 24, 0, NextDamageId());
    Mat4 local;
    ASSERT_NE(sHitFlash(pLone, &local), nullptr);
    EXPECT_NEAR(local.m14, 0.0f, 1e-4f);
    EXPECT_NEAR(local.m24, -0.7f * 80.0f, 1e-3f);
    EXPECT_FLOAT_EQ(local.m11, 1.0f);
}

struct BrandCase
{
    const char* mName;
    std::vector<int> mAffixes;
    int mFlags;
    // Compared as a whole list, so a buff that should not be there fails the case as surely as a
    // missing one.
    std::vector<std::pair<int, int>> mBuffs;    // {type, turns} in list order
    std::vector<std::string> mSounds;           // besides the hit's own
};

TEST_F(ObjectCombatTest, ChargedSpecialsBrandTheirTargets)
{
    const int charged = DAMAGE_SPECIAL | DAMAGE_CHARGED;
    // Permafrost lengthens the freeze from 2 turns to 4, and Frostburn turns Chillbrand's chill
    // into a freeze of 2. With both Frostbrand and Chillbrand only the freeze lands, though
    // Chillbrand was given first. The last three rows separate the flags: brands need special and
    // charged together, Weakening needs special alone, and charged without special triggers none
    // of them.
    const BrandCase cases[] = {
        {"Frostbrand", {AFFIX_FROSTBRAND}, charged, {{BUFF_FROZEN, 2}}, {FREEZE}},
        {"Frostbrand with Permafrost", {AFFIX_FROSTBRAND, AFFIX_PERMAFROST}, charged, {{BUFF_FROZEN, 4}}, {FREEZE}},
        {"Chillbrand", {AFFIX_CHILLBRAND}, charged, {{BUFF_CHILLED, 2}}, {FREEZE}},
        {"Chillbrand with Frostburn", {AFFIX_CHILLBRAND, AFFIX_FROSTBURN}, charged, {{BUFF_FROZEN, 2}}, {FREEZE}},
        {"Frostbrand before Chillbrand", {AFFIX_CHILLBRAND, AFFIX_FROSTBRAND}, charged, {{BUFF_FROZEN, 2}}, {FREEZE}},
        {"Firebrand", {AFFIX_FIREBRAND}, charged, {{BUFF_BURN, 2}}, {ON_FIRE}},
        {"Shockbrand", {AFFIX_SHOCKBRAND}, charged, {{BUFF_VULNERABLE, 4}}, {LIGHTNING}},
        {"brands need a charged special", {AFFIX_FIREBRAND, AFFIX_SHOCKBRAND}, DAMAGE_SPECIAL, {}, {}},
        {"Weakening on any special", {AFFIX_WEAKENING}, DAMAGE_SPECIAL, {{BUFF_WEAKEN, 4}}, {}},
        {"no special, no affix effects", {AFFIX_WEAKENING, AFFIX_FROSTBRAND}, DAMAGE_CHARGED, {}, {}},
    };
    for (const BrandCase& c : cases)
    {
        SCOPED_TRACE(c.mName);
        GameObject* pKnight = Knight();
        GameObject* pOrc = Orc();
        for (int affix : c.mAffixes)
            GiveAffix(pKnight, affix);
        // Called after the affixes are given, so only the hit and its brand are heard.
        ForgetSounds();
        pOrc->TakeDamage(pKnight, 6.0f, 24, c.mFlags, NextDamageId());
        std::vector<std::pair<int, int>> buffs;
        for (int i = 0; i < pOrc->mNumBuffs; i++)
            buffs.push_back({pOrc->mBuffs[i].mType, pOrc->mBuffs[i].mTurns});
        EXPECT_EQ(buffs, c.mBuffs);
        std::vector<std::string> sounds = c.mSounds;
        // The orc's ordinary hit sound plays in every row. It is added here and the list sorted
        // again, because SoundsPlayed returns its paths in order.
        sounds.push_back(GOT_HIT);
        std::sort(sounds.begin(), sounds.end());
        EXPECT_EQ(SoundsPlayed(), sounds);
        gBoard->ClearAllObjects();
    }
}

TEST_F(ObjectCombatTest, AFireproofTargetTakesNoBrandFire)
{
    GameObject* pKnight = Knight();
    GameObject* pOther = MakeKnight(GO_KNIGHT_HEAL, Cell(-1, 1), 3);
    GiveAffix(pKnight, AFFIX_FIREBRAND);
    GiveAffix(pOther, AFFIX_FIREPROOF);
    // The hit itself is not fire, so Fireproof does not stop it: 24 is lost and only the burn is
    // kept off.
    pOther->TakeDamage(pKnight, 6.0f, 24, DAMAGE_SPECIAL | DAMAGE_CHARGED, NextDamageId());
    EXPECT_FALSE(BuffHas(pOther, BUFF_BURN));
    EXPECT_EQ(pOther->mHealth, 48);
}

TEST_F(ObjectCombatTest, AStunningHitStunsForOneTurn)
{
    GameObject* pOrc = Orc();
    // The stun comes from the flag alone, without an affix or a special. The orc's state must
    // change along with the buff list.
    pOrc->TakeDamage(Knight(), 6.0f, 24, DAMAGE_STUN, NextDamageId());
    ASSERT_EQ(pOrc->mNumBuffs, 1);
    EXPECT_EQ(pOrc->mBuffs[0].mType, BUFF_STUNNED);
    EXPECT_EQ(pOrc->mBuffs[0].mTurns, 1);
    EXPECT_EQ(pOrc->mState, GOSTATE_STUNNED);
}

TEST_F(ObjectCombatTest, PopupsStandAboveTheTargetsGround)
{
    GameObject* pKnight = Knight();
    // Copied before the hit, so the expected place does not depend on anything the hit does to the
    // knight.
    Vec3 ground = pKnight->mPosition;
    pKnight->TakeDamage(nullptr, 1.0f, 24, 0, NextDamageId());
    std::vector<GameObject*> popups = ObjectsOfType(GO_FLOATING_TEXT);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->mSubtype, EFFECT_OUCH);
    // The popup is placed 35 to the side and, with negative y pointing up, 153 above the ground
    // point.
    EXPECT_EQ(popups[0]->mPosition, (ground + Vec3{-35.0f, -153.0f, 0.0f}));
    EXPECT_XASSERT(PlayEffect(pKnight, 18), "");
}

struct PowerCase
{
    const char* mName;
    bool mLeague;
    int mRunType;
    int mLevel;
    bool mWeakened;
    float mPower;
};

// The expected defence of level n is 8 + n (the kit's answer).
TEST_F(ObjectCombatTest, MonsterAttackPowers)
{
    // Level 5 gives 8 + 5 = 13. League play halves that to 6.5, although its run type of 10 alone
    // would give 10, and weakness keeps three quarters, 13 * 0.75 = 9.75.
    const PowerCase cases[] = {
        {"level 5", false, 0, 5, false, 13.0f},          {"league play halves", true, 10, 5, false, 6.5f},
        {"first league run type", false, 10, 5, false, 10.0f}, {"low level", false, 0, 2, false, 8.0f},
        {"weakened", false, 0, 5, true, 9.75f},
    };
    for (const PowerCase& c : cases)
    {
        GameObject* pOrc = MakeMonster(GO_ORC, Cell(1, 1), 3, c.mLevel);
        // Both Board fields are written for every row, so no row inherits the league settings of
        // the one before.
        gBoard->mLeagueMode = c.mLeague;
        gBoard->mRunType = c.mRunType;
        if (c.mWeakened)
            BuffApply(pOrc, BUFF_WEAKEN, 1);
        EXPECT_FLOAT_EQ(pOrc->GetAttackPower(), c.mPower) << c.mName;
        // Defence follows the level alone: level 5 gives 14.5 in every row, weakened or in league
        // play.
        EXPECT_FLOAT_EQ(pOrc->GetDefensePower(), 10.0f + (float)c.mLevel - 0.5f) << c.mName;
        gBoard->ClearAllObjects();
    }
    // Levels start at 1; a monster of level 0 must fail in both power functions instead of
    // returning a number.
    GameObject* pLevelless = MakeMonster(GO_ORC, Cell(1, 1), 3, 0);
    EXPECT_XASSERT(pLevelless->GetAttackPower(), "mMonsterLevel > 0");
    EXPECT_XASSERT(pLevelless->GetDefensePower(), "mMonsterLevel > 0");
}

TEST_F(ObjectCombatTest, KnightPowersHeartsAndSpecialDamage)
{
    GameObject* pKnight = Knight();
    // The answers depend on the knight type and use different factors, so a wrong type or a
    // swapped weapon and armour shows: type 1 gives 2 for attack and 3 for defence.
    DoubleAnswerWith<float, int>("KnightGetWeaponPower", [](int knightType) { return knightType * 2.0f; });
    DoubleAnswerWith<float, int>("KnightGetArmorPower", [](int knightType) { return knightType * 3.0f; });
    EXPECT_FLOAT_EQ(pKnight->GetKnightAttackPower(), 2.0f);   // the sword knight is knight type 1
    EXPECT_FLOAT_EQ(pKnight->GetAttackPower(), 2.0f);
    EXPECT_FLOAT_EQ(pKnight->GetDefensePower(), 3.0f);
    EXPECT_EQ(pKnight->GetSpecialBaseDamage(), 24);
    // Hearts are read from the player's heart containers, not from the three hearts this knight
    // was made with.
    gPlayer->mHeartContainers = 4;
    EXPECT_EQ(KnightGetHearts(pKnight), 4);
    GiveAffix(pKnight, AFFIX_WHACKER);
    // Whacker raises the special's base damage from 24 to 36, and Toughness adds one heart to the
    // four containers.
    GiveAffix(pKnight, AFFIX_TOUGHNESS);
    EXPECT_EQ(pKnight->GetSpecialBaseDamage(), 36);
    EXPECT_EQ(KnightGetHearts(pKnight), 5);
    // Affixes belong to knights only.
    EXPECT_FALSE(ObjectHasAffix(Orc(), AFFIX_WHACKER));
    // A null object is a valid question and has no affix, so callers may ask about a missing
    // attacker.
    EXPECT_FALSE(ObjectHasAffix(nullptr, AFFIX_WHACKER));
}

}   // namespace
