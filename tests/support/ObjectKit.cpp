/*
 * Sets up a playable combat room for game-object tests and gives them helpers to fill, step and
 * inspect it. SetUp runs the base fixture, swaps in the real sound front end, builds the board,
 * then installs the answers of the doubled functions. The free functions work on gBoard with a
 * room id passed in, and the members of ObjectKit forward to them with mRoomId, so both kinds of
 * fixture share one set of rules. Objects live in the board's pools, and the pointers handed out
 * are good only until a step frees them.
 */
#include "ObjectKit.h"

#include "DirectSound.h"
#include "support/TestGraphics.h"
#include "support/DoubleRecorder.h"

#include "Windows/WindowsSoundInterface.h"
#include "code/Board.h"
#include "code/BoardGrid.h"
#include "code/GameAssets.h"
#include "code/GameNew.h"
#include "code/Gorb.h"
#include "code/GorbImage.h"
#include "code/objects/GameObject.h"
#include "core/XMemory.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/DefHeader.h"
#include "data/TextureSchema.h"
#include "data/DefParseRead.h"
#include "data/DefXML.h"
#include "data/Definition.h"
#include "data/MaterialSchema.h"
#include "data/ShaderSchema.h"
#include "data/SoundSchema.h"
#include "math/Random.h"
#include "render/Particle.h"
#include "render/Sprite.h"
#include "render/Texture.h"
#include "render/VertexFormat.h"
#include "sound/Sound.h"
#include "sound/SoundInterface.h"

#include <algorithm>

constexpr int KIT_SOUND_FRAMES = 4096;
constexpr float KIT_DEPTH_FACTOR = 0.5f;
constexpr uint32_t KIT_SEED = 1;
constexpr int KIT_DROP_ITEM_TYPE = GORB_BAT;
constexpr Vec2I KIT_ICON_SIZE = {40, 60};

// Silent mono samples: enough for a play to stay in the pool while nothing mixes.
static DefHeader* sSilentSound()
{
    DefHeader* pHeader = DefHeaderNew(gpSoundDefMap);
    Sound* pSound = (Sound*)pHeader->pDefinition;
    DefSoundImportData* pData = (DefSoundImportData*)XMallocZero(sizeof(DefSoundImportData));
    pData->sampleRate = SOUND_MIXER_RATE;
    pData->numChannels = 1;
    pData->bitsPerSample = 16;
    pData->soundStorageFormat = SOUND_STORAGE_PCM;
    // Mono 16-bit samples take 2 bytes each, so 4096 frames make 8192 bytes. PCM is stored
    // undecoded, so the stored and decoded sizes are the same, and zeroed bytes are silence.
    pData->decodedSize = pData->bitsCount = KIT_SOUND_FRAMES * 2;
    pData->bits = (uint8_t*)XMallocZero(pData->bitsCount);
    pSound->pSoundImportData = pData;
    return pHeader;
}

static void sStartRealSound()
{
    // The sound state the base fixture left is disposed of first. Manual mode is set before the
    // interface is created, so that the device comes up under it.
    SoundDisposeForApp();
    PlatformSetManualSound(true);
    SoundInterfaceCreate();
    SoundInitForApp();
    gSoundInterface->SoundInterfaceAttach();
    // Each sound row gets a header of its own; rows of other asset types are passed over.
    for (const GameAssetRow& row : gGameAssetRows)
    {
        if (row.assetType == ASSET_TYPE_SOUND)
            AssetCatalogNewAsset(row.path, ASSET_TYPE_SOUND, sSilentSound());
    }
}

void ObjectKit::SetUp()
{
    GameFixture::SetUp();
    sStartRealSound();
    mRoomId = ObjectKitStartBoard();
    AnswerLikeARun();
}

uint32_t ObjectKitStartBoard()
{
    // Seeded before Init, so that numbers drawn while the board is set up repeat from run to run
    // too.
    RandomSeed(&gRandom, KIT_SEED);
    GameNew<Board>()->Init();
    // The room comes from the board's own pool, so it can be allocated only after Init. The board
    // keeps its id, not the pointer.
    RoomInstance* pRoom = DataArrayAlloc(&gBoard->mRoomInstances);
    pRoom->mKind = ROOM_KIND_ENCOUNTER;
    gBoard->mCurrentRoomID = DataArrayGetId(pRoom);
    gBoard->mState = BOARD_STATE_COMBAT;
    gBoard->mDepthFactor = KIT_DEPTH_FACTOR;
    return gBoard->mCurrentRoomID;
}

