#pragma once
// Which atc_id values of a section give the livery its registration: exactly
// one valid code does; several codes give none, silently; a bad code gives none
// and a log line.

#include <string>
#include <string_view>

inline constexpr std::size_t g_maxRegistrationChars = 12;

// General packages: the value is cut before its first ";" (a comment) and
// split at commas.
std::string gf_generalRegistration(std::string_view value, std::string_view title);
// IVAO packages: split at commas, no comment cut; "G-BAFM" is never taken.
std::string gf_ivaoRegistration(std::string_view value, std::string_view title);
