#include "code/screens/Player.h"

#include <gtest/gtest.h>

// The record is the profile file's: a new one is all zero and not valid until initialised.
TEST(Player, NewRecordIsZeroAndNotValid)
{
    Player player;
    EXPECT_FALSE(player.IsValid());
    const uint8_t* pBytes = (const uint8_t*)&player;
    for (size_t i = 0; i < sizeof(Player); i++)
        ASSERT_EQ(pBytes[i], 0) << "byte " << i;
    player.mValidMarker = PLAYER_VALID_MARKER;
    EXPECT_TRUE(player.IsValid());
}
