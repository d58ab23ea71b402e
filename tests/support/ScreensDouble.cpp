// The recording double of game_screens: the screens, dialogs and the player profile. Every
// operation records its call and answers what the test set (DoubleRecorder.h); the records it reads
// and writes are the real ones, and the profile list still owns the profiles it holds.
#include "support/DoubleRecorder.h"

#include "code/GameNew.h"
#include "code/screens/AdventureCompleteScreen.h"
#include "code/screens/CheatDialog.h"
#include "code/screens/EntranceScreen.h"
#include "code/screens/GameDialog.h"
#include "code/screens/GameOverScreen.h"
#include "code/screens/InventoryActions.h"
#include "code/screens/InventoryScreen.h"
#include "code/screens/KnightCard.h"
#include "code/screens/Mission.h"
#include "code/screens/PickLeagueScreen.h"
#include "code/screens/Player.h"
#include "code/screens/PlayerManager.h"
#include "code/screens/QuestsScreen.h"
#include "code/screens/Sheen.h"
#include "code/screens/TestJumps.h"
#include "code/screens/TitleScreen.h"
#include "code/screens/WorldQuest.h"
#include "code/screens/WorldScreen.h"
#include "app/Input.h"

// These three globals start as null and nothing below assigns them. A test whose code reaches
// through one has to point it at an object first and reset it afterwards, or the next test in the
// same process sees the old pointer.
Player* gPlayer = nullptr;
PlayerManager* gPlayerManager = nullptr;
InventoryScreen* gInvScreen = nullptr;

// The record is made first, while the players still exist. Then the entries below mNumPlayers are
// deleted: with a count of 2 these are mPlayers[0] and mPlayers[1], with 0 none. Entries inside
// the count must therefore be ones GameDelete may take, and a test must not delete them itself as
// well.
PlayerManager::~PlayerManager()
{
    DoubleVoid("PlayerManager::~PlayerManager", this);
    for (int i = 0; i < mNumPlayers; i++)
        GameDelete(mPlayers[i]);
}

// AdventureCompleteScreen
AdventureCompleteScreen::AdventureCompleteScreen()
{
    // The body sets no member, so a field without an initializer of its own has no value the test
    // may rely on. The recorded address is the one later calls on the same screen carry.
    DoubleVoid("AdventureCompleteScreen::AdventureCompleteScreen", this);
}
// Once the body is done the members are still destroyed as usual. The recorded address is then
// good for comparing with earlier calls, not for reading the screen.
AdventureCompleteScreen::~AdventureCompleteScreen()
{
    DoubleVoid("AdventureCompleteScreen::~AdventureCompleteScreen", this);
}
void AdventureCompleteScreen::AdventureCompleteScreenInit()
{
    DoubleVoid("AdventureCompleteScreen::AdventureCompleteScreenInit", this);
}
// Showing does not run the Init function and does not check that it ran. The order of the two is
// for the test to read from the recorded calls.
void AdventureCompleteScreen::AdventureCompleteScreenShow()
{
    DoubleVoid("AdventureCompleteScreen::AdventureCompleteScreenShow", this);
}
void AdventureCompleteScreen::AdventureCompleteScreenUpdate()
{
    DoubleVoid("AdventureCompleteScreen::AdventureCompleteScreenUpdate", this);
}
bool AdventureCompleteScreen::AdventureCompleteScreenHandleInput(const InputData& event)
{
    // The screen comes first and the address of the event second; the returned bool is the test's
    // and does not depend on the kind of event.
    return DoubleReturn<bool>("AdventureCompleteScreen::AdventureCompleteScreenHandleInput", this, &event);
}
void AdventureCompleteScreen::AdventureCompleteScreenDraw()
{
    DoubleVoid("AdventureCompleteScreen::AdventureCompleteScreenDraw", this);
}

// CheatDialog
CheatDialog::CheatDialog() { DoubleVoid("CheatDialog::CheatDialog", this); }
CheatDialog::~CheatDialog() { DoubleVoid("CheatDialog::~CheatDialog", this); }
// Opening sets no flag on the dialog, so code that looks at its fields to see whether it is open
// finds them as they were.
void CheatDialog::CheatDialogOpen() { DoubleVoid("CheatDialog::CheatDialogOpen", this); }
void CheatDialog::CheatDialogUpdate() { DoubleVoid("CheatDialog::CheatDialogUpdate", this); }
bool CheatDialog::CheatDialogHandleInput(const InputData& event)
{
    return DoubleReturn<bool>("CheatDialog::CheatDialogHandleInput", this, &event);
}
void CheatDialog::CheatDialogDraw() { DoubleVoid("CheatDialog::CheatDialogDraw", this); }

