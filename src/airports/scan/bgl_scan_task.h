#pragma once
// The add-on airport scan's worker task for one scenery (BGL) file: each of
// its airports is linked to the download server's file when the server keeps
// one, and gets a generated airport parking file when it is not linked, or
// when it has more stands than the server's file of a third party airport.

#include "foundation/worker_throttle.h"

#include <filesystem>

// Reads and decodes the file and hands each airport on. The worker slot is
// given back on every way out, before an error is passed on: an airport record
// or section table read past the file's end (std::out_of_range), a folder or
// file that cannot be made. The error is first logged as the warning
// "Exception in lf_toParkingPositions: <path>".
void gf_toParkingPositions(const std::filesystem::path& path, WorkerSlot slot);
