#include "Analytics.h"

#include "Http.h"
#include "NetAddress.h"
#include "NetLookup.h"
#include "Network.h"

#include "app/AppInterface.h"
#include "core/XAssert.h"
#include "core/XLog.h"

#include <cstring>

const char ANALYTICS_PLATFORM_SUFFIX[] = " Linux";
static const char kClientId[] = "555";

// Set by the application whenever it likes; they outlive every start and stop of the network.
static char gAnalyticsHost[ANALYTICS_SETTING_SIZE];
static char gEventTrackingId[ANALYTICS_SETTING_SIZE];
static char gScreenViewTrackingId[ANALYTICS_SETTING_SIZE];
static AnalyticsEventHook gAnalyticsEventHook;   // set and cleared by whoever watches the events

// The host's address, looked up once per host setting while the network is up; it outlives the
// network's stops as the settings do.
static NetLookup gAnalyticsLookup;

// Hits reported before the host's address is known; they go once it is, and are dropped when it
// cannot be had or the host changes.
struct WaitingHit
{
    bool mScreenView;
    char mAction[ANALYTICS_ACTION_SIZE];
    int mValue;
};
static WaitingHit gWaitingHits[ANALYTICS_WAITING_HITS];
static int gWaitingHitCount;

bool AnalyticsSetService(const char* pHost, const char* pEventTrackingId, const char* pScreenViewTrackingId)
{
    const char* pTexts[] = {pHost, pEventTrackingId, pScreenViewTrackingId};
    for (const char* pText : pTexts)
    {
        if (strlen(pText) >= (size_t)ANALYTICS_SETTING_SIZE)
            return false;
    }
    if (pHost[0] != 0 && !NetAddressIsHostText(pHost))
        return false;
    // A tracking id goes into a form field; blanks or control bytes in one are no id.
    if (!HttpIsWord(pEventTrackingId) || !HttpIsWord(pScreenViewTrackingId))
        return false;
    if (strcmp(pHost, gAnalyticsHost) != 0)
    {
        NetLookupCancel(&gAnalyticsLookup);
        gWaitingHitCount = 0;
    }
    strcpy(gAnalyticsHost, pHost);
    strcpy(gEventTrackingId, pEventTrackingId);
    strcpy(gScreenViewTrackingId, pScreenViewTrackingId);
    return true;
}

struct FormField
{
    const char* mKey;
    const char* mValue;
};

static XString sForm(const FormField* pFields, int count)
{
    XString form;
    for (int i = 0; i < count; i++)
        HttpAppendFormField(&form, pFields[i].mKey, pFields[i].mValue);
    return form;
}

XString AnalyticsEventHit(const char* pAction, int value)
{
    XASSERT(gAppInterface);
    XString label = XStringFormat("%s%s", gAppInterface->mVersion, ANALYTICS_PLATFORM_SUFFIX);
    XString valueText = XStringFromInt(value);
    const FormField kFields[] = {
        {"v", "1"},
        {"tid", gEventTrackingId},
        {"cid", kClientId},
        {"t", "event"},
        {"ec", gAppInterface->mTitle},
        {"ea", pAction},
        {"el", label},
        {"ev", valueText},
    };
    return sForm(kFields, XARRAY_COUNT(kFields));
}

XString AnalyticsScreenViewHit()
{
    XASSERT(gAppInterface);
    const FormField kFields[] = {
        {"v", "1"},
        {"tid", gScreenViewTrackingId},
        {"cid", kClientId},
        {"t", "screenview"},
        {"an", "AppName2"},
        {"av", gAppInterface->mVersion},
        {"aid", "AppID2"},
        {"aiid", "AppInstaller2"},
        {"cd", gAppInterface->mTitle},
    };
    return sForm(kFields, XARRAY_COUNT(kFields));
}

static bool sIsConfigured(const char* pTrackingId)
{
    return gAnalyticsHost[0] != 0 && pTrackingId[0] != 0;
}

