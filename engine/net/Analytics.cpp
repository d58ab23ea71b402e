#include "Analytics.h"

#include "Http.h"
#include "NetAddress.h"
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

void AnalyticsReportEvent(const char* pAction, int value)
{
    if (gAnalyticsEventHook != nullptr)
        gAnalyticsEventHook(pAction, value);
    if (sIsConfigured(gEventTrackingId))
        NetHttpPost(gAnalyticsHost, "/collect", AnalyticsEventHit(pAction, value));
}

void AnalyticsReportScreenView()
{
    if (sIsConfigured(gScreenViewTrackingId))
        NetHttpPost(gAnalyticsHost, "/collect", AnalyticsScreenViewHit());
}

void AnalyticsUpdate()
{
    if (gNetwork == nullptr)
        return;
    XList<NetworkMessage*>* pQueue = NetworkMessageQueue();
    while (!pQueue->IsEmpty())
    {
        NetworkMessage* pMessage = pQueue->RemoveHead();
        int type = pMessage->messageType;
        if (type != NETMSG_CONNECTED && type != NETMSG_HTTP_RESPONSE && type != NETMSG_HTTP_CLOSED)
            XDebugPrintf("Analytics unknown message type %d", type);
        NetMessageFree(pMessage);
    }
}
