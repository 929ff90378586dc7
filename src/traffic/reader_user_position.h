#pragma once
// The user's position as the RealTraffic readers see it. The main loop refreshes
// it from the user aircraft's snapshot; the readers copy it, both under the
// traffic-buffer lock, so a request never mixes two positions.

struct ReaderUserPosition {
    double lat = 0;         // degrees
    double lon = 0;         // degrees
    double altitudeFt = 0;  // feet
};

// Writer side: the main loop, after each refresh of the user aircraft's snapshot.
void gf_setReaderUserPosition(const ReaderUserPosition& position);
// Reader side: one consistent copy.
ReaderUserPosition gf_readerUserPosition();
