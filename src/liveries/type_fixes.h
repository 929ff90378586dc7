#pragma once
// Corrections the livery scan applies to what AI packages declare: wrong type
// codes, and airline codes that stand for private or government operators.
// Filled once by gf_readFixes on the start-up thread before the scan, read
// without locks afterwards.

#include <filesystem>
#include <set>
#include <string>
#include <unordered_map>

extern std::unordered_map<std::string, std::string> g_typeFixes;  // wrong type -> known type
extern std::set<std::string, std::less<>> g_pvtFixes;  // airline codes turned into "PVT"
extern std::set<std::string, std::less<>> g_govFixes;  // government operators, also turned into "PVT"

// input/fixes.xml
const std::filesystem::path& g_fixesFile();

// Reads input/fixes.xml (after the data base, whose types and airlines it
// checks against). Returns whether all three tables are non-empty; user error 3
// when the file cannot be loaded.
bool gf_readFixes();
// Empties the three tables (tests).
void gf_clearFixes();
