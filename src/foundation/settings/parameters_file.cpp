/*
 * Loads, salvages and rewrites parameters.xml, and builds and reads its entries as pugixml nodes.
 * Saving or removing a key takes the file mutex, loads the whole file into a new document, changes
 * one entry and writes the whole document back, so no document is kept between calls. The loader
 * sorts its outcome into four cases, and its callers use them to decide whether they may write. It
 * takes no lock itself: the caller must hold the mutex from the load until the write is done, or a
 * change made in between by another thread would be lost.
 */
#include "foundation/settings/parameters_file.h"

#include "foundation/time/clock.h"
#include "foundation/log.h"
#include "foundation/program_paths.h"
#include "foundation/files/xml_helpers.h"

#include <fmt/format.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

constexpr const char* parametersElement = "parameters";
constexpr const char* parameterElement = "parameter";
constexpr const char* nameAttribute = "name";
constexpr const char* valueAttribute = "value";

// An empty node has type node_null and fails here too, so a caller may pass on a child lookup that
// found nothing and simply get false back.
bool lf_canHoldChildren(pugi::xml_node node)
{
    return node.type() == pugi::node_document || node.type() == pugi::node_element;
}

bool lf_appendParameter(pugi::xml_node node, std::string_view key, const std::string& value)
{
    if (!lf_canHoldChildren(node)) {
        return false;
    }
    pugi::xml_node entry = node.append_child(parameterElement);
    if (!entry) {
        return false;
    }
    // The order of these two calls gives the order in the file, name first. pugixml copies the
    // text given to set_value, so the temporary string made from key (a string_view need not be
    // null-terminated) can go at the end of the statement.
    pugi::xml_attribute name = entry.append_attribute(nameAttribute);
    pugi::xml_attribute valueAttr = entry.append_attribute(valueAttribute);
    return name && valueAttr && name.set_value(std::string(key).c_str()) && valueAttr.set_value(value.c_str());
}

// A name beside the damaged file that no earlier damaged copy holds.
fs::path lf_asideName(const fs::path& path)
{
    // The stamp is UTC, and tm counts years from 1900 and months from 0: Unix time 0 gives the
    // suffix .damaged-19700101-000000.
    const std::time_t t = static_cast<std::time_t>(gf_nowUnixSeconds());
    std::tm tm{};
    gmtime_r(&t, &tm);
    const std::string base = fmt::format("{}.damaged-{:04}{:02}{:02}-{:02}{:02}{:02}", path.string(), tm.tm_year + 1900,
                                         tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    fs::path aside = base;
    // A second copy within the same second gets -2, the next -3. Without this the rename could
    // replace the earlier copy.
    for (int n = 2; fs::exists(aside); ++n) {
        aside = fmt::format("{}-{}", base, n);
    }
    return aside;
}

// The node the parser made last: the deepest last child.
pugi::xml_node lf_lastParsed(const pugi::xml_document& doc)
{
    // The parser appends nodes in document order, so going down through the last children ends at
    // the newest one. An empty document gives an empty node.
    pugi::xml_node node = doc.last_child();
    while (node && node.last_child()) {
        node = node.last_child();
    }
    return node;
}

// Every complete entry (name and value) that the parser got through before the
// damage, in a fresh document.
void lf_salvage(const pugi::xml_document& damaged, pugi::xml_parse_status status, pugi::xml_document& doc)
{
    // A broken attribute (a value cut short, say) leaves its element holding
    // what the parser had reached: never take that one.
    const pugi::xml_node broken =
        status == pugi::status_bad_attribute ? lf_lastParsed(damaged) : pugi::xml_node();
    // The loader passes one document as both damaged and doc, so the entries are first copied into
    // a separate one. Resetting doc earlier would destroy the nodes still being read.
    pugi::xml_document fresh;
    pugi::xml_node parameters = fresh.append_child(parametersElement);
    for (pugi::xml_node block : damaged.children(parametersElement)) {
        for (pugi::xml_node entry : block.children(parameterElement)) {
            // If the file ends inside the value of B, after a complete A, then B is the broken
            // node and only A is copied. For other parse errors broken is empty and equals no
            // entry, so the two attributes alone decide.
            if (entry != broken && entry.attribute(nameAttribute) && entry.attribute(valueAttribute)) {
                parameters.append_copy(entry);
            }
        }
    }
    doc.reset(fresh);
}

// One load-change-write cycle's write: the old file stays whole when it fails.
void lf_writeBack(const pugi::xml_document& doc)
{
    std::string error;
    if (!gf_writeXml(doc, g_parametersXmlPath(), &error)) {
        gf_logLine("saving xml did not work?");
        gf_logWarning(fmt::format("{}: {}", g_parametersXmlPath(), error));
    }
}

}  // namespace

// The key goes between the single quotes as it stands, so it must not contain a single quote
// itself.
std::string gf_parameterXPath(std::string_view key)
{
    return fmt::format("/{}/{}[@{}='{}']", parametersElement, parameterElement, nameAttribute, key);
}

// When a key stands twice, the first entry in document order is the one that is read, changed or
// removed; the later one is left alone.
pugi::xml_node gf_findParameter(const pugi::xml_document& doc, std::string_view key)
{
    return doc.select_node(gf_parameterXPath(key).c_str()).node();
}

bool gf_appendBoolParameter(pugi::xml_node node, std::string_view key, bool value)
{
    return lf_appendParameter(node, key, value ? "true" : "false");
}

bool gf_appendIntParameter(pugi::xml_node node, std::string_view key, std::int32_t value)
{
    return lf_appendParameter(node, key, fmt::format("{}", value));
}

bool gf_appendStringParameter(pugi::xml_node node, std::string_view key, std::string_view value)
{
    return lf_appendParameter(node, key, std::string(value));
}

