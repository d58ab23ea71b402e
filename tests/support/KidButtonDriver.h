// Plays the kid's turns of a fight as a player at the Board's action buttons would: the special
// while the mana allows it, else Swing (or Charge, which shares its button), else Pass. It only
// chooses and says where to press; the caller presses there (a click through the program's
// window, or the Board's own mouse entry), so one driver serves the whole program and a lone Board.
#pragma once

#include "math/Vector.h"

#include <utility>
#include <vector>

struct KidButtonPress
{
    int mSlot;              // kid action slot: 0 attack, 1 special, 3 pass
    bool mCharge;           // the attack button charged rather than swung
    int mKidType;           // the object type of the knight whose turn it was
};

// Kid action slots.
constexpr int KID_SLOT_ATTACK = 0;
constexpr int KID_SLOT_SPECIAL = 1;
constexpr int KID_SLOT_PASS = 3;

class KidButtonDriver
{
public:
    // The slots in the order the player tries them; the default plays to win.
    explicit KidButtonDriver(std::vector<int> preference = {KID_SLOT_SPECIAL, KID_SLOT_ATTACK, KID_SLOT_PASS})
        : mPreference(std::move(preference))
    {
    }

    // The slot a player presses now, or -1 while no kid waits for a button (the Board busy, no
    // combat, the turn a monster's).
    int Choose() const;
    // The middle of the slot's click area, in virtual pixels.
    static Vec2 PointOf(int slot);
    // Remembers a press of the chosen slot, before the caller presses it.
    void Record(int slot);

    const std::vector<KidButtonPress>& Presses() const { return mPresses; }
    int CountPresses(int slot, bool charge = false) const;

private:
    std::vector<int> mPreference;
    std::vector<KidButtonPress> mPresses;
};
