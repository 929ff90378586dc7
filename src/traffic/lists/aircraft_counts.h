#pragma once
// The aircraft counts the window shows, recounted by the main loop once a
// second (every 100 cycles while no flight runs).

void gf_updateAircraftCounts();
