#pragma once
// The [fltsim.N] numbering of one aircraft.cfg: the sections must be numbered
// exactly 0 to n-1, each once.

#include <filesystem>
#include <string>
#include <vector>

// True when the numbering holds, or when the file has no header at all (it is
// then listed among the files without a [fltsim.N] section and gives no
// livery). A refusal is reported, or logged for a number that does not fit an int.
bool gf_checkFltsimNumbers(const std::vector<std::string>& lines, const std::filesystem::path& file);
