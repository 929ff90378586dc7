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
// Also the traffic client's refPosition, the centre of its range filter.
void gf_setReaderUserPosition(const ReaderUserPosition& position);
// The main-loop thread's copy of the user aircraft's snapshot, handed to the readers.
void gf_copyUserPositionForReaders();
// Reader side: one consistent copy.
ReaderUserPosition gf_readerUserPosition();
