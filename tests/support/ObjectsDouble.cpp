// The recording double of game_objects: the game objects, combat and physics. Every operation
// records its call and answers what the test set (DoubleRecorder.h); the records it reads and
// writes are the real ones, and outputs through pointers start zeroed. What the Board relies on
// of every object stays true: creation sets the object's type and creation arguments, an update
// raises its age, ids resolve in the Board's pool.
#include "support/DoubleRecorder.h"

#include "code/Board.h"
#include "code/objects/Bats.h"
#include "code/objects/Buffs.h"
#include "code/objects/CombatPlace.h"
#include "code/objects/EffectObjects.h"
#include "code/objects/GameObject.h"
#include "code/objects/Hazards.h"
#include "code/objects/InteractionOld.h"
#include "code/objects/ItemPickups.h"
#include "code/objects/KnightSpecials.h"
#include "code/objects/Knights.h"
#include "code/objects/MonsterTurns.h"
#include "code/objects/ObjectCombat.h"
#include "code/objects/ObjectAnim.h"
#include "code/objects/ObjectDraw.h"
#include "code/objects/Oozes.h"
#include "code/objects/Physics.h"
#include "code/objects/RigidBody.h"
#include "code/objects/RoomProps.h"
#include "code/objects/ScarecrowBoss.h"
#include "code/objects/Treasure.h"
#include "math/Plane.h"

// The three id functions go straight to the data array and are not recorded, so a test can neither
// find their calls in the record nor set their answers. The two lookups read gBoard, which must be
// set before either is called.
DataId GameObjectGetId(const GameObject* pObject) { return DataArrayGetId(pObject); }
GameObject* GameObjectTryToGet(DataId id) { return DataArrayTryToGet(&gBoard->mGameObjects, id); }
GameObject* GameObjectGet(DataId id) { return DataArrayGet(&gBoard->mGameObjects, id); }

// The fields are written before the call is recorded, so an answer set for this name finds the
// object filled in and may change it. Scale 1 and the identity rotation leave a new object at its
// plain size and facing, where zeros would collapse it.
void GameObject::GameObjectInit(int type, int subtype, int monsterType)
{
    mObjectType = type;
    mSubtype = subtype;
    mMonsterType = monsterType;
    mScale = 1.0f;
    mRotation = QUAT_IDENTITY;
    // Room id 0 is only a start value: the room is no argument of this call, so whoever creates
    // the object assigns it afterwards.
    mRoomInstanceId = 0;
    DoubleVoid("GameObject::GameObjectInit", this, type, subtype, monsterType);
}

void GameObject::GameObjectUpdate()
{
    // The age goes up before the call is recorded: on the first update of an object with age 0, an
    // answer already reads 1.
    mObjectAge++;
    DoubleVoid("GameObject::GameObjectUpdate", this);
}

// GameObject
void GameObject::GameObjectPostInit() { DoubleVoid("GameObject::GameObjectPostInit", this); }
// Members are recorded under their qualified name and free functions under the bare one, and a
// test must use the same string to set an answer. The object itself is the first argument of a
// member, so an answer for this one takes a GameObject* and then the pass.
void GameObject::GameObjectDraw(int pass) { DoubleVoid("GameObject::GameObjectDraw", this, pass); }
// Nothing is released here and the object stays in its pool; taking it out is the Board's part.
void GameObject::GameObjectDestroy() { DoubleVoid("GameObject::GameObjectDestroy", this); }
// In a const member the object is passed as a const GameObject*, so an answer for it takes its
// first argument in that form.
bool GameObject::IsClickable() const { return DoubleReturn<bool>("GameObject::IsClickable", this); }
Vec2 GameObject::ScreenToObject(Vec2 screenPoint) const
{
    return DoubleReturn<Vec2>("GameObject::ScreenToObject", this, screenPoint);
}
bool GameObject::HitTestScreenPoint(Vec2 screenPoint) const
{
    return DoubleReturn<bool>("GameObject::HitTestScreenPoint", this, screenPoint);
}
Vec2 GameObject::ScreenToWorld2D(Vec2 screenPoint) const
{
    // The three screen-point functions are answered apart from each other: a point set for
    // ScreenToObject has no bearing on HitTestScreenPoint.
    return DoubleReturn<Vec2>("GameObject::ScreenToWorld2D", this, screenPoint);
}
bool IsCombatant(const GameObject* pObject) { return DoubleReturn<bool>("IsCombatant", pObject); }

