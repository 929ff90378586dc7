/*
 * Keeps four function pointers, null until a setter stores them, and hands each report to its
 * pointer or drops it when that is null. Every pointer is an atomic of its own, so setting and
 * reporting need no lock.
 */
#include "foundation/window_reports.h"

#include <atomic>

namespace {

std::atomic<StatusReport> g_statusReport{nullptr};
std::atomic<void (*)(const IntBoxParameter&)> g_showInt{nullptr};
std::atomic<void (*)(const TextBoxParameter&)> g_showString{nullptr};
std::atomic<void (*)(ui::ControlId)> g_clearBox{nullptr};

}  // namespace

void gf_setStatusReport(StatusReport report)
{
    g_statusReport = report;
}

void gf_setTextBoxReports(const TextBoxReports& reports)
{
    // Three separate stores: a report made in between can meet a new pointer here and an old one
    // there. A null member turns its report off.
    g_showInt = reports.showInt;
    g_showString = reports.showString;
    g_clearBox = reports.clear;
}

void gf_reportStatus(std::string_view text, bool log)
{
    // Loaded once into a local, so the pointer that was tested is the one called, even if another
    // is stored meanwhile.
    if (const StatusReport report = g_statusReport) {
        report(text, log);
    }
}

void gf_reportIntParameter(const IntBoxParameter& parameter)
{
    if (const auto show = g_showInt.load()) {
        show(parameter);
    }
}

void gf_reportStringParameter(const TextBoxParameter& parameter)
{
    if (const auto show = g_showString.load()) {
        show(parameter);
    }
}

void gf_reportClearedTextBox(ui::ControlId id)
{
    if (const auto clear = g_clearBox.load()) {
        clear(id);
    }
}
