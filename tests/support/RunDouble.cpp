// The recording double of game_run: the rest of the run scene (the Board's update, states, combat
// turns, run flow, camera, drawing, hover, spawning and HUD; items, encounters, minimaps, layouts,
// effects, music, parallax and auto particles). Every operation records its call and answers
// what the test set (DoubleRecorder.h); the records it reads and writes are the real ones, and so
// is the run library's data (the test encounters, linked from code/TestEncounters.cpp).
#include "support/DoubleRecorder.h"

#include "code/AutoParticles.h"
#include "code/Board.h"
#include "code/BoardCamera.h"
#include "code/BoardSpawn.h"
#include "code/Effects.h"
#include "code/Encounters.h"
#include "code/Gorb.h"
#include "code/GorbDrop.h"
#include "code/GorbImage.h"
#include "code/GorbPower.h"
#include "code/KidButtons.h"
#include "code/Minimap.h"
#include "code/MinimapDraw.h"
#include "code/Music.h"
#include "code/Parallax.h"
#include "code/RunLayout.h"
#include "app/Input.h"

// Gorb
int GorbGetCandyValue(const GorbItem* pItem) { return DoubleReturn<int>("GorbGetCandyValue", pItem); }
// The text is what tells the recorder which operation ran, and the arguments follow in the order
// of the signature. A rename here has to be carried over to the tests that ask for the old text.
int GorbGetManaValue(const GorbItem* pItem) { return DoubleReturn<int>("GorbGetManaValue", pItem); }
// The body sets no field of pItem, it only hands the pointer over. A test whose code goes on to
// read the item has to arrange for its values itself.
void GorbItemInit(int type, int quality, int numAffixes, const int32_t* pAffixIds, GorbItem* pItem)
{
    DoubleVoid("GorbItemInit", type, quality, numAffixes, pAffixIds, pItem);
}
void GorbItemInitOfType(int type, GorbItem* pItem) { DoubleVoid("GorbItemInitOfType", type, pItem); }
// No item is made here and no slot is filled. The caller gets the pointer the test chose, so the
// item behind it must live as long as the caller uses it.
GorbItem* GorbCreateInSlot(int type, int slot) { return DoubleReturn<GorbItem*>("GorbCreateInSlot", type, slot); }
GorbItem* GorbCreateEquipped(int type) { return DoubleReturn<GorbItem*>("GorbCreateEquipped", type); }
int FindEmptyBackpackSlot() { return DoubleReturn<int>("FindEmptyBackpackSlot"); }
void GorbDebugLevelHook(int level) { DoubleVoid("GorbDebugLevelHook", level); }
// The return type is spelt out because it appears in no argument and so cannot be deduced. It has
// to change together with the function's own.
const GorbAffixDef* GorbAffixDefGet(int affixId)
{
    return DoubleReturn<const GorbAffixDef*>("GorbAffixDefGet", affixId);
}
bool ItemCanHaveAffix(int itemType, int affixId) { return DoubleReturn<bool>("ItemCanHaveAffix", itemType, affixId); }
// The answer is a bare pointer to text: the characters must still exist when the caller reads
// them, as those of a string literal do.
const char* GorbItemCheck(const GorbItem* pItem) { return DoubleReturn<const char*>("GorbItemCheck", pItem); }
void GorbItemInitPoisonPotion(GorbItem* pItem) { DoubleVoid("GorbItemInitPoisonPotion", pItem); }
void GorbItemClear(GorbItem* pItem) { DoubleVoid("GorbItemClear", pItem); }
void GorbItemUpgradeRoll(GorbItem* pItem) { DoubleVoid("GorbItemUpgradeRoll", pItem); }
// The affix count goes to the recorder right before the pointer, since the pointer alone does not
// tell how many ids lie behind it.
GorbItem* GorbCreate(int type, int slot, int quality, int numAffixes, const int32_t* pAffixIds, int itemLevel)
{
    return DoubleReturn<GorbItem*>("GorbCreate", type, slot, quality, numAffixes, pAffixIds, itemLevel);
}
int GorbQualityNumAffixes(int quality) { return DoubleReturn<int>("GorbQualityNumAffixes", quality); }
// No dice are thrown: the quality comes from the test, so code that branches on it can be led down
// a chosen path without a seed.
int GorbRollQuality(int type, int itemLevel) { return DoubleReturn<int>("GorbRollQuality", type, itemLevel); }
// An array parameter is a plain pointer, so the bound in the brackets is not enforced and the
// recorder receives an int32_t*. The returned number and the ids in the array are separate
// matters: answering 2 does not by itself put two ids there.
int GorbAffixRoll(int itemLevel, int itemType, int quality, int32_t pAffixIds[MAX_GORB_AFFIXES])
{
    return DoubleReturn<int>("GorbAffixRoll", itemLevel, itemType, quality, pAffixIds);
}