// CombatPlace
CombatPlace RoomGetPlace(uint32_t roomInstanceId, int x, int y, int z)
{
    // The place is not worked out from x, y and z. A test that needs different cells to give
    // different places has to set an answer that uses the arguments.
    return DoubleReturn<CombatPlace>("RoomGetPlace", roomInstanceId, x, y, z);
}
CombatPlace CombatPlaceFromZoneSlotXZ(uint32_t roomInstanceId, int slot)
{
    return DoubleReturn<CombatPlace>("CombatPlaceFromZoneSlotXZ", roomInstanceId, slot);
}
CombatPlace RoomGetEntrancePlace(uint32_t roomInstanceId)
{
    return DoubleReturn<CombatPlace>("RoomGetEntrancePlace", roomInstanceId);
}
CombatPlace RoomGetCenterPlace(uint32_t roomInstanceId)
{
    return DoubleReturn<CombatPlace>("RoomGetCenterPlace", roomInstanceId);
}
Vec3I GetFormationOffset(int teamPosition) { return DoubleReturn<Vec3I>("GetFormationOffset", teamPosition); }
CombatPlace GameObjectGetCombatPlace(const GameObject* pObject)
{
    // Not derived from the object's mPosition: moving an object does not change the place answered
    // here.
    return DoubleReturn<CombatPlace>("GameObjectGetCombatPlace", pObject);
}
bool IsInCombatZone(const GameObject* pObject) { return DoubleReturn<bool>("IsInCombatZone", pObject); }

// ObjectDraw
void GameObject::GameObjectDrawShadow() { DoubleVoid("GameObject::GameObjectDrawShadow", this); }
bool GameObject::HasShadowPass() const { return DoubleReturn<bool>("GameObject::HasShadowPass", this); }
int GameObject::GetSortKey() const { return DoubleReturn<int>("GameObject::GetSortKey", this); }
int GameObject::GetShadowSortKey() const { return DoubleReturn<int>("GameObject::GetShadowSortKey", this); }
// The matrix is cleared before the call, so what an answer writes through pOut survives; clearing
// it afterwards would wipe that out. With no answer the caller gets zeros, not an identity, and
// points put through it collapse to zero. The two 4 by 4 versions below keep the same order.
void GameObject::GetObjectToScreenMatrix(Mat3* pOut) const
{
    *pOut = Mat3{};
    DoubleVoid("GameObject::GetObjectToScreenMatrix", this, pOut);
}
void GameObject::GetObjectToScreenMatrix4(Mat4* pOut) const
{
    *pOut = Mat4{};
    DoubleVoid("GameObject::GetObjectToScreenMatrix4", this, pOut);
}
void GameObject::GetObjectToParallaxLayerMatrix4(Mat4* pOut) const
{
    *pOut = Mat4{};
    DoubleVoid("GameObject::GetObjectToParallaxLayerMatrix4", this, pOut);
}
ParticleSystem* GameObject::AttachParticle3(int slot, XAsset* pParticle, Vec3 offset)
{
    // No particle system is made or tied to the slot here. A caller that goes on to use the result
    // needs an answer that supplies a system.
    return DoubleReturn<ParticleSystem*>("GameObject::AttachParticle3", this, slot, pParticle, offset);
}
FlanimInstance* GameObject::AttachFlanim3(int slot, XAsset* pFlanim, Vec3 offset)
{
    return DoubleReturn<FlanimInstance*>("GameObject::AttachFlanim3", this, slot, pFlanim, offset);
}
void ObjAnimSetIdle(GameObject* pObject, const char* action, float rate)
{
    DoubleVoid("ObjAnimSetIdle", pObject, action, rate);
}
void GameObjectDrawDebugCoords(const GameObject* pObject) { DoubleVoid("GameObjectDrawDebugCoords", pObject); }

// ObjectCombat
void GameObject::TakeDamage(GameObject* pAttacker, float attackPower, int baseDamage, int flags, int damageId)
{
    // No health is taken from the object, so a hit shows in the record and not in mHealth. A test
    // that needs a wounded or dead object sets its fields itself or does so in an answer.
    DoubleVoid("GameObject::TakeDamage", this, pAttacker, attackPower, baseDamage, flags, damageId);
}
// There is no counter behind this: for ids that differ from call to call, a test sets an answer
// that counts.
int NextDamageId() { return DoubleReturn<int>("NextDamageId"); }
bool IsTargetable(const GameObject* pObject) { return DoubleReturn<bool>("IsTargetable", pObject); }

// Buffs
void BuffTurnUpdate(GameObject* pObject, int event) { DoubleVoid("BuffTurnUpdate", pObject, event); }
// Not linked to BuffApply and BuffRemove. After BuffApply(pObject, type, 2) this still gives the
// test's answer, and no turns run down in BuffTurnUpdate.
bool BuffHas(const GameObject* pObject, int buffType) { return DoubleReturn<bool>("BuffHas", pObject, buffType); }
void BuffRemove(GameObject* pObject, int buffType) { DoubleVoid("BuffRemove", pObject, buffType); }
void BuffApply(GameObject* pObject, int buffType, int turns) { DoubleVoid("BuffApply", pObject, buffType, turns); }

