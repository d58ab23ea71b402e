// The game's own scripted sequences, kept in its pool "Interactions" apart from the engine's
// registered interactions.
#pragma once

#include <cstdint>

// Every kind of sequence begins with this.
struct InteractionOldHeader
{
    int32_t mKind;
    int32_t mStep;        // 0 at creation
    int32_t mStartTick;   // game steps since the game started, at creation
    int32_t mDelay;       // steps still to wait before the next update
    int32_t mNextStep;    // taken when the wait ends
    int32_t mFinished;    // 1: disposed and freed at the next pool update
    int32_t mWaitFor;     // id of another entry; while it lives this one waits
};

// One pool entry: as large as the largest kind of sequence.
union UnionInteractionTypes
{
    InteractionOldHeader mHeader;
};

struct GameObject;

// The pool's life; the Board's initialisation, step and destructor call these.
void InteractionsOldInit();
void InteractionsOldUpdate();
void InteractionsOldDestroy();

// The skeleton king's intro: six skeletons walk in while the Board's mBossIntroRunning is set.
void SkeletonKingIntroStart(GameObject* pKing);