// GorbDrop
void GorbCreateForDrop(GorbItem* pItem, uint32_t roomInstanceId)
{
    DoubleVoid("GorbCreateForDrop", pItem, roomInstanceId);
}
void RollFillerGorb(GorbItem* pItem) { DoubleVoid("RollFillerGorb", pItem); }
void RollEquipmentGorb(GorbItem* pItem) { DoubleVoid("RollEquipmentGorb", pItem); }
// The zone is passed as writable, yet nothing in this body changes it. Two rolls in a row
// therefore start from the same zone unless the test alters it in between.
void RollGorbItemFromDropTable(ZoneGorb* pZone, const GorbDropTable* pTable, GorbItem* pItem)
{
    DoubleVoid("RollGorbItemFromDropTable", pZone, pTable, pItem);
}
void GorbInitRoomCategories(int runType, const RunLayout* pLayout, ZoneGorb* pZone, int itemLevel)
{
    DoubleVoid("GorbInitRoomCategories", runType, pLayout, pZone, itemLevel);
}
// The zone keeps the contents it came with. ZoneGorb_RollItem below does not look at them either,
// so whether the setup came before the roll shows only in the recorded calls.
void ZoneGorb_Init(ZoneGorb* pZone, const RunLayout* pLayout, const GorbDropSpec* pSpecs, int itemLevel)
{
    DoubleVoid("ZoneGorb_Init", pZone, pLayout, pSpecs, itemLevel);
}
int PickEncounterRoom(const RunLayout* pLayout) { return DoubleReturn<int>("PickEncounterRoom", pLayout); }
// The percentage goes back as the test gave it, with no clamping to 0 to 100, so values outside
// that range reach the caller too.
int GorbDropGetModifiedPercent(const GorbDropSpec* pSpec)
{
    return DoubleReturn<int>("GorbDropGetModifiedPercent", pSpec);
}
void ZoneGorb_RollItem(ZoneGorb* pZone, int room, int index, GorbItem* pItem)
{
    DoubleVoid("ZoneGorb_RollItem", pZone, room, index, pItem);
}
bool GorbTypeCanDrop(int type) { return DoubleReturn<bool>("GorbTypeCanDrop", type); }

