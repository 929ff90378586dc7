#pragma once
// Loading the park airport's parking file: fetched from the download server
// when its location is a server path, checked, its parameters taken over, its
// stands read and its learned file merged in, the stands numbered with their
// neighbour lists, the quality factors computed, and the result shown on the
// park panel and logged. Main-loop thread, inside the park airport's load.

#include "airports/park/park_airport_state.h"

#include <string>

// Loads the file at location (a local path beginning with "airports", or a
// server path fetched into airports/park_airport.xml) into g_stands, info and
// qf. Returns "" on success, otherwise the text to show:
// "gf_readApf, no park airport set", the download's error text,
// "<location> could not be loaded: <why>", "<location> but refused to load,
// copyright problem", "no stands found" (the load still counts as completed),
// "exception in readApf: <what>", or the message of the user error of a
// damaged file (65: a missing altitude, 94: a stand id given twice). A file
// refused for any of these leaves the park airport's stands, file information
// and settings as they were (only the hand-made mark is cleared once the file
// is at hand). The file is read whole before the stands are swapped into
// g_stands under the stand lock.
std::string gf_readApf(const std::string& location, AirportFileInfo& info, QualityFactors& qf);