// EntranceScreen
void EntranceScreen::EntranceScreenInit() { DoubleVoid("EntranceScreen::EntranceScreenInit", this); }
void EntranceScreen::EntranceScreenOpen() { DoubleVoid("EntranceScreen::EntranceScreenOpen", this); }
void EntranceScreen::EntranceScreenUpdate() { DoubleVoid("EntranceScreen::EntranceScreenUpdate", this); }
bool EntranceScreen::EntranceScreenHandleInput(const InputData& event)
{
    return DoubleReturn<bool>("EntranceScreen::EntranceScreenHandleInput", this, &event);
}

// GameDialog
GameDialog::GameDialog() { DoubleVoid("GameDialog::GameDialog", this); }
GameDialog::~GameDialog() { DoubleVoid("GameDialog::~GameDialog", this); }
// The four texts are handed over as XString objects, not as addresses like the events elsewhere.
// Counting the dialog itself, title is the third of seven recorded arguments and numButtons the
// last. The number of buttons is not matched against the labels.
void GameDialog::GameDialogShow(int id, const XString& title, const XString& text, const XString& button1Label,
                                const XString& button2Label, int numButtons)
{
    DoubleVoid("GameDialog::GameDialogShow", this, id, title, text, button1Label, button2Label, numButtons);
}
void GameDialog::GameDialogSetPos(Vec2 pos) { DoubleVoid("GameDialog::GameDialogSetPos", this, pos); }
// A closed dialog does not lose its result here: GameDialogHasResult goes on answering what the
// test set.
void GameDialog::GameDialogClose() { DoubleVoid("GameDialog::GameDialogClose", this); }
void GameDialog::GameDialogUpdate() { DoubleVoid("GameDialog::GameDialogUpdate", this); }
// In a const method the object is a pointer to const, so the recorder gets a const GameDialog*
// here and a plain GameDialog* in the neighbouring calls. The address is the same.
bool GameDialog::GameDialogHasResult() const { return DoubleReturn<bool>("GameDialog::GameDialogHasResult", this); }
bool GameDialog::GameDialogHandleInput(const InputData& event)
{
    return DoubleReturn<bool>("GameDialog::GameDialogHandleInput", this, &event);
}
void GameDialog::GameDialogDraw() { DoubleVoid("GameDialog::GameDialogDraw", this); }

// GameOverScreen
GameOverScreen::GameOverScreen() { DoubleVoid("GameOverScreen::GameOverScreen", this); }
GameOverScreen::~GameOverScreen() { DoubleVoid("GameOverScreen::~GameOverScreen", this); }
// The screen functions here are free ones that take the screen by reference. Passing its address
// gives the record the same shape as a member's, with the object first.
void GameOverScreenInit(GameOverScreen& screen) { DoubleVoid("GameOverScreenInit", &screen); }
void GameOverScreenOpen(GameOverScreen& screen) { DoubleVoid("GameOverScreenOpen", &screen); }
void GameOverScreenUpdate(GameOverScreen& screen) { DoubleVoid("GameOverScreenUpdate", &screen); }
bool GameOverScreenHandleInput(GameOverScreen& screen, const InputData& event)
{
    return DoubleReturn<bool>("GameOverScreenHandleInput", &screen, &event);
}
void GameOverScreenDraw(GameOverScreen& screen) { DoubleVoid("GameOverScreenDraw", &screen); }

// InventoryActions
ShopItem* GetShopItemForGorbType(int itemType) { return DoubleReturn<ShopItem*>("GetShopItemForGorbType", itemType); }
bool KnightSlotCanUseGorbType(int slot, int itemType)
{
    return DoubleReturn<bool>("KnightSlotCanUseGorbType", slot, itemType);
}
// The name comes back by value and is not built from the item's type or affixes. Tests of text
// layout can thus pick a name of any length.
XString GorbGetName(const GorbItem* pItem) { return DoubleReturn<XString>("GorbGetName", pItem); }
// affixIndex is not checked against the number of affixes the item has; an index past the end is
// recorded like any other.
XString ItemAffixGetDescription(const GorbItem* pItem, int affixIndex)
{
    return DoubleReturn<XString>("ItemAffixGetDescription", pItem, affixIndex);
}

