#pragma once
// Writes an airport parking file: an XML declaration and three top-level
// elements without a common root, "meta", "parameters" and "parkpositions",
// in the XML library's default layout (tab indents), so that the bytes are
// the same on every platform.
//
// Full mode (files generated from an add-on airport's scenery) writes every
// stand in full and no options. Learned mode (the learned file written when
// the park airport is left) writes the parking settings in force, each stand
// in full (manual stands, or every stand when the park airport's file is
// hand-made), in its change form (a learned radius or cargo mark) or as its id
// alone, and every option of each stand.

#include "airports/files/airport_file.h"

#include <filesystem>
#include <string>

// Builds the file's document and replaces path with it (through a temporary
// file, so a failed write leaves the old file whole). True when the file was
// written completely; why it was not in error, when given. Any thread: it
// only reads the settings, the registration-code table and, in learned mode,
// g_apfHandmade.
bool gf_writeAirportFile(const AirportFile& file, const std::filesystem::path& path, bool learnedMode,
                         std::string* error = nullptr);
