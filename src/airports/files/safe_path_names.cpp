/*
 * Decides whether texts from outside can serve as file or folder names. A server path is cut at
 * its slashes, each part has its "%20" turned into blanks and goes through gf_safeFolderName,
 * which trims the end and then applies gf_isSafeNamePart. An empty result means refused, and one
 * refused part refuses the whole path.
 */
#include "airports/files/safe_path_names.h"

namespace {

constexpr std::string_view lf_forbidden = "<>:\"/\\|?*";
constexpr char lf_firstPrintable = 0x20;
constexpr char lf_delete = 0x7F;

std::string lf_withBlanks(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Near the end substr returns fewer than three characters, so a cut-off "%2" is copied as
        // it stands. The loop's own step adds the third character to the two skipped here.
        if (text.substr(i, 3) == "%20") {
            out += ' ';
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

bool gf_isSafeNamePart(std::string_view name)
{
    if (name.empty() || name == "." || name == ".." || name.back() == ' ' || name.back() == '.') {
        return false;
    }
    for (const char c : name) {
        // Bytes above 127, as in UTF-8 names, are negative where char is signed; the test for c >=
        // 0 keeps them from counting as control characters.
        if ((c >= 0 && c < lf_firstPrintable) || c == lf_delete || lf_forbidden.find(c) != std::string_view::npos) {
            return false;
        }
    }
    return true;
}

std::string gf_safeFolderName(std::string_view name)
{
    // Blanks and dots are trimmed in any mix, so "Studio. ." becomes "Studio".
    const std::size_t kept = name.find_last_not_of(" .");
    // Only dots and blanks: nothing to keep (".." among them).
    const std::string_view folder = kept == std::string_view::npos ? std::string_view() : name.substr(0, kept + 1);
    return gf_isSafeNamePart(folder) ? std::string(folder) : std::string();
}

bool gf_isSafeServerPath(std::string_view path)
{
    if (path.empty()) {
        return false;
    }
    while (true) {
        const std::size_t slash = path.find('/');
        // Without a further slash the rest of the path is the part. A doubled, leading or trailing
        // slash leaves an empty part, which is refused.
        if (gf_safeFolderName(lf_withBlanks(path.substr(0, slash))).empty()) {
            return false;
        }
        if (slash == std::string_view::npos) {
            return true;
        }
        path.remove_prefix(slash + 1);
    }
}