// GorbPower
void GorbGetPowerRange(int type, int itemLevel, float* pLo, float* pHi)
{
    // Both results are due through pLo and pHi, which this body leaves alone. Code that reads them
    // afterwards needs the two floats to be given values by the test.
    DoubleVoid("GorbGetPowerRange", type, itemLevel, pLo, pHi);
}
// The level comes first here but second in GorbGetPowerRange. Both are ints, so swapping them
// compiles without a word and shows only in the recorded arguments.
float GorbExpectedPower(int itemLevel, int type) { return DoubleReturn<float>("GorbExpectedPower", itemLevel, type); }
void GorbRollStatsForItem(GorbItem* pItem, int itemLevel) { DoubleVoid("GorbRollStatsForItem", pItem, itemLevel); }
int GetEquipSlotForGorbType(int itemType) { return DoubleReturn<int>("GetEquipSlotForGorbType", itemType); }
int KnightGetGorbSlotType(int knightType, int kind)
{
    return DoubleReturn<int>("KnightGetGorbSlotType", knightType, kind);
}
int KnightGetTypeFromSlotType(int slot) { return DoubleReturn<int>("KnightGetTypeFromSlotType", slot); }
// This does not go through KnightGetGorbSlotType: the slot answered there and the item answered
// here have to be made to agree by the test when the code under test uses both.
GorbItem* KnightGetGorbItem(int knightType, int kind)
{
    return DoubleReturn<GorbItem*>("KnightGetGorbItem", knightType, kind);
}
// Weapon and armor power are not worked out from the items KnightGetGorbItem hands out. Changing
// an item's stats leaves these two numbers as the test set them.
float KnightGetWeaponPower(int knightType) { return DoubleReturn<float>("KnightGetWeaponPower", knightType); }
float KnightGetArmorPower(int knightType) { return DoubleReturn<float>("KnightGetArmorPower", knightType); }
float GetExpectedPlayerAttackPower(int playerLevel)
{
    return DoubleReturn<float>("GetExpectedPlayerAttackPower", playerLevel);
}
float GetExpectedPlayerDefensePower(int playerLevel)
{
    return DoubleReturn<float>("GetExpectedPlayerDefensePower", playerLevel);
}
// The knight is passed as a pointer, so tests can tell which object was asked about by comparing
// addresses.
bool KnightHasAffix(const GameObject* pKnight, int affixId)
{
    return DoubleReturn<bool>("KnightHasAffix", pKnight, affixId);
}
// Asks no single knight: an answer set for KnightHasAffix has no influence on this one, and the
// other way round.
bool AnyKnightHasAffix(int affixId) { return DoubleReturn<bool>("AnyKnightHasAffix", affixId); }

// Encounters
int MonsterGetHP(int objectType, int subtype, int monsterType)
{
    // The hit points are one finished number; neither the type nor the subtype is looked up in the
    // encounter data here.
    return DoubleReturn<int>("MonsterGetHP", objectType, subtype, monsterType);
}

// Minimap
void Minimap2Generate(Minimap2* pMap, int runType, int size, int level, int bossType, int rewardType)
{
    // The map is not generated, so its locations stay as the caller or the test left them. Code
    // that walks the map afterwards needs one prepared beforehand.
    DoubleVoid("Minimap2Generate", pMap, runType, size, level, bossType, rewardType);
}
void Minimap2MakeStarterMap(Minimap2* pMap, int level) { DoubleVoid("Minimap2MakeStarterMap", pMap, level); }
// With no run type and no size in the signature, bossType is the third recorded argument here but
// the fifth in Minimap2Generate. Checks by position cannot be copied from one to the other.
void Minimap2MakeSingleBossMap(Minimap2* pMap, int level, int bossType, int rewardType)
{
    DoubleVoid("Minimap2MakeSingleBossMap", pMap, level, bossType, rewardType);
}
int MinimapGetEntranceLocationIndex(const Minimap2* pMap)
{
    return DoubleReturn<int>("MinimapGetEntranceLocationIndex", pMap);
}
const char* Minimap2Check(const Minimap2* pMap) { return DoubleReturn<const char*>("Minimap2Check", pMap); }

// MinimapDraw
bool Minimap2HitTest(const Minimap2* pMap, Vec2 point, int* pLocationIndex)
{
    // Two results belong together: the returned hit and the index behind pLocationIndex. Only the
    // first is given by the return, so a test that answers true has to see to the index as well.
    return DoubleReturn<bool>("Minimap2HitTest", pMap, point, pLocationIndex);
}
void Minimap2DrawFullscreen(const Minimap2* pMap, int partyLocation)
{
    DoubleVoid("Minimap2DrawFullscreen", pMap, partyLocation);
}
// Member functions put the object first, which moves the rest along by one: the first parameter of
// the signature is the second recorded argument. It also tells calls on different boards apart.
bool Board::IsSmallMapShown() { return DoubleReturn<bool>("Board::IsSmallMapShown", this); }

