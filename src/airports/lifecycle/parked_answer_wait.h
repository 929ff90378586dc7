#pragma once
// The run's start loads the park airport under the user at once, and its
// first plan places RealTraffic's parked aircraft first. The traffic reader
// fetches them between two of its requests, so the start-up thread waits for
// that answer: at most one request's time-out plus one of the reader's pauses.

// True when the load may go on: the answer came, no reader serves asks, or
// the limit passed (the plan then goes on without it, and the late answer
// asks for a reload of the static parking). False when an exit or a stop cut
// the wait short.
bool gf_waitForParkedTrafficAnswer();
