#include "liveries/scan/section_splitter.h"

namespace {

constexpr std::size_t lf_lastSectionBracketIndex = 5;  // a "[" up to here opens another section

// The state of one splitter, owned by one worker task. A section is a run of
// consecutive lines, so it is handed over as a view of the file's lines.
struct Splitter {
    const std::vector<std::string_view>& lines;
    const std::function<void(const SectionLines&)>& handOver;
    bool open = false;
    std::size_t begin = 0;  // the open section's header

    void close(std::size_t end)
    {
        if (open) {
            handOver(SectionLines(lines.data() + begin, end - begin));
        }
        open = false;
    }
};

// One line holding a "[" of either splitter; ends tells which of them close a
// section. Every other line belongs to the open section, if any.
void lf_collectLine(Splitter& s, const BracketLine& b, bool (*ends)(const BracketLine&))
{
    if (!b.number.empty()) {
        s.close(b.index);
        s.open = true;
        s.begin = b.index;
    } else if (ends(b)) {
        s.close(b.index);  // the line itself belongs to no section
    }
}

bool lf_endsGeneralSection(const BracketLine& b)
{
    return b.bracket <= lf_lastSectionBracketIndex;
}

bool lf_endsIvaoSection(const BracketLine&)
{
    return true;
}

void lf_collectSectionLine(Splitter& s, const BracketLine& b)
{
    lf_collectLine(s, b, lf_endsGeneralSection);
}

void lf_collectIvaoSectionLine(Splitter& s, const BracketLine& b)
{
    lf_collectLine(s, b, lf_endsIvaoSection);
}

}  // namespace

void gf_splitSections(const std::vector<std::string_view>& lines, const std::vector<BracketLine>& brackets,
                      SectionEnd end, const std::function<void(const SectionLines&)>& handOver)
{
    Splitter splitter{lines, handOver, false, 0};
    for (const BracketLine& b : brackets) {
        if (end == SectionEnd::general) {
            lf_collectSectionLine(splitter, b);
        } else {
            lf_collectIvaoSectionLine(splitter, b);
        }
    }
    splitter.close(lines.size());
}
