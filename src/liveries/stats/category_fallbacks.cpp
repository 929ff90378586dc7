/*
 * Logs type codes in lines of limited length and, on the way, fills the global fallback lists.
 * gf_logTypeCodes only appends, so gf_emptyCategoryFallbacks has to run before a new round or the
 * codes pile up twice.
 */
#include "liveries/stats/category_fallbacks.h"

#include "foundation/log.h"

std::vector<std::string> g_lightTypesWithLiveries;
std::vector<std::string> g_buzjetTypesWithLiveries;
std::vector<std::string> g_rotorcraftTypesWithLiveries;

namespace {

// Room of each fallback list, in codes.
constexpr std::size_t lf_fallbackRoom = 32;
constexpr std::string_view lf_codeLineStart = "  ";

}  // namespace

void gf_emptyCategoryFallbacks()
{
    for (std::vector<std::string>* list :
         {&g_lightTypesWithLiveries, &g_buzjetTypesWithLiveries, &g_rotorcraftTypesWithLiveries}) {
        list->clear();
        list->reserve(lf_fallbackRoom);
    }
}

void gf_logTypeCodes(bool light, bool buzjet, bool rotorcraft, const std::vector<std::string>& codes)
{
    // Null when no flag is set: the codes are then logged but kept nowhere.
    std::vector<std::string>* fallback = light        ? &g_lightTypesWithLiveries
                                         : buzjet     ? &g_buzjetTypesWithLiveries
                                         : rotorcraft ? &g_rotorcraftTypesWithLiveries
                                                      : nullptr;
    std::string line(lf_codeLineStart);
    std::size_t onLine = 0;
    for (const std::string& code : codes) {
        if (fallback) {
            fallback->push_back(code);
        }
        line += code;
        line += ',';
        if (++onLine == g_typeCodesPerLine) {
            line.pop_back();
            gf_logLine(line);
            line = lf_codeLineStart;
            onLine = 0;
        }
    }
    // 45 codes give two full lines and one of five. With 40 codes or none, onLine is 0 here, so no
    // line with just the indent is logged.
    if (onLine > 0) {
        line.pop_back();
        gf_logLine(line);
    }
}