// GorbImage
GorbImage GetGorbImage(const GorbItem* pItem) { return DoubleReturn<GorbImage>("GetGorbImage", pItem); }
GorbImage GetGorbImageForType(int itemType) { return DoubleReturn<GorbImage>("GetGorbImageForType", itemType); }
// The matrix and the placement go in as addresses, the color as a value. The caller may have
// passed temporaries, which end with the calling expression, so these addresses must not be
// followed after that.
void DrawGorbItemTransformColor(const GorbItem* pItem, const Mat3& parent, const Transform2D& placement,
                                SpriteColor color)
{
    DoubleVoid("DrawGorbItemTransformColor", pItem, &parent, &placement, color);
}
void DrawGorbItem(const GorbItem* pItem, const Transform2D& placement)
{
    DoubleVoid("DrawGorbItem", pItem, &placement);
}

// KidButtons
int KidActionGetManaCostByType(int kidObjectType)
{
    return DoubleReturn<int>("KidActionGetManaCostByType", kidObjectType);
}
int KidActionGetManaCost(const GameObject* pKid) { return DoubleReturn<int>("KidActionGetManaCost", pKid); }
// The mana cost answered by KidActionGetManaCost plays no part in this. A test of a button that is
// too dear sets the refusal here directly.
bool CanUseKidActionButton(int slot) { return DoubleReturn<bool>("CanUseKidActionButton", slot); }
void Board::DrawActionArea() { DoubleVoid("Board::DrawActionArea", this); }
void Board::DrawCentreButton() { DoubleVoid("Board::DrawCentreButton", this); }

// AutoParticles
void AutoParticlesInitForApp() { DoubleVoid("AutoParticlesInitForApp"); }
void AutoParticlesDisposeForApp() { DoubleVoid("AutoParticlesDisposeForApp"); }
// Nothing is kept under the key between frames. That the same key comes back in the next frame can
// be checked from the recorded calls alone.
void AutoParticleDraw(intptr_t key, XAsset* pParticle, Vec2 position, int frameStamp)
{
    DoubleVoid("AutoParticleDraw", key, pParticle, position, frameStamp);
}
void AutoParticlesUpdate(int frameStamp) { DoubleVoid("AutoParticlesUpdate", frameStamp); }
void AutoParticlesEndFrame(int frameStamp) { DoubleVoid("AutoParticlesEndFrame", frameStamp); }

// Effects
void EffectsInitForApp() { DoubleVoid("EffectsInitForApp"); }
void EffectsDisposeForApp() { DoubleVoid("EffectsDisposeForApp"); }
// The phase is passed on as the caller computed it, with no wrapping, so a test sees the raw
// value.
void EffectsPulseBorder(FlanimInstance* pFlanim, int drawGroup, const Mat3& parent, float offsetX, float offsetY,
                        float phase, SpriteColor color)
{
    DoubleVoid("EffectsPulseBorder", pFlanim, drawGroup, &parent, offsetX, offsetY, phase, color);
}
// The parameter called unused is recorded like the others, which keeps the positions in step with
// the signature: angle is the fifth recorded argument, after pFlanim, drawGroup, the matrix and
// unused.
void ProjectedShadowDraw(FlanimInstance* pFlanim, int drawGroup, const Mat3& parent, float unused, float angle,
                         float offsetX, float offsetY, SpriteColor color)
{
    DoubleVoid("ProjectedShadowDraw", pFlanim, drawGroup, &parent, unused, angle, offsetX, offsetY, color);
}

// Music
void MusicInitForApp() { DoubleVoid("MusicInitForApp"); }
void MusicDisposeForApp() { DoubleVoid("MusicDisposeForApp"); }
// No current track is remembered, so asking twice for the same one gives two calls with the same
// arguments, and MusicStop has nothing to clear.
void MusicPlay(XAsset* pTrack, bool loop, int mode) { DoubleVoid("MusicPlay", pTrack, loop, mode); }
void MusicStop(int mode) { DoubleVoid("MusicStop", mode); }
void MusicUpdate() { DoubleVoid("MusicUpdate"); }
void MusicPause() { DoubleVoid("MusicPause"); }
void MusicResume() { DoubleVoid("MusicResume"); }

// Parallax
const ParallaxImageData* ParallaxGetImageDataByIndex(int index)
{
    return DoubleReturn<const ParallaxImageData*>("ParallaxGetImageDataByIndex", index);
}
// The matrix is returned by value, so the caller may change its copy freely. Nothing is computed
// from background or layer; they matter only as recorded arguments.
Mat3 ParallaxGetLayerMatrix(int background, int layer)
{
    return DoubleReturn<Mat3>("ParallaxGetLayerMatrix", background, layer);
}

