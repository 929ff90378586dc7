/*
 * Writes a block of name and value entries into an XML document and reads entries back. Each entry
 * is an "info" element under "meta", found again by an XPath query built from its name. Both
 * directions chain their steps with &&, so the first entry that fails ends the work, and what was
 * added or read before it stays.
 */
#include "foundation/files/meta_block.h"

#include "foundation/log.h"
#include "foundation/program_identity.h"
#include "foundation/time/utc_time.h"
#include "foundation/version.h"

bool gf_addMeta(pugi::xml_node node, std::string_view copyright, bool msfs2020)
{
    pugi::xml_node meta = node.append_child("meta");
    if (!meta) {
        return false;
    }
    return gf_appendMetaInfo(meta, g_metaAuthorName, g_programName) &&
           gf_appendMetaInfo(meta, g_metaVersionName, g_programVersion.toString()) &&
           gf_appendMetaInfo(meta, g_metaDateName, gf_dateString()) &&
           gf_appendMetaInfo(meta, g_metaCopyrightName, copyright) &&
           gf_appendMetaInfo(meta, g_metaMsfsName, msfs2020 ? "2020" : "2024");
}

bool gf_appendMetaInfo(pugi::xml_node meta, std::string_view name, std::string_view value)
{
    pugi::xml_node info = meta.append_child("info");
    if (!info) {
        return false;
    }
    pugi::xml_attribute nameAttribute = info.append_attribute("name");
    // A string_view need not end in a zero byte, which this call relies on, hence the temporary
    // string.
    if (!nameAttribute || !nameAttribute.set_value(std::string(name).c_str())) {
        return false;
    }
    pugi::xml_attribute valueAttribute = info.append_attribute("value");
    return valueAttribute && valueAttribute.set_value(std::string(value).c_str());
}

std::string gf_metaInfoXPath(std::string_view name)
{
    // The leading slash starts the search at the root of the tree, whichever node is passed in, so
    // only a top-level "meta" matches.
    std::string query = "/";
    query += "meta";
    query += "/";
    query += "info";
    query += "[";
    query += "@";
    query += "name";
    query += "=";
    query += "'";
    query += name;
    query += "'";
    query += "]";
    return query;
}

bool gf_readMetaInfo(const pugi::xml_node& document, std::string_view name, std::string& value)
{
    try {
        const pugi::xml_node info = document.select_node(gf_metaInfoXPath(name).c_str()).node();
        if (!info) {
            value.clear();
            return false;
        }
        // An entry without a "value" attribute still counts as found and gives "", because pugixml
        // reads a null attribute as empty text.
        value = info.attribute("value").value();
        return true;
    } catch (const pugi::xpath_exception& e) {
        gf_logLine(e.result().description());
        return true;
    }
}

bool gf_checkMeta(const pugi::xml_node& document, MetaInfo& info)
{
    // With an author but no date, info.author is set, info.date is cleared and info.version keeps
    // what it held before.
    const bool complete = gf_readMetaInfo(document, g_metaAuthorName, info.author) &&
                          gf_readMetaInfo(document, g_metaDateName, info.date) &&
                          gf_readMetaInfo(document, g_metaVersionName, info.version);
    if (!complete) {
        gf_logWarning("meta data incorrect?");
    }
    return complete;
}

bool gf_checkMeta(const pugi::xml_node& document)
{
    MetaInfo ignored;
    return gf_checkMeta(document, ignored);
}
