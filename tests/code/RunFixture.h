// A Board that runs: the objects' and screens' doubles answer as a small world would, so the
// frame update, state machine, combat turns and run flow can be driven step by step.
//   - Knights spawn as objects of their type waiting on the knights' side; a walk takes the
//     steps its speed gives (120 for a walk-in) and ends on the target place; a walk out takes 40.
//   - Monsters are live from their creation until Kill (death state, flagged for removal); they
//     stand ready and never step forward; MonsterCombatActionStart answers mMonstersAct.
//   - Combat places follow the Board's grid: a room's entrance is 4 columns before its centre,
//     monsters stand from 3 columns after it, rows 0..2; objects stand on the nearest place.
//   - The world map's quest start starts the run at that place, as the real one does.
#pragma once

#include "code/Board.h"
#include "sound/SoundInterface.h"

#include "support/GameFixture.h"

#include <string>
#include <vector>

// A sound back end that plays everything and remembers what, in place of the fixture's silent one
// from Start to Stop.
class PlayedSounds : public SoundInterface
{
public:
    bool SoundInterfacePlay(SoundInstance& instance, float, float, float, bool, int) override;
    void Start();
    void Stop();
    int Count(XAsset* pSound) const;

    std::vector<XAsset*> mPlayed;

private:
    SoundInterface* mpPrevious = nullptr;
};

class RunFixture : public GameFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Cards in team positions 0.. (slots 7..).
    void GiveTeam(std::initializer_list<int> cardTypes);
    GameObject* AddKnight(int type, Vec3I home);
    GameObject* AddMonster(int type, uint32_t roomId = 0);
    std::vector<GameObject*> Objects(int type = GO_NONE);
    std::vector<GameObject*> Knights();
    // A run of a one-room layout of that kind and content, entered as the run flow enters rooms.
    uint32_t EnterOneRoom(int kind, int content = 0, int runType = 14);
    void Steps(int count);                  // Board::Update calls
    std::string PlaceText(const GameObject* pObject);

    Board* mpBoard = nullptr;
    bool mMonstersAct = false;
};
