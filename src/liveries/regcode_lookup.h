#pragma once
// What the aircraft data base knows of a registration. The table is complete
// before any lookup runs and never changes afterwards, so these run on any
// thread without a lock.

#include "liveries/regcode_record.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The ways a registration may be written, in the order to try them: itself;
// then, for one longer than 4 characters that does not begin with "N" and has
// no "-", "XX-rest" and "X-rest".
std::vector<std::string> gf_regcodeVariants(std::string_view registration);
// Exact lookup of one variant; on a hit the record is copied into result.
bool gf_findRegcodeRecord(std::optional<RegcodeRecord>& result, const std::string& variant);
// The record of the first variant found, none when no variant is known.
std::optional<RegcodeRecord> gf_regcodeRecordOf(std::string_view registration);

// A field of the first variant's record; empty when none is found (or the field is).
std::string gf_airlineOfReg(std::string_view registration);
std::string gf_operatorOfReg(std::string_view registration);
std::string gf_typeOfReg(std::string_view registration);
