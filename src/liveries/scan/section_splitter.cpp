#include "liveries/scan/section_splitter.h"

#include "liveries/scan/cfg_line_rules.h"

namespace {

constexpr std::size_t lf_lastSectionBracketIndex = 5;  // a "[" up to here opens another section

// The state of one splitter, owned by one worker task.
struct Splitter {
    const std::function<void(const SectionLines&)>& handOver;
    bool open = false;
    SectionLines section;

    void flush()
    {
        if (!section.empty()) {
            handOver(section);
            section.clear();
        }
    }
};

bool lf_endsGeneralSection(std::string_view line)
{
    const std::size_t bracket = line.find('[');
    return bracket != std::string_view::npos && bracket <= lf_lastSectionBracketIndex;
}

bool lf_endsIvaoSection(std::string_view line)
{
    return line.find('[') != std::string_view::npos;
}

// One line of either splitter; ends tells which lines close a section.
void lf_collectLine(Splitter& s, std::string_view line, bool (*ends)(std::string_view))
{
    if (!gf_fltsimNumber(line).empty()) {
        s.open = true;
        s.flush();
        s.section.push_back(line);
        return;
    }
    if (!line.empty() && ends(line)) {
        if (s.open) {
            s.flush();
            s.open = false;
        }
        return;
    }
    if (s.open) {
        s.section.push_back(line);
    }
}

void lf_collectSectionLine(Splitter& s, std::string_view line)
{
    lf_collectLine(s, line, lf_endsGeneralSection);
}

void lf_collectIvaoSectionLine(Splitter& s, std::string_view line)
{
    lf_collectLine(s, line, lf_endsIvaoSection);
}

}  // namespace

void gf_splitSections(const std::vector<std::string>& lines, SectionEnd end,
                      const std::function<void(const SectionLines&)>& handOver)
{
    Splitter splitter{handOver, false, {}};
    for (const std::string& line : lines) {
        if (end == SectionEnd::general) {
            lf_collectSectionLine(splitter, line);
        } else {
            lf_collectIvaoSectionLine(splitter, line);
        }
    }
    splitter.flush();
}
