#pragma once
// The rules for one [fltsim.N] section of an IVAO model package: the airline is
// read from the title (the model, then the airline code), the section must
// name an existing texture folder, and IVAO liveries are never cargo.

#include "liveries/scan/file_liveries.h"
#include "liveries/scan/section_splitter.h"

#include <filesystem>
#include <string>
#include <string_view>

// Appends the livery of one section, if it makes one, with its title claim.
void gf_processIvaoSection(int priority, const SectionLines& lines, const std::string& model,
                           const std::filesystem::path& file, std::string_view folder, FileLiveries& out);

// The airline code of an IVAO title: the title is the model (followed by "W"
// in the special packages), blanks, then three word characters and anything;
// case ignored. The code as written, empty when the title does not match.
std::string gf_airlineOfIvaoTitle(std::string_view title, std::string_view model, bool special);

// Whether folder holds the sub-folder name, its letter case ignored as on the
// simulator's file system.
bool gf_hasFolderIcase(const std::filesystem::path& folder, std::string_view name);
