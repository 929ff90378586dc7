/*
 * Turns the simulator's replies about single objects into shared user state, window texts and
 * messages. The dispatcher at the end picks a handler by request id. The title reply leaves its
 * text in g_lastUserTitle, which the model reply reads when the model alone does not name the
 * type, so that deduction works only with a title already received. The position reply fills
 * g_userAircraft, and the ground reply trusts its own value only once that position is set. Wing
 * span and position are written under g_userAircraftMutex, while flags and the clock are atomics.
 */
#include "simlink/user/user_replies.h"

#include "airports/stands/closest_stand_name.h"
#include "foundation/error_codes.h"
#include "foundation/exceptions.h"
#include "foundation/geo.h"
#include "foundation/log.h"
#include "platform/simconnect/data_block.h"
#include "window_state/main_window.h"
#include "foundation/exit/exit_request.h"
#include "window_state/status_line.h"
#include "simlink/connection/sim_connection.h"
#include "simlink/connection/sim_ids.h"
#include "simlink/connection/sim_messages.h"
#include "simlink/user/user_aircraft.h"
#include "simlink/user/user_type_lookup.h"
#include "traffic/realtraffic/rt_client.h"

#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <string>

namespace sc = simconnect;

namespace {

constexpr double lf_metresPerNm = 1852.0;
// Shorter models are looked up in the data base; longer ones are text keys or names.
constexpr std::size_t lf_lookedUpModelLength = 5;
constexpr std::string_view lf_textKeyMark = ".0.text";

void lf_setHalfWingspan(double halfSpanNm)
{
    std::lock_guard lock(g_userAircraftMutex);
    g_userHalfWingspan = halfSpanNm;
}

void lf_showTypeKnown(bool known)
{
    g_window.userTypeKnown.store(known);
    gf_repaintArea(WindowArea::Top);
}

// The first bytes of a text, not cutting a UTF-8 character in two.
std::string lf_cutUtf8(const std::string& text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes) {
        return text;
    }
    std::size_t end = maxBytes;
    // UTF-8 continuation bytes have the top bits 10. With a limit of 48 and a two-byte character
    // at bytes 47 and 48, text[48] is a continuation byte, so the end moves back to 47 and the
    // character is dropped whole. Reading text[end] is in range because the text is longer than
    // the limit.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    return text.substr(0, end);
}

void lf_onStaticAttitude(const sc::ObjectDataInfo& reply)
{
    double cgFt = 0;
    double pitch = 0;
    sc::BlockReader r(reply.data);
    if (!r.readFloat64(cgFt) || !r.readFloat64(pitch)) {
        return;
    }
    gf_postSimMessage(SimMessage{reply.objectId, 0, 0, SimMessageKind::staticAttitude, cgFt, pitch});
}

void lf_onUserTitle(const sc::ObjectDataInfo& reply)
{
    std::string title;
    sc::BlockReader(reply.data).readStringV(title);
    if (title.empty()) {
        gf_logLine("! title of your ac is empty?");
        return;
    }
    // Cut before the comparison, because g_lastUserTitle holds the cut form; a long title would
    // otherwise look new on every reply.
    title = lf_cutUtf8(title, g_userTitleMaxBytes);
    if (title == g_lastUserTitle) {
        return;
    }
    g_window.setText(&MainWindow::userTitle, title);
    gf_repaintArea(WindowArea::Top);
    g_lastUserTitle = title;
    gf_logIndented("SimConnect: User aircraft title: " + title);
}

// The model "737" of some add-on titles names its variant in the title.
std::string lf_modelFrom737Title(const std::string& title)
{
    constexpr std::array<std::pair<std::string_view, std::string_view>, 4> variants{{
        {"DG 737-800", "B738"},
        {"DG 737-700", "B737"},
        {"DG 737-600", "B736"},
        {"DG 737-900", "B739"},
    }};
    for (const auto& [text, model] : variants) {
        if (title.find(text) != std::string::npos) {
            return std::string(model);
        }
    }
    // Three characters are short enough for the data base lookup in lf_userModel.
    return "737";
}

