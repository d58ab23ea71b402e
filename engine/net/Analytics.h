// Usage events posted to an analytics service's measurement endpoint ("/collect"). The service's
// host and the tracking ids are settings, empty by default; while one a hit needs is empty,
// nothing is sent.
#pragma once

#include "core/XString.h"

constexpr int ANALYTICS_SETTING_SIZE = 256;   // bytes of each setting, terminator included
constexpr int ANALYTICS_WAITING_HITS = 8;     // hits kept while the host is looked up; more are dropped
constexpr int ANALYTICS_ACTION_SIZE = 64;     // bytes of a waiting hit's action, terminator included
extern const char ANALYTICS_PLATFORM_SUFFIX[];   // behind the version in an event's label

// False, and nothing changed, when a text does not fit, the host is neither empty nor a host with
// an optional port (NetAddressIsHostText), or a tracking id holds blanks or control characters.
// A new host is looked up once, away from the main thread, while the network is up.
bool AnalyticsSetService(const char* pHost, const char* pEventTrackingId, const char* pScreenViewTrackingId);
// Fire and forget: a hit reported while the host's address is unknown waits for it (a few do, with
// actions under ANALYTICS_ACTION_SIZE bytes), and is dropped when the host does not resolve or its
// tracking id is emptied meanwhile.
void AnalyticsReportEvent(const char* pAction, int value);
// Sees every event reported, whether or not a service is set, so callers' events can be checked
// without a network; null: none.
typedef void (*AnalyticsEventHook)(const char* pAction, int value);
void AnalyticsSetEventHook(AnalyticsEventHook hook);
void AnalyticsReportScreenView();
// Sends the waiting hits once the host's address is known and drains the network message queue;
// the game calls it in each update step.
void AnalyticsUpdate();

// Hit bodies: form fields in the service's key order, each value percent-encoded.
XString AnalyticsEventHit(const char* pAction, int value);
XString AnalyticsScreenViewHit();
