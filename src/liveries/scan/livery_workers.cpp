/*
 * Turns one aircraft.cfg into the liveries it defines, by a general route and an IVAO route. Both
 * read the file whole, check its section numbering, then hand each section to a handler that adds
 * to one FileLiveries. An unreadable file, a failed numbering check or an empty model yields an
 * empty result, not an exception. The result is local to the call, so tasks on different files
 * share none of it.
 */
#include "liveries/scan/livery_workers.h"

#include "foundation/log.h"
#include "foundation/text/text_encoding.h"
#include "liveries/scan/cfg_model.h"
#include "liveries/scan/fltsim_numbering.h"
#include "liveries/scan/fltsim_section.h"
#include "liveries/scan/ivao_section.h"
#include "liveries/scan/section_splitter.h"

#include <fmt/format.h>

#include <exception>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The file read whole (encoding found, lines decoded) and its lines holding a
// "[", when its numbering holds.
bool lf_readCheckedLines(const fs::path& file, TextLines& text, std::vector<BracketLine>& brackets)
{
    if (!gf_readTextFile(file, text)) {
        return false;
    }
    brackets = gf_bracketLines(text);
    return gf_checkFltsimNumbers(brackets, file);
}

// The general route: the checks run before any section is split, so a file failing one contributes
// no livery at all, never a part of them.
FileLiveries lf_searchFile(int priority, const fs::path& file)
{
    FileLiveries result;
    TextLines text;
    std::vector<BracketLine> brackets;
    if (!lf_readCheckedLines(file, text, brackets)) {
        return result;
    }
    // The general model is taken from path and text together, so it can only be asked for after
    // the read.
    const std::string model = gf_modelOfCfg(file, text.lines);
    if (model.empty()) {
        return result;
    }
    const std::string folder = gf_packageFolderOf(file);
    gf_splitSections(text.lines, brackets, SectionEnd::general, [&](const SectionLines& section) {
        // Logged here because an exception met while handling a section is otherwise only reported
        // for the file as a whole; the rethrow keeps the caller from receiving a partly filled
        // result.
        try {
            gf_procesFltSimSection(priority, section, model, file, folder, result);
        } catch (const std::exception& e) {
            gf_logLine(fmt::format("exception in lf_procesFltSimSection: {}, file: {}", e.what(), file.string()));
            throw;
        }
    });
    return result;
}

}  // namespace

// Works on the text of the path and accepts both separators, whatever the platform:
// "a/b\aircraft.cfg" gives "a/b". A file directly under "/" gives an empty text too, as its only
// separator is at position 0.
std::string gf_packageFolderOf(const fs::path& file)
{
    const std::string text = file.string();
    const std::size_t separator = text.find_last_of("/\\");
    return separator == std::string::npos ? std::string() : text.substr(0, separator);
}

FileLiveries gf_searchLiveriesinFile(int priority, const fs::path& file)
{
    try {
        return lf_searchFile(priority, file);
    } catch (const std::exception& e) {
        gf_logLine(fmt::format("exception in lf_searchLiveriesinFile {}: {}", file.string(), e.what()));
        throw;
    }
}

FileLiveries gf_searchIvaoLiveriesInFile(int priority, const fs::path& file)
{
    FileLiveries result;
    // The IVAO model comes from the path alone, so a path without one is turned away before the
    // file is opened.
    const std::string model = gf_ivaoModelFromPath(file);
    if (model.empty()) {
        return result;
    }
    TextLines text;
    std::vector<BracketLine> brackets;
    if (!lf_readCheckedLines(file, text, brackets)) {
        // The reader and the numbering check both end here; the encoding tells them apart, so only
        // a file that could not be opened gets this warning.
        if (text.encoding == textenc::cannotOpen) {
            gf_logWarning(fmt::format("no character set found for {}", file.string()));
        }
        return result;
    }
    const std::string folder = gf_packageFolderOf(file);
    gf_splitSections(text.lines, brackets, SectionEnd::ivao, [&](const SectionLines& section) {
        gf_processIvaoSection(priority, section, model, file, folder, result);
    });
    return result;
}
