// Room instances: the spawned rooms of a run, chained one after another in the Board's pool.
#pragma once

#include "math/Vector.h"

#include <cstdint>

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
