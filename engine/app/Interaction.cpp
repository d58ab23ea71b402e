#include "Interaction.h"

#include "core/XAssert.h"
#include "core/XMap.h"

#include <cstdint>

// The storage of any registered class.
struct alignas(8) LargeInteraction
{
    uint8_t mBytes[MAX_INTERACTION_SIZE];
};

struct PolyphonyData
{
    InteractionHandle mHandle;   // the instance recorded last
    int mCount;
};

struct InteractionGlobals
{
    DataArray<LargeInteraction> mPool;
    InteractionFn pfnUpdates[MAX_INTERACTION_TYPES] = {};
    InteractionFn pfnCleanups[MAX_INTERACTION_TYPES] = {};
    XMap<PolyphonyKey, PolyphonyData> mPolyphony;
    InteractionTimeFn mpTime = nullptr;
};

// Constant-initialised, so registrations from other static initialisers land in the tables
// whatever the order; the destructor frees a pool and map still alive at exit.
static constinit InteractionGlobals gInteractions;

static constexpr int POLYPHONY_BUCKETS = 1024;
static constexpr size_t INTERACTION_HEADER_SIZE = sizeof(Interaction);

CRegisterInteraction::CRegisterInteraction(int id, InteractionFn update, InteractionFn cleanup, int size, const char*)
{
    XASSERT_CHECK(id < MAX_INTERACTION_TYPES, "id < MAX_INTERACTION_TYPES", "Registered interaction enum too high.");
    XASSERT_CHECK(size < MAX_INTERACTION_SIZE, "size < MAX_INTERACTION_SIZE", "Registered interaction size too large.");
    XASSERT(id > 0);
    gInteractions.pfnUpdates[id] = update;
    gInteractions.pfnCleanups[id] = cleanup;
}

void InteractionsInitialize(InteractionTimeFn time)
{
    DataArrayInitialize(&gInteractions.mPool, INTERACTION_POOL_SIZE, "Interactions");
    gInteractions.mPolyphony.SetNumBuckets(POLYPHONY_BUCKETS);
    gInteractions.mpTime = time;
}

void InteractionsDispose()
{
    gInteractions.mPolyphony.Dispose();
    DataArrayDispose(&gInteractions.mPool);
}

static int sNow()
{
    return gInteractions.mpTime();
}

// Null for an id outside the tables, so a corrupt id meets the assertions instead of memory.
static InteractionFn sRoutine(const InteractionFn* pTable, int type)
{
    return type > 0 && type < MAX_INTERACTION_TYPES ? pTable[type] : nullptr;
}

Interaction::Interaction()
{
    mCreateTime = sNow();
}

void* Interaction::operator new(size_t size)
{
    XASSERT(size <= sizeof(LargeInteraction));
    return DataArrayAlloc(&gInteractions.mPool);
}

// Instances otherwise end only through Kill and the next pass.
void Interaction::operator delete(void* p)
{
    DataArrayFree(&gInteractions.mPool, (LargeInteraction*)p);
}

InteractionHandle Interaction::GetHandle() const
{
    return DataArrayGetId((const LargeInteraction*)this);
}

Interaction* InteractionGet(InteractionHandle handle)
{
    if (handle == 0)
        return nullptr;
    return (Interaction*)DataArrayTryToGet(&gInteractions.mPool, handle);
}

void InteractionKill(InteractionHandle handle)
{
    Interaction* pInteraction = InteractionGet(handle);
    if (pInteraction != nullptr)
        pInteraction->Kill();
}

// A class without a cleanup routine has nothing to release.
void Interaction::Kill()
{
    mMarkedForDelete = true;
    InteractionFn cleanup = sRoutine(gInteractions.pfnCleanups, mInteractionType);
    if (cleanup != nullptr)
        cleanup(this);
}

void Interaction::SetStep(int step)
{
    mStep = step;
    mStepStartTime = sNow();
}

static int sNextStep(const Interaction* pInteraction, int nextStep)
{
    return nextStep == -1 ? pInteraction->mStep + 1 : nextStep;
}

void Interaction::Delay(int ticks, int nextStep)
{
    mDelayTicks = ticks;
    mNextStep = sNextStep(this, nextStep);
}

void Interaction::DelayUntil(int ticksAfterCreation, int nextStep)
{
    mDelayTicks = mCreateTime + ticksAfterCreation - sNow();
    mNextStep = sNextStep(this, nextStep);
}

