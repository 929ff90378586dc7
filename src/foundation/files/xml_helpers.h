#pragma once
// Typed attribute reads and saving, shared by every XML file of the program.
// A missing node or attribute gives the default; the first attribute of a name
// counts.

#include <filesystem>
#include <pugixml.hpp>
#include <string>

std::string gf_attrString(const pugi::xml_node& node, const char* name);  // ""
// The leading decimal number of the text, read the same in any locale; 0.
double gf_attrDouble(const pugi::xml_node& node, const char* name);
// True when the text starts with 1, t, T, y or Y; false.
bool gf_attrBool(const pugi::xml_node& node, const char* name);
// pugixml's integer rule: blanks skipped, a sign, decimal or 0x hexadecimal,
// clamped to the 32-bit range; 0.
int gf_attrInt(const pugi::xml_node& node, const char* name);

// Writes the document with tab indentation, a declaration and UTF-8 through
// gf_replaceFile (the old file stays whole on any failure); false (and why in
// error, when given) when it could not be written whole. Logs nothing.
bool gf_writeXml(const pugi::xml_document& document, const std::filesystem::path& path, std::string* error = nullptr);
// gf_writeXml, logging "\"{}\" saved" or "could not save to \"{}\"" followed by
// the warning why.
bool gf_saveXml(const pugi::xml_document& document, const std::filesystem::path& path);
