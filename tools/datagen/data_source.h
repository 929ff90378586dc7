#pragma once
// The readable source of the program's data files: aircraft types with their
// categories and wing spans, airlines, registrations, publishers, add-on
// airports, type fixes, the airport list, installed liveries and the
// registration-code file, all with plain codes.

#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace datagen {

struct TypeEntry {
    std::string code;
    int category = 0;  // 0 light, 1 buzjet, 2 large, 3 heavy, 4 high-performance, 5 rotorcraft
    std::optional<double> wingspanM;
};

struct Registration {
    std::string reg;
    std::string airline;  // each may be empty
    std::string type;
    std::string operatorCode;
    bool cargo = false;
};

struct ThirdParty {
    std::string pub;
    std::vector<std::string> arpts;  // code followed by a count
};

struct Airport {
    std::string code;
    std::string iata;  // may be empty
    double lat = 0.0;
    double lon = 0.0;
    double altFt = 0.0;
    std::string name;
};

// One stand of an airport's parking file.
struct StandSource {
    std::string airport;
    std::string id;
    double lat = 0.0;
    double lon = 0.0;
    std::optional<double> headingDeg;  // none: the scenery gives no heading
    double radiusM = 0.0;
    std::string kind;  // gate, ramp, cargo or heli
};

// A livery of the demo's installation, as a livery scan found it.
struct LiverySource {
    std::string airline;
    std::string type;
    bool cargo = false;
    std::string atcId;  // may be empty
    std::string title;
};

// One entry of the registration-code file: no registrations make a don't-use title.
struct RegcodeSource {
    bool special = false;
    std::vector<std::string> regs;  // plain
    std::string title;
};

struct DataSource {
    std::vector<TypeEntry> types;
    std::vector<std::vector<std::string>> similarGroups;
    std::vector<std::string> cargoTypes;
    std::vector<std::string> airlines;
    std::vector<std::string> cargoOperators;
    std::vector<Registration> registrations;
    std::vector<std::string> publishers;  // each the alias list as one comma-separated text
    std::vector<std::string> simaddons20;
    std::vector<ThirdParty> thirdParties20;
    std::vector<ThirdParty> thirdParties24;
    std::vector<std::pair<std::string, std::string>> typeFixes;  // wrong, correct
    std::vector<std::string> pvtFixes;
    std::vector<std::string> govFixes;
    std::vector<Airport> airports;
    std::vector<StandSource> stands;
    std::vector<LiverySource> liveries;
    std::vector<RegcodeSource> regcodes;
};

// Reads the text form; throws std::runtime_error naming the line of a fault.
DataSource gf_parseDataSource(std::istream& in);
// Codes that refer to nothing, widths the data base cannot store, ... one text each.
std::vector<std::string> gf_checkDataSource(const DataSource& source);

}  // namespace datagen
