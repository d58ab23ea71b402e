// The object kit for the item tests: dropped items fly to the bag at ITEM_KIT_BAG_TARGET, a new
// item goes to the player's first empty bag slot (-1 when the bag is full), and at the test's
// end the items still flying to the HUD are dropped, as the kit's Board does not bank them.
#pragma once

#include "support/ObjectKit.h"

#include "math/Vector.h"

class ItemKit : public ObjectKit
{
protected:
    void SetUp() override;
    void TearDown() override;

public:
    // Steps the Board and then the physics, `steps` times.
    void StepWithPhysics(int steps);
};

constexpr Vec2 ITEM_KIT_BAG_TARGET = {960.0f, 674.0f};
