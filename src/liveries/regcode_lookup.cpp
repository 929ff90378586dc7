/*
 * Looks up an aircraft's record when its registration may be written with or without a hyphen. The
 * three field getters go through gf_regcodeRecordOf, which tries the spellings from
 * gf_regcodeVariants one by one with gf_findRegcodeRecord and stops at the first hit. Each getter
 * repeats the whole search and returns a copy, so a caller that needs several fields does better
 * to fetch the record once.
 */
#include "liveries/regcode_lookup.h"

#include "liveries/aircraft_dbase.h"

namespace {
constexpr std::size_t lf_variantReserve = 4;
constexpr std::size_t lf_shortestVariedRegistration = 5;  // characters
}  // namespace

std::vector<std::string> gf_regcodeVariants(std::string_view registration)
{
    std::vector<std::string> variants;
    variants.reserve(lf_variantReserve);
    variants.emplace_back(registration);
    // The size test comes first so that front() is not reached for an empty view. "DABCD" gives
    // "DABCD", "DA-BCD" and "D-ABCD", while "DABC" and "D-ABCD" yield only themselves.
    if (registration.size() >= lf_shortestVariedRegistration && registration.front() != 'N' &&
        registration.find('-') == std::string_view::npos) {
        variants.push_back(std::string(registration.substr(0, 2)) + "-" + std::string(registration.substr(2)));
        variants.push_back(std::string(registration.substr(0, 1)) + "-" + std::string(registration.substr(1)));
    }
    return variants;
}

bool gf_findRegcodeRecord(std::optional<RegcodeRecord>& result, const std::string& variant)
{
    const auto it = g_regcodeTable.find(variant);
    if (it == g_regcodeTable.end()) {
        return false;
    }
    result = it->second;
    return true;
}

std::optional<RegcodeRecord> gf_regcodeRecordOf(std::string_view registration)
{
    std::optional<RegcodeRecord> record;
    if (registration.empty()) {
        return record;
    }
    for (const auto& variant : gf_regcodeVariants(registration)) {
        if (gf_findRegcodeRecord(record, variant)) {
            break;
        }
    }
    return record;
}

std::string gf_airlineOfReg(std::string_view registration)
{
    const auto record = gf_regcodeRecordOf(registration);
    return record ? record->airline : std::string();
}

std::string gf_operatorOfReg(std::string_view registration)
{
    const auto record = gf_regcodeRecordOf(registration);
    return record ? record->operatorCode : std::string();
}

std::string gf_typeOfReg(std::string_view registration)
{
    const auto record = gf_regcodeRecordOf(registration);
    return record ? record->type : std::string();
}
