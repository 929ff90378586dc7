/*
 * Builds the XML document of an airport parking file and hands it to gf_writeXml. The meta block,
 * the parameters and the stands are added in that order, and two flags, learned mode and
 * hand-made, decide which parameters are written, how much of each stand is spelled out and
 * whether options follow. The learned-file reader takes the result back in, so names, units and
 * change marks have to agree on both sides.
 */
#include "airports/files/parking_file_writer.h"

#include "airports/files/half_hours.h"
#include "airports/files/parking_file_reader.h"
#include "airports/park/park_airport_state.h"
#include "foundation/files/meta_block.h"
#include "foundation/files/xml_helpers.h"
#include "foundation/geo.h"
#include "foundation/settings/lateral_range.h"
#include "foundation/settings/parameters_file.h"
#include "foundation/settings/settings_catalogue.h"

#include <fmt/format.h>
#include <pugixml.hpp>

#include <optional>
#include <string>

namespace {

// This publisher text makes lf_appendParameters add the scenery path, manufacturer and creator to
// the file.
constexpr const char* lf_unknownPublisher = "unknown";

void lf_attr(pugi::xml_node node, const char* name, const std::string& value)
{
    node.append_attribute(name).set_value(value.c_str());
}

// A bare character pointer passed as the value would land in this overload, because C++ prefers
// the built-in pointer-to-bool conversion to building a std::string. Text has to arrive as a
// std::string.
void lf_attr(pugi::xml_node node, const char* name, bool value)
{
    node.append_attribute(name).set_value(value ? "true" : "false");
}

std::string lf_metres(double nm)
{
    // One decimal is kept: 0.02 nautical miles are 37.04 metres and are written as 37.0, so a
    // radius read back may differ slightly from the one in memory.
    return fmt::format("{:.1F}", nm * g_metresPerNm);
}

void lf_appendParameters(pugi::xml_node parameters, const AirportFile& file, bool learnedMode, bool handmade)
{
    gf_appendStringParameter(parameters, "airport_name", file.airportName);
    gf_appendStringParameter(parameters, "publisher", file.publisher);
    // Written only when true, because the reader goes by the presence of the parameter. Storing
    // false would also mark the file as hand-made.
    if (handmade) {
        gf_appendBoolParameter(parameters, "handmade", true);
    }
    // A learned file that is not hand-made only adds to the archived one, so it does without the
    // altitude; files that stand on their own carry it.
    if (handmade || !learnedMode) {
        gf_appendIntParameter(parameters, "altitude", file.altitude);
    }
    gf_appendIntParameter(parameters, "num_parkpos", static_cast<std::int32_t>(file.stands.size()));
    if (handmade) {
        gf_appendIntParameter(parameters, "Qf_real", file.qfReal);
        gf_appendIntParameter(parameters, "Qf_soft", file.qfSoft);
    }
    if (file.publisher == lf_unknownPublisher) {
        gf_appendStringParameter(parameters, "BGLpath", file.bglPath);
        gf_appendStringParameter(parameters, "manufacturer", file.manufacturer);
        gf_appendStringParameter(parameters, "creator", file.creator);
    }
    // Generated files end their parameters here, since the settings below describe the user's
    // session and not the airport.
    if (!learnedMode) {
        return;
    }
    // The names come from the same parameter objects the reader uses for its lookups, so renaming
    // one changes both sides together, but files already saved keep the old name.
    gf_appendIntParameter(parameters, g_parLateralRange.name, g_parLateralRange.value);
    gf_appendBoolParameter(parameters, g_parAutoRange.name, g_parAutoRange.value);
    gf_appendBoolParameter(parameters, g_parWeek.name, g_parWeek.value);
    gf_appendBoolParameter(parameters, g_parParkFake.name, g_parParkFake.value);
    gf_appendBoolParameter(parameters, g_parParkSoft.name, g_parParkSoft.value);
    gf_appendIntParameter(parameters, g_parParkingPercentage.name, g_parParkingPercentage.value);
    gf_appendBoolParameter(parameters, g_parInitialLoadOnly.name, g_parInitialLoadOnly.value);
    gf_appendIntParameter(parameters, g_parMaxFit.name, g_parMaxFit.value);
    gf_appendBoolParameter(parameters, g_parRtParktrafficOnly.name, g_parRtParktrafficOnly.value);
    // The value is fetched once, so the number tested is also the number written. A negative one
    // is left out, which the reader turns back into -1.
    if (const std::int32_t maxLive = g_parMaxLive.value; maxLive >= 0) {
        gf_appendIntParameter(parameters, g_parMaxLive.name, maxLive);
    }
    gf_appendBoolParameter(parameters, g_parLearnSoft.name, g_parLearnSoft.value);
}

void lf_appendFullForm(pugi::xml_node parkpos, const Stand& stand)
{
    // Six decimals of a degree resolve about 0.11 metres of latitude.
    lf_attr(parkpos, "latitude", fmt::format("{:.6f}", stand.lat));
    lf_attr(parkpos, "longitude", fmt::format("{:.6f}", stand.lon));
    lf_attr(parkpos, "heading", fmt::format("{:.1F}", stand.heading * g_radToDeg));
    lf_attr(parkpos, "radius", lf_metres(stand.radius));
    // A helicopter stand gets no cargo attribute, and a missing one reads back as false.
    if (stand.heli) {
        lf_attr(parkpos, "heli", true);
    } else {
        lf_attr(parkpos, "cargo", stand.cargo);
    }
    lf_attr(parkpos, "ramp", stand.ramp);
    // Without this mark the next read would look for the id among the archived stands and drop the
    // stand when it is not there.
    if (stand.manual) {
        lf_attr(parkpos, "manual", true);
    }
}

void lf_appendChangeForm(pugi::xml_node parkpos, const Stand& stand)
{
    // gf_mergeLearnedStand ignores a radius or cargo value that lacks its change mark, so mark and
    // value are written as a pair. A stand with neither change keeps only its id, which its
    // options still need to find their stand again.
    if (stand.radiusChanged) {
        lf_attr(parkpos, "radius_change", true);
        lf_attr(parkpos, "radius", lf_metres(stand.radius));
    }
    if (stand.cargoChanged) {
        lf_attr(parkpos, "cargo_change", true);
        lf_attr(parkpos, "cargo", stand.cargo);
    }
}

void lf_appendOption(pugi::xml_node parkpos, const StandOption& option)
{
    pugi::xml_node opt = parkpos.append_child("opt");
    lf_attr(opt, "reg", option.reg);
    // Airline and type follow from a registration the table knows, so the file leaves them out then.
    if (!gf_registeredAirlineType(option.reg)) {
        lf_attr(opt, "airl", option.airline);
        lf_attr(opt, "type", option.type);
    }
    // Left out when false, since a missing "soft" reads as false.
    if (option.soft) {
        lf_attr(opt, "soft", true);
    }
    lf_attr(opt, "day", std::to_string(option.day));
    lf_attr(opt, "hh", gf_bitset2hours(option.halfHours));
    std::string cs = option.cs;
    // Joins what gf_splitColon takes apart on reading: "AB1" coupled with "AB2" becomes "AB1:AB2".
    // With an empty first callsign the leading colon stays, so the second one is not taken for the
    // first.
    if (!option.coupledCs.empty()) {
        cs += ':';
        cs += option.coupledCs;
    }
    if (!cs.empty()) {
        lf_attr(opt, "cs", cs);
    }
}

void lf_appendParkPositions(pugi::xml_node parkpositions, const AirportFile& file, bool learnedMode, bool handmade)
{
    for (const Stand& stand : file.stands) {
        pugi::xml_node parkpos = parkpositions.append_child("parkpos");
        lf_attr(parkpos, "id", stand.id);
        // The full form is needed wherever no archived stand will supply position and heading at
        // the next read: generated files, manual stands and hand-made files.
        if (!learnedMode || stand.manual || handmade) {
            lf_appendFullForm(parkpos, stand);
        } else {
            lf_appendChangeForm(parkpos, stand);
        }
        if (learnedMode) {
            // Options the current plan disabled (id 0) belong in the file like the others.
            for (const StandOption& option : stand.options) {
                lf_appendOption(parkpos, option);
            }
        }
    }
}

}  // namespace

bool gf_writeAirportFile(const AirportFile& file, const std::filesystem::path& path, bool learnedMode,
                         std::string* error)
{
    // Only the park airport's learned file can be hand-made; generated files never are.
    const bool handmade = learnedMode && g_apfHandmade;
    pugi::xml_document doc;
    // The meta block comes first because gf_readLearned uses nothing from a file whose block
    // gf_checkMeta refuses. Failing here leaves the target file untouched, as nothing has been
    // written yet.
    if (!gf_addMeta(doc, g_metaCopyright.valueCopy(), g_parMsfs2020.value)) {
        if (error) {
            *error = "the meta block could not be made";
        }
        return false;
    }
    lf_appendParameters(doc.append_child("parameters"), file, learnedMode, handmade);
    lf_appendParkPositions(doc.append_child("parkpositions"), file, learnedMode, handmade);
    return gf_writeXml(doc, path, error);
}
