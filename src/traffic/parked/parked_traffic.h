#pragma once
// Parked traffic for the static parking plan: what RealTraffic reports
// standing on the stands within 3 nm of the park airport.
//
// The request never runs on the 10 ms main loop: the main loop asks for it,
// the traffic reader makes the request between two live polls and decodes the
// reply, and the plan's synchronous gf_fetchParkedTraffic serves the answer to
// the latest ask. The park-airport tick asks when it chooses the park airport,
// so the first plan, a tick later, finds the answer (the run's start, which
// loads at once, waits for it); the first step of a static-parking reload
// asks, so its second step 15 seconds later finds the answer. A plan that
// finds none asks itself, and when that answer arrives a reload of the static
// parking is requested, so the plan takes it within two 15-second steps.

#include "foundation/geo.h"
#include "traffic/realtraffic/rt_client.h"

#include <string>

// The box of 3 nm around an airport (never inverted, see gf_clampQueryBox).
RtBox gf_parkedBoxAround(const LatLon& airport);

// Main-loop thread: asks the traffic reader for the parked traffic around the
// park airport; nothing when no park airport is set. An answer not yet served
// is superseded.
void gf_askParkedTraffic();

// Traffic reader thread: an ask waits, and serving it (request and decoding;
// the answer is kept for gf_fetchParkedTraffic).
bool gf_parkedTrafficAsked();
void gf_serveParkedTrafficAsk();

// Traffic reader thread: held while its loop runs, which serves the asks
// between its requests. Only then is an answer worth waiting for.
class ParkedAskServing {
public:
    ParkedAskServing();
    ~ParkedAskServing();
    ParkedAskServing(const ParkedAskServing&) = delete;
    ParkedAskServing& operator=(const ParkedAskServing&) = delete;
};

// True while the answer to the latest ask is still to come from a reader
// that serves asks (the ask waits or is being served).
bool gf_parkedTrafficAnswerAwaited();

// Main-loop thread, for the parking plan. True when the answer to the latest
// ask for the park airport's box was a reply with status 200: the client's
// parked list then holds its records (ages in half hours, youngest first, one
// per stand and callsign, MAX_FIT applied unless RT_PARKTRAFFIC_ONLY, none
// older than a day, none on the user's reserved stand or the stand the user's
// aircraft stands on). False when the request failed (a transport error, a
// bad reply, a status other than 200: parked is left as it was, so one
// network glitch never empties an airport) or when no answer is there yet.
// Status 400 and 403 raise system errors 400 and 403.
bool gf_fetchParkedTraffic();

// The names of the stands the parked list leaves out, supplied by the static
// parking: the user's reserved stand, and the stand nearest to a position when
// the user's aircraft stands on it. Unset, no stand is left out. The run's
// start installs the stand choice's lookups (gf_installParkedStandSources).
struct ParkedStandSources {
    std::string (*reservedStand)() = nullptr;
    std::string (*closestStandName)(const LatLon& position) = nullptr;
};
void gf_setParkedStandSources(ParkedStandSources sources);

// Before a restart: no ask waits and no answer is kept.
void gf_resetParkedTrafficFetch();
