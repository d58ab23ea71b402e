// The monster kit for the bosses and the scripted fights: the star boss, swalligator, turtle and
// wizard flanims get one definition each, every action 34 steps long; counted in updates after
// the step an action starts, the one-shot actions ("basic_attack", "special_attack",
// "hide_down", "move" ...) fire "contact" on the 17th; the star's "laser_attack" fires
// "start_laser" on the 7th and "stop_laser" on the 27th, "dots_attack" fires "spawn_dot" on the
// 17th, and "laser_dots_attack" all three. Board monster
// spawns in a slot are answered as the Board does (the slot's cell, reserved). Step runs one
// Board step as the Board's own does: the game clock moves 10 ms, the engine's interactions and
// the old pool run, then every object updates.
#pragma once

#include "MonsterKit.h"

#include <functional>

class BossKit : public MonsterKit
{
protected:
    void SetUp() override;
    void TearDown() override;

public:
    void Step(int steps = 1);
    // Steps until `done` answers true, asked before each step (at most `steps`); the steps taken.
    int StepUntil(int steps, const std::function<bool()>& done);
    // The view box the star boss looks for cloud platforms in: the whole room.
    void ViewWholeRoom();
};

constexpr int BOSS_KIT_LASER_START_STEP = 7;