// A text key such as "ATCCOM.AC_MODEL_B738.0.text": the type is one of the
// pieces of 4, 3 or 2 characters before ".0.text" that the data base knows.
// Only pieces that exist are tried.
std::string lf_modelFromTextKey(const std::string& model, std::size_t markAt, const UserTypeLookup& lookup)
{
    // Longest first, so a shorter tail cannot win over the full type. In
    // "ATCCOM.AC_MODEL_B738.0.text" the mark is at 20, and the four characters from 16 are "B738".
    for (const std::size_t length : {4u, 3u, 2u}) {
        if (markAt < length) {
            continue;
        }
        std::string piece = model.substr(markAt - length, length);
        if (lookup.halfWingspanNm(piece) != 0) {
            return piece;
        }
    }
    // No piece is known, so the whole key goes back. It still contains the seven-character mark,
    // which makes it too long for the caller to look up.
    return model;
}

// The Aerosoft A319/A320/A321 give no usable model; their title tells.
std::string lf_modelFromAerosoftTitle(const std::string& title)
{
    // "Aerosoft " and a four-character type make 13 characters. The match is made at the start of
    // the title only.
    constexpr std::size_t prefixLength = 13;
    if (title.size() < prefixLength) {
        return {};
    }
    for (const std::string_view type : {"A319", "A320", "A321"}) {
        if (title.starts_with(fmt::format("Aerosoft {}", type))) {
            return std::string(type);
        }
    }
    return {};
}

void lf_userModel(std::string model)
{
    // One shared copy serves the whole function, so a replacement set meanwhile neither mixes two
    // data bases nor frees this one.
    const auto lookup = gf_userTypeLookup();
    if (model.empty()) {
        g_window.setText(&MainWindow::userTitle, "Unknown (encrypted?) aircraft");
        gf_repaintArea(WindowArea::Top);
        gf_showStatus("171: No model info from your user aircraft received in SimConnect, CRJ7 is taken instead",
                      true);
        if (lookup) {
            const double span = lookup->halfWingspanNm("CRJ7");
            // A data base without CRJ7 gives 0, and the largest span is used instead.
            lf_setHalfWingspan(span != 0 ? span : lookup->maxHalfWingspanNm());
        }
        return;
    }
    // Without the services the half wing span keeps its earlier value.
    if (!lookup) {
        gf_logIndented("SimConnect: User aircraft model: " + model + ", no aircraft data to find its wing span");
        return;
    }

    const std::string& title = g_lastUserTitle;
    if (const std::size_t markAt = model.find(lf_textKeyMark); markAt == std::string::npos) {
        if (model == "737") {
            model = lf_modelFrom737Title(title);
        }
    } else {
        model = lf_modelFromTextKey(model, markAt, *lookup);
    }
    std::string logText = "SimConnect: User aircraft model: " + model;

    // Tested before the length rule: both names have more than four characters and would otherwise
    // get the largest span and be shown as unknown.
    if (model.find("camerapod") != std::string::npos || model.find("Crew Vessel") != std::string::npos) {
        lf_showTypeKnown(true);
        lf_setHalfWingspan(lookup->halfWingspanNm("E190"));
        return;
    }

    const double maxSpan = lookup->maxHalfWingspanNm();
    // A model of five or more characters takes the maximum without a lookup, which makes known
    // false and leads to the title search below.
    double span = model.size() < lf_lookedUpModelLength ? lookup->halfWingspanNm(model) : maxSpan;
    lf_setHalfWingspan(span);
    // A span equal to the maximum counts as not found.
    bool known = span != maxSpan;
    if (!known) {
        if (std::string deduced = lf_modelFromAerosoftTitle(title); !deduced.empty()) {
            model = std::move(deduced);
            logText = "SimConnect: User aircraft model deduced from title: " + model;
            span = lookup->halfWingspanNm(model);
            // A deduced type is judged by a non-zero span instead, as 0 means the data base lacks
            // it; the maximum is then stored again.
            known = span != 0;
            lf_setHalfWingspan(known ? span : maxSpan);
        }
    }
    if (known) {
        lf_showTypeKnown(true);
        // The stored unit is nautical miles: 0.01 is logged as 18.5 meter.
        logText += fmt::format(", half wing span: {:.1F} meter", span * lf_metresPerNm);
    } else {
        lf_showTypeKnown(false);
        gf_showStatus("User aircraft wing span unknown, max is taken instead, please report in my Forum!", true);
    }
    logText += fmt::format(", category: {}", lookup->categoryName(model));
    gf_logIndented(logText);
}

