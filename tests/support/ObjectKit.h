// The kit of the game-object tests (tests/objects): a real Board as the Board scene mode makes
// it (object and room pools, combat grid, services) with one combat room at the origin as its
// current room, in combat (board state 3) at depth factor 0.5; the run library and the screens
// are the recording doubles (DoubleRecorder.h), which the kit answers as a plain run would:
//   - GorbItemInitOfType fills the item's type; GorbCreateForDrop makes a bat (item type 20);
//   - GetGorbImage draws every item with "res/new_gorb.texture", a 40 × 60 memory texture;
//   - KnightGetWeaponPower is 6; the expected powers of level n are 10 + n (attack) and 8 + n
//     (defence); KnightGetArmorPower is 2;
//   - KnightHasAffix and AnyKnightHasAffix answer what GiveAffix and GiveAnyKnightAffix set.
// A test sets other answers with DoubleAnswer / DoubleAnswerWith after SetUp.
// Every sound of the asset table is a short silent memory sound played through the real sound
// front end on the DirectSound stand-in's manual device, so a play stays in the instance pool
// until ForgetSounds: SoundsPlayed lists what the objects played. gRandom starts from seed 1.
// Flanims, particles and attachments are the engine's own pools (flanims and attachments empty
// until their modules are built: creation answers as a full pool does).
// Drawing tests call StartDrawing: the recording graphics back end (TestGraphics) takes the
// sprite batch, drawn with memory sprite materials; SizedTexture gives a table handle a memory
// texture of a known size; Draw runs a drawing inside a sprite span and answers its quads.
#pragma once

#include "code/objects/CombatPlace.h"
#include "code/objects/GameObjectTypes.h"
#include "support/GameFixture.h"
#include "support/SpriteRecorder.h"

#include "render/Color.h"

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct GameObject;
struct ParticleSystem;
struct XAsset;

// The kit's Board and fighters, for fixtures that bring up the application their own way (the
// display tests): the Board made and initialised with gRandom seeded first, its one room current;
// the room's id.
uint32_t ObjectKitStartBoard();
GameObject* ObjectKitSpawn(uint32_t roomId, int type, CombatPlace place, int subtype, int monsterType);
GameObject* ObjectKitMakeMonster(uint32_t roomId, int type, CombatPlace place, int hearts, int level);
GameObject* ObjectKitMakeKnight(uint32_t roomId, int type, CombatPlace place, int hearts);
void ObjectKitStep(int steps);   // as ObjectKit::Step
void ObjectKitAnswerPowers();   // the knights' and the expected powers the kit answers

class ObjectKit : public GameFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

public:   // the helpers are for the tests' own lambdas too
    // Made through Board::CreateObject (so through the type's own init), placed in the room at
    // the cell, post-initialised; not updated yet.
    GameObject* Spawn(int type, CombatPlace place, int subtype = 0, int monsterType = 0);
    // Fighters set up for the combat rules whatever their type's init does: in the room's combat
    // zone at the cell, with that many hearts of health.
    GameObject* MakeMonster(int type, CombatPlace place, int hearts, int level = 3);   // side 1, ready
    GameObject* MakeKnight(int type, CombatPlace place, int hearts);                   // side 2
    CombatPlace Cell(int x, int z) const;   // a cell of the room's monster block (x 1..4, z 0..2), or
                                            // of the knights' side (x 0, -1, ...)

    // One Board step: every object updates once (objects made during the step wait for the
    // next), then the Board frees the objects flagged for removal.
    void Step(int steps = 1);
    std::vector<GameObject*> ObjectsOfType(int type);
    std::vector<std::string> Popups();      // texts of the popup objects, in pool order

    // Stands a row in for a type until the test ends (a family whose own rows are not built).
    void StandInRow(int type, const GameObjectTypeRow& row);

    void GiveAffix(const GameObject* pKnight, int affixId);
    void GiveAnyKnightAffix(int affixId);

    std::vector<ParticleSystem*> ParticlesOf(XAsset* pParticle);   // live systems, in pool order

    void StartDrawing();
    void SizedTexture(XAsset* pHandle, int width, int height);
    std::vector<KitQuad> Draw(const std::function<void()>& draw);

    std::vector<std::string> SoundsPlayed();   // asset paths, sorted
    void ForgetSounds();

    uint32_t mRoomId = 0;

private:
    void AnswerLikeARun();
    std::set<std::pair<uint32_t, int>> mAffixes;   // {object id, affix}
    std::set<int> mAnyKnightAffixes;
    std::vector<std::pair<int, GameObjectTypeRow>> mReplacedRows;
    SpriteRecorder mSprites;
};
