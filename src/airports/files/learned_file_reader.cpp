/*
 * Merges what was learned at an airport into the stand list just read from its archived file.
 * gf_readLearned drives it: load the XML, check the meta block, then let lf_readDocument take over
 * the settings and either replace the list (hand-made file) or merge stand by stand. The caller's
 * vector is changed in place along the way, so whatever was merged before a failure stays in it.
 * The returned text is the signal to the caller: empty means a later save may overwrite the file,
 * anything else means the file holds more than memory does.
 */
#include "airports/files/learned_file_reader.h"

#include "airports/files/learned_settings.h"
#include "airports/files/parking_file_reader.h"
#include "foundation/files/meta_block.h"
#include "foundation/files/xml_helpers.h"
#include "foundation/geo.h"
#include "foundation/log.h"
#include "foundation/settings/parameters_file.h"
#include "window_state/status_line.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// {name}.0.xml beside {name}.xml.
fs::path lf_backupPath(const fs::path& path)
{
    // For EDDF.xml the new extension is ".0" plus ".xml", which gives EDDF.0.xml in the same
    // folder.
    fs::path backup = path;
    backup.replace_extension(fs::path(".0") += path.extension());
    return backup;
}

bool lf_loaded(const fs::path& path, pugi::xml_document& doc)
{
    const pugi::xml_parse_result result = doc.load_file(path.c_str());
    if (result) {
        return true;
    }
    // An earlier backup is overwritten, so only the latest unreadable file is kept. A copy that
    // fails throws; gf_readLearned catches it and returns its text, so a file without a backup is
    // not reported as free to overwrite.
    if (fs::exists(path)) {
        fs::copy_file(path, lf_backupPath(path), fs::copy_options::overwrite_existing);
    }
    gf_logLine(fmt::format("{} found, but could not be loaded, saved as *.0.xml: {}", path.string(),
                           result.description()));
    return false;
}

void lf_compareAirportName(const pugi::xml_document& doc, const AirportFileInfo& info)
{
    // A difference is only shown; the file is used all the same. A file without the parameter
    // compares as an empty name.
    const std::string learnedName = gf_readStringParameter(doc, "airport_name").value_or("");
    if (learnedName != info.airportName) {
        gf_showStatus(fmt::format("Warning: learned file airport name: \"{}\" differs from archived file airport "
                                  "name: \"{}\"",
                                  learnedName, info.airportName),
                      true);
    }
}

// The options of a learned "parkpos", numbered from 1; towing options stay here.
std::vector<StandOption> lf_learnedOptions(const pugi::xml_node& parkpos)
{
    std::vector<StandOption> options;
    for (const pugi::xml_node opt : parkpos.children("opt")) {
        // The id comes from the options gathered so far, so the third "opt" gets 3.
        options.push_back(gf_readStandOption(opt, static_cast<std::int32_t>(options.size()) + 1, true));
    }
    return options;
}

void lf_addManualStand(const pugi::xml_node& parkpos, const std::string& id, const fs::path& path,
                       std::vector<Stand>& stands)
{
    // The list grows while the file is read, so this also catches a second manual stand with the
    // same id in the learned file itself, not just a clash with an archived stand.
    if (std::any_of(stands.begin(), stands.end(), [&](const Stand& s) { return s.id == id; })) {
        gf_logWarning(fmt::format("manually created standid {} already exists in {}", id, path.string()));
        return;
    }
    const double lat = gf_attrDouble(parkpos, "latitude");
    const double lon = gf_attrDouble(parkpos, "longitude");
    // An absent radius reads as 0, which the test below turns away together with a position that
    // does not count as one.
    const double radiusM = gf_attrDouble(parkpos, "radius");
    if (!gf_standPositionValid(id, lat, lon, path.string())) {
        return;
    }
    // A radius that is no number is as good as none.
    if (!gf_isPositioned({lat, lon}) || radiusM == 0.0 || !std::isfinite(radiusM)) {
        gf_logWarning(fmt::format("manually created standid {} misses correct attributes in {}", id, path.string()));
        return;
    }
    // The radius is handed over in metres here, whereas gf_mergeLearnedStand writes the field
    // itself and has to convert first.
    Stand stand(id, lf_learnedOptions(parkpos), lat, lon, gf_readHeadingRad(parkpos), radiusM,
                gf_attrBool(parkpos, "cargo"), gf_attrBool(parkpos, "ramp"), gf_attrBool(parkpos, "heli"));
    stand.manual = true;
    stands.push_back(std::move(stand));
}

void lf_readStands(const pugi::xml_document& doc, const fs::path& path, std::vector<Stand>& stands)
{
    // Manual stands are appended, all others must match a stand already in the list. An id the
    // list lacks is logged and skipped, so a stand that has gone from the archived file does not
    // come back through its learned data.
    for (const pugi::xml_node parkpos : doc.child("parkpositions").children("parkpos")) {
        const std::string id = gf_attrString(parkpos, "id");
        if (gf_attrBool(parkpos, "manual")) {
            lf_addManualStand(parkpos, id, path, stands);
            continue;
        }
        const auto stand = std::find_if(stands.begin(), stands.end(), [&](const Stand& s) { return s.id == id; });
        if (stand == stands.end()) {
            gf_logLine(fmt::format("learned stand {} in {} not found?", id, path.string()));
            continue;
        }
        gf_mergeLearnedStand(parkpos, *stand);
    }
}

