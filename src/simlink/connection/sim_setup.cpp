/*
 * Tells the simulator which events to report and how the data blocks exchanged later are laid out.
 * Tables hold the names, units and types, and gf_setupSimConnect walks through them. Fields form a
 * block in the order they are added, so the order of a table is the byte layout that senders and
 * readers depend on. The connection handle must already be in g_simConnect, and client events are
 * mapped before they join the notification group.
 */
#include "simlink/connection/sim_setup.h"

#include "platform/simconnect/client.h"
#include "simlink/connection/sim_connection.h"
#include "simlink/connection/sim_ids.h"

#include <array>
#include <string_view>

namespace sc = simconnect;

namespace {

// One value of a data block; an entry that names no type is a 64-bit float.
struct Field {
    std::string_view datum;
    std::string_view unit;  // empty for texts
    sc::DataType type = sc::DataType::float64;
};

constexpr std::array<std::pair<SimEventId, std::string_view>, 5> lf_systemEvents{{
    {SimEventId::sim, "Sim"},
    {SimEventId::objectAdded, "ObjectAdded"},
    {SimEventId::objectRemoved, "ObjectRemoved"},
    {SimEventId::flightLoaded, "FlightLoaded"},
    {SimEventId::frame, "Frame"},
}};

// Must keep the order of the doubles in AiPositionUpdate, which is sent as raw bytes: eight fields
// of 8 bytes give the 64 of g_aiPositionBlockBytes. The first six also open the user aircraft's
// block, so reordering them changes that layout too.
constexpr std::array<Field, 8> lf_positionFields{{
    {"Plane Latitude", "degree"},
    {"Plane Longitude", "degree"},
    {"Plane Pitch degrees", "radians"},
    {"Plane Bank degrees", "radians"},
    {"Plane Heading degrees true", "radians"},
    {"Plane Altitude", "feet"},
    {"Vertical Speed", "feet per second"},
    {"Airspeed True", "knots"},
}};

// These follow the six shared position fields; at 8 bytes each, the whole user block has 12 fields
// and 96 bytes.
constexpr std::array<Field, 6> lf_userExtraFields{{
    {"Plane Alt Above Ground", "feet"},
    {"Ground Velocity", "knots"},
    {"ZULU TIME", "Seconds", sc::DataType::int64},
    {"ZULU DAY OF YEAR", "Number", sc::DataType::int64},
    {"ZULU YEAR", "Number", sc::DataType::int64},
    {"LIGHT STATES", "Mask", sc::DataType::int64},
}};

constexpr std::array<Field, 2> lf_staticAttitudeFields{{
    {"Static CG to Ground", "feet"},
    {"Static Pitch", "radians"},
}};

// Two doubles, a 64-bit integer and a 32-byte text make 56 bytes, with the text last.
constexpr std::array<Field, 4> lf_aroundFields{{
    {"Plane Alt Above Ground", "feet"},
    {"Ground Altitude", "feet"},
    {"SIM ON GROUND", "Bool", sc::DataType::int64},
    {"ATC ID", "", sc::DataType::string32},
}};

// Three doubles, 24 bytes; the number after the colon picks engine 1 or 2.
constexpr std::array<Field, 3> lf_controlFields{{
    {"SPOILERS HANDLE POSITION", "percent"},
    {"GENERAL ENG THROTTLE LEVER POSITION:1", "percent"},
    {"GENERAL ENG THROTTLE LEVER POSITION:2", "percent"},
}};

// In the order they are mapped.
constexpr std::array<std::pair<SimEventId, std::string_view>, 17> lf_clientEvents{{
    {SimEventId::gearSet, "GEAR_SET"},
    {SimEventId::engineAutoStart, "ENGINE_AUTO_START"},
    {SimEventId::engineAutoShutdown, "ENGINE_AUTO_SHUTDOWN"},
    {SimEventId::throttleSet, "THROTTLE_SET"},
    {SimEventId::flapsSet, "FLAPS_SET"},
    {SimEventId::spoilersSet, "SPOILERS_SET"},
    {SimEventId::navLightsSet, "NAV_LIGHTS_SET"},
    {SimEventId::beaconLightsSet, "BEACON_LIGHTS_SET"},
    {SimEventId::landingLightsSet, "LANDING_LIGHTS_SET"},
    {SimEventId::taxiLightsSet, "TAXI_LIGHTS_SET"},
    {SimEventId::strobesSet, "STROBES_SET"},
    {SimEventId::logoLightsSet, "LOGO_LIGHTS_SET"},
    {SimEventId::cabinLightsSet, "CABIN_LIGHTS_SET"},
    {SimEventId::allLightsToggle, "ALL_LIGHTS_TOGGLE"},
    {SimEventId::freezeLatitudeLongitudeSet, "FREEZE_LATITUDE_LONGITUDE_SET"},
    {SimEventId::freezeAltitudeSet, "FREEZE_ALTITUDE_SET"},
    {SimEventId::freezeAttitudeSet, "FREEZE_ATTITUDE_SET"},
}};

// ENGINE_AUTO_START is not in the group.
constexpr std::array<SimEventId, 16> lf_groupEvents{
    SimEventId::navLightsSet,    SimEventId::beaconLightsSet,
    SimEventId::landingLightsSet, SimEventId::taxiLightsSet,
    SimEventId::strobesSet,       SimEventId::logoLightsSet,
    SimEventId::cabinLightsSet,   SimEventId::allLightsToggle,
    SimEventId::flapsSet,         SimEventId::spoilersSet,
    SimEventId::gearSet,          SimEventId::engineAutoShutdown,
    SimEventId::throttleSet,      SimEventId::freezeLatitudeLongitudeSet,
    SimEventId::freezeAltitudeSet, SimEventId::freezeAttitudeSet,
};

void lf_add(sc::Handle h, SimDefinitionId definition, const Field& f)
{
    sc::addToDataDefinition(h, gf_simId(definition), f.datum, f.unit, f.type, 0.0f, sc::unusedId);
}

template <std::size_t N>
void lf_addAll(sc::Handle h, SimDefinitionId definition, const std::array<Field, N>& fields)
{
    for (const Field& f : fields) {
        lf_add(h, definition, f);
    }
}

}  // namespace

