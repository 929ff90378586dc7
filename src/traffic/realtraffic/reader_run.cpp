/*
 * Runs one reader from its connected line to its end. The loop reports through its status, and the
 * light is set to stopped before that status or an exception text is logged. Unless the stop was
 * requested, the end also stops the other reader and hands the failure to gf_readerStopped.
 */
#include "traffic/realtraffic/reader_run.h"

#include "window_state/exception_reporter.h"
#include "foundation/log.h"
#include "foundation/program_identity.h"
#include "window_state/main_window.h"
#include "traffic/realtraffic/reader_stopped.h"
#include "traffic/realtraffic/rt_client.h"

#include <fmt/format.h>

namespace {

constexpr std::int32_t statusParameterFault = 400;
constexpr std::int32_t statusReauthenticate = 401;
constexpr std::int32_t statusNoDataForLicense = 403;

void lf_logEnd(const ReaderRun& r, std::int32_t status)
{
    switch (status) {
    case statusReauthenticate:
        gf_logWarning(fmt::format("re-authentication to RT API is needed, restart {}", g_programName));
        break;
    case statusParameterFault: gf_logWarning(fmt::format("{} RT API: parameter fault", r.api)); break;
    case statusNoDataForLicense: gf_logWarning(fmt::format("{} RT API: No data for this license type", r.api)); break;
    default: gf_logWarning(fmt::format("{} RT API error: {}", r.api, status)); break;
    }
}

void lf_showEnd(const ReaderRun& r)
{
    *r.light = g_lightStopped;
    gf_repaintArea(WindowArea::Top);
}

}  // namespace

void gf_runReader(const ReaderRun& r)
{
    try {
        // Zero differs from the requested-stop status, so an exception thrown before the loop
        // stores anything still counts as a failure.
        std::int32_t status = 0;
        lf_logConnected(r.name);
        *r.light = g_lightRunning;
        gf_repaintArea(WindowArea::Top);
        // A standard exception is caught here rather than by the outer handler, so the failure
        // steps below still run after it.
        try {
            r.loop(status);
            lf_showEnd(r);
            if (status != g_readerStoppedOnRequest) {
                lf_logEnd(r, status);
            }
        } catch (const std::exception& e) {
            lf_showEnd(r);
            gf_logWarning(fmt::format("{} RT API exception: {}", r.api, e.what()));
        }
        if (status != g_readerStoppedOnRequest) {
            *r.otherStop = true;
            gf_readerStopped(r.name, status == statusReauthenticate);
        }
    } catch (...) {
        gf_handleException(r.where);
    }
}