// MonsterTurns
bool MonsterIsBusy(const GameObject* pMonster) { return DoubleReturn<bool>("MonsterIsBusy", pMonster); }
bool MonsterTryAdvance(GameObject* pMonster) { return DoubleReturn<bool>("MonsterTryAdvance", pMonster); }
// Starting an action does not make the monster busy: MonsterIsBusy keeps its own answer, so a test
// that plays out a turn has to change that answer as it goes.
bool MonsterCombatActionStart(GameObject* pMonster) { return DoubleReturn<bool>("MonsterCombatActionStart", pMonster); }

// Monsters
void GameObject::Kill() { DoubleVoid("GameObject::Kill", this); }

// EffectObjects
bool GameObject::IsLiveMonster() const { return DoubleReturn<bool>("GameObject::IsLiveMonster", this); }
// The value is recorded but not stored, so mHealth keeps what it held before. SetArmor treats its
// value the same way.
void GameObject::SetHealth(int health) { DoubleVoid("GameObject::SetHealth", this, health); }
void GameObject::SetArmor(int armor) { DoubleVoid("GameObject::SetArmor", this, armor); }
void GameObject::PlayHealEffect() { DoubleVoid("GameObject::PlayHealEffect", this); }
void PlayEffect(GameObject* pObject, int effectId) { DoubleVoid("PlayEffect", pObject, effectId); }

// Knights
GameObject* SpawnKnightSword() { return DoubleReturn<GameObject*>("SpawnKnightSword"); }
// The spawners add no object to the Board's pool. A test that needs a real knight makes one and
// sets it as the answer.
GameObject* SpawnKnightDagger() { return DoubleReturn<GameObject*>("SpawnKnightDagger"); }
GameObject* SpawnKnightShield() { return DoubleReturn<GameObject*>("SpawnKnightShield"); }
GameObject* SpawnKnightHammer() { return DoubleReturn<GameObject*>("SpawnKnightHammer"); }
GameObject* SpawnKnightHeal() { return DoubleReturn<GameObject*>("SpawnKnightHeal"); }
void DefaultKnightWalkParams(GameObject* pKnight, CombatPlace place, float speed, const char* animation)
{
    // The knight is not moved: its position stays put however many updates follow, as an update
    // here only raises the age.
    DoubleVoid("DefaultKnightWalkParams", pKnight, place, speed, animation);
}
void DefaultKnightWalk(GameObject* pKnight, CombatPlace place) { DoubleVoid("DefaultKnightWalk", pKnight, place); }
void DefaultKnightRunAway(GameObject* pKnight) { DoubleVoid("DefaultKnightRunAway", pKnight); }
void DefaultKnightWaitStart(GameObject* pKnight, int steps) { DoubleVoid("DefaultKnightWaitStart", pKnight, steps); }
void DefaultKnightPushBack(GameObject* pKnight) { DoubleVoid("DefaultKnightPushBack", pKnight); }
// The four checks do not depend on one another. Answering false here does not stop KnightCanSwing
// from answering true, so a test sets each one its subject asks for.
bool KnightCanAct(const GameObject* pKnight) { return DoubleReturn<bool>("KnightCanAct", pKnight); }
bool KnightCanSwing(const GameObject* pKnight) { return DoubleReturn<bool>("KnightCanSwing", pKnight); }
bool KnightCanCharge(const GameObject* pKnight) { return DoubleReturn<bool>("KnightCanCharge", pKnight); }
bool KnightCanUseSpecial(const GameObject* pKnight) { return DoubleReturn<bool>("KnightCanUseSpecial", pKnight); }
// Gives back an object, unlike KnightChargeStart, so a caller that uses the result needs one set
// as the answer.
GameObject* KnightSwingStart(GameObject* pKnight) { return DoubleReturn<GameObject*>("KnightSwingStart", pKnight); }
void KnightChargeStart(GameObject* pKnight) { DoubleVoid("KnightChargeStart", pKnight); }
void GameObject::RestoreArmor() { DoubleVoid("GameObject::RestoreArmor", this); }

// KnightSpecials
void DefaultKnightStartSpecial(GameObject* pKnight) { DoubleVoid("DefaultKnightStartSpecial", pKnight); }
void ShieldBlockConsume(GameObject* pObject) { DoubleVoid("ShieldBlockConsume", pObject); }

// Bats
void BatGuyTryGetAngry(GameObject* pGuy) { DoubleVoid("BatGuyTryGetAngry", pGuy); }
void GameObject::Bat2Click() { DoubleVoid("GameObject::Bat2Click", this); }

