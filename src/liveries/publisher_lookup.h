#pragma once
// Which add-on airport publisher a text (from an airport's package) names.

#include <string>
#include <string_view>

// The canonical name of the first publisher in g_publishers that has an alias
// found in the text, else "unknown".
std::string gf_publisherOf(std::string_view text);
