// Room instances: the spawned rooms of a run, chained one after another in the Board's pool.
#pragma once

#include "math/Vector.h"

#include <cstdint>

struct RoomLayout;

constexpr uint32_t ROOMINSTANCEID_NONE = 0;

struct RoomInstance
{
    int32_t mRoomLayoutIndex;   // the room's index in the Board's mRunLayout
    int32_t mDropRoomIndex;     // its row in the run's drop plan
    int32_t mKind;              // copied from the layout room
    int32_t mBackground;
    Vec3I mPosition;            // in whole rooms: (0, 0, 0) for a chain's first, then one further in x
    uint32_t mNextRoomInstanceID;
};

// A new room of the Board's pool for that layout room, linked after the previous one (none only
// for a chain's first room, layout room 0).
uint32_t RoomInstanceCreate(uint32_t prevRoomInstanceId, int roomLayoutIndex);
// The party moves on, after the Board advanced mRoomLayoutIndex: past the last room the layout is
// rolled again; a room already chained is reused, else a new one is made and queued for spawning.
void RoomLayoutMoveToNextRoom();
// The room's formation, boss or special content, then its parallax layers and clutter.
void RoomSpawnFromLayout(uint32_t roomInstanceId);
void CreateEncounterBoss(const RoomLayout* pRoom, uint32_t roomInstanceId, int bossType);
void CreateEncounterPedestal(const RoomLayout* pRoom, uint32_t roomInstanceId);
