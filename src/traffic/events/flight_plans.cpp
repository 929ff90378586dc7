/*
 * Builds a small flight plan file for an aircraft and, for one simulator setting, hands its path
 * to the simulator. The folder has to be created first, because writing and deleting both build
 * their paths from g_flightPlanFolder. Files are named by object id, so a deletion finds the file
 * from the id alone. sendFlightPlan joins the steps and keeps the outcome in flightPlanOk.
 */
#include "traffic/events/flight_plans.h"

#include "foundation/files/file_replace.h"
#include "foundation/log.h"
#include "foundation/program_paths.h"
#include "foundation/settings/settings_catalogue.h"
#include "liveries/aircraft_types.h"
#include "platform/simconnect/client.h"
#include "window_state/status_line.h"
#include "simlink/connection/sim_connection.h"
#include "simlink/connection/sim_ids.h"
#include "simlink/connection/sim_queues.h"
#include "traffic/records/ai_aircraft.h"

#include <fmt/format.h>

#include <mutex>

namespace fs = std::filesystem;
namespace sc = simconnect;

fs::path g_flightPlanFolder;

namespace {

// The file is read by the simulator, a Windows program: its lines end in CR LF.
constexpr std::string_view lineEnd = "\r\n";

// The received route codes as XML text: nothing the service sends can change the file's structure.
std::string lf_xmlText(std::string_view text)
{
    // The reserved size is only a starting point, as an escape is longer than its character: "A&B"
    // grows from 3 to 7 characters.
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        case '\t': out += "&#9;"; break;
        case '\n': out += "&#10;"; break;
        case '\r': out += "&#13;"; break;
        default:
            // Other control characters are not allowed in XML at all.
            if (static_cast<unsigned char>(c) >= 0x20) {
                // The unsigned cast in the test keeps bytes from 0x80 up, as in UTF-8 text; as
                // signed char they would be negative and be dropped.
                out += c;
            }
        }
    }
    return out;
}

bool lf_flownByInstruments(std::int32_t category)
{
    return category == g_categoryBuzjet || category == g_categoryLarge || category == g_categoryHeavy;
}

}  // namespace

bool gf_createFlightPlanFolder()
{
    g_flightPlanFolder = g_flightPlanDir();
    const fs::path settings = g_appDataDir();
    // The settings folder comes first because create_directory makes one level only and fails when
    // the parent is missing.
    if (!fs::exists(settings)) {
        fs::create_directory(settings);
    }
    if (!fs::exists(g_flightPlanFolder)) {
        fs::create_directory(g_flightPlanFolder);
    }
    return fs::is_directory(g_flightPlanFolder);
}

void gf_removeFlightPlanFolder()
{
    try {
        // The path is empty until gf_createFlightPlanFolder has run, and then nothing is removed.
        // File errors are logged and not passed on.
        if (!g_flightPlanFolder.empty() && fs::exists(g_flightPlanFolder)) {
            fs::remove_all(g_flightPlanFolder);
        }
    } catch (const std::exception& e) {
        gf_logLine(fmt::format("gf_removeFlightPlanFolder: {}", e.what()));
    }
}

std::string gf_flightPlanFileName(std::uint32_t objectId)
{
    return fmt::format("{}.pln", objectId);
}

std::string gf_flightPlanText(const AircraftRecord& a)
{
    std::string text;
    const auto line = [&text](std::string_view content) {
        text += content;
        text += lineEnd;
    };
    line(R"(<?xml version="1.0" encoding="UTF-8"?>)");
    line(R"(<SimBase.Document Type="AceXML" version="4,3">)");
    line("<FlightPlan.FlightPlan>");
    // The three jet and airliner categories give IFR; all others, such as light aircraft and
    // helicopters, give VFR.
    line(fmt::format("<FPType>{}</FPType>", lf_flownByInstruments(a.category) ? "IFR" : "VFR"));
    line(fmt::format("<DepartureID>{}</DepartureID>", lf_xmlText(a.origin)));
    line(fmt::format("<DestinationID>{}</DestinationID>", lf_xmlText(a.destination)));
    line("</FlightPlan.FlightPlan>");
    line("</SimBase.Document>");
    return text;
}

bool gf_writeFlightPlan(const fs::path& path, const AircraftRecord& aircraft)
{
    // Written whole but not waited for on the disk: the write holds the main
    // loop, and the folder goes at exit anyway.
    std::string error;
    if (!gf_replaceFile(path, gf_flightPlanText(aircraft), &error, ReplaceSync::unsynced)) {
        gf_logWarning(fmt::format("could not write {}: {}", path.string(), error));
        return false;
    }
    return true;
}

void gf_deleteFlightPlan(std::uint32_t objectId)
{
    // A file that does not exist is no error for fs::remove, but other file system failures throw
    // to the caller.
    fs::remove(g_flightPlanFolder / gf_flightPlanFileName(objectId));
}

void AiAircraft::sendFlightPlan()
{
    // Without both ends of the route nothing is written and flightPlanOk keeps its earlier value.
    if (origin.empty() || destination.empty()) {
        return;
    }
    const fs::path path = g_flightPlanFolder / gf_flightPlanFileName(objectId);
    bool ok = gf_writeFlightPlan(path, *this);
    // The file must be complete before its path is sent. With the setting off, a successful write
    // alone counts as success.
    if (ok && g_parMsfs2020.value) {
        // Held until the call has returned, so the handle is loaded and used under the same lock.
        const std::lock_guard lock(g_simConnectMutex);
        ok = sc::aiSetAircraftFlightPlan(g_simConnect.load(), objectId, path.string(),
                                         gf_simId(SimRequestId::flightPlan)) == sc::ok;
    }
    if (!ok) {
        gf_showStatus(callsignRegTypeText() + " creating a flight plan failed !", true);
    }
    // Set on failure as well, so a failed attempt overwrites an earlier success.
    flightPlanOk = ok;
}
