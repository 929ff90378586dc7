#pragma once
// The two reader lights from the clients' state; main loop, at its start and
// every 15 seconds.

// Nothing before a login. A light changes only when its client's lightOn
// changes: 1 (running) when the weather step succeeded / the last poll
// brought records, 2 (idle) when that stops. Each change repaints.
void gf_updateRtLights();