std::optional<bool> gf_readBoolParameter(const pugi::xml_document& doc, std::string_view key)
{
    const pugi::xml_node entry = gf_findParameter(doc, key);
    // No entry gives nullopt, not false, so the caller can tell a missing key from a stored false.
    // The int and text readers do the same for 0 and for an empty text.
    if (!entry) {
        return std::nullopt;
    }
    return gf_attrBool(entry, valueAttribute);
}

std::optional<std::int32_t> gf_readIntParameter(const pugi::xml_document& doc, std::string_view key)
{
    const pugi::xml_node entry = gf_findParameter(doc, key);
    if (!entry) {
        return std::nullopt;
    }
    return gf_attrInt(entry, valueAttribute);
}

std::optional<std::string> gf_readStringParameter(const pugi::xml_document& doc, std::string_view key)
{
    const pugi::xml_node entry = gf_findParameter(doc, key);
    if (!entry) {
        return std::nullopt;
    }
    return gf_attrString(entry, valueAttribute);
}

bool gf_isLfolderName(std::string_view key)
{
    return key.find("lfolder") != std::string_view::npos;
}

std::mutex& gf_parametersFileMutex()
{
    // Built on the first call, which C++ makes thread-safe, so it is ready even if another global
    // object needs it during start-up. It is not recursive: a thread holding it must not call the
    // save or remove function.
    static std::mutex mutex;
    return mutex;
}

ParametersLoad gf_loadParametersFile(pugi::xml_document& doc)
{
    // Cleared first, so that the early returns below hand back an empty document and not what the
    // caller had in it.
    doc.reset();
    const fs::path path = g_parametersXmlPath();
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // Checked before ec, because a path that does not exist can set ec as well and would then pass
    // for unreadable.
    if (status.type() == fs::file_type::not_found) {
        return ParametersLoad::missing;
    }
    // The XML library reports every failed open as "file not found"; an existing
    // file that cannot be read must not count as missing, or it is written over.
    if (ec || !fs::is_regular_file(status)) {
        gf_logWarning(fmt::format("{} cannot be read, left as it is", path.string()));
        return ParametersLoad::unreadable;
    }
    std::ifstream in(path, std::ios::binary);
    std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.is_open() || in.bad()) {
        gf_logWarning(fmt::format("{} cannot be read, left as it is", path.string()));
        return ParametersLoad::unreadable;
    }
    // load_buffer parses its own copy, so doc stays valid after content is gone. A file of zero
    // bytes counts as damaged, since pugixml requires a document element.
    const pugi::xml_parse_result result = doc.load_buffer(content.data(), content.size());
    if (result) {
        return ParametersLoad::loaded;
    }
    // The move must come before the salvage, which may write a new file under the old name and
    // would otherwise destroy the damaged original.
    const fs::path aside = lf_asideName(path);
    fs::rename(path, aside, ec);
    if (ec) {
        gf_logWarning(fmt::format("{} is damaged ({} at offset {}) and cannot be moved aside, left as it is",
                                  path.string(), result.description(), result.offset));
        // The parser leaves the part it got through in doc; it is dropped so that unreadable comes
        // with an empty document.
        doc.reset();
        return ParametersLoad::unreadable;
    }
    gf_logWarning(fmt::format("{} is damaged ({} at offset {}), kept as {}", path.string(), result.description(),
                              result.offset, aside.string()));
    // If no entry survives, doc holds an empty element and nothing is written here, so there may
    // be no parameters.xml until a caller writes one.
    lf_salvage(doc, result.status, doc);
    // What could be read goes back to disk at once, whatever the caller does next.
    if (doc.child(parametersElement).first_child()) {
        gf_saveXml(doc, g_parametersXmlPath());
    }
    return ParametersLoad::keptAside;
}

void gf_saveParameterValue(std::string_view key, std::string_view value)
{
    const std::string text(value);
    std::lock_guard lock(gf_parametersFileMutex());
    pugi::xml_document doc;
    // A missing file counts as writable: doc is then empty, the element and the entry are both
    // added below, and the write creates the file.
    const bool writable = gf_loadParametersFile(doc) != ParametersLoad::unreadable;
    if (writable) {
        pugi::xml_node parameters = doc.child(parametersElement);
        if (!parameters) {
            parameters = doc.append_child(parametersElement);
        }
        if (pugi::xml_node entry = gf_findParameter(doc, key)) {
            pugi::xml_attribute attr = entry.attribute(valueAttribute);
            // An entry without a value would keep the change out of the file.
            if (!attr) {
                attr = entry.append_attribute(valueAttribute);
            }
            attr.set_value(text.c_str());
        } else {
            lf_appendParameter(parameters, key, text);
        }
    }
    // Logged in either case, so the log shows the new value even when the file is left untouched.
    gf_logString(fmt::format("{}={}", key, text));
    if (!writable) {
        gf_logLine("saving xml did not work?");
        return;
    }
    lf_writeBack(doc);
}

bool gf_removeParameterEntry(std::string_view key)
{
    std::lock_guard lock(gf_parametersFileMutex());
    pugi::xml_document doc;
    const ParametersLoad load = gf_loadParametersFile(doc);
    // Neither case has an entry to remove. A file that was moved aside goes on, because the key
    // may be among the salvaged entries.
    if (load == ParametersLoad::missing || load == ParametersLoad::unreadable) {
        return false;
    }
    bool removed = false;
    if (pugi::xml_node entry = gf_findParameter(doc, key)) {
        removed = entry.parent().remove_child(entry);
        if (removed) {
            gf_logString(fmt::format("Parameter {} removed", key));
        }
    }
    // Without a removal the document is unchanged, so the file is not rewritten.
    if (removed) {
        lf_writeBack(doc);
    }
    return removed;
}