// InventoryScreen
InventoryScreen::InventoryScreen() { DoubleVoid("InventoryScreen::InventoryScreen", this); }
InventoryScreen::~InventoryScreen() { DoubleVoid("InventoryScreen::~InventoryScreen", this); }
// Unlike the free functions of other screens, these are members with short names. The class name
// in the text is what keeps this Init apart from those of TitleScreen and WorldScreen.
void InventoryScreen::Init() { DoubleVoid("InventoryScreen::Init", this); }
void InventoryScreen::Open() { DoubleVoid("InventoryScreen::Open", this); }
void InventoryScreen::Update() { DoubleVoid("InventoryScreen::Update", this); }
bool InventoryScreen::HandleInput(const InputData& event)
{
    return DoubleReturn<bool>("InventoryScreen::HandleInput", this, &event);
}
void InventoryScreen::Draw() { DoubleVoid("InventoryScreen::Draw", this); }

// KnightCard
void DrawKnightCardTransformColor(int kidItemType, const Mat3& parent, Vec2 center, SpriteColor color)
{
    // Only the matrix goes in as an address, good for the length of the call; the center and the
    // color are values and can be compared later.
    DoubleVoid("DrawKnightCardTransformColor", kidItemType, &parent, center, color);
}

// Mission
void MissionOnObjectKilled(const GameObject* pObject) { DoubleVoid("MissionOnObjectKilled", pObject); }
void MissionOnKnightSpecial(const GameObject* pKnight) { DoubleVoid("MissionOnKnightSpecial", pKnight); }
void MissionOnRunEnd() { DoubleVoid("MissionOnRunEnd"); }
void MissionOnCandyMissed() { DoubleVoid("MissionOnCandyMissed"); }
void MissionOnRoomExit() { DoubleVoid("MissionOnRoomExit"); }
void MissionOnCandyCollected(int amount) { DoubleVoid("MissionOnCandyCollected", amount); }
void MissionOnAdventureStart() { DoubleVoid("MissionOnAdventureStart"); }

// PickLeagueScreen
PickLeagueScreen::PickLeagueScreen() { DoubleVoid("PickLeagueScreen::PickLeagueScreen", this); }
PickLeagueScreen::~PickLeagueScreen() { DoubleVoid("PickLeagueScreen::~PickLeagueScreen", this); }
void PickLeagueScreenInit(PickLeagueScreen& screen) { DoubleVoid("PickLeagueScreenInit", &screen); }
void PickLeagueScreenOpen(PickLeagueScreen& screen) { DoubleVoid("PickLeagueScreenOpen", &screen); }
void PickLeagueScreenUpdate(PickLeagueScreen& screen) { DoubleVoid("PickLeagueScreenUpdate", &screen); }
bool PickLeagueScreenHandleInput(PickLeagueScreen& screen, const InputData& event)
{
    return DoubleReturn<bool>("PickLeagueScreenHandleInput", &screen, &event);
}
void PickLeagueScreenDraw(PickLeagueScreen& screen) { DoubleVoid("PickLeagueScreenDraw", &screen); }

// Player
void Player::Init() { DoubleVoid("Player::Init", this); }
// Neither Init nor Reset touches a field, so a player used in a test keeps what the test put in,
// even after the code under test has reset it.
void Player::Reset() { DoubleVoid("Player::Reset", this); }
// gPlayer is neither read nor replaced, so it still points where the test left it when this
// returns.
void PlayerNewGame() { DoubleVoid("PlayerNewGame"); }
GorbItem* PlayerGetGorbItemInSlot(int slot) { return DoubleReturn<GorbItem*>("PlayerGetGorbItemInSlot", slot); }
// The type is not taken from the item PlayerGetGorbItemInSlot answers. For one slot the two have
// to be set to match, or the code under test sees an item of one type reported as another.
int PlayerGetGorbTypeInSlot(int slot) { return DoubleReturn<int>("PlayerGetGorbTypeInSlot", slot); }
bool PlayerHasKnightType(int knightType) { return DoubleReturn<bool>("PlayerHasKnightType", knightType); }
// No gear is created and no slot is filled; code that equips the knight afterwards finds only the
// items the test provided.
void PlayerGiveDefaultGearForKnight(int knightType, int itemLevel)
{
    DoubleVoid("PlayerGiveDefaultGearForKnight", knightType, itemLevel);
}

