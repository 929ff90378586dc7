#pragma once
// parameters.xml and the "parameters" entry format: a root "parameters" with one
// empty element "parameter" per key, attributes "name" then "value". The same
// format is the "parameters" block of the airport parking files.
//
// Every load-change-write cycle of parameters.xml runs under one process-wide
// lock (a leaf: only the log's lock is taken while it is held). No code waits
// for the window while holding it.
//
// A file that exists but cannot be read is never written over. A file that is
// not well-formed is moved aside (parameters.xml.damaged-<UTC time>, logged)
// before anything is written, and the entries that could still be read from it
// are carried over.

#include <pugixml.hpp>

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

// The XPath query of a key's entry: /parameters/parameter[@name='KEY'].
std::string gf_parameterXPath(std::string_view key);
// The first entry of the key in the document's top-level "parameters" element; empty when none.
pugi::xml_node gf_findParameter(const pugi::xml_document& doc, std::string_view key);

// Append a "parameter" (name = key, value) as the last child of a document or
// element; false (nothing added) for any other node.
bool gf_appendBoolParameter(pugi::xml_node node, std::string_view key, bool value);
bool gf_appendIntParameter(pugi::xml_node node, std::string_view key, std::int32_t value);
bool gf_appendStringParameter(pugi::xml_node node, std::string_view key, std::string_view value);

// The entry's value, unclamped; empty when the key has no entry. A bool is true
// on a first character of 1tTyY; an int follows the XML library's rule (hex with
// 0x, clamped to 32 bits, no digits give 0). Nothing is logged.
std::optional<bool> gf_readBoolParameter(const pugi::xml_document& doc, std::string_view key);
std::optional<std::int32_t> gf_readIntParameter(const pugi::xml_document& doc, std::string_view key);
std::optional<std::string> gf_readStringParameter(const pugi::xml_document& doc, std::string_view key);

// True for the livery-folder keys lfolder0 to lfolder9 (the key contains "lfolder").
bool gf_isLfolderName(std::string_view key);

// The lock around every load-change-write cycle of parameters.xml.
std::mutex& gf_parametersFileMutex();

enum class ParametersLoad {
    loaded,      // the document holds the file
    missing,     // there is no file
    keptAside,   // the file was damaged and moved aside; the document holds what could be read of it
    unreadable,  // the file exists but cannot be read (or moved aside): never write it
};

// Loads parameters.xml into doc (call under the file lock). A damaged file is
// moved aside and logged; doc then holds a "parameters" element with every
// complete entry that could be read.
ParametersLoad gf_loadParametersFile(pugi::xml_document& doc);

// One load-change-write cycle: the key's entry gets value (appended when the
// key has none, the "value" attribute added when missing); logs "{}={}".
void gf_saveParameterValue(std::string_view key, std::string_view value);
// One load-change-write cycle removing the key's entry; logs "Parameter KEY removed".
bool gf_removeParameterEntry(std::string_view key);