// The catalog's dispose unloads the materials through the back end, so it goes last.
void ObjectKit::TearDown()
{
    // Rows go back newest first. If a type's row A was replaced by B and then by C, the list holds
    // A, B; undoing B and then A ends on A, where the other order would end on B.
    for (auto it = mReplacedRows.rbegin(); it != mReplacedRows.rend(); ++it)
        GameObjectTypeReplace(it->first, it->second);
    GameFixture::TearDown();
    PlatformSetManualSound(false);
    mSprites.Stop();
}

void ObjectKit::AnswerLikeARun()
{
    // The whole item is reset before its type is set, so no field of an earlier use shows through.
    DoubleAnswerWith<void, int, GorbItem*>("GorbItemInitOfType", [](int type, GorbItem* pItem) {
        *pItem = GorbItem{};
        pItem->mGorbType = type;
    });
    DoubleAnswerWith<void, GorbItem*, uint32_t>("GorbCreateForDrop", [](GorbItem* pItem, uint32_t) {
        *pItem = GorbItem{};
        pItem->mGorbType = KIT_DROP_ITEM_TYPE;
    });
    SizedTexture(gTex_new_gorb, KIT_ICON_SIZE.x, KIT_ICON_SIZE.y);
    DoubleAnswerWith<GorbImage, const GorbItem*>("GetGorbImage", [](const GorbItem*) {
        return GorbImage{gTex_new_gorb, nullptr, 0.0f, 0.0f, 0.0f, 1.0f};
    });
    ObjectKitAnswerPowers();
    // The lambdas read the sets when called, so an affix given in the middle of a test counts from
    // then on. The two sets are separate: GiveAffix(pKnight, 5) does not make AnyKnightHasAffix(5)
    // true.
    DoubleAnswerWith<bool, const GameObject*, int>("KnightHasAffix", [this](const GameObject* pKnight, int affixId) {
        return mAffixes.count({GameObjectGetId(pKnight), affixId}) > 0;
    });
    DoubleAnswerWith<bool, int>("AnyKnightHasAffix",
                                [this](int affixId) { return mAnyKnightAffixes.count(affixId) > 0; });
}

void ObjectKitAnswerPowers()
{
    DoubleAnswer<float>("KnightGetWeaponPower", 6.0f);
    DoubleAnswer<float>("KnightGetArmorPower", 2.0f);
    // A monster of the default level 3 is thus measured against 13 attack and 11 defence.
    DoubleAnswerWith<float, int>("GetExpectedPlayerAttackPower", [](int level) { return 10.0f + (float)level; });
    DoubleAnswerWith<float, int>("GetExpectedPlayerDefensePower", [](int level) { return 8.0f + (float)level; });
}

CombatPlace ObjectKit::Cell(int x, int z) const
{
    return RoomGetPlace(mRoomId, x, 0, z);
}

GameObject* ObjectKitSpawn(uint32_t roomId, int type, CombatPlace place, int subtype, int monsterType)
{
    GameObject* pObject = gBoard->CreateObject(type, subtype, monsterType);
    pObject->mRoomInstanceId = roomId;
    pObject->mPosition = CombatPlaceToWorld(place);
    // Room and position are set before this call, so that a type's post-init can rely on them.
    pObject->GameObjectPostInit();
    return pObject;
}

static void sMakeFighter(GameObject* pObject, int side, int hearts)
{
    pObject->mSide = side;
    pObject->mZone = COMBATZONE_ROOM;
    // Total and current health are set together, so a fighter starts unhurt.
    pObject->mHealthTotal = pObject->mHealth = hearts * HEALTH_PER_HEART;
}

GameObject* ObjectKitMakeMonster(uint32_t roomId, int type, CombatPlace place, int hearts, int level)
{
    GameObject* pMonster = ObjectKitSpawn(roomId, type, place, 0, MONSTER_TYPE_NORMAL);
    sMakeFighter(pMonster, SIDE_MONSTERS, hearts);
    pMonster->mMonsterLevel = level;
    pMonster->mState = GOSTATE_READY;
    return pMonster;
}