void gf_setupSimConnect()
{
    const sc::Handle h = g_simConnect.load();
    for (const auto& [id, name] : lf_systemEvents) {
        sc::subscribeToSystemEvent(h, gf_simId(id), name);
    }
    // Title, model and on-ground flag each get a definition of their own, so each can be requested
    // alone, as gf_requestUserTitleAndModel does with the first two.
    lf_add(h, SimDefinitionId::userTitle, {"TITLE", "", sc::DataType::stringV});
    lf_add(h, SimDefinitionId::userModel, {"ATC MODEL", "", sc::DataType::string32});
    lf_add(h, SimDefinitionId::userOnGround, {"SIM ON GROUND", "Bool", sc::DataType::int64});
    lf_addAll(h, SimDefinitionId::aiPosition, lf_positionFields);
    // Stops before vertical speed and true airspeed, which belong to the AI position block only.
    for (std::size_t i = 0; i < 6; ++i) {
        lf_add(h, SimDefinitionId::userAircraft, lf_positionFields[i]);
    }
    lf_addAll(h, SimDefinitionId::userAircraft, lf_userExtraFields);
    lf_addAll(h, SimDefinitionId::staticAttitude, lf_staticAttitudeFields);
    lf_addAll(h, SimDefinitionId::aircraftAround, lf_aroundFields);
    // The mapping ties the program's number to the simulator's event name. The flush sends just
    // the number, so an event that is to be queued needs an entry in this table.
    for (const auto& [id, name] : lf_clientEvents) {
        sc::mapClientEventToSimEvent(h, gf_simId(id), name);
    }
    lf_addAll(h, SimDefinitionId::aiControls, lf_controlFields);
    for (const SimEventId id : lf_groupEvents) {
        sc::addClientEventToNotificationGroup(h, g_simEventGroup, gf_simId(id), true);
    }
    sc::setNotificationGroupPriority(h, g_simEventGroup, sc::highestGroupPriority);
}
