#pragma once
// The RealTraffic session: login at the start of the run phase (through the
// weather client), logout at exit (through the traffic client).

#include <cstdint>
#include <string>

// The wait between showing a refused login (402, 404, 405) and raising it.
inline constexpr std::int32_t g_rtRefusalWaitMsDefault = 10000;  // ms
// Test seam: a shorter wait.
void gf_setRtRefusalWaitMs(std::int32_t ms);

// Logs in. Only a reply with status 200 (the integer or the text "200") opens
// a session. 402, 404 and 405 are shown, then raised as user errors after the
// refusal wait; 500 raises system error 500 at once; 400 and a transport
// failure leave no session silently; any other status is shown and logged
// with its number and leaves no session. The service's wait after the reply
// (wrrl) follows on the steady clock of steady_sleep.h and ends early at an
// exit or stop. The traffic client then gets a copy of the session id (empty
// without a session), however the wait ended, so the exit ends the session.
void gf_rtLogin();

// Ends the session with the traffic client's session id.
void gf_rtLogout();

// True from a login that handed a session id to the traffic client until the
// first logout after it, whatever that logout's answer; false once a reset
// has emptied the traffic client's id. A login still waiting for its reply,
// or in its wait after it, has handed nothing over yet.
bool gf_rtLogoutDue();

// The login's reply as received: true when it opened a session (waits, server,
// licence type, session id and expiry taken); otherwise status := the reply's
// status. A reply that is no JSON raises the JSON library's error.
bool gf_rtTakeLoginReply(const std::string& text, std::int32_t& status);
// The logout's reply: true when it ended the session (the traffic client's
// session id emptied). A reply that is no JSON raises.
bool gf_rtTakeLogoutReply(const std::string& text);