void lf_onUserModel(const sc::ObjectDataInfo& reply)
{
    std::string model;
    sc::BlockReader(reply.data).readString32(model);
    try {
        lf_userModel(std::move(model));
    } catch (const zvk::UserErrorException&) {
        throw;
    } catch (...) {
        throw zvk::UserErrorException(errc::noUserAircraft, errc::noUserAircraftText);
    }
}

void lf_onUserOnGround(const sc::ObjectDataInfo& reply)
{
    std::int64_t onGround = 0;
    // An unreadable block or a user without a position leaves both ground flags untouched, while
    // the tick below is set regardless.
    if (sc::BlockReader(reply.data).readInt64(onGround) &&
        gf_isPositioned(gf_userPosition(gf_userAircraftCopy()))) {
        g_userOnGround.store(static_cast<std::uint32_t>(onGround) != 0);
        // Set after the value, so a thread that sees true here also finds a reported ground state.
        g_userGroundKnown.store(true);
    }
    // The main loop's once-a-second tasks run on this reply.
    g_secondTick.store(true);
}

void lf_onUserAircraft(const sc::ObjectDataInfo& reply)
{
    UserAircraftData data;
    if (!sc::copyBlock(reply.data, data)) {
        return;
    }
    if (data.altitude < 0) {
        data.altitude = 0;
    }
    const LatLon position = gf_userPosition(data);
    bool teleport = false;
    {
        // The jump test and the replacement of the previous fix share one lock with the new block,
        // so other threads do not see the block and the fix out of step.
        std::lock_guard lock(g_userAircraftMutex);
        g_userAircraft = data;
        // The first fix after a restart follows the origin and is no jump.
        teleport = gf_isPositioned(g_userPreviousFix) &&
                   gf_distanceNm(g_userPreviousFix, position) > g_teleportDistanceNm;
        g_userPreviousFix = position;
    }
    // Logging and the exit request wait until the leaf lock is released. The rest of the reply is
    // still handled after a jump; exactly 10 nautical miles is not yet one.
    if (teleport) {
        gf_logLine("Teleport");
        gf_requestExit(ExitReason::restart, g_newFlightRestartDelaySeconds);
    }
    // The stand under the user, from this reply's own position (the stand lock only, not nested).
    gf_showUserStand(gf_closestStandName(position));
    // Only a professional session may shift the traffic to the simulator's time.
    if (g_rtProfessional.load()) {
        g_simTimeUnix.store(gf_simTimeUnixOf(data.zuluYear, data.zuluDayOfYear, data.zuluTime));
    }
    // gf_onAircraftAround drops replies whose object id is not above this one.
    g_userObjectId.store(reply.objectId);
}

}  // namespace

void gf_showUserStand(std::string_view standName)
{
    // The last name starts empty, so an empty first name causes no repaint.
    if (standName != g_lastUserStand) {
        g_window.setText(&MainWindow::userStand, std::string(standName));
        gf_repaintArea(WindowArea::Top);
    }
    g_lastUserStand = standName;
}

void gf_onSimObjectData(const sc::ObjectDataInfo& reply)
{
    switch (static_cast<SimRequestId>(reply.requestId)) {
    case SimRequestId::staticAttitude: lf_onStaticAttitude(reply); break;
    case SimRequestId::userTitle: lf_onUserTitle(reply); break;
    case SimRequestId::userModel: lf_onUserModel(reply); break;
    case SimRequestId::userOnGround: lf_onUserOnGround(reply); break;
    case SimRequestId::userAircraft: lf_onUserAircraft(reply); break;
    default: break;
    }
}