// PlayerManager
PlayerManager::PlayerManager() { DoubleVoid("PlayerManager::PlayerManager", this); }
// No profile is read and the list does not grow. The destructor above still goes by mNumPlayers,
// so a test that wants players puts them in and sets the count.
void PlayerManager::LoadAllPlayers() { DoubleVoid("PlayerManager::LoadAllPlayers", this); }
// The name is passed as a pointer, not as a copied string, and mNumPlayers stays the same after
// the call.
void PlayerManager::AddPlayer(const char* name) { DoubleVoid("PlayerManager::AddPlayer", this, name); }
// No file is written. Answering false is enough to lead the caller down its path for a failed
// save, with no need for a full or locked disk.
bool PlayerManager::SavePlayerFile(Player* pPlayer)
{
    return DoubleReturn<bool>("PlayerManager::SavePlayerFile", this, pPlayer);
}

// QuestsScreen
QuestsScreen::QuestsScreen() { DoubleVoid("QuestsScreen::QuestsScreen", this); }
QuestsScreen::~QuestsScreen() { DoubleVoid("QuestsScreen::~QuestsScreen", this); }
void QuestsScreenInit(QuestsScreen& screen) { DoubleVoid("QuestsScreenInit", &screen); }
void QuestsScreenOpen(QuestsScreen& screen) { DoubleVoid("QuestsScreenOpen", &screen); }
void QuestsScreenUpdate(QuestsScreen& screen) { DoubleVoid("QuestsScreenUpdate", &screen); }
bool QuestsScreenHandleInput(QuestsScreen& screen, const InputData& event)
{
    return DoubleReturn<bool>("QuestsScreenHandleInput", &screen, &event);
}
void QuestsScreenDraw(QuestsScreen& screen) { DoubleVoid("QuestsScreenDraw", &screen); }

// Sheen
void SheenInitForApp() { DoubleVoid("SheenInitForApp"); }
void SheenDisposeForApp() { DoubleVoid("SheenDisposeForApp"); }

// TestJumps
void JumpToTest(int scenario) { DoubleVoid("JumpToTest", scenario); }
void JumpToRunType(int runType) { DoubleVoid("JumpToRunType", runType); }

// TitleScreen
TitleScreen::TitleScreen() { DoubleVoid("TitleScreen::TitleScreen", this); }
TitleScreen::~TitleScreen() { DoubleVoid("TitleScreen::~TitleScreen", this); }
void TitleScreen::Init() { DoubleVoid("TitleScreen::Init", this); }
void TitleScreen::Update() { DoubleVoid("TitleScreen::Update", this); }
void TitleScreen::Draw() { DoubleVoid("TitleScreen::Draw", this); }
bool TitleScreen::HandleInput(const InputData& event)
{
    return DoubleReturn<bool>("TitleScreen::HandleInput", this, &event);
}
// A free function without a screen argument, so the record says that it was called but not for
// which title screen.
void TitleScreenDisposeForApp() { DoubleVoid("TitleScreenDisposeForApp"); }

// WorldQuest
XString BossDefGetName(int bossType, int subtype) { return DoubleReturn<XString>("BossDefGetName", bossType, subtype); }
XString BossDefGetTitle(int bossType, int subtype)
{
    return DoubleReturn<XString>("BossDefGetTitle", bossType, subtype);
}
// The second argument is a variant here but a subtype in the two functions above, so an answer
// meant for one pair of numbers does not carry over.
XAsset* BossDefGetImage(int bossType, int variant)
{
    return DoubleReturn<XAsset*>("BossDefGetImage", bossType, variant);
}
int WorldQuestGetMinimapDifficulty(const WorldQuest* pQuest)
{
    // The difficulty is not derived from the quest; the pointer serves to show which quest was
    // asked about.
    return DoubleReturn<int>("WorldQuestGetMinimapDifficulty", pQuest);
}

// WorldScreen
WorldScreen::WorldScreen() { DoubleVoid("WorldScreen::WorldScreen", this); }
WorldScreen::~WorldScreen() { DoubleVoid("WorldScreen::~WorldScreen", this); }
void WorldScreen::Init() { DoubleVoid("WorldScreen::Init", this); }
void WorldScreen::Update() { DoubleVoid("WorldScreen::Update", this); }
bool WorldScreen::HandleInput(const InputData& event)
{
    return DoubleReturn<bool>("WorldScreen::HandleInput", this, &event);
}
void WorldScreen::Draw() { DoubleVoid("WorldScreen::Draw", this); }
// Neither the board nor the quest is changed, and StartRunAtMapLocation is not called from here.
// That the adventure was asked for, with which quest and which location, is all there is to check.
void StartAdventureAtQuestLocation(WorldQuest* pQuest, int locationIndex)
{
    DoubleVoid("StartAdventureAtQuestLocation", pQuest, locationIndex);
}
