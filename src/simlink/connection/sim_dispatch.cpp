/*
 * Receives the simulator's messages in gf_simDispatch and hands each typed body to its handler, on
 * the thread that dispatches. Handlers update the shared flight and connection flags, repaint the
 * window, post messages for other parts of the program, or request a restart. The open message
 * also checks that the running simulator is the one chosen in the settings. A handler stops the
 * connection's work by throwing a user error, which gf_runSimConnectGuarded shows.
 */
#include "simlink/connection/sim_dispatch.h"

#include "airports/stands/user_stand.h"
#include "foundation/error_codes.h"
#include "foundation/exceptions.h"
#include "foundation/geo.h"
#include "foundation/log.h"
#include "foundation/program_identity.h"
#include "foundation/settings/settings_catalogue.h"
#include "window_state/main_window.h"
#include "foundation/exit/exit_request.h"
#include "window_state/status_line.h"
#include "simlink/user/aircraft_around.h"
#include "simlink/connection/sim_connection.h"
#include "simlink/connection/sim_ids.h"
#include "simlink/connection/sim_messages.h"
#include "simlink/connection/sim_queues.h"
#include "simlink/user/user_aircraft.h"
#include "simlink/user/user_replies.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace sc = simconnect;

namespace {

// Message ids the program does not use and does not log.
constexpr std::uint32_t lf_objectIdAssignedId = 12;
constexpr std::uint32_t lf_unusedId16 = 16;
constexpr std::uint32_t lf_unusedId27 = 27;

// Only letters, digits and white space; "Kitty-Hawk." is "KittyHawk".
std::string lf_filterName(const std::string& name)
{
    std::string filtered;
    for (const char c : name) {
        // std::isalnum and std::isspace are undefined for negative values, which a plain char can
        // hold for non-ASCII bytes.
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) != 0 || std::isspace(u) != 0) {
            filtered += c;
        }
    }
    return filtered;
}

// Compares the simulator's reported name with the edition in the settings. A mismatch or an
// unknown name throws, so the connected text is logged and shown only for the right edition.
void lf_onSimOpen(const sc::OpenInfo& open)
{
    // Without a name there is nothing to check: the window is not marked connected and the waiting
    // status stays.
    if (open.applicationName.empty()) {
        gf_logLine("! Simulator name empty?");
        return;
    }
    // Before the checks, so the window shows the connection even when they fail.
    g_window.simConnected.store(true);
    gf_repaintArea(WindowArea::Top);

    const std::string name = lf_filterName(open.applicationName);
    // Read once, so that a change of the setting meanwhile cannot make the check and the text
    // below disagree.
    const bool msfs2020Selected = g_parMsfs2020.value.load();
    std::string label;
    // The filtered name is compared, so the constants must be free of punctuation as well.
    if (name == g_simAppName2020) {
        if (!msfs2020Selected) {
            throw zvk::UserErrorException(errc::wrongSimulatorRunning,
                                          fmt::format(fmt::runtime(errc::msfs2020RunningText), g_programName));
        }
        label = "MSFS 2020";
    } else if (name == g_simAppName2024) {
        if (msfs2020Selected) {
            throw zvk::UserErrorException(errc::wrongSimulatorRunning,
                                          fmt::format(fmt::runtime(errc::msfs2024RunningText), g_programName));
        }
        label = "MSFS 2024";
    } else {
        throw zvk::UserErrorException(errc::unknownSimulator, fmt::format(fmt::runtime(errc::unknownSimulatorText), name));
    }
    const std::string text = msfs2020Selected
                                 ? fmt::format("{} ({}.{}.{}.{})", label, open.applicationVersionMajor,
                                               open.applicationVersionMinor, open.applicationBuildMajor,
                                               open.applicationBuildMinor)
                                 : fmt::format("{}", label);
    gf_logLine(text + " connected ");
    g_window.setText(&MainWindow::simName, text);
    gf_repaintArea(WindowArea::Top);
    // Removes the waiting status that gf_connectToSimulator put up.
    gf_clearStatus();
}

// Takes out the sent creation the failed packet carried and reports its key.
void lf_onCreateFailed(std::uint32_t sendId)
{
    // Packet id 0 stands for "unknown" in the list; no exception can name it.
    if (sendId == 0) {
        return;
    }
    const auto found = std::find_if(g_sentAiCreates.begin(), g_sentAiCreates.end(),
                                    [sendId](const SentAiCreate& s) { return s.packetId == sendId; });
    // The failed packet is not in the list of sent creations, so there is no key to report.
    if (found == g_sentAiCreates.end()) {
        return;
    }
    // Copied first, because the entry is overwritten or removed next.
    const std::int32_t key = found->key;
    // The last entry fills the gap, so the order is not kept: with packets 5, 6 and 7, a failure
    // of 5 leaves 7, 6. The test avoids moving the last entry onto itself.
    if (found != g_sentAiCreates.end() - 1) {
        *found = std::move(g_sentAiCreates.back());
    }
    g_sentAiCreates.pop_back();
    // Key 0 too: a static serial that wrapped around.
    gf_postSimMessage(SimMessage{0, key, 0, SimMessageKind::createFailed, 0, 0});
}

