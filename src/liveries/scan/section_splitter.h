#pragma once
// Cutting an aircraft.cfg's lines into its [fltsim.N] sections. A section
// starts at its header line and runs until the next header or a line that
// opens another section: in a general package a line whose first "[" stands
// within its first six characters, in an IVAO package any line holding "[".
// Lines outside a section are dropped.

#include "liveries/scan/cfg_line_rules.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class SectionEnd {
    general,  // a "[" at index 0 to 5 ends a section
    ivao,     // a "[" anywhere ends a section
};

// The lines of one section, its header first: a run of the file's lines.
using SectionLines = std::span<const std::string_view>;

// Hands every section of lines, in file order, to handOver (a section still
// open after the last line too). brackets: gf_bracketLines of lines.
void gf_splitSections(const std::vector<std::string_view>& lines, const std::vector<BracketLine>& brackets,
                      SectionEnd end, const std::function<void(const SectionLines&)>& handOver);
