#pragma once
// The weather reader: a thread of its own that keeps the QNH current. It
// alternates the nearest weather station and the weather at the user's
// position for that station, each followed by the service's wait (wrrl).

// The thread body, started detached by the run phase after the login. It ends
// on the weather client's stop flag (status 9999, quietly) or on a failure,
// which stops the traffic reader too and ends in gf_readerStopped (a restart
// on status 401).
void gf_weatherReaderThread();
