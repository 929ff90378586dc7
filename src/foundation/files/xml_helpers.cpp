/*
 * Reads typed attributes from pugixml nodes and saves documents. pugixml returns null handles for
 * missing nodes and attributes, and these convert to the defaults, so callers need no test of
 * their own. Saving goes through a stream into gf_replaceFileFrom, with gf_saveXml adding the log
 * lines.
 */
#include "foundation/files/xml_helpers.h"

#include "foundation/files/file_replace.h"

#include "foundation/log.h"
#include "foundation/text/number_text.h"

#include <fmt/format.h>

std::string gf_attrString(const pugi::xml_node& node, const char* name)
{
    return node.attribute(name).value();
}

double gf_attrDouble(const pugi::xml_node& node, const char* name)
{
    const pugi::xml_attribute attribute = node.attribute(name);
    // The number is parsed by gf_leadingDouble instead of pugixml, so the default for a missing
    // attribute is chosen here.
    return attribute ? gf_leadingDouble(attribute.value()) : 0.0;
}

bool gf_attrBool(const pugi::xml_node& node, const char* name)
{
    return node.attribute(name).as_bool(false);
}

int gf_attrInt(const pugi::xml_node& node, const char* name)
{
    return node.attribute(name).as_int(0);
}

bool gf_writeXml(const pugi::xml_document& document, const std::filesystem::path& path, std::string* error)
{
    // The library's own file save: default formatting, indented by one tab.
    return gf_replaceFileFrom(path, [&document](std::ostream& out) { document.save(out, "\t"); }, error);
}

bool gf_saveXml(const pugi::xml_document& document, const std::filesystem::path& path)
{
    // The caller gets only true or false; the reason ends up in the warning.
    std::string error;
    if (gf_writeXml(document, path, &error)) {
        gf_logLine(fmt::format("\"{}\" saved", path.string()));
        return true;
    }
    gf_logLine(fmt::format("could not save to \"{}\"", path.string()));
    gf_logWarning(fmt::format("{}: {}", path.string(), error));
    return false;
}