GameObject* ObjectKitMakeKnight(uint32_t roomId, int type, CombatPlace place, int hearts)
{
    GameObject* pKnight = ObjectKitSpawn(roomId, type, place, 0, 0);
    sMakeFighter(pKnight, SIDE_KNIGHTS, hearts);
    // A knight's level is fixed at 1, and unlike a monster's its mState stays as its type's init
    // left it.
    pKnight->mMonsterLevel = 1;
    return pKnight;
}

GameObject* ObjectKit::Spawn(int type, CombatPlace place, int subtype, int monsterType)
{
    return ObjectKitSpawn(mRoomId, type, place, subtype, monsterType);
}

GameObject* ObjectKit::MakeMonster(int type, CombatPlace place, int hearts, int level)
{
    return ObjectKitMakeMonster(mRoomId, type, place, hearts, level);
}

GameObject* ObjectKit::MakeKnight(int type, CombatPlace place, int hearts)
{
    return ObjectKitMakeKnight(mRoomId, type, place, hearts);
}

void ObjectKitStep(int steps)
{
    for (int step = 0; step < steps; step++)
    {
        // The pointers are gathered before any update, so an object spawned by an update is not in
        // this list. An object flagged for removal by an earlier one still gets its update in the
        // same step.
        std::vector<GameObject*> objects;
        GameObject* pObject = nullptr;
        while (gBoard->IterateNextObject(&pObject))
            objects.push_back(pObject);
        for (GameObject* pUpdated : objects)
            pUpdated->GameObjectUpdate();
        // Freed only after the loop: freeing between updates could leave dead pointers in the
        // list.
        gBoard->FreeRemovedObjects();
    }
}

void ObjectKit::Step(int steps)
{
    ObjectKitStep(steps);
}

std::vector<GameObject*> ObjectKit::ObjectsOfType(int type)
{
    std::vector<GameObject*> found;
    GameObject* pObject = nullptr;
    while (gBoard->IterateNextObject(&pObject))
    {
        if (pObject->mObjectType == type)
            found.push_back(pObject);
    }
    return found;
}

std::vector<std::string> ObjectKit::Popups()
{
    std::vector<std::string> texts;
    for (GameObject* pText : ObjectsOfType(GO_FLOATING_TEXT))
        texts.push_back(pText->mText.CStr());
    return texts;
}

void ObjectKit::StandInRow(int type, const GameObjectTypeRow& row)
{
    // The replace call hands back the old row, which is kept for TearDown.
    mReplacedRows.push_back({type, GameObjectTypeReplace(type, row)});
}

void ObjectKit::GiveAffix(const GameObject* pKnight, int affixId)
{
    mAffixes.insert({GameObjectGetId(pKnight), affixId});
}

void ObjectKit::GiveAnyKnightAffix(int affixId)
{
    mAnyKnightAffixes.insert(affixId);
}

std::vector<ParticleSystem*> ObjectKit::ParticlesOf(XAsset* pParticle)
{
    std::vector<ParticleSystem*> systems;
    ParticleSystem* pSystem = nullptr;
    while (ParticleIterateNextActive(&pSystem))
    {
        if (pSystem->mAsset == pParticle)
            systems.push_back(pSystem);
    }
    return systems;
}

// ---- Drawing ----

void ObjectKit::StartDrawing()
{
    mSprites.Start();
}

void ObjectKit::SizedTexture(XAsset* pHandle, int width, int height)
{
    // Does not go through mSprites, so it works before StartDrawing; AnswerLikeARun counts on
    // that.
    SpriteRecorder::SizedTexture(pHandle, width, height);
}

std::vector<KitQuad> ObjectKit::Draw(const std::function<void()>& draw)
{
    return mSprites.Draw(draw);
}

std::vector<std::string> ObjectKit::SoundsPlayed()
{
    std::vector<std::string> paths;
    SoundInstance* pInstance = nullptr;
    // A sound played twice has two instances and is listed twice. Sorting the paths frees a test
    // from the order of the pool.
    while (IterateNext(&SoundGetAppData()->mInstances, &pInstance))
    {
        if (pInstance->mPlaying)
            paths.push_back(AssetGetPath(pInstance->mSound).CStr());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

void ObjectKit::ForgetSounds()
{
    SoundDisposeForGame();
}
