#pragma once
// Checks of the texts a paint of the headless window drew, as a user would see
// them: no text holds a control character (the real window would draw a box
// glyph for it), and no text runs into the place of another text drawn on the
// same line (the same top), measured with the headless canvas's width model.

#include "platform/ui/headless/headless_ui.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace ztest {

// Whether the UTF-8 text holds a C0 control, DEL or a C1 control (U+0080 to U+009F).
inline bool holdsControlCharacter(const std::string& text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) {
            return true;
        }
        if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            return true;
        }
    }
    return false;
}

// One line per fault, naming the texts; empty when the paint is clean.
inline std::vector<std::string> drawnTextFaults(std::span<const ui::headless::PaintOp> ops)
{
    std::vector<std::string> faults;
    std::map<int, std::vector<const ui::headless::PaintOp*>> lines;
    for (const ui::headless::PaintOp& op : ops) {
        if (op.kind != ui::headless::PaintOp::Kind::text || op.text.empty()) {
            continue;
        }
        if (holdsControlCharacter(op.text)) {
            faults.push_back(fmt::format("a control character in \"{}\" at ({}, {})", op.text, op.at.x, op.at.y));
        }
        lines[op.at.y].push_back(&op);
    }
    for (auto& [y, texts] : lines) {
        std::stable_sort(texts.begin(), texts.end(), [](const auto* a, const auto* b) { return a->at.x < b->at.x; });
        for (std::size_t i = 1; i < texts.size(); ++i) {
            const ui::headless::PaintOp& a = *texts[i - 1];
            const ui::headless::PaintOp& b = *texts[i];
            const int end = a.at.x + ui::headless::textWidth(a.text, a.fontSize);
            if (end > b.at.x) {
                faults.push_back(fmt::format("\"{}\" at x {} runs to x {}, into \"{}\" at x {} (y {})", a.text,
                                             a.at.x, end, b.text, b.at.x, y));
            }
        }
    }
    return faults;
}

}  // namespace ztest
