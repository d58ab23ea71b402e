// Registered interactions: timed, step-by-step behaviours of game-defined classes, kept in one
// pool and advanced once per game tick by the update routine their class registered.
#pragma once

#include "core/DataArray.h"

#include <cstddef>

constexpr int MAX_INTERACTION_TYPES = 1024;
constexpr int MAX_INTERACTION_SIZE = 552;    // every class is smaller than this, header included
constexpr int INTERACTION_POOL_SIZE = 1024;

typedef DataId InteractionHandle;            // 0: none
class Interaction;
typedef void (*InteractionFn)(Interaction* pInteraction);
typedef int (*InteractionTimeFn)();          // game ticks

// The header of every interaction class; the class's own fields follow it. Not polymorphic:
// the registered routines are the behaviour.
class Interaction
{
public:
    Interaction();                                        // mCreateTime := the time source
    static void* operator new(size_t size);               // one zeroed pool item
    static void operator delete(void* p);                 // only for a constructor that throws

    InteractionHandle GetHandle() const;
    void Kill();                                          // cleanup now, freed by the next pass
    void SetStep(int step);
    void Delay(int ticks, int nextStep = -1);             // -1: the step after this one
    void DelayUntil(int ticksAfterCreation, int nextStep = -1);
    void WaitForInteraction(InteractionHandle handle, int nextStep = -1);
    void Suspend();
    void Resume();
    // At most `maximum` live instances of this class per value: refuse (and kill) this one, or
    // replace the recorded one unless the first byte of its own fields is set.
    bool PolyphonyRefuseNew(int maximum, int value);
    bool PolyphonyReplaceOld(int maximum, int value);

    int mInteractionType;         // registered class id, 1 .. MAX_INTERACTION_TYPES - 1
    int mStep;
    int mCreateTime;
    int mStepStartTime;
    bool mSuspended;
    int mDelayTicks;
    int mNextStep;
    bool mMarkedForDelete;
    InteractionHandle mWaitHandle;
};

// Registers a class before start-up; the class name is documentation only.
class CRegisterInteraction
{
public:
    CRegisterInteraction(int id, InteractionFn update, InteractionFn cleanup, int size, const char* className);
};

void InteractionsInitialize(InteractionTimeFn time);
void InteractionsDispose();                               // runs no cleanup routine
void InteractionsUpdate();                                // one game tick
Interaction* InteractionGet(InteractionHandle handle);    // null when stale or 0
void InteractionKill(InteractionHandle handle);

// A class id, the caller's value and three zeros key the polyphony counts.
struct PolyphonyKey
{
    int mValues[5];
};
// The value, then up to four ints of a zero-terminated list, padded with zeros.
void PolyphonyKeyMake(PolyphonyKey* pKey, int value, const int* pList);
