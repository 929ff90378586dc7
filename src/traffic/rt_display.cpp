#include "traffic/rt_display.h"

RtDisplay g_rtDisplay;

namespace {
std::atomic<std::int64_t> g_repaintCount{0};
}  // namespace

void RtDisplay::setLicenseText(std::string text)
{
    std::lock_guard lock(textMutex);
    licenseText = std::move(text);
}

std::string RtDisplay::licenseTextCopy() const
{
    std::lock_guard lock(textMutex);
    return licenseText;
}

void gf_rtRepaintTop()
{
    // The window's repaint of area Top is wired here once the main window exists.
    g_repaintCount.fetch_add(1);
}

std::int64_t gf_rtRepaintCount()
{
    return g_repaintCount.load();
}
