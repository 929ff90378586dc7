#pragma once
// The [fltsim.N] numbering of one aircraft.cfg: the sections must be numbered
// exactly 0 to n-1, each once.

#include "liveries/scan/cfg_line_rules.h"

#include <filesystem>
#include <vector>

// True when the numbering holds, or when the file has no header at all (it is
// then listed among the files without a [fltsim.N] section and gives no
// livery). A refusal is reported, or logged for a number that does not fit an int.
// brackets: gf_bracketLines of the file's lines.
bool gf_checkFltsimNumbers(const std::vector<BracketLine>& brackets, const std::filesystem::path& file);
