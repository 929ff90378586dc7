/*
 * Sorts the exception in flight by type, shows it on the status line and, for standard exceptions
 * other than format errors, requests the program's exit.
 */
#include "window_state/exception_reporter.h"

#include "foundation/exceptions.h"
#include "foundation/exit/exit_request.h"
#include "window_state/status_line.h"

#include <fmt/format.h>
#include <new>
#include <stdexcept>

namespace {
void reportAndExit(std::string_view where, const std::exception& e)
{
    gf_showError(fmt::format("{}: {}", where, e.what()));
    gf_requestExit(ExitReason::systemError, 0);
}
}  // namespace

void gf_handleException(std::string_view where)
{
    try {
        // Rethrows the current exception to recover its type; with none in flight this would call
        // std::terminate.
        throw;
    } catch (const zvk::UserErrorException& e) {
        gf_showError(e.what());
    } catch (const fmt::format_error& e) {
        // Tested before the run-time error: fmt's format error derives from it.
        gf_showError(fmt::format("std::format error: {}", e.what()));
    } catch (const std::bad_alloc& e) {
        // This and the next two handlers act exactly like the one for std::exception.
        reportAndExit(where, e);
    } catch (const std::out_of_range& e) {
        reportAndExit(where, e);
    } catch (const std::runtime_error& e) {
        reportAndExit(where, e);
    } catch (const std::exception& e) {
        reportAndExit(where, e);
    } catch (...) {
        // Nothing is known about the object, so there is no text to add, and no exit is requested.
        gf_showError("Unknown exception");
    }
}