// BoardSpawn
void StartLeagueQuestAdventure() { DoubleVoid("StartLeagueQuestAdventure"); }
// No object is taken from the board: the monster is whichever the test answers. Of the nine
// recorded arguments, the board included, roomId is the seventh and slot the eighth.
GameObject* Board::CreateMonster(int type, int subtype, int monsterType, float scaling, int level, uint32_t roomId,
                                 int slot, int zone)
{
    return DoubleReturn<GameObject*>("Board::CreateMonster", this, type, subtype, monsterType, scaling, level, roomId,
                                     slot, zone);
}
// Does not pass through CreateMonster, so a test that counts spawned monsters has to count both
// names. The place stands before the room here, which makes roomId the eighth recorded argument
// instead of the seventh.
GameObject* Board::CreateMonsterInCombatPlace(int type, int subtype, int monsterType, float scaling, int level,
                                              CombatPlace place, uint32_t roomId, int zone)
{
    return DoubleReturn<GameObject*>("Board::CreateMonsterInCombatPlace", this, type, subtype, monsterType, scaling,
                                     level, place, roomId, zone);
}
// The room gains no objects from this or from the three functions after it. What they show a test
// is that they were called, in which order and with which room id.
void Board::RoomAddClutter(uint32_t roomId) { DoubleVoid("Board::RoomAddClutter", this, roomId); }
void Board::RoomAddVases(uint32_t roomId) { DoubleVoid("Board::RoomAddVases", this, roomId); }
void Board::RoomAddHerbField(uint32_t roomId) { DoubleVoid("Board::RoomAddHerbField", this, roomId); }
void Board::RoomSpawnHook(uint32_t roomId) { DoubleVoid("Board::RoomSpawnHook", this, roomId); }
void Board::StartSkipToGorbRun(WorldQuest* pQuest) { DoubleVoid("Board::StartSkipToGorbRun", this, pQuest); }

// BoardUpdate
void Board::Update() { DoubleVoid("Board::Update", this); }
// Update above does not lead here. A test sees a Step call only when the code under test calls
// Step itself.
void Board::Step() { DoubleVoid("Board::Step", this); }
// The event goes in as its address, so its fields are to be read while the call is still running,
// when the caller's event surely exists.
bool Board::HandleInput(const InputData& event) { return DoubleReturn<bool>("Board::HandleInput", this, &event); }
void Board::UpdateCursor() { DoubleVoid("Board::UpdateCursor", this); }
void Board::ChanneledSoundsPause() { DoubleVoid("Board::ChanneledSoundsPause", this); }
void Board::ChanneledSoundsResume() { DoubleVoid("Board::ChanneledSoundsResume", this); }
void Board::StopLowHealthSound() { DoubleVoid("Board::StopLowHealthSound", this); }
bool Board::CurrentRunIsARepeater() { return DoubleReturn<bool>("Board::CurrentRunIsARepeater", this); }
bool Board::RunShowsRunFinishedDialog() { return DoubleReturn<bool>("Board::RunShowsRunFinishedDialog", this); }
void Board::UpdateBagIndicator() { DoubleVoid("Board::UpdateBagIndicator", this); }
void Board::DrawBagOpen() { DoubleVoid("Board::DrawBagOpen", this); }
void Board::DrawBag() { DoubleVoid("Board::DrawBag", this); }
// Nothing is appended: pText keeps its text, and code that joins further parts to it carries on
// from there.
void Board::AppendDebugInfo(XString* pText) { DoubleVoid("Board::AppendDebugInfo", this, pText); }

// BoardState
void Board::UpdateState() { DoubleVoid("Board::UpdateState", this); }
// The board's state is left as it was. Code that expects a changed state after this call will read
// the old one unless the test writes the new one.
void Board::StartDefeat() { DoubleVoid("Board::StartDefeat", this); }
void Board::ArriveInRoom() { DoubleVoid("Board::ArriveInRoom", this); }
void Board::RoomCleared() { DoubleVoid("Board::RoomCleared", this); }
bool Board::IsBossRoomNext() { return DoubleReturn<bool>("Board::IsBossRoomNext", this); }
int Board::GetCountdownLength() { return DoubleReturn<int>("Board::GetCountdownLength", this); }

