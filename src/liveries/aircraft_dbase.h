#pragma once
// The aircraft data base: downloaded at every process start as input/temp2.xml,
// read once into the tables below and deleted. Written only by the start-up
// thread before any reader starts; read without locks afterwards.

#include "liveries/regcode_table.h"

#include <array>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_document;
}

using CodeSet = std::set<std::string, std::less<>>;

// One "thirdpartie20" / "thirdpartie24" element: a publisher and its airports,
// each entry an airport code followed by a decimal number.
struct ThirdPartyAirports {
    std::string pub;
    std::vector<std::string> arpts;
};

extern CodeSet g_knownTypes;
extern CodeSet g_highPerfTypes;
extern CodeSet g_heavyTypes;
extern CodeSet g_largeTypes;
extern CodeSet g_buzjetTypes;
extern CodeSet g_rotorcraftTypes;
extern std::vector<std::vector<std::string>> g_similarTypeGroups;  // each group sorted
extern CodeSet g_icaoAirlines;
extern std::vector<std::vector<std::string>> g_publishers;  // first alias = canonical name
extern std::map<std::string, double, std::less<>> g_halfWingspans;  // type -> half span, nautical miles
extern double g_maxHalfWingspanNm;
extern std::array<double, 6> g_categoryHalfWingspanNm;  // average half span per category, nautical miles
extern CodeSet g_simaddonAirports;
extern std::vector<ThirdPartyAirports> g_thirdPartyAirports2020;
extern std::vector<ThirdPartyAirports> g_thirdPartyAirports2024;
extern RegcodeTable g_regcodeTable;

// input/temp2.xml, where the download is unpacked.
const std::filesystem::path& g_dbaseTempFile();

// Downloads the data base from the download server, reads it and deletes the
// file. Returns true; false, with nothing read, when the program's exit ended
// the download (the exit is under way: no error). Every failure throws: sys
// error 23 (download), user errors 60 (not XML) and 61 (a required section
// empty), sys errors 288 and 299, the run-time error of a bad airline code.
bool gf_readDbase();

// Reads an unpacked data-base file into the tables (steps after the download;
// the file is left in place). Throws as gf_readDbase.
void gf_readDbaseFile(const std::filesystem::path& path);

// Steps of gf_readDbaseFile. The section reader adds every list item of the
// section's children to target and raises user error 61 when target is then
// empty; the type and airline readers do so through a set of stored codes and
// unscramble each into target.
void gf_readDbaseSection(const pugi::xml_document& doc, const char* section, const char* child,
                         const char* attribute, CodeSet& target);
void gf_readDbaseTypeSection(const pugi::xml_document& doc, const char* section, const char* child,
                             CodeSet& target);
void gf_readDbaseAirlineSection(const pugi::xml_document& doc, const char* section, CodeSet& target);
void gf_readThirdPartySection(const pugi::xml_document& doc, const char* section,
                              std::vector<ThirdPartyAirports>& target, const char* child);

// Empties every table (tests and benchmarks read more than one data base).
void gf_clearDbaseTables();
