#include "liveries/publisher_lookup.h"

#include "foundation/text/text_helpers.h"
#include "liveries/aircraft_dbase.h"

std::string gf_publisherOf(std::string_view text)
{
    for (const auto& aliases : g_publishers) {
        for (const auto& alias : aliases) {
            // The aliases come from the download: gf_containsIcase matches them without
            // std::regex, so a long or hostile alias cannot crash or hang the lookup.
            if (text.find(alias) != std::string_view::npos || gf_containsIcase(text, alias)) {
                return aliases.front();
            }
        }
    }
    return "unknown";
}
