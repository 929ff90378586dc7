#include "foundation/files/xml_helpers.h"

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

bool gf_saveXml(const pugi::xml_document& document, const std::filesystem::path& path)
{
    if (document.save_file(path.c_str())) {
        gf_logLine(fmt::format("\"{}\" saved", path.string()));
        return true;
    }
    gf_logLine(fmt::format("could not save to \"{}\"", path.string()));
    return false;
}
