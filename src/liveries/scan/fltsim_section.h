#pragma once
// The rules for one [fltsim.N] section of a general AI package: which keys it
// must hold, which are refused, and the liveries it makes (one per airline
// code of its icao_airline list). The liveries claim their title; the walk
// settles the claim (file_liveries.h).

#include "liveries/scan/file_liveries.h"
#include "liveries/scan/livery_data.h"
#include "liveries/scan/section_splitter.h"

#include <filesystem>
#include <list>
#include <string>
#include <string_view>

// What one section has read so far, and where its liveries go.
struct FltsimSection {
    int priority = 0;
    const std::filesystem::path& file;
    std::string_view folder;    // the file's folder, named in report lines
    const std::string& model;   // the file's type designator
    const SectionLines& lines;  // header first
    std::list<LiveryData>& result;
    std::string title;
    std::string airline;       // may hold a comma list of codes
    std::string parkingTypes;  // upper case
    std::string atcId;

    std::string_view header() const { return lines.front(); }
};

// Appends the liveries of one section, in the order made, with their title claim.
void gf_procesFltSimSection(int priority, const SectionLines& lines, const std::string& model,
                            const std::filesystem::path& file, std::string_view folder, FileLiveries& out);
// The last checks of one airline code and its livery, appended to section.result.
void gf_makeLivery(FltsimSection& section, std::string code);