// A SimConnect exception is a message about an earlier request, not a C++ exception. Only a
// version mismatch is thrown on as an error that ends the work; the others are logged, shown or
// passed on.
void lf_onSimException(const sc::ExceptionInfo& e)
{
    const auto code = static_cast<std::uint32_t>(e.code);
    switch (e.code) {
    case sc::ExceptionCode::unrecognizedId:
        // Expected while the user aircraft is not yet placed.
        if (gf_isPositioned(gf_userPosition(gf_userAircraftCopy()))) {
            gf_logWarning("SIMCONNECT_EXCEPTION_UNRECOGNIZED_ID");
        }
        break;
    case sc::ExceptionCode::versionMismatch:
        throw zvk::UserErrorException(errc::simConnectVersionMismatch,
                                      fmt::format(fmt::runtime(errc::simConnectVersionMismatchText), e.index));
    case sc::ExceptionCode::tooManyObjects: gf_showStatus("SimConnect: too many objects (max 1000)", true); break;
    case sc::ExceptionCode::invalidDataSize: gf_logLine("SIMCON EXCEP 19"); break;
    // The message does not name the aircraft; the packet id of the failed request is what leads
    // back to its key.
    case sc::ExceptionCode::createObjectFailed: lf_onCreateFailed(e.sendId); break;
    case sc::ExceptionCode::loadFlightPlanFailed:
        gf_logWarning("Simconnect Exception: load flight plan failed");
        break;
    case sc::ExceptionCode::invalidForObjectType: gf_logLine("SIMCON EXCEP 24"); break;
    default: gf_logWarning(fmt::format("SIMCON EXCEP {}", code)); break;
    }
}

// Shared by the flight-loaded event and the file-name message: both mean that the flight has
// changed and the program must start over.
void lf_newFlight(std::string_view warning)
{
    gf_logWarning(warning);
    // The user's stand is kept in the park-airport list before the restart forgets the stands.
    gf_rememberUserStand();
    // This only requests the restart; dispatching continues until the thread is asked to stop.
    gf_requestExit(ExitReason::restart, g_newFlightRestartDelaySeconds);
}

void lf_onEvent(const sc::EventInfo& event)
{
    // Data 1 means the simulation runs, any other value that it does not. The state is stored
    // twice, for the program's threads and for the window, before the repaint that shows it.
    if (event.eventId == gf_simId(SimEventId::sim)) {
        const bool running = event.data == 1;
        g_flightRunning.store(running);
        g_window.simRunning.store(running);
        gf_repaintArea(WindowArea::Top);
    } else if (event.eventId == gf_simId(SimEventId::flightLoaded)) {
        lf_newFlight("Flight loaded");
    }
}

void lf_onObjectAddRemove(const sc::ObjectAddRemoveInfo& info)
{
    // The add and remove events report other kinds of objects too; only aircraft matter here.
    if (info.objectType != sc::ObjectType::aircraft) {
        return;
    }
    if (info.eventId == gf_simId(SimEventId::objectAdded)) {
        // Leaves out the user's own aircraft: with user id 2, object 2 is skipped and object 3 is
        // kept for identification.
        if (info.objectId > g_userObjectId.load()) {
            g_newSimObjects.push_back(info.objectId);
        }
    } else if (info.eventId == gf_simId(SimEventId::objectRemoved)) {
        gf_postSimMessage(SimMessage{info.objectId, 0, 0, SimMessageKind::objectRemoved, 0, 0});
    }
}

void lf_onFrame(const sc::FrameInfo& frame)
{
    // The queues are flushed on every frame message, ahead of the counting, so this work keeps
    // pace with the simulator's frames.
    gf_flushSimQueues();
    // The counter wraps to 0 on the frame that reaches the limit: with a limit of 30, 29 becomes
    // 30, the rate is stored and counting restarts.
    if (++g_simFrameCounter >= g_frameRateEveryFrames) {
        g_simFrameCounter = 0;
        g_simFrameRate.store(frame.frameRate);
    }
}

// Calls the handler only when the message really carries a body of type T; otherwise the message
// is dropped silently.
template <class T, class F>
void lf_with(const sc::Message& message, F handle)
{
    if (const T* body = message.as<T>(); body != nullptr) {
        handle(*body);
    }
}

}  // namespace

void gf_simDispatch(const sc::Message* message, std::uint32_t /*size*/, void* /*context*/)
{
    if (message == nullptr) {
        return;
    }
    // The numeric form serves the default case, where the id may have no enumerator.
    const auto id = static_cast<std::uint32_t>(message->id);
    switch (message->id) {
    case sc::MessageId::exception: lf_with<sc::ExceptionInfo>(*message, lf_onSimException); break;
    case sc::MessageId::open: lf_with<sc::OpenInfo>(*message, lf_onSimOpen); break;
    // Only the flags change here; the handle stays set until the thread closes the connection.
    // With the running flag already cleared, a later failing dispatch logs no lost connection.
    case sc::MessageId::quit:
        g_flightRunning.store(false);
        g_simConnectionGone.store(true);
        break;
    case sc::MessageId::event: lf_with<sc::EventInfo>(*message, lf_onEvent); break;
    case sc::MessageId::objectAddRemove: lf_with<sc::ObjectAddRemoveInfo>(*message, lf_onObjectAddRemove); break;
    // The file name itself is not read; its arrival alone triggers the restart.
    case sc::MessageId::fileName: lf_newFlight("New file loaded"); break;
    case sc::MessageId::frame: lf_with<sc::FrameInfo>(*message, lf_onFrame); break;
    case sc::MessageId::objectData: lf_with<sc::ObjectDataInfo>(*message, gf_onSimObjectData); break;
    case sc::MessageId::objectDataByType: lf_with<sc::ObjectDataInfo>(*message, gf_onAircraftAround); break;
    default:
        if (id != lf_objectIdAssignedId && id != lf_unusedId16 && id != lf_unusedId27) {
            gf_logLine(fmt::format("! Unknown Dispatch dwID {}", id));
        }
        break;
    }
}
