#pragma once
// Similar types that have liveries: when no livery exists for an aircraft's own
// type, matching tries the other members of the type's similar-types groups of
// the data base, overall or within the aircraft's airline. Built while the
// livery index is built; the look-ups run on the main-loop thread only, as they
// shuffle the stored lists in place (so that repeated aircraft get varied
// liveries): callers walk the returned list at once and keep no reference.

#include "foundation/text/string_map.h"

#include <string>
#include <string_view>
#include <vector>

using TypeCodes = std::vector<std::string>;

// type -> the other members of its group that have liveries, in group order.
extern StringMap<TypeCodes> g_similarTypesWithLiveries;
// airline -> type the airline has no livery of -> the similar types it has liveries of.
extern StringMap<StringMap<TypeCodes>> g_airlineSimilarTypes;

// An airline and a type, as an aircraft record gives them.
struct AirlineTypeKey {
    std::string_view airline;
    std::string_view type;
};

// Both maps from g_similarTypeGroups and the finished livery index, emptied
// first; logs "{} similar model definitions". A type in several groups keeps
// the line that sorts first.
void gf_buildSimilarTypes();

// The similar types with liveries of type, shuffled; for a type without an
// entry, one random type of its category's fallback list (Light, Buzjets,
// Rotorcraft), or none.
const TypeCodes& gf_similarTypes(std::string_view type);
// The similar types of key.type that key.airline has liveries of, shuffled; or none.
const TypeCodes& gf_similarTypesOfAirline(const AirlineTypeKey& key);

// Empties both maps and the fallback result (with the livery index).
void gf_emptySimilarTypes();