// BoardCombat
void Board::StartCombat() { DoubleVoid("Board::StartCombat", this); }
// The turn does not advance, so the answers of IsCombatIdle and GetActingObject below do not
// follow from having called this.
void Board::NextTurn() { DoubleVoid("Board::NextTurn", this); }
bool Board::IsCombatIdle() { return DoubleReturn<bool>("Board::IsCombatIdle", this); }
GameObject* Board::GetActingObject() { return DoubleReturn<GameObject*>("Board::GetActingObject", this); }
// PickBestActor is not consulted from here, and neither function filters what the test answers: a
// dead or absent object comes back just like a living one.
GameObject* Board::PickNextActor() { return DoubleReturn<GameObject*>("Board::PickNextActor", this); }
GameObject* Board::PickBestActor() { return DoubleReturn<GameObject*>("Board::PickBestActor", this); }

// BoardRun
void Board::StartRunAtMapLocation(int locationIndex)
{
    DoubleVoid("Board::StartRunAtMapLocation", this, locationIndex);
}
// StartRun is not reached from here, nor is this reached from StartRunAtMapLocation. One call from
// the code under test is one record, under the name it used.
void Board::StartRunOfType(int runType) { DoubleVoid("Board::StartRunOfType", this, runType); }
void Board::StartRun(int runType) { DoubleVoid("Board::StartRun", this, runType); }
void Board::ClearGorbFoundThisRun() { DoubleVoid("Board::ClearGorbFoundThisRun", this); }
void Board::EnterRoom() { DoubleVoid("Board::EnterRoom", this); }
void Board::AdvanceRoom() { DoubleVoid("Board::AdvanceRoom", this); }
void Board::RoomReset() { DoubleVoid("Board::RoomReset", this); }
void Board::KnightsWalkIn() { DoubleVoid("Board::KnightsWalkIn", this); }
void Board::PullKnightsForward() { DoubleVoid("Board::PullKnightsForward", this); }
// Objects stay on the board whichever way keepNearView is set. The flag is there for the test to
// check, not to act on.
void Board::RemoveRoomObjects(bool keepNearView) { DoubleVoid("Board::RemoveRoomObjects", this, keepNearView); }
void Board::ScoreFlyingGorb() { DoubleVoid("Board::ScoreFlyingGorb", this); }
// The results are not shown as a consequence, and the map location is not marked. If both are
// recorded after EndRun, it is the code under test that called them.
void Board::EndRun(int result) { DoubleVoid("Board::EndRun", this, result); }
void Board::ShowRunResults() { DoubleVoid("Board::ShowRunResults", this); }
void Board::MarkMapLocationDone() { DoubleVoid("Board::MarkMapLocationDone", this); }
void Board::InitRunCounters() { DoubleVoid("Board::InitRunCounters", this); }

// BoardCamera
void Board::UpdateCamera() { DoubleVoid("Board::UpdateCamera", this); }
// The amplitude is handed over by value, so it can still be compared after the caller's vector is
// gone.
void Board::ShakeCamera(int duration, int period, Vec2 amplitude)
{
    DoubleVoid("Board::ShakeCamera", this, duration, period, amplitude);
}
void Board::StartScreenShake(XAsset* pParticle) { DoubleVoid("Board::StartScreenShake", this, pParticle); }
Vec3 Board::GetRoomCamera(uint32_t roomId) { return DoubleReturn<Vec3>("Board::GetRoomCamera", this, roomId); }
// A free function among the members: no board comes first, so the room id is the first recorded
// argument, whereas in GetRoomCamera it is the second.
BBox OrthogonalFrustumGet(uint32_t roomInstanceId)
{
    return DoubleReturn<BBox>("OrthogonalFrustumGet", roomInstanceId);
}

