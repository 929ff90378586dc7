#pragma once
// Saving what was learned at the park airport into its learned file, when the
// park airport is left. The file goes to the path its learned file was read
// from (AirportFileInfo::learnedFile), through the program's safe rewrite: a
// crash or a full disk half way leaves the old learned file whole. Main-loop
// thread, or the exit thread once the main loop has ended.

#include "airports/files/airport_file.h"

#include <cstdint>
#include <filesystem>
#include <string>

// The learned file's content: the park airport's code and file information,
// and its stands. A hand-made file keeps every stand with every option and
// the quality factors computed now; otherwise a stand keeps only its learned
// options and is written only when it is manual, has a learned radius or
// cargo mark, or still has an option.
AirportFile gf_learnedAirportFile();

// "{hh:mm:ss}{ handmade} \"{path}\" saved with {n} update{s} {and one or more parameter changes}".
std::string gf_learnedFileSavedText(const std::string& time, bool handmade, const std::filesystem::path& path,
                                    std::int32_t updates, bool parameterChanges);

// "{hh:mm:ss}{ handmade} \"{path}\" left as it was, not read whole ({why}):
// {n} update{s}{ and one or more parameter changes} not saved".
std::string gf_learnedFileLeftText(const std::string& time, bool handmade, const std::filesystem::path& path,
                                   const std::string& notWhole, std::int32_t updates, bool parameterChanges);

// Writes the learned file (creating its folder) and shows the outcome on the
// status line (logged): saved, or "{hh:mm:ss} saving \"{path}\" did not
// succeed" with the reason as a warning ("the learned file of {ICAO}" in place
// of the path when the file's location gives none). A learned file that was
// not read whole at the load (AirportFileInfo::learnedFileNotWhole) is not
// written: the save would keep only what was read of it, and a hand-made
// file's stands are its user's; the status line (logged) says so and why.
// Either way the learned changes count from 0 again and the parameter-change
// mark is cleared. Never throws: a failure is reported and the caller goes
// on. True when the file was written.
bool gf_saveLearnedAirportFile();
