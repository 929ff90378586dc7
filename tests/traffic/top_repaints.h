#pragma once
// Counts the repaints of the window's top band asked through the window layer.

#include "platform/ui/headless/headless_ui.h"
#include "window_state/main_window.h"

#include <cstdint>
#include <fmt/format.h>

inline std::int64_t lf_topRepaints()
{
    const ui::Rect top = gf_windowAreaRect(WindowArea::Top);
    const std::string area = fmt::format("{} {} {} {}", top.left, top.top, top.right, top.bottom);
    std::int64_t n = 0;
    for (const auto& call : ui::headless::callsNamed("invalidate")) {
        n += call.value == area ? 1 : 0;
    }
    return n;
}
