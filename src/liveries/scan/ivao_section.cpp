/*
 * Turns the lines of one section into at most one livery. Each line goes through lf_readLine,
 * which fills an IvaoSection or refuses the whole section. The checks that need the complete
 * section follow in a fixed order: the texture folder on disk, the title, the titles not to use,
 * then the airline code cut out of the title. The first check that fails ends the section with
 * nothing added to the output.
 */
#include "liveries/scan/ivao_section.h"

#include "foundation/log.h"
#include "foundation/text/text_helpers.h"
#include "liveries/aircraft_types.h"
#include "liveries/scan/cfg_line_rules.h"
#include "liveries/scan/dont_use_titles.h"
#include "liveries/scan/registration_rules.h"
#include "liveries/scan/scan_reports.h"

#include <fmt/format.h>

#include <array>
#include <list>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t lf_airlineChars = 3;

// Packages whose titles put a "W" behind the model.
bool lf_isSpecialFolder(std::string_view folder)
{
    // Matched case-sensitively as a part of the folder text, so a longer path or a suffix behind
    // the name still counts.
    static constexpr std::array<std::string_view, 5> special = {"IVAO_B738WLfa", "IVAO_B739WLfa", "IVAO_A320wCFM",
                                                                "IVAO_A320wIAE", "IVAO_A319fIAEw"};
    for (const std::string_view name : special) {
        if (folder.find(name) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

// Plain ASCII ranges keep the result independent of the locale; bytes above 127, such as parts of
// UTF-8 letters, are no word characters.
bool lf_isWordChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool lf_isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The two views point into the caller's data, so the struct must not outlive the call that fills
// it. An empty string means that the key has not been read yet, which is what the repeated-key
// tests rely on.
struct IvaoSection {
    std::string_view folder;
    std::string_view header;
    std::string title;
    std::string parkingTypes;
    std::string atcId;
    std::string texture;

    // The text is put directly behind the header, so callers begin it with a blank.
    void report(std::string_view what) const
    {
        gf_reportIncompleteSection(fmt::format("{} {}{}", folder, header, what));
    }
};

// The keys in their order; false when the line refuses the section.
bool lf_readLine(IvaoSection& s, std::string_view line)
{
    std::string_view value;
    if (s.title.empty()) {
        if (gf_parseTitle(line, value)) {
            s.title = gf_trimView(value);
            if (s.title.size() < value.size()) {
                gf_logLine(fmt::format("removed spaces around title \"{}\" --> \"{}\"", value, s.title));
            }
            return true;
        }
    } else if (gf_parseTitle(line, value)) {
        s.report(" has more than one title key");
        return false;
    }
    // Read for the repeated-key test alone: IVAO liveries are never cargo.
    if (s.parkingTypes.empty()) {
        if (gf_parseParkingTypes(line, value)) {
            std::string types(value);
            gf_trimCommaList(types);
            s.parkingTypes = gf_asciiUpper(types);
            return true;
        }
    } else if (gf_hasParkingTypesKey(line)) {
        s.report(" has more than one atc_parking_types key");
        return false;
    }
    // The title is passed as read so far: it is still empty when the atc_id line stands before the
    // title line.
    if (s.atcId.empty()) {
        if (gf_parseAtcId(line, value)) {
            s.atcId = gf_ivaoRegistration(value, s.title);
            return true;
        }
    } else if (gf_hasAtcIdKey(line)) {
        gf_reportIncompleteSection(fmt::format("{}, {}, has more than one atc_id key", s.folder, s.header));
        return false;
    }
    // The first texture with a value wins; later ones are passed over without refusing the
    // section, unlike the other keys.
    if (s.texture.empty() && gf_parseTexture(line, value)) {
        s.texture = value;
    }
    return true;
}

}  // namespace

// The direct lookup settles the usual case; the folder is listed only when that misses, which
// finds a name in other letter case on a case-sensitive file system. A folder that cannot be
// listed gives false, not an exception.
bool gf_hasFolderIcase(const fs::path& folder, std::string_view name)
{
    std::error_code ec;
    if (fs::is_directory(folder / name, ec)) {
        return true;
    }
    fs::directory_iterator it(folder, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        // A separate error code, so that one entry whose type cannot be read does not end the loop
        // through ec.
        std::error_code typeError;
        if (gf_equalsIcase(it->path().filename().string(), name) && it->is_directory(typeError)) {
            return true;
        }
    }
    return false;
}

// With model "B738" and title "B738 DLH x", the prefix takes 4 characters, the blank moves the
// position to 5 and "DLH" is returned. The title "B738W DLH" needs special: without it the three
// characters tested are "W D", and the blank among them gives an empty result.
std::string gf_airlineOfIvaoTitle(std::string_view title, std::string_view model, bool special)
{
    std::string prefix(model);
    if (special) {
        prefix += 'W';
    }
    if (title.size() < prefix.size() || !gf_equalsIcase(title.substr(0, prefix.size()), prefix)) {
        return {};
    }
    std::size_t at = prefix.size();
    // Blanks are optional here: "B738DLH" also gives "DLH".
    while (at < title.size() && lf_isBlank(title[at])) {
        ++at;
    }
    // The position never passes the end of the title, so the subtraction cannot wrap, and the loop
    // below stays within the text.
    if (title.size() - at < lf_airlineChars) {
        return {};
    }
    for (std::size_t i = at; i < at + lf_airlineChars; ++i) {
        if (!lf_isWordChar(title[i])) {
            return {};
        }
    }
    // The rest is ".*", which stops at CR and LF.
    if (title.find_first_of("\r\n", at + lf_airlineChars) != std::string_view::npos) {
        return {};
    }
    return std::string(title.substr(at, lf_airlineChars));
}

void gf_processIvaoSection(int priority, const SectionLines& lines, const std::string& model,
                           const fs::path& file, std::string_view folder, FileLiveries& out)
{
    IvaoSection s{folder, lines.front(), {}, {}, {}, {}};
    const bool special = lf_isSpecialFolder(folder);
    for (const std::string_view line : lines) {
        if (!lf_readLine(s, line)) {
            return;
        }
    }
    // Without a texture value the name is just "texture.", and the folder test runs on that.
    const std::string textureName = "texture." + s.texture;
    const fs::path textureFolder = fs::path(folder) / textureName;
    if (!gf_hasFolderIcase(fs::path(folder), textureName)) {
        gf_reportIncompleteSection(fmt::format("{} {} does not exist", textureFolder.string(), s.header));
        return;
    }
    if (s.title.empty()) {
        s.report(" misses title");
        return;
    }
    // Left out on purpose by the list, so no report line is made.
    if (g_dontUseTitles.contains(s.title)) {
        return;
    }
    std::string airline = gf_airlineOfIvaoTitle(s.title, model, special);
    if (airline.empty()) {
        s.report(" misses airlinecode in title");
        return;
    }
    // Replaced before the airline test, so that test sees "ZZZ" and not the code from the title.
    if (gf_isHouseColourCode(airline)) {
        airline = "ZZZ";
    }
    if (!gf_isKnownAirline(airline)) {
        gf_reportInvalidAirline(airline, file, s.header);
        return;
    }
    // A generic livery keeps no registration, whatever atc_id the section gave.
    if (airline == "ZZZ") {
        s.atcId.clear();
    }
    std::list<LiveryData> livery;
    // The last argument leaves the title unregistered here, as its claim is settled later in walk
    // order. The title is copied into the livery because the next call moves s.title away.
    livery.emplace_back(priority, std::move(airline), model, false, s.title, s.atcId, false);
    gf_addSectionLiveries(out, std::move(livery), "{} {} title already exists: {}", folder, s.header, std::move(s.title));
}
