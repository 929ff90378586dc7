/*
 * Overwrites a livery's cargo flag, airline and type with those of the record found for its
 * registration. Each field is compared first, so a livery that already agrees adds no line to
 * g_conversionLines.
 */
#include "liveries/scan/dbase_correction.h"

#include "liveries/regcode_lookup.h"
#include "liveries/scan/scan_reports.h"

#include <fmt/format.h>

void gf_applyDbaseToLivery(LiveryData& livery)
{
    if (livery.atcId.empty()) {
        return;
    }
    const std::optional<RegcodeRecord> record = gf_regcodeRecordOf(livery.atcId);
    if (!record) {
        return;
    }
    // Here and below the line is formatted before the assignment, as it must show the old value
    // left of the arrow.
    if (record->cargo != livery.cargo) {
        g_conversionLines.push_back(
            fmt::format("{:80} {} cargo {} => {}", livery.title, livery.atcId, livery.cargo, record->cargo));
        livery.cargo = record->cargo;
    }
    // Records without an airline or a type exist; taking their empty value
    // would leave a livery that no aircraft can ever match.
    const std::string& airline = record->operatorCode.empty() ? record->airline : record->operatorCode;
    // The record's operatorCode goes before its airline; when both are empty the livery keeps its
    // own.
    if (!airline.empty() && airline != livery.airline) {
        g_conversionLines.push_back(
            fmt::format("{:80} {} airl {} => {}", livery.title, livery.atcId, livery.airline, airline));
        livery.airline = airline;
    }
    if (!record->type.empty() && record->type != livery.type) {
        g_conversionLines.push_back(
            fmt::format("{:80} {} model {} => {}", livery.title, livery.atcId, livery.type, record->type));
        livery.type = record->type;
    }
}
