#pragma once
// DESTINATION: the airport the user flies to, which becomes the first park
// airport. Runs on the main-loop thread (Enter in its box is handed over by the
// window) and on the start-up thread, which becomes the main-loop thread.

#include "foundation/geo.h"

#include <string_view>

// Enter in the DESTINATION box: an emptied box clears the destination for this
// run only; a known four-letter code (upper-cased) becomes the destination.
void gf_checkDestination();
// Stores and saves the destination, shows it and puts the airport first in the park-airport list.
void gf_setDestination(std::string_view code, const LatLon& position);
// The run's start: a stored destination the airport list knows is applied; an unknown one is ignored.
void gf_applyStoredDestination();
