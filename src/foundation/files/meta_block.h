#pragma once
// The "meta" block of the XML files the program generates (airport parking
// files, learned files, the scanned-livery list): who wrote the file, with
// which version, when, under which notice and for which simulator.
//
//   <meta>
//     <info name="author" value="Zavik"/> ... version, date, copyright, MSFS
//   </meta>

#include <pugixml.hpp>
#include <string>
#include <string_view>

inline constexpr const char* g_metaAuthorName = "author";
inline constexpr const char* g_metaVersionName = "version";
inline constexpr const char* g_metaDateName = "date";
inline constexpr const char* g_metaCopyrightName = "copyright";
inline constexpr const char* g_metaMsfsName = "MSFS";

// The entries gf_checkMeta reads, as far as it got. Each reader has its own, so
// threads reading files at the same time never share them.
struct MetaInfo {
    std::string author;
    std::string date;
    std::string version;
};

// Appends the element "meta" to node (a document or an element) with the five
// entries: author "Zavik", version "10.4.3", today's UTC date, the copyright
// notice and MSFS "2020" or "2024". False at the first entry that cannot be added.
bool gf_addMeta(pugi::xml_node node, std::string_view copyright, bool msfs2020);
// Appends <info name=".." value=".."/>; false when it cannot.
bool gf_appendMetaInfo(pugi::xml_node meta, std::string_view name, std::string_view value);
// "/meta/info[@name='<name>']".
std::string gf_metaInfoXPath(std::string_view name);
// The "value" of the entry name: found gives true, missing gives "" and false.
// A failed XPath evaluation is logged, leaves value unchanged and gives true.
bool gf_readMetaInfo(const pugi::xml_node& document, std::string_view name, std::string& value);
// Reads author, date and version into info, stopping at the first missing one;
// then false with the warning "meta data incorrect?".
bool gf_checkMeta(const pugi::xml_node& document, MetaInfo& info);
bool gf_checkMeta(const pugi::xml_node& document);
