#pragma once
// The "dbase" section of the aircraft data base: one "db" element per
// registration, its codes scrambled, some 100,000 of them.

#include "liveries/regcode_table.h"

namespace pugi {
class xml_document;
}

// Replaces target's content with the registrations of doc's first "dbase"
// element, in file order; the first element of a registration counts, each
// later one is logged as "regcode {} already exists". An airline code of a
// width with no stored form ends the read with the std::runtime_error of
// gf_decryptAirline, target holding the registrations before it.
void gf_readDbaseRegistrations(const pugi::xml_document& doc, RegcodeTable& target);