// Oozes
void OozlingClick(GameObject* pOozling) { DoubleVoid("OozlingClick", pOozling); }

// Hazards
void TurtleClick(GameObject* pTurtle) { DoubleVoid("TurtleClick", pTurtle); }

// ItemPickups
void GorbLaunchFromObject(GameObject* pItem, GameObject* pSource)
{
    // The item does not take the source's position and gets no speed; the two pointers in the
    // record tell which item was launched from where.
    DoubleVoid("GorbLaunchFromObject", pItem, pSource);
}
bool PlayerCanGatherHerbs() { return DoubleReturn<bool>("PlayerCanGatherHerbs"); }
// No herb is counted, and the answer of PlayerCanGatherHerbs is not consulted.
bool PlayerGainHerb(int herbType) { return DoubleReturn<bool>("PlayerGainHerb", herbType); }
bool GameObject::IsGorbFlyingToScore() const { return DoubleReturn<bool>("GameObject::IsGorbFlyingToScore", this); }
bool GameObject::IsGorbFlyingToHud() const { return DoubleReturn<bool>("GameObject::IsGorbFlyingToHud", this); }
// Cleared before the call for the same reason as the matrices: an answer can then fill it in. Left
// alone it is a rectangle without area at the origin.
void GameObject::GetPickRect(RectF* pOut) const
{
    *pOut = RectF{};
    DoubleVoid("GameObject::GetPickRect", this, pOut);
}
// A click does not lead on to GorbPickupEffect, GorbCollect or GorbScore. Those names are recorded
// only when the code under test calls them itself.
void GameObject::GorbBoxClick() { DoubleVoid("GameObject::GorbBoxClick", this); }
void GameObject::GorbPickupEffect() { DoubleVoid("GameObject::GorbPickupEffect", this); }
void GameObject::GorbCollect() { DoubleVoid("GameObject::GorbCollect", this); }
void GameObject::GorbScore() { DoubleVoid("GameObject::GorbScore", this); }

// Treasure
GameObject* CandyEggSpawnFromObject(GameObject* pSource)
{
    return DoubleReturn<GameObject*>("CandyEggSpawnFromObject", pSource);
}
void CandyEggBreak(GameObject* pEgg) { DoubleVoid("CandyEggBreak", pEgg); }
// Opening a container changes no state and drops no loot, so a second call is recorded just like
// the first.
void GameObject::ContainerOpen() { DoubleVoid("GameObject::ContainerOpen", this); }
void GameObject::PedestalOpen() { DoubleVoid("GameObject::PedestalOpen", this); }
void GameObject::GorbRatHit() { DoubleVoid("GameObject::GorbRatHit", this); }
void GameObject::ChestOpen() { DoubleVoid("GameObject::ChestOpen", this); }

// RoomProps
void HealingWellClick(GameObject* pWell) { DoubleVoid("HealingWellClick", pWell); }
bool GameObject::IsHerb() const { return DoubleReturn<bool>("GameObject::IsHerb", this); }
// The herb is not flagged for removal and PlayerGainHerb is not called from here.
void GameObject::HerbCollect() { DoubleVoid("GameObject::HerbCollect", this); }

// InteractionOld
void InteractionsOldInit() { DoubleVoid("InteractionsOldInit"); }
// Keeps no state between Init, Update and Destroy, so calling them out of order is not caught
// here.
void InteractionsOldUpdate() { DoubleVoid("InteractionsOldUpdate"); }
void InteractionsOldDestroy() { DoubleVoid("InteractionsOldDestroy"); }
void SkeletonKingIntroStart(GameObject* pKing) { DoubleVoid("SkeletonKingIntroStart", pKing); }

// ScarecrowBoss
void ScarecrowBossSpawn(const RoomLayout* pRoom, uint32_t roomInstanceId)
{
    // No boss or crow appears in the room; a test that needs them creates the objects itself.
    DoubleVoid("ScarecrowBossSpawn", pRoom, roomInstanceId);
}
void CrowClick(GameObject* pCrow) { DoubleVoid("CrowClick", pCrow); }
void HaybaleClick(GameObject* pHaybale) { DoubleVoid("HaybaleClick", pHaybale); }

// Physics
void PhysicsInit(Vec3 gravity, Vec3 angularMask) { DoubleVoid("PhysicsInit", gravity, angularMask); }
// Moves no body and applies no gravity, whatever was passed to PhysicsInit.
void PhysicsStep() { DoubleVoid("PhysicsStep"); }
void PhysicsShutdown() { DoubleVoid("PhysicsShutdown"); }

// RigidBody
RigidBody* RigidBodyCreatePlane(const Plane& plane) { return DoubleReturn<RigidBody*>("RigidBodyCreatePlane", &plane); }
