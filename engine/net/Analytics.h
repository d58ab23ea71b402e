// Usage events posted to an analytics service's measurement endpoint ("/collect"). The service's
// host and the tracking ids are settings, empty by default; while one a hit needs is empty,
// nothing is sent.
#pragma once

#include "core/XString.h"

constexpr int ANALYTICS_SETTING_SIZE = 256;   // bytes of each setting, terminator included
extern const char ANALYTICS_PLATFORM_SUFFIX[];   // behind the version in an event's label

// False, and nothing changed, when a text does not fit or the host is neither empty nor a host
// with an optional port (NetAddressIsHostText).
bool AnalyticsSetService(const char* pHost, const char* pEventTrackingId, const char* pScreenViewTrackingId);
void AnalyticsReportEvent(const char* pAction, int value);
// Sees every event reported, whether or not a service is set, so callers' events can be checked
// without a network; null: none.
typedef void (*AnalyticsEventHook)(const char* pAction, int value);
void AnalyticsSetEventHook(AnalyticsEventHook hook);
void AnalyticsReportScreenView();
// Drains the network message queue; the game calls it in each update step.
void AnalyticsUpdate();

// Hit bodies: form fields in the service's key order, each value percent-encoded.
XString AnalyticsEventHit(const char* pAction, int value);
XString AnalyticsScreenViewHit();