// "1 stand without a valid position or radius and 2 towing options passed over".
std::string lf_passedOverText(const PassedOver& passed)
{
    // Called only when something was passed over; with both counts 0 the text would lack its
    // subject.
    std::vector<std::string> parts;
    if (passed.stands > 0) {
        parts.push_back(fmt::format("{} stand{} without a valid position or radius", passed.stands,
                                    passed.stands == 1 ? "" : "s"));
    }
    if (passed.towOptions > 0) {
        parts.push_back(fmt::format("{} towing option{}", passed.towOptions, passed.towOptions == 1 ? "" : "s"));
    }
    return fmt::format("{} passed over", fmt::join(parts, " and "));
}

// The settings and the stands of a loaded learned file whose meta data is
// accepted; returns why a save would lose something of a hand-made file
// (empty: nothing).
std::string lf_readDocument(const pugi::xml_document& doc, const fs::path& path, const AirportFileInfo& info,
                            std::vector<Stand>& stands, bool& handmade)
{
    lf_compareAirportName(doc, info);
    // The settings take effect before any stand is read, so they stay in force even when the stand
    // list then fails.
    gf_takeOverLearnedSettings(doc);
    // The parameter's presence makes the file hand-made, whatever its value.
    if (const std::optional<std::string> mark = gf_readStringParameter(doc, "handmade")) {
        handmade = true;
        // gf_readParkPositions appends, so the archived stands have to go first. If it throws on a
        // repeated id, the list holds just the hand-made stands before that one.
        stands.clear();
        const PassedOver passed = gf_readParkPositions(doc, stands, path.string());
        gf_logIndented(fmt::format("{:24}: {}", "handmade", *mark));
        // The save writes the hand-made stand list back as it is in memory.
        return passed.any() ? lf_passedOverText(passed) : std::string();
    }
    handmade = false;
    lf_readStands(doc, path, stands);
    return {};
}

}  // namespace

bool gf_sameOption(const StandOption& a, const StandOption& b)
{
    // The half hours need only overlap: 0,1 and 1,2 match through 1, while 0,1 and 2,3 do not. An
    // empty set overlaps nothing, so an option without half hours is never the same as another.
    // Callsigns are not compared.
    return a.day == b.day && a.soft == b.soft && a.reg == b.reg && a.airline == b.airline && a.type == b.type &&
           (a.halfHours & b.halfHours).any();
}

bool gf_mergeLearnedStand(const pugi::xml_node& parkpos, Stand& stand)
{
    if (stand.id != gf_attrString(parkpos, "id")) {
        return false;
    }
    // A learned radius that is no number is not taken: the stand keeps its own.
    if (const double radiusM = gf_attrDouble(parkpos, "radius");
        gf_attrBool(parkpos, "radius_change") && std::isfinite(radiusM)) {
        // The field is in nautical miles and the file in metres: 18.52 m becomes 0.01. The
        // radiusChanged mark records that the value no longer comes from the archived file.
        stand.radius = radiusM * g_nmPerMetre;
        stand.radiusChanged = true;
    }
    // The separate mark is needed because a missing "cargo" also reads as false; only with it does
    // a learned false replace an archived true.
    if (gf_attrBool(parkpos, "cargo_change")) {
        stand.cargo = gf_attrBool(parkpos, "cargo");
        stand.cargoChanged = true;
    }
    // Numbering continues from the last option, so that one must carry the highest id. After ids 1
    // to 4 the first new option gets 5, and the number moves on only when an option is really
    // added.
    std::int32_t nextId = stand.options.empty() ? 1 : stand.options.back().id + 1;
    for (const pugi::xml_node opt : parkpos.children("opt")) {
        StandOption option = gf_readStandOption(opt, nextId, true);
        // Options added earlier in this loop are compared too, so repeats within the learned file
        // collapse into the first. An option that matches is dropped whole; its half hours are not
        // joined to the existing ones.
        const bool known = std::any_of(stand.options.begin(), stand.options.end(),
                                       [&](const StandOption& o) { return gf_sameOption(o, option); });
        if (!known) {
            stand.options.push_back(std::move(option));
            ++nextId;
        }
    }
    return true;
}

std::string gf_readLearned(const fs::path& path, const AirportFileInfo& info, std::vector<Stand>& stands,
                           bool& handmade)
{
    // Stays empty as long as nothing would be lost by a save. When the load or the meta check
    // fails, handmade is not touched and keeps the caller's value.
    std::string notWhole;
    try {
        pugi::xml_document doc;
        if (!lf_loaded(path, doc)) {
            // Kept as {name}.0.xml: the next save may write the file afresh.
            return notWhole;
        }
        gf_logLine(fmt::format("Read from learned airport file: \"{}\"", path.string()));
        // Must come before lf_readDocument, which changes program settings as its first lasting
        // effect.
        if (!gf_checkMeta(doc)) {
            // Nothing of it is used: a save would put the archived stands in place of all it holds.
            notWhole = "its meta data was refused";
        } else {
            notWhole = lf_readDocument(doc, path, info, stands, handmade);
        }
    } catch (const std::exception& e) {
        gf_logLine(fmt::format("exception in lf_readLearned: {}", e.what()));
        // An exception with an empty text still needs a reason here, since an empty result would
        // tell the caller that the file was read whole.
        notWhole = *e.what() != '\0' ? e.what() : "an exception";
    }
    if (!notWhole.empty()) {
        const std::string text = fmt::format("Learned file \"{}\" not read whole ({}): nothing is saved into it "
                                             "during this visit",
                                             path.string(), notWhole);
        gf_showStatus(text, false);
        gf_logWarning(text);
    }
    return notWhole;
}