void Interaction::WaitForInteraction(InteractionHandle handle, int nextStep)
{
    mWaitHandle = handle;
    mNextStep = sNextStep(this, nextStep);
}

void Interaction::Suspend()
{
    mSuspended = true;
}

void Interaction::Resume()
{
    mSuspended = false;
}

static void sWake(Interaction* pInteraction)
{
    pInteraction->mDelayTicks = 0;
    pInteraction->mWaitHandle = 0;
    pInteraction->SetStep(pInteraction->mNextStep);
}

// A delay of n skips n - 1 ticks and wakes on the n-th; a wait wakes once its interaction is gone.
static bool sIsWaiting(Interaction* pInteraction)
{
    if (pInteraction->mSuspended)
        return true;
    if (pInteraction->mWaitHandle != 0)
    {
        if (InteractionGet(pInteraction->mWaitHandle) != nullptr)
            return true;
        sWake(pInteraction);
        return false;
    }
    if (pInteraction->mDelayTicks <= 0)
        return false;
    if (--pInteraction->mDelayTicks > 0)
        return true;
    sWake(pInteraction);
    return false;
}

static void sRunUpdate(Interaction& i)
{
    XASSERT(i.mMarkedForDelete == false);
    XASSERTMSG(i.mInteractionType != 0, "Forgot to set mInteractionType");
    InteractionFn update = sRoutine(gInteractions.pfnUpdates, i.mInteractionType);
    XASSERT_CHECK(update != NULL, "gInteractions.pfnUpdates[i.mInteractionType] != NULL", "No update function?");
    if (update != nullptr)
        update(&i);
}

// Instances made during the pass are reached when they lie after the walk; killed ones are
// freed when the walk reaches them.
void InteractionsUpdate()
{
    LargeInteraction* pItem = nullptr;
    while (IterateNext(&gInteractions.mPool, &pItem))
    {
        Interaction* pInteraction = (Interaction*)pItem;
        if (pInteraction->mMarkedForDelete)
            DataArrayFree(&gInteractions.mPool, pItem);
        else if (!sIsWaiting(pInteraction))
            sRunUpdate(*pInteraction);
    }
}

void PolyphonyKeyMake(PolyphonyKey* pKey, int value, const int* pList)
{
    *pKey = PolyphonyKey{};
    pKey->mValues[0] = value;
    for (int i = 0; pList != nullptr && i < 4 && pList[i] != 0; i++)
        pKey->mValues[i + 1] = pList[i];
}

// True when this instance may run without a look at the recorded one: the key is new (this
// instance is recorded) or still under its maximum (counted, and recorded when asked).
static bool sPolyphonyAllows(Interaction* pInteraction, int maximum, int value, bool recordLatest,
                             PolyphonyData** ppData)
{
    PolyphonyKey key = {{pInteraction->mInteractionType, value, 0, 0, 0}};
    PolyphonyData* pData = gInteractions.mPolyphony.Find(key);
    *ppData = pData;
    if (pData == nullptr)
    {
        gInteractions.mPolyphony.Set(key, PolyphonyData{pInteraction->GetHandle(), 1});
        return true;
    }
    if (pData->mCount >= maximum)
        return false;
    pData->mCount++;
    if (recordLatest)
        pData->mHandle = pInteraction->GetHandle();
    return true;
}

bool Interaction::PolyphonyRefuseNew(int maximum, int value)
{
    PolyphonyData* pData;
    if (sPolyphonyAllows(this, maximum, value, true, &pData))
        return true;
    if (InteractionGet(pData->mHandle) != nullptr)
    {
        Kill();
        return false;
    }
    pData->mHandle = GetHandle();
    return true;
}

bool Interaction::PolyphonyReplaceOld(int maximum, int value)
{
    PolyphonyData* pData;
    if (sPolyphonyAllows(this, maximum, value, false, &pData))
        return true;
    Interaction* pOld = InteractionGet(pData->mHandle);
    if (pOld != nullptr)
    {
        // The class's first byte says whether its recorded instance may be replaced.
        if (((const uint8_t*)pOld)[INTERACTION_HEADER_SIZE] != 0)
            return false;
        pOld->Kill();
    }
    pData->mHandle = GetHandle();
    return true;
}