void AnalyticsSetEventHook(AnalyticsEventHook hook)
{
    gAnalyticsEventHook = hook;
}

// Starts the host's lookup once the sockets are up, and takes its answer when it came.
static NetLookupStatus sUpdateLookup()
{
    if (gAnalyticsHost[0] == 0 || gNetwork == nullptr)
        return (NetLookupStatus)gAnalyticsLookup.status;
    if (gAnalyticsLookup.status == NET_LOOKUP_NONE)
        NetLookupStart(&gAnalyticsLookup, gAnalyticsHost, HTTP_DEFAULT_PORT);
    return NetLookupUpdate(&gAnalyticsLookup);
}

static void sPost(bool screenView, const char* pAction, int value)
{
    XString hit = screenView ? AnalyticsScreenViewHit() : AnalyticsEventHit(pAction, value);
    NetHttpPostTo(gAnalyticsLookup.address, gAnalyticsHost, "/collect", hit);
}

static void sWait(bool screenView, const char* pAction, int value)
{
    if (gWaitingHitCount == ANALYTICS_WAITING_HITS || strlen(pAction) >= sizeof(WaitingHit::mAction))
        return;
    WaitingHit* pHit = &gWaitingHits[gWaitingHitCount++];
    pHit->mScreenView = screenView;
    strcpy(pHit->mAction, pAction);
    pHit->mValue = value;
}

// Never waits for the host's address: without it the hit waits or is dropped.
static void sReport(bool screenView, const char* pAction, int value)
{
    NetLookupStatus status = sUpdateLookup();
    if (status == NET_LOOKUP_DONE)
        sPost(screenView, pAction, value);
    else if (status != NET_LOOKUP_FAILED)
        sWait(screenView, pAction, value);
}

void AnalyticsReportEvent(const char* pAction, int value)
{
    if (gAnalyticsEventHook != nullptr)
        gAnalyticsEventHook(pAction, value);
    if (sIsConfigured(gEventTrackingId))
        sReport(false, pAction, value);
}

void AnalyticsReportScreenView()
{
    if (sIsConfigured(gScreenViewTrackingId))
        sReport(true, "", 0);
}

static void sSendWaitingHits()
{
    NetLookupStatus status = sUpdateLookup();
    if (status != NET_LOOKUP_DONE && status != NET_LOOKUP_FAILED)
        return;
    for (int i = 0; i < gWaitingHitCount && status == NET_LOOKUP_DONE; i++)
    {
        // Built from the settings as they are now: a hit whose tracking id was emptied while it
        // waited is not sent, as it would not be if reported now.
        const WaitingHit& hit = gWaitingHits[i];
        if (sIsConfigured(hit.mScreenView ? gScreenViewTrackingId : gEventTrackingId))
            sPost(hit.mScreenView, hit.mAction, hit.mValue);
    }
    gWaitingHitCount = 0;
}

// A hit that found no connection is lost, as any hit may be; the line says so without naming the
// service or its ids.
static void sNoteMessage(int type)
{
    if (type == NETMSG_HTTP_CONNECT_FAILED || type == NETMSG_CONNECT_FAILED)
        XDebugPrintf("Analytics: no connection to the usage service; the hit is dropped");
    else if (type != NETMSG_CONNECTED && type != NETMSG_HTTP_RESPONSE && type != NETMSG_HTTP_CLOSED)
        XDebugPrintf("Analytics unknown message type %d", type);
}

void AnalyticsUpdate()
{
    if (gNetwork == nullptr)
        return;
    sSendWaitingHits();
    XList<NetworkMessage*>* pQueue = NetworkMessageQueue();
    while (!pQueue->IsEmpty())
    {
        NetworkMessage* pMessage = pQueue->RemoveHead();
        sNoteMessage(pMessage->messageType);
        NetMessageFree(pMessage);
    }
}