// BoardDraw
void Board::Draw() { DoubleVoid("Board::Draw", this); }
// Draw does not call its parts here. A test of the real order of drawing cannot be built on these
// functions, only one of who calls them.
void Board::DrawSortedObjects() { DoubleVoid("Board::DrawSortedObjects", this); }
void Board::DrawBackgrounds() { DoubleVoid("Board::DrawBackgrounds", this); }
void Board::DrawBackgroundOverlays() { DoubleVoid("Board::DrawBackgroundOverlays", this); }
bool Board::UsesParallaxBackground() { return DoubleReturn<bool>("Board::UsesParallaxBackground", this); }
void Board::DrawHud() { DoubleVoid("Board::DrawHud", this); }
void Board::DrawContinueArrow() { DoubleVoid("Board::DrawContinueArrow", this); }
void Board::DrawVacuumCursor() { DoubleVoid("Board::DrawVacuumCursor", this); }
bool Board::IsFullMapShown() { return DoubleReturn<bool>("Board::IsFullMapShown", this); }
void Board::DrawDebug() { DoubleVoid("Board::DrawDebug", this); }
void Board::DrawDebugGrid(const RoomInstance* pRoom) { DoubleVoid("Board::DrawDebugGrid", this, pRoom); }

// BoardHover
bool Board::UpdateHover(Vec2 point, HoverTarget* pTarget)
{
    return DoubleReturn<bool>("Board::UpdateHover", this, point, pTarget);
}
// pTarget is handed on unwritten. When the answer is true and the caller goes on to use the
// target, the test has to supply its contents.
bool Board::HitTestKidButtons(Vec2 point, HoverTarget* pTarget)
{
    return DoubleReturn<bool>("Board::HitTestKidButtons", this, point, pTarget);
}
bool Board::LeftMouseDown(const InputData& event) { return DoubleReturn<bool>("Board::LeftMouseDown", this, &event); }
bool Board::LeftMouseUp(const InputData& event) { return DoubleReturn<bool>("Board::LeftMouseUp", this, &event); }
// The returned count is not held against maximum and no pointer is put into ppOut by this body. An
// answer of 2 makes sense only when the test also provides two entries and the caller's array has
// room for them.
int Board::FindGorbItemsAtPoint(Vec2 point, GameObject** ppOut, int maximum)
{
    return DoubleReturn<int>("Board::FindGorbItemsAtPoint", this, point, ppOut, maximum);
}
void Board::TravelToMapLocation(int locationIndex) { DoubleVoid("Board::TravelToMapLocation", this, locationIndex); }

// BoardHud
int Board::ScrollTypeInSlot(int scrollSlot) { return DoubleReturn<int>("Board::ScrollTypeInSlot", this, scrollSlot); }
// This is no search through ScrollTypeInSlot: if the test says slot 1 holds a type, it must also
// answer 1 here for that type to keep the two in line.
int Board::ScrollFindSlotByType(int itemType)
{
    return DoubleReturn<int>("Board::ScrollFindSlotByType", this, itemType);
}
Vec2 Board::GetManaBankPos() { return DoubleReturn<Vec2>("Board::GetManaBankPos", this); }
void Board::DrawManaBank() { DoubleVoid("Board::DrawManaBank", this); }
void Board::DrawCandyBank(float x, float y, int count) { DoubleVoid("Board::DrawCandyBank", this, x, y, count); }
void Board::DrawPennyBank(float x, float y, int count) { DoubleVoid("Board::DrawPennyBank", this, x, y, count); }
// The amount is recorded as it comes, negative ones included, and no count of pennies changes.
void Board::AddPennies(int amount) { DoubleVoid("Board::AddPennies", this, amount); }
Vec2 Board::GetBagFlyTarget(int bagSlot) { return DoubleReturn<Vec2>("Board::GetBagFlyTarget", this, bagSlot); }
// The slot is not compared with the items in flight on the board; a test sets the answer to hold
// back or let through the code that waits for a landing.
bool Board::IsItemFlyingToSlot(int bagSlot) { return DoubleReturn<bool>("Board::IsItemFlyingToSlot", this, bagSlot); }
int Board::CountNewBagItems() { return DoubleReturn<int>("Board::CountNewBagItems", this); }
void Board::DrawTopHud() { DoubleVoid("Board::DrawTopHud", this); }
